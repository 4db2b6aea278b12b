#include "ProgramFolder.h"

#include <windows.h>

#include <vector>

std::wstring GetProgramPath() {
    // Long paths are possible: grow the buffer until the whole path fits.
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) return std::wstring();
        if (length < buffer.size()) return std::wstring(buffer.data(), length);
        buffer.resize(buffer.size() * 2);
    }
}

std::wstring GetProgramFolder() {
    std::wstring path = GetProgramPath();
    return path.substr(0, path.find_last_of(L'\\') + 1);
}
