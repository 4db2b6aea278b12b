#include "FileSystem.h"

#include <windows.h>
#include <shlwapi.h>

#include <cstdio>
#include <cstring>

#include "UniqueHandle.h"

bool CheckPdfFile(const std::wstring& path) {
    size_t dot = path.find_last_of(L'.');
    if (dot == std::wstring::npos || lstrcmpiW(path.c_str() + dot, L".pdf") != 0) return false;
    FILE* file = _wfopen(path.c_str(), L"rb");
    if (!file) return false;
    char header[5] = {};
    size_t got = fread(header, 1, 4, file);
    fclose(file);
    return got == 4 && std::memcmp(header, "%PDF", 4) == 0;
}

std::wstring GetTempFolder() {
    wchar_t folder[MAX_PATH + 1] = {};
    const DWORD length = GetTempPathW(MAX_PATH + 1, folder);
    return length > 0 && length <= MAX_PATH ? std::wstring(folder, length) : std::wstring();
}

bool MakeDirs(const wchar_t* path) {
    if (path == nullptr || *path == L'\0') return false;
    if (PathFileExistsW(path) || PathIsRootW(path)) return true;
    wchar_t parent[MAX_PATH] = {};
    if (lstrlenW(path) >= MAX_PATH) return false;
    lstrcpynW(parent, path, MAX_PATH);
    PathRemoveBackslashW(parent);
    PathRemoveFileSpecW(parent);
    if (lstrcmpW(parent, path) == 0) return false;
    if (!MakeDirs(parent)) return false;
    return CreateDirectoryW(path, nullptr) != FALSE;
}

namespace {

bool IsLink(DWORD attributes) {
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

// Removes a link itself: a directory link with RemoveDirectoryW, a file link with DeleteFileW.
void RemoveLink(const std::wstring& path, DWORD attributes) {
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
        RemoveDirectoryW(path.c_str());
    } else {
        DeleteFileW(path.c_str());
    }
}

}  // namespace

bool DeleteDirTree(const wchar_t* path) {
    if (path == nullptr || *path == L'\0') return true;
    DWORD attributes = GetFileAttributesW(path);
    if (IsLink(attributes)) {
        RemoveLink(path, attributes);
        return true;
    }
    std::wstring folder = path;
    if (folder.back() != L'\\') folder += L'\\';
    WIN32_FIND_DATAW entry;
    HANDLE listing = FindFirstFileW((folder + L"*.*").c_str(), &entry);
    if (listing == INVALID_HANDLE_VALUE) return false;
    do {
        std::wstring full = folder + entry.cFileName;
        if (IsLink(entry.dwFileAttributes)) {
            RemoveLink(full, entry.dwFileAttributes);
        } else if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
            DeleteFileW(full.c_str());
        } else if (lstrcmpiW(entry.cFileName, L".") != 0 && lstrcmpiW(entry.cFileName, L"..") != 0) {
            DeleteDirTree(full.c_str());
        }
    } while (FindNextFileW(listing, &entry));
    FindClose(listing);
    RemoveDirectoryW(path);
    return true;
}

bool IsHeldOpen(const std::wstring& path) {
    UniqueHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file) return false;
    const DWORD error = GetLastError();
    return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION;
}
