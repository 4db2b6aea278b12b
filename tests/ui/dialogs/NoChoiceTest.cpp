// Questions and menus closed without a choice: with the window that asked, by the program, by
// WM_CLOSE. Each returns a code that none of its buttons gives, so that no caller can take it
// for an answer.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "MenuTipWnd.h"
#include "MessageWnd.h"
#include "TipWnd.h"
#include "TrayMenuWnd.h"
#include "UiTestKit.h"
#include "WindowCatalogue.h"

using namespace DuiLib;

namespace {

enum class Way { kOwnerCloses, kProgramCloses, kWmClose };

// Ends the window in the given way once its modal loop runs.
void End(Way way, WindowImplBase& window, HWND owner) {
    switch (way) {
        case Way::kOwnerCloses:
            // As the tray's exit item does: the owner closes while its question is open.
            PostMessageW(owner, WM_CLOSE, 0, 0);
            break;
        case Way::kProgramCloses:
            window.Close();
            break;
        case Way::kWmClose:
            PostMessageW(window.GetHWND(), WM_CLOSE, 0, 0);
            break;
    }
}

struct Question {
    const char* name;
    bool hasOwner;                   // menus open without one
    std::vector<int> buttonCodes;    // what its buttons and items give
    // Opens it over owner (or alone), runs it and returns ShowModal's code.
    std::function<int(HWND owner)> run;
};

int RunTip(bool twoButtons, HWND owner) {
    CTipWnd tip(twoButtons);
    if (!tip.Create(owner, nullptr, kTipWindow.style, kTipWindow.exStyle)) return -2;
    tip.ShowNoMoreOption();
    return static_cast<int>(tip.ShowModal());
}

const Question kQuestions[] = {
    {"message box", true, {kMessageBoxLeft, kMessageBoxRight, kMessageBoxClose},
     [](HWND owner) { return ShowMessageBox(owner, L"发现新版本", L"发现新版本", kMessageBoxBoth); }},
    {"tip with two buttons", true, {kTipClosed, kTipButton1, kTipButton2},
     [](HWND owner) { return RunTip(true, owner); }},
    {"tip with one button", true, {kTipClosed, kTipButton2}, [](HWND owner) { return RunTip(false, owner); }},
    {"tray menu", false, {CPopupMenuWnd::kNoChoice, kTrayMenuFeedback, kTrayMenuAbout, kTrayMenuUpdate, kTrayMenuExit},
     [](HWND) {
         CTrayMenuWnd menu(400, 400);
         if (!menu.Create(nullptr, nullptr, kTrayMenuWindow.style, kTrayMenuWindow.exStyle)) return -2;
         return static_cast<int>(menu.ShowModal());
     }},
    {"user menu", false,
     {CPopupMenuWnd::kNoChoice, kUserMenuFeedback, kUserMenuAbout, kUserMenuUpdate, kUserMenuLogout, kUserMenuSettings,
      kUserMenuHistory, kUserMenuService},
     [](HWND) {
         CMenuTipWnd menu({300, 200}, RECT{300, 170, 380, 199}, false);
         if (!menu.Create(nullptr, nullptr, kUserMenuWindow.style, kUserMenuWindow.exStyle)) return -2;
         return static_cast<int>(menu.ShowModal());
     }},
};

class NoChoice : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(uitest::UsePackedSkin()); }
};

TEST_F(NoChoice, EveryWayOfClosingWithoutAnAnswerGivesACodeNoButtonHas) {
    for (const Question& question : kQuestions) {
        for (Way way : {Way::kOwnerCloses, Way::kProgramCloses, Way::kWmClose}) {
            if (way == Way::kOwnerCloses && !question.hasOwner) continue;
            CMessageWnd owner;  // a window of the library: WM_CLOSE ends it
            ASSERT_NE(owner.Create(nullptr, nullptr, WS_POPUP | WS_VISIBLE, 0), nullptr);
            const HWND ownerWindow = owner.GetHWND();
            int runs = 0;
            uitest::ModalScript script([&](WindowImplBase& window) {
                ++runs;
                End(way, window, ownerWindow);
            });
            const int code = question.run(question.hasOwner ? ownerWindow : nullptr);
            const int how = static_cast<int>(way);
            EXPECT_EQ(runs, 1) << question.name << " way " << how;
            EXPECT_EQ(static_cast<UINT>(code), kDefaultCloseCode) << question.name << " way " << how;
            EXPECT_EQ(std::count(question.buttonCodes.begin(), question.buttonCodes.end(), code), 0)
                << question.name << " way " << how << " gave " << code;
            EXPECT_EQ(IsWindow(ownerWindow) != FALSE, way != Way::kOwnerCloses) << question.name;
        }
    }
}

TEST_F(NoChoice, AMessageBoxWithoutTheWindowThatAsksShowsNothing) {
    HWND gone = nullptr;
    {
        uitest::HiddenOwner asking;
        gone = asking.Handle();
    }
    ASSERT_FALSE(IsWindow(gone));
    uitest::ModalScript script([](WindowImplBase& window) { window.Close(kMessageBoxLeft); });
    EXPECT_EQ(ShowMessageBox(gone, L"您的软件当前已经是最新版。", L"提示", kMessageBoxLeftOnly), kMessageBoxNoChoice);
    EXPECT_EQ(ShowMessageBox(nullptr, L"您的软件当前已经是最新版。", L"提示", kMessageBoxLeftOnly), kMessageBoxNoChoice);
    EXPECT_EQ(script.Runs(), 0);
}

}  // namespace
