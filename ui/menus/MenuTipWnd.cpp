#include "MenuTipWnd.h"

#include "User.h"
#include "WindowCatalogue.h"

using namespace DuiLib;

CMenuTipWnd::CMenuTipWnd(POINT position, bool alignRight)
    : CPopupMenuWnd(kUserMenuWindow.layout, L"2345678"), position(position), alignRight(alignRight) {}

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
    const int x = alignRight ? position.x - window.GetWidth() : position.x;
    SetWindowPos(m_hwnd, nullptr, x, position.y, window.GetWidth(), height, SWP_NOZORDER);
}
