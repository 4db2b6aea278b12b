/*
 * Parses a PE file's headers from an in-memory copy. The DOS header leads to the PE signature,
 * which is followed by the COFF file header; the section table sits after the optional header.
 * Each read goes through the bounds-checked ReadAt, and section names of the form /digits are
 * looked up in the COFF string table.
 */
#include "PeFile.h"

#include <cstdlib>
#include <cstring>

namespace testfiles {

namespace {

template <typename T>
bool ReadAt(const std::string& bytes, size_t at, T& value) {
    // Testing at first keeps size - at from wrapping; a value that would run past the end gives
    // false.
    if (at > bytes.size() || bytes.size() - at < sizeof(T)) return false;
    memcpy(&value, bytes.data() + at, sizeof(T));
    return true;
}

// "/123" names the string at offset 123 of the string table behind the symbols.
bool SectionName(const std::string& bytes, const IMAGE_FILE_HEADER& file, const IMAGE_SECTION_HEADER& section,
                 std::string& name) {
    // A short name that is exactly eight long fills all eight bytes with no terminator, hence
    // strnlen with that limit.
    name.assign(reinterpret_cast<const char*>(section.Name), strnlen(reinterpret_cast<const char*>(section.Name),
                                                                     IMAGE_SIZEOF_SHORT_NAME));
    if (name.empty() || name[0] != '/') return true;
    // The string table begins right after the symbols, which are 18 bytes each. With the symbol
    // table at 0x1000 and 2 symbols, /123 reads from 0x1024 + 123 = 0x109F.
    const size_t strings = static_cast<size_t>(file.PointerToSymbolTable) +
                           static_cast<size_t>(file.NumberOfSymbols) * IMAGE_SIZEOF_SYMBOL;
    const size_t at = strings + std::strtoul(name.c_str() + 1, nullptr, 10);
    if (file.PointerToSymbolTable == 0 || at >= bytes.size()) return false;
    // The long name runs to its NUL or to the end of the bytes.
    name.assign(bytes.c_str() + at, strnlen(bytes.c_str() + at, bytes.size() - at));
    return true;
}

}  // namespace

bool ReadPeHeaders(const std::string& bytes, PeHeaders& headers) {
    IMAGE_DOS_HEADER dos;
    if (!ReadAt(bytes, 0, dos) || dos.e_magic != IMAGE_DOS_SIGNATURE || dos.e_lfanew < 0) return false;
    const size_t signatureAt = static_cast<size_t>(dos.e_lfanew);
    DWORD signature = 0;
    if (!ReadAt(bytes, signatureAt, signature) || signature != IMAGE_NT_SIGNATURE) return false;
    const size_t fileHeaderAt = signatureAt + sizeof(DWORD);
    if (!ReadAt(bytes, fileHeaderAt, headers.file)) return false;
    // SizeOfOptionalHeader is used as given, so the section table is found after either the 32-bit
    // or the 64-bit optional header.
    const size_t sectionsAt = fileHeaderAt + sizeof(IMAGE_FILE_HEADER) + headers.file.SizeOfOptionalHeader;
    headers.sectionNames.clear();
    for (WORD i = 0; i < headers.file.NumberOfSections; ++i) {
        IMAGE_SECTION_HEADER section;
        std::string name;
        if (!ReadAt(bytes, sectionsAt + i * sizeof(section), section) ||
            !SectionName(bytes, headers.file, section, name))
            return false;
        headers.sectionNames.push_back(name);
    }
    return true;
}

}  // namespace testfiles
