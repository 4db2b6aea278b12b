// The program's normal start with its input already given: the main window starts a run over
// the file named on the command line at once. The closing test closes the window during that
// run; the end is the program's own. With "--end-by-update" after the input, the program takes
// the end of the update road two seconds after its start instead, as the update window does
// once a download has arrived (here one that failed: the user is told, the tell is answered).
#include <windows.h>
#include <shellapi.h>

#include <memory>
#include <string>

#include "InstallerStart.h"
#include "MainWnd.h"
#include "ProgramSession.h"
#include "SingleInstance.h"
#include "UiTestKit.h"
#include "WindowCatalogue.h"

namespace {

constexpr int kPdfKind = 2;
constexpr UINT_PTR kEndByUpdateTimer = 0x7E57;
constexpr UINT kEndByUpdateAfterMs = 2000;

struct ArgvFree {
    void operator()(LPWSTR* argv) const { LocalFree(argv); }
};

std::wstring Argument(int index) {
    int count = 0;
    std::unique_ptr<LPWSTR, ArgvFree> argv(CommandLineToArgvW(GetCommandLineW(), &count));
    return argv && count > index ? std::wstring(argv.get()[index]) : std::wstring();
}

void CALLBACK EndByUpdate(HWND mainWindow, UINT, UINT_PTR timer, DWORD) {
    KillTimer(mainWindow, timer);
    GetInstallerStartHooks().openInBrowser = [](const std::string&) {};
    uitest::ModalScript answer([](DuiLib::WindowImplBase& box) { box.Close(1); });
    const std::wstring failedDownload;
    OnUpdateDownloaded(mainWindow, reinterpret_cast<WPARAM>(&failedDownload), 2);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int) {
    try {
        const std::wstring input = Argument(1);
        if (input.empty()) return 2;
        if (!BecomeTheOnlyInstance(kClosingInstanceWaitMs)) return 4;
        ProgramSession session(instance);
        CMainWnd window;
        window.Create(nullptr, kMainWindow.title, kMainWindow.style, kMainWindow.exStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                      CW_USEDEFAULT, CW_USEDEFAULT);
        window.SelectKind(kPdfKind);
        window.TakeFiles({input});
        window.StartRecognition();
        if (Argument(2) == L"--end-by-update") SetTimer(window.GetHWND(), kEndByUpdateTimer, kEndByUpdateAfterMs, EndByUpdate);
        window.ShowModal();
        return 0;
    } catch (...) {
        return 3;
    }
}
