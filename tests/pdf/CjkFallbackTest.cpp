// CJK text in fonts that a PDF names without embedding them, with an empty Windows fonts folder
// and the fallback font that the build places beside the program.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "FontProbe.h"
#include "PdfDocument.h"
#include "PdfTestSupport.h"
#include "ProgramFolder.h"
#include "TextConvert.h"

namespace {

class ShippedFallbackFont : public ::testing::Environment {
public:
    void SetUp() override {
        // The launcher stages only the programs and libraries of the build's folder.
        ASSERT_TRUE(CopyFileW(pdftest::HostPath(KORVELL_SHIPPED_FALLBACK_FONT).c_str(),
                              (GetProgramFolder() + L"DroidSansFallback.ttf").c_str(), FALSE));
    }
};

::testing::Environment* const shippedFallbackFont = ::testing::AddGlobalTestEnvironment(new ShippedFallbackFont);

TEST(CjkFallback, ChineseAndJapaneseAreDrawnWithTheFallbackFontsOwnGlyphs) {
    const wchar_t* const pdfs[] = {L"cjk-gb1.pdf", L"cjk-cns1.pdf", L"cjk-japan1.pdf"};
    for (const wchar_t* pdf : pdfs) {
        const std::string name = WideToUtf8(pdf);
        glyph_probe glyphs;
        ASSERT_EQ(probe_pdf_glyphs(pdftest::FixtureUtf8(pdf).c_str(), &glyphs), 0) << name << ": " << glyphs.error;
        EXPECT_STREQ(glyphs.family, "Droid Sans Fallback") << name;
        EXPECT_GE(glyphs.characters, 6) << name;
        EXPECT_EQ(glyphs.characterGlyphs, glyphs.characters) << name;

        CPdfDocument document;
        ASSERT_TRUE(pdftest::RenderFirstPage(document, pdf)) << name;
        EXPECT_EQ(document.page()->failure(), PdfPageFailure::kNone) << name;
        pdftest::SavePageArtifact(*document.page(), std::wstring(pdf, wcslen(pdf) - 4));
    }
}

// The fallback font has no Hangul: Korean text would come out as empty boxes.
TEST(CjkFallback, KoreanWithoutAKoreanFontFailsItsPage) {
    font_probe probe;
    probe_system_cjk_font("Batang", 3, 1, &probe);
    EXPECT_FALSE(probe.gotFont);

    CPdfDocument document;
    ASSERT_EQ(document.Open(pdftest::Fixture(L"cjk-korea1.pdf")), CPdfDocument::kOpened);
    EXPECT_FALSE(document.page()->Load(0, 1.0f, 1.0f, 0.0f));
    EXPECT_EQ(document.page()->failure(), PdfPageFailure::kFontMissing);
}

}  // namespace
