/*
 * Implements CRenderEngine's drawing: solid fills and borders, bitmaps, skin picture strings,
 * plain text and mark-up text. Picture strings are parsed into an ImageSpec, looked up through the
 * paint manager and drawn with GDI+. Plain text goes through LayOutText, which breaks it with
 * textlayout::BreakLines, shapes each line with ShapedText and shortens it with an ellipsis when
 * needed. DrawText and IsTextShortened both call LayOutText, so the shortened test sees the same
 * lines that drawing does. Mark-up is laid out by HtmlLayout into lines of styled pieces before
 * any are drawn, so measuring and drawing share one pass.
 */
#include "UIRender.h"

#include <objidl.h>
#include <gdiplus.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "GdiHandles.h"
#include "TextUnits.h"
#include "UIManager.h"
#include "UITextLayout.h"
#include "UITextShape.h"
#include "UIUtil.h"

namespace DuiLib {
namespace {

// The alpha byte is dropped: 0x80102030 gives RGB(0x10, 0x20, 0x30), so callers needing
// translucency must handle alpha themselves.
COLORREF ToColorRef(DWORD argb) {
    return RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF);
}

// Values of a picture string: "file='a.png' dest='0,0,10,10'" or just "a.png". A value may be
// in double quotes instead, so that a path with a single quote in it can be given.
struct ImageSpec {
    std::wstring file;
    RECT dest = {0, 0, 0, 0};
    RECT source = {0, 0, 0, 0};
    bool hasDest = false;
    bool hasSource = false;
    BYTE fade = 255;
};

// Where the next "key='" or "key=\"" begins its value, from at on; npos when none does.
size_t FindValueStart(const std::wstring& text, size_t at) {
    // An '=' not followed by a quote is skipped, so "a=b.png" has no value start and is later
    // taken whole as a file name.
    for (size_t eq = text.find(L'=', at); eq != std::wstring::npos; eq = text.find(L'=', eq + 1)) {
        if (eq + 1 < text.size() && (text[eq + 1] == L'\'' || text[eq + 1] == L'"')) return eq;
    }
    return std::wstring::npos;
}

// Without any quoted value the whole text is the file name; otherwise keys run from the end of the
// last value to the '='. Unknown keys are ignored, and a value with no closing quote stops parsing
// while keeping what was read so far.
ImageSpec ParseImageSpec(const std::wstring& text) {
    ImageSpec spec;
    if (FindValueStart(text, 0) == std::wstring::npos) {
        spec.file = text;
        return spec;
    }
    size_t at = 0;
    while (at < text.size()) {
        size_t eq = FindValueStart(text, at);
        if (eq == std::wstring::npos) break;
        // The value ends at the next copy of the quote that opened it, so file="it's.png" yields
        // it's.png.
        size_t close = text.find(text[eq + 1], eq + 2);
        if (close == std::wstring::npos) break;
        // Only leading spaces are trimmed from the key, so the key must touch its '='.
        std::wstring key = text.substr(at, eq - at);
        key.erase(0, key.find_first_not_of(L' '));
        std::wstring value = text.substr(eq + 2, close - eq - 2);
        if (key == L"file") {
            spec.file = value;
        } else if (key == L"dest") {
            spec.dest = util::ParseRect(value.c_str());
            spec.hasDest = true;
        } else if (key == L"source") {
            spec.source = util::ParseRect(value.c_str());
            spec.hasSource = true;
        } else if (key == L"fade") {
            spec.fade = static_cast<BYTE>(_wtoi(value.c_str()));
        }
        // The next key search starts just past the closing quote, so an '=' inside a value is
        // never taken as a key.
        at = close + 1;
    }
    return spec;
}

// Draws the source part of a GDI+ bitmap into dest, clipped to clip, with its alpha scaled by
// fade.
void DrawBitmap(HDC hdc, Gdiplus::Bitmap* bitmap, const RECT& dest, const RECT& source,
                const RECT& clip, BYTE fade) {
    Gdiplus::Graphics graphics(hdc);
    graphics.SetClip(Gdiplus::Rect(clip.left, clip.top, clip.right - clip.left, clip.bottom - clip.top));
    const int dw = dest.right - dest.left, dh = dest.bottom - dest.top;
    const int sw = source.right - source.left, sh = source.bottom - source.top;
    // At 1:1 nearest neighbour keeps pixels exact; only a size change needs bilinear smoothing.
    bool scaled = dw != sw || dh != sh;
    graphics.SetInterpolationMode(scaled ? Gdiplus::InterpolationModeHighQualityBilinear
                                         : Gdiplus::InterpolationModeNearestNeighbor);
    graphics.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
    Gdiplus::ImageAttributes attributes;
    // Tile-flip wrapping makes edge samples mirror the image instead of reading transparent pixels
    // outside it, which would darken scaled edges.
    attributes.SetWrapMode(Gdiplus::WrapModeTileFlipXY);
    if (fade < 255) {
        // Only the alpha row is scaled: fade 128 multiplies each pixel's alpha by about 0.5.
        Gdiplus::ColorMatrix matrix = {{{1, 0, 0, 0, 0},
                                        {0, 1, 0, 0, 0},
                                        {0, 0, 1, 0, 0},
                                        {0, 0, 0, fade / 255.0f, 0},
                                        {0, 0, 0, 0, 1}}};
        attributes.SetColorMatrix(&matrix);
    }
    graphics.DrawImage(bitmap, Gdiplus::Rect(dest.left, dest.top, dw, dh), source.left, source.top, sw,
                       sh, Gdiplus::UnitPixel, &attributes);
}

// One run of text of one style on one line of mark-up.
struct Piece {
    // Characters of one run sharing bold, underline and colour; x is its offset from the line's
    // start, height its tallest character.
    std::wstring text;
    bool bold = false;
    bool underline = false;
    DWORD color = 0;
    int x = 0;
    int width = 0;
    int height = 0;
};

// top is measured from the top of the whole layout; width is the sum of its pieces' widths.
struct Line {
    std::vector<Piece> pieces;
    int top = 0;
    int width = 0;
    int height = 0;
};

// Turns mark-up into lines of styled pieces. Bold and underline are counters, so nested tags close
// correctly. Colours form a stack whose bottom is the base colour.
class HtmlLayout {
public:
    HtmlLayout(HDC hdc, CPaintManagerUI* manager, int font, int maxWidth, bool wrap, DWORD color)
        : m_hdc(hdc), m_manager(manager), m_font(font), m_maxWidth(maxWidth), m_wrap(wrap) {
        m_colors.push_back(color);
        // Starting with one empty line keeps m_lines.back() valid for every later step.
        m_lines.emplace_back();
    }

