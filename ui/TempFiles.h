#pragma once
// Names for the pictures the windows write into the temporary folder.
#include <string>

// The temporary folder, then the current time in seconds since 1970, then the extension
// (".jpg"): files written within the same second get the same name.
std::wstring SecondsNamedTempFile(const wchar_t* extension);
