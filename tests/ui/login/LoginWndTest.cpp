// The login dialog against the web stand-in: the QR code with its countdown and polling, the
// SMS code with its wait, the SMS login, the prompts, and the close code of a login.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "LoginWnd.h"
#include "ProgramFolder.h"
#include "StandinControl.h"
#include "TempFiles.h"
#include "TestEnv.h"
#include "TestFiles.h"
#include "TextConvert.h"
#include "UiTestKit.h"
#include "User.h"
#include "WindowCatalogue.h"

using namespace DuiLib;

namespace {

// The label shows this while the QR link is being fetched. It comes back after a refresh and stays
// when GetCode is refused.
const wchar_t kFetching[] = L"正在获取二维码链接。";

// Countdown markup with the seconds inside a color tag. Countdown(60) appears once the picture
// arrives, and each tick lowers it by one, so 60 becomes 59 and then 58.
std::wstring Countdown(int seconds) {
    return L"请微信扫描登录，二维码有效期还剩<c #fe4e55>" + std::to_wstring(seconds) + L"秒</c>。";
}

// The stand-in's requests of one "type", oldest first, as their queries and paths.
std::vector<std::string> Requests(const std::string& route) {
    std::vector<std::string> found;
    for (const Json::Value& entry : standin::Log("web")) {
        const std::string query = entry["query"].asString(), path = entry["path"].asString();
        // A request matches when its query holds "type=<route>" or its path is "/<route>". For
        // example, Requests("files/qr.png") matches the download path. Each entry is the query
        // followed by the path, so tests search it for "guid=", "phone=" and "code=".
        if (query.find("type=" + route) != std::string::npos || path == "/" + route) found.push_back(query + path);
    }
    return found;
}

using uitest::PumpUntil;

Json::Value Answer(const char* json) {
    Json::Value answer;
    // The parsed body goes under "json", as standin::Script takes it. Other tests use "body" for a
    // raw answer and "delay" for a late one.
    answer["json"] = standin::ParseJson(json);
    return answer;
}

class LoginWindow : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(uitest::UsePackedSkin());
        // The scripted service and the stored uid are reset, so the uid checks see only this
        // test's login.
        ASSERT_TRUE(standin::Reset());
        User::GetInstance()->SetUid("");
    }

    void Open() {
        // The dialog is created without ShowModal, and the test pumps messages itself.
        ASSERT_NE(dialog.Create(nullptr, kLoginWindow.title, kLoginWindow.style, kLoginWindow.exStyle), nullptr);
    }
    // Opens the dialog and waits until the QR picture is shown.
    void OpenWithQrCode() {
        Open();
        // Countdown(60) means GetCode was answered and the picture was shown.
        ASSERT_TRUE(PumpUntil([this] { return Text(L"QRLabel") == Countdown(60); })) << Narrow(Text(L"QRLabel"));
    }

    CControlUI* Control(const wchar_t* name) { return dialog.GetPaintManager().FindControl(name); }
    std::wstring Text(const wchar_t* name) { return Control(name)->GetText().Str(); }
    int Page(const wchar_t* tab) {
        // typeTab 0 is the SMS way and 1 the QR way, as clicking "QRCodeOpt" shows.
        return static_cast<CTabLayoutUI*>(Control(tab)->GetInterface(L"TabLayout"))->GetCurSel();
    }
    void Click(const wchar_t* name) {
        uitest::Click(Control(name));
        // The pump lets the click's handler and any posted work run.
        uitest::Pump(100);
    }
    void Tick(UINT_PTR timer, int times = 1) {
        // Sending WM_TIMER drives the timer handler one tick at a time. Tests kill the real timer
        // first so that no extra ticks slip in.
        for (int i = 0; i < times; ++i) SendMessageW(dialog.GetHWND(), WM_TIMER, timer, 0);
    }
    // Whether the dialog has closed; then its code.
    bool Closed(UINT& code) {
        // Waits up to 5 seconds. The close code is then read by calling ShowModal on the window
        // that is already gone.
        PumpUntil([this] { return !IsWindow(dialog.GetHWND()); }, 5000);
        if (IsWindow(dialog.GetHWND())) return false;
        code = dialog.ShowModal();
        return true;
    }
    // Converts text for gtest failure messages.
    static std::string Narrow(const std::wstring& text) { return WideToAnsi(text); }
    // The dialog closed with 0 after one SMS login with this phone and code (the stand-in's
    // user "U1" is stored).
    void ExpectSmsLogin(const std::string& phone, const std::string& code) {
        // 99 matches no close code, so a code left unset fails the check.
        UINT result = 99;
        ASSERT_TRUE(Closed(result));
        EXPECT_EQ(result, CLoginWnd::kLoggedIn);
        EXPECT_EQ(User::GetInstance()->GetUid(), "U1");
        const std::vector<std::string> logins = Requests("checkCode");
        // Exactly one checkCode request means the login was sent once.
        ASSERT_EQ(logins.size(), 1u);
        EXPECT_NE(logins[0].find("code=" + code), std::string::npos);
        EXPECT_NE(logins[0].find("phone=" + phone), std::string::npos);
    }

    CLoginWnd dialog;
};

