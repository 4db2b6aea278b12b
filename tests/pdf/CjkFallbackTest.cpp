// CJK text in fonts that a PDF names without embedding them, with an empty Windows fonts folder
// (no Chinese, Japanese or Korean system font) and the fallback font that the build places beside
// the program.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "FontProbe.h"
#include "PdfDocument.h"
#include "PdfTestSupport.h"
#include "ProgramFolder.h"
#include "TextConvert.h"

namespace {

// No fixture fonts: the Windows fonts folder stays empty.
::testing::Environment* const shippedFallbackFont =
    ::testing::AddGlobalTestEnvironment(new pdftest::FontsEnvironment(L""));

std::string Name(const wchar_t* pdf) { return WideToUtf8(pdf); }

// Draws page 1, keeps its picture for review and gives how the page ended.
PdfPageFailure DrawAndKeep(const wchar_t* pdf) {
    CPdfDocument document;
    if (document.Open(pdftest::Fixture(pdf)) != CPdfDocument::kOpened) return PdfPageFailure::kFailed;
    if (!document.page()->Load(0, 1.0f, 1.0f, 0.0f) || !document.page()->Render()) return document.page()->failure();
    pdftest::SavePageArtifact(*document.page(), std::wstring(pdf, wcslen(pdf) - 4));
    return PdfPageFailure::kNone;
}

// Page 1's glyphs, checked for how many characters it shows and how many of them are drawn as
// their own glyph in their font; the page is drawn too and keeps its picture.
glyph_probe ExpectGlyphsOnADrawnPage(const wchar_t* pdf, int characters, int characterGlyphs) {
    glyph_probe glyphs;
    EXPECT_EQ(probe_pdf_glyphs(pdftest::FixtureUtf8(pdf).c_str(), &glyphs), 0) << Name(pdf) << ": " << glyphs.error;
    EXPECT_EQ(glyphs.characters, characters) << Name(pdf);
    EXPECT_EQ(glyphs.characterGlyphs, characterGlyphs) << Name(pdf);
    EXPECT_EQ(DrawAndKeep(pdf), PdfPageFailure::kNone) << Name(pdf);
    return glyphs;
}

// Every character, digits, Latin letters and the yen sign included, is drawn as its own glyph of
// the fallback's face for the font's collection.
TEST(CjkFallback, EachCollectionIsDrawnWithItsOwnFaceOfTheFallbackDigitsAndLatinIncluded) {
    const struct {
        const wchar_t* pdf;
        const char* family;
        int characters;
    } cases[] = {
        {L"cjk-gb1.pdf", "Noto Sans CJK SC", 6},
        {L"cjk-cns1.pdf", "Noto Sans CJK TC", 6},
        {L"cjk-japan1.pdf", "Noto Sans CJK JP", 10},
        {L"cjk-korea1.pdf", "Noto Sans CJK KR", 6},
        {L"cjk-invoice.pdf", "Noto Sans CJK JP", 32},  // 請求書 2023年12月31日 No.A-1024 合計 ¥12,345
        {L"cjk-page-number.pdf", "Noto Sans CJK SC", 3},  // 第1页
    };
    for (const auto& c : cases)
        EXPECT_STREQ(ExpectGlyphsOnADrawnPage(c.pdf, c.characters, c.characters).family, c.family) << Name(c.pdf);
}

TEST(CjkFallback, KoreanDrawsLikeTheOtherCollections) {
    // An OCR layer in a Korean font over a scan, and a Korean word quoted on a Chinese page whose
    // own font is embedded.
    EXPECT_EQ(DrawAndKeep(L"korean-scan.pdf"), PdfPageFailure::kNone);
    glyph_probe glyphs;
    ASSERT_EQ(probe_pdf_glyphs(pdftest::FixtureUtf8(L"chinese-quotes-korean.pdf").c_str(), &glyphs), 0)
        << glyphs.error;
    EXPECT_STREQ(glyphs.family, "Noto Sans CJK KR");  // the quoted word comes last
    EXPECT_EQ(glyphs.characters, 7);
    EXPECT_EQ(glyphs.characterGlyphs, 7);
    EXPECT_EQ(DrawAndKeep(L"chinese-quotes-korean.pdf"), PdfPageFailure::kNone);
}

// A CJK font reached by glyph ids (Identity-H) that is not installed: the fallback's face for the
// text's script stands in. Through a ToUnicode map it draws the right characters; without one, the
// ids are those of the font the page names, which the fallback's glyphs are not, and the page fails.
TEST(CjkFallback, IdentityEncodedTextOnAStandInIsDrawnThroughItsMapOrThePageFails) {
    const struct {
        const wchar_t* pdf;
        PdfPageFailure failure;
        const char* family;
        int characters;
    } cases[] = {
        {L"identity-gbk.pdf", PdfPageFailure::kFontMissing, nullptr, 0},  // named 宋体 in GBK
        {L"identity-simsun.pdf", PdfPageFailure::kFontMissing, nullptr, 0},
        {L"identity-gbk-tounicode.pdf", PdfPageFailure::kNone, "Noto Sans CJK SC", 6},
        {L"identity-simsun-tounicode.pdf", PdfPageFailure::kNone, "Noto Sans CJK SC", 6},
        {L"identity-meiryo-tounicode.pdf", PdfPageFailure::kNone, "Noto Sans CJK JP", 8},
        {L"identity-myungjo-tounicode.pdf", PdfPageFailure::kNone, "Noto Sans CJK KR", 3},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DrawAndKeep(c.pdf), c.failure) << Name(c.pdf);
        if (!c.family) continue;
        glyph_probe glyphs;
        ASSERT_EQ(probe_pdf_glyphs(pdftest::FixtureUtf8(c.pdf).c_str(), &glyphs), 0) << Name(c.pdf);
        EXPECT_STREQ(glyphs.family, c.family) << Name(c.pdf);
        EXPECT_EQ(glyphs.characters, c.characters) << Name(c.pdf);
        EXPECT_EQ(glyphs.characterGlyphs, c.characters) << Name(c.pdf);
    }
}

