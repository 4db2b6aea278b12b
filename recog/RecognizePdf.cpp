#include "PdfPageJpeg.h"
#include "RecogCtrl.h"
#include "RecogWorker.h"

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
            dc ? RenderPdfPageToJpeg(document, page - 1, dc, jpegEncoder, picture) : PdfPageFailure::kFailed;
        if (failure == PdfPageFailure::kTimedOut || failure == PdfPageFailure::kFontMissing) {
            RecordFailure(ProgressItem{picture, fileIndex, page, pageCount},
                          failure == PdfPageFailure::kTimedOut ? kPdfPageTimedOut : kPdfPageFontMissing);
            continue;
        }
        if (failure != PdfPageFailure::kNone) {
            RecordFailure(ProgressItem{picture, fileIndex, page, pageCount}, kPdfPageFailed);
            break;
        }
        saved = true;
        RecognizeImage(picture, fileIndex, page, pageCount);
    }
    return saved;
}