TEST_F(LoginWindow, OpensOnTheSmsWayAndShowsAQrCodeCountingDown) {
    Open();
    // Both tabs start at 0, so the SMS way shows first.
    EXPECT_EQ(Page(L"logBingTab"), 0);
    EXPECT_EQ(Page(L"typeTab"), 0);
    EXPECT_EQ(Text(L"QRLabel"), kFetching);
    // The refresh-over-picture button stays hidden until the code expires or fails.
    EXPECT_FALSE(Control(L"refreQRCodeBtn")->IsVisible());
    EXPECT_EQ(GetWindowLongW(dialog.GetHWND(), GWL_STYLE) & kStyleMaximizeAndSizing, 0);
    uitest::SaveScreenshot(dialog.GetHWND(), L"LoginWnd_sms");

    ASSERT_TRUE(PumpUntil([this] { return Text(L"QRLabel") == Countdown(60); }));
    const std::wstring picture = Control(L"QRCodeCont")->GetBkImage().Str();
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    // rfind with position 0 tests a prefix: the picture path must start with the temp folder
    // followed by kTempNamePrefix.
    EXPECT_EQ(picture.rfind(std::wstring(temp) + kTempNamePrefix, 0), 0u) << Narrow(picture);
    EXPECT_EQ(picture.substr(picture.size() - 4), L".png");
    // The file is deleted after loading, yet GetImage still finds the picture in the paint
    // manager's cache.
    EXPECT_FALSE(testfiles::FileExists(picture)) << "read, then deleted";
    EXPECT_NE(dialog.GetPaintManager().GetImage(picture.c_str()), nullptr) << "shown from the window's cache";
    EXPECT_EQ(Requests("GetCode").size(), 1u);
    EXPECT_EQ(Requests("files/qr.png").size(), 1u);

    // One real second later the count stands at 59.
    EXPECT_TRUE(PumpUntil([this] { return Text(L"QRLabel") == Countdown(59); }, 2500));
    Click(L"QRCodeOpt");
    EXPECT_EQ(Page(L"typeTab"), 1);
    uitest::SaveScreenshot(dialog.GetHWND(), L"LoginWnd_qr");
}

TEST_F(LoginWindow, TheCountdownPollsOnlyWhileTheQrWayShowsAndExpiresAtZero) {
    OpenWithQrCode();
    // From here on, only Tick moves the count.
    KillTimer(dialog.GetHWND(), CLoginWnd::IDT_QR_COUNTDOWN);  // the test ticks by itself
    Tick(CLoginWnd::IDT_QR_COUNTDOWN);
    EXPECT_EQ(Text(L"QRLabel"), Countdown(59));
    uitest::Pump(300);
    // Ticks while the SMS way shows count down but send no poll.
    EXPECT_TRUE(Requests("Polling").empty()) << "no poll while the SMS way shows";

    Click(L"QRCodeOpt");
    // On the QR way, a tick both counts and polls.
    Tick(CLoginWnd::IDT_QR_COUNTDOWN);
    EXPECT_EQ(Text(L"QRLabel"), Countdown(58));
    ASSERT_TRUE(PumpUntil([] { return Requests("Polling").size() == 1; }));
    EXPECT_NE(Requests("Polling")[0].find("guid=G1"), std::string::npos);
    // The default poll answer leaves the countdown where it was.
    uitest::Pump(200);  // the "wait" answer changes nothing
    EXPECT_EQ(Text(L"QRLabel"), Countdown(58));

    Click(L"msgOpt");
    // 57 ticks on the SMS way take 58 down to 1. The next tick shows the expiry text and the
    // refresh button.
    Tick(CLoginWnd::IDT_QR_COUNTDOWN, 57);
    EXPECT_EQ(Text(L"QRLabel"), Countdown(1));
    EXPECT_FALSE(Control(L"refreQRCodeBtn")->IsVisible());
    Tick(CLoginWnd::IDT_QR_COUNTDOWN);
    EXPECT_EQ(Text(L"QRLabel"), L"二维码过期，请刷新。");
    EXPECT_TRUE(Control(L"refreQRCodeBtn")->IsVisible());
    Click(L"QRCodeOpt");
    uitest::SaveScreenshot(dialog.GetHWND(), L"LoginWnd_qrExpired");
    // Still one poll: the ticks on the SMS way sent none, and showing the expired QR way sends
    // none either.
    EXPECT_EQ(Requests("Polling").size(), 1u);
}

