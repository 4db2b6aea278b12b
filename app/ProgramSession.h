#pragma once
// A normal start of the program, around its main window: what is set up before the window
// opens and taken down after its loop has ended.
#include <windows.h>

#include "GdiplusHandles.h"
#include "WorkerStop.h"

class CMainWnd;

class ProgramSession {
public:
    // COM for the UI thread, libcurl and GDI+ (the windows and the recognition worker's PDF pages
    // draw with it), the skin, the user store; removes what earlier processes left in the
    // temporary folder; queues the configuration request, whose OCR credentials go to the
    // recognition job, and the start statistic. Only the one running instance may start a
    // session: the temporary folder is shared with it.
    explicit ProgramSession(HINSTANCE instance);
    // Runs the main window's modal loop, the program's main loop. The moment the program decides
    // to end, before the window's teardown, both workers are asked to stop (AskWorkersToStop):
    // nothing new starts, and the slower steps of the end (the teardown, the wait for a
    // recognition run) leave no transfer to libcurl, which could send it again. Once the loop has
    // returned, the web road's end is waited for (StopWebTransfers).
    void RunMainLoop(CMainWnd& mainWindow);
    // Stops NetWork's worker and the recognition run (StopWorkers), each within its bound,
    // removes this process's pictures from the temporary folder, and only then takes libcurl,
    // COM and GDI+ down. See EndProcessUnlessStopped for a worker that does not stop.
    ~ProgramSession();
    ProgramSession(const ProgramSession&) = delete;
    ProgramSession& operator=(const ProgramSession&) = delete;

private:
    GdiplusSession gdiplus_;
};

// When stopped is false (a worker still runs), ends the process at once with code 0: libcurl,
// COM, GDI+ and the process-wide objects that the worker uses must not be torn down under it.
void EndProcessUnlessStopped(bool stopped);
