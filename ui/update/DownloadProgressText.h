#pragma once
// The update dialog's progress line.
#include <string>

#include "WebMessages.h"

// "进度：<speed>kb/s。\n已下载: <percent>%", numbers with at most four significant digits;
// percent gets the bar's value, 0..100.
std::wstring FormatDownloadProgress(const DownloadProgress& progress, int& percent);
