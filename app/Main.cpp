// The program's entry: the feedback-only start, the single-instance rule, start-up, the main
// window's modal loop as the main loop, and shutdown.
#include <windows.h>
#include <shellapi.h>

#include <Http/Router.h>
#include <UIlib.h>
#include <curl/curl.h>

#include <memory>
#include <string>
#include <vector>

#include "FeedbackMode.h"
#include "GdiplusHandles.h"
#include "HttpAction.h"
#include "MainWnd.h"
#include "SkinResources.h"
#include "User.h"
#include "WindowCatalogue.h"

namespace {

constexpr unsigned kFeedbackWaitMs = 30000;
// How long shutdown waits for NetWork's worker to stop before libcurl is cleaned up.
constexpr unsigned kNetworkStopWaitMs = 5000;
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

// True when another instance runs; its window, when there is one, comes to the front.
bool AnotherInstanceRuns() {
    // Never closed: the mutex marks the running instance for as long as the process lives.
    CreateMutexW(nullptr, FALSE, L"KORVELL_OCR_MAIN");
    if (GetLastError() != ERROR_ALREADY_EXISTS) return false;
    if (HWND first = FindWindowW(kMainClassName, kMainWindow.title)) {
        ShowWindow(first, SW_SHOWNORMAL);
        SetForegroundWindow(first);
    }
    return true;
}

void RunMainWindow() {
    CMainWnd window;
    window.Create(nullptr, kMainWindow.title, kMainWindow.style, kMainWindow.exStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                  CW_USEDEFAULT, CW_USEDEFAULT);
    window.SetIcon(kWindowIconId);
    window.ShowModal();
    // NetWork's worker may be in a transfer: it stops before libcurl's global state goes.
    Http::Router::Shutdown(kNetworkStopWaitMs);
    curl_global_cleanup();
    CoUninitialize();
}

int RunProgram(HINSTANCE instance) {
    FeedbackArgs feedback;
    if (ParseFeedbackArgs(CommandLineArguments(), feedback)) {
        SendFeedbackAndWait(feedback, kFeedbackWaitMs);
        Http::Router::Shutdown(kNetworkStopWaitMs);
        return 0;
    }
    if (AnotherInstanceRuns()) return 0;

    CoInitialize(nullptr);
    curl_global_init(CURL_GLOBAL_ALL);
    // The recognition worker's PDF pages and the windows draw with GDI+ while the program runs.
    GdiplusSession gdiplus;
    DuiLib::CPaintManagerUI::SetInstance(instance);
    SetupSkinResources();
    User::GetInstance();
    HttpAction::GetInstance().RequestConfig();
    HttpAction::GetInstance().SendStatistics(0);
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