// Glyph ids under a CIDSystemInfo that names a collection, or codes of a collection's own encoding,
// whose ToUnicode map says they are other characters than the collection's table would read: what
// the map says is drawn.
TEST(CjkFallback, AToUnicodeMapOutranksTheCollectionItContradicts) {
    const struct {
        const wchar_t* pdf;
        const char* family;
        int characters;
    } cases[] = {
        {L"tounicode-contradicts-gb1.pdf", "Noto Sans CJK SC", 6},
        {L"tounicode-contradicts-cns1.pdf", "Noto Sans CJK TC", 6},
        {L"tounicode-contradicts-japan1.pdf", "Noto Sans CJK JP", 8},
        {L"tounicode-contradicts-korea1.pdf", "Noto Sans CJK KR", 3},
        {L"tounicode-contradicts-unigb.pdf", "Noto Sans CJK SC", 6},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(ExpectGlyphsOnADrawnPage(c.pdf, c.characters, c.characters).family, c.family) << Name(c.pdf);
}

// A character that the font drawing it lacks comes from the fallback's face of its script; one
// that no font has costs that character, not the page.
TEST(CjkFallback, ACharacterTheFontLacksComesFromTheFallbackOrAloneIsLost) {
    const struct {
        const wchar_t* pdf;
        const char* families;
        int characters;
        int characterGlyphs;
    } cases[] = {
        {L"cjk-missing-from-latin-font.pdf", "Nimbus Sans;Noto Sans CJK SC;", 6, 6},  // Text 中文
        {L"character-no-font-has.pdf", "Noto Sans CJK SC;", 5, 4},  // 中文, U+2A6D6, 字体
        // Symbols in an Arial that is not installed: MuPDF's own Helvetica draws the letters, the
        // fallback the symbols.
        {L"symbols-in-arial.pdf", "Nimbus Sans;Noto Sans CJK SC;", 30, 30},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(ExpectGlyphsOnADrawnPage(c.pdf, c.characters, c.characterGlyphs).families, c.families)
            << Name(c.pdf);
}

}  // namespace
