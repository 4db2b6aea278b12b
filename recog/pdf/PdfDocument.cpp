/*
 * Wraps the C adapter for drawing a PDF page by page. CPdfDocument owns the adapter context, one
 * reusable CPdfPage and the PageTimer that the page arms. A page's Load starts the adapter's page
 * budget, arms the timer to abort it and then loads. Render draws into BGRA samples, and
 * CreateBitmap copies those into a GDI bitmap. After every load and render, the adapter's failure
 * code is read and kept as a PdfPageFailure.
 */
#include "PdfDocument.h"

#include <cstdint>

#include "GdiHandles.h"
#include "TextConvert.h"

namespace {

// In bytes; a bound that a 32-bit size cannot hold is no bound.
size_t MegabytesToBytes(int megabytes) {
    // SIZE_MAX >> 20 is the largest count whose shift stays in range (4095 with a 32-bit size). A
    // count of 512 gives 536870912 bytes, and a negative count converts to a huge value and gives
    // SIZE_MAX.
    const size_t most = SIZE_MAX >> 20;
    return static_cast<size_t>(megabytes) >= most ? SIZE_MAX : static_cast<size_t>(megabytes) << 20;
}

}  // namespace

CPdfPage::CPdfPage(pdf_adapter_document* document, PageTimer& timer, int budgetSeconds, int memoryMegabytes)
    : document_(document), timer_(timer), budgetSeconds_(budgetSeconds), memoryMegabytes_(memoryMegabytes) {}

CPdfPage::~CPdfPage() { Release(); }

bool CPdfPage::Load(int pageNumber, float zoomX, float zoomY, float rotation) {
    Release();
    pageNumber_ = pageNumber;
    zoomX_ = zoomX;
    zoomY_ = zoomY;
    rotation_ = rotation;
    // This runs before the timer is armed and before the page loads, so the previous page's
    // failure is cleared and this page's budgets count from here.
    pdf_adapter_begin_page(document_, budgetSeconds_, MegabytesToBytes(memoryMegabytes_));
    pdf_adapter_document* document = document_;
    // Without the timer the page is still drawn: only a pathological page would need it.
    timer_.Arm(std::chrono::seconds(budgetSeconds_), [document] { pdf_adapter_abort_page(document); });
    page_ = pdf_adapter_load_page(document_, pageNumber, zoomX, zoomY, rotation);
    // The failure is taken on success too, so failure_ never keeps the previous page's reason.
    failure_ = TakeFailure();
    if (!page_) return false;
    // The adapter may shrink the zoom to keep the pixel box below 4090, so the stored factors are
    // the capped ones.
    zoomX_ = pdf_adapter_page_zoom_x(page_);
    zoomY_ = pdf_adapter_page_zoom_y(page_);
    return true;
}

bool CPdfPage::Render() {
    if (!page_) {
        failure_ = PdfPageFailure::kFailed;
        return false;
    }
    const bool rendered = pdf_adapter_render_page(page_) == 0;
    failure_ = TakeFailure();
    if (!rendered) return false;
    // The size is stored only after a successful render; a failed render leaves the previous
    // values.
    width_ = pdf_adapter_page_width(page_);
    height_ = pdf_adapter_page_height(page_);
    return true;
}

const unsigned char* CPdfPage::samples() const { return page_ ? pdf_adapter_page_samples(page_) : nullptr; }

PdfPageFailure CPdfPage::TakeFailure() {
    switch (pdf_adapter_page_failure(document_)) {
        case 0: return PdfPageFailure::kNone;
        case PDF_ADAPTER_PAGE_TIMED_OUT: return PdfPageFailure::kTimedOut;
        case PDF_ADAPTER_PAGE_MEMORY_EXCEEDED: return PdfPageFailure::kMemoryExceeded;
        case PDF_ADAPTER_PAGE_FONT_MISSING: return PdfPageFailure::kFontMissing;
        default: return PdfPageFailure::kFailed;
    }
}

void CPdfPage::Release() {
    // The timer is disarmed before the page is freed, so the budget that Load started ends with
    // the page.
    timer_.Disarm();
    pdf_adapter_release_page(page_);
    page_ = nullptr;
}

void DeletePdfPage(CPdfPage*& page) {
    delete page;  // the destructor releases it
    page = nullptr;
}

CPdfDocument::~CPdfDocument() { Close(); }

int CPdfDocument::Open(const std::wstring& path) {
    Close();
    document_ = pdf_adapter_new(1);
    if (!document_) return kNoContext;
    std::string utf8 = WideToUtf8(path);
    if (utf8.empty()) return kBadPath;  // the context stays until Close
    if (pdf_adapter_open(document_, utf8.c_str()) != 0) {
        Close();
        return kNotOpened;
    }
    // The page is made here, so it takes the budget and memory bound that were set before this
    // Open.
    NewPage();
    return kOpened;
}

void CPdfDocument::NewPage() {
    DeletePdfPage(page_);
    page_ = new CPdfPage(document_, timer_, pageBudgetSeconds_, pageMemoryMegabytes_);
}

void CPdfDocument::Close() {
    DeletePdfPage(page_);
    pdf_adapter_drop(document_);
    document_ = nullptr;
}

bool CPdfDocument::NeedsPassword() const { return !document_ || pdf_adapter_needs_password(document_) != 0; }

int CPdfDocument::CountPages() const { return document_ ? pdf_adapter_count_pages(document_) : -1; }

bool CPdfDocument::CreateBitmap(HDC dc, HBITMAP& bitmap) const {
    bitmap = nullptr;
    if (!page_ || !page_->samples()) return false;
    UniqueBitmap made(CreateCompatibleBitmap(dc, page_->width(), page_->height()));
    if (!made) return false;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = page_->width();
    info.bmiHeader.biHeight = -page_->height();  // rows top to bottom
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    info.bmiHeader.biXPelsPerMeter = 2834;  // 72 dpi
    info.bmiHeader.biYPelsPerMeter = 2834;
    if (SetDIBits(dc, made.get(), 0, static_cast<UINT>(page_->height()), page_->samples(), &info, DIB_RGB_COLORS) == 0)
        return false;
    bitmap = made.release();
    return true;
}
