/*
 * Runs the login dialog's two ways, SMS code and QR code, over asynchronous requests. Each request
 * goes out through the HttpAction singleton with this window's handle, and each answer comes back
 * as a custom message that HandleCustomMessage sends to an On...Reply handler. The QR road is
 * RefreshQrCode, then OnQrCodeReply (URL and guid), a download, OnQrDownloaded (picture and
 * countdown), OnQrTick polling, and OnQrPollReply. The SMS road is OnGetSmsCode, OnSmsCodeReply
 * (resend countdown) and OnSmsLogin with OnSmsLoginReply. Both roads store the user id and close
 * with kLoggedIn; mode, the two second counters, qrGuid and qrPicturePath are the state they
 * share.
 */
#include "LoginWnd.h"

#include <memory>

#include "HttpAction.h"
#include "JsonRead.h"
#include "ParseResponse.h"
#include "TempFiles.h"
#include "TextConvert.h"
#include "User.h"
#include "Validators.h"
#include "WebMessages.h"
#include "ControlLookup.h"
#include "WindowCatalogue.h"

using namespace DuiLib;

namespace {

// One tick per second, so qrSeconds and smsSeconds count seconds.
constexpr UINT kTimerPeriod = 1000;
constexpr int kQrValidSeconds = 60;
constexpr int kSmsWaitSeconds = 60;
// The requester's value of this dialog's SMS code requests and QR picture downloads.
constexpr LPARAM kLoginRequest = 0;

const wchar_t kFetchingQr[] = L"正在获取二维码链接。";

// QrCountdownText(59) gives the prompt with "59秒" inside the <c #fe4e55> colour tag.
std::wstring QrCountdownText(int seconds) {
    return L"请微信扫描登录，二维码有效期还剩<c #fe4e55>" + std::to_wstring(seconds) + L"秒</c>。";
}

// A text of an answer (UTF-8) for the screen.
std::wstring AnswerText(const Json::Value& value) { return Utf8ToWide(JsonText(value)); }

}  // namespace

CLoginWnd::CLoginWnd() : CXMLWnd(kLoginWindow.layout) {}

CLoginWnd::~CLoginWnd() = default;

void CLoginWnd::InitWindow() {
    RemoveMaximizeAndSizing();
    CenterWindow();
    loginTab = FindControlAs<CTabLayoutUI>(m_PaintManager, L"logBingTab", L"TabLayout");
    typeTab = FindControlAs<CTabLayoutUI>(m_PaintManager, L"typeTab", L"TabLayout");
    phoneEdit = m_PaintManager.FindControl(L"phoneREdit");
    codeEdit = m_PaintManager.FindControl(L"verifyREdit");
    getCodeButton = m_PaintManager.FindControl(L"getVerifyBtn");
    loginButton = m_PaintManager.FindControl(L"msgLoginBtn");
    promptLabel = m_PaintManager.FindControl(L"smsloginpromptlbl");
    qrPicture = m_PaintManager.FindControl(L"QRCodeCont");
    qrRefreshButton = m_PaintManager.FindControl(L"refreQRCodeBtn");
    qrLabel = m_PaintManager.FindControl(L"QRLabel");

    if (loginTab) loginTab->SelectItem(0);
    // The QR code is asked for at once, whichever way shows first.
    RefreshQrCode();
}

void CLoginWnd::RefreshQrCode() {
    if (qrRefreshButton) qrRefreshButton->SetVisible(false);
    // Stops the old countdown first; otherwise it would keep polling with the old guid while the
    // new code is fetched.
    KillTimer(m_hwnd, IDT_QR_COUNTDOWN);
    // The expired picture goes before the request, so it cannot be scanned while the new one
    // loads.
    DropQrPicture();
    if (qrLabel) qrLabel->SetText(kFetchingQr);
    HttpAction::GetInstance().RequestQrCode(m_hwnd);
}

void CLoginWnd::SetPrompt(const std::wstring& text) {
    // The prompt is one line high: a refusal of several lines is read there whole.
    if (promptLabel) promptLabel->SetText(OnOneLine(text).c_str());
}

void CLoginWnd::Notify(TNotifyUI& msg) {
    if (!msg.pSender) return CXMLWnd::Notify(msg);
    const CDuiString name = msg.pSender->GetName();
    if (msg.sType == L"selectchanged") {
        // mode follows the chosen option and gates the refresh buttons and the SMS login error
        // text.
        if (name == L"msgOpt") mode = 0;
        else if (name == L"QRCodeOpt") mode = 1;
    } else if (msg.sType == L"click") {
        // Either refresh button asks again, but only on the QR way; the click ends here in every
        // case.
        if (name == L"refreBtn" || msg.pSender == qrRefreshButton) {
            if (mode == 1) RefreshQrCode();
            return;
        }
        if (name == L"getVerifyBtn") return OnGetSmsCode();
        if (msg.pSender == loginButton) return OnSmsLogin();
    } else if (msg.sType == L"textchanged" && (msg.pSender == phoneEdit || msg.pSender == codeEdit)) {
        // Editing the phone number or the code clears an old refusal.
        SetPrompt(L"");
    }
    CXMLWnd::Notify(msg);
}

