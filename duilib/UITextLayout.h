#pragma once
// Where a drawn text breaks into lines and where an ellipsis cuts it, from the width of each
// code unit. Cuts fall between characters only: a surrogate pair stays whole.
#include <cstddef>
#include <string>
#include <vector>

#include "UIExport.h"

namespace DuiLib {
namespace textlayout {

// Code units [begin, end) of the text.
struct LineRange {
    size_t begin = 0;
    size_t end = 0;
    bool operator==(const LineRange& other) const { return begin == other.begin && end == other.end; }
};

// The text's lines: one per "\n" (a "\r" before it is no part of the line), and with wrap a new
// line where the next character would pass maxWidth: after a blank, beside an ideograph or an
// emoji, or else between the two characters. Blanks where a wrapped line ends are dropped; a
// line holds at least one character. advances[i]: the width of code unit i (a pair's width
// may sit in either half).
DUILIB_API std::vector<LineRange> BreakLines(const std::wstring& text, const std::vector<int>& advances, int maxWidth,
                                             bool wrap);

// How many code units of the line stay so that they and an ellipsis of ellipsisWidth fit in
// maxWidth; the whole line when it fits alone.
DUILIB_API size_t EllipsisKeep(const std::wstring& line, const std::vector<int>& advances, int maxWidth,
                               int ellipsisWidth);

}  // namespace textlayout
}  // namespace DuiLib
