/*
 * Finds the per-user data folder. It starts from the default Documents path when the shell reports
 * one, or C:\ProgramData otherwise. It then appends two subfolders named from the program's
 * version resources and creates them.
 */
#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>

#include "User.h"
#include "VersionInfoHelp.h"

namespace {

using GetKnownFolderPath = HRESULT(WINAPI*)(REFKNOWNFOLDERID, DWORD, HANDLE, PWSTR*);

std::wstring DocumentsFolder() {
    // GetModuleHandleW does not load Shell32; when it is not already loaded, or lacks the export,
    // the result is empty and the fallback is used.
    HMODULE shell = GetModuleHandleW(L"Shell32.dll");
    auto getPath = shell ? reinterpret_cast<GetKnownFolderPath>(
                               reinterpret_cast<void*>(GetProcAddress(shell, "SHGetKnownFolderPath")))
                         : nullptr;
    if (!getPath) return std::wstring();
    PWSTR path = nullptr;
    std::wstring result;
    // The default path, not a folder the user has redirected.
    if (SUCCEEDED(getPath(FOLDERID_Documents, KF_FLAG_DEFAULT_PATH, nullptr, &path)) && path) result = path;
    // The buffer is freed even when the call failed; CoTaskMemFree accepts null.
    CoTaskMemFree(path);
    return result;
}

}  // namespace

std::wstring GetUserDataFolder() {
    std::wstring folder = DocumentsFolder();
    if (folder.empty()) folder = L"C:\\ProgramData";
    auto version = CVersionInfoHelp::GetInstance();
    folder += L"\\" + version->InternalName + L"\\" + version->OriginalFilename;
    // The result is not checked: a folder that already exists is fine, and missing parent folders
    // are created along the way.
    SHCreateDirectoryExW(nullptr, folder.c_str(), nullptr);
    return folder;
}
