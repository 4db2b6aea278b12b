#include "WholeFile.h"

#include <algorithm>

#include "UniqueHandle.h"

namespace {

// One name per thread: no two saves running at once share it, and a file left by a crash
// under that name is taken over by the next save.
std::wstring NewFileBeside(const std::wstring& target) {
    return target + L"." + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(GetCurrentThreadId()) +
           L".tmp";
}

bool WriteAll(HANDLE file, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1u << 30));
        DWORD written = 0;
        if (!WholeFileWriter()(file, bytes.data() + done, chunk, &written, nullptr) || written == 0) return false;
        done += written;
    }
    return true;
}

bool FlushNamed(const std::wstring& path) {
    UniqueHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    return file && FlushFileBuffers(file.get());
}

}  // namespace

WriteFileCall& WholeFileWriter() {
    static WriteFileCall call = WriteFile;
    return call;
}

bool WriteWholeFile(const std::wstring& target, const std::string& bytes) {
    return WriteWholeFile(target, bytes, nullptr);
}

bool WriteWholeFile(const std::wstring& target, const std::string& bytes,
                    const std::function<bool(const std::wstring& file)>& edit) {
    // A read-only target stays as it is. Windows refuses to move a file over it anyway; Wine
    // does not.
    const DWORD attributes = GetFileAttributesW(target.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) return false;
    const std::wstring fresh = NewFileBeside(target);
    bool written = false;
    {
        UniqueHandle file(CreateFileW(fresh.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                                      nullptr));
        if (!file) return false;
        written = WriteAll(file.get(), bytes) && FlushFileBuffers(file.get());
    }
    // The edit writes through handles of its own: what it wrote is flushed too.
    if (written && edit) written = edit(fresh) && FlushNamed(fresh);
    if (written) {
        written = MoveFileExW(fresh.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE;
    }
    if (!written) DeleteFileW(fresh.c_str());
    return written;
}
