// Modal windows: the code given to Close, the base's title-bar buttons, the owner's state.
#include <gtest/gtest.h>

#include "TestWindow.h"
#include "UiTestKit.h"

using namespace DuiLib;

namespace {

const char* kDialog = R"(<Window size="200,120" caption="0,0,0,30"><VerticalLayout bkcolor="#FFFFFFFF">
  <HorizontalLayout height="30"><Control/><Button name="closebtn" text="x" width="30"/></HorizontalLayout>
  <Option name="check" text="不再提示" height="30"/>
  <Button name="ok" text="确定" height="30"/>
</VerticalLayout></Window>)";

const char* kBareDialog = R"(<Window size="200,120"><VerticalLayout bkcolor="#FFFFFFFF">
  <Button name="ok" text="确定" height="30"/>
</VerticalLayout></Window>)";

class Dialog : public TestWindow {
public:
    explicit Dialog(const wchar_t* layout = L"dialog.xml") : TestWindow(layout) {}
    UINT okCode = 7;
    // What the close button gives when closeButtonCode is set (the base's code otherwise).
    static constexpr UINT kCloseButtonCode = 5;
    bool closeButtonCode = false;

protected:
    void Notify(TNotifyUI& msg) override {
        if (msg.sType == L"click" && msg.pSender->GetName() == L"ok") {
            Close(okCode);
            Close(0);  // a later close must not replace the first code
            return;
        }
        if (closeButtonCode && msg.sType == L"click" && msg.pSender->GetName() == L"closebtn") {
            return Close(kCloseButtonCode);
        }
        TestWindow::Notify(msg);
    }
};

class ModalTest : public ::testing::Test {
protected:
    void SetUp() override {
        UseSkinFolder({{L"dialog.xml", kDialog}, {L"bare.xml", kBareDialog}});
        owner.Open(nullptr, WS_POPUP | WS_VISIBLE);
    }
    TestWindow owner{L"dialog.xml"};
};

TEST_F(ModalTest, ShowModalReturnsTheFirstCodeGivenToClose) {
    uitest::ModalScript script([](WindowImplBase& window) { uitest::Click(window.GetPaintManager().FindControl(L"ok")); });
    Dialog dialog;
    dialog.Open(owner.GetHWND());
    EXPECT_EQ(dialog.ShowModal(), 7u);
    EXPECT_EQ(script.Runs(), 1);
    EXPECT_FALSE(IsWindow(dialog.GetHWND()));
}

TEST_F(ModalTest, TheBaseCloseButtonGivesANonZeroCode) {
    uitest::ModalScript script([](WindowImplBase& window) { uitest::Click(window.GetPaintManager().FindControl(L"closebtn")); });
    Dialog dialog;
    dialog.Open(owner.GetHWND());
    UINT code = dialog.ShowModal();
    EXPECT_NE(code, 0u);
    EXPECT_EQ(code, kDefaultCloseCode);
}

TEST_F(ModalTest, TheOwnerIsDisabledWhileTheDialogRunsAndGetsItsStateBack) {
    bool ownerEnabledDuringLoop = true;
    HWND ownerWindow = owner.GetHWND();
    uitest::ModalScript script([&](WindowImplBase& window) {
        ownerEnabledDuringLoop = IsWindowEnabled(ownerWindow) != FALSE;
        window.Close(3);
    });
    Dialog dialog;
    dialog.Open(ownerWindow);
    EXPECT_EQ(dialog.ShowModal(), 3u);
    EXPECT_FALSE(ownerEnabledDuringLoop);
    EXPECT_TRUE(IsWindowEnabled(ownerWindow));

    // An owner that was disabled before (a nested dialog) stays disabled.
    EnableWindow(ownerWindow, FALSE);
    Dialog nested;
    nested.Open(ownerWindow);
    EXPECT_EQ(nested.ShowModal(), 3u);
    EXPECT_FALSE(IsWindowEnabled(ownerWindow));
    EnableWindow(ownerWindow, TRUE);
}