TEST_F(LoginWindow, RefreshAsksForANewCodeOnlyOnTheQrWay) {
    OpenWithQrCode();
    Click(L"refreBtn");
    uitest::Pump(300);
    // "refreBtn" asks for nothing while the SMS way shows.
    EXPECT_EQ(Requests("GetCode").size(), 1u) << "the SMS way shows: nothing to refresh";

    Click(L"QRCodeOpt");
    const std::wstring first = Control(L"QRCodeCont")->GetBkImage().Str();
    ASSERT_TRUE(standin::Script("web", "WeChat.GetCode", Answer(R"({"success": false})")));
    Click(L"refreBtn");
    // A refresh resets the label, clears the picture and removes the old image from the cache
    // before any answer arrives.
    EXPECT_EQ(Text(L"QRLabel"), kFetching);
    EXPECT_TRUE(Control(L"QRCodeCont")->GetBkImage().IsEmpty());
    EXPECT_EQ(dialog.GetPaintManager().GetImage(first.c_str()), nullptr) << "the old picture is gone";
    ASSERT_TRUE(PumpUntil([] { return Requests("GetCode").size() == 2; }));
    uitest::Pump(300);
    EXPECT_EQ(Text(L"QRLabel"), kFetching) << "a refused code leaves the label waiting";

    // The refresh button over an expired picture asks again too.
    Control(L"refreQRCodeBtn")->SetVisible(true);
    uitest::Pump(50);
    Click(L"refreQRCodeBtn");
    EXPECT_FALSE(Control(L"refreQRCodeBtn")->IsVisible());
    ASSERT_TRUE(PumpUntil([this] { return Text(L"QRLabel") == Countdown(60); }));
    EXPECT_EQ(Requests("GetCode").size(), 3u);
    EXPECT_NE(Control(L"QRCodeCont")->GetBkImage().Str(), first);
    // No downloaded picture is left in the program's temp entries.
    EXPECT_EQ(testfiles::ProgramTempEntries(), std::vector<std::wstring>()) << "no QR picture left on disk";
}

TEST_F(LoginWindow, AFailedPollOffersANewCodeAndAScannedCodeLogsIn) {
    OpenWithQrCode();
    KillTimer(dialog.GetHWND(), CLoginWnd::IDT_QR_COUNTDOWN);
    Click(L"QRCodeOpt");
    ASSERT_TRUE(standin::Script("web", "WeChat.Polling", Answer(R"({"success": false})")));
    // This tick sends the poll that is scripted to fail; the error label and the refresh button
    // follow.
    Tick(CLoginWnd::IDT_QR_COUNTDOWN);
    ASSERT_TRUE(PumpUntil([this] { return Control(L"refreQRCodeBtn")->IsVisible(); }));
    EXPECT_EQ(Text(L"QRLabel"), L"<c #fe4e55>登录出错,请重新获取二维码。</c>");
    uitest::SaveScreenshot(dialog.GetHWND(), L"LoginWnd_qrFailed");
    Tick(CLoginWnd::IDT_QR_COUNTDOWN);
    // The countdown keeps running after the failure: the first tick gave 59 and this one gives 58.
    EXPECT_EQ(Text(L"QRLabel"), Countdown(58)) << "the countdown goes on";

    ASSERT_TRUE(standin::Script("web", "WeChat.Polling",
                                Answer(R"({"success": true, "result": {"status": "success", "user_id": "U77"}})")));
    uitest::Pump(300);
    // The next poll answers success with "U77", which stores that uid and closes the dialog with
    // kLoggedIn.
    Tick(CLoginWnd::IDT_QR_COUNTDOWN);
    UINT code = 99;
    ASSERT_TRUE(Closed(code));
    EXPECT_EQ(code, CLoginWnd::kLoggedIn);
    EXPECT_EQ(User::GetInstance()->GetUid(), "U77");
}

TEST_F(LoginWindow, AQrPictureThatDidNotArriveOffersANewCode) {
    Json::Value missing = standin::ParseJson(R"({"success": true, "guid": "G2"})");
    // GetCode succeeds with guid G2, but the picture URL points at "/files/gone.png" on the same
    // host. The failed download shows the error and leaves no picture.
    missing["result"] = "http://" + standin::WebHost() + "/files/gone.png";
    Json::Value answer;
    answer["json"] = missing;
    ASSERT_TRUE(standin::Script("web", "WeChat.GetCode", answer));
    Open();
    ASSERT_TRUE(PumpUntil([this] { return Control(L"refreQRCodeBtn")->IsVisible(); }));
    EXPECT_EQ(Text(L"QRLabel"), L"<c #fe4e55>登录出错,请重新获取二维码。</c>");
    EXPECT_TRUE(Control(L"QRCodeCont")->GetBkImage().IsEmpty());
}

