/*
 * Builds a page folder name from an input path. It uses the file's stem when that passes the
 * naming checks, and "pdf" otherwise. It then appends a numeric suffix until no name in the taken
 * list matches it case-insensitively.
 */
#include "PageFolderName.h"

#include <windows.h>

#include "TextConvert.h"

namespace {

// Cuts at the last slash or backslash, then drops the last extension: "C:\a\scan.2024.pdf" gives
// "scan.2024", and a name with no dot stays whole.
std::wstring FileStem(const std::wstring& path) {
    size_t slash = path.find_last_of(L"\\/");
    std::wstring name = slash == std::wstring::npos ? path : path.substr(slash + 1);
    size_t dot = name.find_last_of(L'.');
    return dot == std::wstring::npos ? name : name.substr(0, dot);
}

bool IsReservedDeviceName(const std::wstring& name) {
    // Windows treats these as devices whatever follows the first dot.
    std::wstring base = name.substr(0, name.find(L'.'));
    while (!base.empty() && base.back() == L' ') base.pop_back();
    static const wchar_t* const devices[] = {L"CON", L"PRN", L"AUX", L"NUL", L"CONIN$", L"CONOUT$"};
    for (const wchar_t* device : devices) {
        if (CompareStringOrdinal(base.c_str(), -1, device, -1, TRUE) == CSTR_EQUAL) return true;
    }
    // COM and LPT followed by one digit, such as "com1" or "LPT9.txt", are compared ordinally
    // ignoring case.
    if (base.size() == 4 && base[3] >= L'0' && base[3] <= L'9') {
        std::wstring prefix = base.substr(0, 3);
        return CompareStringOrdinal(prefix.c_str(), -1, L"COM", -1, TRUE) == CSTR_EQUAL ||
               CompareStringOrdinal(prefix.c_str(), -1, L"LPT", -1, TRUE) == CSTR_EQUAL;
    }
    return false;
}

bool IsSafeFolderName(const std::wstring& name) {
    // Refuses a name that ends in a dot or space or starts with a space, and any control character
    // or character that Windows forbids in names.
    if (name.empty() || name.back() == L'.' || name.back() == L' ' || name.front() == L' ') return false;
    for (wchar_t c : name) {
        if (c < 0x20 || std::wstring(L"<>:\"/\\|?*").find(c) != std::wstring::npos) return false;
    }
    // Page pictures go to the OCR client by narrow (code page 936) paths.
    return !IsReservedDeviceName(name) && !WideToAnsi(name).empty();
}

bool IsTaken(const std::wstring& name, const std::vector<std::wstring>& takenNames) {
    for (const std::wstring& taken : takenNames) {
        if (CompareStringOrdinal(name.c_str(), static_cast<int>(name.size()), taken.c_str(),
                                 static_cast<int>(taken.size()), TRUE) == CSTR_EQUAL) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::wstring MakePageFolderName(const std::wstring& inputPath, const std::vector<std::wstring>& takenNames) {
    std::wstring stem = FileStem(inputPath);
    std::wstring base = IsSafeFolderName(stem) ? stem : L"pdf";
    std::wstring name = base;
    // Counting starts at 2: with "scan" and "SCAN_2" taken, the result is "scan_3".
    for (long long number = 2; IsTaken(name, takenNames); ++number) {
        name = base + L"_" + Int64ToWString(number);
    }
    return name;
}
