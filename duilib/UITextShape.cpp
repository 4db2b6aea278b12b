#include "UITextShape.h"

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
    if (m_analysis && !advances.empty()) ScriptStringGetLogicalWidths(m_analysis, advances.data());
    return advances;
}

void ShapedText::Draw(int x, int y, const RECT* clip) const {
    if (m_analysis) ScriptStringOut(m_analysis, x, y, clip ? ETO_CLIPPED : 0, clip, 0, 0, FALSE);
}

}  // namespace DuiLib
