#include "FileDialogs.h"

#include <commdlg.h>
#include <shlobj.h>

namespace {

constexpr DWORD kFileBufferSize = 1024;

// Both dialogs may change the process's current directory; put it back afterwards.
class CurrentDirectoryKeeper {
public:
    CurrentDirectoryKeeper() {
        DWORD length = GetCurrentDirectoryW(MAX_PATH, saved_);
        if (length == 0 || length >= MAX_PATH) saved_[0] = L'\0';
    }
    ~CurrentDirectoryKeeper() {
        if (saved_[0] != L'\0') SetCurrentDirectoryW(saved_);
    }
    CurrentDirectoryKeeper(const CurrentDirectoryKeeper&) = delete;
    CurrentDirectoryKeeper& operator=(const CurrentDirectoryKeeper&) = delete;

private:
    wchar_t saved_[MAX_PATH] = {};
};

}  // namespace

void AppendSelectedFiles(const wchar_t* buffer, size_t size, size_t nameOffset, std::vector<std::wstring>& files) {
    if (nameOffset == 0 || nameOffset >= size) return;
    std::wstring folder(buffer, nameOffset - 1);
    if (folder.empty()) return;
    if (folder.back() != L'\\') folder += L'\\';
    size_t pos = nameOffset;
    while (pos < size && buffer[pos] != L'\0') {
        size_t end = pos;
        while (end < size && buffer[end] != L'\0') ++end;
        files.push_back(folder + std::wstring(buffer + pos, end - pos));
        pos = end + 1;
    }
}

void OpenFileDialog(std::vector<std::wstring>& files, const wchar_t* filter, HWND owner, bool multiSelect) {
    wchar_t buffer[kFileBufferSize] = {};
    OPENFILENAMEW dialog = {};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = filter;
    dialog.lpstrFile = buffer;
    dialog.nMaxFile = kFileBufferSize;
    dialog.Flags = OFN_EXPLORER | OFN_PATHMUSTEXIST | (multiSelect ? OFN_ALLOWMULTISELECT : 0);
    BOOL chosen;
    {
        CurrentDirectoryKeeper keeper;
        chosen = GetOpenFileNameW(&dialog);
    }
    // A selection that did not fit into the buffer fails the dialog: that counts as cancelled.
    if (!chosen) return;
    AppendSelectedFiles(buffer, kFileBufferSize, dialog.nFileOffset, files);
}

std::wstring BrowseForFolder(HWND owner) {
    BROWSEINFOW info = {};
    info.hwndOwner = owner;
    info.lpszTitle = L"选择保存路径";
    info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_EDITBOX | BIF_NEWDIALOGSTYLE | BIF_UAHINT;
    PIDLIST_ABSOLUTE item = SHBrowseForFolderW(&info);
    if (item == nullptr) return std::wstring();
    wchar_t path[MAX_PATH] = {};
    {
        CurrentDirectoryKeeper keeper;
        if (!SHGetPathFromIDListW(item, path)) path[0] = L'\0';
    }
    CoTaskMemFree(item);
    return path;
}
