// The program's entry: the feedback-only start, the single-instance rule, start-up, the main
// window's modal loop as the main loop, and shutdown.
#include <windows.h>

#include "CommandLine.h"
#include "FeedbackMode.h"
#include "MainWnd.h"
#include "ProgramSession.h"
#include "SingleInstance.h"
#include "WindowCatalogue.h"

namespace {

// Bound on the feedback request; the feedback start ends after it whether or not the request
// completed.
constexpr unsigned kFeedbackWaitMs = 30000;
constexpr UINT kWindowIconId = 108;

void RunMainWindow(ProgramSession& session) {
    CMainWnd window;
    window.Create(nullptr, kMainWindow.title, kMainWindow.style, kMainWindow.exStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                  CW_USEDEFAULT, CW_USEDEFAULT);
    window.SetIcon(kWindowIconId);
    session.RunMainLoop(window);
}

int RunProgram(HINSTANCE instance) {
    FeedbackArgs feedback;
    if (ParseFeedbackArgs(CommandLineArguments(), feedback)) {
        SendFeedbackAndWait(feedback, kFeedbackWaitMs);
        // If NetWork's worker has not stopped in time, the process ends at once instead of
        // unwinding under it.
        EndProcessUnlessStopped(StopWebTransfers());
        return 0;
    }
    // A second start ends here, with the running instance's window brought to the front.
    if (!BecomeTheOnlyInstance(kClosingInstanceWaitMs)) return 0;

    // The session outlives the window, so its destructor stops the workers only after the window's
    // loop and teardown are done.
    ProgramSession session(instance);
    RunMainWindow(session);
    return 0;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int) {
    try {
        return RunProgram(instance);
    } catch (...) {
        return 0;
    }
}