void CLoginWnd::OnGetSmsCode() {
    SetPrompt(L"");
    const std::wstring phone = phoneEdit ? phoneEdit->GetText().Str() : std::wstring();
    if (phone.empty()) return SetPrompt(L"请输入手机号。");
    if (!IsMobile(TextToAnsi(phone))) return SetPrompt(L"手机号错误。");
    // Stays disabled until the answer: OnSmsCodeReply either starts the resend countdown or
    // enables it again, so only one request is pending.
    if (getCodeButton) getCodeButton->SetEnabled(false);
    HttpAction::GetInstance().RequestSmsCode(m_hwnd, TextToAnsi(phone), kLoginRequest);
}

void CLoginWnd::OnSmsLogin() {
    const std::wstring phone = phoneEdit ? phoneEdit->GetText().Str() : std::wstring();
    const std::wstring code = codeEdit ? codeEdit->GetText().Str() : std::wstring();
    if (phone.empty()) return SetPrompt(L"请输入手机号。");
    if (!IsMobile(TextToAnsi(phone))) return SetPrompt(L"手机号错误。");
    if (code.empty()) return SetPrompt(L"请输入验证码。");
    // Enabled again only by a failed OnSmsLoginReply; a success closes the dialog.
    if (loginButton) loginButton->SetEnabled(false);
    HttpAction::GetInstance().PhoneLogin(m_hwnd, TextToAnsi(phone), TextToAnsi(code));
}

LRESULT CLoginWnd::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    // Both timers are handled here and are never passed to the base.
    if (msg == WM_TIMER && wParam == IDT_QR_COUNTDOWN) {
        OnQrTick();
        return 0;
    }
    if (msg == WM_TIMER && wParam == IDT_SMS_RESEND) {
        OnSmsTick();
        return 0;
    }
    return CXMLWnd::HandleMessage(msg, wParam, lParam);
}

void CLoginWnd::OnQrTick() {
    // Pre-decrement: from 60, the first tick shows 59 and the 60th reaches 0 and stops, so there
    // are at most 59 polls.
    if (--qrSeconds > 0) {
        if (qrLabel) qrLabel->SetText(QrCountdownText(qrSeconds).c_str());
        // Polling only while the QR way shows; the countdown runs on either way.
        if (typeTab && typeTab->GetCurSel() == 1) HttpAction::GetInstance().PollQrLogin(m_hwnd, qrGuid);
        return;
    }
    KillTimer(m_hwnd, IDT_QR_COUNTDOWN);
    if (qrRefreshButton) qrRefreshButton->SetVisible(true);
    if (qrLabel) qrLabel->SetText(L"二维码过期，请刷新。");
}

void CLoginWnd::OnSmsTick() {
    // From 60, the button reads "重新发送(59)" first and is enabled again on the 60th tick.
    if (--smsSeconds > 0) {
        if (getCodeButton) getCodeButton->SetText((L"重新发送(" + std::to_wstring(smsSeconds) + L")").c_str());
        return;
    }
    KillTimer(m_hwnd, IDT_SMS_RESEND);
    if (getCodeButton) {
        getCodeButton->SetText(L"获取验证码");
        getCodeButton->SetEnabled(true);
    }
}

LRESULT CLoginWnd::HandleCustomMessage(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled) {
    switch (msg) {
        case WM_SMS_CODE_REPLY:
            OnSmsCodeReply(wParam);
            break;
        case WM_QR_CODE_REPLY:
            OnQrCodeReply(wParam);
            break;
        case WM_DOWNLOAD_DONE:
            OnQrDownloaded(wParam);
            break;
        case WM_QR_POLL_REPLY:
            OnQrPollReply(wParam);
            break;
        case WM_SMS_LOGIN_REPLY:
            OnSmsLoginReply(wParam);
            break;
        default:
            return CXMLWnd::HandleCustomMessage(msg, wParam, lParam, handled);
    }
    // Marked handled only for the five replies above.
    handled = TRUE;
    return 0;
}

void CLoginWnd::OnSmsCodeReply(WPARAM wParam) {
    PostedAnswer answer(reinterpret_cast<Http::Response*>(wParam));
    // Success needs a parsed answer, a success flag and a true "status" in the result.
    if (answer.Parsed() && answer.Success() && JsonBool(JsonMember(answer.Result(), "status"))) {
        // The button stays disabled; OnSmsTick counts down from 60 and enables it.
        smsSeconds = kSmsWaitSeconds;
        KillTimer(m_hwnd, IDT_SMS_RESEND);
        SetTimer(m_hwnd, IDT_SMS_RESEND, kTimerPeriod, nullptr);
        return;
    }
    // Refused, or no answer at all: the user may ask again.
    std::wstring error = answer.Parsed() ? AnswerText(JsonMember(answer.Result(), "error_msg")) : answer.error;
    SetPrompt(error.empty() ? L"获取验证失败,请重新操作" : error);
    if (getCodeButton) {
        getCodeButton->SetText(L"获取验证码");
        getCodeButton->SetEnabled(true);
    }
}

