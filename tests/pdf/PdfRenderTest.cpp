// PDF inputs to page pictures, with an empty Windows fonts folder (a fresh Wine prefix).
#include <gtest/gtest.h>

#include <windows.h>
#include <psapi.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "FontProbe.h"
#include "JpegEncoder.h"
#include "PdfDocument.h"
#include "PdfFile.h"
#include "PageTimer.h"
#include "PdfPageJpeg.h"
#include "PdfTestSupport.h"
#include "TestEnv.h"
#include "TextConvert.h"
#include "UniqueHandle.h"

namespace {

struct DisplayDc {
    HDC dc = CreateDCW(L"DISPLAY", nullptr, nullptr, nullptr);
    ~DisplayDc() {
        if (dc) DeleteDC(dc);
    }
};

// The page loop as the recognition job runs it: pages in order, a picture that cannot be saved
// ends the PDF. Returns the number of page pictures saved, -1 when the PDF was not taken.
int SavePagePictures(const std::wstring& pdf, const std::wstring& folder) {
    CPdfDocument document;
    CLSID encoder;
    int pageCount = 0;
    if (!OpenPdfForPages(pdf, document, encoder, pageCount)) return -1;
    DisplayDc display;
    int saved = 0;
    for (int page = 1; page <= pageCount; ++page) {
        const PdfPageFailure failure =
            RenderPdfPageToJpeg(document, page - 1, display.dc, encoder, PdfPagePicturePath(folder, page));
        if (failure == PdfPageFailure::kNotSaved) break;
        if (failure == PdfPageFailure::kNone) ++saved;
    }
    return saved;
}

bool FileExists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

class PdfRender : public ::testing::Test {
protected:
    void SetUp() override { pdftest::StartGdiPlus(); }
};

TEST_F(PdfRender, FindsTheJpegEncoder) {
    CLSID encoder = {};
    EXPECT_GE(FindJpegEncoder(encoder), 0);
}

TEST_F(PdfRender, ThreePagesGiveThreeNumberedPicturesAtOnePixelPerPoint) {
    std::wstring folder = pdftest::NewFolder(L"three");
    ASSERT_EQ(SavePagePictures(pdftest::Fixture(L"three-pages.pdf"), folder), 3);
    for (int page = 1; page <= 3; ++page) {
        UINT width = 0, height = 0;
        std::wstring picture = folder + L"\\" + std::to_wstring(page) + L".jpg";
        ASSERT_TRUE(pdftest::PictureSize(picture, width, height)) << page;
        EXPECT_EQ(width, 612u);
        EXPECT_EQ(height, 792u);
    }
    EXPECT_FALSE(FileExists(folder + L"\\4.jpg"));
}

TEST_F(PdfRender, PdfsThatCannotBeTakenGiveFalseAndNoPictures) {
    std::wstring empty = testenv::WorkDir() + L"\\empty.pdf";
    FILE* file = _wfopen(empty.c_str(), L"wb");
    ASSERT_TRUE(file);
    fclose(file);
    const wchar_t* const refused[] = {L"damaged.pdf", L"password.pdf", L"junk-before.pdf", L"missing.pdf"};
    for (const wchar_t* name : refused) {
        std::wstring folder = pdftest::NewFolder(std::wstring(L"refused-") + name);
        EXPECT_EQ(SavePagePictures(pdftest::Fixture(name), folder), -1) << name;
        EXPECT_FALSE(FileExists(folder + L"\\1.jpg")) << name;
    }
    EXPECT_EQ(SavePagePictures(empty, pdftest::NewFolder(L"refused-empty")), -1);
    EXPECT_EQ(SavePagePictures(L"", pdftest::NewFolder(L"refused-no-path")), -1);
}

TEST_F(PdfRender, OpenReportsWhyAndThePasswordIsAskedSeparately) {
    CPdfDocument document;
    EXPECT_EQ(document.Open(pdftest::Fixture(L"damaged.pdf")), CPdfDocument::kNotOpened);
    EXPECT_EQ(document.page(), nullptr);
    EXPECT_EQ(document.Open(pdftest::Fixture(L"missing.pdf")), CPdfDocument::kNotOpened);
    EXPECT_EQ(document.Open(pdftest::Fixture(L"password.pdf")), CPdfDocument::kOpened);
    EXPECT_TRUE(document.NeedsPassword());
    EXPECT_EQ(document.Open(pdftest::Fixture(L"three-pages.pdf")), CPdfDocument::kOpened);
    EXPECT_FALSE(document.NeedsPassword());
    EXPECT_EQ(document.CountPages(), 3);
    document.Close();
    document.Close();
    EXPECT_EQ(document.CountPages(), -1);
}

TEST_F(PdfRender, SignatureAndPdfTests) {
    std::wstring shortFile = testenv::WorkDir() + L"\\short.pdf";
    FILE* file = _wfopen(shortFile.c_str(), L"wb");
    ASSERT_TRUE(file);
    fputs("%PD", file);
    fclose(file);
    const struct {
        std::wstring path;
        bool signature;
        bool pdf;
    } cases[] = {
        {pdftest::Fixture(L"three-pages.pdf"), true, true},
        {pdftest::Fixture(L"damaged.pdf"), true, false},      // "%PDF" but not a PDF
        {pdftest::Fixture(L"junk-before.pdf"), false, false},  // a PDF after a stray byte
        {pdftest::Fixture(L"missing.pdf"), false, false},
        {shortFile, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HasPdfSignature(c.path), c.signature) << std::string(c.path.begin(), c.path.end());
        EXPECT_EQ(IsPdfFile(c.path), c.pdf) << std::string(c.path.begin(), c.path.end());
    }
}

TEST_F(PdfRender, LargePagesAreScaledBelowTheEdgeLimitKeepingTheirShape) {
    const struct {
        int pageIndex;
        UINT width, height;
    } cases[] = {
        {0, 612, 792},    // 612 x 792 points
        {1, 4089, 4089},  // just below the limit: unscaled
        {2, 4090, 2454},  // 5000 x 3000 scaled by 4090 / 5000
        {3, 2045, 4090},  // 3000 x 6000 scaled by 4090 / 6000
    };
    CPdfDocument document;
    CLSID encoder;
    int pageCount = 0;
    ASSERT_TRUE(OpenPdfForPages(pdftest::Fixture(L"sizes.pdf"), document, encoder, pageCount));
    ASSERT_EQ(pageCount, 4);
    DisplayDc display;
    std::wstring folder = pdftest::NewFolder(L"sizes");
    for (const auto& c : cases) {
        std::wstring picture = PdfPagePicturePath(folder, c.pageIndex + 1);
        ASSERT_EQ(RenderPdfPageToJpeg(document, c.pageIndex, display.dc, encoder, picture), PdfPageFailure::kNone)
            << c.pageIndex;
        UINT width = 0, height = 0;
        ASSERT_TRUE(pdftest::PictureSize(picture, width, height));
        EXPECT_EQ(width, c.width) << c.pageIndex;
        EXPECT_EQ(height, c.height) << c.pageIndex;
    }
}

TEST_F(PdfRender, APageThatCannotBeSavedEndsThePdfAndKeepsEarlierPictures) {
    std::wstring folder = pdftest::NewFolder(L"save-fails");
    // A folder where the second picture should go.
    ASSERT_TRUE(CreateDirectoryW((folder + L"\\2.jpg").c_str(), nullptr));
    EXPECT_EQ(SavePagePictures(pdftest::Fixture(L"three-pages.pdf"), folder), 1);
    EXPECT_TRUE(FileExists(folder + L"\\1.jpg"));
    EXPECT_FALSE(FileExists(folder + L"\\3.jpg"));
}

TEST_F(PdfRender, PagesOutsideTheDocumentFailWithoutHarm) {
    CPdfDocument document;
    CLSID encoder;
    int pageCount = 0;
    ASSERT_TRUE(OpenPdfForPages(pdftest::Fixture(L"three-pages.pdf"), document, encoder, pageCount));
    DisplayDc display;
    std::wstring folder = pdftest::NewFolder(L"outside");
    EXPECT_EQ(RenderPdfPageToJpeg(document, 3, display.dc, encoder, PdfPagePicturePath(folder, 4)),
              PdfPageFailure::kFailed);
    EXPECT_EQ(RenderPdfPageToJpeg(document, -1, display.dc, encoder, PdfPagePicturePath(folder, 0)),
              PdfPageFailure::kFailed);
    // The document is still usable afterwards.
    EXPECT_EQ(RenderPdfPageToJpeg(document, 2, display.dc, encoder, PdfPagePicturePath(folder, 3)),
              PdfPageFailure::kNone);
}

TEST_F(PdfRender, PageIsDrawnOnOpaqueWhiteWithDarkText) {
    CPdfDocument document;
    ASSERT_TRUE(pdftest::RenderFirstPage(document, L"three-pages.pdf"));
    CPdfPage* page = document.page();
    ASSERT_EQ(page->width(), 612);
    ASSERT_EQ(page->height(), 792);
    const unsigned char* pixels = page->samples();
    for (int i = 0; i < 4; ++i) EXPECT_EQ(pixels[i], 255) << i;  // top left: white, opaque
    int dark = 0;
    for (int i = 0; i < 612 * 792; ++i) dark += pixels[4 * i + 1] < 128 ? 1 : 0;
    EXPECT_GT(dark, 500);  // the text of the page, near the top
    page->Release();
    EXPECT_EQ(page->samples(), nullptr);
    page->Release();
}

// A fresh prefix has no fonts: every lookup fails and MuPDF falls back on its own fonts.
TEST_F(PdfRender, WithoutAnyFontEveryLookupFails) {
    const char* const names[] = {"Arial", "SimSun", "Helvetica"};
    for (const char* name : names) {
        font_probe probe;
        probe_system_font(name, 0, &probe);
        EXPECT_FALSE(probe.gotFont) << name;
        EXPECT_STREQ(probe.error, "fonterror: couldn't find any fonts") << name;
    }
    // A CJK font is a stand-in without the collection's glyphs: the text keeps its characters, and
    // where it is visible the page check sees them lost.
    font_probe cjk;
    probe_system_cjk_font("Song", 1, 1, &cjk);
    ASSERT_TRUE(cjk.gotFont) << cjk.error;
    EXPECT_STREQ(cjk.family, "Nimbus Sans");
}

// MuPDF would draw such text with a Latin font's glyphs, which OCR reads as Latin text; where no
// font of the script is there at all, CJK characters in a Latin font or amid drawn text are lost
// too, and so are symbols.
TEST_F(PdfRender, CjkTextWithoutAnyFontFailsItsPageInsteadOfShowingOtherGlyphs) {
    const wchar_t* const pdfs[] = {L"chinese.pdf",          L"cjk-gb1.pdf",
                                   L"cjk-cns1.pdf",         L"cjk-japan1.pdf",
                                   L"cjk-korea1.pdf",       L"chinese-quotes-korean.pdf",
                                   L"identity-gbk.pdf",     L"identity-gbk-tounicode.pdf",
                                   L"identity-simsun.pdf",  L"identity-simsun-tounicode.pdf",
                                   L"tounicode-contradicts-gb1.pdf", L"tounicode-contradicts-unigb.pdf",
                                   L"cjk-missing-from-latin-font.pdf", L"character-no-font-has.pdf",
                                   L"symbols-in-arial.pdf"};
    DisplayDc display;
    std::wstring folder = pdftest::NewFolder(L"no-cjk-font");
    for (const wchar_t* pdf : pdfs) {
        CPdfDocument document;
        CLSID encoder;
        int pageCount = 0;
        ASSERT_TRUE(OpenPdfForPages(pdftest::Fixture(pdf), document, encoder, pageCount));
        const std::wstring picture = folder + L"\\" + pdf + L".jpg";
        EXPECT_EQ(RenderPdfPageToJpeg(document, 0, display.dc, encoder, picture), PdfPageFailure::kFontMissing)
            << std::wstring(pdf).c_str();
        EXPECT_FALSE(FileExists(picture));
        // A later page of Latin text is not held against it.
        ASSERT_EQ(document.Open(pdftest::Fixture(L"three-pages.pdf")), CPdfDocument::kOpened);
        EXPECT_EQ(RenderPdfPageToJpeg(document, 0, display.dc, encoder, picture), PdfPageFailure::kNone);
    }
}

// Processor time that the calling thread has used, in seconds.
double ProcessorSeconds() { return static_cast<double>(ThreadProcessorTime(GetCurrentThread())) / 1e7; }

// Keeps the calling thread busy for a while on the clock.
void Work(std::chrono::milliseconds duration) {
    volatile unsigned counter = 0;
    const auto until = std::chrono::steady_clock::now() + duration;
    while (std::chrono::steady_clock::now() < until) {
        for (int i = 0; i < 10000; ++i) counter = counter + 1;
    }
}

// An OCR layer (render mode 3) over a scan shows nothing: no font is needed to draw the page.
TEST_F(PdfRender, InvisibleTextWithoutAnyFontDoesNotFailItsPage) {
    CPdfDocument document;
    ASSERT_TRUE(pdftest::RenderFirstPage(document, L"korean-scan.pdf"));
    EXPECT_EQ(document.page()->failure(), PdfPageFailure::kNone);
}

// Each page would run far past its budget, for minutes or hours.
TEST_F(PdfRender, PagesPastTheirTimeBudgetStopAndTheDocumentGoesOn) {
    const struct {
        const wchar_t* pdf;
        int budgetSeconds;
        double mostSeconds;  // processor time the page may take before it fails
    } cases[] = {
        // Too many cell repeats to begin, with the real budget: they fail at once.
        {L"fine-tiling.pdf", kPdfPageBudgetSeconds, 2},     // 10^11 repeats of a tiny cell
        {L"sheared-tiling.pdf", kPdfPageBudgetSeconds, 2},  // few cells cover the page, 6 * 10^8 are walked
        {L"big-cells-fine-steps.pdf", 1, 2},  // 300-point cells at 0.23-point steps: 10^7 repeats
        // Stopped by the timer, with a budget of one second, wherever the time goes.
        {L"endless-operators.pdf", 1, 2},  // 200 million operators
        {L"tiling-operators.pdf", 1, 2},   // a tiling cell of 2 billion operators
        {L"big-cells.pdf", 1, 2},          // few enough repeats to begin, each a 300-point cell
        {L"mesh-triangles.pdf", 1, 2},     // 300,000 triangles over the page
        {L"mesh-patches.pdf", 1, 2},       // 100,000 patches over the page
        {L"type3-glyph.pdf", 1, 2},        // a glyph of 100,000 fills, shown 2,000 times in its own colours
        {L"type3-mask-glyph.pdf", 1, 2},   // the same glyph as a mask, drawn apart for each showing
    };
    DisplayDc display;
    std::wstring folder = pdftest::NewFolder(L"budget");
    for (const auto& c : cases) {
        const std::string name = WideToUtf8(c.pdf);
        CPdfDocument document;
        document.SetPageBudget(c.budgetSeconds);
        CLSID encoder;
        int pageCount = 0;
        ASSERT_TRUE(OpenPdfForPages(pdftest::Fixture(c.pdf), document, encoder, pageCount)) << name;
        const std::wstring picture = folder + L"\\" + c.pdf + L".jpg";
        const double started = ProcessorSeconds();
        EXPECT_EQ(RenderPdfPageToJpeg(document, 0, display.dc, encoder, picture), PdfPageFailure::kTimedOut) << name;
        EXPECT_LT(ProcessorSeconds() - started, c.mostSeconds) << name;
        EXPECT_FALSE(FileExists(picture)) << name;
        // The next page and the next document are drawn as usual, under the same timer.
        if (pageCount > 1) {
            EXPECT_EQ(RenderPdfPageToJpeg(document, 1, display.dc, encoder, picture), PdfPageFailure::kNone) << name;
        }
        ASSERT_EQ(document.Open(pdftest::Fixture(L"three-pages.pdf")), CPdfDocument::kOpened);
        EXPECT_EQ(RenderPdfPageToJpeg(document, 2, display.dc, encoder, picture), PdfPageFailure::kNone) << name;
    }
}

// The process's own memory in use, in bytes (under Wine its resident anonymous pages).
size_t PrivateBytes() {
    PROCESS_MEMORY_COUNTERS counters = {};
    counters.cb = sizeof(counters);
    return GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof(counters)) ? counters.PagefileUsage : 0;
}

