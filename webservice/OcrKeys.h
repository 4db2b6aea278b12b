#pragma once
// Where the cloud OCR credentials of a configuration answer go. The program connects the
// recognition job here at start; until then (and in tests that set nothing) they are dropped.
#include <functional>
#include <string>

using OcrKeysReceiver =
    std::function<void(const std::string& appId, const std::string& apiKey, const std::string& secretKey)>;

void SetOcrKeysReceiver(OcrKeysReceiver receiver);
// Called on NetWork's worker for every configuration answer that succeeded.
void HandOverOcrKeys(const std::string& appId, const std::string& apiKey, const std::string& secretKey);
