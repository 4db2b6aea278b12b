/*
 * Holds one account's credentials, the service's endpoint addresses and a cached access token. It
 * turns each recognition call into a base64-encoded form POST. Request adds the common query pairs
 * and the token through PrepareRequest and GetAccessToken, then parses the body. If the service
 * reports the token as invalid or expired, it clears the token and posts once more. Every outcome,
 * whether a transport failure, a body that is not JSON or a service error, comes back as a JSON
 * object.
 */
#include "OcrApiClient.h"

#include <ctime>
#include <memory>

#include "JsonRead.h"
#include "ServiceSettings.h"

// Copied by each client's constructor, so changing them later does not affect clients that already
// exist.
std::string g_ocrAppId;
std::string g_ocrApiKey;
std::string g_ocrSecretKey;
const ParamMap g_ocrNoParams;

namespace {

// A token is given up one day before the expiry the service states.
constexpr std::int64_t kTokenMarginSeconds = 86400;
constexpr int kTokenInvalid = 110;
constexpr int kTokenExpired = 111;

}  // namespace

COcrApiClient::COcrApiClient() : COcrApiClient(ReadServiceSettings()) {}

// The endpoints are joined to the configured base address once here. Timeouts of 10 seconds apply
// to both connecting and the whole transfer.
COcrApiClient::COcrApiClient(const ServiceSettings& service)
    : appId(g_ocrAppId), apiKey(g_ocrApiKey), secretKey(g_ocrSecretKey) {
    http.debug = false;
    http.connectTimeoutMs = 10000;
    http.timeoutMs = 10000;
    http.caBundle = service.ocrCaBundle;
    Json::CharReaderBuilder::setDefaults(&readerBuilder.settings_);
    const std::string& base = service.ocrBaseUrl;
    tokenUrl = base + "/oauth/2.0/token";
    generalBasicUrl = base + "/rest/2.0/ocr/v1/general_basic";
    idCardUrl = base + "/rest/2.0/ocr/v1/idcard";
    bankCardUrl = base + "/rest/2.0/ocr/v1/bankcard";
    drivingLicenseUrl = base + "/rest/2.0/ocr/v1/driving_license";
    vehicleLicenseUrl = base + "/rest/2.0/ocr/v1/vehicle_license";
    businessLicenseUrl = base + "/rest/2.0/ocr/v1/business_license";
    vatInvoiceUrl = base + "/rest/2.0/ocr/v1/vat_invoice";
}

COcrApiClient::~COcrApiClient() = default;

bool COcrApiClient::ParseAnswer(const std::string& text, Json::Value& answer) const {
    // A fresh reader for each parse, built from the shared builder settings.
    std::unique_ptr<Json::CharReader> reader(readerBuilder.newCharReader());
    std::string errors;
    Json::Value parsed;
    try {
        // Deeply nested input makes the reader throw.
        if (!reader->parse(text.data(), text.data() + text.size(), &parsed, &errors) || !parsed.isObject()) return false;
    } catch (const std::exception&) {
        return false;
    }
    // answer is replaced only on success and is left untouched on any failure.
    answer.swap(parsed);
    return true;
}

std::string COcrApiClient::GetAccessToken() {
    const std::int64_t now = static_cast<std::int64_t>(std::time(nullptr));
    // An empty token always leads to a new token request.
    if (!accessToken.empty()) {
        // In 32 bits like the stored expiry, so that the comparison wraps the same way.
        const std::int32_t reuseUntil = static_cast<std::int32_t>(static_cast<std::uint32_t>(tokenExpiry) -
                                                                  static_cast<std::uint32_t>(kTokenMarginSeconds));
        // For example, with expires_in 2592000 (30 days), the token is reused for 29 days after it
        // was obtained.
        if (now < static_cast<std::int64_t>(reuseUntil)) return accessToken;
    }
    ParamMap query = {{"grant_type", "client_credentials"}, {"client_id", apiKey}, {"client_secret", secretKey}};
    std::string text;
    const int code = http.Get(tokenUrl, &query, nullptr, text);
    if (code != 0) {
        Json::Value failure;
        failure["curl_error_code"] = code;
        return failure.toStyledString();
    }
    Json::Value answer;
    ParseAnswer(text, answer);
    // A missing token leaves accessToken empty, so the next call asks for a token again.
    accessToken = JsonText(JsonMember(answer, "access_token"));
    const Json::Value& expiresIn = JsonMember(answer, "expires_in");
    // The sum is taken modulo 2^32, matching the 32-bit comparison above.
    tokenExpiry = static_cast<std::int32_t>(static_cast<std::uint32_t>(now) + static_cast<std::uint32_t>(JsonInt(expiresIn)));
    return accessToken;
}

