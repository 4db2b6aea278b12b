/*
 * Positions the user menu when its window is set up. It takes the layout's size and drops the
 * logout button's height when no user is logged in. It then moves and resizes the window to where
 * MenuOrigin places it.
 */
#include "MenuTipWnd.h"

#include "MenuPlacement.h"
#include "User.h"
#include "WindowCatalogue.h"

using namespace DuiLib;

CMenuTipWnd::CMenuTipWnd(POINT position, const RECT& anchor, bool alignRight)
    : CPopupMenuWnd(kUserMenuWindow.layout, L"2345678"), position(position), anchor(anchor), alignRight(alignRight) {}

CMenuTipWnd::~CMenuTipWnd() = default;

void CMenuTipWnd::InitWindow() {
    RemoveMaximizeAndSizing();
    CDuiRect window;
    GetWindowRect(m_hwnd, &window);
    int height = window.GetHeight();
    // Nobody to log out: the menu ends after "人工客服".
    if (User::GetInstance()->IsNotLogged()) {
        if (CControlUI* logout = m_PaintManager.FindControl(L"btn5")) {
            logout->SetVisible(false);
            height -= logout->GetFixedHeight();
        }
    }
    const SIZE size = {window.GetWidth(), height};
    // alignRight goes in as leftOfPoint, so the menu ends at position instead of starting there.
    const POINT origin = MenuOrigin(position, size, alignRight, false, anchor, WorkAreaAt(position));
    SetWindowPos(m_hwnd, nullptr, origin.x, origin.y, size.cx, size.cy, SWP_NOZORDER);
}
