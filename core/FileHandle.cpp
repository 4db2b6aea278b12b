#include "FileHandle.h"

FileHandle OpenFile(const std::wstring& path, const wchar_t* mode) { return FileHandle(_wfopen(path.c_str(), mode)); }
