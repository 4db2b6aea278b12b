/*
 * Runs the screenshot window directly on Win32. The constructor registers the class and sizes the
 * window to the virtual desktop, and Create passes the object as creation data. WndProc ties each
 * window to its object through GWLP_USERDATA, then HandleMessage turns mouse and key input into
 * selecting, drawing and closing. The destructor destroys any remaining window before it
 * unregisters the class.
 */
#include "ScreenshotWnd.h"

#include <UIlib.h>
#include <windowsx.h>

#include <vector>

#include "SelectionGeometry.h"

namespace {

constexpr const wchar_t* kClassName = L"screenshotwnd";

// The virtual desktop from the current settings of each display device; devices without
// current settings are left out.
RECT MeasureDisplays() {
    std::vector<RECT> displays;
    // Display device indexes run from 0 to one less than the monitor count. An index without a
    // device or without current settings is skipped.
    const int count = GetSystemMetrics(SM_CMONITORS);
    for (int i = 0; i < count; ++i) {
        DISPLAY_DEVICEW device = {};
        device.cb = sizeof(device);
        DEVMODEW mode = {};
        mode.dmSize = sizeof(mode);
        if (!EnumDisplayDevicesW(nullptr, static_cast<DWORD>(i), &device, 0) ||
            !EnumDisplaySettingsW(device.DeviceName, ENUM_CURRENT_SETTINGS, &mode))
            continue;
        // dmPosition is relative to the primary display, so a display to its left has a negative
        // left edge.
        const LONG left = mode.dmPosition.x, top = mode.dmPosition.y;
        displays.push_back(RECT{left, top, left + static_cast<LONG>(mode.dmPelsWidth),
                                top + static_cast<LONG>(mode.dmPelsHeight)});
    }
    return screenshot::UniteDisplays(displays);
}

}  // namespace

CScreenshotWnd::CScreenshotWnd() {
    WNDCLASSEXW windowClass = {};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = &CScreenshotWnd::WndProc;
    windowClass.hInstance = DuiLib::CPaintManagerUI::GetInstance();
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    windowClass.lpszClassName = kClassName;
    m_registered = RegisterClassExW(&windowClass) != 0;
    if (!m_registered) MessageBoxW(nullptr, L"Call to RegisterClassEx failed!", L"Win32 Guided Tour", MB_OK);

    m_desktopRect = MeasureDisplays();
    m_width = m_desktopRect.right - m_desktopRect.left;
    m_height = m_desktopRect.bottom - m_desktopRect.top;
    // When no usable display was measured, each empty axis falls back to the primary display's
    // resolution, starting at 0.
    if (m_width < 1 || m_height < 1) {
        WindowDc desktop(GetDesktopWindow());
        if (m_width < 1) {
            m_width = GetDeviceCaps(desktop.get(), HORZRES);
            m_desktopRect.left = 0;
            m_desktopRect.right = m_width;
        }
        if (m_height < 1) {
            m_height = GetDeviceCaps(desktop.get(), VERTRES);
            m_desktopRect.top = 0;
            m_desktopRect.bottom = m_height;
        }
    }
}

CScreenshotWnd::~CScreenshotWnd() {
    // The class cannot go while a window of it exists.
    if (m_hwnd && IsWindow(m_hwnd)) {
        // The user data is cleared first, so the messages DestroyWindow sends reach DefWindowProc
        // and not this object while it is being destroyed.
        SetWindowLongPtrW(m_hwnd, GWLP_USERDATA, 0);
        DestroyWindow(m_hwnd);
    }
    if (m_registered) UnregisterClassW(kClassName, DuiLib::CPaintManagerUI::GetInstance());
}

HWND CScreenshotWnd::Create() {
    return CreateWindowExW(WS_EX_TOPMOST, kClassName, nullptr, WS_POPUP | WS_VISIBLE, m_desktopRect.left,
                           m_desktopRect.top, m_width, m_height, nullptr, nullptr,
                           DuiLib::CPaintManagerUI::GetInstance(), this);
}

void CScreenshotWnd::RunModal() {
    if (!m_hwnd) return;
    // The cursor is set on the class, so it shows as a cross over the whole window.
    SetClassLongPtrW(m_hwnd, GCLP_HCURSOR, reinterpret_cast<LONG_PTR>(LoadCursorW(nullptr, IDC_CROSS)));
    ShowWindow(m_hwnd, SW_SHOW);
    DuiLib::CWindowWnd::RunMessagesWhileOpen(m_hwnd);
}

LRESULT CALLBACK CScreenshotWnd::WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // No exception may leave the callback into the system's message dispatch; any exception thrown
    // goes to DefWindowProc instead.
    try {
        CScreenshotWnd* self = nullptr;
        // WM_NCCREATE carries the pointer passed to CreateWindowExW. Messages that arrive before
        // it find no user data and go to DefWindowProc.
        if (msg == WM_NCCREATE) {
            self = static_cast<CScreenshotWnd*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
            self->m_hwnd = hwnd;
            SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        } else {
            self = reinterpret_cast<CScreenshotWnd*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        }
        if (self) return self->HandleMessage(msg, wParam, lParam);
    } catch (...) {
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

LRESULT CScreenshotWnd::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_PAINT:
            OnPaint();
            return 0;
        case WM_KEYUP:
            // Only Escape closes the window. The selection is kept, but nothing is saved, since
            // saving happens only on button release.
            if (wParam != VK_ESCAPE) break;
            PostMessageW(m_hwnd, WM_CLOSE, 0, 0);
            return 0;
        // The position the message carries: where the mouse was when it happened.
        case WM_MOUSEMOVE:
            OnMouseMove(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
            return 0;
        case WM_LBUTTONDOWN:
            // The hovered window's rectangle stays selected until a move passes the drag
            // threshold.
            m_dragging = true;
            m_dragStart = POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            InvalidateRect(m_hwnd, nullptr, FALSE);
            return 0;
        case WM_LBUTTONUP:
            OnLButtonUp();
            return 0;
        case WM_RBUTTONDOWN:
            // A right click cancels: the selection is dropped and the window closes without
            // saving.
            m_selection.reset();
            m_dragging = false;
            PostMessageW(m_hwnd, WM_CLOSE, 0, 0);
            return 0;
        case WM_NCDESTROY: {
            LRESULT result = DefWindowProcW(m_hwnd, msg, wParam, lParam);
            // m_hwnd is nulled after default handling, so later calls see the window as gone.
            m_hwnd = nullptr;
            return result;
        }
        default:
            break;
    }
    return DefWindowProcW(m_hwnd, msg, wParam, lParam);
}
