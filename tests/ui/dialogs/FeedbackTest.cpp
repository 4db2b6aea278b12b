// The feedback dialog: the checks of its inputs with their messages, and the request, sent only
// after "提交成功" has been confirmed.
#include <gtest/gtest.h>

#include <string>

#include "FeedbackWnd.h"
#include "MessageWnd.h"
#include "StandinControl.h"
#include "TextConvert.h"
#include "UiTestKit.h"
#include "User.h"
#include "WebTestSupport.h"
#include "WindowCatalogue.h"

using namespace DuiLib;

namespace {

// The feedback requests the web stand-in has received.
std::vector<std::string> FeedbackQueries() {
    std::vector<std::string> queries;
    const Json::Value log = standin::Log("web");
    for (const Json::Value& entry : log) {
        const std::string query = entry["query"].asString();
        if (query.find("type=Feedback") != std::string::npos) queries.push_back(query);
    }
    return queries;
}

// Pumps messages until at least count feedback requests have been logged or the 5000 limit runs
// out. It returns the last list either way, so callers check its size.
std::vector<std::string> WaitForFeedback(size_t count) {
    std::vector<std::string> queries;
    uitest::PumpUntil([&] {
        queries = FeedbackQueries();
        return queries.size() >= count;
    }, 5000);
    return queries;
}

struct Outcome {
    UINT code = 0;
    // The number of message boxes the dialog opened during one submission.
    int boxes = 0;
    std::wstring message, title;
    bool oneButton = false;
    // The number of feedback requests already logged while the message box was still open. It is
    // measured after a 300 pump, so a request sent before confirmation has time to reach the log.
    size_t requestsWhileBoxShown = 0;
    // What the inputs showed when the screenshot was taken: whether each is on screen inside
    // the dialog, and the texts and the kind their native windows hold.
    bool screenshotSaved = false, inputsOnScreen = false;
    std::wstring shownContent, shownContact;
    // Stays -1 unless a screenshot was asked for.
    LRESULT shownKind = -1;
};

// Whether the control's native window is shown, with its whole area inside the dialog.
bool OnScreenInside(CControlUI* control, HWND dialog) {
    // Gives false for a null control, one without a native window, or a hidden one.
    HWND native = control ? control->GetNativeWindow() : nullptr;
    if (!native || !IsWindowVisible(native)) return false;
    RECT inner, outer, both;
    GetWindowRect(native, &inner);
    GetWindowRect(dialog, &outer);
    // The window lies fully inside only when its intersection with the dialog equals its own
    // rectangle. An empty rectangle counts as not shown.
    return !IsRectEmpty(&inner) && IntersectRect(&both, &inner, &outer) && EqualRect(&both, &inner);
}

std::wstring NativeText(CControlUI* control) {
    wchar_t text[256] = {};
    // Reads at most 255 characters, which is enough for the short texts used here.
    GetWindowTextW(control->GetNativeWindow(), text, 256);
    return text;
}

class Feedback : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(uitest::UsePackedSkin());
        ASSERT_TRUE(standin::Reset());
        User::GetInstance()->SetUid("U42");
    }

    // Fills the dialog, submits (by a click on "提交问题" when click is true) and confirms the
    // message; a dialog still open afterwards is closed with 77.
    Outcome Submit(const std::wstring& content, int contactKind, const std::wstring& contact, bool click = false,
                   const wchar_t* screenshot = nullptr) {
        Outcome outcome;
        CFeedbackWnd dialog;
        EXPECT_NE(dialog.Create(nullptr, kFeedbackWindow.title, kFeedbackWindow.style, kFeedbackWindow.exStyle),
                  nullptr);
        // The script runs in every modal loop, both the feedback dialog's and each message box's.
        // The dynamic_cast tells the message box apart.
        uitest::ModalScript script([&](WindowImplBase& window) {
            CPaintManagerUI& manager = window.GetPaintManager();
            if (dynamic_cast<CMessageWnd*>(&window)) {
                ++outcome.boxes;
                outcome.message = manager.FindControl(L"contentlbl")->GetText().Str();
                outcome.title = manager.FindControl(L"titleLab")->GetText().Str();
                outcome.oneButton = manager.FindControl(L"leftbtn")->IsVisible() &&
                                    !manager.FindControl(L"rightbtn")->IsVisible();
                uitest::Pump(300);
                outcome.requestsWhileBoxShown = FeedbackQueries().size();
                // The left button is the only visible one and confirms the message.
                uitest::Click(manager.FindControl(L"leftbtn"));
                return;
            }
            manager.FindControl(L"detailedit")->SetText(content.c_str());
            manager.FindControl(L"numberedit")->SetText(contact.c_str());
            static_cast<CComboUI*>(manager.FindControl(L"contactcombo")->GetInterface(L"Combo"))->SelectItem(contactKind);
            // The screenshot is taken after filling in and before submitting, so it shows the
            // inputs as entered.
            if (screenshot) {
                outcome.screenshotSaved = uitest::SaveScreenshot(window.GetHWND(), screenshot);
                CControlUI* combo = manager.FindControl(L"contactcombo");
                outcome.inputsOnScreen = true;
                for (const wchar_t* input : {L"detailedit", L"contactcombo", L"numberedit"}) {
                    outcome.inputsOnScreen &= OnScreenInside(manager.FindControl(input), window.GetHWND());
                }
                outcome.shownContent = NativeText(manager.FindControl(L"detailedit"));
                outcome.shownContact = NativeText(manager.FindControl(L"numberedit"));
                outcome.shownKind = SendMessageW(combo->GetNativeWindow(), CB_GETCURSEL, 0, 0);
            }
            // With click, the button does the submitting. Otherwise Submit is called directly, and
            // a refused submission leaves the dialog open until Close(77).
            if (click) {
                uitest::Click(manager.FindControl(L"submitbtn"));
                return;
            }
            dialog.Submit();
            window.Close(77);
        });
        outcome.code = dialog.ShowModal();
        return outcome;
    }
};

