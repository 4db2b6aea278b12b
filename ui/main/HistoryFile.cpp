/*
 * Keeps the output history as text in the program folder. Reading splits the decoded text at each
 * '\n', and writing puts a '\n' after every path before replacing the file.
 */
#include "HistoryFile.h"

#include "ProgramFolder.h"
#include "TextFile.h"
#include "WholeFile.h"

std::wstring HistoryFilePath() { return GetProgramFolder() + L"historyData"; }

bool ReadHistoryFile(const std::wstring& file, std::vector<std::wstring>& paths) {
    std::wstring text;
    if (!ReadTextFile(file, text)) return false;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(L'\n', start);
        if (end == std::wstring::npos) end = text.size();
        // Empty lines are skipped: "a\n\nb" gives a and b. Paths are appended to what the vector
        // already holds.
        if (end > start) paths.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return true;
}

bool WriteHistoryFile(const std::wstring& file, const std::vector<std::wstring>& paths) {
    std::wstring text;
    for (const std::wstring& path : paths) text += path + L"\n";
    return WriteWholeFile(file, EncodeTextFile(text));
}
