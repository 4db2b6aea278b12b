// The system-font lookup over a fonts folder that this program fills before its first lookup
// (the list is built once per process), with a fallback font beside the program.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <string>

#include "FontProbe.h"
#include "PdfDocument.h"
#include "PdfTestSupport.h"
#include "ProgramFolder.h"
#include "TextConvert.h"

namespace {

::testing::Environment* const fontsFolder =
    ::testing::AddGlobalTestEnvironment(new pdftest::FontsEnvironment(L"fonts"));

// The file named by the last "loading non-embedded font" warning, without its folder.
std::string LoadedFile(const font_probe& probe) {
    std::string warnings = probe.warnings;
    size_t at = warnings.rfind("loading non-embedded font");
    if (at == std::string::npos) return "";
    size_t end = warnings.find('\n', at);
    std::string line = warnings.substr(at, end - at);
    if (line.empty() || line.back() != '\'') return "";
    line.pop_back();
    return line.substr(line.find_last_of("\\/") + 1);
}

std::string Gbk(const wchar_t* text) { return WideToAnsi(text); }

TEST(FontLookup, FindsFacesByEveryNameTheyAreListedUnder) {
    const struct {
        std::string request;
        const char* file;
        int faceIndex;
    } cases[] = {
        {"ArialMT", "arial.ttf", 0},  // PostScript name; ArialCaps.ttf claims it too but is not listed
        {"Arial", "arial.ttf", 0},    // family
        {"Arial-BoldMT", "arialbd.ttf", 0},
        {"Arial,Bold", "arialbd.ttf", 0},  // looked up as Arial-Bold: family with its style
        {"ArialBold", "arialbd.ttf", 0},   // style separator inserted
        {"Arial Narrow", "ARIALN.TTF", 0},  // ArialMT dropped for a family other than Arial
        {"ArialNarrow,Italic", "ARIALN.TTF", 0},  // a comma and a style after a listed name
        {"TimesNewRoman", "times.ttf", 0},
        {"TimesNewRomanPSMT-Roman", "times.ttf", 0},
        {"WenQuanYi Micro Hei", "wqy-microhei.ttc", 0},
        {"WenQuanYiMicroHeiMono", "wqy-microhei.ttc", 1},  // second face of the collection
        {"TrioTwo", "trio.ttc", 1},
        {"Trio Three", "trio.ttc", 2},
        {"DuoOne", "duo.ttc", 0},  // listed before the nameless face that ends its collection
        {"Mac Family,Bold", "records.ttf", 0},    // a Macintosh family with its style
        {"MacFamilyUnicode", "records.ttf", 0},   // a Unicode-platform name
        {Gbk(L"\x5B8B\x4F53"), "simsun.ttf", 0},  // Chinese family, asked for in GBK
        {Gbk(L"\x6587\x6CC9\x9A5B\x7B49\x5BEC\x5FAE\x7C73\x9ED1"), "wqy-microhei.ttc", 1},
        {"NotoSansCJKkr-Regular", "NotoSansCJK-Regular.ttc", 1},  // the fallback beside the program
    };
    for (const auto& c : cases) {
        font_probe probe;
        probe_system_font(c.request.c_str(), 0, &probe);
        ASSERT_TRUE(probe.gotFont) << c.request << ": " << probe.error;
        EXPECT_EQ(LoadedFile(probe), c.file) << c.request;
        EXPECT_EQ(probe.faceIndex, c.faceIndex) << c.request;
    }
}

TEST(FontLookup, StandardFontsKeepExactMetricsAndUseCoreFontsOtherwise) {
    const struct {
        const char* request;
        int needsExactMetrics;
        const char* file;  // nullptr: no font, MuPDF's own is used
        bool substitute;
    } cases[] = {
        {"Helvetica", 1, nullptr, false},
        {"TimesNewRoman,Bold", 1, nullptr, false},  // an alias of a Times font
        {"Helvetica", 0, "arial.ttf", false},        // ArialMT, with the font's own metrics
        {"Helvetica-Bold", 0, "arialbd.ttf", false},
        {"Arial", 1, "arial.ttf", false},            // a Helvetica alias, not exact
        {"Times-Roman", 0, "times.ttf", false},
        {"Arial Narrow", 1, "ARIALN.TTF", true},     // not a standard font
    };
    for (const auto& c : cases) {
        font_probe probe;
        probe_system_font(c.request, c.needsExactMetrics, &probe);
        EXPECT_FALSE(probe.errorRaised) << c.request << ": " << probe.error;
        if (!c.file) {
            EXPECT_FALSE(probe.gotFont) << c.request;
            continue;
        }
        ASSERT_TRUE(probe.gotFont) << c.request;
        EXPECT_EQ(LoadedFile(probe), c.file) << c.request;
        EXPECT_EQ(probe.substitute != 0, c.substitute) << c.request;
    }
}

TEST(FontLookup, UnlistedNamesFailWithTheirName) {
    // DuoThree follows a face without a 'name' table in its collection.
    const char* const names[] = {"NoSuchFont", "DuoThree"};
    for (const char* name : names) {
        font_probe probe;
        probe_system_font(name, 0, &probe);
        EXPECT_FALSE(probe.gotFont) << name;
        EXPECT_EQ(std::string(probe.error), std::string("couldn't find system font '") + name + "'");
        EXPECT_EQ(std::string(probe.warnings).find("loading"), std::string::npos) << name;
    }
}

TEST(FontLookup, CjkFontsByNameThenByCollectionThenTheFallback) {
    const struct {
        const char* request;
        int ordering;
        int serif;
        const char* file;
        int faceIndex;
    } cases[] = {
        {"SimSun", 1, 0, "simsun.ttf", 0},                // the name itself
        {"Song", 1, 1, "simsun.ttf", 0},                  // GB1 serif: SimSun
        {"Song", 1, 0, "kaiti_gb2312.ttf", 0},            // GB1 sans: KaiTi, then KaiTi_GB2312
        {"Ming", 0, 1, "NotoSansCJK-Regular.ttc", 3},     // CNS1 serif: no MingLiU here, the TC face
        {"Gothic", 2, 0, "NotoSansCJK-Regular.ttc", 0},   // Japan1 sans: no MS-Gothic here, the JP face
        {"Dotum", 3, 0, "NotoSansCJK-Regular.ttc", 1},    // Korea1: the KR face
        {"Whatever", 7, 1, "NotoSansCJK-Regular.ttc", 2}, // an unknown collection: the SC face
        // A font of that name without the collection's glyphs does not count.
        {"Arial", 1, 1, "simsun.ttf", 0},
        {"Arial", 3, 1, "NotoSansCJK-Regular.ttc", 1},
        {"Times New Roman", 2, 0, "NotoSansCJK-Regular.ttc", 0},
    };
    for (const auto& c : cases) {
        font_probe probe;
        probe_system_cjk_font(c.request, c.ordering, c.serif, &probe);
        ASSERT_TRUE(probe.gotFont) << c.request << " " << c.ordering << ": " << probe.error;
        EXPECT_EQ(LoadedFile(probe), c.file) << c.request << " " << c.ordering << " " << c.serif;
        EXPECT_EQ(probe.faceIndex, c.faceIndex) << c.request << " " << c.ordering << " " << c.serif;
    }
}

TEST(FontLookup, ANonEmbeddedChineseFontOfAPdfComesFromTheSystemFonts) {
    font_probe probe;
    ASSERT_EQ(probe_pdf_fonts(pdftest::FixtureUtf8(L"chinese.pdf").c_str(), &probe), 0) << probe.error;
    EXPECT_EQ(LoadedFile(probe), "simsun.ttf") << probe.warnings;
}

// On a Chinese machine: the installed Chinese font draws Chinese text in a font named Arial, and a
// font reached by its own glyph ids draws them when it is the very font the page names.
TEST(FontLookup, InstalledChineseFontsDrawTheRightGlyphs) {
    glyph_probe glyphs;
    ASSERT_EQ(probe_pdf_glyphs(pdftest::FixtureUtf8(L"gb1-named-arial.pdf").c_str(), &glyphs), 0) << glyphs.error;
    EXPECT_STREQ(glyphs.family, "KaiTi_GB2312");  // the sans-serif font of the collection
    EXPECT_EQ(glyphs.characters, 6);
    EXPECT_EQ(glyphs.characterGlyphs, 6);
    const wchar_t* const pdfs[] = {L"gb1-named-arial.pdf", L"identity-gbk.pdf", L"identity-simsun.pdf"};
    for (const wchar_t* pdf : pdfs) {
        CPdfDocument document;
        EXPECT_TRUE(pdftest::RenderFirstPage(document, pdf)) << WideToUtf8(pdf);
        if (document.page()) {
            EXPECT_EQ(document.page()->failure(), PdfPageFailure::kNone) << WideToUtf8(pdf);
            pdftest::SavePageArtifact(*document.page(), std::wstring(pdf, wcslen(pdf) - 4) + L"-installed");
        }
    }
}

// With a Chinese font installed: a ToUnicode map that contradicts the font's collection is what
// the installed font draws, and Latin letters that a found Chinese font lacks come from Times New
// Roman (MuPDF takes a face without a sans-serif class for serif).
TEST(FontLookup, InstalledFontsDrawWhatTheMapSaysAndLendMissingCharacters) {
    const struct {
        const wchar_t* pdf;
        const char* families;
        int characters;
    } cases[] = {
        {L"tounicode-contradicts-gb1.pdf", "SimSun;", 6},
        {L"tounicode-contradicts-unigb.pdf", "SimSun;", 6},
        {L"latin-missing-from-cjk-font.pdf", "HanOnly;Times New Roman;", 7},  // 第1页 Page, a serif font
        {L"cjk-missing-from-latin-font.pdf", "Nimbus Sans;KaiTi_GB2312;", 6},  // Text 中文
    };
    for (const auto& c : cases) {
        glyph_probe glyphs;
        ASSERT_EQ(probe_pdf_glyphs(pdftest::FixtureUtf8(c.pdf).c_str(), &glyphs), 0) << WideToUtf8(c.pdf);
        EXPECT_STREQ(glyphs.families, c.families) << WideToUtf8(c.pdf);
        EXPECT_EQ(glyphs.characters, c.characters) << WideToUtf8(c.pdf);
        EXPECT_EQ(glyphs.characterGlyphs, c.characters) << WideToUtf8(c.pdf);
        CPdfDocument document;
        EXPECT_TRUE(pdftest::RenderFirstPage(document, c.pdf)) << WideToUtf8(c.pdf);
        if (document.page()) {
            EXPECT_EQ(document.page()->failure(), PdfPageFailure::kNone) << WideToUtf8(c.pdf);
            pdftest::SavePageArtifact(*document.page(), std::wstring(c.pdf, wcslen(c.pdf) - 4) + L"-installed");
        }
    }
}

// The rendering context has the hooks: the page differs from one drawn without them, where MuPDF
// has no Chinese font at all.
TEST(FontLookup, PageRenderingUsesTheSystemFonts) {
    CPdfDocument document;
    ASSERT_TRUE(pdftest::RenderFirstPage(document, L"chinese.pdf"));
    CPdfPage* page = document.page();
    int width = 0, height = 0;
    unsigned char* plain = render_without_system_fonts(pdftest::FixtureUtf8(L"chinese.pdf").c_str(), &width, &height);
    ASSERT_NE(plain, nullptr);
    ASSERT_EQ(width, page->width());
    ASSERT_EQ(height, page->height());
    int differing = 0;
    for (int i = 0; i < width * height; ++i) {
        const unsigned char* withFonts = page->samples() + 4 * i;
        const unsigned char* without = plain + 3 * i;
        int difference = 0;
        for (int k = 0; k < 3; ++k) difference += std::abs(withFonts[k] - without[k]);
        differing += difference > 96 ? 1 : 0;
    }
    free(plain);
    EXPECT_GT(differing, 200);
}

}  // namespace
