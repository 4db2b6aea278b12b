#pragma once
// The headers of a built program file, read from its bytes: how tests look at a file as it ships.
#include <windows.h>

#include <string>
#include <vector>

namespace testfiles {

struct PeHeaders {
    IMAGE_FILE_HEADER file{};
    // Names longer than eight characters are taken from the file's string table.
    std::vector<std::string> sectionNames;
};

// False when the bytes are no PE file or end inside its headers.
bool ReadPeHeaders(const std::string& bytes, PeHeaders& headers);

}  // namespace testfiles
