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

bool StartsWith(const std::wstring& text, const std::wstring& start) {
    return text.compare(0, start.size(), start) == 0;
}

// Deletes the entries of the temporary folder whose names begin with start; folders too when
// withFolders.
void DeleteEntriesStartingWith(const std::wstring& start, bool withFolders) {
    const std::wstring folder = GetTempFolder();
    if (folder.empty()) return;
    WIN32_FIND_DATAW entry;
    HANDLE listing = FindFirstFileW((folder + start + L"*").c_str(), &entry);
    if (listing == INVALID_HANDLE_VALUE) return;
    do {
        // The pattern also matches short (8.3) names: the long name decides.
        if (!StartsWith(entry.cFileName, start)) continue;
        const std::wstring path = folder + entry.cFileName;
        if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
            DeleteFileW(path.c_str());
        } else if (withFolders) {
            DeleteDirTree(path.c_str());
        }
    } while (FindNextFileW(listing, &entry));
    FindClose(listing);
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

void DeleteTempFiles() { DeleteEntriesStartingWith(kTempNamePrefix, true); }

void DeleteTempFilesOf(DWORD processId) { DeleteEntriesStartingWith(ProcessNamePrefix(processId), false); }