// The most PrivateBytes from its making to Stop, read every millisecond on a thread of its own.
class PeakPrivateBytes {
public:
    PeakPrivateBytes() : peak_(PrivateBytes()), watcher_([this] { Watch(); }) {}
    ~PeakPrivateBytes() { Stop(); }
    size_t Stop() {
        if (watcher_.joinable()) {
            stopping_ = true;
            watcher_.join();
        }
        return peak_;
    }

private:
    void Watch() {
        while (!stopping_) {
            const size_t now = PrivateBytes();
            if (now > peak_) peak_ = now;
            Sleep(1);
        }
    }

    std::atomic<bool> stopping_{false};
    std::atomic<size_t> peak_;
    std::thread watcher_;
};

// A page's memory is bounded as its time is: past its bound it fails on its own, long before its
// time budget, and gives its memory back; the next page is drawn under the same bound. The store
// gives back what it keeps before a page fails.
TEST_F(PdfRender, PagesPastTheirMemoryBoundStopAndGiveTheirMemoryBack) {
    constexpr int kBoundMegabytes = 64;
    constexpr size_t kMegabyte = 1 << 20;
    constexpr size_t kBound = kBoundMegabytes * kMegabyte;
    const wchar_t* const growing[] = {
        L"type3-glyph.pdf",        // recorded with the page: a glyph of 100,000 fills, shown 2,000 times
        L"type3-many-glyphs.pdf",  // recorded by the fonts: 6,000 glyphs of 2,000 fills each
        L"nested-groups.pdf",      // drawn: 12 groups of 61 MiB, each inside the one before
    };
    DisplayDc display;
    const std::wstring folder = pdftest::NewFolder(L"memory");
    for (const wchar_t* pdf : growing) {
        const std::string name = WideToUtf8(pdf);
        CPdfDocument document;
        document.SetPageMemory(kBoundMegabytes);
        CLSID encoder;
        int pageCount = 0;
        ASSERT_TRUE(OpenPdfForPages(pdftest::Fixture(pdf), document, encoder, pageCount)) << name;
        const std::wstring picture = folder + L"\\" + pdf + L".jpg";
        const size_t before = PrivateBytes();
        size_t afterFirst = 0;
        // Twice: the C runtime may keep some of the blocks given back (many small ones, as the
        // fonts' are) for later use, never the page's whole memory, and they serve the second time.
        for (int time = 1; time <= 2; ++time) {
            PeakPrivateBytes peak;
            EXPECT_EQ(RenderPdfPageToJpeg(document, 0, display.dc, encoder, picture), PdfPageFailure::kMemoryExceeded)
                << name;
            EXPECT_LT(peak.Stop(), before + 2 * kBound) << name;
            EXPECT_FALSE(FileExists(picture)) << name;
            EXPECT_EQ(RenderPdfPageToJpeg(document, 1, display.dc, encoder, folder + L"\\next.jpg"),
                      PdfPageFailure::kNone)
                << name;
            const size_t after = PrivateBytes();
            if (time == 1) {
                EXPECT_LT(after, before + kBound) << name;
                afterFirst = after;
            } else {
                EXPECT_LT(after, afterFirst + 4 * kMegabyte) << name;
            }
        }
    }
    // 87 MB of pictures, each of which the store would keep once drawn: it gives them back as the
    // page needs the room.
    CPdfDocument document;
    document.SetPageMemory(kBoundMegabytes);
    CLSID encoder;
    int pageCount = 0;
    ASSERT_TRUE(OpenPdfForPages(pdftest::Fixture(L"many-images.pdf"), document, encoder, pageCount));
    EXPECT_EQ(RenderPdfPageToJpeg(document, 0, display.dc, encoder, folder + L"\\many-images.jpg"),
              PdfPageFailure::kNone);
}

