/*
 * Base dialog window: it loads the layout file given at construction with an empty skin folder,
 * tests the cursor against client rectangles and strips resize styles.
 */
#include "XMLWnd.h"

#include "WindowCatalogue.h"

CXMLWnd::CXMLWnd(LPCTSTR layoutFile) : layoutFile(layoutFile) {}

CXMLWnd::~CXMLWnd() = default;

LPCTSTR CXMLWnd::GetWindowClassName() const { return kDialogClassName; }

DuiLib::CDuiString CXMLWnd::GetSkinFile() { return layoutFile; }

DuiLib::CDuiString CXMLWnd::GetSkinFolder() { return DuiLib::CDuiString(); }

bool CXMLWnd::IsCursorInRect(const RECT& rc) const {
    POINT pt;
    // A failed GetCursorPos counts as outside.
    return GetCursorPos(&pt) && IsScreenPointInRect(pt, rc);
}

bool CXMLWnd::IsScreenPointInRect(POINT point, const RECT& rc) const {
    // point is a copy, so converting it to client coordinates leaves the caller's value alone; a
    // failed conversion counts as outside.
    return ScreenToClient(m_hwnd, &point) && PtInRect(&rc, point) != FALSE;
}

void CXMLWnd::RemoveMaximizeAndSizing() {
    LONG style = GetWindowLongW(m_hwnd, GWL_STYLE);
    // Clears only the maximise and sizing bits; every other style bit stays.
    SetWindowLongW(m_hwnd, GWL_STYLE, style & ~static_cast<LONG>(kStyleMaximizeAndSizing));
}
