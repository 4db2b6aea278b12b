#pragma once
// Drawing helpers for controls and for windows that paint pictures of their own.
#include <string>

#include "UIDefine.h"

namespace DuiLib {

class CPaintManagerUI;

class DUILIB_API CRenderEngine {
public:
    // Draws the rcSource part of a bitmap into rcDest (clipped to rcPaint). With alpha the
    // bitmap is taken as premultiplied 32-bit; fade is the opacity 0..255. Corners, holes
    // and tiling are not supported: the whole source is stretched.
    static void DrawImage(HDC hdc, HBITMAP bitmap, const RECT& rcDest, const RECT& rcPaint,
                          const RECT& rcSource, const RECT& rcCorners, bool alpha, BYTE fade = 255,
                          bool hole = false, bool xTiled = false, bool yTiled = false);
    static void DrawColor(HDC hdc, const RECT& rc, DWORD argb);
    static void DrawBorder(HDC hdc, const RECT& rc, const RECT& sizes, DWORD argb);
    // A dotted one-pixel frame along the edge of rc (opaque colour), only inside rcPaint.
    static void DrawFocusFrame(HDC hdc, const RECT& rc, const RECT& rcPaint, DWORD argb);
    // Draws a picture string of the skin: a bare name or "file='..' dest='..' source='..' fade='..'",
    // where any value may be in double quotes instead.
    static bool DrawImageString(HDC hdc, CPaintManagerUI* manager, const RECT& rcItem,
                                const RECT& rcPaint, LPCTSTR image);
    // The picture string that shows the file at path whatever characters it holds ("='",
    // quotes, spaces, "="): the bare path where it reads back whole, else a quoted "file" value.
    static std::wstring FileImageString(const std::wstring& path);
    // A value of a picture string that reads back unchanged: in single quotes, or in double
    // quotes when it holds a single quote (a Windows path never holds a double quote).
    static std::wstring QuotedImageValue(const std::wstring& value);
    static void DrawText(HDC hdc, CPaintManagerUI* manager, RECT rc, LPCTSTR text, DWORD argb,
                         int font, UINT style);
    // Whether DrawText, given the same, ends a line of the text with an ellipsis: the text is
    // not all shown.
    static bool IsTextShortened(CPaintManagerUI* manager, const RECT& rc, LPCTSTR text, int font, UINT style);
    // Mark-up text: <b>..</b>, <u>..</u>, <c #rrggbb>..</c>, <n> (line break), <y N> (the
    // line starts N pixels below the top of the line before); "\n" breaks lines too.
    // Unknown tags are drawn as text.
    // Returns the height of the laid-out text; scrollY moves it up.
    static int DrawHtmlText(HDC hdc, CPaintManagerUI* manager, RECT rc, LPCTSTR text, DWORD argb,
                            int font, UINT style, int scrollY = 0, bool measureOnly = false);
};

}  // namespace DuiLib
