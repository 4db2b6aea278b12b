#include <gtest/gtest.h>

#include <string>

#include "TextUnits.h"

namespace {

const std::wstring kSmile = L"\U0001F600";  // two code units
const std::wstring kHigh = kSmile.substr(0, 1);
const std::wstring kLow = kSmile.substr(1);

TEST(TextUnits, CutsFallBetweenCharactersOnly) {
    const struct {
        std::wstring text;
        size_t maxUnits;
        std::wstring cut;
    } cases[] = {
        {L"ab" + kSmile, 3, L"ab"},                 // the limit between the halves
        {L"ab" + kSmile, 4, L"ab" + kSmile},        // the pair ends at the limit
        {L"ab" + kSmile, 2, L"ab"},                 // the pair begins at the limit
        {kSmile + L"a", 1, L""},                    // a pair first, limit inside it
        {kSmile + kSmile, 3, kSmile},               // two pairs, limit inside the second
        {L"\u5F20\u4E09" + kSmile, 10, L"\u5F20\u4E09" + kSmile},  // shorter than the limit
        {L"abc", 0, L""},
        {L"", 5, L""},
        {kLow + L"a", 1, kLow},                     // a lone half is a character of its own
    };
    for (const auto& c : cases) EXPECT_EQ(CutToUnits(c.text, c.maxUnits), c.cut) << c.maxUnits;
}

TEST(TextUnits, CharactersEndAfterBothHalves) {
    const std::wstring text = L"a" + kSmile + kHigh + L"b" + kLow;
    const size_t ends[] = {1, 3, 3, 4, 5, 6};  // for each place 0..5
    for (size_t at = 0; at < 6; ++at) EXPECT_EQ(CharEnd(text, at), ends[at]) << at;
    EXPECT_EQ(CharEnd(text, 99), text.size());
    EXPECT_EQ(CharStopAtOrBefore(text, 2), 1u);
    EXPECT_EQ(CharStopAtOrBefore(text, 4), 4u) << "after a lone high half";
}

TEST(TextUnits, FindsHalvesWithoutTheirOtherHalf) {
    const struct {
        std::wstring text;
        size_t lone;
    } cases[] = {
        {L"abc" + kSmile, std::wstring::npos},
        {L"1234567" + kHigh, 7},            // cut at a length limit
        {L"12" + kHigh + L"34", 2},         // a paste cut in the middle of the text
        {kLow + L"a", 0},
        {kSmile + kLow, 2},
        {kHigh + kSmile, 0},
        {L"", std::wstring::npos},
    };
    for (const auto& c : cases) EXPECT_EQ(FindLoneSurrogate(c.text), c.lone);
}

}  // namespace
