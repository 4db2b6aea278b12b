#include "XMLWnd.h"

#include "WindowCatalogue.h"

CXMLWnd::CXMLWnd(LPCTSTR layoutFile) : layoutFile(layoutFile) {}

CXMLWnd::~CXMLWnd() = default;

LPCTSTR CXMLWnd::GetWindowClassName() const { return kDialogClassName; }

DuiLib::CDuiString CXMLWnd::GetSkinFile() { return layoutFile; }

DuiLib::CDuiString CXMLWnd::GetSkinFolder() { return DuiLib::CDuiString(); }

bool CXMLWnd::IsCursorInRect(const RECT& rc) const {
    POINT pt;
    if (!GetCursorPos(&pt) || !ScreenToClient(m_hwnd, &pt)) return false;
    return PtInRect(&rc, pt) != FALSE;
}

void CXMLWnd::RemoveMaximizeAndSizing() {
    LONG style = GetWindowLongW(m_hwnd, GWL_STYLE);
    SetWindowLongW(m_hwnd, GWL_STYLE, style & ~static_cast<LONG>(kStyleMaximizeAndSizing));
}
