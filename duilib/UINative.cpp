#include "UINative.h"

#include "UIControl.h"
#include "UIManager.h"

namespace DuiLib {
namespace native {

HWND CreateChild(CControlUI& control, LPCWSTR windowClass, DWORD style) {
    CPaintManagerUI* manager = control.GetManager();
    if (!manager || !manager->GetPaintWindow()) return nullptr;
    HWND hwnd = CreateWindowExW(0, windowClass, L"", WS_CHILD | WS_CLIPSIBLINGS | style, 0, 0, 0, 0,
                                manager->GetPaintWindow(), nullptr, CPaintManagerUI::GetInstance(), nullptr);
    if (!hwnd) return nullptr;
    SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(manager->GetFont(control.GetFont())), FALSE);
    manager->AddNativeControl(&control);
    return hwnd;
}

void Sync(HWND hwnd, const CControlUI& control, const RECT& rc) {
    if (!hwnd) return;
    const CPaintManagerUI* manager = control.GetManager();
    const bool shown = control.IsShownInTree() && rc.right > rc.left && rc.bottom > rc.top &&
                       !(manager && manager->IsCoveredByLaterControl(&control));
    if (shown) {
        SetWindowPos(hwnd, nullptr, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top,
                     SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    } else if (IsWindowVisible(hwnd)) {
        ShowWindow(hwnd, SW_HIDE);
    }
    EnableWindow(hwnd, control.IsEnabled() ? TRUE : FALSE);
}

void Destroy(CControlUI& control, HWND& hwnd) {
    if (control.GetManager()) control.GetManager()->RemoveNativeControl(&control);
    if (hwnd && IsWindow(hwnd)) DestroyWindow(hwnd);
    hwnd = nullptr;
}

}  // namespace native
}  // namespace DuiLib
