// Text boxes keep line breaks exactly and report only the user's changes.
#include <gtest/gtest.h>

#include "TestWindow.h"
#include "UiTestKit.h"

using namespace DuiLib;

namespace {

// maxchar 11 on "phone" is checked through the native box's limit; "code" with maxchar 8 is the
// box used by the surrogate-pair cases.
const char* kLayout = R"(<Window size="300,240"><VerticalLayout>
  <RichEdit name="multi" multiline="true" vscrollbar="true" height="80"/>
  <Edit name="phone" numberonly="true" maxchar="11" prompttext="请输入手机号" height="30"/>
  <Edit name="code" maxchar="8" height="30"/>
  <RichEdit name="view" readonly="true" showhtml="true" height="60"/>
  <Combo name="combo" height="26"><ListLabelElement text="QQ"/><ListLabelElement text="邮箱"/><ListLabelElement text="电话"/></Combo>
  <Progress name="progress" height="10"/>
</VerticalLayout></Window>)";

class EditTest : public ::testing::Test {
protected:
    void SetUp() override {
        UseSkinFolder({{L"edit.xml", kLayout}});
        window.Open(nullptr, WS_POPUP | WS_VISIBLE);
        uitest::Pump();
        // Notes are cleared after the window has settled, so only what a test does itself shows
        // up.
        window.notes.clear();
    }
    TestWindow window{L"edit.xml"};
};

TEST_F(EditTest, LineBreaksRoundTripThroughTheNativeBox) {
    CControlUI* multi = window.Find(L"multi");
    HWND native = multi->GetNativeWindow();
    ASSERT_NE(native, nullptr);
    // The empty text and a lone line feed are included, so nothing is dropped or added at the
    // ends.
    for (const wchar_t* text : {L"a\nb", L"\n", L"一\n\n二\n", L"no break", L""}) {
        multi->SetText(text);
        EXPECT_EQ(multi->GetText(), text);
    }
    multi->SetText(L"x\ny");
    wchar_t raw[16] = {};
    GetWindowTextW(native, raw, 16);
    // The native box holds CR LF while GetText gives a bare line feed, so the conversion runs in
    // both directions.
    EXPECT_STREQ(raw, L"x\r\ny") << "the native box shows real line breaks";
    EXPECT_TRUE(window.notes.empty()) << "setting text in code is not a user change";
}

TEST_F(EditTest, TypingIsReportedAsTextchanged) {
    CControlUI* phone = window.Find(L"phone");
    HWND native = phone->GetNativeWindow();
    ASSERT_NE(native, nullptr);
    EXPECT_TRUE(IsWindowVisible(native));
    // EM_REPLACESEL with TRUE inserts the text as typing would, so it counts as a user change.
    SendMessageW(native, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"138"));
    uitest::Pump();
    EXPECT_EQ(phone->GetText(), L"138");
    ASSERT_FALSE(window.notes.empty());
    EXPECT_EQ(window.notes.back(), L"textchanged:phone");
    // The layout's maxchar reaches the native box as its text limit.
    EXPECT_EQ(SendMessageW(native, EM_GETLIMITTEXT, 0, 0), 11);
}