TEST_F(LoginWindow, PhoneNumbersAreCheckedBeforeAnythingIsSent) {
    Open();
    struct Case {
        const wchar_t* phone;
        const wchar_t* code;
        const wchar_t* button;
        const wchar_t* prompt;
    } cases[] = {
        {L"", L"1234", L"getVerifyBtn", L"请输入手机号。"},
        {L"1380000000", L"1234", L"getVerifyBtn", L"手机号错误。"},
        {L"12800000000", L"1234", L"getVerifyBtn", L"手机号错误。"},
        {L"", L"1234", L"msgLoginBtn", L"请输入手机号。"},
        {L"1380000000", L"1234", L"msgLoginBtn", L"手机号错误。"},
        {L"12800000000", L"1234", L"msgLoginBtn", L"手机号错误。"},
        {L"13800000000", L"", L"msgLoginBtn", L"请输入验证码。"},
    };
    for (const Case& c : cases) {
        Control(L"phoneREdit")->SetText(c.phone);
        Control(L"verifyREdit")->SetText(c.code);
        Click(c.button);
        EXPECT_EQ(Text(L"smsloginpromptlbl"), c.prompt) << Narrow(c.phone) << " " << Narrow(c.button);
        // A rejected check leaves the button enabled.
        EXPECT_TRUE(Control(c.button)->IsEnabled());
    }
    uitest::SaveScreenshot(dialog.GetHWND(), L"LoginWnd_smsPrompt");
    // The pause lets any request that was sent reach the log before the log is checked as empty.
    uitest::Pump(300);
    EXPECT_TRUE(Requests("getMsm").empty());
    EXPECT_TRUE(Requests("checkCode").empty());

    // Typing into either edit clears the prompt.
    SendMessageW(Control(L"phoneREdit")->GetNativeWindow(), WM_CHAR, L'5', 0);
    uitest::Pump(50);
    EXPECT_EQ(Text(L"smsloginpromptlbl"), L"");
}

TEST_F(LoginWindow, ASentSmsCodeHoldsTheButtonForSixtySeconds) {
    Open();
    Control(L"phoneREdit")->SetText(L"13912345678");
    Click(L"getVerifyBtn");
    // The button is disabled at the click, before any answer.
    EXPECT_FALSE(Control(L"getVerifyBtn")->IsEnabled());
    ASSERT_TRUE(PumpUntil([] { return Requests("getMsm").size() == 1; }));
    EXPECT_NE(Requests("getMsm")[0].find("phone=13912345678"), std::string::npos);
    uitest::Pump(300);  // the answer starts the wait
    // The answer has started the wait; the real resend timer is killed so that ticks count
    // exactly.
    KillTimer(dialog.GetHWND(), CLoginWnd::IDT_SMS_RESEND);
    // Ticks 1 to 59 show 59 down to 1 with the button disabled. The 60th tick restores "获取验证码" and
    // enables the button.
    for (int left = 59; left >= 1; --left) {
        Tick(CLoginWnd::IDT_SMS_RESEND);
        ASSERT_EQ(Text(L"getVerifyBtn"), L"重新发送(" + std::to_wstring(left) + L")");
        ASSERT_FALSE(Control(L"getVerifyBtn")->IsEnabled());
        if (left == 30) uitest::SaveScreenshot(dialog.GetHWND(), L"LoginWnd_smsWait");
    }
    Tick(CLoginWnd::IDT_SMS_RESEND);
    EXPECT_EQ(Text(L"getVerifyBtn"), L"获取验证码");
    EXPECT_TRUE(Control(L"getVerifyBtn")->IsEnabled());
}