void COcrApiClient::PrepareRequest(ParamMap& query) {
    query["aipSdk"] = "C";
    query["aipSdkVersion"] = "0.7.10";
    query["access_token"] = GetAccessToken();
}

Json::Value COcrApiClient::Request(const std::string& url, const ParamMap& query, const ParamMap& form,
                                   const ParamMap& headers, bool retried) {
    // The caller's query is copied so that a retry starts again from the original pairs and gets a
    // new token.
    ParamMap preparedQuery = query;
    PrepareRequest(preparedQuery);
    std::string text;
    const int code = http.PostForm(url, &preparedQuery, form, &headers, text);
    Json::Value answer;
    if (code != 0) {
        answer["curl_error_code"] = code;
        return answer;
    }
    if (!ParseAnswer(text, answer)) {
        answer = Json::Value(Json::objectValue);
        answer["error_code"] = kOcrAnswerNotJsonObject;
        return answer;
    }
    // Sets an explicit null, so callers always find the member.
    if (!answer.isMember("error_code")) answer["error_code"] = Json::Value();
    const int errorCode = JsonInt(answer["error_code"]);
    // retried limits this to one repeat, so a service that keeps returning 110 or 111 cannot cause
    // endless recursion.
    if ((errorCode == kTokenInvalid || errorCode == kTokenExpired) && !retried) {
        accessToken.clear();
        return Request(url, query, form, headers, true);
    }
    return answer;
}

Json::Value COcrApiClient::PostImage(const std::string& url, const std::string& image, ParamMap ownFields,
                                     const ParamMap& options) {
    // The form field "image" holds the picture's bytes as base64. Options cannot replace it.
    ownFields["image"] = Base64Encode(reinterpret_cast<const unsigned char*>(image.data()), image.size());
    // insert keeps a field that is already there: the operation's own fields win.
    ownFields.insert(options.begin(), options.end());
    // Recognitions send no query pairs or headers of their own. PrepareRequest adds the common
    // query pairs.
    return Request(url, g_ocrNoParams, ownFields, g_ocrNoParams, false);
}

Json::Value COcrApiClient::GeneralBasic(const std::string& image, const ParamMap& options) {
    return PostImage(generalBasicUrl, image, {}, options);
}

Json::Value COcrApiClient::IdCard(const std::string& image, const std::string& side, const ParamMap& options) {
    return PostImage(idCardUrl, image, {{"id_card_side", side}}, options);
}

Json::Value COcrApiClient::BankCard(const std::string& image, const ParamMap& options) {
    return PostImage(bankCardUrl, image, {}, options);
}

Json::Value COcrApiClient::DrivingLicense(const std::string& image, const ParamMap& options) {
    return PostImage(drivingLicenseUrl, image, {}, options);
}

Json::Value COcrApiClient::VehicleLicense(const std::string& image, const ParamMap& options) {
    return PostImage(vehicleLicenseUrl, image, {}, options);
}

Json::Value COcrApiClient::BusinessLicense(const std::string& image, const ParamMap& options) {
    return PostImage(businessLicenseUrl, image, {}, options);
}

Json::Value COcrApiClient::VatInvoice(const std::string& image) {
    return PostImage(vatInvoiceUrl, image, {}, g_ocrNoParams);
}
