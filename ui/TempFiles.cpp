/*
 * Builds a temporary-folder path named by the current second and the given extension.
 */
#include "TempFiles.h"

#include <windows.h>

#include <ctime>

#include "FileSystem.h"
#include "TextConvert.h"

std::wstring SecondsNamedTempFile(const wchar_t* extension) {
    return GetTempFolder() + Int64ToWString(_time64(nullptr)) + extension;
}
