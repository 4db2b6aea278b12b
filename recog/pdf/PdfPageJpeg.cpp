#include "PdfPageJpeg.h"

#include <memory>

#include "GdiHandles.h"
#include "GdiplusHandles.h"
#include "JpegEncoder.h"
#include "PdfFile.h"
#include "TextConvert.h"

namespace {

// The page drawn into a display-compatible bitmap; the page's own pixels are released at once.
UniqueBitmap DrawPageBitmap(CPdfDocument& document, int pageIndex, HDC dc) {
    CPdfPage* page = document.page();
    if (!page) return nullptr;
    HBITMAP bitmap = nullptr;
    bool drawn = page->Load(pageIndex, 1.0f, 1.0f, 0.0f) && page->Render() && document.CreateBitmap(dc, bitmap);
    page->Release();
    return drawn ? UniqueBitmap(bitmap) : nullptr;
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

bool RenderPdfPageToJpeg(CPdfDocument& document, int pageIndex, HDC dc, const CLSID& jpegEncoder,
                         const std::wstring& picturePath) {
    UniqueBitmap bitmap = DrawPageBitmap(document, pageIndex, dc);
    if (!bitmap) return false;
    Gdiplus::GpBitmap* made = nullptr;
    if (Gdiplus::DllExports::GdipCreateBitmapFromHBITMAP(bitmap.get(), nullptr, &made) != Gdiplus::Ok || !made) {
        return false;
    }
    // The GDI bitmap must outlive the GDI+ one made from it: image goes first.
    GpImagePtr image(made);
    return Gdiplus::DllExports::GdipSaveImageToFile(image.get(), picturePath.c_str(), &jpegEncoder, nullptr) ==
           Gdiplus::Ok;
}
