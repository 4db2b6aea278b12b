/*
 * Draws label text inside the item rectangle minus the text padding, in the enabled or disabled
 * colour. It also builds a tooltip that shows the whole text when the drawn text is shortened.
 */
#include "UILabel.h"

#include "UIRender.h"

namespace DuiLib {

LPCTSTR CLabelUI::GetClass() const { return L"LabelUI"; }

LPVOID CLabelUI::GetInterface(LPCTSTR name) {
    if (lstrcmpW(name, L"Label") == 0) return this;
    return CControlUI::GetInterface(name);
}

// Chosen by the enabled flag alone.
DWORD CLabelUI::CurrentTextColor() const { return m_enabled ? m_textColor : m_disabledTextColor; }

RECT CLabelUI::TextRect() const {
    return RECT{m_rcItem.left + m_textPadding.left, m_rcItem.top + m_textPadding.top,
                m_rcItem.right - m_textPadding.right, m_rcItem.bottom - m_textPadding.bottom};
}

void CLabelUI::PaintText(HDC hdc) {
    CDuiString text = GetText();
    // Empty text draws nothing.
    if (text.IsEmpty()) return;
    DrawControlText(hdc, TextRect(), text, CurrentTextColor(), m_font);
}

CDuiString CLabelUI::GetLabelToolTip() const {
    const CDuiString text = GetText();
    // Mark-up is never shortened.
    if (m_showHtml || !CRenderEngine::IsTextShortened(m_manager, TextRect(), text, m_font, m_textStyle)) {
        return m_toolTip;
    }
    if (m_toolTip.IsEmpty() || m_toolTip == text) return text;
    return text + L"\r\n" + m_toolTip;
}

LPCTSTR CTextUI::GetClass() const { return L"TextUI"; }

LPVOID CTextUI::GetInterface(LPCTSTR name) {
    if (lstrcmpW(name, L"Text") == 0) return this;
    return CLabelUI::GetInterface(name);
}

}  // namespace DuiLib