TEST_F(Feedback, RefusesMissingContentAndContactsThatDoNotFitTheirKind) {
    struct Case {
        const wchar_t* content;
        int kind;  // 0 QQ, 1 e-mail, 2 telephone
        const wchar_t* contact;
        const wchar_t* message;
        const wchar_t* screenshot = nullptr;
    } cases[] = {
        {L"", 0, L"12345", L"请输入你的反馈内容"},
        {L"", 2, L"", L"请输入你的反馈内容"},
        {L"识别很准", 0, L"", L"请输入正确的QQ号"},
        {L"识别很准", 0, L"1234", L"请输入正确的QQ号"},
        {L"识别很准", 0, L"01234", L"请输入正确的QQ号"},
        {L"识别很准", 1, L"12345", L"请输入正确的邮箱号"},
        {L"识别很准", 1, L"", L"请输入正确的邮箱号"},
        {L"识别很准", 2, L"12345", L"请输入正确的电话号码"},
        {L"识别很准", 2, L"", L"请输入正确的电话号码"},
        {L"导出的DOCX文件打不开。", 1, L"someone@", L"请输入正确的邮箱号", L"Feedback_filled"},
    };
    // Each refusal shows exactly one box. Since the dialog stays open, the script closes it with
    // 77.
    for (const Case& c : cases) {
        Outcome outcome = Submit(c.content, c.kind, c.contact, false, c.screenshot);
        if (c.screenshot) {
            // The screenshot shows the inputs as they were filled in.
            EXPECT_TRUE(outcome.screenshotSaved);
            EXPECT_TRUE(outcome.inputsOnScreen);
            EXPECT_EQ(outcome.shownContent, c.content);
            EXPECT_EQ(outcome.shownContact, c.contact);
            EXPECT_EQ(outcome.shownKind, c.kind);
        }
        EXPECT_EQ(outcome.boxes, 1) << WideToAnsi(c.contact);
        EXPECT_EQ(outcome.message, c.message) << WideToAnsi(c.contact);
        EXPECT_EQ(outcome.title, L"提示");
        EXPECT_TRUE(outcome.oneButton);
        EXPECT_EQ(outcome.code, 77u) << "the dialog stays open with its inputs";
    }
    // Gives any late request time to arrive before checking that no refused input was sent.
    uitest::Pump(300);
    EXPECT_TRUE(FeedbackQueries().empty());
}

