#pragma once
// Reads the entries of a ZIP archive held in memory: stored or deflated, no encryption.
#include <map>
#include <string>
#include <vector>

namespace DuiLib {

class ZipArchive {
public:
    // Copies the archive and reads its central directory; false when it is not a ZIP.
    bool Open(const void* data, size_t size);
    void Close();
    bool IsOpen() const { return !m_data.empty(); }
    // Name with "/" or "\" separators, compared without regard to case.
    bool Read(const std::wstring& name, std::string& bytes) const;

private:
    struct Entry {
        unsigned method = 0;
        size_t compressedSize = 0;
        size_t size = 0;
        size_t localHeader = 0;
    };
    static std::wstring Key(const std::wstring& name);
    std::vector<unsigned char> m_data;
    std::map<std::wstring, Entry> m_entries;
};

}  // namespace DuiLib