TEST_F(ModalTest, TwoDialogsInARowShareTheClassAndControlsOutliveTheWindow) {
    uitest::ModalScript script([](WindowImplBase& window) {
        uitest::Click(window.GetPaintManager().FindControl(L"check"));
        uitest::Click(window.GetPaintManager().FindControl(L"ok"));
    });
    for (int round = 0; round < 2; ++round) {
        Dialog dialog;
        dialog.okCode = 2;
        ASSERT_NE(dialog.Open(owner.GetHWND()), nullptr) << "round " << round;
        CControlUI* check = dialog.Find(L"check");
        EXPECT_EQ(dialog.ShowModal(), 2u);
        auto* option = static_cast<COptionUI*>(check->GetInterface(L"Option"));
        EXPECT_TRUE(option->IsSelected()) << "readable after ShowModal returned";
    }
    EXPECT_EQ(script.Runs(), 2);
}

TEST_F(ModalTest, ADialogThatGoesWithItsOwnerGivesTheDefaultCode) {
    // The owner closes while the dialog runs, as a program does that ends from its tray.
    uitest::ModalScript script([&](WindowImplBase&) { PostMessageW(owner.GetHWND(), WM_CLOSE, 0, 0); });
    Dialog dialog;
    dialog.Open(owner.GetHWND());
    EXPECT_EQ(dialog.ShowModal(), kDefaultCloseCode);
    EXPECT_FALSE(IsWindow(owner.GetHWND()));
}

// The user's own close (Alt+F4, the system menu's Close) is a press of the close button: it
// gives the code that button gives. A WM_CLOSE of the program gives the default code, and so
// does every close of a window without a close button.
TEST_F(ModalTest, TheUsersCloseIsTheCloseButton_AClosedByTheProgramIsNoChoice) {
    enum class Way { kAltF4, kSystemMenu, kProgram };
    const struct {
        const char* name;
        Way way;
        bool closeButton;
        UINT code;
    } cases[] = {
        {"Alt+F4", Way::kAltF4, true, Dialog::kCloseButtonCode},
        {"system menu", Way::kSystemMenu, true, Dialog::kCloseButtonCode},
        {"WM_CLOSE of the program", Way::kProgram, true, kDefaultCloseCode},
        {"Alt+F4 without a close button", Way::kAltF4, false, kDefaultCloseCode},
        {"system menu without a close button", Way::kSystemMenu, false, kDefaultCloseCode},
    };
    for (const auto& c : cases) {
        uitest::ModalScript script([&](WindowImplBase& window) {
            switch (c.way) {
                case Way::kAltF4:
                    SetForegroundWindow(window.GetHWND());
                    uitest::PressKey(VK_F4, VK_MENU);
                    break;
                case Way::kSystemMenu:
                    PostMessageW(window.GetHWND(), WM_SYSCOMMAND, SC_CLOSE, 0);
                    break;
                case Way::kProgram:
                    PostMessageW(window.GetHWND(), WM_CLOSE, 0, 0);
                    break;
            }
        });
        Dialog dialog(c.closeButton ? L"dialog.xml" : L"bare.xml");
        dialog.closeButtonCode = true;
        dialog.Open(owner.GetHWND());
        EXPECT_EQ(dialog.ShowModal(), c.code) << c.name;
        EXPECT_EQ(script.Runs(), 1) << c.name;
    }
}

// The taskbar's Close reaches a window that waits for its dialog: its close button cannot be
// pressed then, and nothing happens; the dialog goes on.
TEST_F(ModalTest, TheUsersCloseOfAnOwnerThatWaitsForItsDialogDoesNothing) {
    bool ownerClosed = true;
    uitest::ModalScript script([&](WindowImplBase& window) {
        SendMessageW(owner.GetHWND(), WM_SYSCOMMAND, SC_CLOSE, 0);
        uitest::Pump(100);
        ownerClosed = !IsWindow(owner.GetHWND());
        if (IsWindow(window.GetHWND())) window.Close(3);
    });
    Dialog dialog;
    dialog.Open(owner.GetHWND());
    EXPECT_EQ(dialog.ShowModal(), 3u);
    EXPECT_FALSE(ownerClosed);
    EXPECT_TRUE(IsWindow(owner.GetHWND()));
    EXPECT_TRUE(owner.notes.empty()) << "its close button was not pressed";
}

}  // namespace
