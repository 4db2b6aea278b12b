#pragma once
// The record that travels with a web-service request through NetWork and brings its answer
// back to the window that asked. Made with new by the request; NetWork frees its storage
// after the completion call without running its destructor, so the completion call ends it.
#include <windows.h>

#include <atomic>
#include <memory>
#include <string>

// Shared by a request's record and its requester: the uninstall feedback's done mark, a
// download's abort switch.
using RequestFlag = std::shared_ptr<std::atomic<bool>>;

enum RequestKind : int {
    kConfigRequest = 1,
    kSmsCodeRequest = 2,
    kQrCodeRequest = 3,
    kDownloadRequest = 4,
    kQrPollRequest = 5,
    kSmsLoginRequest = 6,
    kUserRequest = 8,
    kUpgradeRequest = 12,
    kUninstallFeedbackRequest = 13,
};

struct RequestContext {
    // The short form: answered inside the completion call, no window.
    explicit RequestContext(RequestKind kind);
    RequestContext(RequestKind kind, HWND window, UINT answerMessage, LPARAM lParam);
    RequestContext(const RequestContext&) = delete;
    RequestContext& operator=(const RequestContext&) = delete;
    virtual ~RequestContext();

    const int kind;
    const RequestFlag flag;
    const HWND window = nullptr;
    const UINT answerMessage = 0;
    const UINT progressMessage = static_cast<UINT>(-1);
    const int reserved = -1;
    const LPARAM lParam = -1;

protected:
    RequestContext(RequestKind kind, HWND window, UINT answerMessage, UINT progressMessage, LPARAM lParam);
};

struct DownloadContext : RequestContext {
    // fileName must already be a safe base name.
    DownloadContext(HWND window, LPARAM lParam, UINT progressMessage, const std::wstring& fileName);

    const std::wstring fileName;
};
