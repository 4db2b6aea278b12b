/*
 * Wraps a Win32 file handle for positioned reads and writes. Each call passes its offset in an
 * OVERLAPPED structure rather than moving the file pointer, and splits long transfers into pieces
 * of at most 1 GiB. Only Truncate uses the file pointer.
 */
#include "BinaryFile.h"

namespace {

// Splits a 64-bit offset into the two 32-bit halves OVERLAPPED takes; 0x100000005 gives OffsetHigh
// 1 and Offset 5.
OVERLAPPED At(std::uint64_t offset) {
    OVERLAPPED position = {};
    position.Offset = static_cast<DWORD>(offset);
    position.OffsetHigh = static_cast<DWORD>(offset >> 32);
    return position;
}

}  // namespace

bool BinaryFile::Create(const std::wstring& path) {
    // With only FILE_SHARE_READ, other processes may read the file while it is open, but not write
    // it.
    file_.reset(CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr));
    return file_.valid();
}

bool BinaryFile::OpenExisting(const std::wstring& path) {
    file_.reset(CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr));
    return file_.valid();
}

bool BinaryFile::Size(std::uint64_t& size) const {
    LARGE_INTEGER value;
    if (!GetFileSizeEx(file_.get(), &value)) return false;
    size = static_cast<std::uint64_t>(value.QuadPart);
    return true;
}

bool BinaryFile::ReadAt(std::uint64_t offset, size_t length, std::string& data) const {
    // The buffer is sized first and filled in place; after a failure it holds zeros past what was
    // read.
    data.assign(length, '\0');
    size_t done = 0;
    while (done < length) {
        OVERLAPPED position = At(offset + done);
        DWORD got = 0;
        // Pieces of at most 2^30 bytes keep the count within a DWORD; a 3 GiB read takes three
        // calls.
        DWORD chunk = static_cast<DWORD>(length - done > (1u << 30) ? (1u << 30) : length - done);
        // Zero bytes read means the file ended before length bytes; this counts as failure and
        // keeps the loop from spinning.
        if (!ReadFile(file_.get(), &data[done], chunk, &got, &position) || got == 0) return false;
        done += got;
    }
    return true;
}

bool BinaryFile::WriteAt(std::uint64_t offset, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        OVERLAPPED position = At(offset + done);
        DWORD written = 0;
        DWORD chunk = static_cast<DWORD>(data.size() - done > (1u << 30) ? (1u << 30) : data.size() - done);
        // A zero-byte write also fails the call, so the loop cannot spin.
        if (!WriteFile(file_.get(), data.data() + done, chunk, &written, &position) || written == 0) return false;
        done += written;
    }
    return true;
}

bool BinaryFile::Truncate(std::uint64_t size) {
    LARGE_INTEGER position;
    position.QuadPart = static_cast<LONGLONG>(size);
    // Moves the file pointer to size and sets the end of the file there.
    return SetFilePointerEx(file_.get(), position, nullptr, FILE_BEGIN) && SetEndOfFile(file_.get());
}
