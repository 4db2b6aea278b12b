/*
 * Splits text into line ranges and finds ellipsis cuts using per-code-unit advances. BreakLines
 * cuts at each line feed and, when wrapping, hands each paragraph to WrapParagraph, which tracks
 * the last allowed break and cuts there once a non-blank character would overflow. Steps always go
 * by CharEnd, so surrogate pairs stay whole.
 */
#include "UITextLayout.h"

#include <cstdint>

#include "TextUnits.h"

namespace DuiLib {
namespace textlayout {
namespace {

// 0x3000 is the ideographic space.
bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t' || c == 0x3000; }

std::uint32_t CodePointAt(const std::wstring& text, size_t at) {
    if (!IsSurrogatePairAt(text, at)) return text[at];
    // Standard surrogate decoding: D83D DE00 gives 0x1F600.
    return 0x10000 + ((static_cast<std::uint32_t>(text[at]) - 0xD800) << 10) + (text[at + 1] - 0xDC00);
}

// Ideographs, kana, hangul, full-width forms and everything beyond the first plane (emoji
// among them) stand alone: a line may break on either side of one.
bool StandsAlone(std::uint32_t code) {
    return (code >= 0x2E80 && code <= 0xD7FF) || (code >= 0xF900 && code <= 0xFAFF) ||
           (code >= 0xFE30 && code <= 0xFFEF) || code >= 0x10000;
}

int Width(const std::vector<int>& advances, size_t begin, size_t end) {
    int width = 0;
    // Stops at advances.size(), so empty advances measure every range as 0.
    for (size_t i = begin; i < end && i < advances.size(); ++i) width += advances[i];
    return width;
}

size_t TrimBlanks(const std::wstring& text, size_t begin, size_t end) {
    while (end > begin && IsBlank(text[end - 1])) --end;
    return end;
}

// Whether a line may begin at `at`, which starts a character after `previous`.
bool MayBreakBefore(const std::wstring& text, size_t previous, size_t at) {
    return IsBlank(text[previous]) || StandsAlone(CodePointAt(text, previous)) ||
           StandsAlone(CodePointAt(text, at));
}

void WrapParagraph(const std::wstring& text, const std::vector<int>& advances, int maxWidth, size_t begin,
                   size_t end, std::vector<LineRange>& lines) {
    size_t lineStart = begin;
    // A break is never recorded at the line's start, so 0 cannot be mistaken for a real break.
    size_t lastBreak = 0;  // 0: none on this line yet (a break is never at the line's start)
    size_t previous = begin;
    int width = 0;
    for (size_t at = begin; at < end; at = CharEnd(text, at)) {
        const size_t next = CharEnd(text, at);
        if (at > lineStart) {
            if (!IsBlank(text[at]) && MayBreakBefore(text, previous, at)) lastBreak = at;
            const int charWidth = Width(advances, at, next);
            // Blanks never force a wrap; they may overflow and are trimmed from the line's end.
            if (!IsBlank(text[at]) && width + charWidth > maxWidth) {
                const size_t cut = lastBreak > lineStart ? lastBreak : at;
                lines.push_back({lineStart, TrimBlanks(text, lineStart, cut)});
                lineStart = cut;
                lastBreak = 0;
                // The new line already holds the characters from cut up to at, so its width
                // restarts with them.
                width = Width(advances, lineStart, at);
            }
        }
        width += Width(advances, at, next);
        previous = at;
    }
    // The paragraph's last line keeps its trailing blanks.
    lines.push_back({lineStart, end});
}

}  // namespace

std::vector<LineRange> BreakLines(const std::wstring& text, const std::vector<int>& advances, int maxWidth,
                                  bool wrap) {
    std::vector<LineRange> lines;
    size_t begin = 0;
    while (true) {
        const size_t feed = text.find(L'\n', begin);
        size_t end = feed == std::wstring::npos ? text.size() : feed;
        // A "\r" before the line feed is left out of the line.
        if (end > begin && text[end - 1] == L'\r') --end;
        if (wrap) WrapParagraph(text, advances, maxWidth, begin, end, lines);
        else lines.push_back({begin, end});
        if (feed == std::wstring::npos) break;
        begin = feed + 1;
    }
    return lines;
}

size_t EllipsisKeep(const std::wstring& line, const std::vector<int>& advances, int maxWidth, int ellipsisWidth) {
    if (Width(advances, 0, line.size()) <= maxWidth) return line.size();
    size_t keep = 0;
    int width = ellipsisWidth;
    // Example: advances of 10, maxWidth 35, ellipsisWidth 12: widths 22 and 32 fit, 42 does not,
    // so 2 units are kept.
    for (size_t at = 0; at < line.size(); at = CharEnd(line, at)) {
        const size_t next = CharEnd(line, at);
        width += Width(advances, at, next);
        if (width > maxWidth) break;
        keep = next;
    }
    return keep;
}

}  // namespace textlayout
}  // namespace DuiLib
