/*
 * Turns a progress report into the dialog's text and bar value, and lets every tenth progress
 * message through.
 */
#include "DownloadProgressText.h"

#include <sstream>

std::wstring FormatDownloadProgress(const DownloadProgress& progress, int& percent) {
    double speed = 0, share = 0;
    if (progress.announced != 0 && progress.seconds != 0) {
        // 500000 bytes over 2 seconds: 500000/1000/2 = 250 kb/s.
        speed = progress.received / 1000 / progress.seconds;
        share = progress.received / progress.announced * 100;
    }
    std::wostringstream text;
    text.precision(4);
    text << L"进度：" << speed << L"kb/s。\n已下载: " << share << L"%";
    percent = static_cast<int>(share);
    return text.str();
}

bool TakeProgressTurn() {
    static int progressCounter = 0;
    return progressCounter++ % 10 == 0;
}