// With a limit of 8: "1234567" plus an emoji is 9 units, and cutting at 8 would split the pair, so
// 7 remain with the caret at 7. "12345" with "ab" and an emoji inserted at 2 would be 9, so the
// emoji is dropped, giving "12ab345" with the caret at 4. "123456" plus an emoji is exactly 8, so
// it stays.
TEST_F(EditTest, ALengthLimitNeverKeepsHalfACharacter) {
    CControlUI* code = window.Find(L"code");
    HWND native = code->GetNativeWindow();
    ASSERT_NE(native, nullptr);
    const struct {
        const wchar_t* before;
        int caret;
        const wchar_t* typed;
        const wchar_t* after;
        DWORD caretAfter;
    } cases[] = {
        {L"", 0, L"1234567\U0001F600", L"1234567", 7},        // the limit falls inside the emoji
        {L"1234567", 7, L"\U0001F600", L"1234567", 7},        // typed at the limit
        {L"12345", 2, L"ab\U0001F600", L"12ab345", 4},        // pasted in the middle
        {L"123456", 6, L"\U0001F600", L"123456\U0001F600", 8},  // room for both halves
    };
    for (const auto& c : cases) {
        code->SetText(c.before);
        SendMessageW(native, EM_SETSEL, c.caret, c.caret);
        // Cleared after SetText, so the note checked below comes only from the insertion.
        window.notes.clear();
        SendMessageW(native, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(c.typed));
        uitest::Pump();
        EXPECT_EQ(code->GetText(), c.after) << c.before << " + " << c.typed;
        DWORD start = 0, end = 0;
        SendMessageW(native, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        EXPECT_EQ(start, c.caretAfter) << c.typed;
        EXPECT_EQ(end, c.caretAfter) << c.typed;
        ASSERT_FALSE(window.notes.empty());
        EXPECT_EQ(window.notes.back(), L"textchanged:code");
    }
}

TEST_F(EditTest, TheTextOutlivesTheWindow) {
    CControlUI* multi = window.Find(L"multi");
    // WM_SETTEXT puts CR LF straight into the native box, bypassing SetText.
    SendMessageW(multi->GetNativeWindow(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"typed\r\nline"));
    DestroyWindow(window.GetHWND());
    // After the window is gone, the control still returns what was typed, with CR LF turned back
    // into a line feed.
    EXPECT_EQ(multi->GetText(), L"typed\nline");
}

TEST_F(EditTest, AReadOnlyMarkupBoxHasNoNativeWindowAndKeepsItsText) {
    CControlUI* view = window.Find(L"view");
    // A read-only box with showhtml is painted by the library and has no native child window.
    EXPECT_EQ(view->GetNativeWindow(), nullptr);
    view->SetText(L"以下文件识别失败：\na.png errorId:18\n");
    EXPECT_EQ(view->GetText(), L"以下文件识别失败：\na.png errorId:18\n");
}

TEST_F(EditTest, HiddenBoxesHideTheirNativeWindow) {
    CControlUI* multi = window.Find(L"multi");
    multi->SetVisible(false);
    // UpdateLayout is what carries the control's visibility over to its native window.
    window.GetPaintManager().UpdateLayout();
    EXPECT_FALSE(IsWindowVisible(multi->GetNativeWindow()));
    multi->SetVisible(true);
    window.GetPaintManager().UpdateLayout();
    EXPECT_TRUE(IsWindowVisible(multi->GetNativeWindow()));
}

TEST_F(EditTest, ComboAndProgress) {
    auto* combo = static_cast<CComboUI*>(window.Find(L"combo")->GetInterface(L"Combo"));
    ASSERT_NE(combo, nullptr);
    // A combo starts on its first item.
    EXPECT_EQ(combo->GetCurSel(), 0);
    HWND native = combo->GetNativeWindow();
    EXPECT_EQ(SendMessageW(native, CB_GETCOUNT, 0, 0), 3);
    SendMessageW(native, CB_SETCURSEL, 2, 0);
    // The selection-change notice is sent to the parent by hand, as the native combo would send
    // it, and is reported as itemselect.
    SendMessageW(window.GetHWND(), WM_COMMAND, MAKEWPARAM(0, CBN_SELCHANGE), reinterpret_cast<LPARAM>(native));
    EXPECT_EQ(combo->GetCurSel(), 2);
    EXPECT_EQ(window.notes.back(), L"itemselect:combo");

    auto* progress = static_cast<CProgressUI*>(window.Find(L"progress")->GetInterface(L"Progress"));
    progress->SetValue(50);
    EXPECT_EQ(progress->GetValue(), 50);
    progress->SetValue(150);
    // Values are clamped to 0..100, so 150 reads back as 100 and -3 as 0.
    EXPECT_EQ(progress->GetValue(), 100);
    progress->SetValue(-3);
    EXPECT_EQ(progress->GetValue(), 0);
}

// A native box under a panel that a later control lays over it: a child window always shows
// above what the library paints, so the box must step aside while it is covered.
TEST(NativeBoxUnderAPanel, HidesWhileAShownControlPaintedLaterCoversIt) {
    // "panel" floats over the whole window, and "below" floats from y=180, under the box that is
    // 120 high. "stacked" is a non-floating child of a plain Container, which lays it over the
    // whole area after the box.
    UseSkinFolder({{L"cover.xml", R"(<Window size="300,240"><Container>
  <VerticalLayout><RichEdit name="text" multiline="true" height="120"/><Control/></VerticalLayout>
  <HorizontalLayout name="panel" visible="false" float="true" pos="0,0,300,240" bkcolor="#59000000">
    <Button name="choice" width="120" bkcolor="#FFFFFFFF"/><Control/>
  </HorizontalLayout>
  <Control name="below" visible="false" float="true" pos="0,180,300,240" bkcolor="#FF000000"/>
  <Control name="stacked" visible="false" bkcolor="#FF000000"/>
</Container></Window>)"}});
    TestWindow window(L"cover.xml");
    window.Open(nullptr, WS_POPUP | WS_VISIBLE);
    uitest::Pump();
    HWND native = window.Find(L"text")->GetNativeWindow();
    ASSERT_NE(native, nullptr);
    // The box starts focused, so the test can see that covering it takes the focus away.
    SetFocus(native);
    ASSERT_EQ(GetFocus(), native);

    struct Case {
        const wchar_t* shown;  // the control made visible, or none
        bool boxShows;
    } cases[] = {
        {nullptr, true},
        {L"panel", false},
        {L"below", true},     // shown, but beside the box
        {L"stacked", false},  // a later page of a plain container lies over the whole box
        {nullptr, true},      // and the box comes back once nothing covers it
    };
    for (const Case& c : cases) {
        for (const wchar_t* name : {L"panel", L"below", L"stacked"}) {
            // Exactly one of the three is made visible in each case, or none of them.
            window.Find(name)->SetVisible(c.shown && lstrcmpW(c.shown, name) == 0);
        }
        uitest::Pump();
        EXPECT_EQ(IsWindowVisible(native) != FALSE, c.boxShows) << (c.shown ? "shown: " : "") << (c.shown ? c.shown : L"none");
        if (!c.boxShows) {
            EXPECT_NE(GetFocus(), native) << "a covered box takes no typing";
        }
        if (c.shown && lstrcmpW(c.shown, L"panel") == 0) {
            // Checks that the click point belongs to the main window and not to a native box, so
            // the click below reaches the library.
            EXPECT_EQ(uitest::WindowAt(window.Find(L"choice")), window.GetHWND()) << "a click reaches the panel";
            window.notes.clear();
            uitest::Click(window.Find(L"choice"));
            uitest::Pump();
            EXPECT_EQ(window.notes, std::vector<std::wstring>{L"click:choice"});
        }
    }
}

}  // namespace
