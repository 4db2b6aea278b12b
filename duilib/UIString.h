/*
 * CDuiString wraps a std::wstring and treats every null LPCTSTR as empty text, both when assigning
 * and when comparing. CDuiRect is a RECT with constructors and width and height helpers.
 */
#pragma once
// The library's text and rectangle helpers.
#include <windows.h>
#include <string>

#include "UIExport.h"

namespace DuiLib {

class DUILIB_API CDuiString {
public:
    CDuiString() = default;
    CDuiString(LPCTSTR text) : m_text(text ? text : L"") {}
    CDuiString(const std::wstring& text) : m_text(text) {}

    LPCTSTR GetData() const { return m_text.c_str(); }
    // The pointer lasts only until the string next changes or is destroyed.
    operator LPCTSTR() const { return m_text.c_str(); }
    int GetLength() const { return static_cast<int>(m_text.size()); }
    bool IsEmpty() const { return m_text.empty(); }
    void Empty() { m_text.clear(); }
    const std::wstring& Str() const { return m_text; }

    CDuiString& operator=(LPCTSTR text) { m_text = text ? text : L""; return *this; }
    CDuiString& operator+=(LPCTSTR text) { if (text) m_text += text; return *this; }
    CDuiString& operator+=(const CDuiString& text) { m_text += text.m_text; return *this; }
    CDuiString operator+(LPCTSTR text) const { CDuiString r(*this); r += text; return r; }
    CDuiString operator+(const CDuiString& text) const { CDuiString r(*this); r += text; return r; }
    bool operator==(LPCTSTR text) const { return m_text == (text ? text : L""); }
    bool operator!=(LPCTSTR text) const { return !(*this == text); }
    bool operator==(const CDuiString& text) const { return m_text == text.m_text; }
    bool operator!=(const CDuiString& text) const { return m_text != text.m_text; }
    // Ordinal, case-sensitive order of the code units, usable as a map key.
    bool operator<(const CDuiString& text) const { return m_text < text.m_text; }

    int CompareNoCase(LPCTSTR text) const;
    int Find(LPCTSTR text, int start = 0) const;
    // A count past the end takes the whole text; a negative count gives an empty string.
    CDuiString Left(int count) const { return CDuiString(m_text.substr(0, Clamp(count))); }
    CDuiString Mid(int start, int count = -1) const;
    CDuiString Right(int count) const;
    int Replace(LPCTSTR from, LPCTSTR to);

private:
    // Negative counts become 0 before reaching substr, which would otherwise take them as huge
    // sizes.
    size_t Clamp(int count) const { return count < 0 ? 0 : static_cast<size_t>(count); }
    std::wstring m_text;
};

class DUILIB_API CDuiRect : public RECT {
public:
    CDuiRect() { left = top = right = bottom = 0; }
    CDuiRect(const RECT& rc) { left = rc.left; top = rc.top; right = rc.right; bottom = rc.bottom; }
    CDuiRect(int l, int t, int r, int b) { left = l; top = t; right = r; bottom = b; }
    int GetWidth() const { return right - left; }
    int GetHeight() const { return bottom - top; }
    // Only all four zero counts as null; an empty rectangle such as (5,5,5,5) does not.
    bool IsNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
};

}  // namespace DuiLib