    // Call once before Lines or Height; the closing FinishLine gives the last line its height.
    void Build(const std::wstring& text) {
        for (size_t i = 0; i < text.size(); ++i) {
            wchar_t c = text[i];
            if (c == L'<') {
                size_t end = text.find(L'>', i);
                // A '<' with no '>' or with an unknown tag falls through and is drawn as text.
                if (end != std::wstring::npos && ApplyTag(text.substr(i + 1, end - i - 1))) {
                    i = end;
                    continue;
                }
            }
            if (c == L'\r') continue;
            if (c == L'\n') {
                NewLine();
                continue;
            }
            const size_t end = CharEnd(text, i);
            AddChar(text.substr(i, end - i));
            // The loop's ++i moves to end, the start of the next character.
            i = end - 1;
        }
        FinishLine();
    }

    const std::vector<Line>& Lines() const { return m_lines; }
    int Height() const {
        const Line& last = m_lines.back();
        return last.top + last.height;
    }

private:
    bool ApplyTag(const std::wstring& tag) {
        if (tag == L"b") { ++m_bold; return true; }
        if (tag == L"/b") { if (m_bold) --m_bold; return true; }
        if (tag == L"u") { ++m_underline; return true; }
        if (tag == L"/u") { if (m_underline) --m_underline; return true; }
        if (tag == L"n") { NewLine(); return true; }
        // The base colour is never popped, so a stray </c> leaves the text its base colour.
        if (tag == L"/c") { if (m_colors.size() > 1) m_colors.pop_back(); return true; }
        if (tag.size() > 2 && tag[0] == L'c' && tag[1] == L' ') {
            m_colors.push_back(util::ParseColor(tag.c_str() + 2));
            return true;
        }
        if (tag.size() > 2 && tag[0] == L'y' && tag[1] == L' ') {
            Line& line = m_lines.back();
            if (m_lines.size() > 1) {
                const Line& before = m_lines[m_lines.size() - 2];
                // The offset is from the previous line's top, not its bottom, and moves every
                // later line since NewLine builds on this top.
                line.top = before.top + _wtoi(tag.c_str() + 2);
            } else {
                line.top = _wtoi(tag.c_str() + 2);
            }
            return true;
        }
        return false;
    }

