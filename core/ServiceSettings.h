#pragma once
// Where the program's two outside services are: built-in defaults from the build, which the
// optional section "service" of config.ini beside the program overrides (local stand-ins,
// staging services).
#include <string>

struct ServiceSettings {
    std::string ocrBaseUrl;   // scheme, host and optional port of the cloud OCR service
    std::string ocrCaBundle;  // optional CA bundle (PEM file) for the OCR service; "" uses the system store
    std::string webHost;      // host and optional port of the program's web service
    std::string webToken;     // the fixed token every web-service request carries
    // Bounds of the web service's transfers: a window waits for an answer at most
    // webAnswerMs, connecting included; a download ends after downloadStallSeconds without a byte.
    long webConnectMs = 10000;
    long webAnswerMs = 30000;
    long downloadStallSeconds = 60;
};

// Reads the settings anew on every call, so that a changed file counts from the next request.
ServiceSettings ReadServiceSettings();
// The same from a given INI file (keys "ocr_base_url", "ocr_ca_bundle", "web_host", "web_token",
// "web_connect_ms", "web_answer_ms", "download_stall_seconds").
ServiceSettings ReadServiceSettings(const std::wstring& iniPath);
