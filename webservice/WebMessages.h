#pragma once
// Messages with which web-service answers reach the window that asked.
#include <windows.h>

// wParam: a heap Http::Response that the receiver deletes (ParseResponse deletes it on failure),
// also for a transfer that failed (its CurlCode tells); lParam: the requester's value.
constexpr UINT WM_SMS_CODE_REPLY = WM_USER + 3;
constexpr UINT WM_QR_CODE_REPLY = WM_USER + 4;
constexpr UINT WM_QR_POLL_REPLY = WM_USER + 6;
constexpr UINT WM_SMS_LOGIN_REPLY = WM_USER + 7;
constexpr UINT WM_USER_INFO_REPLY = WM_USER + 9;
constexpr UINT WM_UPGRADE_REPLY = WM_USER + 10;
constexpr UINT WM_LOGIN_STATUS_REPLY = WM_USER + 17;

// wParam: a heap std::wstring (path of the downloaded file) that the receiver deletes; an
// empty path means the download failed. lParam: the requester's value.
constexpr UINT WM_DOWNLOAD_DONE = WM_USER + 5;
// wParam: a heap DownloadProgress that the receiver deletes; lParam 0.
constexpr UINT WM_DOWNLOAD_PROGRESS = WM_USER + 11;

// Progress of a download, as posted with its progress message.
struct DownloadProgress {
    double seconds = 0;        // since the transfer began
    double received = 0;       // bytes so far
    double announced = 0;      // bytes of the whole body; 0 while not announced
};
