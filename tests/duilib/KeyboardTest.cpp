// The keys of a window, pressed on the keyboard: Tab and Shift+Tab through the tab stops in
// layout order, Enter and Escape for the buttons the layout names, the focus mark.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GdiHandles.h"
#include "TestWindow.h"
#include "UiTestKit.h"

using namespace DuiLib;

namespace {

// The title row's close button is the frame's, not a tab stop; hidden and disabled buttons
// are skipped.
const char* kDialog = R"(<Window size="300,300" caption="0,0,0,30" defaultbutton="ok" cancelbutton="closebtn">
<VerticalLayout bkcolor="#FFFFFFFF">
  <HorizontalLayout height="30"><Control/><Button name="closebtn" text="x" width="30"/></HorizontalLayout>
  <RichEdit name="notes" multiline="true" height="60"/>
  <Edit name="line" height="26"/>
  <Option name="check" text="选项" height="26"/>
  <Button name="hidden" text="隐藏" height="26" visible="false"/>
  <Button name="off" text="停用" height="26" enabled="false"/>
  <Button name="other" text="其他" height="26"/>
  <Button name="ok" text="确定" height="40" textcolor="#FFFFFFFF" bkcolor="#FFE8484D"/>
</VerticalLayout></Window>)";

// The same controls without the names of the Enter and Escape buttons.
std::string WithoutKeyButtons() {
    std::string layout = kDialog;
    for (const char* attribute : {R"( defaultbutton="ok")", R"( cancelbutton="closebtn")"})
        layout.erase(layout.find(attribute), strlen(attribute));
    return layout;
}

class Keyboard : public ::testing::Test {
protected:
    void SetUp() override {
        UseSkinFolder({{L"keys.xml", kDialog}, {L"plain.xml", WithoutKeyButtons()}});
        Open(window);
    }
    static void Open(TestWindow& target) {
        ASSERT_NE(target.Open(nullptr, WS_POPUP | WS_VISIBLE), nullptr);
        SetForegroundWindow(target.GetHWND());
        uitest::Pump(100);
        target.notes.clear();
    }
    std::wstring Focus() { return uitest::FocusName(window.GetPaintManager()); }
    void FocusOn(const wchar_t* name) {
        window.GetPaintManager().SetFocus(window.Find(name));
        uitest::Pump();
        ASSERT_EQ(Focus(), name);
    }

    TestWindow window{L"keys.xml"};
};

TEST_F(Keyboard, TabAndShiftTabGoRoundTheTabStopsInLayoutOrder) {
    EXPECT_EQ(Focus(), L"notes") << "the caret starts in the first edit";
    const std::vector<std::wstring> order = {L"notes", L"line", L"check", L"other", L"ok"};
    for (size_t i = 1; i <= order.size(); ++i) {
        uitest::PressKey(VK_TAB);
        EXPECT_EQ(Focus(), order[i % order.size()]) << "Tab number " << i;
    }
    for (size_t i = 1; i <= order.size(); ++i) {
        uitest::PressKey(VK_TAB, VK_SHIFT);
        EXPECT_EQ(Focus(), order[(order.size() - i) % order.size()]) << "Shift+Tab number " << i;
    }
    EXPECT_EQ(window.Find(L"notes")->GetText(), L"") << "Tab types nothing into the text";
    EXPECT_EQ(window.Find(L"line")->GetText(), L"");
    EXPECT_TRUE(window.notes.empty()) << "moving the focus presses nothing";

    // A button shown again, or enabled again, takes its place in the order.
    window.Find(L"hidden")->SetVisible(true);
    window.Find(L"off")->SetEnabled(true);
    window.GetPaintManager().UpdateLayout();
    FocusOn(L"check");
    for (const wchar_t* next : {L"hidden", L"off", L"other"}) {
        uitest::PressKey(VK_TAB);
        EXPECT_EQ(Focus(), next);
    }
}

TEST_F(Keyboard, EnterPressesTheDefaultButtonEscapeTheCancelButton_AnEditOfLinesKeepsEnter) {
    struct Case {
        const wchar_t* focus;
        WORD key;
        std::vector<std::wstring> notes;
    } cases[] = {
        {L"line", VK_RETURN, {L"click:ok"}},
        {L"check", VK_RETURN, {L"click:ok"}},  // an option is no push button
        {L"other", VK_RETURN, {L"click:other"}},  // a focused push button takes Enter itself
        {L"notes", VK_RETURN, {L"textchanged:notes"}},  // a new line typed, no press
        {L"notes", VK_ESCAPE, {L"click:closebtn"}},
        {L"line", VK_ESCAPE, {L"click:closebtn"}},
        {L"ok", VK_ESCAPE, {L"click:closebtn"}},
        {L"other", VK_SPACE, {L"click:other"}},
        {L"check", VK_SPACE, {L"click:check", L"selectchanged:check"}},
        {L"line", VK_SPACE, {L"textchanged:line"}},  // a space typed, no press
    };
    for (const Case& c : cases) {
        TestWindow dialog(L"keys.xml");
        Open(dialog);
        dialog.GetPaintManager().SetFocus(dialog.Find(c.focus));
        uitest::Pump();
        uitest::PressKey(c.key);
        EXPECT_EQ(dialog.notes, c.notes) << "key " << c.key << " on " << std::string(c.focus, c.focus + wcslen(c.focus));
        if (std::wstring(c.focus) == L"notes" && c.key == VK_RETURN) {
            EXPECT_EQ(dialog.Find(L"notes")->GetText(), L"\n") << "Enter makes a new line";
        }
    }
}

TEST_F(Keyboard, AWindowThatNamesNoButtonsKeepsEnterAndEscape) {
    TestWindow plain(L"plain.xml");
    Open(plain);
    for (const wchar_t* focus : {L"line", L"check"}) {
        plain.GetPaintManager().SetFocus(plain.Find(focus));
        uitest::PressKey(VK_RETURN);
        uitest::PressKey(VK_ESCAPE);
    }
    EXPECT_TRUE(plain.notes.empty());
    EXPECT_TRUE(IsWindow(plain.GetHWND()));
    uitest::PressKey(VK_TAB);
    EXPECT_EQ(uitest::FocusName(plain.GetPaintManager()), L"other") << "Tab still moves";
}

TEST_F(Keyboard, AClickMovesTheFocus_TheFocusedButtonIsMarked) {
    CControlUI* ok = window.Find(L"ok");
    const RECT& rc = ok->GetPos();
    // A dot of the mark, three pixels inside the corner, in the button's white text colour.
    auto markShown = [&] {
        RedrawWindow(window.GetHWND(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        WindowDc dc(window.GetHWND());
        return GetPixel(dc.get(), rc.left + 3, rc.top + 3) == RGB(255, 255, 255);
    };
    EXPECT_FALSE(markShown());
    uitest::Click(ok);
    uitest::Pump();
    EXPECT_EQ(Focus(), L"ok");
    EXPECT_TRUE(markShown());
    uitest::SaveScreenshot(window.GetHWND(), L"Keyboard_focusMark");

    uitest::Click(window.Find(L"line"));
    uitest::Pump();
    EXPECT_EQ(Focus(), L"line");
    EXPECT_FALSE(markShown()) << "the mark goes with the focus";
    uitest::PressKey(VK_TAB);
    EXPECT_EQ(Focus(), L"check") << "Tab goes on from the clicked control";
}

}  // namespace
