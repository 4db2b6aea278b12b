#include "TempFiles.h"

#include <atomic>
#include <string>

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

// Whether the process is running: one that cannot be opened for lack of rights (another user's,
// in another session) runs too.
bool IsRunning(DWORD processId) {
    UniqueHandle process(OpenProcess(SYNCHRONIZE, FALSE, processId));
    if (!process) return GetLastError() == ERROR_ACCESS_DENIED;
    return WaitForSingleObject(process.get(), 0) == WAIT_TIMEOUT;
}

// Whether the name is one of another process that still runs ("~droXOCR<id>-..."); a name
// without a process id is an older version's and belongs to nobody.
bool BelongsToAnotherRunningProcess(const std::wstring& name) {
    const size_t start = std::char_traits<wchar_t>::length(kTempNamePrefix);
    size_t end = start;
    while (end < name.size() && end - start < 10 && name[end] >= L'0' && name[end] <= L'9') ++end;
    if (end == start || end >= name.size() || name[end] != L'-') return false;
    const unsigned long long processId = std::stoull(name.substr(start, end - start));
    return processId <= 0xFFFFFFFFull && processId != GetCurrentProcessId() &&
           IsRunning(static_cast<DWORD>(processId));
}

// Deletes the entries of the temporary folder whose names begin with start, but not those of
// another running process; folders too when withFolders.
void DeleteEntriesStartingWith(const std::wstring& start, bool withFolders) {
    const std::wstring folder = GetTempFolder();
    if (folder.empty()) return;
    WIN32_FIND_DATAW entry;
    HANDLE listing = FindFirstFileW((folder + start + L"*").c_str(), &entry);
    if (listing == INVALID_HANDLE_VALUE) return;
    do {
        // The pattern also matches short (8.3) names: the long name decides.
        if (!StartsWith(entry.cFileName, start) || BelongsToAnotherRunningProcess(entry.cFileName)) continue;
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

std::wstring OwnTempPath(const std::wstring& tail) {
    return GetTempFolder() + ProcessNamePrefix(GetCurrentProcessId()) + tail;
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
