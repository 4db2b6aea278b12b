#include "PdfPageJpeg.h"

#include <memory>

#include "GdiHandles.h"
#include "GdiplusHandles.h"
#include "JpegEncoder.h"
#include "PdfFile.h"
#include "TextConvert.h"

namespace {

// The page drawn into a display-compatible bitmap; the page's own pixels are released at once.
PdfPageFailure DrawPageBitmap(CPdfDocument& document, int pageIndex, HDC dc, UniqueBitmap& drawn) {
    CPdfPage* page = document.page();
    if (!page) return PdfPageFailure::kFailed;
    PdfPageFailure failure = PdfPageFailure::kNone;
    HBITMAP bitmap = nullptr;
    if (!page->Load(pageIndex, 1.0f, 1.0f, 0.0f) || !page->Render()) {
        failure = page->failure();
    } else if (!document.CreateBitmap(dc, bitmap)) {
        failure = PdfPageFailure::kNotSaved;
    }
    page->Release();
    drawn.reset(bitmap);
    return failure;
}

}  // namespace

bool OpenPdfForPages(const std::wstring& path, CPdfDocument& document, CLSID& jpegEncoder, int& pageCount) {
    pageCount = 0;
    if (path.empty() || FindJpegEncoder(jpegEncoder) < 0) return false;
    // A file that does not open is refused by Open below, so the signature is all that is left
    // of the PDF test: the document is opened once.
    if (!HasPdfSignature(path) || document.Open(path) != CPdfDocument::kOpened) return false;
    if (document.NeedsPassword()) {
        document.Close();
        return false;
    }
    pageCount = document.CountPages();
    if (pageCount < 1) {
        pageCount = 0;
        document.Close();
        return false;
    }
    return true;
}

std::wstring PdfPagePicturePath(const std::wstring& pageFolder, int pageNumber) {
    return pageFolder + L"\\" + Int64ToWString(pageNumber) + L".jpg";
}

PdfPageFailure RenderPdfPageToJpeg(CPdfDocument& document, int pageIndex, HDC dc, const CLSID& jpegEncoder,
                                   const std::wstring& picturePath) {
    UniqueBitmap bitmap;
    const PdfPageFailure failure = DrawPageBitmap(document, pageIndex, dc, bitmap);
    if (failure != PdfPageFailure::kNone) return failure;
    Gdiplus::GpBitmap* made = nullptr;
    if (Gdiplus::DllExports::GdipCreateBitmapFromHBITMAP(bitmap.get(), nullptr, &made) != Gdiplus::Ok || !made) {
        return PdfPageFailure::kNotSaved;
    }
    // The GDI bitmap must outlive the GDI+ one made from it: image goes first.
    GpImagePtr image(made);
    return Gdiplus::DllExports::GdipSaveImageToFile(image.get(), picturePath.c_str(), &jpegEncoder, nullptr) ==
                   Gdiplus::Ok
               ? PdfPageFailure::kNone
               : PdfPageFailure::kNotSaved;
}