// What the Type 3 fonts of a page recorded stays in the store while it has room, up to the
// store's limit of 256 MiB: pages that each keep within their bound do not together take the
// process's address space.
TEST_F(PdfRender, WhatPagesLeaveInTheStoreKeepsWithinItsLimit) {
    constexpr size_t kMegabyte = 1 << 20;
    CPdfDocument document;
    CLSID encoder;
    int pageCount = 0;
    ASSERT_TRUE(OpenPdfForPages(pdftest::Fixture(L"type3-fonts-per-page.pdf"), document, encoder, pageCount));
    ASSERT_EQ(pageCount, 4);
    DisplayDc display;
    const std::wstring folder = pdftest::NewFolder(L"fonts-per-page");
    const size_t before = PrivateBytes();
    for (int page = 1; page <= pageCount; ++page) {
        EXPECT_EQ(RenderPdfPageToJpeg(document, page - 1, display.dc, encoder, PdfPagePicturePath(folder, page)),
                  PdfPageFailure::kNone)
            << page;
    }
    // Some 120 MB a page: the store keeps two pages' fonts, and the C runtime some of the blocks
    // given back.
    EXPECT_LT(PrivateBytes(), before + 320 * kMegabyte);
}

// What a page parsed is let go once the page is done, however it ended, and so is what finding
// the pages parsed: pages that each parse hundreds of MB take no more together than one of them.
TEST_F(PdfRender, WhatAPageParsedIsLetGoOnceItIsDone) {
    constexpr size_t kMegabyte = 1 << 20;
    const struct {
        const wchar_t* pdf;
        int budgetSeconds;
        int memoryMegabytes;
        PdfPageFailure failure;
        size_t mostMegabytes;  // what the document may add to the process at any time
    } cases[] = {
        // Each page's graphics state holds 6 million numbers, some 340 MB parsed: the pages are
        // drawn, the process stays under a GB.
        {L"graphics-states.pdf", kPdfPageBudgetSeconds, kPdfPageMemoryMegabytes, PdfPageFailure::kNone, 1024},
        // A million numbers, some 57 MB: inside each page object, or an object of its own that
        // each page runs on past its budget after, or past its memory bound where it is drawn.
        {L"graphics-states-in-pages.pdf", kPdfPageBudgetSeconds, kPdfPageMemoryMegabytes, PdfPageFailure::kNone, 256},
        {L"graphics-states-then-endless.pdf", 1, kPdfPageMemoryMegabytes, PdfPageFailure::kTimedOut, 256},
        {L"graphics-states-then-groups.pdf", kPdfPageBudgetSeconds, 256, PdfPageFailure::kMemoryExceeded, 512},
    };
    DisplayDc display;
    const std::wstring folder = pdftest::NewFolder(L"graphics-states");
    for (const auto& c : cases) {
        const std::string name = WideToUtf8(c.pdf);
        const size_t before = PrivateBytes();
        PeakPrivateBytes peak;
        CPdfDocument document;
        document.SetPageBudget(c.budgetSeconds);
        document.SetPageMemory(c.memoryMegabytes);
        CLSID encoder;
        int pageCount = 0;
        ASSERT_TRUE(OpenPdfForPages(pdftest::Fixture(c.pdf), document, encoder, pageCount)) << name;
        ASSERT_EQ(pageCount, 6) << name;
        size_t afterFirst = 0;
        for (int page = 1; page <= pageCount; ++page) {
            EXPECT_EQ(RenderPdfPageToJpeg(document, page - 1, display.dc, encoder, PdfPagePicturePath(folder, page)),
                      c.failure)
                << name << " page " << page;
            if (page == 1) afterFirst = PrivateBytes();
        }
        // The C runtime keeps the blocks given back for the next page; the pages do not add up.
        EXPECT_LT(PrivateBytes(), afterFirst + 24 * kMegabyte) << name;
        EXPECT_LT(peak.Stop(), before + c.mostMegabytes * kMegabyte) << name;
    }
}

