/*
 * Builds the output file's extension and its name in the save folder. A name comes either from the
 * single input's file name, made unique with a counter, or from a label and the local time.
 * HasOutputExtension recognises exactly the extensions that OutputExtension hands out.
 */
#include "OutputNames.h"

#include <shlwapi.h>

#include <cwchar>

#include "TextConvert.h"

std::wstring OutputExtension(int outType, int kind) {
    switch (outType) {
        case 0: return kind == 1 ? L".docx" : L".txt";
        case 1: return L".doc";
        case 2: return L".docx";
        default: return std::wstring();
    }
}

bool HasOutputExtension(const std::wstring& path) {
    const wchar_t* extension = PathFindExtensionW(path.c_str());
    // Kind 0 is enough here: types 0 to 2 then give ".txt", ".doc" and ".docx", and ".docx" is the
    // only extension that kind 1 adds.
    for (int outType = 0; outType <= 2; ++outType) {
        const std::wstring known = OutputExtension(outType, 0);
        if (CompareStringOrdinal(extension, -1, known.c_str(), -1, TRUE) == CSTR_EQUAL) return true;
    }
    return false;
}

std::wstring NamedOutputPath(const std::wstring& saveDir, const std::wstring& input, const std::wstring& extension) {
    std::wstring name = PathFindFileNameW(input.c_str());
    // Only the last extension goes: "scan.v2.png" leaves "scan.v2", and a name without a dot stays
    // whole.
    size_t dot = name.find_last_of(L'.');
    if (dot != std::wstring::npos) name.erase(dot);
    const std::wstring stem = saveDir + L"\\" + name;
    std::wstring path = stem + extension;
    // Stops at the first free name: with "a.docx" and "a(1).docx" present, the result is
    // "a(2).docx".
    for (std::int64_t n = 1; PathFileExistsW(path.c_str()); ++n) {
        path = stem + L"(" + Int64ToWString(n) + L")" + extension;
    }
    return path;
}

std::wstring DatedOutputName(const std::wstring& label, const SYSTEMTIME& time, const std::wstring& extension) {
    wchar_t stamp[64] = {};
    std::swprintf(stamp, sizeof(stamp) / sizeof(stamp[0]), L"%d年%02d月%02d日%02d点%02d分%02d秒",
                  time.wYear, time.wMonth, time.wDay, time.wHour, time.wMinute, time.wSecond);
    return L"\\" + label + stamp + extension;
}
