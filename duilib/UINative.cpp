#include "UINative.h"

#include <commctrl.h>

#include "UIControl.h"
#include "UIManager.h"

namespace DuiLib {
namespace native {
namespace {

bool IsWindowKey(WPARAM key) { return key == VK_TAB || key == VK_RETURN || key == VK_ESCAPE; }

// The character that a window key's press types; 0 for other characters.
WPARAM KeyOfCharacter(WPARAM character) {
    switch (character) {
        case L'\t': return VK_TAB;
        case L'\r': return VK_RETURN;
        case 0x1B: return VK_ESCAPE;
        default: return 0;
    }
}

// Whether the window takes the message instead of the child.
bool ForWindow(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, CControlUI& control) {
    switch (msg) {
        case WM_SETFOCUS:
            if (CPaintManagerUI* manager = control.GetManager()) manager->SetFocus(&control);
            return false;
        case WM_KEYDOWN:
            if (!IsWindowKey(wParam) || control.TakesKey(wParam)) return false;
            // The paint window handles it as if it had the focus.
            ::SendMessageW(GetParent(hwnd), WM_KEYDOWN, wParam, lParam);
            return true;
        case WM_CHAR: {
            // The press went to the paint window: it types nothing here (no tab, no beep).
            const WPARAM key = KeyOfCharacter(wParam);
            return key && !control.TakesKey(key);
        }
        default:
            return false;
    }
}

LRESULT CALLBACK KeyProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR id, DWORD_PTR data) {
    if (msg == WM_NCDESTROY) RemoveWindowSubclass(hwnd, &KeyProc, id);
    try {
        if (ForWindow(hwnd, msg, wParam, lParam, *reinterpret_cast<CControlUI*>(data))) return 0;
    } catch (...) {
        // Nothing may leave a window procedure; the child handles the message itself.
    }
    return DefSubclassProc(hwnd, msg, wParam, lParam);
}

}  // namespace

HWND CreateChild(CControlUI& control, LPCWSTR windowClass, DWORD style) {
    CPaintManagerUI* manager = control.GetManager();
    if (!manager || !manager->GetPaintWindow()) return nullptr;
    HWND hwnd = CreateWindowExW(0, windowClass, L"", WS_CHILD | WS_CLIPSIBLINGS | style, 0, 0, 0, 0,
                                manager->GetPaintWindow(), nullptr, CPaintManagerUI::GetInstance(), nullptr);
    if (!hwnd) return nullptr;
    SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(manager->GetFont(control.GetFont())), FALSE);
    SetWindowSubclass(hwnd, &KeyProc, 0, reinterpret_cast<DWORD_PTR>(&control));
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
