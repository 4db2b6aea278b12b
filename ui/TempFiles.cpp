#include "TempFiles.h"

#include <windows.h>

#include <ctime>

#include "TextConvert.h"

std::wstring SecondsNamedTempFile(const wchar_t* extension) {
    wchar_t folder[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, folder);
    return std::wstring(folder) + Int64ToWString(_time64(nullptr)) + extension;
}
