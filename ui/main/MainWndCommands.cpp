// The main window's commands: every button, option and list item, the tray icon, the close
// question, the user and tray menus, the dialogs they open and the deletion of history files.
#include <mutex>
#include <string>
#include <vector>

#include "ConfigFile.h"
#include "FeedbackWnd.h"
#include "HttpAction.h"
#include "LoginWnd.h"
#include "MainWnd.h"
#include "MenuTipWnd.h"
#include "MessageWnd.h"
#include "OutputNames.h"
#include "RecogCtrl.h"
#include "ServiceSettings.h"
#include "SetAttrWnd.h"
#include "TextConvert.h"
#include "TipWnd.h"
#include "TrayMenuWnd.h"
#include "User.h"
#include "WindowCatalogue.h"

using namespace DuiLib;

namespace {

// The customer-service chat, a page of the web service.
std::wstring ServiceChatUrl() { return AnsiToWide("http://" + ReadServiceSettings().webHost + "/kefu.html"); }

// A history item's folder: its path up to the last backslash (the whole path without one).
std::wstring FolderOf(const std::wstring& path) {
    // Splits at the last backslash, so the folder of C:\out\a.docx is C:\out. A path with no
    // backslash comes back whole, and OpenPath then opens it only if it is itself a folder.
    const size_t slash = path.rfind(L'\\');
    return slash == std::wstring::npos ? path : path.substr(0, slash);
}

// A control's rectangle on the screen; the window has no frame, so its client area starts at
// its window rectangle.
RECT ScreenRectOf(HWND window, const CControlUI* control) {
    // Adds the control's client position to the window's top-left corner. With the window at 100,
    // 50 and the control at left 10, top 20, the rectangle starts at 110, 70.
    RECT frame;
    GetWindowRect(window, &frame);
    const RECT& pos = control->GetPos();
    return {frame.left + pos.left, frame.top + pos.top, frame.left + pos.right, frame.top + pos.bottom};
}

}  // namespace

// Handles notifications from the layout: option changes among the cards, clicks, and double-clicks
// on history rows. Anything else goes to the base class.
void CMainWnd::Notify(TNotifyUI& msg) {
    if (msg.sType == L"selectchanged") {
        // Each card option maps to its kind number, 4 for idCardOpt through 9 for businessOpt. A
        // selected card moves the highlight under ticketOpt and switches the kind, and the base
        // class still sees every selectchanged message.
        const std::pair<COptionUI*, int> cards[] = {{idCardOpt, 4}, {bankOpt, 5},    {drivingOpt, 6},
                                                    {vehicleOpt, 7}, {invoiceOpt, 8}, {businessOpt, 9}};
        for (const auto& card : cards) {
            if (card.first && msg.pSender == card.first) {
                MoveHighlightUnder(ticketOpt);
                SelectKind(card.second);
                break;
            }
        }
        CXMLWnd::Notify(msg);
        return;
    }
    if (msg.sType == L"click" && msg.pSender) {
        OnClick(msg);
        return;
    }
    // Only a direct item of fileList counts, because GetItemIndex is negative for anything else,
    // such as a button inside a row. The row's user data is its output path.
    if (msg.sType == L"dbclick" && msg.pSender && fileList && fileList->GetItemIndex(msg.pSender) >= 0) {
        OpenPath(msg.pSender->GetUserData().GetData(), false);
        return;
    }
    CXMLWnd::Notify(msg);
}

