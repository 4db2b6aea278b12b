#include "ServiceSettings.h"

#include <windows.h>

#include "BuildSettings.h"
#include "ProgramFolder.h"
#include "TextConvert.h"

namespace {

std::string ReadValue(const std::wstring& iniPath, const wchar_t* key, const char* fallback) {
    wchar_t buffer[2048] = {};
    GetPrivateProfileStringW(L"service", key, L"", buffer, sizeof(buffer) / sizeof(buffer[0]), iniPath.c_str());
    std::string value = WideToAnsi(buffer);
    return value.empty() ? std::string(fallback) : value;
}

}  // namespace

ServiceSettings ReadServiceSettings(const std::wstring& iniPath) {
    ServiceSettings settings;
    settings.ocrBaseUrl = ReadValue(iniPath, L"ocr_base_url", KORVELL_DEFAULT_OCR_BASE_URL);
    settings.ocrCaBundle = ReadValue(iniPath, L"ocr_ca_bundle", "");
    settings.webHost = ReadValue(iniPath, L"web_host", KORVELL_DEFAULT_WEB_HOST);
    settings.webToken = ReadValue(iniPath, L"web_token", KORVELL_DEFAULT_WEB_TOKEN);
    return settings;
}

ServiceSettings ReadServiceSettings() { return ReadServiceSettings(GetProgramFolder() + L"config.ini"); }
