// Choosing the rectangle, by dragging or by the window under the cursor, and saving it.
#include <objidl.h>
#include <gdiplus.h>

#include "GdiplusHandles.h"
#include "ScreenshotWnd.h"
#include "SelectionGeometry.h"
#include "TempFiles.h"

using namespace Gdiplus::DllExports;

namespace {

// Carries the tool and the cursor through EnumWindows' LPARAM and brings back whether a window was
// hit.
struct WindowSearch {
    CScreenshotWnd* tool;
    POINT cursor;  // screen coordinates
    bool found;
};

}  // namespace

void CScreenshotWnd::OnMouseMove(POINT cursor) {
    if (m_dragging) {
        RECT selection;
        // A move of at most 2 pixels on both axes keeps the previous selection, so a click without
        // dragging still takes the window chosen by hovering.
        if (screenshot::DragSelection(m_dragStart, cursor, selection)) m_selection = selection;
    } else {
        ClientToScreen(m_hwnd, &cursor);
        WindowSearch search = {this, cursor, false};
        // EnumWindows visits top-level windows from the top of the Z order, so the frontmost
        // window under the cursor wins and ends the search.
        EnumWindows(&CScreenshotWnd::EnumWindowsProc, reinterpret_cast<LPARAM>(&search));
        if (!search.found) m_selection.reset();
    }
    InvalidateRect(m_hwnd, nullptr, FALSE);
}

BOOL CALLBACK CScreenshotWnd::EnumWindowsProc(HWND hwnd, LPARAM lParam) {
    auto* search = reinterpret_cast<WindowSearch*>(lParam);
    if (search->tool->HitTestWindow(hwnd, search->cursor)) {
        search->found = true;
        return FALSE;
    }
    return TRUE;
}

bool CScreenshotWnd::HitTestWindow(HWND hwnd, POINT screenPoint) {
    // The tool's own topmost window covers every point, so it must be skipped or it would always
    // be found.
    if (hwnd == m_hwnd || !IsWindowVisible(hwnd)) return false;
    POINT client = screenPoint;
    if (!ScreenToClient(hwnd, &client)) return false;
    // This is null when the point lies outside the window; otherwise it is the child under the
    // point, or the window itself.
    HWND under = ChildWindowFromPoint(hwnd, client);
    if (!under) return false;
    RECT rect;
    GetWindowRect(under, &rect);
    // Converts the window rectangle from screen coordinates to the tool's client coordinates,
    // which the selection and both canvases use.
    MapWindowPoints(nullptr, m_hwnd, reinterpret_cast<POINT*>(&rect), 2);
    m_selection = rect;
    return true;
}

void CScreenshotWnd::OnLButtonUp() {
    m_dragging = false;
    // The close is posted rather than sent, so it runs only after the save below has finished.
    PostMessageW(m_hwnd, WM_CLOSE, 0, 0);
    if (!m_selection) return;
    // Only what the screen copy holds is saved: a window may reach past the desktop's edge.
    const RECT client = {0, 0, m_width, m_height};
    RECT area;
    if (!IntersectRect(&area, &*m_selection, &client)) return;
    // A failed save clears any path already named, so GetSavedPath reports that nothing was
    // written.
    if (!SaveSelection(area)) m_savedPath.clear();
}

bool CScreenshotWnd::SaveSelection(const RECT& area) {
    const int width = area.right - area.left, height = area.bottom - area.top;
    MemoryCanvas part(m_clean.dc(), width, height);
    if (!part.Valid()) return false;
    BitBlt(part.dc(), 0, 0, width, height, m_clean.dc(), area.left, area.top, SRCCOPY);
    UniqueBitmap bitmap = part.TakeBitmap();
    Gdiplus::GpBitmap* picture = nullptr;
    if (GdipCreateBitmapFromHBITMAP(bitmap.get(), nullptr, &picture) != Gdiplus::Ok) return false;
    GpImagePtr pictureOwner(picture);
    CLSID jpeg;
    if (!FindImageEncoder(L"image/jpeg", jpeg)) return false;
    m_savedPath = CreateTempFile(L".jpg");
    if (m_savedPath.empty()) return false;
    if (GdipSaveImageToFile(picture, m_savedPath.c_str(), &jpeg, nullptr) != Gdiplus::Ok) {
        DeleteFileW(m_savedPath.c_str());
        return false;
    }
    return true;
}