TEST_F(LoginWindow, ARefusedOrLostSmsCodeRequestGivesTheButtonBack) {
    Open();
    Json::Value notJson;
    // "body" makes the service answer with raw HTML, which cannot be parsed as JSON.
    notJson["body"] = "<html>502</html>";
    struct Case {
        Json::Value answer;
        const wchar_t* prompt;
    } cases[] = {
        {Answer(R"({"success": true, "result": {"status": false, "error_msg": "发送次数过多"}})"), L"发送次数过多"},
        // A CR alone, a CR LF and a line feed from the service each end a line; the one-line
        // prompt shows every line, joined with a space.
        {Answer(R"({"success": true, "result": {"status": false, "error_msg": "第一行\r第二行\r\n第三行\n第四行"}})"),
         L"第一行 第二行 第三行 第四行"},
        {Answer(R"({"success": false, "result": {"status": true, "error_msg": ""}})"), L"获取验证失败,请重新操作"},
        {Answer(R"({"success": true, "result": {"status": "yes"}})"), L"获取验证失败,请重新操作"},
        {notJson, L"服务器异常"},
    };
    Control(L"phoneREdit")->SetText(L"13912345678");
    for (const Case& c : cases) {
        ASSERT_TRUE(standin::Script("web", "Sms.getMsm", c.answer));
        Click(L"getVerifyBtn");
        // The re-enabled button shows that the answer was handled.
        ASSERT_TRUE(PumpUntil([this] { return Control(L"getVerifyBtn")->IsEnabled(); })) << Narrow(c.prompt);
        EXPECT_EQ(Text(L"smsloginpromptlbl"), c.prompt);
        EXPECT_EQ(Text(L"getVerifyBtn"), L"获取验证码");
        if (c.prompt == std::wstring(L"第一行 第二行 第三行 第四行")) {
            uitest::SaveScreenshot(dialog.GetHWND(), L"LoginWnd_refusalOfSeveralLines");
        }
    }
}

// The prompt is one line of the window's width: a refusal too wide for it ends with "..." inside
// it and is read whole in its tip; a refusal that fits has no tip.
TEST_F(LoginWindow, ARefusalTooWideForThePromptEndsWithAnEllipsisAndIsReadWholeInItsTip) {
    Open();
    // The refusal below with its CR, CR LF and LF breaks turned into spaces.
    const wchar_t kLong[] = L"今日验证码发送次数已达上限 请明天再试或改用扫码登录 如有疑问请联系客服 客服电话请见官网";
    const struct {
        const char* refusal;
        const wchar_t* prompt;
        const wchar_t* tip;
        const wchar_t* shot;
    } cases[] = {
        {"今日验证码发送次数已达上限\r请明天再试或改用扫码登录\r\n如有疑问请联系客服\n客服电话请见官网", kLong, kLong,
         L"LoginWnd_refusalTooWide"},
        {"发送次数过多", L"发送次数过多", L"", L"LoginWnd_refusalThatFits"},
    };
    CControlUI* prompt = Control(L"smsloginpromptlbl");
    Control(L"phoneREdit")->SetText(L"13912345678");
    for (const auto& c : cases) {
        Json::Value answer;
        answer["json"]["success"] = true;
        answer["json"]["result"]["status"] = false;
        answer["json"]["result"]["error_msg"] = c.refusal;
        ASSERT_TRUE(standin::Script("web", "Sms.getMsm", answer));
        Click(L"getVerifyBtn");
        ASSERT_TRUE(PumpUntil([this] { return Control(L"getVerifyBtn")->IsEnabled(); })) << c.refusal;
        EXPECT_EQ(Text(L"smsloginpromptlbl"), c.prompt);
        // The tip carries the whole text when it is cut and is empty when the text fits.
        EXPECT_EQ(prompt->GetShownToolTip().Str(), c.tip) << c.refusal;
        uitest::SaveScreenshot(dialog.GetHWND(), c.shot);
        // TextInk finds where each text is drawn inside the prompt. The drawing must stay within
        // the prompt's rectangle and end with "..." exactly when a tip exists.
        const uitest::TextInk dots(dialog.GetHWND(), prompt, L"...");
        const uitest::TextInk shown(dialog.GetHWND(), prompt, c.prompt);
        EXPECT_TRUE(shown.Inside(prompt->GetPos())) << c.refusal;
        EXPECT_EQ(shown.EndsWith(dots), *c.tip != L'\0') << c.refusal << ": ends with the ellipsis when cut";
        // The mouse on the prompt shows its tip.
        uitest::Hover(prompt);
        // The hover tooltip is checked only when a tip is expected.
        if (*c.tip) {
            EXPECT_EQ(uitest::ToolTipText(dialog.GetHWND()), c.tip) << c.refusal;
        }
    }
}

TEST_F(LoginWindow, ASmsLoginStoresTheUserAndClosesWithZero) {
    Open();
    Control(L"phoneREdit")->SetText(L"13912345678");
    Control(L"verifyREdit")->SetText(L"2468");
    Click(L"msgLoginBtn");
    // The service's default checkCode answer logs in user "U1".
    ExpectSmsLogin("13912345678", "2468");
}

