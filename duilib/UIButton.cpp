/*
 * Painting and input state for two controls. CButtonUI tracks hot and pushed from mouse events and
 * picks a background colour, image and text colour by state. COptionUI adds a selected state that
 * overrides those choices, keeps one option of a group selected and switches a bound tab layout
 * page. Mouse events only change state and repaint; the click is sent from Activate. In every
 * colour choice, a value of 0 counts as not set.
 */
#include "UIButton.h"

#include "UIContainer.h"
#include "UIManager.h"
#include "UIRender.h"
#include "UIUtil.h"

namespace DuiLib {

LPCTSTR CButtonUI::GetClass() const { return L"ButtonUI"; }

LPVOID CButtonUI::GetInterface(LPCTSTR name) {
    if (lstrcmpW(name, L"Button") == 0) return this;
    return CLabelUI::GetInterface(name);
}

bool CButtonUI::Activate() {
    if (!CControlUI::Activate()) return false;
    // Last: the window's handler may destroy this control.
    if (m_manager) m_manager->SendNotify(this, L"click");
    return true;
}

void CButtonUI::DoEvent(TEventUI& event) {
    switch (event.Type) {
        case UIEVENT_MOUSEENTER: m_hot = true; break;
        case UIEVENT_MOUSELEAVE: m_hot = false; m_pushed = false; break;
        case UIEVENT_BUTTONDOWN:
        case UIEVENT_DBLCLICK: m_pushed = true; break;
        case UIEVENT_BUTTONUP: m_pushed = false; break;
        // Other events go to the label and return here, so they cause no repaint of their own.
        default: CLabelUI::DoEvent(event); return;
    }
    Invalidate();
}

void CButtonUI::SetAttribute(LPCTSTR name, LPCTSTR value) {
    const std::wstring key(name);
    if (key == L"normalimage") m_normalImage = value;
    else if (key == L"hotimage") m_hotImage = value;
    else if (key == L"pushedimage") m_pushedImage = value;
    else if (key == L"disabledimage") m_disabledImage = value;
    else if (key == L"foreimage") m_foreImage = value;
    else if (key == L"hotforeimage") m_hotForeImage = value;
    else if (key == L"hottextcolor") m_hotTextColor = util::ParseColor(value);
    else if (key == L"pushedtextcolor") m_pushedTextColor = util::ParseColor(value);
    else if (key == L"hotbkcolor") m_hotBkColor = util::ParseColor(value);
    else if (key == L"focusbkcolor") m_focusBkColor = util::ParseColor(value);
    else if (key == L"pushedbkcolor") m_pushedBkColor = util::ParseColor(value);
    else if (key == L"disabledbkcolor") m_disabledBkColor = util::ParseColor(value);
    else CLabelUI::SetAttribute(name, value);
}

void CButtonUI::PaintBkColor(HDC hdc) {
    DWORD color = m_bkColor;
    // Checked in the order disabled, pushed, hot, focus mark: the first state with a colour set
    // wins, else the plain background. Nothing is drawn when that is 0 too.
    if (!m_enabled && m_disabledBkColor) color = m_disabledBkColor;
    else if (m_enabled && m_pushed && m_pushedBkColor) color = m_pushedBkColor;
    else if (m_enabled && (m_hot || m_pushed) && m_hotBkColor) color = m_hotBkColor;
    // A menu item chosen with the arrow keys is shown as the mouse would show it.
    else if (m_focusBkColor && m_manager && m_manager->IsFocusMarked(this)) color = m_focusBkColor;
    if (color) CRenderEngine::DrawColor(hdc, m_rcPaint, color);
}

void CButtonUI::PaintStatusImage(HDC hdc) {
    const CDuiString* image = &m_normalImage;
    // A disabled button without a disabled image still shows its normal image.
    if (!m_enabled) {
        if (!m_disabledImage.IsEmpty()) image = &m_disabledImage;
    } else if (m_pushed && !m_pushedImage.IsEmpty()) {
        image = &m_pushedImage;
    } else if ((m_hot || m_pushed) && !m_hotImage.IsEmpty()) {
        image = &m_hotImage;
    }
    if (!image->IsEmpty()) DrawImage(hdc, *image);
    // The hot fore image needs the mouse over the button; being pushed alone does not show it.
    const CDuiString& fore = m_enabled && m_hot && !m_hotForeImage.IsEmpty() ? m_hotForeImage : m_foreImage;
    if (!fore.IsEmpty()) DrawImage(hdc, fore);
}

void CButtonUI::PaintBorder(HDC hdc) {
    CLabelUI::PaintBorder(hdc);
    if (!m_manager || !m_manager->IsFocusMarked(this)) return;
    // A dotted frame inside the edge, in the text's colour, which stands out on the button.
    const int inset = 3;
    // With an inset of 3, an item at (0, 0, 100, 30) gets its frame at (3, 3, 97, 27).
    const RECT mark = {m_rcItem.left + inset, m_rcItem.top + inset, m_rcItem.right - inset, m_rcItem.bottom - inset};
    CRenderEngine::DrawFocusFrame(hdc, mark, m_rcPaint, CurrentTextColor());
}

DWORD CButtonUI::CurrentTextColor() const {
    // Disabled text takes its own colour even when that colour is 0, unlike the other states.
    if (!m_enabled) return m_disabledTextColor;
    if (m_pushed && m_pushedTextColor) return m_pushedTextColor;
    if ((m_hot || m_pushed) && m_hotTextColor) return m_hotTextColor;
    return m_textColor;
}

LPCTSTR COptionUI::GetClass() const { return L"OptionUI"; }

LPVOID COptionUI::GetInterface(LPCTSTR name) {
    if (lstrcmpW(name, L"Option") == 0) return this;
    return CButtonUI::GetInterface(name);
}

void COptionUI::Selected(bool selected, bool notify) {
    // An unchanged state sends no notification and touches neither the group nor the bound tab.
    if (m_selected == selected) return;
    m_selected = selected;
    if (selected && m_manager && !m_group.IsEmpty()) {
        for (CControlUI* control : m_manager->GetOptionGroup(m_group)) {
            // Members of the group that are not options yield null from GetInterface and are
            // skipped.
            COptionUI* other = static_cast<COptionUI*>(control->GetInterface(L"Option"));
            if (other && other != this && other->IsSelected()) other->Selected(false, notify);
        }
    }
    if (selected) SelectBoundTab();
    Invalidate();
    if (notify && m_manager) m_manager->SendNotify(this, L"selectchanged");
}

bool COptionUI::Activate() {
    if (!CButtonUI::Activate()) return false;
    // Outside a group a click toggles; inside one it only selects, so clicking the selected member
    // changes nothing, since Selected returns early.
    Selected(m_group.IsEmpty() ? !m_selected : true);
    return true;
}

void COptionUI::DoInit() {
    // An option marked selected by its attribute switches its bound page once the control is set
    // up.
    if (m_selected) SelectBoundTab();
}

void COptionUI::SelectBoundTab() {
    // An index left at -1 (no bindtabindex), or no bindtablayout name, means there is no bound
    // page.
    if (!m_manager || m_boundTab.IsEmpty() || m_boundTabIndex < 0) return;
    CControlUI* control = m_manager->FindControl(m_boundTab);
    if (auto* tab = control ? static_cast<CTabLayoutUI*>(control->GetInterface(L"TabLayout")) : nullptr) {
        tab->SelectItem(m_boundTabIndex);
    }
}

void COptionUI::SetAttribute(LPCTSTR name, LPCTSTR value) {
    const std::wstring key(name);
    if (key == L"group") m_group = value;
    else if (key == L"selected") m_selected = util::ParseBool(value);
    else if (key == L"selectedimage") m_selectedImage = value;
    else if (key == L"selectedhotimage") m_selectedHotImage = value;
    else if (key == L"selectedtextcolor") m_selectedTextColor = util::ParseColor(value);
    else if (key == L"selectedbkcolor") m_selectedBkColor = util::ParseColor(value);
    else if (key == L"bindtablayout") m_boundTab = value;
    else if (key == L"bindtabindex") m_boundTabIndex = _wtoi(value);
    else CButtonUI::SetAttribute(name, value);
}

void COptionUI::PaintBkColor(HDC hdc) {
    // The selected colour wins over every button state, disabled included.
    if (m_selected && m_selectedBkColor) {
        CRenderEngine::DrawColor(hdc, m_rcPaint, m_selectedBkColor);
        return;
    }
    CButtonUI::PaintBkColor(hdc);
}

void COptionUI::PaintStatusImage(HDC hdc) {
    if (!m_selected || m_selectedImage.IsEmpty()) {
        CButtonUI::PaintStatusImage(hdc);
        return;
    }
    // Selected painting uses the plain fore image only; the hot fore image is not shown while
    // selected.
    const bool hot = m_enabled && (IsHot() || IsPushed()) && !m_selectedHotImage.IsEmpty();
    DrawImage(hdc, hot ? m_selectedHotImage : m_selectedImage);
    if (!m_foreImage.IsEmpty()) DrawImage(hdc, m_foreImage);
}

DWORD COptionUI::CurrentTextColor() const {
    // The selected text colour applies only when enabled, so a disabled selected option shows the
    // disabled colour.
    if (m_enabled && m_selected && m_selectedTextColor) return m_selectedTextColor;
    return CButtonUI::CurrentTextColor();
}

}  // namespace DuiLib
