#pragma once
// A file read and written at given offsets.
#include <windows.h>

#include <cstdint>
#include <string>

#include "UniqueHandle.h"

class BinaryFile {
public:
    // Creates the file, replacing one that exists.
    bool Create(const std::wstring& path);
    // Opens an existing file for reading and writing; false when it does not exist or is busy.
    bool OpenExisting(const std::wstring& path);

    bool Size(std::uint64_t& size) const;
    bool ReadAt(std::uint64_t offset, size_t length, std::string& data) const;
    bool WriteAt(std::uint64_t offset, const std::string& data);
    // Cuts the file at the offset (or lets it grow to it).
    bool Truncate(std::uint64_t size);

private:
    UniqueHandle file_;
};