// A busy machine makes a page slow, not endless: the time that its thread waits for a processor
// is not held against it. Here the thread is held still, longer than the budget, while it draws.
TEST_F(PdfRender, APageThatWaitsLongerThanItsBudgetIsDrawn) {
    CPdfDocument document;
    document.SetPageBudget(3);
    CLSID encoder;
    int pageCount = 0;
    ASSERT_TRUE(OpenPdfForPages(pdftest::Fixture(L"busy-page.pdf"), document, encoder, pageCount));
    HANDLE self = nullptr;
    ASSERT_TRUE(DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &self,
                                THREAD_SUSPEND_RESUME, FALSE, 0));
    UniqueHandle drawing(self);
    std::atomic<bool> drawn{false};
    std::atomic<bool> heldWhileDrawing{false};
    std::thread holder([&] {
        Sleep(200);
        // Only waits and resumes: the held thread may hold the heap's lock.
        if (SuspendThread(drawing.get()) == static_cast<DWORD>(-1)) return;
        heldWhileDrawing = !drawn.load();
        Sleep(4000);
        ResumeThread(drawing.get());
    });
    DisplayDc display;
    const std::wstring picture = pdftest::NewFolder(L"busy") + L"\\1.jpg";
    const double started = ProcessorSeconds();
    const PdfPageFailure failure = RenderPdfPageToJpeg(document, 0, display.dc, encoder, picture);
    drawn = true;
    const double worked = ProcessorSeconds() - started;
    holder.join();
    ASSERT_TRUE(heldWhileDrawing.load()) << "the page was drawn in " << worked << " s, before it could be held";
    EXPECT_EQ(failure, PdfPageFailure::kNone);
    EXPECT_TRUE(FileExists(picture));
}

