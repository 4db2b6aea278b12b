// The program's normal start with its input already given: the main window starts a run over
// the file named on the command line at once. The closing test closes the window during that
// run; the end is the program's own.
#include <windows.h>
#include <shellapi.h>

#include <memory>
#include <string>

#include "MainWnd.h"
#include "ProgramSession.h"
#include "WindowCatalogue.h"

namespace {

constexpr int kPdfKind = 2;

struct ArgvFree {
    void operator()(LPWSTR* argv) const { LocalFree(argv); }
};

std::wstring InputArgument() {
    int count = 0;
    std::unique_ptr<LPWSTR, ArgvFree> argv(CommandLineToArgvW(GetCommandLineW(), &count));
    return argv && count > 1 ? std::wstring(argv.get()[1]) : std::wstring();
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int) {
    try {
        const std::wstring input = InputArgument();
        if (input.empty()) return 2;
        ProgramSession session(instance);
        CMainWnd window;
        window.Create(nullptr, kMainWindow.title, kMainWindow.style, kMainWindow.exStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                      CW_USEDEFAULT, CW_USEDEFAULT);
        window.SelectKind(kPdfKind);
        window.TakeFiles({input});
        window.StartRecognition();
        window.ShowModal();
        return 0;
    } catch (...) {
        return 3;
    }
}
