/*
 * Keeps one shared OCR client behind a mutex and sends every recognition through Recognize.
 * Recognize takes a snapshot of the client, loads and prepares the picture, sends its bytes
 * through the call for that kind of document and reads the answer into the caller's record.
 * SetOcrKeys writes the credentials and Init then builds a new client. Both do this under the
 * credential mutex, so a client is never built from a half-written set.
 */
#include "BaiduOCR.h"

#include "ImagePrep.h"
#include "OcrAnswers.h"
#include "OcrApiClient.h"

namespace {

// Guards the three credential strings between SetOcrKeys and the client's construction.
std::mutex g_ocrKeysMutex;

constexpr int kPictureFailed = -1;
constexpr int kNoClient = -1;

// The option set that four of the calls share: the identity card, bank card, driving licence and
// vehicle licence calls.
ParamMap DetectDirection() { return {{"detect_direction", "true"}}; }

}  // namespace

std::shared_ptr<CBaiduOCR> CBaiduOCR::GetInstance() {
    // Made once even when two threads ask first at the same moment.
    static const std::shared_ptr<CBaiduOCR> instance(new CBaiduOCR);
    return instance;
}

CBaiduOCR::~CBaiduOCR() = default;

void CBaiduOCR::Init() {
    std::shared_ptr<COcrApiClient> fresh;
    {
        std::lock_guard<std::mutex> keys(g_ocrKeysMutex);
        // Built under the credential lock, which SetOcrKeys also holds while it writes the three
        // strings.
        fresh = std::make_shared<COcrApiClient>();
    }
    std::shared_ptr<COcrApiClient> old;
    {
        std::lock_guard<std::mutex> lock(mutex);
        old.swap(client);
        client = std::move(fresh);
    }
    // old is released outside the lock; a recognition that still holds it keeps it alive.
}

std::shared_ptr<COcrApiClient> CBaiduOCR::Client() {
    // A copy of the pointer is handed out, so a later Init cannot free the client while a caller
    // is still using it.
    std::lock_guard<std::mutex> lock(mutex);
    return client;
}

template <class Send, class Read>
int CBaiduOCR::Recognize(const std::wstring& path, bool pictureCodes, Send send, Read read) {
    std::shared_ptr<COcrApiClient> current = Client();
    // No Init has run yet, so the result is -1 and the picture is never touched.
    if (!current) return kNoClient;
    std::string bytes;
    const int picture = LoadImageForOcr(path, bytes);
    // RecognizeGeneral passes the picture's own failure code on; the other calls turn any picture
    // failure into -1.
    if (picture != kImageRead) return pictureCodes ? picture : kPictureFailed;
    const Json::Value answer = send(*current, bytes);
    int code = 0;
    // IsFailedAnswer fills code for a failed answer, and in that case the caller's record is left
    // untouched.
    if (IsFailedAnswer(answer, code)) return code;
    read(answer);
    return 0;
}

int CBaiduOCR::RecognizeGeneral(const std::wstring& path, std::string& text) {
    return Recognize(
        path, true,
        [](COcrApiClient& api, const std::string& bytes) {
            // Only the general text call also asks for language detection.
            return api.GeneralBasic(bytes, {{"detect_direction", "true"}, {"detect_language", "true"}});
        },
        [&text](const Json::Value& answer) { ReadGeneralAnswer(answer, text); });
}

int CBaiduOCR::RecognizeIdCard(const std::wstring& path, bool back, IdCardResult& result) {
    return Recognize(
        path, false,
        [back](COcrApiClient& api, const std::string& bytes) {
            // back selects the back side of the card; otherwise the front side is read.
            return api.IdCard(bytes, back ? "back" : "front", DetectDirection());
        },
        [back, &result](const Json::Value& answer) { ReadIdCardAnswer(answer, back, result); });
}

int CBaiduOCR::RecognizeBankCard(const std::wstring& path, BankCardResult& result) {
    return Recognize(
        path, false, [](COcrApiClient& api, const std::string& bytes) { return api.BankCard(bytes, DetectDirection()); },
        [&result](const Json::Value& answer) { ReadBankCardAnswer(answer, result); });
}

int CBaiduOCR::RecognizeDrivingLicense(const std::wstring& path, LicenseResult& result) {
    return Recognize(
        path, false,
        [](COcrApiClient& api, const std::string& bytes) { return api.DrivingLicense(bytes, DetectDirection()); },
        [&result](const Json::Value& answer) { ReadLicenseAnswer(answer, result); });
}

int CBaiduOCR::RecognizeVehicleLicense(const std::wstring& path, LicenseResult& result) {
    return Recognize(
        path, false,
        [](COcrApiClient& api, const std::string& bytes) { return api.VehicleLicense(bytes, DetectDirection()); },
        [&result](const Json::Value& answer) { ReadLicenseAnswer(answer, result); });
}

int CBaiduOCR::RecognizeBusinessLicense(const std::wstring& path, LicenseResult& result) {
    return Recognize(
        path, false,
        [](COcrApiClient& api, const std::string& bytes) {
            return api.BusinessLicense(bytes, {{"detect_direction", "true"}, {"accuracy", "normal"}});
        },
        [&result](const Json::Value& answer) { ReadLicenseAnswer(answer, result); });
}

int CBaiduOCR::RecognizeVatInvoice(const std::wstring& path, InvoiceResult& result) {
    // The invoice call is the only one sent without options.
    return Recognize(
        path, false, [](COcrApiClient& api, const std::string& bytes) { return api.VatInvoice(bytes); },
        [&result](const Json::Value& answer) { ReadInvoiceAnswer(answer, result); });
}

void SetOcrKeys(const std::string& appId, const std::string& apiKey, const std::string& secretKey) {
    {
        std::lock_guard<std::mutex> keys(g_ocrKeysMutex);
        g_ocrAppId = appId;
        g_ocrApiKey = apiKey;
        g_ocrSecretKey = secretKey;
    }
    // Called after the lock is released, because Init takes the same non-recursive mutex and would
    // deadlock inside it.
    CBaiduOCR::GetInstance()->Init();
}
