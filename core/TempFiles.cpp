#include "TempFiles.h"

#include <atomic>

#include "FileSystem.h"
#include "TextConvert.h"
#include "UniqueHandle.h"

const wchar_t kTempNamePrefix[] = L"~droXOCR";

namespace {

// Tries this many names before giving up: only stale files of an earlier process with the same
// id can be in the way.
constexpr int kCreateAttempts = 100;

std::wstring ProcessNamePrefix(DWORD processId) {
    return kTempNamePrefix + Int64ToWString(processId) + L"-";
}

}  // namespace

std::wstring NewTempFileName(const wchar_t* extension) {
    static std::atomic<unsigned> counter{0};
    return ProcessNamePrefix(GetCurrentProcessId()) + Int64ToWString(++counter) + extension;
}

std::wstring CreateTempFile(const wchar_t* extension) {
    const std::wstring folder = GetTempFolder();
    if (folder.empty()) return std::wstring();
    for (int attempt = 0; attempt < kCreateAttempts; ++attempt) {
        const std::wstring path = folder + NewTempFileName(extension);
        UniqueHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                                      nullptr));
        if (file) return path;
        if (GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS) break;
    }
    return std::wstring();
}
