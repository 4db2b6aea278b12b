/*
 * Binds a Win32 window to a CWindowWnd object and runs a modal loop around it. Create passes
 * `this` through CreateWindowExW; WindowProc stores it in GWLP_USERDATA on WM_NCCREATE and sends
 * every later message to the virtual HandleMessage. Close and RecordClose keep the first close
 * code; ShowModal disables the owner, pumps messages until the window is destroyed, then restores
 * the owner and returns that code. Both the destructor and WM_NCDESTROY clear the user data first,
 * so a window never reaches an object that is gone.
 */
#include "UIWindow.h"

#include <algorithm>

#include "UIManager.h"

namespace DuiLib {
namespace {
// Process-wide hook; SetModalHook replaces it, and ShowModal calls it for each modal loop.
CWindowWnd::ModalHook g_modalHook = nullptr;
void* g_modalHookContext = nullptr;
}  // namespace

CWindowWnd::~CWindowWnd() {
    if (m_hwnd && IsWindow(m_hwnd)) {
        // The object goes first: its window must not call into it any more.
        SetWindowLongPtrW(m_hwnd, GWLP_USERDATA, 0);
        // Because the user data is already cleared, the destroy messages reach DefWindowProcW, and
        // OnFinalMessage is not called from here.
        DestroyWindow(m_hwnd);
    }
    for (HICON icon : m_icons) {
        if (icon) DestroyIcon(icon);
    }
}

void CWindowWnd::SetModalHook(ModalHook hook, void* context) {
    g_modalHook = hook;
    g_modalHookContext = context;
}

LPCTSTR CWindowWnd::GetSuperClassName() const { return nullptr; }

UINT CWindowWnd::GetClassStyle() const { return CS_DBLCLKS; }

bool CWindowWnd::RegisterWindowClass() {
    WNDCLASSEXW existing = {};
    existing.cbSize = sizeof(existing);
    // A class registered by an earlier window of the same name is reused as it is; its style is
    // not changed.
    if (GetClassInfoExW(CPaintManagerUI::GetInstance(), GetWindowClassName(), &existing)) return true;
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof(wc);
    wc.style = GetClassStyle();
    wc.lpfnWndProc = &CWindowWnd::WindowProc;
    wc.hInstance = CPaintManagerUI::GetInstance();
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = GetWindowClassName();
    // Losing a registration race still counts as success.
    return RegisterClassExW(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

HWND CWindowWnd::Create(HWND parent, LPCTSTR title, DWORD style, DWORD exStyle, int x, int y, int cx, int cy,
                        HMENU menu) {
    if (!CPaintManagerUI::GetInstance()) CPaintManagerUI::SetInstance(GetModuleHandleW(nullptr));
    if (!RegisterWindowClass()) return nullptr;
    // Resetting here lets one object be created, closed and created again, each time with a fresh
    // first-close code.
    m_closing = false;
    m_closeCode = kDefaultCloseCode;
    m_hwnd = CreateWindowExW(exStyle, GetWindowClassName(), title, style, x, y, cx, cy, parent, menu,
                             CPaintManagerUI::GetInstance(), this);
    return m_hwnd;
}

UINT CWindowWnd::ShowModal() {
    if (!m_hwnd || !IsWindow(m_hwnd)) return m_closeCode;
    HWND window = m_hwnd;
    // The owner is read before showing, so ReleaseOwner knows which window to re-enable.
    m_modalOwner = GetWindow(window, GW_OWNER);
    ::ShowWindow(window, SW_SHOWNORMAL);
    if (m_modalOwner) {
        // Nested dialogs: give the owner back the state it had, not simply "enabled".
        m_ownerWasEnabled = IsWindowEnabled(m_modalOwner) != FALSE;
        EnableWindow(m_modalOwner, FALSE);
    }
    if (g_modalHook) g_modalHook(*this, g_modalHookContext);
    // Returns only once the window is destroyed; the close code was recorded before that.
    RunMessagesWhileOpen(window);
    ReleaseOwner();
    m_modalOwner = nullptr;
    return m_closeCode;
}

void CWindowWnd::RunMessagesWhileOpen(HWND window) {
    MSG msg;
    while (IsWindow(window)) {
        // GetMessageW returns 0 for WM_QUIT and -1 on error; both end the loop.
        BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        if (got == 0) {
            // Someone asked the thread to quit: the outer loop must see it too.
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (got < 0) break;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

void CWindowWnd::ReleaseOwner() {
    if (!m_modalOwner) return;
    // An owner that was already disabled when the loop started stays disabled.
    if (m_ownerWasEnabled) EnableWindow(m_modalOwner, TRUE);
    // Focus moves back only when this window is the active one, so focus held by another window is
    // not taken.
    if (m_hwnd && GetActiveWindow() == m_hwnd) SetFocus(m_modalOwner);
    m_ownerWasEnabled = false;
}

bool CWindowWnd::RecordClose(UINT code) {
    // A second close keeps the first code: Close(1) then Close(2) leaves m_closeCode at 1 and
    // posts WM_CLOSE only once.
    if (m_closing) return false;
    m_closing = true;
    m_closeCode = code;
    return true;
}

void CWindowWnd::Close(UINT code) {
    if (!m_hwnd || !IsWindow(m_hwnd) || !RecordClose(code)) return;
    ::PostMessageW(m_hwnd, WM_CLOSE, static_cast<WPARAM>(code), 0);
}

void CWindowWnd::ShowWindow(bool show, bool takeFocus) {
    if (!m_hwnd) return;
    ::ShowWindow(m_hwnd, show ? (takeFocus ? SW_SHOWNORMAL : SW_SHOWNOACTIVATE) : SW_HIDE);
}

void CWindowWnd::CenterWindow() {
    if (!m_hwnd) return;
    RECT window;
    GetWindowRect(m_hwnd, &window);
    RECT area;
    HWND owner = GetWindow(m_hwnd, GW_OWNER);
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof(monitor);
    // The owner's monitor is used when there is one, so a dialog opens on the same screen as its
    // owner.
    GetMonitorInfoW(MonitorFromWindow(owner ? owner : m_hwnd, MONITOR_DEFAULTTONEAREST), &monitor);
    if (owner && IsWindowVisible(owner) && !IsIconic(owner)) GetWindowRect(owner, &area);
    else area = monitor.rcWork;
    const int width = window.right - window.left, height = window.bottom - window.top;
    int x = (area.left + area.right - width) / 2;
    int y = (area.top + area.bottom - height) / 2;
    // Keep it on the monitor's work area.
    x = std::max(static_cast<int>(monitor.rcWork.left), std::min(x, static_cast<int>(monitor.rcWork.right) - width));
    y = std::max(static_cast<int>(monitor.rcWork.top), std::min(y, static_cast<int>(monitor.rcWork.bottom) - height));
    SetWindowPos(m_hwnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CWindowWnd::SetIcon(UINT resourceId) {
    if (!m_hwnd) return;
    // Row 0 holds the large icon's size and row 1 the small icon's, matching ICON_BIG and
    // ICON_SMALL below.
    const int sizes[2][2] = {{GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON)},
                             {GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON)}};
    for (int i = 0; i < 2; ++i) {
        HICON icon = static_cast<HICON>(LoadImageW(CPaintManagerUI::GetInstance(), MAKEINTRESOURCEW(resourceId),
                                                   IMAGE_ICON, sizes[i][0], sizes[i][1], LR_DEFAULTCOLOR));
        if (!icon) continue;
        ::SendMessageW(m_hwnd, WM_SETICON, i == 0 ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(icon));
        // The old icon is destroyed only after the window has been given the new one, so it is
        // never destroyed while the window still uses it.
        if (m_icons[i]) DestroyIcon(m_icons[i]);
        m_icons[i] = icon;
    }
}

LRESULT CWindowWnd::SendMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    return ::SendMessageW(m_hwnd, msg, wParam, lParam);
}

BOOL CWindowWnd::PostMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    return ::PostMessageW(m_hwnd, msg, wParam, lParam);
}

LRESULT CWindowWnd::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(m_hwnd, msg, wParam, lParam);
}

void CWindowWnd::OnFinalMessage(HWND) {}

LRESULT CALLBACK CWindowWnd::WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    CWindowWnd* self = nullptr;
    // Messages that arrive before WM_NCCREATE find no object and go to DefWindowProcW below.
    if (msg == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        self = static_cast<CWindowWnd*>(create->lpCreateParams);
        self->m_hwnd = hwnd;
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    } else {
        self = reinterpret_cast<CWindowWnd*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    }
    if (!self) return DefWindowProcW(hwnd, msg, wParam, lParam);
    // No exception may leave a window procedure.
    try {
        if (msg == WM_NCDESTROY) {
            LRESULT result = self->HandleMessage(msg, wParam, lParam);
            // The object is detached before OnFinalMessage, so the object may end its life there
            // without later messages reaching it.
            SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
            self->m_hwnd = nullptr;
            self->OnFinalMessage(hwnd);
            return result;
        }
        return self->HandleMessage(msg, wParam, lParam);
    } catch (...) {
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
}

}  // namespace DuiLib
