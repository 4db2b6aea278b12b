#include <gtest/gtest.h>
#include <windows.h>


#include "BuildSettings.h"
#include "ServiceSettings.h"
#include "StandinControl.h"
#include "TestEnv.h"

namespace {

TEST(ServiceSettings, ConfigBesideTheProgramPointsAtTheStandins) {
    ServiceSettings settings = ReadServiceSettings();
    EXPECT_EQ(settings.ocrBaseUrl, standin::OcrBaseUrl());
    EXPECT_EQ(settings.ocrCaBundle, standin::OcrCaBundle());
    EXPECT_EQ(settings.webHost, standin::WebHost());
    EXPECT_EQ(settings.webToken, KORVELL_DEFAULT_WEB_TOKEN);
}

// Only the "service" section counts, and a number that is not positive, or not a number, gives the
// default: "-5" gives 10000 and "soon" gives 60.
TEST(ServiceSettings, MissingFileOrKeysGiveTheBuiltInDefaults) {
    const std::wstring missing = testenv::WorkDir() + L"\\no-such.ini";
    ServiceSettings defaults = ReadServiceSettings(missing);
    EXPECT_EQ(defaults.ocrBaseUrl, KORVELL_DEFAULT_OCR_BASE_URL);
    EXPECT_EQ(defaults.ocrCaBundle, "");
    EXPECT_EQ(defaults.webHost, KORVELL_DEFAULT_WEB_HOST);
    EXPECT_EQ(defaults.webConnectMs, 10000);
    EXPECT_EQ(defaults.webAnswerMs, 30000);
    EXPECT_EQ(defaults.downloadStallSeconds, 60);

    const std::wstring partial = testenv::WorkDir() + L"\\partial.ini";
    ASSERT_TRUE(WritePrivateProfileStringW(L"service", L"web_host", L"localhost:8080", partial.c_str()));
    // Written under another section, so the default base URL stays.
    ASSERT_TRUE(WritePrivateProfileStringW(L"config", L"ocr_base_url", L"https://elsewhere", partial.c_str()));
    ASSERT_TRUE(WritePrivateProfileStringW(L"service", L"web_answer_ms", L"1500", partial.c_str()));
    ASSERT_TRUE(WritePrivateProfileStringW(L"service", L"web_connect_ms", L"-5", partial.c_str()));
    ASSERT_TRUE(WritePrivateProfileStringW(L"service", L"download_stall_seconds", L"soon", partial.c_str()));
    ServiceSettings settings = ReadServiceSettings(partial);
    EXPECT_EQ(settings.webHost, "localhost:8080");
    EXPECT_EQ(settings.ocrBaseUrl, KORVELL_DEFAULT_OCR_BASE_URL);
    EXPECT_EQ(settings.webAnswerMs, 1500);
    EXPECT_EQ(settings.webConnectMs, 10000) << "no positive number: the default";
    EXPECT_EQ(settings.downloadStallSeconds, 60);
}

}  // namespace
