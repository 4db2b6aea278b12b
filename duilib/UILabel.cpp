#include "UILabel.h"

namespace DuiLib {

LPCTSTR CLabelUI::GetClass() const { return L"LabelUI"; }

LPVOID CLabelUI::GetInterface(LPCTSTR name) {
    if (lstrcmpW(name, L"Label") == 0) return this;
    return CControlUI::GetInterface(name);
}

DWORD CLabelUI::CurrentTextColor() const { return m_enabled ? m_textColor : m_disabledTextColor; }

void CLabelUI::PaintText(HDC hdc) {
    CDuiString text = GetText();
    if (text.IsEmpty()) return;
    RECT rc = {m_rcItem.left + m_textPadding.left, m_rcItem.top + m_textPadding.top,
               m_rcItem.right - m_textPadding.right, m_rcItem.bottom - m_textPadding.bottom};
    DrawControlText(hdc, rc, text, CurrentTextColor(), m_font);
}

LPCTSTR CTextUI::GetClass() const { return L"TextUI"; }

LPVOID CTextUI::GetInterface(LPCTSTR name) {
    if (lstrcmpW(name, L"Text") == 0) return this;
    return CLabelUI::GetInterface(name);
}

}  // namespace DuiLib
