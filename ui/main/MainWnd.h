#pragma once
// The program's main window: the recognition kinds on the left, the pages of a run (adding
// files, recognizing, result) and the history in a tab, the tray icon, the account look.
// It lives as long as the program; its modal loop is the program's main loop.
#include <windows.h>
#include <shellapi.h>

#include <cstdint>
#include <string>
#include <vector>

#include "XMLWnd.h"

namespace Http {
class Response;
}

// The tray icon's notifications.
constexpr UINT WM_TRAY_NOTIFY = WM_USER + 16;

class CMainWnd : public CXMLWnd {
public:
    CMainWnd();
    ~CMainWnd() override;

    // Kinds and pages.
    void SelectKind(int kind);
    void ShowAddedPage(int kind, const std::vector<std::wstring>& files);
    void ShowRecognizingPage();
    void ShowResultPage();
    void ShowHistoryPage();
    void AddTrayIcon();

    // The recognition road.
    void OnAddFiles();
    // Takes the inputs that the file dialog or a drop gave (what both call once they have paths).
    void TakeFiles(std::vector<std::wstring> paths);
    void OnDropFiles(HDROP drop);
    void OnAddIdCardImage(bool back);
    // Takes one chosen ID-card side (what the file dialog of OnAddIdCardImage calls).
    void TakeIdCardImage(const std::wstring& path, bool back);
    void StartRecognition();
    void CheckLoginStatusHourly();
    void TakeScreenshot();

    // History, clipboard and results.
    void LoadHistory();
    void AddHistoryItem(const std::wstring& path, bool save);
    void SaveHistory();
    void CopyResultToClipboard();
    void ShowContrastWnd();
    void OpenPath(const std::wstring& path, bool folder);

    // Commands and menus.
    void ShowUserMenu(POINT point, const RECT& button, bool alignRight);
    void ShowTrayMenu();
    void ShowLoginWnd();
    void ShowFeedbackWnd();
    void ShowSettingsWnd();

    // The account look.
    void UpdateLoginUi(bool loggedIn);

    void Notify(DuiLib::TNotifyUI& msg) override;

    // What runs the moment the program decides to end (the exit chosen in the close question or
    // the tray menu, a WM_CLOSE for this window), before the window goes: the program's session
    // stops all new work there. Without one, closing ends just the window.
    void SetEndStep(void (*step)());

protected:
    LPCTSTR GetWindowClassName() const override;
    void InitWindow() override;
    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    LRESULT HandleCustomMessage(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled) override;

private:
    void MoveHighlightUnder(DuiLib::CControlUI* button);
    void OnRecogProgress(LPARAM lParam);
    void OnRecogDone(int kind);
    void ReportIdCardFailure(int front, int back);
    void ReportFailedFiles();
    void OnUserInfoReply(Http::Response* response, LPARAM flag);
    void OnDownloadDone(std::wstring* path, LPARAM lParam);
    void OnUpgradeReply(Http::Response* response, LPARAM silent);
    void OnLoginStatusReply(Http::Response* response);
    void OnTrayNotify(LPARAM mouseMessage);
    void OnClick(DuiLib::TNotifyUI& msg);
    bool AskCloseToTray();
    void RunEndStep();
    void OnUserMenuChoice(int item);
    void OpenAboutPage();
    void LogOut();
    // The tip that asks before history files are deleted; false when the user did not go on.
    bool ConfirmDelete(const wchar_t* text, bool (*getTip)(), bool (*setTip)(bool));
    void DeleteAllHistoryFiles();
    void DeleteHistoryFile(DuiLib::CControlUI* item);
    // Deletes the output file of a removed history entry unless an entry still names it.
    void DeleteUnlistedOutput(const std::wstring& path);
    // Whether a history entry names the file (in any case).
    bool IsListed(const std::wstring& path);
    int CurrentKind();
    int CurrentSubMode();

    DuiLib::CControlUI* loginBtn = nullptr;
    DuiLib::CControlUI* LognBtn1 = nullptr;
    DuiLib::COptionUI* picOpt = nullptr;
    DuiLib::COptionUI* pic2wordOpt = nullptr;
    DuiLib::COptionUI* pdfOcrOpt = nullptr;
    DuiLib::COptionUI* scrOpt = nullptr;
    DuiLib::COptionUI* ticketOpt = nullptr;
    DuiLib::CControlUI* selecCon = nullptr;
    DuiLib::CTabLayoutUI* mainTab = nullptr;
    DuiLib::CControlUI* categoryHor = nullptr;
    DuiLib::COptionUI* idCardOpt = nullptr;
    DuiLib::COptionUI* bankOpt = nullptr;
    DuiLib::COptionUI* drivingOpt = nullptr;
    DuiLib::COptionUI* vehicleOpt = nullptr;
    DuiLib::COptionUI* invoiceOpt = nullptr;
    DuiLib::COptionUI* businessOpt = nullptr;
    DuiLib::CTabLayoutUI* addImageTab = nullptr;
    DuiLib::CTabLayoutUI* addImageIcoTab = nullptr;
    DuiLib::CControlUI* addFileLab = nullptr;
    DuiLib::CTabLayoutUI* idCardFTab = nullptr;
    DuiLib::CTabLayoutUI* idCardBTab = nullptr;
    DuiLib::CControlUI* idCardRecHor = nullptr;
    DuiLib::CControlUI* addEndIco = nullptr;
    DuiLib::CControlUI* picAddEndLab = nullptr;
    DuiLib::CTabLayoutUI* recoGifTab = nullptr;
    DuiLib::CControlUI* recoLab = nullptr;
    DuiLib::CControlUI* recoEndTxt = nullptr;
    DuiLib::CControlUI* copyBtn = nullptr;
    DuiLib::CControlUI* contrasrBtn = nullptr;
    DuiLib::CControlUI* openRecogFileBtn = nullptr;
    DuiLib::CContainerUI* fileList = nullptr;
    DuiLib::CControlUI* AllDeleteBtn = nullptr;

    NOTIFYICONDATAW trayIcon{};
    bool trayIconAdded = false;
    // The file name of the photo download asked for with the last user information.
    std::wstring awaitedPhoto;
    // Milliseconds since the program started at the last login-status request.
    std::uint64_t lastStatusCheck = 0;
    void (*endStep)() = nullptr;
};
