#pragma once
// The screenshot tool: a plain popup window of its own class "screenshotwnd" over the whole
// virtual desktop that shows a frozen, dimmed picture of all displays. The user drags a
// rectangle or clicks on a window; the chosen part shows undimmed in a blue frame with its
// size, and on release it is written as a JPEG file into the temporary folder.
//
// Used on the UI thread, with GDI+ running:
//     CScreenshotWnd tool;
//     tool.CaptureDesktop();
//     tool.Create();
//     tool.RunModal();
//     std::wstring path = tool.GetSavedPath();  // "" when the user cancelled
#include <windows.h>

#include <optional>
#include <string>

#include "MemoryCanvas.h"

class CScreenshotWnd {
public:
    // Registers the window class (with the window library's module instance) and measures the
    // virtual desktop.
    CScreenshotWnd();
    // Unregisters the class, so that the next tool registers it again.
    ~CScreenshotWnd();
    CScreenshotWnd(const CScreenshotWnd&) = delete;
    CScreenshotWnd& operator=(const CScreenshotWnd&) = delete;

    // Takes the clean and the dimmed copy of the screen.
    void CaptureDesktop();
    // Creates the topmost popup over the desktop; null when it cannot be created.
    HWND Create();
    // Shows the window and runs the thread's messages until the window is gone.
    void RunModal();
    // The JPEG file written; "" when the user cancelled or nothing could be written.
    std::wstring GetSavedPath() const { return m_savedPath; }

    HWND GetHWND() const { return m_hwnd; }
    // The virtual desktop in screen coordinates; the window's client area covers it exactly.
    const RECT& GetDesktopRect() const { return m_desktopRect; }
    // The chosen rectangle in client coordinates, if any.
    const std::optional<RECT>& GetSelection() const { return m_selection; }

    static LRESULT CALLBACK WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

private:
    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam);
    void OnPaint();
    void DrawSelection(HDC dc);
    void DrawSizeLabel(HDC dc);
    void OnMouseMove(POINT cursor);
    void OnLButtonUp();
    bool SaveSelection(const RECT& area);
    static BOOL CALLBACK EnumWindowsProc(HWND hwnd, LPARAM lParam);
    bool HitTestWindow(HWND hwnd, POINT screenPoint);

    HWND m_hwnd = nullptr;
    bool m_registered = false;
    MemoryCanvas m_clean;
    MemoryCanvas m_dimmed;
    RECT m_desktopRect = {0, 0, 0, 0};
    int m_width = 0;
    int m_height = 0;
    DWORD m_overlayColor = 0x4C000000;  // ARGB: black at alpha 76
    COLORREF m_frameColor = 0x00FF8F46;  // red 70, green 143, blue 255
    bool m_dragging = false;
    std::optional<RECT> m_selection;
    POINT m_dragStart = {0, 0};
    std::wstring m_savedPath;
};