// A page count that the page tree cannot back is not believed: the pages that exist are drawn.
TEST_F(PdfRender, OnlyThePagesThatExistAreCounted) {
    const struct {
        const wchar_t* pdf;
        int pages;
    } cases[] = {
        {L"count-lies.pdf", 1},         // one page under a count of 2147483647
        {L"count-lies-nested.pdf", 3},  // three pages, two under a node of their own, under 1000
        {L"three-pages.pdf", 3},
    };
    for (const auto& c : cases) {
        CPdfDocument document;
        CLSID encoder;
        int pageCount = 0;
        ASSERT_TRUE(OpenPdfForPages(pdftest::Fixture(c.pdf), document, encoder, pageCount)) << WideToUtf8(c.pdf);
        EXPECT_EQ(pageCount, c.pages) << WideToUtf8(c.pdf);
        document.Close();
        EXPECT_EQ(SavePagePictures(pdftest::Fixture(c.pdf), pdftest::NewFolder(c.pdf)), c.pages) << WideToUtf8(c.pdf);
    }
}

// Each page of the document in order: its width in pixels, or 0 where it failed to load or draw.
std::vector<int> PageWidths(const std::wstring& pdf) {
    CPdfDocument document;
    if (document.Open(pdftest::Fixture(pdf)) != CPdfDocument::kOpened) return {-1};
    std::vector<int> widths;
    const int count = document.CountPages();
    for (int index = 0; index < count && index < 100; ++index) {
        CPdfPage* page = document.page();
        const bool drawn = page->Load(index, 1.0f, 1.0f, 0.0f) && page->Render();
        EXPECT_EQ(page->failure(), drawn ? PdfPageFailure::kNone : PdfPageFailure::kFailed) << WideToUtf8(pdf);
        widths.push_back(drawn ? page->width() : 0);
        page->Release();
    }
    return widths;
}