    // One character: a surrogate pair comes whole, so that no line breaks between its halves.
    void AddChar(const std::wstring& c) {
        const SIZE size = Measure(c);
        Line* line = &m_lines.back();
        // A line with no pieces never wraps, so a character wider than maxWidth still gets a line
        // of its own instead of looping.
        if (m_wrap && !line->pieces.empty() && line->width + size.cx > m_maxWidth) {
            NewLine();
            line = &m_lines.back();
        }
        Piece* piece = line->pieces.empty() ? nullptr : &line->pieces.back();
        // A change of bold, underline or colour starts a new piece at the line's current width.
        if (!piece || piece->bold != (m_bold > 0) || piece->underline != (m_underline > 0) ||
            piece->color != m_colors.back()) {
            line->pieces.emplace_back();
            piece = &line->pieces.back();
            piece->bold = m_bold > 0;
            piece->underline = m_underline > 0;
            piece->color = m_colors.back();
            piece->x = line->width;
        }
        piece->text += c;
        piece->width += size.cx;
        if (size.cy > piece->height) piece->height = size.cy;
        line->width += size.cx;
        if (size.cy > line->height) line->height = size.cy;
    }

    SIZE Measure(const std::wstring& c) {
        // The cache key holds the font handle, so bold and underlined sizes of the same character
        // are kept apart.
        HFONT font = m_manager->GetFont(m_font, m_bold > 0, m_underline > 0);
        auto known = m_sizes.find({font, c});
        if (known != m_sizes.end()) return known->second;
        HGDIOBJ old = SelectObject(m_hdc, font);
        const SIZE size = ShapedText(m_hdc, c).Size();
        SelectObject(m_hdc, old);
        m_sizes[{font, c}] = size;
        return size;
    }

    void FinishLine() {
        Line& line = m_lines.back();
        // A line with no characters takes the font's height, so blank lines keep their space.
        if (line.height == 0) line.height = m_manager->GetFontHeight(m_font);
    }

    void NewLine() {
        FinishLine();
        const Line& last = m_lines.back();
        Line next;
        // Lines stack directly below one another unless a <y> tag moves one.
        next.top = last.top + last.height;
        m_lines.push_back(next);
    }

