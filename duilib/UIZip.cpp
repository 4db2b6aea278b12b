/*
 * Reads a ZIP archive held in memory. Open scans backwards for the end record, copies the whole
 * buffer and indexes every central directory record under a normalised name. Read finds an entry,
 * checks its local header against the copied bytes and returns the payload, either stored or
 * inflated. Entries hold only offsets and sizes into m_data, so Read works only between a
 * successful Open and the next Close.
 */
#include "UIZip.h"

#include <windows.h>
#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <exception>

#include "UIUtil.h"

namespace DuiLib {
namespace {

// Fixed parts of the local and central headers, before their variable-length name, extra and
// comment fields.
constexpr size_t kLocalHeaderSize = 30;
constexpr size_t kCentralHeaderSize = 46;
// Deflate gives at most 258 bytes for a 2-bit match: no stream expands further than this.
constexpr std::uint64_t kMostDeflateRatio = 1032;

// Whether `length` bytes from `at` lie inside `size` bytes, compared so that nothing wraps on a
// 32-bit size_t.
bool Holds(size_t size, size_t at, size_t length) { return at <= size && length <= size - at; }

// Little-endian readers; the caller must have checked that 2 or 4 bytes are in range.
unsigned Read16(const unsigned char* p) { return p[0] | (p[1] << 8); }
size_t Read32(const unsigned char* p) {
    return static_cast<size_t>(p[0]) | (static_cast<size_t>(p[1]) << 8) |
           (static_cast<size_t>(p[2]) << 16) | (static_cast<size_t>(p[3]) << 24);
}

bool Inflate(const unsigned char* in, size_t inSize, std::string& out, size_t outSize) {
    z_stream stream;
    std::memset(&stream, 0, sizeof(stream));
    try {
        // The whole claimed size is allocated up front, and inflate writes into it directly.
        out.assign(outSize, '\0');
    } catch (const std::exception&) {  // more than the process can have: a damaged entry
        return false;
    }
    // Negative window bits select raw deflate with no zlib header, which is how ZIP stores the
    // data.
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) return false;
    stream.next_in = const_cast<unsigned char*>(in);
    stream.avail_in = static_cast<uInt>(inSize);
    stream.next_out = reinterpret_cast<unsigned char*>(&out[0]);
    stream.avail_out = static_cast<uInt>(outSize);
    int status = inflate(&stream, Z_FINISH);
    inflateEnd(&stream);
    // The output must fill exactly the claimed size; a stream that is shorter, or would be longer,
    // fails.
    return status == Z_STREAM_END && stream.total_out == outSize;
}

}  // namespace

// Normalises names so that lookups match: "\\Skin\\A.PNG" becomes "skin/a.png".
std::wstring ZipArchive::Key(const std::wstring& name) {
    std::wstring key = name;
    for (wchar_t& c : key) {
        if (c == L'\\') c = L'/';
    }
    while (!key.empty() && key[0] == L'/') key.erase(0, 1);
    CharLowerBuffW(&key[0], static_cast<DWORD>(key.size()));
    return key;
}

bool ZipArchive::Open(const void* data, size_t size) {
    Close();
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    if (!bytes || size < 22) return false;
    // The end record sits in the last 64 KiB + 22 bytes (after an optional comment).
    size_t end = size - 22;
    // For a 100-byte archive the scan starts at 78 and may go down to 0; a larger archive stops
    // 65535 bytes below the last possible position.
    size_t lowest = size > 22 + 65535 ? size - 22 - 65535 : 0;
    while (Read32(bytes + end) != 0x06054b50) {
        if (end == lowest) return false;
        --end;
    }
    size_t count = Read16(bytes + end + 10);
    size_t dirOffset = Read32(bytes + end + 16);
    // The buffer is copied only after an end record is found, so a non-ZIP buffer leaves the
    // archive closed.
    m_data.assign(bytes, bytes + size);
    size_t at = dirOffset;
    for (size_t i = 0; i < count; ++i) {
        // Each record is checked for size and signature before any of its fields are read; one bad
        // record closes the whole archive.
        if (!Holds(size, at, kCentralHeaderSize) || Read32(bytes + at) != 0x02014b50) {
            Close();
            return false;
        }
        Entry entry;
        entry.method = Read16(bytes + at + 10);
        entry.compressedSize = Read32(bytes + at + 20);
        entry.size = Read32(bytes + at + 24);
        size_t nameLength = Read16(bytes + at + 28);
        size_t extraLength = Read16(bytes + at + 30);
        size_t commentLength = Read16(bytes + at + 32);
        entry.localHeader = Read32(bytes + at + 42);
        const size_t recordSize = kCentralHeaderSize + nameLength + extraLength + commentLength;
        if (!Holds(size, at, recordSize)) {
            Close();
            return false;
        }
        std::wstring name = util::Utf8ToWide(reinterpret_cast<const char*>(bytes + at + kCentralHeaderSize), nameLength);
        // If two records give the same normalised name, the later one replaces the earlier.
        m_entries[Key(name)] = entry;
        at += recordSize;
    }
    return true;
}

void ZipArchive::Close() {
    m_data.clear();
    m_entries.clear();
}

bool ZipArchive::Read(const std::wstring& name, std::string& bytes) const {
    auto found = m_entries.find(Key(name));
    if (found == m_entries.end()) return false;
    const Entry& entry = found->second;
    const size_t size = m_data.size();
    const size_t local = entry.localHeader;
    if (!Holds(size, local, kLocalHeaderSize) || Read32(&m_data[local]) != 0x04034b50) return false;
    // The local header's own name and extra lengths are used here, which can differ from those in
    // the central record.
    const size_t headerSize = kLocalHeaderSize + Read16(&m_data[local + 26]) + Read16(&m_data[local + 28]);
    if (!Holds(size, local, headerSize) || !Holds(size, local + headerSize, entry.compressedSize)) return false;
    const unsigned char* payload = m_data.data() + local + headerSize;
    if (entry.method == 0) {
        // A stored entry must have the same compressed and uncompressed size.
        if (entry.compressedSize != entry.size) return false;
        bytes.assign(reinterpret_cast<const char*>(payload), entry.size);
        return true;
    }
    // The claimed size is allocated before inflating: refuse a claim the data cannot make good.
    if (entry.method == 8 && entry.size <= static_cast<std::uint64_t>(entry.compressedSize) * kMostDeflateRatio) {
        return Inflate(payload, entry.compressedSize, bytes, entry.size);
    }
    return false;
}

}  // namespace DuiLib