// The pages are found by walking the page tree, whatever its counts say; a place in the tree
// that holds no page is one page that fails, and the pages after it are still drawn.
TEST_F(PdfRender, EveryPageThatThePageTreeHoldsIsDrawnAndEveryHoleFails) {
    const struct {
        const wchar_t* pdf;
        std::vector<int> widths;  // pages 101, 102, ... points wide; 0 a failed page
    } cases[] = {
        {L"tree-count-too-big.pdf", {101, 102, 0, 103, 104}},  // a node claims 3 and holds 2, the root 6
        {L"tree-count-too-small.pdf", {101, 102, 103}},       // a node claims 1 and holds 2, the root 2
        {L"tree-repaired.pdf", {101, 102, 103}},              // the same, found by MuPDF's repair
        {L"count-lies.pdf", {612}},                           // one page under a root that claims 2147483647
        {L"tree-cycles.pdf", {101, 102, 103, 104}},           // back to the root; a node named twice
        {L"tree-broken-kids.pdf", {101, 0, 102, 0, 103, 0, 104}},  // numbers, a missing object, nodes
                                                                   // without kids, a font
        {L"tree-deep.pdf", {101, 102, 0, 104}},               // under 50 nodes; under 150
        {L"tree-inherited.pdf", {200, 105}},                  // leaves without /Type; the normal tree
        {L"three-pages.pdf", {612, 612, 612}},
    };
    for (const auto& c : cases) EXPECT_EQ(PageWidths(c.pdf), c.widths) << WideToUtf8(c.pdf);
}