// While the sub-mode is not 1, the kind options, the cards button and the close button are handled
// first. A click that gets past that stage reaches the shared buttons below, and one that matches
// none of them ends in CXMLWnd::Notify.
void CMainWnd::OnClick(TNotifyUI& msg) {
    CControlUI* sender = msg.pSender;
    const CDuiString name = sender->GetName();
    if (CurrentSubMode() != 1) {
        // The cards button toggles the row of cards and reselects the current card kind. A current
        // kind outside 5–9 falls back to idCardOpt.
        if (sender == ticketOpt) {
            if (categoryHor) categoryHor->SetVisible(!categoryHor->IsVisible());
            const int kind = CurrentKind();
            COptionUI* const byKind[] = {bankOpt, drivingOpt, vehicleOpt, invoiceOpt, businessOpt};
            // byKind starts at kind 5, so kind 7 picks index 2, vehicleOpt.
            if (kind >= 5 && kind <= 9) {
                if (byKind[kind - 5]) byKind[kind - 5]->Selected(true);
            } else if (idCardOpt) {
                // Unselected first, so that choosing it always notifies and the ID-card kind follows.
                idCardOpt->Selected(false);
                idCardOpt->Selected(true);
            }
            return;
        }
        // Any other click in this stage hides the card row.
        if (categoryHor) categoryHor->SetVisible(false);
        // Only the right-hand answer goes on. After the end step runs, the click falls through the
        // chain below to CXMLWnd::Notify, since no branch there names closebtn.
        if (name == L"closebtn") {
            if (!AskCloseToTray()) return;
            RunEndStep();
        } else if (sender == picOpt || sender == pic2wordOpt || sender == pdfOcrOpt) {
            SelectKind(sender == picOpt ? 0 : sender == pic2wordOpt ? 1 : 2);
            MoveHighlightUnder(sender);
            return;
        } else if (sender == scrOpt) {
            SelectKind(3);
            MoveHighlightUnder(scrOpt);
            TakeScreenshot();
            return;
        }
    }

    // When logged out, the avatar or name button opens the login. When logged in, it opens the
    // user menu one pixel below the button's bottom-left corner.
    if (sender == loginBtn || sender == LognBtn1) {
        if (User::GetInstance()->IsNotLogged()) {
            ShowLoginWnd();
        } else {
            const RECT button = ScreenRectOf(m_hwnd, sender);
            ShowUserMenu({button.left, button.bottom + 1}, button, false);
        }
    } else if (name == L"menuBtn") {
        // menuBtn anchors the menu at its bottom-right corner and aligns it right.
        const RECT button = ScreenRectOf(m_hwnd, sender);
        ShowUserMenu({button.right + 1, button.bottom + 1}, button, true);
    } else if (name == L"AddFileBtn") {
        OnAddFiles();
    } else if (name == L"AddIdCardFBtn") {
        OnAddIdCardImage(false);
    } else if (name == L"AddIdCardBBtn") {
        OnAddIdCardImage(true);
    } else if (name == L"picAddCancelBtn") {
        SelectKind(CurrentKind());
    } else if (name == L"startRecoBtn") {
        StartRecognition();
    } else if (sender == copyBtn) {
        CopyResultToClipboard();
    } else if (sender == contrasrBtn) {
        ShowContrastWnd();
    } else if (sender == openRecogFileBtn) {
        // The path is copied under the job's lock, which is released before OpenPath, so the lock
        // is not held while its message box may be open.
        std::wstring outputPath;
        {
            auto job = CRecogCtrl::GetInstance();
            std::lock_guard<std::recursive_mutex> guard(job->mutex);
            outputPath = job->outputPath;
        }
        OpenPath(outputPath, false);
    } else if (sender == AllDeleteBtn) {
        DeleteAllHistoryFiles();
    } else if (name == L"openFileBtn" && sender->GetParent()) {
        OpenPath(sender->GetParent()->GetUserData().GetData(), false);
    } else if (name == L"openDirBtn" && sender->GetParent()) {
        OpenPath(FolderOf(sender->GetParent()->GetUserData().GetData()), true);
    } else if (name == L"delFileBtn") {
        if (sender->GetParent()) DeleteHistoryFile(sender->GetParent());
    } else {
        CXMLWnd::Notify(msg);
    }
}

// The left answer hides the window and returns false, and nothing ends. The right answer returns
// true so that the caller ends the program. Any other result also returns false and leaves the
// window as it is.
bool CMainWnd::AskCloseToTray() {
    const std::wstring question = std::wstring(L"是否后台运行") + kMainWindow.title + L"?";
    const int answer = ShowMessageBox(m_hwnd, question.c_str(), L"提示", kMessageBoxBoth);
    if (answer == kMessageBoxLeft) ShowWindow(false, false);
    return answer == kMessageBoxRight;
}

// A right-button release opens the tray menu and a left double-click brings the window back. Other
// mouse messages are ignored.
void CMainWnd::OnTrayNotify(LPARAM mouseMessage) {
    if (mouseMessage == WM_RBUTTONUP) {
        ShowTrayMenu();
    } else if (mouseMessage == WM_LBUTTONDBLCLK) {
        ShowWindow(true, true);
    }
}

void CMainWnd::ShowUserMenu(POINT point, const RECT& button, bool alignRight) {
    CMenuTipWnd menu(point, button, alignRight);
    menu.Create(nullptr, nullptr, kUserMenuWindow.style, kUserMenuWindow.exStyle);
    const int item = static_cast<int>(menu.ShowModal());
    // The menu has no owner: the program may have ended while it was open.
    if (m_hwnd) OnUserMenuChoice(item);
}

void CMainWnd::OnUserMenuChoice(int item) {
    switch (item) {
        case kUserMenuFeedback:
            ShowFeedbackWnd();
            break;
        case kUserMenuAbout:
            OpenAboutPage();
            break;
        case kUserMenuUpdate:
            HttpAction::GetInstance().CheckUpgrade(m_hwnd, 0);
            break;
        case kUserMenuLogout:
            LogOut();
            break;
        case kUserMenuSettings:
            ShowSettingsWnd();
            break;
        case kUserMenuHistory:
            // The history page is not shown while the sub-mode is 1.
            if (CurrentSubMode() != 1) ShowHistoryPage();
            break;
        case kUserMenuService:
            ShellExecuteW(nullptr, nullptr, ServiceChatUrl().c_str(), nullptr, nullptr, SW_SHOWNORMAL);
            break;
        default:
            break;
    }
}

