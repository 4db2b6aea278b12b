// The dialogs from the keyboard: Escape closes each with its close button's code, Enter
// presses its default button, Tab and Shift+Tab go round its controls in layout order.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "FeedbackWnd.h"
#include "MessageWnd.h"
#include "SetAttrWnd.h"
#include "TipWnd.h"
#include "UiTestKit.h"
#include "WindowCatalogue.h"

using namespace DuiLib;

namespace {

using Script = std::function<void(WindowImplBase&)>;

// The code of a dialog that the keys left open (the script closes it then).
const UINT kLeftOpen = 77;

// Each opens its dialog, runs the script in the dialog's modal loop and returns ShowModal's code.
UINT RunMessageBox(const Script& script) {
    uitest::ModalScript modal(script);
    uitest::HiddenOwner asking;
    return static_cast<UINT>(ShowMessageBox(asking.Handle(), L"确定要删除这条记录吗？", L"提示", kMessageBoxBoth));
}

UINT RunTip(const Script& script) {
    CTipWnd tip(true);
    if (!tip.Create(nullptr, nullptr, kTipWindow.style, kTipWindow.exStyle)) return 0xFFFF;
    tip.ShowNoMoreOption();
    tip.SetTip(L"即将批量删除历史文件，是否继续操作？");
    uitest::ModalScript modal(script);
    return tip.ShowModal();
}

UINT RunSettings(const Script& script) {
    CSetAttrWnd dialog([](HWND) { return std::wstring(); });
    if (!dialog.Create(nullptr, kSettingsWindow.title, kSettingsWindow.style, kSettingsWindow.exStyle)) return 0xFFFF;
    uitest::ModalScript modal(script);
    return dialog.ShowModal();
}

UINT RunFeedback(const Script& script) {
    CFeedbackWnd dialog;
    if (!dialog.Create(nullptr, kFeedbackWindow.title, kFeedbackWindow.style, kFeedbackWindow.exStyle)) return 0xFFFF;
    uitest::ModalScript modal(script);
    return dialog.ShowModal();
}

struct DialogKind {
    const char* name;
    UINT (*run)(const Script& script);
    UINT closeCode;  // what its close button gives
    std::vector<std::wstring> tabStops;  // in layout order
    const wchar_t* firstFocus;
    const wchar_t* shotAt;  // the screenshot shows this control with the focus
    const wchar_t* shot;
};

// The settings dialog's second "closebtn" is its "取消" button; the title rows' close buttons
// are no tab stops.
const DialogKind kDialogs[] = {
    {"message box", RunMessageBox, kMessageBoxClose, {L"leftbtn", L"rightbtn"}, L"leftbtn", L"leftbtn",
     L"Msgbox_focus"},
    {"tip", RunTip, kTipClosed, {L"seleOpt", L"btn1", L"btn2"}, L"btn2", L"btn2", L"TipWnd_focus"},
    {"settings", RunSettings, kDefaultCloseCode,
     {L"DOCOpt", L"DOCXOpt", L"TXTOpt", L"normalPathOpt", L"userPathOpt", L"pathSeleBtn", L"Okbtn", L"closebtn"},
     L"Okbtn", L"Okbtn", L"SetAttrWnd_focus"},
    {"feedback", RunFeedback, kDefaultCloseCode, {L"detailedit", L"contactcombo", L"numberedit", L"submitbtn"},
     L"detailedit", L"submitbtn", L"Feedback_focus"},
};

// Presses the keys in the dialog, then closes it with kLeftOpen if it is still there.
Script Keys(std::vector<WORD> keys) {
    return [keys](WindowImplBase& window) {
        for (WORD key : keys) uitest::PressKey(key);
        if (IsWindow(window.GetHWND())) window.Close(kLeftOpen);
    };
}

class DialogKeys : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(uitest::UsePackedSkin()); }
};

TEST_F(DialogKeys, EscapeClosesWithTheCloseButtonsCode) {
    for (const DialogKind& dialog : kDialogs) {
        const UINT clicked = dialog.run([](WindowImplBase& window) {
            uitest::Click(window.GetPaintManager().FindControl(L"closebtn"));
        });
        EXPECT_EQ(clicked, dialog.closeCode) << dialog.name;
        EXPECT_EQ(dialog.run(Keys({VK_ESCAPE})), clicked) << dialog.name;
    }
}

TEST_F(DialogKeys, EnterPressesTheDefaultButton) {
    struct Case {
        UINT (*run)(const Script& script);
        UINT code;
        const char* button;
    } cases[] = {
        {RunMessageBox, kMessageBoxLeft, "确定"},
        {RunTip, kTipButton2, "继续"},
        {RunSettings, CSetAttrWnd::kStored, "确定"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.run(Keys({VK_RETURN})), c.code) << c.button;
}

TEST_F(DialogKeys, TabAndShiftTabGoRoundInLayoutOrder_TheFocusIsShown) {
    for (const DialogKind& dialog : kDialogs) {
        std::vector<std::wstring> forward, backward;
        dialog.run([&](WindowImplBase& window) {
            CPaintManagerUI& manager = window.GetPaintManager();
            EXPECT_EQ(uitest::FocusName(manager), dialog.firstFocus) << dialog.name;
            for (size_t i = 0; i < dialog.tabStops.size(); ++i) {
                uitest::PressKey(VK_TAB);
                forward.push_back(uitest::FocusName(manager));
                if (forward.back() == dialog.shotAt) {
                    EXPECT_TRUE(uitest::SaveScreenshot(window.GetHWND(), dialog.shot));
                }
            }
            for (size_t i = 0; i < dialog.tabStops.size(); ++i) {
                uitest::PressKey(VK_TAB, VK_SHIFT);
                backward.push_back(uitest::FocusName(manager));
            }
            window.Close(kLeftOpen);
        });
        const size_t count = dialog.tabStops.size();
        size_t first = 0;
        while (first < count && dialog.tabStops[first] != dialog.firstFocus) ++first;
        ASSERT_LT(first, count) << dialog.name;
        std::vector<std::wstring> expectedForward, expectedBackward;
        for (size_t i = 1; i <= count; ++i) {
            expectedForward.push_back(dialog.tabStops[(first + i) % count]);
            expectedBackward.push_back(dialog.tabStops[(first + count - i) % count]);
        }
        EXPECT_EQ(forward, expectedForward) << dialog.name;
        EXPECT_EQ(backward, expectedBackward) << dialog.name;
    }
}

}  // namespace