// Only the e-mail case submits by a click and the rest call Submit, so both paths are covered.
TEST_F(Feedback, ASubmissionIsConfirmedFirstThenSentWithItsContactKind) {
    struct Case {
        const wchar_t* content;
        int kind;
        const wchar_t* contact;
        std::string key, value;
    } cases[] = {
        {L"识别很准\n第二行", 0, L"12345", "qq", "12345"},
        {L"识别很准", 1, L"user.name@example.com", "email", "user.name@example.com"},
        {L"识别很准", 2, L"13800138000", "phone", "13800138000"},
        {L"识别很准", 2, L"010-12345678", "phone", "010-12345678"},
        {L"表情也能发😀", 0, L"123456", "qq", "123456"},
    };
    size_t sent = 0;
    for (const Case& c : cases) {
        Outcome outcome = Submit(c.content, c.kind, c.contact, c.kind == 1);
        EXPECT_EQ(outcome.message, L"提交成功") << c.value;
        // Before confirmation, only the previous cases' requests may be in the log.
        EXPECT_EQ(outcome.requestsWhileBoxShown, sent) << "sent before the box was confirmed";
        EXPECT_EQ(outcome.code, CFeedbackWnd::kSubmitted) << c.value;
        const std::vector<std::string> queries = WaitForFeedback(++sent);
        ASSERT_EQ(queries.size(), sent) << c.value;
        const std::string& query = queries.back();
        // The surrounding '&' characters require key to be a whole parameter in the middle of the
        // query, not the tail of another name.
        EXPECT_NE(query.find("&" + webtest::Query({{"key", c.key}}) + "&"), std::string::npos) << query;
        // type, user_id and value must appear next to each other in this order.
        EXPECT_NE(query.find(webtest::Query({{"type", "Feedback"}, {"user_id", "U42"}, {"value", c.value}})),
                  std::string::npos)
            << query;
        // The content goes as UTF-8, which covers the newline and the emoji case.
        EXPECT_NE(query.find("&" + webtest::Query({{"content", WideToUtf8(c.content)}}) + "&"), std::string::npos)
            << query;
    }
}

TEST_F(Feedback, FromTheKeyboardAlone) {
    // Enter in the text makes a new line and Tab moves on without typing; Enter in the contact
    // submits; the refusal is put away with Escape (the caret comes back), the confirmation
    // with Enter.
    CFeedbackWnd dialog;
    ASSERT_NE(dialog.Create(nullptr, kFeedbackWindow.title, kFeedbackWindow.style, kFeedbackWindow.exStyle), nullptr);
    std::vector<std::wstring> messages, focus;
    std::wstring textAfterKeys;
    uitest::ModalScript script([&](WindowImplBase& window) {
        CPaintManagerUI& manager = window.GetPaintManager();
        if (dynamic_cast<CMessageWnd*>(&window)) {
            messages.push_back(manager.FindControl(L"contentlbl")->GetText().Str());
            // The first box, the refusal, is put away with Escape. The second, the confirmation,
            // is put away with Enter.
            uitest::PressKey(messages.size() == 1 ? VK_ESCAPE : VK_RETURN);
            return;
        }
        focus.push_back(uitest::FocusName(manager));
        CControlUI* text = manager.FindControl(L"detailedit");
        text->SetText(L"识别很准");
        // Puts the caret after the four characters, so that the Enter below appends a newline at
        // the end.
        SendMessageW(text->GetNativeWindow(), EM_SETSEL, 4, 4);
        uitest::PressKey(VK_RETURN);
        uitest::PressKey(VK_TAB);
        focus.push_back(uitest::FocusName(manager));
        uitest::PressKey(VK_TAB);
        focus.push_back(uitest::FocusName(manager));
        textAfterKeys = text->GetText().Str();
        for (WORD digit : {'1', '2', '3'}) uitest::PressKey(digit);  // too short for a QQ number
        uitest::PressKey(VK_RETURN);
        // After the refusal, the focus is still on the contact field.
        focus.push_back(uitest::FocusName(manager));
        // Typing these two digits appends to "123", making the valid number 12345.
        for (WORD digit : {'4', '5'}) uitest::PressKey(digit);
        uitest::PressKey(VK_RETURN);
        if (IsWindow(window.GetHWND())) window.Close(77);
    });
    EXPECT_EQ(dialog.ShowModal(), CFeedbackWnd::kSubmitted);
    // The expected focus is the text field at the start, the combo and contact after each Tab, and
    // the contact again after the refusal.
    EXPECT_EQ(focus, (std::vector<std::wstring>{L"detailedit", L"contactcombo", L"numberedit", L"numberedit"}));
    EXPECT_EQ(textAfterKeys, L"识别很准\n");
    EXPECT_EQ(messages, (std::vector<std::wstring>{L"请输入正确的QQ号", L"提交成功"}));
    const std::vector<std::string> queries = WaitForFeedback(1);
    ASSERT_EQ(queries.size(), 1u);
    EXPECT_NE(queries[0].find(webtest::Query({{"type", "Feedback"}, {"user_id", "U42"}, {"value", "12345"}})),
              std::string::npos)
        << queries[0];
    EXPECT_NE(queries[0].find("&" + webtest::Query({{"content", WideToUtf8(L"识别很准\n")}}) + "&"), std::string::npos)
        << queries[0];
}

}  // namespace
