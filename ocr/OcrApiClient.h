#pragma once
// Client of the cloud OCR service: obtains and caches the OAuth access token, adds the common
// query pairs, posts each recognition form and reads the answer as JSON, asking once more
// with a fresh token when the service calls the token invalid (110) or expired (111).
#include <json/json.h>

#include <cstdint>
#include <string>

#include "OcrHttpClient.h"
#include "ParamMap.h"

struct ServiceSettings;

// Credentials of the service account; written by SetOcrKeys, copied by each new client.
extern std::string g_ocrAppId;
extern std::string g_ocrApiKey;
extern std::string g_ocrSecretKey;
// Stands for "no parameters" as query pairs and header fields; nothing ever adds to it.
extern const ParamMap g_ocrNoParams;
extern const std::string g_base64Alphabet;

// "error_code" given to an answer whose body is not a JSON object (an HTML error page, a cut
// or empty body, an array): a failure of its own kind, not an empty success. It lies far
// outside the service's own codes and is never 18, so it is not retried.
constexpr int kOcrAnswerNotJsonObject = 990001;

std::string Base64Encode(const unsigned char* data, size_t length);

class COcrApiClient {
public:
    // Reads the service's address and CA bundle from the service settings.
    COcrApiClient();
    explicit COcrApiClient(const ServiceSettings& service);
    COcrApiClient(const COcrApiClient&) = delete;
    COcrApiClient& operator=(const COcrApiClient&) = delete;
    ~COcrApiClient();

    std::string GetAccessToken();
    void PrepareRequest(ParamMap& query);
    // The answer object with "error_code" always present (null when the service sent none), or
    // {"curl_error_code": code} when the POST failed at the transport.
    Json::Value Request(const std::string& url, const ParamMap& query, const ParamMap& form, const ParamMap& headers,
                        bool retried);

    Json::Value GeneralBasic(const std::string& image, const ParamMap& options);
    Json::Value IdCard(const std::string& image, const std::string& side, const ParamMap& options);
    Json::Value BankCard(const std::string& image, const ParamMap& options);
    Json::Value DrivingLicense(const std::string& image, const ParamMap& options);
    Json::Value VehicleLicense(const std::string& image, const ParamMap& options);
    Json::Value BusinessLicense(const std::string& image, const ParamMap& options);
    Json::Value VatInvoice(const std::string& image);

private:
    Json::Value PostImage(const std::string& url, const std::string& image, ParamMap ownFields, const ParamMap& options);
    // False when the text is not a JSON object.
    bool ParseAnswer(const std::string& text, Json::Value& answer) const;

    std::string appId;
    std::int32_t tokenExpiry = 0;  // seconds since 1970 UTC; read only while a token is held
    std::string apiKey;
    std::string secretKey;
    COcrHttpClient http;
    Json::CharReaderBuilder readerBuilder;
    std::string accessToken;  // empty: none
    std::string tokenUrl;
    std::string generalBasicUrl;
    std::string idCardUrl;
    std::string bankCardUrl;
    std::string drivingLicenseUrl;
    std::string vehicleLicenseUrl;
    std::string businessLicenseUrl;
    std::string vatInvoiceUrl;
};