    HDC m_hdc;
    CPaintManagerUI* m_manager;
    int m_font;
    int m_maxWidth;
    bool m_wrap;
    int m_bold = 0;
    int m_underline = 0;
    std::vector<DWORD> m_colors;
    std::vector<Line> m_lines;
    // Texts repeat their characters; shaping each one once keeps long texts quick.
    std::map<std::pair<HFONT, std::wstring>, SIZE> m_sizes;
};

// Shortens a line that is wider than width, as drawn, to its first characters and "...".
// The cut comes from the widths of its characters; the shortened text is then measured as it
// will be drawn (shaping may set its last character and the dots differently), and gives up
// one more character while it is still too wide. shaped ends up holding the shortened line.
void ShortenWithEllipsis(HDC hdc, std::wstring& line, const std::vector<int>& advances, int width,
                         std::optional<ShapedText>& shaped) {
    const std::wstring dots = L"...";
    const std::wstring whole = line;
    size_t keep = textlayout::EllipsisKeep(whole, advances, width, ShapedText(hdc, dots).Size().cx);
    // When the advances say the line fits but the shaped line does not, one character is dropped
    // to start.
    if (keep == whole.size() && keep > 0) keep = CharStopAtOrBefore(whole, keep - 1);
    while (true) {
        line = whole.substr(0, keep) + dots;
        shaped.emplace(hdc, line);
        // Ends at keep 0 at the latest, where the line is just "..."; e.g. "abcdef" at keep 4
        // tries "abcd..." and then "abc...".
        if (keep == 0 || shaped->Size().cx <= width) return;
        keep = CharStopAtOrBefore(whole, keep - 1);
    }
}

// Lays a plain text out in rc as DrawText draws it, with the font selected into hdc, and hands
// each line that shows to place: shaped, where it starts, and whether an ellipsis shortened it.
void LayOutText(HDC hdc, const RECT& rc, const std::wstring& whole, UINT style,
                const std::function<void(const ShapedText& line, int left, int top, bool shortened)>& place) {
    // Any line feed turns off single-line mode, so vertical centring and bottom alignment no
    // longer apply.
    if (whole.find(L'\n') != std::wstring::npos) style &= ~static_cast<UINT>(DT_SINGLELINE);
    const bool single = (style & DT_SINGLELINE) != 0;
    const int width = rc.right - rc.left;
    const ShapedText wholeShaped(hdc, whole);
    const bool wrap = !single && (style & DT_WORDBREAK);
    // Only wrapping needs the width of each character here.
    const std::vector<textlayout::LineRange> lines =
        textlayout::BreakLines(whole, wrap ? wholeShaped.Advances() : std::vector<int>(), width, wrap);
    TEXTMETRICW metrics = {};
    GetTextMetricsW(hdc, &metrics);
    // Each line advances by tmHeight of the selected font.
    const int lineHeight = metrics.tmHeight;
    int top = rc.top;
    // As with DrawTextW, the vertical alignment is that of a single line.
    if (single && (style & DT_VCENTER)) top += (rc.bottom - rc.top - lineHeight) / 2;
    else if (single && (style & DT_BOTTOM)) top = rc.bottom - lineHeight;
    for (const textlayout::LineRange& range : lines) {
        // An edit control shows no partly visible last line.
        if ((style & DT_EDITCONTROL) && top > rc.top && top + lineHeight > rc.bottom) break;
        std::wstring line = whole.substr(range.begin, range.end - range.begin);
        // A text that stays one whole line is drawn as it was shaped above, not shaped again.
        std::optional<ShapedText> lineShaped;
        // lineShaped also receives the shortened line below, so it must outlive shaped's use.
        const ShapedText* shaped = line == whole ? &wholeShaped : &lineShaped.emplace(hdc, line);
        const bool shortened = (style & DT_END_ELLIPSIS) && shaped->Size().cx > width;
        if (shortened) {
            ShortenWithEllipsis(hdc, line, shaped->Advances(), width, lineShaped);
            shaped = &*lineShaped;
        }
        int left = rc.left;
        // Centring example: width 100 and a line of 60 give left = rc.left + 20.
        if (style & DT_CENTER) left += (width - shaped->Size().cx) / 2;
        else if (style & DT_RIGHT) left = rc.right - shaped->Size().cx;
        place(*shaped, left, top, shortened);
        top += lineHeight;
        // Lines past the bottom are never placed; a partly visible last line still is, unless
        // DT_EDITCONTROL is set.
        if (top >= rc.bottom) break;
    }
}

}  // namespace

// Corners, hole and tiling parameters are ignored; the whole source part is stretched over rcDest.
void CRenderEngine::DrawImage(HDC hdc, HBITMAP bitmap, const RECT& rcDest, const RECT& rcPaint,
                              const RECT& rcSource, const RECT&, bool alpha, BYTE fade, bool, bool,
                              bool) {
    if (!hdc || !bitmap) return;
    RECT clip;
    if (!util::Intersect(clip, rcDest, rcPaint)) return;
    UniqueDc sourceDc(CreateCompatibleDC(hdc));
    // sourceDc and selected are released on return, so early returns need no cleanup.
    if (!sourceDc) return;
    HDC source = sourceDc.get();
    SelectedObject selected(source, bitmap);
    // SaveDC/RestoreDC undo the added clip, leaving the caller's clip region as it was.
    int saved = SaveDC(hdc);
    IntersectClipRect(hdc, clip.left, clip.top, clip.right, clip.bottom);
    const int dw = rcDest.right - rcDest.left, dh = rcDest.bottom - rcDest.top;
    const int sw = rcSource.right - rcSource.left, sh = rcSource.bottom - rcSource.top;
    if (alpha || fade < 255) {
        // fade is the constant alpha; with alpha set the bitmap's own per-pixel alpha is used as
        // premultiplied.
        BLENDFUNCTION blend = {AC_SRC_OVER, 0, fade, static_cast<BYTE>(alpha ? AC_SRC_ALPHA : 0)};
        GdiAlphaBlend(hdc, rcDest.left, rcDest.top, dw, dh, source, rcSource.left, rcSource.top, sw, sh,
                      blend);
    } else {
        // HALFTONE gives averaged colours when StretchBlt shrinks the bitmap.
        SetStretchBltMode(hdc, HALFTONE);
        StretchBlt(hdc, rcDest.left, rcDest.top, dw, dh, source, rcSource.left, rcSource.top, sw, sh,
                   SRCCOPY);
    }
    RestoreDC(hdc, saved);
}

