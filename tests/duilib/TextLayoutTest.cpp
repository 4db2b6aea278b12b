// Where drawn texts break and where an ellipsis cuts them: never inside a surrogate pair.
#include <gtest/gtest.h>

#include <UITextLayout.h>

#include <string>
#include <vector>

using namespace DuiLib::textlayout;

namespace {

const std::wstring kSmile = L"\U0001F600";

// Uniscribe gives a pair's width to both halves under Wine and to the first half on Windows.
std::vector<int> TenEach(const std::wstring& text) { return std::vector<int>(text.size(), 10); }
std::vector<int> PairInFirstHalf(const std::wstring& text) {
    std::vector<int> advances = TenEach(text);
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == kSmile[0] && text[i + 1] == kSmile[1]) {
            advances[i] = 20;
            advances[i + 1] = 0;
        }
    }
    return advances;
}

TEST(TextLayout, LinesBreakBetweenCharactersOnly) {
    const struct {
        std::wstring text;
        int maxWidth;
        bool wrap;
        std::vector<LineRange> lines;
    } cases[] = {
        {L"ab" + kSmile, 30, true, {{0, 2}, {2, 4}}},              // the width ends inside the pair
        {L"ab" + kSmile + L"cd", 40, true, {{0, 4}, {4, 6}}},      // the pair ends at the width
        {kSmile + kSmile + kSmile, 50, true, {{0, 4}, {4, 6}}},
        {kSmile + kSmile, 5, true, {{0, 2}, {2, 4}}},               // wider than the line: one a line
        {L"Stra\u00dfe" + kSmile, 70, true, {{0, 6}, {6, 8}}},     // the word stays whole
        {L"hello world", 60, true, {{0, 5}, {6, 11}}},              // the blank at the break goes
        {L"abcdef", 30, true, {{0, 3}, {3, 6}}},                    // a word wider than the line
        {L"\u5F20\u4E09\u674E\u56DB", 20, true, {{0, 2}, {2, 4}}},  // ideographs break anywhere
        {L"a b\ncd", 100, true, {{0, 3}, {4, 6}}},
        {L"ab\r\ncd", 100, false, {{0, 2}, {4, 6}}},
        {L"abc" + kSmile, 10, false, {{0, 5}}},                     // without wrap one line
        {L"", 10, true, {{0, 0}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BreakLines(c.text, TenEach(c.text), c.maxWidth, c.wrap), c.lines) << c.maxWidth;
        EXPECT_EQ(BreakLines(c.text, PairInFirstHalf(c.text), c.maxWidth, c.wrap), c.lines) << c.maxWidth;
    }
}

TEST(TextLayout, AnEllipsisKeepsWholeCharacters) {
    const struct {
        std::wstring line;
        int maxWidth;
        size_t keep;
    } cases[] = {
        {L"ab" + kSmile, 40, 4},                // fits: no ellipsis
        {L"ab" + kSmile + L"c", 40, 2},         // room for one half of the pair and the ellipsis
        {L"ab" + kSmile + L"c", 49, 2},
        {L"ab" + kSmile + L"cd", 50, 4},        // the pair and the ellipsis just fit
        {kSmile + L"abc", 25, 0},
        {L"abcdef", 35, 2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EllipsisKeep(c.line, TenEach(c.line), c.maxWidth, 10), c.keep) << c.maxWidth;
        EXPECT_EQ(EllipsisKeep(c.line, PairInFirstHalf(c.line), c.maxWidth, 10), c.keep) << c.maxWidth;
    }
}

}  // namespace
