#include <shlwapi.h>

#include <algorithm>

#include "ConverterCommand.h"
#include "FileSystem.h"
#include "OutputNames.h"
#include "ProgramFolder.h"
#include "RecogCtrl.h"
#include "RunSoftwareUtil.h"
#include "TextFile.h"

namespace {

// CreateProcessW takes at most 32767 characters, the terminator included.
constexpr size_t kMaxCommandLine = 32766;

// Runs the converter once per text, or per piece of a text too long for one command line: the
// first with "-new", the others with "-naddtxt". Stops at the first run that fails.
bool ConvertTexts(const std::wstring& outputPath, const std::vector<std::wstring>& texts) {
    const std::wstring converter = GetProgramFolder() + L"Quillrun.exe";
    const std::wstring longestCommand = L"-naddtxt";
    const size_t fixedLength =
        CRunSoftwareUtil::BuildCommandLine(converter, ConverterParameters(longestCommand, outputPath, L"")).size() - 2;
    if (fixedLength + 2 >= kMaxCommandLine) return false;
    auto runner = CRunSoftwareUtil::GetInstance();
    bool first = true;
    for (const std::wstring& text : texts) {
        for (const std::wstring& piece : SplitForCommandLine(text, kMaxCommandLine - fixedLength)) {
            DWORD exitCode = 0;
            const wchar_t* command = first ? L"-new" : L"-naddtxt";
            first = false;
            if (runner->Run(converter, ConverterParameters(command, outputPath, piece), &exitCode) != 0 ||
                exitCode != 0) {
                return false;
            }
        }
    }
    return true;
}

bool IsFile(const std::wstring& path) {
    DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

bool CRecogCtrl::SaveResults() {
    std::lock_guard<std::mutex> serialised(outputMutex_);
    std::wstring chosen;
    bool folderReady;
    bool anyText;
    {
        std::lock_guard<std::recursive_mutex> lock(mutex);
        const std::wstring extension = OutputExtension(outType, kind);
        // MakeDirs also accepts a file of that name: only a folder can take the output.
        folderReady = MakeDirs(saveDir.c_str()) && PathIsDirectoryW(saveDir.c_str());
        outputPath.clear();
        unsavedPath.clear();
        if (files.size() == 1 && kind != 3) {
            outputPath = NamedOutputPath(saveDir, files.front(), extension);
        } else {
            SYSTEMTIME now;
            GetLocalTime(&now);
            outputPath = saveDir + DatedOutputName(KindLabel(), now, extension);
        }
        chosen = outputPath;
        anyText = std::any_of(texts.begin(), texts.end(), [](const std::wstring& text) { return !text.empty(); });
    }
    const bool written = WriteOutputSerialised();
    // A run without any text may rightly leave no document; a folder that cannot take the
    // output is worth telling all the same.
    if (!written && (!folderReady || anyText)) {
        std::lock_guard<std::recursive_mutex> lock(mutex);
        unsavedPath = chosen;
    }
    return written;
}

bool CRecogCtrl::WriteOutput() {
    std::lock_guard<std::mutex> serialised(outputMutex_);
    return WriteOutputSerialised();
}

bool CRecogCtrl::WriteOutputSerialised() {
    std::wstring path;
    std::vector<std::wstring> textsToWrite;
    {
        std::lock_guard<std::recursive_mutex> lock(mutex);
        path = outputPath;
        textsToWrite = texts;
    }
    if (path.empty()) return false;

    bool written;
    size_t dot = path.find_last_of(L'.');
    if (dot != std::wstring::npos && path.compare(dot, std::wstring::npos, L".txt") == 0) {
        std::wstring all;
        for (const std::wstring& text : textsToWrite) all += text;
        written = WriteTextFile(path, all);
    } else {
        // A converter that failed, or no text at all, leaves no document: say so rather than
        // leave a path that names a missing or partial file.
        written = !textsToWrite.empty() && ConvertTexts(path, textsToWrite) && IsFile(path);
    }
    if (!written) {
        std::lock_guard<std::recursive_mutex> lock(mutex);
        if (outputPath == path) outputPath.clear();
    }
    return written;
}