// Alpha 0 draws nothing, 255 uses a plain GDI fill, and anything between is blended through GDI+.
void CRenderEngine::DrawColor(HDC hdc, const RECT& rc, DWORD argb) {
    BYTE alpha = static_cast<BYTE>(argb >> 24);
    if (alpha == 0) return;
    if (alpha == 255) {
        SetDCBrushColor(hdc, ToColorRef(argb));
        FillRect(hdc, &rc, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
        return;
    }
    Gdiplus::Graphics graphics(hdc);
    Gdiplus::SolidBrush brush{Gdiplus::Color(argb)};
    graphics.FillRectangle(&brush, static_cast<INT>(rc.left), static_cast<INT>(rc.top),
                           static_cast<INT>(rc.right - rc.left), static_cast<INT>(rc.bottom - rc.top));
}

void CRenderEngine::DrawBorder(HDC hdc, const RECT& rc, const RECT& sizes, DWORD argb) {
    if ((argb >> 24) == 0) return;
    // Left, top, right and bottom strips are filled separately, so each corner is covered by two
    // strips.
    DrawColor(hdc, RECT{rc.left, rc.top, rc.left + sizes.left, rc.bottom}, argb);
    DrawColor(hdc, RECT{rc.left, rc.top, rc.right, rc.top + sizes.top}, argb);
    DrawColor(hdc, RECT{rc.right - sizes.right, rc.top, rc.right, rc.bottom}, argb);
    DrawColor(hdc, RECT{rc.left, rc.bottom - sizes.bottom, rc.right, rc.bottom}, argb);
}

// Dots fall where x + y is even; e.g. rc (0,0,4,3) dots the top row at x = 0 and 2, and the bottom
// row at 0 and 2.
void CRenderEngine::DrawFocusFrame(HDC hdc, const RECT& rc, const RECT& rcPaint, DWORD argb) {
    const COLORREF color = ToColorRef(argb);
    auto dot = [&](LONG x, LONG y) {
        // SetPixelV does not check rcPaint, so each dot is tested against it here.
        if (((x + y) & 1) == 0 && x >= rcPaint.left && x < rcPaint.right && y >= rcPaint.top && y < rcPaint.bottom)
            SetPixelV(hdc, x, y, color);
    };
    for (LONG x = rc.left; x < rc.right; ++x) {
        dot(x, rc.top);
        dot(x, rc.bottom - 1);
    }
    // The side columns skip the top and bottom rows, which the first loop drew.
    for (LONG y = rc.top + 1; y < rc.bottom - 1; ++y) {
        dot(rc.left, y);
        dot(rc.right - 1, y);
    }
}

std::wstring CRenderEngine::FileImageString(const std::wstring& path) {
    // The same test as the parser's: a path without a value start is taken whole.
    return FindValueStart(path, 0) == std::wstring::npos ? path : L"file=" + QuotedImageValue(path);
}

std::wstring CRenderEngine::QuotedImageValue(const std::wstring& value) {
    // A value holding a single quote is wrapped in double quotes, since the parser ends it at the
    // next matching quote.
    const wchar_t quote = value.find(L'\'') == std::wstring::npos ? L'\'' : L'"';
    return quote + value + quote;
}

bool CRenderEngine::DrawImageString(HDC hdc, CPaintManagerUI* manager, const RECT& rcItem,
                                    const RECT& rcPaint, LPCTSTR image) {
    // false means nothing could be drawn: no manager, no text, or an unknown image. A picture that
    // is found but clipped away still returns true.
    if (!manager || !image || !*image) return false;
    ImageSpec spec = ParseImageSpec(image);
    const TImageInfo* info = manager->GetImage(spec.file.c_str());
    if (!info) return false;
    RECT dest = rcItem;
    if (spec.hasDest) {
        // dest in the string is relative to rcItem's top-left corner, not an absolute rectangle.
        dest = RECT{rcItem.left + spec.dest.left, rcItem.top + spec.dest.top, rcItem.left + spec.dest.right,
                    rcItem.top + spec.dest.bottom};
    }
    // Without source the whole image is used.
    RECT source = spec.hasSource ? spec.source : RECT{0, 0, info->width, info->height};
    RECT clip;
    // clip becomes rcItem ∩ rcPaint ∩ dest.
    if (!util::Intersect(clip, rcItem, rcPaint) || !util::Intersect(clip, clip, dest)) return true;
    Gdiplus::Bitmap* frame = info->bitmap;
    if (info->frames.size() > 1 && info->frameDelay > 0) {
        // The frame follows the clock, so every window showing the picture agrees.
        const ULONGLONG step = GetTickCount64() / static_cast<ULONGLONG>(info->frameDelay);
        // Example: frameDelay 100 and a tick count of 1250 give step 12, which with 4 frames picks
        // frame 0.
        frame = info->frames[static_cast<size_t>(step % info->frames.size())];
        // The clipped area is reported to the manager whenever an animated frame is drawn.
        manager->NoteAnimation(clip);
    }
    DrawBitmap(hdc, frame, dest, source, clip, spec.fade);
    return true;
}

void CRenderEngine::DrawText(HDC hdc, CPaintManagerUI* manager, RECT rc, LPCTSTR text, DWORD argb,
                             int font, UINT style) {
    if (!text || !*text || !manager) return;
    HGDIOBJ old = SelectObject(hdc, manager->GetFont(font));
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, ToColorRef(argb));
    // The clip is saved after the font is selected, and RestoreDC runs before the old font is
    // reselected.
    const int saved = SaveDC(hdc);
    IntersectClipRect(hdc, rc.left, rc.top, rc.right, rc.bottom);
    LayOutText(hdc, rc, text, style, [](const ShapedText& line, int left, int top, bool) { line.Draw(left, top); });
    RestoreDC(hdc, saved);
    SelectObject(hdc, old);
}

