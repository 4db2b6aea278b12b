#pragma once
// The update dialog's progress line.
#include <string>

#include "WebMessages.h"

// "进度：<speed>kb/s。\n已下载: <percent>%", numbers with at most four significant digits;
// percent gets the bar's value, 0..100.
std::wstring FormatDownloadProgress(const DownloadProgress& progress, int& percent);
// Counts a progress message of any update dialog of the process; true for the 1st, 11th,
// 21st, ... one, whose progress is shown.
bool TakeProgressTurn();
