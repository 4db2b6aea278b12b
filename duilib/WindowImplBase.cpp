/*
 * Base for skinned windows: OnCreate builds the control tree from GetSkinFile, takes over the
 * non-client area and registers the window for notifications. HandleMessage deals with frame,
 * sizing, key and close messages first, then offers the rest to HandleCustomMessage, then the
 * paint manager, then DefWindowProcW. Clicks on the named buttons and the dialog keys are turned
 * into presses, and a press raises the same notification as a mouse click.
 */
#include "WindowImplBase.h"

#include "GdiHandles.h"
#include "UIControl.h"
#include "UIDlgBuilder.h"

namespace DuiLib {

WindowImplBase::~WindowImplBase() {
    // The window goes before the paint manager and the controls it would still reach.
    if (m_hwnd && IsWindow(m_hwnd)) {
        SetWindowLongPtrW(m_hwnd, GWLP_USERDATA, 0);
        // This must happen in this destructor: m_PaintManager is destroyed right after this body
        // and before ~CWindowWnd, so the window must not outlive it.
        DestroyWindow(m_hwnd);
        m_hwnd = nullptr;
    }
}

void WindowImplBase::Notify(TNotifyUI& msg) {
    if (msg.sType != L"click" || !msg.pSender) return;
    const CDuiString name = msg.pSender->GetName();
    // Closes with the default code; a window that needs a specific code handles the click itself.
    if (name == L"closebtn") Close();
    else if (name == L"minbtn") SendMessage(WM_SYSCOMMAND, SC_MINIMIZE, 0);
    else if (name == L"maxbtn") SendMessage(WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    else if (name == L"restorebtn") SendMessage(WM_SYSCOMMAND, SC_RESTORE, 0);
}

LRESULT WindowImplBase::MessageHandler(UINT, WPARAM, LPARAM, bool& handled) {
    handled = false;
    return 0;
}

CControlUI* WindowImplBase::CreateControl(LPCTSTR) { return nullptr; }

LRESULT WindowImplBase::HandleCustomMessage(UINT, WPARAM, LPARAM, BOOL& handled) {
    handled = FALSE;
    return 0;
}

namespace {

// A press by keyboard is a click: the same notification, the same code.
bool Press(CControlUI* button) {
    // A hidden or disabled button is not pressed, and the key is then reported as unused.
    if (!button || !button->IsShownInTree() || !button->IsEnabled()) return false;
    button->Activate();
    return true;
}

}  // namespace

bool WindowImplBase::ResponseDefaultKeyEvent(WPARAM key) {
    CControlUI* focus = m_PaintManager.GetFocus();
    // A focused control with its own native window, such as an edit, does not count as a focused
    // button.
    const bool buttonFocused = focus && !focus->GetNativeWindow() && m_PaintManager.IsTabStop(focus);
    switch (key) {
        case VK_TAB:
            // GetKeyState is negative while Shift is held, so Shift+Tab moves focus backwards.
            return m_PaintManager.SetNextTabControl(GetKeyState(VK_SHIFT) >= 0);
        case VK_ESCAPE:
            return Press(m_PaintManager.GetCancelButton());
        case VK_RETURN:
            // Enter on a focused option does not toggle it; it falls through to the default button
            // instead.
            if (buttonFocused && !focus->GetInterface(L"Option")) return Press(focus);
            return Press(m_PaintManager.GetDefaultButton());
        case VK_SPACE:
            return buttonFocused && Press(focus);
        default:
            return false;
    }
}

bool WindowImplBase::OnUserClose() {
    CControlUI* closeButton = m_PaintManager.FindControl(L"closebtn");
    if (!closeButton) return false;
    // A close button that cannot be pressed now (the window waits for a dialog of its own, say,
    // as the taskbar's Close may find it) cannot be bypassed either.
    if (IsWindowEnabled(m_hwnd)) Press(closeButton);
    return true;
}

LRESULT WindowImplBase::OnCreate() {
    // The frame is drawn by the layout; child windows must not be painted over.
    LONG_PTR style = GetWindowLongPtrW(m_hwnd, GWL_STYLE);
    // WS_CLIPCHILDREN keeps the layout from painting over child windows such as native edits.
    SetWindowLongPtrW(m_hwnd, GWL_STYLE, style | WS_CLIPCHILDREN);
    m_PaintManager.Init(m_hwnd);
    CDialogBuilder builder;
    CControlUI* root = builder.Create(GetSkinFile(), nullptr, this, &m_PaintManager);
    // The layout's size; and the client area is the whole window from now on.
    SIZE size = m_PaintManager.GetInitSize();
    // SWP_FRAMECHANGED makes the system send WM_NCCALCSIZE again, and HandleMessage answers it so
    // that the client area covers the whole window.
    UINT flags = SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED;
    // A layout without a positive size keeps the size passed to Create.
    if (size.cx <= 0 || size.cy <= 0) flags |= SWP_NOSIZE;
    SetWindowPos(m_hwnd, nullptr, 0, 0, size.cx, size.cy, flags);
    if (root) m_PaintManager.AttachDialog(root);
    m_PaintManager.AddNotifier(this);
    // Runs last, so InitWindow sees the controls attached and the window already at its final
    // size.
    InitWindow();
    return 0;
}

LRESULT WindowImplBase::OnNcHitTest(LPARAM lParam) {
    // The coordinates are cast to signed shorts because a screen to the left of or above the
    // primary one gives negative values.
    POINT pt = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    ScreenToClient(m_hwnd, &pt);
    RECT client;
    GetClientRect(m_hwnd, &client);
    const RECT box = m_PaintManager.GetSizeBox();
    if (!IsZoomed(m_hwnd) && (GetWindowLongPtrW(m_hwnd, GWL_STYLE) & WS_THICKFRAME)) {
        // Size-box edges are measured inward from the client edges; with box.left 4, x values 0 to
        // 3 fall on the left border. Corners are tested first, so they win over the plain edges.
        const bool left = pt.x < client.left + box.left, right = pt.x >= client.right - box.right;
        const bool top = pt.y < client.top + box.top, bottom = pt.y >= client.bottom - box.bottom;
        if (top && left) return HTTOPLEFT;
        if (top && right) return HTTOPRIGHT;
        if (bottom && left) return HTBOTTOMLEFT;
        if (bottom && right) return HTBOTTOMRIGHT;
        if (left) return HTLEFT;
        if (right) return HTRIGHT;
        if (top) return HTTOP;
        if (bottom) return HTBOTTOM;
    }
    const RECT caption = m_PaintManager.GetCaptionRect();
    if (pt.x >= client.left + caption.left && pt.x < client.right - caption.right && pt.y >= caption.top &&
        pt.y < caption.bottom) {
        CControlUI* control = m_PaintManager.FindControl(pt);
        // Only empty space and non-interactive controls drag the window; buttons in the caption
        // still get clicks.
        if (!control || !control->IsInteractive()) return HTCAPTION;
    }
    return HTCLIENT;
}

void WindowImplBase::OnGetMinMaxInfo(MINMAXINFO* info) {
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof(monitor);
    GetMonitorInfoW(MonitorFromWindow(m_hwnd, MONITOR_DEFAULTTONEAREST), &monitor);
    // Maximised, the window fills the work area, not the whole screen.
    info->ptMaxPosition.x = monitor.rcWork.left - monitor.rcMonitor.left;
    info->ptMaxPosition.y = monitor.rcWork.top - monitor.rcMonitor.top;
    info->ptMaxSize.x = monitor.rcWork.right - monitor.rcWork.left;
    info->ptMaxSize.y = monitor.rcWork.bottom - monitor.rcWork.top;
    const SIZE minimum = m_PaintManager.GetMinInfo();
    // Minimum sizes of zero or less leave the system's own minimum in place.
    if (minimum.cx > 0) info->ptMinTrackSize.x = minimum.cx;
    if (minimum.cy > 0) info->ptMinTrackSize.y = minimum.cy;
}

void WindowImplBase::OnSize(WPARAM kind) {
    const SIZE corner = m_PaintManager.GetRoundCorner();
    if (corner.cx > 0 && kind != SIZE_MINIMIZED) {
        RECT window;
        GetWindowRect(m_hwnd, &window);
        // The +1 makes the rounded region cover the window's last column and row.
        UniqueRegion region(CreateRoundRectRgn(0, 0, window.right - window.left + 1,
                                               window.bottom - window.top + 1, corner.cx, corner.cy));
        // Once set, the region belongs to the window.
        if (region && SetWindowRgn(m_hwnd, region.get(), TRUE)) region.release();
    }
    if (kind != SIZE_MAXIMIZED && kind != SIZE_RESTORED) return;
    CControlUI* maxButton = m_PaintManager.FindControl(L"maxbtn");
    CControlUI* restoreButton = m_PaintManager.FindControl(L"restorebtn");
    // The buttons are toggled only when the layout has both of them.
    if (maxButton && restoreButton) {
        maxButton->SetVisible(kind != SIZE_MAXIMIZED);
        restoreButton->SetVisible(kind == SIZE_MAXIMIZED);
    }
}

LRESULT WindowImplBase::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_CREATE:
            return OnCreate();
        case WM_NCCALCSIZE:
            // Returning 0 for the calculating form leaves no non-client area, so the client covers
            // the whole window.
            if (wParam) return 0;
            break;
        case WM_NCPAINT:
            return 0;
        case WM_NCACTIVATE:
            // Let the activation change happen without the system drawing a caption.
            if (!IsIconic(m_hwnd)) return TRUE;
            break;
        case WM_NCHITTEST:
            return OnNcHitTest(lParam);
        case WM_GETMINMAXINFO:
            OnGetMinMaxInfo(reinterpret_cast<MINMAXINFO*>(lParam));
            return 0;
        case WM_SIZE: {
            OnSize(wParam);
            LRESULT ignored = 0;
            // The paint manager also needs the new size for its layout; its result is ignored
            // because WM_SIZE always returns 0.
            m_PaintManager.MessageHandler(msg, wParam, lParam, ignored);
            return 0;
        }
        case WM_KEYDOWN:
            if (ResponseDefaultKeyEvent(wParam)) return 0;
            break;
        case WM_SYSCOMMAND:
            // The low four bits of an SC_ value are used by the system, so they are masked off
            // before comparing.
            if ((wParam & 0xFFF0) == SC_CLOSE && OnUserClose()) return 0;
            break;
        case WM_CLOSE:
            // If Close already recorded a code, this call keeps that code; otherwise the default
            // code is recorded.
            RecordClose(kDefaultCloseCode);
            // The owner is re-enabled before the window is destroyed, so that it can be activated
            // when this window goes.
            ReleaseOwner();
            DestroyWindow(m_hwnd);
            return 0;
        default:
            break;
    }
    BOOL handled = FALSE;
    LRESULT result = HandleCustomMessage(msg, wParam, lParam, handled);
    if (handled) return result;
    if (m_PaintManager.MessageHandler(msg, wParam, lParam, result)) return result;
    return CWindowWnd::HandleMessage(msg, wParam, lParam);
}

}  // namespace DuiLib
