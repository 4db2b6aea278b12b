#pragma once
// The cloud OCR client as the rest of the program sees it: one process-wide object with one
// recognition per kind of document. Each takes a picture path, has the picture
// prepared, sends it and reads the answer. Result codes: 0 read; 1, 2, 3 picture check failed
// (RecognizeGeneral); -1 picture check failed or no credentials yet (the other six; also
// RecognizeGeneral without credentials); minus a transport code; otherwise the service's
// "error_code" (kOcrAnswerNotJsonObject for a body that is not a JSON object). The record or
// text is written only when the result is 0.
#include <memory>
#include <mutex>
#include <string>

#include "OcrResults.h"

class COcrApiClient;

class CBaiduOCR {
public:
    static std::shared_ptr<CBaiduOCR> GetInstance();
    virtual ~CBaiduOCR();
    CBaiduOCR(const CBaiduOCR&) = delete;
    CBaiduOCR& operator=(const CBaiduOCR&) = delete;

    // Replaces the client by one made from the current credentials, without a token. A
    // recognition in progress finishes with the client it started with.
    void Init();

    int RecognizeGeneral(const std::wstring& path, std::string& text);
    int RecognizeIdCard(const std::wstring& path, bool back, IdCardResult& result);
    int RecognizeBankCard(const std::wstring& path, BankCardResult& result);
    int RecognizeDrivingLicense(const std::wstring& path, LicenseResult& result);
    int RecognizeVehicleLicense(const std::wstring& path, LicenseResult& result);
    int RecognizeBusinessLicense(const std::wstring& path, LicenseResult& result);
    int RecognizeVatInvoice(const std::wstring& path, InvoiceResult& result);

private:
    CBaiduOCR() = default;
    std::shared_ptr<COcrApiClient> Client();
    template <class Send, class Read>
    int Recognize(const std::wstring& path, bool pictureCodes, Send send, Read read);

    std::mutex mutex;  // guards client
    std::shared_ptr<COcrApiClient> client;
};

// Stores the credentials that a configuration answer brings and rebuilds the client.
void SetOcrKeys(const std::string& appId, const std::string& apiKey, const std::string& secretKey);