bool CRenderEngine::IsTextShortened(CPaintManagerUI* manager, const RECT& rc, LPCTSTR text, int font,
                                    UINT style) {
    // Only DT_END_ELLIPSIS can shorten a line, so without it the answer is false at once.
    if (!text || !*text || !manager || !(style & DT_END_ELLIPSIS)) return false;
    // Measured on the screen: the window's paint buffer is of the same kind.
    WindowDc screen(nullptr);
    if (!screen) return false;
    SelectedObject selected(screen.get(), manager->GetFont(font));
    bool shortened = false;
    LayOutText(screen.get(), rc, text, style,
               [&shortened](const ShapedText&, int, int, bool cut) { shortened = shortened || cut; });
    return shortened;
}

int CRenderEngine::DrawHtmlText(HDC hdc, CPaintManagerUI* manager, RECT rc, LPCTSTR text, DWORD argb,
                                int font, UINT style, int scrollY, bool measureOnly) {
    // An empty text still yields the height of one line, from FinishLine.
    if (!text || !manager) return 0;
    // Layout is measured on hdc itself, so measureOnly must be given the same kind of DC that
    // drawing will use.
    HtmlLayout layout(hdc, manager, font, rc.right - rc.left, (style & DT_WORDBREAK) != 0, argb);
    layout.Build(text);
    const int height = layout.Height();
    if (measureOnly) return height;
    int top = rc.top - scrollY;
    // Vertical alignment moves the whole block; with DT_VCENTER, a text taller than rc starts
    // above rc.top.
    if (style & DT_VCENTER) top += (rc.bottom - rc.top - height) / 2;
    else if (style & DT_BOTTOM) top += rc.bottom - rc.top - height;
    int saved = SaveDC(hdc);
    IntersectClipRect(hdc, rc.left, rc.top, rc.right, rc.bottom);
    SetBkMode(hdc, TRANSPARENT);
    for (const Line& line : layout.Lines()) {
        int left = rc.left;
        if (style & DT_CENTER) left += (rc.right - rc.left - line.width) / 2;
        else if (style & DT_RIGHT) left += rc.right - rc.left - line.width;
        for (const Piece& piece : line.pieces) {
            HGDIOBJ old = SelectObject(hdc, manager->GetFont(font, piece.bold, piece.underline));
            SetTextColor(hdc, ToColorRef(piece.color));
            // Pieces sit on the line's bottom: line height 20 and piece height 16 place the piece
            // 4 pixels below the line's top.
            ShapedText(hdc, piece.text).Draw(left + piece.x, top + line.top + line.height - piece.height);
            SelectObject(hdc, old);
        }
    }
    RestoreDC(hdc, saved);
    return height;
}

}  // namespace DuiLib
