#pragma once
// A C runtime file that closes itself.
#include <cstdio>
#include <memory>
#include <string>

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

// _wfopen with the given mode; null when the file does not open.
FileHandle OpenFile(const std::wstring& path, const wchar_t* mode);
// Everything from the file's position to its end.
std::string ReadToEnd(std::FILE* file);