TEST_F(LoginWindow, ARefusedSmsLoginExplainsItselfOnlyOnTheSmsWay) {
    Open();
    Control(L"phoneREdit")->SetText(L"13912345678");
    Control(L"verifyREdit")->SetText(L"2468");
    struct Case {
        const char* answer;
        const wchar_t* prompt;
    } cases[] = {
        {R"({"success": true, "result": {"status": false, "error_msg": "验证码错误"}})", L"验证码错误"},
        {R"({"success": true, "result": {"status": false, "error_msg": "\r\n验证码\r\n\r\n错误\r请重试\n"}})",
         L"验证码 错误 请重试"},
        {R"({"success": false})", L"登录失败"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(standin::Script("web", "Sms.checkCode", Answer(c.answer)));
        Click(L"msgLoginBtn");
        ASSERT_TRUE(PumpUntil([this] { return Control(L"msgLoginBtn")->IsEnabled(); }));
        EXPECT_EQ(Text(L"smsloginpromptlbl"), c.prompt);
    }

    // The user turned to the QR way before the answer came: no prompt, but the button is back.
    Control(L"smsloginpromptlbl")->SetText(L"");
    Json::Value late = Answer(R"({"success": true, "result": {"status": false, "error_msg": "验证码错误"}})");
    // The answer comes half a second late, so the switch to the QR way happens first.
    late["delay"] = 0.5;
    ASSERT_TRUE(standin::Script("web", "Sms.checkCode", late));
    Click(L"msgLoginBtn");
    EXPECT_FALSE(Control(L"msgLoginBtn")->IsEnabled());
    Click(L"QRCodeOpt");
    ASSERT_TRUE(PumpUntil([this] { return Control(L"msgLoginBtn")->IsEnabled(); }));
    // The late refusal sets no prompt once the QR way shows, and it does not close the dialog.
    EXPECT_EQ(Text(L"smsloginpromptlbl"), L"");
    EXPECT_TRUE(IsWindow(dialog.GetHWND()));
}

TEST_F(LoginWindow, AFailedTransferGivesTheButtonsBackWithTheNetworkError) {
    const std::wstring qrFailed = L"<c #fe4e55>本地网络错误,请重新获取二维码。</c>";
    // The GetCode at open fails by a reset, so the QR way shows the network error.
    ASSERT_TRUE(standin::Script("web", "WeChat.GetCode", standin::FailedTransfer("reset")));
    Open();
    ASSERT_TRUE(PumpUntil([this] { return Control(L"refreQRCodeBtn")->IsVisible(); }));
    EXPECT_EQ(Text(L"QRLabel"), qrFailed);
    Click(L"QRCodeOpt");
    uitest::SaveScreenshot(dialog.GetHWND(), L"LoginWnd_qrNetworkError");

    // The web service refuses the connection, resets it, says nothing and closes it, or says
    // nothing for good (then the answer bound, shortened here, ends the wait).
    const std::wstring ini = GetProgramFolder() + L"config.ini";
    wchar_t host[256] = {};
    // The current web_host is kept so that the "refused" case can restore it.
    GetPrivateProfileStringW(L"service", L"web_host", L"", host, 256, ini.c_str());
    // A shorter answer bound lets the "silent" case end in 1.5 seconds.
    WritePrivateProfileStringW(L"service", L"web_answer_ms", L"1500", ini.c_str());
    Json::Value silent = standin::FailedTransfer("hang");
    // A 120-second hang outlasts the 1.5-second bound, so only the bound ends the wait.
    silent[0]["hang_seconds"] = 120;
    Control(L"phoneREdit")->SetText(L"13912345678");
    Control(L"verifyREdit")->SetText(L"2468");
    for (const char* fault : {"refused", "reset", "hang", "silent"}) {
        const bool refused = std::string(fault) == "refused";
        ASSERT_TRUE(standin::Reset());
        if (refused) {
            // Points the web host at a port taken as one that refuses the connection.
            WritePrivateProfileStringW(L"service", L"web_host", L"127.0.0.1:1", ini.c_str());
        } else {
            for (const char* route : {"Sms.getMsm", "Sms.checkCode", "WeChat.GetCode"}) {
                const bool forGood = std::string(fault) == "silent";
                ASSERT_TRUE(standin::Script("web", route, forGood ? silent : standin::FailedTransfer(fault)));
            }
        }
        // Each round starts on the SMS way, because the previous round ended on the QR way.
        Click(L"msgOpt");
        // Each click hides or disables what the answer gives back, and clears the prompt.
        Click(L"getVerifyBtn");
        EXPECT_TRUE(PumpUntil([this] { return Control(L"getVerifyBtn")->IsEnabled(); })) << fault;
        EXPECT_EQ(Text(L"smsloginpromptlbl"), L"本地网络错误") << fault;
        if (std::string(fault) == "silent") uitest::SaveScreenshot(dialog.GetHWND(), L"LoginWnd_silentService");

        // Cleared so that the next prompt can only come from the login request.
        Control(L"smsloginpromptlbl")->SetText(L"");
        Click(L"msgLoginBtn");
        EXPECT_TRUE(PumpUntil([this] { return Control(L"msgLoginBtn")->IsEnabled(); })) << fault;
        EXPECT_EQ(Text(L"smsloginpromptlbl"), L"本地网络错误") << fault;

        Click(L"QRCodeOpt");
        Click(L"refreBtn");
        EXPECT_TRUE(PumpUntil([this] { return Control(L"refreQRCodeBtn")->IsVisible(); })) << fault;
        EXPECT_EQ(Text(L"QRLabel"), qrFailed) << fault;
        // Restores the real host before the next fault.
        if (refused) WritePrivateProfileStringW(L"service", L"web_host", host, ini.c_str());
    }
    // A null value deletes the key, which brings back the default answer bound.
    WritePrivateProfileStringW(L"service", L"web_answer_ms", nullptr, ini.c_str());
    EXPECT_TRUE(IsWindow(dialog.GetHWND()));
}

// The service holds the SMS code or the SMS login on a connection kept from the QR code, then
// drops it without a word: the request reached the service once (libcurl does not send it again
// on a fresh connection), the dialog tells the failure and gives the button back for another try.
TEST_F(LoginWindow, AnSmsRequestWhoseConnectionTheServiceDropsIsSentOnceAndToldAsFailed) {
    // Opening with the QR code first leaves a connection that the SMS requests can reuse.
    OpenWithQrCode();
    Control(L"phoneREdit")->SetText(L"13912345678");
    Control(L"verifyREdit")->SetText(L"2468");
    Json::Value hold;
    hold["fault"] = "hang";
    hold["hang_seconds"] = 30;
    struct Case {
        const char* route;
        const wchar_t* button;
    } cases[] = {{"Sms.getMsm", L"getVerifyBtn"}, {"Sms.checkCode", L"msgLoginBtn"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.route);
        ASSERT_TRUE(standin::Script("web", c.route, hold));
        const std::string route = c.route;
        // Counts the requests for this route that reached the service.
        auto arrivals = [&route] { return standin::Arrivals("web", route).size(); };
        Click(c.button);
        ASSERT_TRUE(PumpUntil([&] { return arrivals() == 1; }));
        EXPECT_FALSE(Control(c.button)->IsEnabled());
        // The held connection is dropped without an answer.
        ASSERT_TRUE(standin::DropHeld("web"));
        ASSERT_TRUE(PumpUntil([&] { return Control(c.button)->IsEnabled(); }));
        EXPECT_EQ(Text(L"smsloginpromptlbl"), L"本地网络错误");
        // After the failure, the count must stay at one.
        uitest::Pump(300);  // longer than libcurl takes to ask again
        EXPECT_EQ(arrivals(), 1u);
        EXPECT_TRUE(Control(c.button)->IsEnabled());
        if (route == "Sms.getMsm") {
            EXPECT_EQ(Text(L"getVerifyBtn"), L"获取验证码");
            uitest::SaveScreenshot(dialog.GetHWND(), L"LoginWnd_droppedSmsCode");
        }
        // Cleared so that the next case's prompt is its own.
        Control(L"smsloginpromptlbl")->SetText(L"");
    }
    EXPECT_TRUE(IsWindow(dialog.GetHWND()));
}

// A user whose temporary folder holds characters that code page 936 has not (Spanish, German,
// Korean names), or characters of the window library's picture strings, gets the QR picture all
// the same.
TEST_F(LoginWindow, TheQrCodeShowsWhateverTheTemporaryFolderIsCalled) {
    struct Case {
        // An empty folder lets ForeignTempFolder pick its default foreign name.
        std::wstring folder;  // "" for the default foreign name
        const wchar_t* shot;
    } cases[] = {
        {L"", L"LoginWnd_qrForeignTemp"},
        {L"Temp a='b", L"LoginWnd_qrQuotedTemp"},
        {L"Temp O'Brien", nullptr},
    };
    for (const Case& c : cases) {
        // The temp folder stays in place for this iteration and is undone when the pointer is
        // destroyed.
        std::unique_ptr<testenv::ForeignTempFolder> temp = c.folder.empty()
                                                               ? std::make_unique<testenv::ForeignTempFolder>()
                                                               : std::make_unique<testenv::ForeignTempFolder>(c.folder);
        // Each case uses its own window, so the fixture's dialog is not reused.
        CLoginWnd shown;
        ASSERT_NE(shown.Create(nullptr, kLoginWindow.title, kLoginWindow.style, kLoginWindow.exStyle), nullptr);
        CPaintManagerUI& manager = shown.GetPaintManager();
        ASSERT_TRUE(PumpUntil([&] { return manager.FindControl(L"QRLabel")->GetText().Str() == Countdown(60); }))
            << temp->Path();
        uitest::Click(manager.FindControl(L"QRCodeOpt"));
        uitest::Pump(100);
        // The picture string reaches the downloaded picture: it is drawn over the whole frame.
        CControlUI* frame = manager.FindControl(L"QRCodeCont");
        const RECT pos = frame->GetPos();
        HDC window = GetDC(shown.GetHWND());
        // DrawImageString succeeds only if the background-image string still finds and loads the
        // downloaded file, whatever characters its path holds.
        const bool drawn = CRenderEngine::DrawImageString(window, &manager, pos, pos, frame->GetBkImage().GetData());
        ReleaseDC(shown.GetHWND(), window);
        EXPECT_TRUE(drawn) << temp->Path() << ": " << frame->GetBkImage().Str();
        if (c.shot) uitest::SaveScreenshot(shown.GetHWND(), c.shot);
        shown.Close();
        // Waits for the window to go before the next temp folder replaces this one.
        PumpUntil([&] { return !IsWindow(shown.GetHWND()); }, 5000);
    }
}

TEST_F(LoginWindow, TheCloseButtonAndEscapeGiveTheSameNonZeroCode) {
    Open();
    Click(L"closebtn");
    UINT code = 0;
    ASSERT_TRUE(Closed(code));
    // The code from the close button is kept and then compared with Escape's.
    EXPECT_NE(code, CLoginWnd::kLoggedIn);

    CLoginWnd escaped;
    ASSERT_NE(escaped.Create(nullptr, kLoginWindow.title, kLoginWindow.style, kLoginWindow.exStyle), nullptr);
    // Brought to the foreground so that the key press reaches it.
    SetForegroundWindow(escaped.GetHWND());
    uitest::Pump(100);
    uitest::PressKey(VK_ESCAPE);
    ASSERT_TRUE(PumpUntil([&] { return !IsWindow(escaped.GetHWND()); }, 5000));
    // Read from the closed window, this code must equal the close button's.
    EXPECT_EQ(escaped.ShowModal(), code);
}

TEST_F(LoginWindow, FromTheKeyboardAlone) {
    Open();
    SetForegroundWindow(dialog.GetHWND());
    uitest::Pump(100);
    CPaintManagerUI& manager = dialog.GetPaintManager();
    EXPECT_EQ(uitest::FocusName(manager), L"phoneREdit") << "the caret starts in the phone number";

    // Round the SMS way in layout order; the title row's buttons and the hidden QR way are left out.
    const std::vector<std::wstring> order = {L"msgOpt",      L"QRCodeOpt",    L"phoneREdit",
                                             L"verifyREdit", L"getVerifyBtn", L"msgLoginBtn"};
    // start 2 is phoneREdit. Tab number i lands on order[(2 + i) % 6]: the first Tab goes to
    // verifyREdit, the fourth to msgOpt and the sixth back to phoneREdit.
    const size_t start = 2, count = order.size();
    for (size_t i = 1; i <= count; ++i) {
        uitest::PressKey(VK_TAB);
        EXPECT_EQ(uitest::FocusName(manager), order[(start + i) % count]) << "Tab number " << i;
        if (order[(start + i) % count] == L"msgLoginBtn") {
            EXPECT_TRUE(uitest::SaveScreenshot(dialog.GetHWND(), L"LoginWnd_focus"));
        }
    }
    for (size_t i = 1; i <= count; ++i) {
        uitest::PressKey(VK_TAB, VK_SHIFT);
        // Shift+Tab number i lands on order[(8 - i) % 6]: the first goes to QRCodeOpt and the
        // sixth back to phoneREdit.
        EXPECT_EQ(uitest::FocusName(manager), order[(start + count - i) % count]) << "Shift+Tab number " << i;
    }

    // Enter in either edit presses "登录": first without a code, then with one.
    ASSERT_EQ(uitest::FocusName(manager), L"phoneREdit");
    for (WORD digit : {'1', '3', '9', '1', '2', '3', '4', '5', '6', '7', '8'}) uitest::PressKey(digit);
    // Enter with a phone but no code gives the prompt "请输入验证码。".
    uitest::PressKey(VK_RETURN);
    EXPECT_EQ(Text(L"phoneREdit"), L"13912345678");
    EXPECT_EQ(Text(L"smsloginpromptlbl"), L"请输入验证码。");
    // Tab moves to verifyREdit, where the code is typed; the next Enter logs in.
    uitest::PressKey(VK_TAB);
    for (WORD digit : {'2', '4', '6', '8'}) uitest::PressKey(digit);
    uitest::PressKey(VK_RETURN);
    ExpectSmsLogin("13912345678", "2468");
}

}  // namespace
