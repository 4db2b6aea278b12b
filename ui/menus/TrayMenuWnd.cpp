#include "TrayMenuWnd.h"

#include "MenuPlacement.h"
#include "WindowCatalogue.h"

using namespace DuiLib;

CTrayMenuWnd::CTrayMenuWnd(int anchorX, int anchorY)
    : CPopupMenuWnd(kTrayMenuWindow.layout, L"1234"), anchorX(anchorX), anchorY(anchorY) {}

CTrayMenuWnd::~CTrayMenuWnd() = default;

void CTrayMenuWnd::InitWindow() {
    RemoveMaximizeAndSizing();
    CDuiRect window;
    GetWindowRect(m_hwnd, &window);
    const POINT anchor = {anchorX, anchorY};
    // Opened at the cursor: the point itself is what a flipped menu keeps clear of.
    const POINT origin = MenuOrigin(anchor, {window.GetWidth(), window.GetHeight()}, false, true,
                                    RECT{anchorX, anchorY, anchorX, anchorY}, WorkAreaAt(anchor));
    SetWindowPos(m_hwnd, nullptr, origin.x, origin.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // With the focus on the menu, a click anywhere else closes it.
    SetForegroundWindow(m_hwnd);
}
