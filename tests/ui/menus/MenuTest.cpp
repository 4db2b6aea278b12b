// The user and tray menus: where they open (inside the work area), which items they show, the
// code of each item, the keys, and 0 when they lose the focus.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "MenuTipWnd.h"
#include "TrayMenuWnd.h"
#include "UiTestKit.h"
#include "User.h"
#include "WindowCatalogue.h"

using namespace DuiLib;

namespace {

void SetLoggedIn(bool loggedIn) {
    // Before any configuration the phone number is the login identity.
    User::GetInstance()->SetValue("phone", loggedIn ? "13800000000" : "");
    ASSERT_EQ(User::GetInstance()->IsNotLogged(), !loggedIn);
}

// A button whose menu opens at point, the point right under it.
RECT ButtonAbove(POINT point) { return {point.x, point.y - 30, point.x + 80, point.y - 1}; }

RECT WindowRect(HWND hwnd) {
    RECT rc;
    GetWindowRect(hwnd, &rc);
    return rc;
}

// Runs a menu; the script gets its window once it runs.
UINT RunMenu(CWindowWnd& menu, const std::function<void(WindowImplBase&)>& script) {
    uitest::ModalScript modal(script);
    return menu.ShowModal();
}

// Takes the focus away from the menu, as a click on another window would.
void ActivateAnotherWindow() {
    HWND other = CreateWindowExW(0, L"STATIC", L"other", WS_POPUP | WS_VISIBLE, 10, 10, 50, 50, nullptr, nullptr,
                                 nullptr, nullptr);
    SetForegroundWindow(other);
    SetFocus(other);
    uitest::Pump(200);
    DestroyWindow(other);
}

// The item that the keys reached shows the mouse's highlight; every other item the menu's white.
void ExpectOnlyTheFocusedItemHighlighted(WindowImplBase& menu) {
    CPaintManagerUI& manager = menu.GetPaintManager();
    const std::wstring focused = uitest::FocusName(manager);
    RedrawWindow(menu.GetHWND(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    HDC dc = GetDC(menu.GetHWND());
    int highlighted = 0;
    for (wchar_t digit = L'1'; digit <= L'8'; ++digit) {
        const wchar_t name[] = {L'b', L't', L'n', digit, L'\0'};
        CControlUI* item = manager.FindControl(name);
        if (!item || !item->IsVisible()) continue;
        // Left of the item's icon: only the background shows there.
        const RECT& pos = item->GetPos();
        const COLORREF pixel = GetPixel(dc, pos.left + 6, (pos.top + pos.bottom) / 2);
        const bool isFocused = focused == name;
        highlighted += isFocused;
        EXPECT_EQ(pixel, isFocused ? RGB(0xFF, 0xF0, 0xF0) : RGB(0xFF, 0xFF, 0xFF)) << name;
    }
    ReleaseDC(menu.GetHWND(), dc);
    EXPECT_EQ(highlighted, 1) << "focused: " << focused;
}

class Menus : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(uitest::UsePackedSkin()); }
};

TEST_F(Menus, UserMenuOpensAtItsPointAndShowsLogoutOnlyToALoggedInUser) {
    struct Case {
        bool loggedIn;
        bool alignRight;
        LONG left, height;
    } cases[] = {{true, false, 300, 224}, {false, false, 300, 192}, {true, true, 300 - 120, 224},
                 {false, true, 300 - 120, 192}};
    for (const Case& c : cases) {
        SetLoggedIn(c.loggedIn);
        CMenuTipWnd menu({300, 200}, ButtonAbove({300, 200}), c.alignRight);
        ASSERT_NE(menu.Create(nullptr, nullptr, kUserMenuWindow.style, kUserMenuWindow.exStyle), nullptr);
        RECT shown = {};
        bool logoutShown = !c.loggedIn;
        UINT code = RunMenu(menu, [&](WindowImplBase& window) {
            shown = WindowRect(window.GetHWND());
            logoutShown = window.GetPaintManager().FindControl(L"btn5")->IsVisible();
            if (!c.alignRight) uitest::SaveScreenshot(window.GetHWND(), c.loggedIn ? L"MenuWnd_loggedIn" : L"MenuWnd_loggedOut");
            window.Close(CPopupMenuWnd::kNoChoice);
        });
        EXPECT_EQ(code, CPopupMenuWnd::kNoChoice);
        EXPECT_EQ(shown.left, c.left) << c.loggedIn << c.alignRight;
        EXPECT_EQ(shown.top, 200) << c.loggedIn << c.alignRight;
        EXPECT_EQ(shown.right - shown.left, 120) << c.loggedIn << c.alignRight;
        EXPECT_EQ(shown.bottom - shown.top, c.height) << c.loggedIn << c.alignRight;
        EXPECT_EQ(logoutShown, c.loggedIn);
    }
}

TEST_F(Menus, EachUserMenuItemGivesItsNumber) {
    SetLoggedIn(true);
    struct Item {
        const wchar_t* button;
        UINT code;
    } items[] = {{L"btn6", kUserMenuSettings}, {L"btn2", kUserMenuFeedback}, {L"btn3", kUserMenuAbout},
                 {L"btn4", kUserMenuUpdate},   {L"btn7", kUserMenuHistory},  {L"btn8", kUserMenuService},
                 {L"btn5", kUserMenuLogout}};
    for (const Item& item : items) {
        CMenuTipWnd menu({200, 150}, ButtonAbove({200, 150}), false);
        ASSERT_NE(menu.Create(nullptr, nullptr, kUserMenuWindow.style, kUserMenuWindow.exStyle), nullptr);
        EXPECT_EQ(RunMenu(menu, [&](WindowImplBase& window) {
                      uitest::Click(window.GetPaintManager().FindControl(item.button));
                  }),
                  item.code);
    }
}

TEST_F(Menus, TrayMenuOpensAboveThePointAndGivesItsItemsNumbers) {
    struct Item {
        const wchar_t* button;
        UINT code;
    } items[] = {{L"btn1", kTrayMenuFeedback}, {L"btn2", kTrayMenuAbout}, {L"btn3", kTrayMenuUpdate},
                 {L"btn4", kTrayMenuExit}};
    for (const Item& item : items) {
        CTrayMenuWnd menu(500, 700);
        ASSERT_NE(menu.Create(nullptr, nullptr, kTrayMenuWindow.style, kTrayMenuWindow.exStyle), nullptr);
        RECT shown = {};
        EXPECT_EQ(RunMenu(menu, [&](WindowImplBase& window) {
                      shown = WindowRect(window.GetHWND());
                      if (item.code == kTrayMenuFeedback) uitest::SaveScreenshot(window.GetHWND(), L"TrayMenuWnd");
                      uitest::Click(window.GetPaintManager().FindControl(item.button));
                  }),
                  item.code);
        EXPECT_EQ(shown.left, 500);
        EXPECT_EQ(shown.bottom, 700);
        EXPECT_EQ(shown.bottom - shown.top, 128);
    }
}

TEST_F(Menus, LosingTheFocusClosesEitherMenuWithZero) {
    SetLoggedIn(true);
    CMenuTipWnd userMenu({100, 100}, ButtonAbove({100, 100}), false);
    ASSERT_NE(userMenu.Create(nullptr, nullptr, kUserMenuWindow.style, kUserMenuWindow.exStyle), nullptr);
    EXPECT_EQ(RunMenu(userMenu, [](WindowImplBase&) { ActivateAnotherWindow(); }), CPopupMenuWnd::kNoChoice);

    CTrayMenuWnd trayMenu(600, 600);
    ASSERT_NE(trayMenu.Create(nullptr, nullptr, kTrayMenuWindow.style, kTrayMenuWindow.exStyle), nullptr);
    bool focused = false;
    EXPECT_EQ(RunMenu(trayMenu,
                      [&](WindowImplBase& window) {
                          focused = GetForegroundWindow() == window.GetHWND();
                          ActivateAnotherWindow();
                      }),
              CPopupMenuWnd::kNoChoice);
    EXPECT_TRUE(focused) << "the tray menu takes the focus when it opens";
}

TEST_F(Menus, EscapeClosesEitherMenuWithZero) {
    SetLoggedIn(true);
    CMenuTipWnd userMenu({100, 100}, ButtonAbove({100, 100}), false);
    CTrayMenuWnd trayMenu(600, 600);
    ASSERT_NE(userMenu.Create(nullptr, nullptr, kUserMenuWindow.style, kUserMenuWindow.exStyle), nullptr);
    ASSERT_NE(trayMenu.Create(nullptr, nullptr, kTrayMenuWindow.style, kTrayMenuWindow.exStyle), nullptr);
    for (CWindowWnd* menu : {static_cast<CWindowWnd*>(&userMenu), static_cast<CWindowWnd*>(&trayMenu)}) {
        const UINT code = RunMenu(*menu, [&](WindowImplBase& window) {
            SetForegroundWindow(window.GetHWND());
            uitest::Pump(100);
            uitest::PressKey(VK_ESCAPE);
            // The first close gives the code: this one only ends a menu that Escape left open.
            window.Close(1);
        });
        EXPECT_EQ(code, CPopupMenuWnd::kNoChoice);
    }
}

RECT WorkAreaOf(POINT point) {
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof(monitor);
    GetMonitorInfoW(MonitorFromPoint(point, MONITOR_DEFAULTTONEAREST), &monitor);
    return monitor.rcWork;
}

TEST_F(Menus, BothMenusOpenInsideTheWorkAreaAndFlipAtItsEdges) {
    SetLoggedIn(true);
    const RECT work = WorkAreaOf({0, 0});
    // Where the menu lies: its left or right edge on the point; below the point, or above the
    // anchor (the button, or the tray's point itself), which the menu never covers.
    enum Edge { kLeft, kRight, kBelow, kAbove };
    struct Case {
        const char* name;
        bool tray;
        bool alignRight;  // user menu only
        RECT anchor;      // the tray's point as an empty rectangle
        Edge atX, atY;
    } cases[] = {
        // Bottom right, where the tray is: left of the point and above it.
        {"tray at the bottom right", true, false, {work.right - 1, work.bottom - 1, work.right - 1, work.bottom - 1},
         kRight, kAbove},
        // Top left: right of the point and, with no room above, below it.
        {"tray at the top left", true, false, {work.left + 1, work.top + 1, work.left + 1, work.top + 1}, kLeft, kBelow},
        {"user menu at the bottom right", false, false, {work.right - 80, work.bottom - 31, work.right - 1, work.bottom - 1},
         kRight, kAbove},
        {"right-aligned user menu at the bottom right", false, true,
         {work.right - 30, work.bottom - 25, work.right - 5, work.bottom - 5}, kRight, kAbove},
        {"right-aligned user menu at the top left", false, true, {work.left + 1, work.top + 1, work.left + 31, work.top + 21},
         kLeft, kBelow},
        {"user menu in the middle", false, false, {300, 170, 380, 199}, kLeft, kBelow},
    };
    for (const Case& c : cases) {
        // As the main window opens the user menu: under the button, left-aligned with it or
        // ending one pixel past its right edge.
        const POINT point = c.tray         ? POINT{c.anchor.left, c.anchor.top}
                            : c.alignRight ? POINT{c.anchor.right + 1, c.anchor.bottom + 1}
                                           : POINT{c.anchor.left, c.anchor.bottom + 1};
        std::unique_ptr<CWindowWnd> menu;
        if (c.tray) {
            menu = std::make_unique<CTrayMenuWnd>(point.x, point.y);
            ASSERT_NE(menu->Create(nullptr, nullptr, kTrayMenuWindow.style, kTrayMenuWindow.exStyle), nullptr);
        } else {
            menu = std::make_unique<CMenuTipWnd>(point, c.anchor, c.alignRight);
            ASSERT_NE(menu->Create(nullptr, nullptr, kUserMenuWindow.style, kUserMenuWindow.exStyle), nullptr);
        }
        RECT shown = {};
        RunMenu(*menu, [&](WindowImplBase& window) {
            shown = WindowRect(window.GetHWND());
            window.Close(CPopupMenuWnd::kNoChoice);
        });
        EXPECT_EQ(c.atX == kLeft ? shown.left : shown.right, point.x) << c.name;
        EXPECT_EQ(c.atY == kBelow ? shown.top : shown.bottom, c.atY == kBelow ? point.y : c.anchor.top) << c.name;
        EXPECT_TRUE(shown.left >= work.left && shown.right <= work.right && shown.top >= work.top &&
                    shown.bottom <= work.bottom)
            << c.name << ": " << shown.left << "," << shown.top << "," << shown.right << "," << shown.bottom;
    }

    // A point outside the work area (on the taskbar below it, say) keeps the menu inside.
    CTrayMenuWnd tray(work.right - 5, work.bottom + 20);
    ASSERT_NE(tray.Create(nullptr, nullptr, kTrayMenuWindow.style, kTrayMenuWindow.exStyle), nullptr);
    RECT shown = {};
    RunMenu(tray, [&](WindowImplBase& window) {
        shown = WindowRect(window.GetHWND());
        window.Close(CPopupMenuWnd::kNoChoice);
    });
    EXPECT_EQ(shown.right, work.right - 5);
    EXPECT_EQ(shown.bottom, work.bottom);
}

TEST_F(Menus, UpAndDownMoveThroughTheItemsAndEnterChooses) {
    SetLoggedIn(false);
    struct Case {
        bool tray;
        std::vector<WORD> keys;
        UINT code;
        const wchar_t* shot;  // taken before Enter
    } cases[] = {
        {true, {VK_DOWN, VK_DOWN}, kTrayMenuAbout, L"TrayMenu_keys"},
        {true, {VK_UP}, kTrayMenuExit, nullptr},
        {true, {VK_DOWN, VK_UP}, kTrayMenuExit, nullptr},        // round the top to the last item
        {true, {VK_UP, VK_DOWN}, kTrayMenuFeedback, nullptr},     // round the bottom to the first
        {false, {VK_DOWN}, kUserMenuSettings, nullptr},
        // Logged out, "注销用户" is hidden: the last item is "人工客服".
        {false, {VK_UP}, kUserMenuService, L"MenuWnd_keys"},
        {false, {VK_DOWN, VK_DOWN, VK_DOWN}, kUserMenuAbout, nullptr},
    };
    for (const Case& c : cases) {
        std::unique_ptr<CWindowWnd> menu;
        if (c.tray) {
            menu = std::make_unique<CTrayMenuWnd>(600, 600);
            ASSERT_NE(menu->Create(nullptr, nullptr, kTrayMenuWindow.style, kTrayMenuWindow.exStyle), nullptr);
        } else {
            menu = std::make_unique<CMenuTipWnd>(POINT{300, 200}, ButtonAbove({300, 200}), false);
            ASSERT_NE(menu->Create(nullptr, nullptr, kUserMenuWindow.style, kUserMenuWindow.exStyle), nullptr);
        }
        const UINT code = RunMenu(*menu, [&](WindowImplBase& window) {
            SetForegroundWindow(window.GetHWND());
            uitest::Pump(100);
            for (WORD key : c.keys) uitest::PressKey(key);
            ExpectOnlyTheFocusedItemHighlighted(window);
            if (c.shot) uitest::SaveScreenshot(window.GetHWND(), c.shot);
            uitest::PressKey(VK_RETURN);
            // Ends a menu that the keys left open (the first close gives the code).
            window.Close(77);
        });
        EXPECT_EQ(code, c.code) << (c.tray ? "tray menu" : "user menu") << ", case " << (&c - cases);
    }
}

}  // namespace