// A place in the tree that holds no page is one failed page where it is: a node whose count is
// right reports none, whatever holes its kids hold or lose.
TEST_F(PdfRender, AHoleInThePageTreeIsOneFailedPageWhereItIs) {
    const struct {
        const wchar_t* pdf;
        std::vector<int> widths;  // pages 101, 102, ... points wide; 0 a failed page
    } cases[] = {
        {L"tree-hole-before-node.pdf", {0, 101, 102}},        // a hole, then a node beginning with one
        {L"tree-empty-node-in-node.pdf", {0, 101, 102}},      // the same with a node without kids
        {L"tree-lost-page-in-node.pdf", {101, 0, 102, 103}},  // a node lost a page inside a right one
        {L"tree-node-claims-nothing.pdf", {101, 102}},        // nodes of no page, with and without kids
    };
    for (const auto& c : cases) EXPECT_EQ(PageWidths(c.pdf), c.widths) << WideToUtf8(c.pdf);
}

// What the tree names twice is there once: a page or node named again adds no page, and takes
// no page from the node that names it.
TEST_F(PdfRender, APageOrNodeNamedAgainAddsNoPage) {
    const struct {
        const wchar_t* pdf;
        std::vector<int> widths;
    } cases[] = {
        {L"tree-page-named-again.pdf", {101, 0, 102}},       // 101 named five times, between holes
        {L"tree-page-in-two-nodes.pdf", {101, 102, 103}},    // 102 in two nodes
        {L"tree-page-named-again-in-node.pdf", {101, 102}},  // a node of three kids, all 101
        {L"tree-node-named-again.pdf", {101, 102, 103}},     // a node named twice by a node claiming both
        {L"tree-page-copied.pdf", {101, 101}},               // a page and a direct copy of it: two
        // named through objects that only refer to them; a reference to itself is a hole
        {L"tree-page-through-a-reference.pdf", {101, 102, 103, 0}},
        {L"tree-kids-shared.pdf", {101, 102, 103}},  // two nodes share a kids array of direct pages
    };
    for (const auto& c : cases) EXPECT_EQ(PageWidths(c.pdf), c.widths) << WideToUtf8(c.pdf);
}

