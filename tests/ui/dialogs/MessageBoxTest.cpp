// The message box: which buttons each mode shows, the code of each button, the texts.
#include <gtest/gtest.h>

#include "MessageWnd.h"
#include "UiTestKit.h"
#include "WindowCatalogue.h"

using namespace DuiLib;

namespace {

// Filled by Press's script while the box is still open, so the test can check visibility, the four
// texts, the styles and the outer size from GetWindowRect after ShowMessageBox has returned.
struct Shown {
    bool left = false, right = false;
    std::wstring title, content, leftText, rightText;
    LONG style = 0, exStyle = 0;
    int width = 0, height = 0;
};

// Shows a box and presses the named button once the box runs.
int Press(const wchar_t* button, int mode, Shown& shown, LPCTSTR leftText = nullptr, LPCTSTR rightText = nullptr,
          const wchar_t* screenshot = nullptr) {
    // The script runs inside the box's modal loop, so every read sees the live window. The click
    // at its end closes the box, and that click decides the code ShowMessageBox returns.
    uitest::ModalScript script([&](WindowImplBase& window) {
        CPaintManagerUI& manager = window.GetPaintManager();
        shown.left = manager.FindControl(L"leftbtn")->IsVisible();
        shown.right = manager.FindControl(L"rightbtn")->IsVisible();
        shown.title = manager.FindControl(L"titleLab")->GetText().Str();
        shown.content = manager.FindControl(L"contentlbl")->GetText().Str();
        shown.leftText = manager.FindControl(L"leftbtn")->GetText().Str();
        shown.rightText = manager.FindControl(L"rightbtn")->GetText().Str();
        shown.style = GetWindowLongW(window.GetHWND(), GWL_STYLE);
        shown.exStyle = GetWindowLongW(window.GetHWND(), GWL_EXSTYLE);
        RECT rc;
        GetWindowRect(window.GetHWND(), &rc);
        shown.width = rc.right - rc.left;
        shown.height = rc.bottom - rc.top;
        // The screenshot is taken before the click, because the click ends the window.
        if (screenshot) uitest::SaveScreenshot(window.GetHWND(), screenshot);
        uitest::Click(manager.FindControl(button));
    });
    // Each call gets a fresh hidden owner. The NoChoice tests expect a destroyed or null owner to
    // give kMessageBoxNoChoice with no box shown.
    uitest::HiddenOwner asking;
    // The content mixes a line break and markup, so the checks show that both reach the label
    // unchanged.
    return ShowMessageBox(asking.Handle(), L"第一行\n第二行<b>加粗</b>", L"标题", mode, leftText, rightText);
}

class MessageBoxDialog : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(uitest::UsePackedSkin()); }
};

TEST_F(MessageBoxDialog, EachModeShowsItsButtonsAndEachButtonGivesItsCode) {
    struct Case {
        int mode;
        bool left, right;
    } modes[] = {{kMessageBoxBoth, true, true}, {kMessageBoxLeftOnly, true, false},
                 {kMessageBoxRightOnly, false, true}, {7, true, true}};
    for (const Case& c : modes) {
        struct Button {
            const wchar_t* name;
            bool shown;
            int code;
        } buttons[] = {{L"leftbtn", c.left, kMessageBoxLeft}, {L"rightbtn", c.right, kMessageBoxRight},
                       {L"closebtn", true, kMessageBoxClose}};
        for (const Button& button : buttons) {
            // Hidden buttons cannot be clicked, so only the shown ones are pressed, each on a
            // fresh box. For example, kMessageBoxLeftOnly opens two boxes (left and close) and
            // kMessageBoxBoth opens three.
            if (!button.shown) continue;
            Shown shown;
            EXPECT_EQ(Press(button.name, c.mode, shown), button.code) << "mode " << c.mode;
            EXPECT_EQ(shown.left, c.left) << "mode " << c.mode;
            EXPECT_EQ(shown.right, c.right) << "mode " << c.mode;
        }
    }
}

TEST_F(MessageBoxDialog, CarriesTheCallersTextsAndKeepsTheLayoutsLabelsForNull) {
    Shown shown;
    // Null button texts leave the layout's own labels, "确定" and "取消", on the buttons.
    EXPECT_EQ(Press(L"leftbtn", kMessageBoxBoth, shown, nullptr, nullptr, L"Msgbox_both"), kMessageBoxLeft);
    EXPECT_EQ(shown.title, L"标题");
    EXPECT_EQ(shown.content, L"第一行\n第二行<b>加粗</b>");
    EXPECT_EQ(shown.leftText, L"确定");
    EXPECT_EQ(shown.rightText, L"取消");
    EXPECT_EQ(shown.width, kMessageWindow.width);
    EXPECT_EQ(shown.height, kMessageWindow.height);
    // The box must have no maximize or sizing bits and must be a tool window.
    EXPECT_EQ(shown.style & kStyleMaximizeAndSizing, 0);
    EXPECT_EQ(shown.exStyle & WS_EX_TOOLWINDOW, WS_EX_TOOLWINDOW);

    // The same Shown is reused; Press overwrites every field it checks.
    EXPECT_EQ(Press(L"rightbtn", kMessageBoxBoth, shown, L"立即更新", L"以后再说", L"Msgbox_named"), kMessageBoxRight);
    EXPECT_EQ(shown.leftText, L"立即更新");
    EXPECT_EQ(shown.rightText, L"以后再说");
    // This call is only for the screenshot; its code is not checked.
    Press(L"leftbtn", kMessageBoxLeftOnly, shown, nullptr, nullptr, L"Msgbox_oneButton");
}

TEST_F(MessageBoxDialog, StaysOverItsParentWhichItDisablesMeanwhile) {
    CMessageWnd parent;
    // A library window serves as a visible parent to own the box.
    ASSERT_NE(parent.Create(nullptr, nullptr, WS_POPUP | WS_VISIBLE, 0), nullptr);
    HWND owner = nullptr;
    bool parentEnabled = true;
    uitest::ModalScript script([&](WindowImplBase& window) {
        owner = GetWindow(window.GetHWND(), GW_OWNER);
        // This is read inside the modal loop, while the box is up. The check after the call shows
        // the parent is enabled again once ShowMessageBox returns.
        parentEnabled = IsWindowEnabled(parent.GetHWND()) != FALSE;
        // Closing directly with a code, not by a click, shows that the value passed to Close is
        // what ShowMessageBox returns.
        window.Close(kMessageBoxLeft);
    });
    EXPECT_EQ(ShowMessageBox(parent.GetHWND(), L"内容", L"提示", kMessageBoxBoth), kMessageBoxLeft);
    EXPECT_EQ(owner, parent.GetHWND());
    EXPECT_FALSE(parentEnabled);
    EXPECT_TRUE(IsWindowEnabled(parent.GetHWND()));
}

}  // namespace
