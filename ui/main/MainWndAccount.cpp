// The main window's account look and the web-service answers it receives: user information,
// the avatar download, the update check and the login-status check.
#include <shlwapi.h>

#include <memory>

#include "HttpAction.h"
#include "InstallerStart.h"
#include "JsonRead.h"
#include "MainTexts.h"
#include "MainWnd.h"
#include "MessageWnd.h"
#include "ParseResponse.h"
#include "RoundAvatar.h"
#include "TempFiles.h"
#include "TextConvert.h"
#include "UpdateWnd.h"
#include "UpgradeAnswer.h"
#include "User.h"
#include "WindowCatalogue.h"

using namespace DuiLib;

void CMainWnd::UpdateLoginUi(bool loggedIn) {
    std::wstring avatar;
    auto user = User::GetInstance();
    if (loggedIn) {
        avatar = user->GetNickPath();
        if (loginBtn) {
            loginBtn->SetBkImage(avatar.empty() ? L"Main\\unHead.png" : CRenderEngine::FileImageString(avatar).c_str());
            loginBtn->SetToolTip(L"查看更多");
        }
        if (LognBtn1) {
            // The button shows one line: a name of several lines is read there whole.
            LognBtn1->SetText(OnOneLine(user->GetUsername()).c_str());
            LognBtn1->SetToolTip(L"查看更多");
        }
    } else {
        if (loginBtn) {
            loginBtn->SetBkImage(L"Main\\unHead.png");
            loginBtn->SetToolTip(L"点击登录");
        }
        if (LognBtn1) {
            LognBtn1->SetText(L"登录/注册");
            LognBtn1->SetToolTip(L"登录/注册");
        }
    }
    if (LognBtn1) {
        const std::wstring image = LognBtn1->GetBkImage().GetData();
        LognBtn1->SetBkImage(ReplaceImageFile(image, avatar.empty() ? L"Main\\login.png" : avatar).c_str());
    }
}

void CMainWnd::OnUserInfoReply(Http::Response* response, LPARAM flag) {
    PostedAnswer answer(response);
    if (answer.Parsed() && answer.Success()) {
        const Json::Value& result = answer.Result();
        auto user = User::GetInstance();
        user->SetUserInfo(result);
        // The name shows at once, with the default picture until the photo arrives; many users
        // have no photo, or one that cannot be fetched.
        UpdateLoginUi(!user->IsNotLogged());
        const std::string photo = JsonText(JsonMember(result, "photo"));
        awaitedPhoto = NewTempFileName(L".png");
        HttpAction::GetInstance().DownloadToTemp(m_hwnd, 1, photo, WideToAnsi(awaitedPhoto), static_cast<UINT>(-1));
        if (flag == 1) HttpAction::GetInstance().SendStatistics(1);
        return;
    }
    if (flag == 1) UpdateLoginUi(!User::GetInstance()->IsNotLogged());
}

void CMainWnd::OnDownloadDone(std::wstring* path, LPARAM lParam) {
    std::unique_ptr<std::wstring> downloaded(path);
    if (lParam != 1 || !downloaded || downloaded->empty()) return;
    // Only the photo of the user information stored last, and only while that user is logged
    // in: a photo that comes after a logout, or an earlier user's, is not shown.
    if (awaitedPhoto.empty() || awaitedPhoto != PathFindFileNameW(downloaded->c_str())) return;
    awaitedPhoto.clear();
    auto user = User::GetInstance();
    if (user->IsNotLogged()) return;
    const std::wstring target = user->GetFolder() + L"\\nickphoto.png";
    DeleteFileW(target.c_str());
    // A download that is no picture leaves the default picture.
    if (!MakeRoundAvatar(*downloaded, target)) return;
    user->SetNickPath(target);
    m_PaintManager.RemoveImage(target.c_str(), false);
    UpdateLoginUi(true);
}

void CMainWnd::OnUpgradeReply(Http::Response* response, LPARAM silent) {
    const UpgradeAnswer answer = ReadUpgradeAnswer(response);
    if (answer.verdict == UpgradeAnswer::kNewVersion) {
        // A question closed without an answer (the program ended meanwhile) is a "no".
        if (ShowMessageBox(m_hwnd, answer.message.c_str(), L"发现新版本", kMessageBoxBoth) != kMessageBoxLeft || !m_hwnd)
            return;
        CUpdateWnd update(answer.url);
        const HWND parent = m_hwnd;
        update.SetDoneCallback([parent](WPARAM wParam, LPARAM lParam) { OnUpdateDownloaded(parent, wParam, lParam); });
        update.Create(m_hwnd, kUpdateWindow.title, kUpdateWindow.style, kUpdateWindow.exStyle);
        update.ShowModal();
        return;
    }
    // The check at start-up stays quiet; one the user asked for always answers.
    if (silent != 0) return;
    const bool upToDate = answer.verdict == UpgradeAnswer::kUpToDate;
    ShowMessageBox(m_hwnd, upToDate ? L"您的软件当前已经是最新版。" : answer.message.c_str(), L"提示", kMessageBoxLeftOnly);
}

void CMainWnd::OnLoginStatusReply(Http::Response* response) {
    PostedAnswer answer(response);
    if (!answer.Parsed() || !answer.Success()) return;
    auto user = User::GetInstance();
    if (!user->OpenKeyDiffers(JsonText(JsonMember(answer.root, "open_key")))) return;
    user->Logout();
    UpdateLoginUi(false);
    ShowMessageBox(m_hwnd, L"账户在其它设备登录，请重新登录！", L"提示", kMessageBoxBoth);
}