// A PDF whose page tree names its one page `times` times under a root that claims one page.
bool WritePageNamedManyTimes(const std::wstring& path, int times) {
    std::string pdf = "%PDF-1.4\n";
    std::vector<size_t> offsets;
    offsets.push_back(pdf.size());
    pdf += "1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n";
    offsets.push_back(pdf.size());
    pdf += "2 0 obj\n<< /Type /Pages /Count 1 /Kids [";
    for (int i = 0; i < times; ++i) pdf += "3 0 R ";
    pdf += "] >>\nendobj\n";
    offsets.push_back(pdf.size());
    pdf += "3 0 obj\n<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>\nendobj\n";
    const size_t xref = pdf.size();
    pdf += "xref\n0 4\n0000000000 65535 f \n";
    char line[32];
    for (size_t offset : offsets) {
        snprintf(line, sizeof(line), "%010u 00000 n \n", static_cast<unsigned>(offset));
        pdf += line;
    }
    pdf += "trailer\n<< /Size 4 /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    FILE* file = _wfopen(path.c_str(), L"wb");
    if (!file) return false;
    const bool written = fwrite(pdf.data(), 1, pdf.size(), file) == pdf.size();
    return fclose(file) == 0 && written;
}

// A page that the tree names a million times (a file of 6 MB) is one page, drawn once; finding
// that takes memory that the file bounds (MuPDF's own copy of the kids array takes about 60 MB).
TEST_F(PdfRender, APageThatTheTreeNamesAMillionTimesIsOnePage) {
    const std::wstring folder = pdftest::NewFolder(L"named-a-million-times");
    const std::wstring pdf = folder + L"\\one-page.pdf";
    ASSERT_TRUE(WritePageNamedManyTimes(pdf, 1000000));
    const size_t before = PrivateBytes();
    CPdfDocument document;
    CLSID encoder;
    int pageCount = 0;
    ASSERT_TRUE(OpenPdfForPages(pdf, document, encoder, pageCount));
    const size_t grown = PrivateBytes() - before;
    ASSERT_EQ(pageCount, 1);
    EXPECT_LT(grown, 128u << 20) << "bytes";
    document.Close();
    EXPECT_EQ(SavePagePictures(pdf, folder), 1);
}

// A page takes what it does not say itself (size, rotation, fonts) from the nodes above it.
TEST_F(PdfRender, APageTakesItsAttributesFromTheNodesAboveIt) {
    CPdfDocument document;
    ASSERT_TRUE(pdftest::RenderFirstPage(document, L"tree-inherited.pdf"));
    const CPdfPage* page = document.page();
    EXPECT_EQ(page->width(), 200);  // 300 x 200 points, turned a quarter
    EXPECT_EQ(page->height(), 300);
    int dark = 0;
    for (int i = 0; i < page->width() * page->height(); ++i) dark += page->samples()[4 * i + 1] < 128 ? 1 : 0;
    EXPECT_GT(dark, 200);  // its line of text, in the root's font
}

// Processor time of the thread that armed it: waiting and other threads' work do not count.
TEST(PageTimer, CountsTheProcessorTimeOfTheThreadThatArmedIt) {
    PageTimer timer;
    std::atomic<int> acted{0};
    ASSERT_TRUE(timer.Arm(std::chrono::milliseconds(300), [&] { ++acted; }));
    std::thread other([] { Work(std::chrono::milliseconds(800)); });
    Sleep(1000);
    other.join();
    EXPECT_EQ(acted.load(), 0);
    const double started = ProcessorSeconds();
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (acted.load() == 0 && std::chrono::steady_clock::now() < until) Work(std::chrono::milliseconds(1));
    EXPECT_EQ(acted.load(), 1);
    EXPECT_GT(ProcessorSeconds() - started, 0.2);
}

TEST(PageTimer, ActsOnceTheTimeIsUpAndNeverAfterDisarm) {
    PageTimer timer;
    std::atomic<int> acted{0};
    ASSERT_TRUE(timer.Arm(std::chrono::milliseconds(50), [&] { ++acted; }));
    Work(std::chrono::milliseconds(400));
    EXPECT_EQ(acted.load(), 1);
    ASSERT_TRUE(timer.Arm(std::chrono::milliseconds(200), [&] { ++acted; }));
    timer.Disarm();
    Work(std::chrono::milliseconds(500));
    EXPECT_EQ(acted.load(), 1);
    // Armed when it is destroyed: it stops without acting.
    ASSERT_TRUE(timer.Arm(std::chrono::seconds(30), [&] { ++acted; }));
}

}  // namespace
