#pragma once
// One PDF input drawn page by page: open, then for each page Load, Render, CreateBitmap and
// Release, and finally Close (or let the destructor close it).
#include <windows.h>

#include <string>

#include "PageTimer.h"
#include "PdfAdapter.h"

// Why a page was not drawn.
enum class PdfPageFailure {
    kNone,
    kFailed,          // it could not be loaded or drawn
    kTimedOut,        // it took longer than its time budget
    kMemoryExceeded,  // it needed more memory than its bound
    kFontMissing,     // visible text that no font can draw with its own glyphs: it would be lost or misread
    kNotSaved,        // drawn, but its picture could not be made or saved
};

// The processor time that loading and drawing a page may take. Real pages take some tens of
// milliseconds, a 600-dpi JPEG 2000 scan some seconds; only an endless page comes near it.
constexpr int kPdfPageBudgetSeconds = 30;
// The memory that loading and drawing a page may add to what the document holds, once MuPDF's
// store has given back what it can. The largest picture of a page takes 64 MiB, a page with
// several transparency groups a few times that; only an endless page comes near it. It keeps a
// 32-bit process well inside its address space.
constexpr int kPdfPageMemoryMegabytes = 512;

class CPdfPage {
public:
    CPdfPage(pdf_adapter_document* document, PageTimer& timer, int budgetSeconds, int memoryMegabytes);
    ~CPdfPage();
    CPdfPage(const CPdfPage&) = delete;
    CPdfPage& operator=(const CPdfPage&) = delete;

    // Page index from 0; zoom 1.0 draws one pixel per PDF point. Neither pixel edge (x1, y1)
    // reaches 4090: a larger page is scaled down, keeping its aspect ratio. The page's time
    // budget, the processor time of the calling thread, and its memory bound run from here until
    // Release.
    bool Load(int pageNumber, float zoomX, float zoomY, float rotation);
    // Draws the loaded page into samples(): width × height × 4 bytes, blue, green, red, alpha.
    bool Render();
    void Release();
    // Why the last Load or Render failed.
    PdfPageFailure failure() const { return failure_; }

    int pageNumber() const { return pageNumber_; }
    int width() const { return width_; }
    int height() const { return height_; }
    float zoomX() const { return zoomX_; }
    float zoomY() const { return zoomY_; }
    float rotation() const { return rotation_; }
    const unsigned char* samples() const;

private:
    PdfPageFailure TakeFailure();

    pdf_adapter_document* document_;
    PageTimer& timer_;
    int budgetSeconds_;
    int memoryMegabytes_;
    pdf_adapter_page* page_ = nullptr;
    PdfPageFailure failure_ = PdfPageFailure::kNone;
    int pageNumber_ = 0;
    int width_ = 0;
    int height_ = 0;
    float zoomX_ = 0;
    float zoomY_ = 0;
    float rotation_ = 0;
};

class CPdfDocument {
public:
    CPdfDocument() = default;
    ~CPdfDocument();
    CPdfDocument(const CPdfDocument&) = delete;
    CPdfDocument& operator=(const CPdfDocument&) = delete;

    enum OpenResult { kOpened = 0, kNoContext = 1, kNotOpened = 2, kBadPath = 4 };
    int Open(const std::wstring& path);
    void Close();

    // For the pages made by later Opens; in whole seconds of processor time.
    void SetPageBudget(int seconds) { pageBudgetSeconds_ = seconds; }
    // Likewise; in whole MiB.
    void SetPageMemory(int megabytes) { pageMemoryMegabytes_ = megabytes; }

    bool NeedsPassword() const;  // also true when the question itself fails
    int CountPages() const;      // -1 when the pages cannot be counted

    CPdfPage* page() const { return page_; }
    // A bitmap compatible with dc holding the rendered page; false (and no bitmap) when the
    // pixels could not be set.
    bool CreateBitmap(HDC dc, HBITMAP& bitmap) const;

private:
    void NewPage();

    PageTimer timer_;  // outlives the pages, which arm it
    int pageBudgetSeconds_ = kPdfPageBudgetSeconds;
    int pageMemoryMegabytes_ = kPdfPageMemoryMegabytes;
    pdf_adapter_document* document_ = nullptr;
    CPdfPage* page_ = nullptr;
};

// Releases and deletes a page held by pointer.
void DeletePdfPage(CPdfPage*& page);
