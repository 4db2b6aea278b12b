#pragma once
// The update dialog: downloads the installer with progress, lets the user stop it, and hands
// the finished file to the callback the main window gave.
#include <functional>
#include <string>

#include "RequestContext.h"
#include "WebMessages.h"
#include "XMLWnd.h"

class CUpdateWnd : public CXMLWnd {
public:
    // Called with WM_DOWNLOAD_DONE's wParam (the address of the std::wstring path of the
    // downloaded file, empty when the download failed; the dialog frees it after the call)
    // and lParam.
    using DoneCallback = std::function<void(WPARAM wParam, LPARAM lParam)>;

    explicit CUpdateWnd(const std::string& downloadUrl);
    ~CUpdateWnd() override;

    // Before Create.
    void SetDoneCallback(DoneCallback callback);

protected:
    void InitWindow() override;
    void Notify(DuiLib::TNotifyUI& msg) override;
    LRESULT HandleCustomMessage(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled) override;

private:
    void OnProgress(const DownloadProgress& progress);
    void OnDone(WPARAM wParam, LPARAM lParam);

    const std::string downloadUrl;
    RequestFlag abortFlag;  // empty while no download runs
    DoneCallback doneCallback;
    DuiLib::CProgressUI* progressBar = nullptr;
    DuiLib::CControlUI* progressLabel = nullptr;
};
