// The program's normal start and end around its main window, which the closing test closes the
// way a user does. The arguments name what goes on meanwhile:
//   --run FILE       a run over FILE starts at once; given again, over all of them (pictures, or
//                    PDF files when the first one is);
//   --slow-end       the main window's teardown takes three seconds, as on a loaded machine;
//   --start-late     the run of --run starts only in the main window's teardown, as one that
//                    the screenshot tool starts when it ends after the window was closed;
//   --end-by-update  two seconds after the start the program takes the end of the update road,
//                    as the update window does once a download has arrived (here one that
//                    failed: the user is told, the tell is answered);
//   --ask-update     half a second after the start the user picks 更新软件 in the tray menu;
//   --sms-code       half a second after the start the user opens the login dialog, types a
//                    phone number, clicks 获取验证码 and closes the dialog.
// A tray menu opened after that (or without such an action) picks 退出程序; the close question
// (the close button, Alt+F4) is answered with its exit.
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "InstallerStart.h"
#include "LoginWnd.h"
#include "MainWnd.h"
#include "MessageWnd.h"
#include "ProgramSession.h"
#include "SingleInstance.h"
#include "TrayMenuWnd.h"
#include "UiTestKit.h"
#include "WindowCatalogue.h"

namespace {

constexpr int kPictureKind = 0;
constexpr int kPdfKind = 2;
constexpr DWORD kSlowEndMs = 3000;
constexpr UINT_PTR kEndByUpdateTimer = 0x7E57;
constexpr UINT kEndByUpdateAfterMs = 2000;
constexpr UINT_PTR kUserActionTimer = 0x7E58;
constexpr UINT kUserActionAfterMs = 500;

enum class UserAction { kNone, kAskUpdate, kSmsCode };

UserAction g_action = UserAction::kNone;
bool g_actionTaken = false;
CMainWnd* g_mainWindow = nullptr;

// The main window with what the test asks of its teardown.
class TestMainWnd : public CMainWnd {
public:
    TestMainWnd(bool slowEnd, bool startLate) : slowEnd_(slowEnd), startLate_(startLate) {}

protected:
    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override {
        if (msg == WM_DESTROY) {
            if (startLate_) StartRecognition();
            if (slowEnd_) Sleep(kSlowEndMs);
        }
        return CMainWnd::HandleMessage(msg, wParam, lParam);
    }

private:
    bool slowEnd_;
    bool startLate_;
};

bool IsPdf(const std::wstring& path) {
    return path.size() > 4 && _wcsicmp(path.c_str() + path.size() - 4, L".pdf") == 0;
}

void AnswerDialog(DuiLib::WindowImplBase& window) {
    if (dynamic_cast<CTrayMenuWnd*>(&window)) {
        const bool askUpdate = g_action == UserAction::kAskUpdate && !g_actionTaken;
        g_actionTaken = true;
        window.Close(askUpdate ? kTrayMenuUpdate : kTrayMenuExit);
    } else if (dynamic_cast<CLoginWnd*>(&window) && !g_actionTaken) {
        g_actionTaken = true;
        DuiLib::CPaintManagerUI& manager = window.GetPaintManager();
        manager.FindControl(L"phoneREdit")->SetText(L"13912345678");
        uitest::Click(manager.FindControl(L"getVerifyBtn"));
        window.Close();
    } else if (dynamic_cast<CMessageWnd*>(&window) && g_actionTaken) {
        window.Close(kMessageBoxRight);
    }
}

void CALLBACK TakeUserAction(HWND mainWindow, UINT, UINT_PTR timer, DWORD) {
    KillTimer(mainWindow, timer);
    if (g_action == UserAction::kAskUpdate) g_mainWindow->ShowTrayMenu();
    else if (g_action == UserAction::kSmsCode) g_mainWindow->ShowLoginWnd();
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
        const std::vector<std::wstring> arguments = CommandLineArguments();
        std::vector<std::wstring> inputs;
        bool endByUpdate = false;
        bool slowEnd = false;
        bool startLate = false;
        for (std::size_t i = 1; i < arguments.size(); ++i) {
            if (arguments[i] == L"--run" && i + 1 < arguments.size()) inputs.push_back(arguments[++i]);
            else if (arguments[i] == L"--end-by-update") endByUpdate = true;
            else if (arguments[i] == L"--slow-end") slowEnd = true;
            else if (arguments[i] == L"--start-late") startLate = true;
            else if (arguments[i] == L"--ask-update") g_action = UserAction::kAskUpdate;
            else if (arguments[i] == L"--sms-code") g_action = UserAction::kSmsCode;
            else return 2;
        }
        if (!BecomeTheOnlyInstance(kClosingInstanceWaitMs)) return 4;
        ProgramSession session(instance);
        TestMainWnd window(slowEnd, startLate);
        window.Create(nullptr, kMainWindow.title, kMainWindow.style, kMainWindow.exStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                      CW_USEDEFAULT, CW_USEDEFAULT);
        g_mainWindow = &window;
        if (!inputs.empty()) {
            window.SelectKind(IsPdf(inputs[0]) ? kPdfKind : kPictureKind);
            window.TakeFiles(inputs);
            if (!startLate) window.StartRecognition();
        }
        if (endByUpdate) SetTimer(window.GetHWND(), kEndByUpdateTimer, kEndByUpdateAfterMs, EndByUpdate);
        // Not for the update road, which answers its own message box.
        std::unique_ptr<uitest::ModalScript> userDialogs;
        if (!endByUpdate) userDialogs = std::make_unique<uitest::ModalScript>(AnswerDialog);
        if (g_action != UserAction::kNone) {
            SetTimer(window.GetHWND(), kUserActionTimer, kUserActionAfterMs, TakeUserAction);
        } else {
            g_actionTaken = true;
        }
        session.RunMainLoop(window);
        g_mainWindow = nullptr;
        return 0;
    } catch (...) {
        return 3;
    }
}
