#include "PdfPageJpeg.h"
#include "RecogCtrl.h"
#include "RecogWorker.h"

namespace {

int PageFailureCode(PdfPageFailure failure) {
    switch (failure) {
        case PdfPageFailure::kTimedOut: return kPdfPageTimedOut;
        case PdfPageFailure::kMemoryExceeded: return kPdfPageMemoryExceeded;
        case PdfPageFailure::kFontMissing: return kPdfPageFontMissing;
        default: return kPdfPageFailed;
    }
}

}  // namespace

bool CRecogCtrl::RecognizePdf(int fileIndex, const std::wstring& pageDir, HDC dc) {
    const std::wstring path = GetFile(fileIndex);
    if (path.empty()) return false;
    CPdfDocument document;
    CLSID jpegEncoder;
    int pageCount = 0;
    if (!OpenPdfForPages(path, document, jpegEncoder, pageCount)) {
        // Reported like a picture that failed, so that the user learns of it.
        RecordFailure(ProgressItem{path, fileIndex, 1, 1}, kPdfNotOpened);
        return false;
    }
    bool saved = false;
    for (int page = 1; page <= pageCount && !StopRequested(); ++page) {
        PostProgress(fileIndex, page, pageCount);
        const std::wstring picture = PdfPagePicturePath(pageDir, page);
        const PdfPageFailure failure =
            dc ? RenderPdfPageToJpeg(document, page - 1, dc, jpegEncoder, picture) : PdfPageFailure::kNotSaved;
        if (failure != PdfPageFailure::kNone) {
            RecordFailure(ProgressItem{picture, fileIndex, page, pageCount}, PageFailureCode(failure));
            // A page folder or display that takes no picture takes none of the later pages either; a
            // page of the document that fails (or a hole in its page tree) is its own matter.
            if (failure == PdfPageFailure::kNotSaved) break;
            continue;
        }
        saved = true;
        RecognizeImage(picture, fileIndex, page, pageCount);
    }
    return saved;
}
