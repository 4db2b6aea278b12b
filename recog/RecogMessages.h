#pragma once
// The messages with which a recognition run reports to the window that started it.
#include <windows.h>

// Before each picture, PDF page and ID-card side is recognised. wParam 0; lParam: a heap
// RecogProgress that the receiver deletes.
constexpr UINT WM_RECOG_PROGRESS = WM_USER + 1;
// Once per run, after the output step, whether or not anything succeeded. wParam 0; lParam: the
// job's kind. The run is over: the job's results may be read and a new run started.
constexpr UINT WM_RECOG_DONE = WM_USER + 2;

struct RecogProgress {
    int fileIndex = 0;  // index into the job's files, from 0; an ID card: 0 front, 1 back
    int page = 1;       // the page about to be recognised, from 1; 1 for a picture or card side
    int pageCount = 1;  // pages of the input; 1 for a picture or card side
};
