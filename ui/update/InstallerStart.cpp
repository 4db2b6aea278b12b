#include "InstallerStart.h"

#include <shellapi.h>

#include "HeldInstaller.h"
#include "HttpAction.h"
#include "MessageWnd.h"
#include "TextConvert.h"

namespace {

void EndProcess(UINT code) { ExitProcess(code); }

void OpenInBrowser(const std::string& url) {
    ShellExecuteA(nullptr, nullptr, url.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

// Starts the installer elevated; false when it is not trusted or did not start.
bool StartInstaller(const std::string& path) {
    const HeldInstaller installer(AnsiToWide(path));
    return installer.IsTrusted() && installer.Start();
}

}  // namespace

InstallerStartHooks& GetInstallerStartHooks() {
    static InstallerStartHooks hooks = {EndProcess, OpenInBrowser};
    return hooks;
}

void OnUpdateDownloaded(HWND parent, WPARAM wParam, LPARAM) {
    const auto* path = reinterpret_cast<const std::string*>(wParam);
    InstallerStartHooks& hooks = GetInstallerStartHooks();
    if (path && StartInstaller(*path)) return hooks.exitProcess(0);
    ShowMessageBox(parent, L"请点击确定到官网下载最新版", L"更新出现新错误", kMessageBoxLeftOnly);
    hooks.openInBrowser(HttpAction::GetInstance().BuildGotoUrl("about"));
    hooks.exitProcess(0);
}
