/*
 * A list is a vertical layout that scrolls by default, and each row is a horizontal layout with a
 * colour for while the mouse is over it.
 */
#include "UIList.h"

#include "UIManager.h"
#include "UIRender.h"
#include "UIUtil.h"

namespace DuiLib {

// Scrolling is on before any attribute is applied, because BuildNode applies attributes after
// construction.
CListUI::CListUI() { m_vscroll = true; }

LPCTSTR CListUI::GetClass() const { return L"ListUI"; }

LPVOID CListUI::GetInterface(LPCTSTR name) {
    if (lstrcmpW(name, L"List") == 0) return this;
    return CVerticalLayoutUI::GetInterface(name);
}

void CListUI::SetAttribute(LPCTSTR name, LPCTSTR value) {
    // The list has no header row: "header" is accepted for the layouts' sake.
    if (lstrcmpW(name, L"header") == 0) return;
    CVerticalLayoutUI::SetAttribute(name, value);
}

LPCTSTR CListContainerElementUI::GetClass() const { return L"ListContainerElementUI"; }

LPVOID CListContainerElementUI::GetInterface(LPCTSTR name) {
    if (lstrcmpW(name, L"ListItem") == 0) return this;
    return CHorizontalLayoutUI::GetInterface(name);
}

void CListContainerElementUI::SetAttribute(LPCTSTR name, LPCTSTR value) {
    // hotbkcolor is the only attribute the row adds.
    if (lstrcmpW(name, L"hotbkcolor") == 0) m_hotBkColor = util::ParseColor(value);
    else CHorizontalLayoutUI::SetAttribute(name, value);
}

void CListContainerElementUI::DoEvent(TEventUI& event) {
    // Enter and leave only set the hover state and repaint; the base class never sees them.
    if (event.Type == UIEVENT_MOUSEENTER || event.Type == UIEVENT_MOUSELEAVE) {
        m_hot = event.Type == UIEVENT_MOUSEENTER;
        Invalidate();
        return;
    }
    CHorizontalLayoutUI::DoEvent(event);
}

void CListContainerElementUI::PaintBkColor(HDC hdc) {
    // The hover colour is used only when it is set (non-zero). A resulting colour of 0 paints no
    // background; otherwise m_rcPaint is filled.
    DWORD color = m_hot && m_hotBkColor ? m_hotBkColor : m_bkColor;
    if (color) CRenderEngine::DrawColor(hdc, m_rcPaint, color);
}

}  // namespace DuiLib