void CLoginWnd::OnQrCodeReply(WPARAM wParam) {
    PostedAnswer answer(reinterpret_cast<Http::Response*>(wParam));
    if (!answer.Parsed()) {
        // No answer will follow: say why and offer to ask again.
        if (qrRefreshButton) qrRefreshButton->SetVisible(true);
        if (qrLabel) qrLabel->SetText((L"<c #fe4e55>" + answer.error + L",请重新获取二维码。</c>").c_str());
        return;
    }
    // Refused: the label keeps asking for patience; the top refresh button asks again.
    if (!answer.Success()) return;
    const std::string url = JsonText(answer.Result());
    OutputDebugStringA(url.c_str());
    // The guid sits at the top level of the answer, beside the result; every poll of this code
    // sends it.
    qrGuid = JsonText(JsonMember(answer.root, "guid"));
    // The picture goes to a new temporary .png; completion arrives as WM_DOWNLOAD_DONE in
    // OnQrDownloaded.
    HttpAction::GetInstance().DownloadToTemp(m_hwnd, kLoginRequest, url, WideToAnsi(NewTempFileName(L".png")),
                                             static_cast<UINT>(-1));
}

void CLoginWnd::OnQrDownloaded(WPARAM wParam) {
    // The handler owns the posted string; unique_ptr frees it on every return.
    std::unique_ptr<std::wstring> path(reinterpret_cast<std::wstring*>(wParam));
    if (!path || path->empty()) {
        // Nothing to scan: offer a new code at once instead of counting down over an empty frame.
        if (qrRefreshButton) qrRefreshButton->SetVisible(true);
        if (qrLabel) qrLabel->SetText(L"<c #fe4e55>登录出错,请重新获取二维码。</c>");
        return;
    }
    ShowQrPicture(*path);
    // The countdown starts only once a picture shows, so its seconds match the visible code.
    qrSeconds = kQrValidSeconds;
    if (qrLabel) qrLabel->SetText(QrCountdownText(qrSeconds).c_str());
    SetTimer(m_hwnd, IDT_QR_COUNTDOWN, kTimerPeriod, nullptr);
}

void CLoginWnd::ShowQrPicture(const std::wstring& path) {
    // Removes the previous picture from the cache before the new one is loaded.
    DropQrPicture();
    // Read into the window's cache at once: the file is deleted and the picture stays only as
    // long as the window shows it.
    m_PaintManager.GetImage(path.c_str());
    DeleteFileW(path.c_str());
    qrPicturePath = path;
    if (qrPicture) qrPicture->SetBkImage(CRenderEngine::FileImageString(path).c_str());
}

void CLoginWnd::DropQrPicture() {
    if (qrPicture) qrPicture->SetBkImage(L"");
    if (qrPicturePath.empty()) return;
    m_PaintManager.RemoveImage(qrPicturePath.c_str());
    qrPicturePath.clear();
}

void CLoginWnd::OnQrPollReply(WPARAM wParam) {
    PostedAnswer answer(reinterpret_cast<Http::Response*>(wParam));
    // An unparsed poll answer is ignored; the next tick polls again.
    if (!answer.Parsed()) return;
    if (!answer.Success()) {
        if (qrRefreshButton) qrRefreshButton->SetVisible(true);
        if (qrLabel) qrLabel->SetText(L"<c #fe4e55>登录出错,请重新获取二维码。</c>");
        return;
    }
    // Any status but "success" means keep waiting.
    if (JsonText(JsonMember(answer.Result(), "status")) != "success") return;
    User::GetInstance()->SetUid(JsonText(JsonMember(answer.Result(), "user_id")));
    // Stopping the countdown first means no tick polls after the close.
    KillTimer(m_hwnd, IDT_QR_COUNTDOWN);
    Close(kLoggedIn);
}

void CLoginWnd::OnSmsLoginReply(WPARAM wParam) {
    PostedAnswer answer(reinterpret_cast<Http::Response*>(wParam));
    if (answer.Parsed() && answer.Success() && JsonBool(JsonMember(answer.Result(), "status"))) {
        User::GetInstance()->SetUid(JsonText(JsonMember(answer.Result(), "user_id")));
        Close(kLoggedIn);
        return;
    }
    // The button comes back whichever way shows; the reason only on the SMS way.
    if (loginButton) loginButton->SetEnabled(true);
    // On the QR way the SMS prompt is not shown, so the reason is dropped there.
    if (mode != 0) return;
    std::wstring error = answer.Parsed() ? AnswerText(JsonMember(answer.Result(), "error_msg")) : answer.error;
    SetPrompt(error.empty() ? L"登录失败" : error);
}
