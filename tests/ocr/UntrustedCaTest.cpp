// Without the stand-in's CA among the trusted roots both roads refuse the service: libcurl
// under a CA bundle that did not sign it, WinINet under the system store that lacks it.
#include <gtest/gtest.h>
#include <windows.h>
#include <wininet.h>

#include "OcrHttpClient.h"
#include "StandinControl.h"

namespace {

TEST(OcrUntrustedCa, BothRoadsRefuseTheService) {
    ASSERT_TRUE(standin::Reset());
    COcrHttpClient http;
    http.caBundle = standin::WrongCaBundle();
    const std::string url = standin::OcrBaseUrl() + "/rest/2.0/ocr/v1/general_basic";
    std::string answer;
    EXPECT_EQ(http.Get(url, nullptr, nullptr, answer), CURLE_PEER_FAILED_VERIFICATION);
    // Windows calls the root unknown; Wine reports the chain's failed revocation check instead.
    const int fallback = http.PostForm(url, nullptr, {{"image", "x"}}, nullptr, answer);
    EXPECT_TRUE(fallback == ERROR_INTERNET_INVALID_CA || fallback == ERROR_INTERNET_SEC_CERT_REV_FAILED) << fallback;
    EXPECT_EQ(answer, "");
    EXPECT_EQ(standin::Log("ocr").size(), 0u);
}

}  // namespace
