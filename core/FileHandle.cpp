#include "FileHandle.h"

FileHandle OpenFile(const std::wstring& path, const wchar_t* mode) { return FileHandle(_wfopen(path.c_str(), mode)); }

std::string ReadToEnd(std::FILE* file) {
    std::string text;
    char chunk[4096];
    std::size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof(chunk), file)) > 0) text.append(chunk, got);
    return text;
}
