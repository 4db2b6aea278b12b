// The program's entry: the feedback-only start, the single-instance rule, start-up, the main
// window's modal loop as the main loop, and shutdown.
#include <windows.h>
#include <shellapi.h>

#include <Http/Router.h>

#include <memory>
#include <string>
#include <vector>

#include "FeedbackMode.h"
#include "MainWnd.h"
#include "ProgramSession.h"
#include "SingleInstance.h"
#include "WindowCatalogue.h"

namespace {

constexpr unsigned kFeedbackWaitMs = 30000;
constexpr UINT kWindowIconId = 108;

struct ArgvFree {
    void operator()(LPWSTR* argv) const { LocalFree(argv); }
};

std::vector<std::wstring> CommandLineArguments() {
    int count = 0;
    std::unique_ptr<LPWSTR, ArgvFree> argv(CommandLineToArgvW(GetCommandLineW(), &count));
    std::vector<std::wstring> arguments;
    for (int i = 0; argv && i < count; ++i) arguments.emplace_back(argv.get()[i]);
    return arguments;
}

void RunMainWindow() {
    CMainWnd window;
    window.Create(nullptr, kMainWindow.title, kMainWindow.style, kMainWindow.exStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                  CW_USEDEFAULT, CW_USEDEFAULT);
    window.SetIcon(kWindowIconId);
    window.ShowModal();
}

int RunProgram(HINSTANCE instance) {
    FeedbackArgs feedback;
    if (ParseFeedbackArgs(CommandLineArguments(), feedback)) {
        SendFeedbackAndWait(feedback, kFeedbackWaitMs);
        EndProcessUnlessStopped(Http::Router::Shutdown(kNetworkStopWaitMs));
        return 0;
    }
    if (!BecomeTheOnlyInstance(kClosingInstanceWaitMs)) return 0;

    ProgramSession session(instance);
    RunMainWindow();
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
