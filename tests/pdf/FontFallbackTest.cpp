// Characters that the fonts a page names lack, with installed fonts that lack them too: an Arial
// without accented letters and symbols, a SimSun with few ideographs, a full KaiTi_GB2312, and
// the fallback font beside the program. Each character is drawn from the first face of its
// script's fallback chain that has it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cwchar>
#include <sstream>
#include <string>
#include <vector>

#include "FontProbe.h"
#include "PdfDocument.h"
#include "PdfTestSupport.h"
#include "TextConvert.h"

namespace {

::testing::Environment* const lackingFonts =
    ::testing::AddGlobalTestEnvironment(new pdftest::FontsEnvironment(L"fonts-lacking"));

std::string Name(const wchar_t* pdf) { return WideToUtf8(pdf); }

// Characters and the family expected to draw each of them.
struct DrawnBy {
    const wchar_t* characters;
    const char* family;
};

// The expected family of a character; nullptr when the case does not name it.
const char* ExpectedFamily(const std::vector<DrawnBy>& expected, int ucs) {
    for (const DrawnBy& drawn : expected) {
        if (wcschr(drawn.characters, static_cast<wchar_t>(ucs))) return drawn.family;
    }
    return nullptr;
}

TEST(FontFallback, EachCharacterComesFromTheFirstFaceOfItsChainThatHasIt) {
    const struct {
        const wchar_t* pdf;
        int characters;
        std::vector<DrawnBy> drawn;
    } cases[] = {
        // Symbols in Arial: Arial and Times New Roman stand first in their chain, the fallback's face
        // after them; 〒 counts as Han, whose sans-serif chain has KaiTi_GB2312 first.
        {L"symbols-in-arial.pdf", 30,
         {{L"TelNo", "Arial"}, {L"\x2460\x2461\x203B\x2605", "Noto Sans CJK SC"}, {L"\x3012", "KaiTi_GB2312"}}},
        // Latin letters that Arial lacks.
        {L"accents-in-arial.pdf", 9, {{L"Cafnave", "Arial"}, {L"\xE9\xEF", "Noto Sans CJK SC"}}},
        // Ideographs that the page's SimSun lacks come from the next Chinese font that has them,
        // before the fallback.
        {L"han-missing-from-simsun.pdf", 4, {{L"\x4E2D\x6587", "SimSun"}, {L"\x5B57\x4F53", "KaiTi_GB2312"}}},
    };
    for (const auto& c : cases) {
        glyph_probe glyphs;
        ASSERT_EQ(probe_pdf_glyphs(pdftest::FixtureUtf8(c.pdf).c_str(), &glyphs), 0) << Name(c.pdf) << glyphs.error;
        ASSERT_EQ(glyphs.characters, c.characters) << Name(c.pdf);
        for (int i = 0; i < c.characters; ++i) {
            const drawn_character& drawn = glyphs.drawn[i];
            const char* family = ExpectedFamily(c.drawn, drawn.ucs);
            ASSERT_NE(family, nullptr) << Name(c.pdf) << " U+" << std::hex << drawn.ucs;
            EXPECT_TRUE(drawn.ownGlyph) << Name(c.pdf) << " U+" << std::hex << drawn.ucs;
            EXPECT_STREQ(drawn.family, family) << Name(c.pdf) << " U+" << std::hex << drawn.ucs;
        }
        CPdfDocument document;
        ASSERT_TRUE(pdftest::RenderFirstPage(document, c.pdf)) << Name(c.pdf);
        EXPECT_EQ(document.page()->failure(), PdfPageFailure::kNone) << Name(c.pdf);
        pdftest::SavePageArtifact(*document.page(), std::wstring(c.pdf, wcslen(c.pdf) - 4) + L"-lacking");
    }
}

// How often each "loading non-embedded font" warning names a file, repeats included.
int LoadsOf(const std::string& warnings, const std::string& file) {
    std::istringstream lines(warnings);
    std::string line;
    int loads = 0;
    bool lastWasLoad = false;
    while (std::getline(lines, line)) {
        int repeats = 0;
        if (lastWasLoad && sscanf(line.c_str(), "... repeated %d times...", &repeats) == 1) {
            loads += repeats - 1;
            continue;
        }
        const std::string ending = file + "'";
        lastWasLoad = line.rfind("loading non-embedded font", 0) == 0 && line.size() >= ending.size() &&
                      line.compare(line.size() - ending.size(), ending.size(), ending) == 0;
        loads += lastWasLoad ? 1 : 0;
    }
    return loads;
}

// Thirty characters, eighteen of them missing from the page's Arial: each face is loaded once, and
// the chain does not load the page's own font again.
TEST(FontFallback, EachFaceIsLoadedOncePerDocument) {
    font_probe probe;
    ASSERT_EQ(probe_pdf_fonts(pdftest::FixtureUtf8(L"symbols-in-arial.pdf").c_str(), &probe), 0) << probe.error;
    EXPECT_EQ(LoadsOf(probe.warnings, "arial.ttf"), 1) << probe.warnings;
    EXPECT_EQ(LoadsOf(probe.warnings, "kaiti_gb2312.ttf"), 1) << probe.warnings;
    EXPECT_EQ(LoadsOf(probe.warnings, "NotoSansCJK-Regular.ttc"), 1) << probe.warnings;
}

// Owns a rendering document of the adapter, whose pages may each have a memory bound of their own.
struct AdapterDocument {
    pdf_adapter_document* document = pdf_adapter_new(1);
    ~AdapterDocument() { pdf_adapter_drop(document); }
};

// Page 1 of the document drawn as a page of its own under a memory bound.
struct DrawnPage {
    int failure;                        // 0 when it was drawn
    std::vector<unsigned char> pixels;  // its pixels when it was drawn
};
DrawnPage DrawFirstPage(pdf_adapter_document* document, size_t memoryBound) {
    pdf_adapter_begin_page(document, kPdfPageBudgetSeconds, memoryBound);
    pdf_adapter_page* page = pdf_adapter_load_page(document, 0, 1.0f, 1.0f, 0.0f);
    DrawnPage drawn;
    if (page && pdf_adapter_render_page(page) == 0) {
        const unsigned char* samples = pdf_adapter_page_samples(page);
        drawn.pixels.assign(samples, samples + 4 * pdf_adapter_page_width(page) * pdf_adapter_page_height(page));
    }
    drawn.failure = pdf_adapter_page_failure(document);
    pdf_adapter_release_page(page);
    return drawn;
}

// A face that one page's bound refused to load is tried again on a later page, and one that
// loaded is not loaded again. The page of symbols in Arial needs some 200 kB once its faces are
// loaded; loading the fallback's face takes 700 kB more.
TEST(FontFallback, AFaceRefusedByOnePagesBoundIsTriedAgainOnTheNext) {
    constexpr size_t kSmallBound = 448 << 10;
    constexpr size_t kBound = static_cast<size_t>(kPdfPageMemoryMegabytes) << 20;
    const std::string pdf = pdftest::FixtureUtf8(L"symbols-in-arial.pdf");
    AdapterDocument unrefused;
    ASSERT_NE(unrefused.document, nullptr);
    ASSERT_EQ(pdf_adapter_open(unrefused.document, pdf.c_str()), 0);
    ASSERT_EQ(pdf_adapter_count_pages(unrefused.document), 1);
    const DrawnPage expected = DrawFirstPage(unrefused.document, kBound);
    ASSERT_EQ(expected.failure, 0);

    AdapterDocument refused;
    ASSERT_NE(refused.document, nullptr);
    ASSERT_EQ(pdf_adapter_open(refused.document, pdf.c_str()), 0);
    ASSERT_EQ(pdf_adapter_count_pages(refused.document), 1);
    EXPECT_EQ(DrawFirstPage(refused.document, kSmallBound).failure, PDF_ADAPTER_PAGE_MEMORY_EXCEEDED);
    const DrawnPage next = DrawFirstPage(refused.document, kBound);
    EXPECT_EQ(next.failure, 0);
    EXPECT_TRUE(next.pixels == expected.pixels) << "the symbols are not drawn as where no face was refused";
    EXPECT_EQ(DrawFirstPage(refused.document, kSmallBound).failure, 0);
}

}  // namespace
