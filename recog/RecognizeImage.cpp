/*
 * Recognises one picture for the run's job and records the outcome. RecognizeImage notes the item,
 * calls RecognizeByKind through RetryWhileRateLimited, reports a success through CountConversion
 * and appends the text and code. RecognizeByKind picks the OCR call by kind and formats card,
 * licence and invoice fields with ResultTexts. The job's mutex is held only to read or append job
 * state, never across an OCR call or a wait.
 */
#include <memory>

#include "BaiduOCR.h"
#include "HttpAction.h"
#include "PostOwned.h"
#include "RecogCtrl.h"
#include "RecogMessages.h"
#include "RecogWorker.h"
#include "ResultTexts.h"
#include "TextConvert.h"
#include "User.h"

namespace {

constexpr int kRateLimited = 18;
constexpr int kAttempts = 3;
constexpr DWORD kRetryWaitMs = 1000;
constexpr int kNoRecognition = -1;

template <class Result, class Recognize>
int RecognizeFields(Recognize recognize, std::string& text) {
    // A fresh Result for each call; its fields are formatted only on code 0, so a failure appends
    // nothing to text.
    Result result;
    const int code = recognize(result);
    if (code == 0) FormatFieldMap(result.fields, text);
    return code;
}

}  // namespace

int RetryWhileRateLimited(const std::function<int()>& attempt) {
    int code = attempt();
    auto job = CRecogCtrl::GetInstance();
    // The first attempt counts as made = 1: codes 18, 18, 0 give two one-second waits and return
    // 0, and three 18s return 18. A stop request ends the retries but still returns the last code.
    for (int made = 1; code == kRateLimited && made < kAttempts && !job->StopRequested(); ++made) {
        Sleep(kRetryWaitMs);
        code = attempt();
    }
    return code;
}

// Kinds 1 and 2 reach the default although RecognizeByKind recognises them; kind 4 is counted by
// RecognizeIdCard, not here.
std::string KindApiName(int kind) {
    switch (kind) {
    case 0:
    case 3: return "ImageOcr";
    case 4: return "IdCardOcr";
    case 5: return "BankCardOcr";
    case 6: return "DrivingLicenseOcr";
    case 7: return "VehicleLicenseOcr";
    case 8: return "VatInvoiceOcr";
    case 9: return "BusinessLicenseOcr";
    default: return std::string();
    }
}

void CountConversion(int kind) {
    // A stopped run writes nothing, and nothing leaves after the program was closed.
    if (CRecogCtrl::GetInstance()->StopRequested()) return;
    HttpAction::GetInstance().SendConvertStatistics(User::GetInstance()->GetUid(), KindApiName(kind));
}

int RecognizeByKind(const std::wstring& path, int kind, std::string& text) {
    auto ocr = CBaiduOCR::GetInstance();
    // Kind 4 reaches the default and gives -1, as ID cards are recognised side by side in the
    // job's RecognizeIdCard.
    switch (kind) {
    case 0:
    case 1:
    case 2:
    case 3: return ocr->RecognizeGeneral(path, text);
    case 5:
        return RecognizeFields<BankCardResult>([&](BankCardResult& r) { return ocr->RecognizeBankCard(path, r); },
                                               text);
    case 6:
        return RecognizeFields<LicenseResult>(
            [&](LicenseResult& r) { return ocr->RecognizeDrivingLicense(path, r); }, text);
    case 7:
        return RecognizeFields<LicenseResult>(
            [&](LicenseResult& r) { return ocr->RecognizeVehicleLicense(path, r); }, text);
    case 8: {
        InvoiceResult invoice;
        const int code = ocr->RecognizeVatInvoice(path, invoice);
        if (code == 0) FormatInvoice(invoice, text);
        return code;
    }
    case 9:
        return RecognizeFields<LicenseResult>(
            [&](LicenseResult& r) { return ocr->RecognizeBusinessLicense(path, r); }, text);
    default: return kNoRecognition;
    }
}

int RecognizeImage(const std::wstring& path, int fileIndex, int page, int pageCount) {
    auto job = CRecogCtrl::GetInstance();
    int kind;
    {
        std::lock_guard<std::recursive_mutex> lock(job->mutex);
        // The item goes in before the recognition and the text and code after it, one entry in
        // each list per picture, as RecordFailure appends for a page that never became a picture.
        job->items.push_back(ProgressItem{path, fileIndex, page, pageCount});
        kind = job->kind;
    }
    std::string text;
    const int code = RetryWhileRateLimited([&] {
        // Each attempt starts from empty text, so a rate-limited try leaves nothing ahead of the
        // retry's output.
        text.clear();
        return RecognizeByKind(path, kind, text);
    });
    if (code == 0) CountConversion(kind);
    std::lock_guard<std::recursive_mutex> lock(job->mutex);
    job->texts.push_back(Utf8ToWide(text));
    job->codes.push_back(code);
    return code;
}

void PostProgress(int fileIndex, int page, int pageCount) {
    auto job = CRecogCtrl::GetInstance();
    HWND window;
    {
        std::lock_guard<std::recursive_mutex> lock(job->mutex);
        window = job->notifyWnd;
    }
    // The window is read under the lock but posted to outside it; the receiver deletes the
    // RecogProgress.
    PostOwned(window, WM_RECOG_PROGRESS, 0, std::make_unique<RecogProgress>(RecogProgress{fileIndex, page, pageCount}));
}