void CMainWnd::ShowTrayMenu() {
    // The menu opens at the cursor. A failed GetCursorPos leaves it at 0, 0.
    POINT cursor = {0, 0};
    GetCursorPos(&cursor);
    CTrayMenuWnd menu(cursor.x, cursor.y);
    menu.Create(nullptr, nullptr, kTrayMenuWindow.style, kTrayMenuWindow.exStyle);
    const int item = static_cast<int>(menu.ShowModal());
    // The menu has no owner: the program may have ended while it was open.
    if (!m_hwnd) return;
    switch (item) {
        case kTrayMenuFeedback:
            // The window is shown first because the feedback dialog is owned by it.
            ShowWindow(true, true);
            ShowFeedbackWnd();
            break;
        case kTrayMenuAbout:
            OpenAboutPage();
            break;
        case kTrayMenuUpdate:
            HttpAction::GetInstance().CheckUpgrade(m_hwnd, 0);
            break;
        // Exit from the tray skips the close question: it runs the end step and then closes the
        // window with 1.
        case kTrayMenuExit:
            RunEndStep();
            Close(1);
            break;
        default:
            break;
    }
}

void CMainWnd::OpenAboutPage() {
    const std::string url = HttpAction::GetInstance().BuildGotoUrl("about");
    ShellExecuteA(nullptr, nullptr, url.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

void CMainWnd::LogOut() {
    auto user = User::GetInstance();
    // Logging out while no one is logged in does nothing. The uid and open key are read for the
    // request before the local logout.
    if (user->IsNotLogged()) return;
    HttpAction::GetInstance().SendLogout(user->GetUid(), user->GetOpenKey());
    user->Logout();
    UpdateLoginUi(false);
}

void CMainWnd::ShowLoginWnd() {
    UINT result = 1;
    {
        CLoginWnd login;
        login.Create(m_hwnd, kLoginWindow.title, kLoginWindow.style, kLoginWindow.exStyle);
        result = login.ShowModal();
    }
    if (result == CLoginWnd::kLoggedIn && m_hwnd) {
        HttpAction::GetInstance().RequestUserInfo(m_hwnd, User::GetInstance()->GetUid(), true);
    }
}

void CMainWnd::ShowFeedbackWnd() {
    CFeedbackWnd feedback;
    feedback.Create(m_hwnd, kFeedbackWindow.title, kFeedbackWindow.style, kFeedbackWindow.exStyle);
    feedback.ShowModal();
}

void CMainWnd::ShowSettingsWnd() {
    CSetAttrWnd settings;
    settings.Create(m_hwnd, kSettingsWindow.title, kSettingsWindow.style, kSettingsWindow.exStyle);
    settings.ShowModal();
}

bool CMainWnd::ConfirmDelete(const wchar_t* text, bool (*getTip)(), bool (*setTip)(bool)) {
    // When the tip is off, deletion goes on without asking. Otherwise only the tip's second button
    // goes on, and setTip is handed to the tip's no-more option.
    if (!getTip()) return true;
    return ShowTipWithNoMoreOption(m_hwnd, true, text, setTip) == kTipButton2;
}

void CMainWnd::DeleteAllHistoryFiles() {
    if (!fileList) return;
    if (!ConfirmDelete(L"即将批量删除历史文件，是否继续操作？", GetDeleteAllhistoryTip, SetDeleteAllhistoryTip)) return;
    // Paths are gathered before RemoveAll because DeleteUnlistedOutput checks the list. With every
    // row gone, each path that has an output extension is deleted.
    std::vector<std::wstring> paths;
    for (int i = 0; i < fileList->GetCount(); ++i) paths.push_back(fileList->GetItemAt(i)->GetUserData().GetData());
    fileList->RemoveAll();
    for (const std::wstring& path : paths) DeleteUnlistedOutput(path);
    SaveHistory();
    if (AllDeleteBtn) AllDeleteBtn->SetEnabled(false);
}

void CMainWnd::DeleteHistoryFile(CControlUI* item) {
    if (!fileList) return;
    if (!ConfirmDelete(L"此操作将删除历史文件，是否继续操作？", GetDeletehistoryItenTip, SetDeletehistoryItenTip)) return;
    // The row is removed before its file is checked, so the file stays only if another row still
    // names it, for example when two runs wrote the same path.
    const std::wstring path = item->GetUserData().GetData();
    fileList->Remove(item);
    DeleteUnlistedOutput(path);
    SaveHistory();
    if (AllDeleteBtn) AllDeleteBtn->SetEnabled(fileList->GetCount() > 0);
}

void CMainWnd::DeleteUnlistedOutput(const std::wstring& path) {
    // The history file can be edited by hand: only a document of the kinds this program
    // writes is deleted. A name that a newer run reused stays while its entry is listed.
    if (!HasOutputExtension(path) || IsListed(path)) return;
    DeleteFileW(path.c_str());
}
