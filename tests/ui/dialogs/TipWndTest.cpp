// The tip dialog: one or two buttons, their codes, and the "不再提示" option read afterwards.
#include <gtest/gtest.h>

#include "TipWnd.h"
#include "UiTestKit.h"
#include "WindowCatalogue.h"

using namespace DuiLib;

namespace {

class Tip : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(uitest::UsePackedSkin()); }
};

TEST_F(Tip, EachFormsButtonsGiveTheirCodes) {
    struct Case {
        bool twoButtons;
        const wchar_t* press;
        UINT code;
        bool button1Shown;
        // Button 2 shows "关闭" in the one-button form and "继续" in the two-button form.
        const wchar_t* button2Text;
    } cases[] = {
        {false, L"btn2", kTipButton2, false, L"关闭"},  {false, L"closebtn", kTipClosed, false, L"关闭"},
        {true, L"btn1", kTipButton1, true, L"继续"},    {true, L"btn2", kTipButton2, true, L"继续"},
        {true, L"closebtn", kTipClosed, true, L"继续"},
    };
    for (const Case& c : cases) {
        CTipWnd tip(c.twoButtons);
        ASSERT_NE(tip.Create(nullptr, nullptr, kTipWindow.style, kTipWindow.exStyle), nullptr);
        tip.SetTip(L"已复制到剪切板");
        // Starts opposite to the expected value, so a script that never ran fails the check.
        bool button1Shown = !c.button1Shown;
        std::wstring button2Text;
        uitest::ModalScript script([&](WindowImplBase& window) {
            CPaintManagerUI& manager = window.GetPaintManager();
            button1Shown = manager.FindControl(L"btn1")->IsVisible();
            button2Text = manager.FindControl(L"btn2")->GetText().Str();
            uitest::Click(manager.FindControl(c.press));
        });
        // The code comes from the control that was clicked: "btn1", "btn2" or "closebtn"
        // (kTipClosed).
        EXPECT_EQ(tip.ShowModal(), c.code) << c.twoButtons;
        EXPECT_EQ(button1Shown, c.button1Shown) << c.twoButtons;
        EXPECT_EQ(button2Text, c.button2Text) << c.twoButtons;
    }
}

TEST_F(Tip, TheNoMoreOptionStartsUnticked_AndIsReadAfterTheDialogClosed) {
    for (bool tick : {false, true}) {
        CTipWnd tip(true);
        ASSERT_NE(tip.Create(nullptr, nullptr, kTipWindow.style, kTipWindow.exStyle), nullptr);
        CControlUI* option = tip.GetPaintManager().FindControl(L"seleOpt");
        // "seleOpt" is hidden after Create, and ShowNoMoreOption makes it visible.
        EXPECT_FALSE(option->IsVisible()) << "hidden unless asked for";
        tip.ShowNoMoreOption();
        tip.SetTip(L"即将批量删除历史文件，是否继续操作？");
        // Starts true so that the check fails if the script never ran.
        bool startedTicked = true;
        uitest::ModalScript script([&](WindowImplBase& window) {
            CPaintManagerUI& manager = window.GetPaintManager();
            startedTicked = tip.IsNoMoreSelected();
            if (tick) {
                uitest::Click(manager.FindControl(L"seleOpt"));
                // The pump lets the tick be drawn before the screenshot.
                uitest::Pump(100);
                uitest::SaveScreenshot(window.GetHWND(), L"TipWnd_twoButtons_ticked");
            }
            uitest::Click(manager.FindControl(L"btn2"));
        });
        EXPECT_EQ(tip.ShowModal(), static_cast<UINT>(kTipButton2));
        EXPECT_TRUE(option->IsVisible());
        EXPECT_FALSE(startedTicked);
        // The option's state can still be read through the tip after ShowModal has returned.
        EXPECT_EQ(tip.IsNoMoreSelected(), tick);
    }
}

TEST_F(Tip, OneButtonFormForReview) {
    CTipWnd tip(false);
    ASSERT_NE(tip.Create(nullptr, nullptr, kTipWindow.style, kTipWindow.exStyle), nullptr);
    tip.ShowNoMoreOption();
    tip.SetTip(L"已复制到剪切板，可直接粘贴使用。");
    // The tip must have no maximize or sizing bits.
    EXPECT_EQ(GetWindowLongW(tip.GetHWND(), GWL_STYLE) & kStyleMaximizeAndSizing, 0);
    uitest::ModalScript script([](WindowImplBase& window) {
        uitest::SaveScreenshot(window.GetHWND(), L"TipWnd_oneButton");
        // Closes directly, since only the screenshot matters here.
        window.Close(kTipClosed);
    });
    tip.ShowModal();
}

}  // namespace
