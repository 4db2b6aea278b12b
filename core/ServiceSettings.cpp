/*
 * Reads the "service" section of an INI file one key at a time over fixed defaults. Text values
 * are converted to the narrow code page, and an empty or unconvertible result takes the build
 * default. Numeric bounds keep the struct's own default unless they are positive. The overload
 * without arguments reads config.ini beside the executable on every call.
 */
#include "ServiceSettings.h"

#include <windows.h>

#include "BuildSettings.h"
#include "ProgramFolder.h"
#include "TextConvert.h"

namespace {

std::string ReadValue(const std::wstring& iniPath, const wchar_t* key, const char* fallback) {
    wchar_t buffer[2048] = {};
    GetPrivateProfileStringW(L"service", key, L"", buffer, sizeof(buffer) / sizeof(buffer[0]), iniPath.c_str());
    // WideToAnsi gives "" for text the code page cannot hold, so such a value also falls back.
    std::string value = WideToAnsi(buffer);
    return value.empty() ? std::string(fallback) : value;
}

// A positive number, or the fallback.
long ReadBound(const std::wstring& iniPath, const wchar_t* key, long fallback) {
    const UINT value = GetPrivateProfileIntW(L"service", key, 0, iniPath.c_str());
    // A missing key reads as 0 and falls back. Negative text becomes a UINT above 0x7FFFFFFF, so
    // "-5" falls back too, while "15000" gives 15000.
    return value > 0 && value <= 0x7FFFFFFF ? static_cast<long>(value) : fallback;
}

}  // namespace

ServiceSettings ReadServiceSettings(const std::wstring& iniPath) {
    ServiceSettings settings;
    settings.ocrBaseUrl = ReadValue(iniPath, L"ocr_base_url", KORVELL_DEFAULT_OCR_BASE_URL);
    settings.ocrCaBundle = ReadValue(iniPath, L"ocr_ca_bundle", "");
    settings.webHost = ReadValue(iniPath, L"web_host", KORVELL_DEFAULT_WEB_HOST);
    settings.webToken = ReadValue(iniPath, L"web_token", KORVELL_DEFAULT_WEB_TOKEN);
    settings.webConnectMs = ReadBound(iniPath, L"web_connect_ms", settings.webConnectMs);
    settings.webAnswerMs = ReadBound(iniPath, L"web_answer_ms", settings.webAnswerMs);
    settings.downloadStallSeconds = ReadBound(iniPath, L"download_stall_seconds", settings.downloadStallSeconds);
    return settings;
}

ServiceSettings ReadServiceSettings() { return ReadServiceSettings(GetProgramFolder() + L"config.ini"); }
