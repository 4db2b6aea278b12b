/*
 * Runs the update dialog: InitWindow starts the installer download into the temporary folder, and
 * the progress and done messages posted back to the window drive the label, the bar and the
 * callback. The close button, after the user confirms, sets the abort flag shared with the
 * transfer. The dialog frees each message's heap payload itself, and abortFlag is held only while
 * a download runs.
 */
#include "UpdateWnd.h"

#include <memory>

#include "DownloadProgressText.h"
#include "HttpAction.h"
#include "MessageWnd.h"
#include "WebMessages.h"
#include "ControlLookup.h"
#include "WindowCatalogue.h"

using namespace DuiLib;

namespace {

// The installer download's value of lParam in its messages.
constexpr LPARAM kInstallerDownload = 2;

// The last path segment of the address, or the whole address when it has no slash;
// ".../x/setup.exe" gives "setup.exe", which DownloadToTemp cleans further.
std::string FileNameOf(const std::string& url) {
    const size_t slash = url.rfind('/');
    return slash == std::string::npos ? url : url.substr(slash + 1);
}

}  // namespace

CUpdateWnd::CUpdateWnd(const std::string& downloadUrl) : CXMLWnd(kUpdateWindow.layout), downloadUrl(downloadUrl) {}

CUpdateWnd::~CUpdateWnd() {
    // A dialog that goes without the user's stop (with the program, say) still ends its
    // download: nothing may be fetched for a window that is gone.
    if (abortFlag) abortFlag->store(true);
}

void CUpdateWnd::SetDoneCallback(DoneCallback callback) { doneCallback = std::move(callback); }

void CUpdateWnd::InitWindow() {
    RemoveMaximizeAndSizing();
    CenterWindow();
    progressBar = FindControlAs<CProgressUI>(m_PaintManager, L"progressprog", L"Progress");
    progressLabel = m_PaintManager.FindControl(L"progresslbl");
    abortFlag = HttpAction::GetInstance().DownloadToTemp(m_hwnd, kInstallerDownload, downloadUrl,
                                                         FileNameOf(downloadUrl), WM_DOWNLOAD_PROGRESS);
}

LRESULT CUpdateWnd::HandleCustomMessage(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled) {
    if (msg == WM_DOWNLOAD_PROGRESS) {
        // Owning the posted report frees it on every path, including when it is skipped.
        std::unique_ptr<DownloadProgress> progress(reinterpret_cast<DownloadProgress*>(wParam));
        if (progress) OnProgress(*progress);
        handled = TRUE;
        return 0;
    }
    if (msg == WM_DOWNLOAD_DONE) {
        OnDone(wParam, lParam);
        handled = TRUE;
        return 0;
    }
    return CXMLWnd::HandleCustomMessage(msg, wParam, lParam, handled);
}

void CUpdateWnd::OnProgress(const DownloadProgress& progress) {
    if (!TakeProgressTurn()) return;
    int percent = 0;
    const std::wstring text = FormatDownloadProgress(progress, percent);
    if (progressLabel) progressLabel->SetText(text.c_str());
    if (progressBar) progressBar->SetValue(percent);
}

void CUpdateWnd::OnDone(WPARAM wParam, LPARAM lParam) {
    // This frees the posted path after the callback has read it through wParam; resetting
    // abortFlag first tells the close button that no download runs.
    std::unique_ptr<std::wstring> path(reinterpret_cast<std::wstring*>(wParam));
    abortFlag.reset();
    if (doneCallback) doneCallback(wParam, lParam);
    Close(1);
}

void CUpdateWnd::Notify(TNotifyUI& msg) {
    // The close button asks only while a download runs; otherwise it closes at once.
    if (msg.sType == L"click" && msg.pSender && msg.pSender->GetName() == L"closebtn" && abortFlag) {
        if (ShowMessageBox(m_hwnd, L"正在下载更新，确定停止更新吗？", L"提示", kMessageBoxBoth) != kMessageBoxLeft)
            return;
        // The transfer ends at its next progress call; no finished message follows.
        abortFlag->store(true);
    }
    CXMLWnd::Notify(msg);
}
