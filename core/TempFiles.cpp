#include "TempFiles.h"

#include <time.h>

#include <atomic>
#include <cstdint>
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

// Seconds since 1970 on the system's UTC clock, the low 32 bits as a signed number: the time
// part of every name, the run folder's as it always was.
std::int32_t NameStamp() { return static_cast<std::int32_t>(static_cast<std::uint32_t>(_time64(nullptr))); }

// "~droXOCR<process id>-<stamp>": the start of every name that this process gives.
std::wstring StampedNamePrefix() {
    return ProcessNamePrefix(GetCurrentProcessId()) + Int64ToWString(NameStamp());
}

bool StartsWith(const std::wstring& text, const std::wstring& start) {
    return text.compare(0, start.size(), start) == 0;
}

// Reads up to maxDigits decimal digits at position; false when there are none.
bool ReadNumber(const std::wstring& text, size_t& position, size_t maxDigits, unsigned long long& number) {
    const size_t start = position;
    number = 0;
    while (position < text.size() && position - start < maxDigits && text[position] >= L'0' &&
           text[position] <= L'9') {
        number = number * 10 + static_cast<unsigned>(text[position] - L'0');
        ++position;
    }
    return position > start;
}

// Takes "~droXOCR<process id>-<stamp>" apart, followed by the end or "-"; false for any other
// name (an older version's, without an id or a time, belongs to nobody).
bool ReadOwner(const std::wstring& name, DWORD& processId, std::int32_t& stamp) {
    size_t position = std::char_traits<wchar_t>::length(kTempNamePrefix);
    unsigned long long id = 0;
    if (!ReadNumber(name, position, 10, id) || id > 0xFFFFFFFFull) return false;
    if (position >= name.size() || name[position++] != L'-') return false;
    const bool negative = position < name.size() && name[position] == L'-';
    if (negative) ++position;
    unsigned long long seconds = 0;
    if (!ReadNumber(name, position, 10, seconds) || seconds > (negative ? 0x80000000ull : 0x7FFFFFFFull)) return false;
    if (position < name.size() && name[position] != L'-') return false;
    processId = static_cast<DWORD>(id);
    stamp = static_cast<std::int32_t>(negative ? 0u - static_cast<std::uint32_t>(seconds)
                                               : static_cast<std::uint32_t>(seconds));
    return true;
}

// Both the name's seconds and the creation time are cut to whole seconds, and a clock read may
// lag one tick behind the one that stamped the process.
constexpr std::int32_t kStampSlackSeconds = 1;
constexpr unsigned long long kFileTimeOf1970 = 116444736000000000ull;
constexpr unsigned long long kFileTimePerSecond = 10000000ull;

// Whether the process processId still runs and can be the one that gave a name at stamp: one
// created after that time only took the id over from the name's owner.
bool OwnerRuns(DWORD processId, std::int32_t stamp) {
    UniqueHandle process(OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId));
    // Every instance that shares this user's temporary folder runs as this user and can be
    // queried, elevated or not: one that cannot be (a system service) is no instance.
    if (!process || WaitForSingleObject(process.get(), 0) != WAIT_TIMEOUT) return false;
    FILETIME created, exited, kernel, user;
    if (!GetProcessTimes(process.get(), &created, &exited, &kernel, &user)) return false;
    const unsigned long long ticks = (static_cast<unsigned long long>(created.dwHighDateTime) << 32) |
                                     created.dwLowDateTime;
    if (ticks < kFileTimeOf1970) return false;
    const auto createdSeconds = static_cast<std::uint32_t>((ticks - kFileTimeOf1970) / kFileTimePerSecond);
    // In 32 bits like the stamp, so that the comparison wraps the same way.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(stamp) - createdSeconds) >= -kStampSlackSeconds;
}

// Whether the name is one of another process that still runs.
bool BelongsToAnotherRunningProcess(const std::wstring& name) {
    DWORD processId = 0;
    std::int32_t stamp = 0;
    return ReadOwner(name, processId, stamp) && processId != GetCurrentProcessId() && OwnerRuns(processId, stamp);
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
    return StampedNamePrefix() + L"-" + Int64ToWString(++counter) + extension;
}

std::wstring NewStampedTempPath() { return GetTempFolder() + StampedNamePrefix(); }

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
