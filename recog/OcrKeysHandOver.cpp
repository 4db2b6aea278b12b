#include "OcrKeysHandOver.h"

void HandOcrKeysToClient(const std::string& appId, const std::string& apiKey, const std::string& secretKey) {
    // The OCR client's SetOcrKeys(appId, apiKey, secretKey) is called here once the client is
    // part of the build.
    (void)appId;
    (void)apiKey;
    (void)secretKey;
}
