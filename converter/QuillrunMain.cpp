// Quillrun: makes the program's .doc and .docx documents.
//   Quillrun.exe -new "<document>" "<text>"      a new document holding the text
//   Quillrun.exe -naddtxt "<document>" "<text>"  the text appended to the document
// Arguments follow the platform's quoting rules. The format follows the name: .docx gives an
// Office Open XML package, any other name an RTF document that Word reads as .doc. A new
// document of an empty text is an empty document. Exit code 0 on success (see
// ConverterResult.h).
#include <windows.h>
#include <shellapi.h>
#include <shlwapi.h>

#include <memory>
#include <string>

#include "ConverterResult.h"
#include "DocxPackage.h"
#include "RtfDocument.h"

namespace {

struct ArgvDeleter {
    void operator()(LPWSTR* argv) const { LocalFree(argv); }
};

bool IsDocx(const std::wstring& path) { return lstrcmpiW(PathFindExtensionW(path.c_str()), L".docx") == 0; }

ConverterResult NewDocument(const std::wstring& path, const std::wstring& text) {
    return IsDocx(path) ? WriteNewDocx(path, text) : WriteNewRtf(path, text);
}

ConverterResult AddText(const std::wstring& path, const std::wstring& text) {
    if (text.empty() && GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES) return kConverted;
    return IsDocx(path) ? AppendDocx(path, text) : AppendRtf(path, text);
}

ConverterResult Convert() {
    int argc = 0;
    std::unique_ptr<LPWSTR, ArgvDeleter> argv(CommandLineToArgvW(GetCommandLineW(), &argc));
    if (!argv || argc != 4) return kUsageError;
    const std::wstring command = argv.get()[1];
    const std::wstring path = argv.get()[2];
    const std::wstring text = argv.get()[3];
    if (path.empty()) return kUsageError;
    if (command == L"-new") return NewDocument(path, text);
    if (command == L"-naddtxt") return AddText(path, text);
    return kUsageError;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    try {
        return Convert();
    } catch (...) {
        return kWriteFailed;
    }
}
