// The stand-ins answer over verified HTTPS and plain HTTP, follow their scripts, and log
// the raw requests they receive.
#include <curl/curl.h>
#include <gtest/gtest.h>
#include <json/json.h>

#include <string>

#include "StandinControl.h"

namespace {

using standin::ParseJson;

class StandinSmoke : public ::testing::Test {
protected:
    // Every test starts from a reset, so the log sizes checked below count only that test's own
    // requests.
    void SetUp() override { ASSERT_TRUE(standin::Reset()); }
};

TEST_F(StandinSmoke, OcrTokenAndRecognitionOverVerifiedHttps) {
    const std::string base = standin::OcrBaseUrl();
    // rfind from position 0 can only match at the start, so this checks that the URL begins with
    // the prefix.
    ASSERT_EQ(base.rfind("https://localhost:", 0), 0u) << base;

    auto token = standin::Fetch(base + "/oauth/2.0/token?client_id=K1&client_secret=S1&grant_type=client_credentials&",
                                standin::OcrCaBundle());
    ASSERT_EQ(token.curlCode, CURLE_OK);
    // Recognition below needs this token; an empty one means the token answer had no access_token.
    const std::string accessToken = ParseJson(token.body)["access_token"].asString();
    ASSERT_FALSE(accessToken.empty()) << token.body;

    const std::string form = "detect_direction=true&image=aGVsbG8%3D&";
    // Passing a form makes Fetch send a POST with that body, as the log checks at the end confirm.
    auto answer = standin::Fetch(base + "/rest/2.0/ocr/v1/general_basic?access_token=" + accessToken +
                                     "&aipSdk=C&aipSdkVersion=0.7.10&",
                                 standin::OcrCaBundle(), &form);
    ASSERT_EQ(answer.curlCode, CURLE_OK);
    Json::Value result = ParseJson(answer.body);
    ASSERT_TRUE(result["words_result"].isArray()) << answer.body;
    // The expected text is given as UTF-8 bytes, the form asString returns.
    EXPECT_EQ(result["words_result"][0]["words"].asString(), "\xE7\xAC\xAC\xE4\xB8\x80\xE8\xA1\x8C\xE6\x96\x87\xE5\xAD\x97");

    Json::Value log = standin::Log("ocr");
    // Exactly the token GET and the recognition POST, in that order, with the form body logged
    // unchanged.
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0]["method"].asString(), "GET");
    EXPECT_EQ(log[1]["method"].asString(), "POST");
    EXPECT_EQ(log[1]["body"].asString(), form);
}

TEST_F(StandinSmoke, OcrRefusesUnknownTokensAndIsRefusedUnderAWrongCa) {
    const std::string base = standin::OcrBaseUrl();
    const std::string form = "image=x&";
    auto refused = standin::Fetch(base + "/rest/2.0/ocr/v1/idcard?access_token=nope&", standin::OcrCaBundle(), &form);
    // An unknown token is refused inside the JSON answer with error_code 110; the transfer itself
    // succeeds.
    ASSERT_EQ(refused.curlCode, CURLE_OK);
    EXPECT_EQ(ParseJson(refused.body)["error_code"].asInt(), 110);

    auto wrongCa = standin::Fetch(base + "/oauth/2.0/token", standin::WrongCaBundle());
    // A CA bundle that did not sign the server's certificate makes libcurl reject the TLS
    // handshake.
    EXPECT_EQ(wrongCa.curlCode, CURLE_PEER_FAILED_VERIFICATION);
}

TEST_F(StandinSmoke, ScriptedAnswersAndFaults) {
    // Script entries answer successive token requests in turn: first a JSON error body, then a
    // connection fault.
    Json::Value script(Json::arrayValue);
    script.append(Json::Value(Json::objectValue));
    script[0]["json"]["error_code"] = 18;
    script.append(Json::Value(Json::objectValue));
    script[1]["fault"] = "reset";
    ASSERT_TRUE(standin::Script("ocr", "token", script));

    const std::string url = standin::OcrBaseUrl() + "/oauth/2.0/token?client_id=K1&client_secret=S1&";
    auto first = standin::Fetch(url, standin::OcrCaBundle());
    EXPECT_EQ(ParseJson(first.body)["error_code"].asInt(), 18);
    auto second = standin::Fetch(url, standin::OcrCaBundle());
    EXPECT_NE(second.curlCode, CURLE_OK);
    auto third = standin::Fetch(url, standin::OcrCaBundle());
    // Once the script is used up, the third request gets the normal token answer again.
    EXPECT_TRUE(ParseJson(third.body)["access_token"].isString()) << third.body;
}

TEST_F(StandinSmoke, WebServiceRequestAndDownload) {
    const std::string base = "http://" + standin::WebHost();
    auto config = standin::Fetch(base + "/index.php?class=System&type=GetConfig&version=1.0.0.1");
    ASSERT_EQ(config.curlCode, CURLE_OK);
    Json::Value answer = ParseJson(config.body);
    EXPECT_TRUE(answer["success"].asBool());
    EXPECT_EQ(answer["result"]["appId"].asString(), "A1");

    Json::Value chunked;
    // 100000 bytes sent in 7 pieces without a length; byte i is (i * 31 + 7) % 251, sampled below
    // at every 997th position.
    chunked["size"] = 100000;
    chunked["chunked"] = true;
    chunked["chunks"] = 7;
    ASSERT_TRUE(standin::PutFile("big.bin", chunked));
    auto download = standin::Fetch(base + "/files/big.bin");
    ASSERT_EQ(download.curlCode, CURLE_OK);
    ASSERT_EQ(download.body.size(), 100000u);
    for (size_t i = 0; i < download.body.size(); i += 997) {
        ASSERT_EQ(static_cast<unsigned char>(download.body[i]), (i * 31 + 7) % 251) << i;
    }

    auto missing = standin::Fetch(base + "/files/none.bin");
    // A missing file yields HTTP status 404.
    EXPECT_EQ(missing.status, 404);

    Json::Value log = standin::Log("web");
    // Config, download and missing-file requests; the logged query omits the leading '?'.
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0]["query"].asString(), "class=System&type=GetConfig&version=1.0.0.1");
}

}  // namespace
