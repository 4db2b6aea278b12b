#include "UITextShape.h"

#include <cstdlib>

namespace DuiLib {

ShapedText::ShapedText(HDC hdc, const wchar_t* text, int length) : m_length(length) {
    if (length <= 0) return;
    // The glyph buffer Uniscribe asks for: one and a half per character and some more.
    const int glyphs = length + length / 2 + 16;
    if (FAILED(ScriptStringAnalyse(hdc, text, length, glyphs, -1, SSA_GLYPHS | SSA_FALLBACK, 0, nullptr, nullptr,
                                   nullptr, nullptr, nullptr, &m_analysis))) {
        m_analysis = nullptr;
    }
}

ShapedText::~ShapedText() {
    if (m_analysis) ScriptStringFree(&m_analysis);
}

SIZE ShapedText::Size() const {
    const SIZE* size = m_analysis ? ScriptString_pSize(m_analysis) : nullptr;
    return size ? *size : SIZE{0, 0};
}

std::vector<int> ShapedText::Advances() const {
    std::vector<int> advances(static_cast<size_t>(m_length > 0 ? m_length : 0), 0);
    if (!m_analysis) return advances;
    // The distance between the caret's two edges of each code unit. The logical widths share
    // a cluster's width among its code units rounding down, so that each emoji (two units)
    // lost a pixel and a line of them was drawn wider than it was laid out.
    for (int i = 0; i < m_length; ++i) {
        int leading = 0, trailing = 0;
        if (SUCCEEDED(ScriptStringCPtoX(m_analysis, i, FALSE, &leading)) &&
            SUCCEEDED(ScriptStringCPtoX(m_analysis, i, TRUE, &trailing))) {
            advances[static_cast<size_t>(i)] = std::abs(trailing - leading);
        }
    }
    return advances;
}

void ShapedText::Draw(int x, int y) const {
    if (m_analysis) ScriptStringOut(m_analysis, x, y, 0, nullptr, 0, 0, FALSE);
}

}  // namespace DuiLib
