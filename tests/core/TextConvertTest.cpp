#include <gtest/gtest.h>
#include <windows.h>

#include <climits>
#include <cstdint>
#include <string>

#include "TextConvert.h"

namespace {

// 中文 in GBK and in UTF-8.
const std::string kGbkZhongWen = "\xD6\xD0\xCE\xC4";
const std::string kUtf8ZhongWen = "\xE4\xB8\xAD\xE6\x96\x87";
const std::wstring kZhongWen = L"\x4E2D\x6587";

TEST(WideToAnsi, ConvertsChineseAndAsciiToGbk) {
    EXPECT_EQ(WideToAnsi(kZhongWen + L"ab1"), kGbkZhongWen + "ab1");
    EXPECT_EQ(WideToAnsi(L""), "");
}

TEST(WideToAnsi, TextWithAnyCharacterOutsideGbkGivesNothing) {
    // An emoji (a surrogate pair) and a Thai letter: GBK has neither.
    EXPECT_EQ(WideToAnsi(kZhongWen + L"\xD83D\xDE00"), "");
    EXPECT_EQ(WideToAnsi(L"abc\x0E01"), "");
}

// A look-alike would name another file ("m2.jpg" for "m\x00B2.jpg") or change a text.
TEST(WideToAnsi, RefusesBestFitLookAlikes) {
    const struct {
        const wchar_t* text;
        const char* bytes;
    } cases[] = {
        {L"m\x00B2.jpg", ""},       // superscript two, "2" by best fit
        {L"\x00A5", ""},            // yen sign, the full-width one by best fit
        {L"\x00A2", ""},            // cent sign
        {L"\x00A3", ""},            // pound sign
        {L"\xFFE5", "\xA3\xA4"},  // the full-width yen sign itself is GBK
        {L"\xFFE1", "\xA1\xEA"},  // and so is the full-width pound sign
    };
    for (const auto& c : cases) EXPECT_EQ(WideToAnsi(c.text), c.bytes) << WideToUtf8(c.text);
}

TEST(AnsiToWide, ConvertsGbkAndRefusesBrokenSequences) {
    EXPECT_EQ(AnsiToWide(kGbkZhongWen + "x"), kZhongWen + L"x");
    EXPECT_EQ(AnsiToWide(""), L"");
    // A lead byte without its trail byte at the end.
    EXPECT_EQ(AnsiToWide("abc\x81"), L"");
    EXPECT_EQ(AnsiToWide(kGbkZhongWen + "\xFE"), L"");
}

TEST(AnsiToWide, RoundTripsEveryGbkText) {
    const std::wstring samples[] = {L"", L"plain ascii", kZhongWen, L"\x7B2C\x4E00\x884C 12.5%",
                                    L"\x3000\xFF01\x00B7\x2014"};
    for (const auto& text : samples) {
        EXPECT_EQ(AnsiToWide(WideToAnsi(text)), text);
    }
}

// A text is converted whole, a NUL inside it included; a path that holds one is refused, since
// cut at the NUL it would name another file.
TEST(TextConversions, ATextKeepsWhatFollowsANul) {
    const std::wstring wide(L"\x524D\0\x540E m\x00B2\n\0\x7B2C\x4E09\x884C", 11);
    const std::string utf8("\xE5\x89\x8D\0\xE5\x90\x8E m\xC2\xB2\n\0\xE7\xAC\xAC\xE4\xB8\x89\xE8\xA1\x8C", 22);
    EXPECT_EQ(WideToUtf8(wide), utf8);
    EXPECT_EQ(Utf8ToWide(utf8), wide);
    EXPECT_EQ(TextToAnsi(wide), std::string("\xC7\xB0\0\xBA\xF3 m?\n\0\xB5\xDA\xC8\xFD\xD0\xD0", 16));
    EXPECT_EQ(Utf8ToWide(std::string("\0", 1)), std::wstring(1, L'\0'));

    std::string system;
    ASSERT_TRUE(WideToSystemAnsi(std::wstring(L"ab\0cd", 5), system));
    EXPECT_EQ(system, std::string("ab\0cd", 5));

    EXPECT_EQ(WideToAnsi(std::wstring(L"ab\0cd", 5)), "");
    EXPECT_EQ(WideToAnsi(std::wstring(L"ab\0", 3)), "");
    EXPECT_EQ(AnsiToWide(std::string("ab\0cd", 5)), L"");
}

TEST(WithoutNuls, KeepsEverythingElse) {
    EXPECT_EQ(WithoutNuls(std::wstring(L"\0a\0\0b\n\0", 7)), L"ab\n");
    EXPECT_EQ(WithoutNuls(std::string("\0a\0b", 4)), "ab");
    EXPECT_EQ(WithoutNuls(std::wstring()), L"");
}

// Runs under code page 936 and under the default 1252: a character either code page has only a
// best-fit look-alike for is refused, not written as that look-alike.
TEST(WideToSystemAnsi, RefusesBestFitLookAlikes) {
    struct Case {
        UINT codePage;
        std::wstring text;
        bool converted;
        std::string bytes;
    } cases[] = {
        {936, kZhongWen + L"a", true, kGbkZhongWen + "a"},
        {936, L"x\x00B2", false, ""},  // superscript two, "2" by best fit
        {936, L"\x00A5", false, ""},   // yen sign, a full-width one by best fit
        {1252, L"caf\x00E9", true, "caf\xE9"},
        {1252, L"\x0101", false, ""},  // a with macron, "a" by best fit
        {1252, L"\x221E", false, ""},  // infinity, "8" by best fit
    };
    bool ran = false;
    for (const Case& c : cases) {
        if (c.codePage != GetACP()) continue;
        ran = true;
        std::string out;
        EXPECT_EQ(WideToSystemAnsi(c.text, out), c.converted) << WideToUtf8(c.text);
        if (c.converted) {
            EXPECT_EQ(out, c.bytes);
        }
    }
    EXPECT_TRUE(ran) << "no case for code page " << GetACP();
}

TEST(WideToUtf8, KeepsEverythingButUnpairedSurrogates) {
    EXPECT_EQ(WideToUtf8(kZhongWen), kUtf8ZhongWen);
    EXPECT_EQ(WideToUtf8(L"\xD83D\xDE00"), "\xF0\x9F\x98\x80");
    EXPECT_EQ(WideToUtf8(L"a\xD800z"), "a\xEF\xBF\xBDz");
    EXPECT_EQ(WideToUtf8(L""), "");
}

// A text put into code page 936 keeps what it can, whatever the system's ANSI code page: one "?"
// for each character that code page lacks, never a look-alike, never an empty text.
TEST(TextToAnsi, KeepsWhatCodePage936HasAndMarksTheRest) {
    const struct {
        std::wstring text;
        std::string bytes;
    } cases[] = {
        {kZhongWen + L"ab1", kGbkZhongWen + "ab1"},
        {L"\x9762\x79EFm\x00B2 \x8868\x60C5\xD83D\xDE00 Stra\x00DF" L"e \x00BD \x2122",
         "\xC3\xE6\xBB\xFDm? \xB1\xED\xC7\xE9? Stra?e ? ?"},
        {L"\x0100\x00A5\x00A2", "???"},  // no best fit: not "A", nor the full-width yen and cent
        {L"\xD83D\xDE00\xD83D\xDE01", "??"},  // one "?" per pair
        {L"a\xD800" L"b\xDC00", "a?b?"},      // halves without their partner
        {L"?", "?"},
        {L"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(TextToAnsi(c.text), c.bytes) << WideToUtf8(c.text);
}

TEST(ToLineFeeds, EveryLineEndBecomesOneLineFeed) {
    const struct {
        const wchar_t* text;
        const wchar_t* lines;
    } cases[] = {
        {L"a\r\nb", L"a\nb"}, {L"a\rb", L"a\nb"},         {L"a\nb", L"a\nb"},     {L"a\r\r\nb", L"a\n\nb"},
        {L"\n\r", L"\n\n"},   {L"\r\n\r\n", L"\n\n"},    {L"x\r", L"x\n"},        {L"", L""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ToLineFeeds(std::wstring(c.text)), c.lines) << WideToUtf8(c.text);
        EXPECT_EQ(ToLineFeeds(WideToUtf8(c.text)), WideToUtf8(c.lines)) << WideToUtf8(c.text);
    }
    // The way back from the form an edit control or a .txt file wants.
    EXPECT_EQ(ToLineFeeds(ToCrLf(std::wstring(L"a\n\nb\n"))), L"a\n\nb\n");
}

TEST(OnOneLine, JoinsTheLinesWithOneSpace) {
    const struct {
        const wchar_t* text;
        const wchar_t* line;
    } cases[] = {
        {L"第一行\r第二行\r\n第三行\n第四行", L"第一行 第二行 第三行 第四行"},
        {L"a\n\r\nb", L"a b"},
        {L"a\r\rb", L"a b"},
        {L"\r\na\nb\r\n", L"a b"},
        {L"one line", L"one line"},
        {L"\n\r", L""},
        {L"", L""},
    };
    for (const auto& c : cases) EXPECT_EQ(OnOneLine(c.text), c.line) << WideToUtf8(c.text);
}

TEST(Int64ToWString, FormatsDecimal) {
    const struct {
        std::int64_t value;
        const wchar_t* text;
    } cases[] = {
        {0, L"0"},
        {7, L"7"},
        {-42, L"-42"},
        {1234567890123LL, L"1234567890123"},
        {INT64_MAX, L"9223372036854775807"},
        {INT64_MIN, L"-9223372036854775808"},
    };
    for (const auto& c : cases) EXPECT_EQ(Int64ToWString(c.value), c.text) << c.text;
}

TEST(StringToInt, ReadsLikeAStreamExtraction) {
    const struct {
        const char* text;
        int value;
    } cases[] = {
        {"", 0},
        {"   ", 0},
        {"  42", 42},
        {"-7", -7},
        {"+15", 15},
        {"12abc", 12},
        {"0x1F", 0},
        {"abc", 0},
        {"- 5", 0},
        {"\t\n 3 4", 3},
        {"2147483647", INT_MAX},
        {"2147483648", INT_MAX},
        {"99999999999", INT_MAX},
        {"-2147483648", INT_MIN},
        {"-99999999999", INT_MIN},
        {"000123", 123},
        {"99999999999999999999999999999", INT_MAX},
    };
    for (const auto& c : cases) EXPECT_EQ(StringToInt(c.text), c.value) << '"' << c.text << '"';
}

TEST(WStringToFloat, ReadsLikeAStreamExtraction) {
    const struct {
        const wchar_t* text;
        float value;
    } cases[] = {
        {L"", 0.0f},
        {L"1", 1.0f},
        {L"0", 0.0f},
        {L"  -2.25", -2.25f},
        {L"2.5e1", 25.0f},
        {L"1.5E-1x", 0.15f},
        {L"3e", 3.0f},
        {L".5", 0.5f},
        {L".", 0.0f},
        {L"a", 0.0f},
        {L"1,5", 1.0f},
        {L"7abc", 7.0f},
    };
    for (const auto& c : cases) EXPECT_FLOAT_EQ(WStringToFloat(c.text), c.value) << c.text;
}

}  // namespace
