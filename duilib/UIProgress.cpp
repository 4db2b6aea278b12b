/*
 * Draws a progress bar on top of a label by filling the share of its width that the value covers
 * between min and max, with a fore image or a fore colour.
 */
#include "UIProgress.h"

#include <algorithm>

#include "UIRender.h"
#include "UIUtil.h"

namespace DuiLib {

LPCTSTR CProgressUI::GetClass() const { return L"ProgressUI"; }

LPVOID CProgressUI::GetInterface(LPCTSTR name) {
    if (lstrcmpW(name, L"Progress") == 0) return this;
    return CLabelUI::GetInterface(name);
}

void CProgressUI::SetValue(int value) {
    // Clamps into [m_min, m_max] (with 0..100, 150 becomes 100), and skips the repaint when
    // nothing changed.
    value = std::max(m_min, std::min(value, m_max));
    if (value == m_value) return;
    m_value = value;
    Invalidate();
}

void CProgressUI::SetAttribute(LPCTSTR name, LPCTSTR value) {
    const std::wstring key(name);
    if (key == L"min") m_min = _wtoi(value);
    else if (key == L"max") m_max = _wtoi(value);
    else if (key == L"value") m_value = _wtoi(value);
    else if (key == L"forecolor") m_foreColor = util::ParseColor(value);
    else if (key == L"foreimage") m_foreImage = value;
    else CLabelUI::SetAttribute(name, value);
}

void CProgressUI::PaintStatusImage(HDC hdc) {
    // An empty or inverted range draws no bar and avoids dividing by zero.
    if (m_max <= m_min) return;
    RECT fore = m_rcItem;
    // Width 200, range 0..100, value 25: 200 * 25 / 100 = 50 pixels filled.
    fore.right = fore.left + (m_rcItem.right - m_rcItem.left) * (m_value - m_min) / (m_max - m_min);
    if (fore.right <= fore.left) return;
    if (!m_foreImage.IsEmpty()) {
        // Narrows the paint clip to the filled part so the image shows only there, then restores
        // it.
        RECT saved = m_rcPaint;
        util::Intersect(m_rcPaint, m_rcPaint, fore);
        DrawImage(hdc, m_foreImage);
        m_rcPaint = saved;
        return;
    }
    RECT clip;
    if (util::Intersect(clip, fore, m_rcPaint)) CRenderEngine::DrawColor(hdc, clip, m_foreColor);
}

}  // namespace DuiLib
