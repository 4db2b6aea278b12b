#include "InstallerStart.h"

#include <shellapi.h>

#include "HeldInstaller.h"
#include "HttpAction.h"
#include "MessageWnd.h"

namespace {

// The close button's road: the main window's loop ends, and the program's end follows it.
void CloseMainWindow(HWND mainWindow) { PostMessageW(mainWindow, WM_CLOSE, 0, 0); }

void OpenInBrowser(const std::string& url) {
    ShellExecuteA(nullptr, nullptr, url.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

// Starts the installer elevated; false when it is not trusted or did not start.
bool StartInstaller(const std::wstring& path) {
    const HeldInstaller installer(path);
    return installer.IsTrusted() && installer.Start();
}

}  // namespace

InstallerStartHooks& GetInstallerStartHooks() {
    static InstallerStartHooks hooks = {CloseMainWindow, OpenInBrowser};
    return hooks;
}

void OnUpdateDownloaded(HWND parent, WPARAM wParam, LPARAM) {
    const auto* path = reinterpret_cast<const std::wstring*>(wParam);
    InstallerStartHooks& hooks = GetInstallerStartHooks();
    if (path && StartInstaller(*path)) return hooks.endProgram(parent);
    ShowMessageBox(parent, L"请点击确定到官网下载最新版", L"更新出现新错误", kMessageBoxLeftOnly);
    hooks.openInBrowser(HttpAction::GetInstance().BuildGotoUrl("about"));
    hooks.endProgram(parent);
}
