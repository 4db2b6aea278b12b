#pragma once
// The login dialog: WeChat QR code or phone number and SMS code.
#include <string>

#include "XMLWnd.h"

class CLoginWnd : public CXMLWnd {
public:
    // What ShowModal returns once the user id is stored; any other close gives the base's code.
    static constexpr UINT kLoggedIn = 0;
    // Timers on the dialog's window, one second each.
    static constexpr UINT_PTR IDT_QR_COUNTDOWN = 1;
    static constexpr UINT_PTR IDT_SMS_RESEND = 2;

    CLoginWnd();
    ~CLoginWnd() override;

protected:
    void InitWindow() override;
    void Notify(DuiLib::TNotifyUI& msg) override;
    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    LRESULT HandleCustomMessage(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled) override;

private:
    void RefreshQrCode();
    void OnGetSmsCode();
    void OnSmsLogin();
    void OnQrTick();
    void OnSmsTick();
    void OnSmsCodeReply(WPARAM wParam);
    void OnQrCodeReply(WPARAM wParam);
    void OnQrDownloaded(WPARAM wParam);
    void OnQrPollReply(WPARAM wParam);
    void OnSmsLoginReply(WPARAM wParam);
    void SetPrompt(const std::wstring& text);
    void ShowQrPicture(const std::wstring& path);
    void DropQrPicture();

    int mode = 0;  // 0 the SMS way is chosen, 1 the QR way
    int smsSeconds = 0;
    int qrSeconds = 0;
    std::string qrGuid;
    std::wstring qrPicturePath;  // the shown picture's name in the window's cache; its file is gone
    DuiLib::CTabLayoutUI* loginTab = nullptr;
    DuiLib::CTabLayoutUI* typeTab = nullptr;
    DuiLib::CControlUI* phoneEdit = nullptr;
    DuiLib::CControlUI* codeEdit = nullptr;
    DuiLib::CControlUI* getCodeButton = nullptr;
    DuiLib::CControlUI* loginButton = nullptr;
    DuiLib::CControlUI* promptLabel = nullptr;
    DuiLib::CControlUI* qrPicture = nullptr;
    DuiLib::CControlUI* qrRefreshButton = nullptr;
    DuiLib::CControlUI* qrLabel = nullptr;
};
