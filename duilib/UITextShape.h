#pragma once
// A run of text shaped by Uniscribe (library-internal). Unlike TextOutW and DrawTextW, which
// under Wine draw each half of a surrogate pair as a character of its own, it draws a pair as
// one character, and takes it from another face when the selected font lacks it, as the native
// edit controls do.
#include <windows.h>
#include <usp10.h>

#include <string>
#include <vector>

namespace DuiLib {

class ShapedText {
public:
    // Shapes with the font selected into hdc; an empty text is drawn as nothing.
    ShapedText(HDC hdc, const wchar_t* text, int length);
    ShapedText(HDC hdc, const std::wstring& text) : ShapedText(hdc, text.c_str(), static_cast<int>(text.size())) {}
    ~ShapedText();
    ShapedText(const ShapedText&) = delete;
    ShapedText& operator=(const ShapedText&) = delete;

    SIZE Size() const;
    // The width of each code unit, as the text's lines are laid out from; together they make
    // the drawn width.
    std::vector<int> Advances() const;
    // Draws at (x, y); the caller clips (Uniscribe's own clipping is not kept to everywhere).
    void Draw(int x, int y) const;

private:
    SCRIPT_STRING_ANALYSIS m_analysis = nullptr;
    int m_length = 0;
};

}  // namespace DuiLib
