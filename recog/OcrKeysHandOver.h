#pragma once
#include <string>

// Gives the OCR client the credentials of the web service's configuration; the client rebuilds
// its service client with them, which drops its cached access token.
void HandOcrKeysToClient(const std::string& appId, const std::string& apiKey, const std::string& secretKey);
