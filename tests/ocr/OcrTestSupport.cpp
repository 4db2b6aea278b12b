#include "OcrTestSupport.h"

#include "StandinControl.h"
#include "TestEnv.h"
#include "TextConvert.h"

namespace ocrtest {

bool TrustStandinCaForWinInet() {
    return testfiles::TrustRootCertificate(ReadBytes(AnsiToWide(standin::OcrCaDer())));
}

ServiceSettings StandinSettings() {
    ServiceSettings settings;
    settings.ocrBaseUrl = standin::OcrBaseUrl();
    settings.ocrCaBundle = standin::OcrCaBundle();
    return settings;
}

std::wstring WorkPath(const std::wstring& name) { return testenv::WorkDir() + L"\\" + name; }

Json::Value JsonAnswer(const Json::Value& body) {
    Json::Value answer;
    answer["json"] = body;
    return answer;
}

}  // namespace ocrtest
