// The service client: token request and cache, the wire form of every endpoint, the one
// retry on 110 and 111, and answers of unexpected shapes.
#include <gtest/gtest.h>
#include <windows.h>
#include <wininet.h>

#include <functional>

#include "OcrApiClient.h"
#include "OcrTestSupport.h"
#include "StandinControl.h"

namespace {

const std::string kTokenTarget = "/oauth/2.0/token?client_id=K1&client_secret=S1&grant_type=client_credentials&";
const std::string kPicture("\xFB\xFF\xBF\x00", 4);  // base64 "+/+/AA==" shows the escaping
// The picture as it shows in a form body: its base64 with '+', '/' and '=' percent-escaped, then
// '&'. "image" sorts after every other field the tests pass, so this always ends the expected
// bodies.
const std::string kPictureField = "image=%2B%2F%2B%2FAA%3D%3D&";

// Expected target of a recognition POST: the endpoint under /rest/2.0/ocr/v1/, then access_token,
// aipSdk and aipSdkVersion in key order, each followed by '&'; an empty token still gives
// "access_token=&".
std::string RecognitionTarget(const std::string& endpoint, const std::string& token) {
    return "/rest/2.0/ocr/v1/" + endpoint + "?access_token=" + token + "&aipSdk=C&aipSdkVersion=0.7.10&";
}

Json::Value ErrorAnswer(const Json::Value& code) {
    Json::Value body;
    body["error_code"] = code;
    body["error_msg"] = "scripted";
    return ocrtest::JsonAnswer(body);
}

// Counts the log entries with the given method; the tests use GET for token requests and POST for
// recognitions.
int CountMethod(const Json::Value& log, const char* method) {
    int count = 0;
    for (const Json::Value& entry : log) count += entry["method"].asString() == method ? 1 : 0;
    return count;
}

class OcrApiClientTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(ocrtest::TrustStandinCaForWinInet()); }
    void SetUp() override {
        ASSERT_TRUE(standin::Reset());
        // These globals become client_id and client_secret of the token request, as kTokenTarget
        // shows for "K1" and "S1".
        g_ocrApiKey = "K1";
        g_ocrSecretKey = "S1";
    }
    // Checked after every test, including those that pass options, so no call may leave anything
    // in g_ocrNoParams.
    void TearDown() override { EXPECT_TRUE(g_ocrNoParams.empty()); }
    // A general recognition without options, for tests that only look at token handling and
    // retries.
    Json::Value General(COcrApiClient& client) { return client.GeneralBasic(kPicture, {}); }
};

// The first recognition fetches a token by GET before its POST. Options go into the form in key
// order, and the caller's "image" option loses to the picture itself.
TEST_F(OcrApiClientTest, TokenRequestThenRecognitionOnTheWire) {
    COcrApiClient client(ocrtest::StandinSettings());
    Json::Value answer = client.GeneralBasic(
        kPicture, {{"detect_language", "true"}, {"detect_direction", "true"}, {"image", "not the picture"}});
    EXPECT_EQ(answer["words_result_num"].asInt(), 2);
    // A successful answer still carries an error_code member, holding null, so callers can test it
    // without checking that it exists.
    ASSERT_TRUE(answer.isMember("error_code"));
    EXPECT_TRUE(answer["error_code"].isNull());

    Json::Value log = standin::Log("ocr");
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0]["method"].asString(), "GET");
    EXPECT_EQ(log[0]["target"].asString(), kTokenTarget);
    EXPECT_EQ(log[1]["method"].asString(), "POST");
    EXPECT_EQ(log[1]["target"].asString(), RecognitionTarget("general_basic", "24.tok1"));
    EXPECT_EQ(log[1]["body"].asString(), "detect_direction=true&detect_language=true&" + kPictureField);
}

// Each endpoint's own fields beat the options. IdCard's side "back" replaces the option's "front",
// while BankCard has no side of its own, so id_card_side=front passes through as an ordinary
// option.
TEST_F(OcrApiClientTest, EveryEndpointWithItsOwnFieldsWinningOverOptions) {
    COcrApiClient client(ocrtest::StandinSettings());
    const ParamMap options = {{"detect_direction", "true"}, {"id_card_side", "front"}};
    const struct {
        std::function<Json::Value()> call;
        std::string endpoint;
        std::string body;
    } cases[] = {
        {[&] { return client.IdCard(kPicture, "back", options); }, "idcard",
         "detect_direction=true&id_card_side=back&" + kPictureField},
        {[&] { return client.BankCard(kPicture, options); }, "bankcard",
         "detect_direction=true&id_card_side=front&" + kPictureField},
        {[&] { return client.DrivingLicense(kPicture, {}); }, "driving_license", kPictureField},
        {[&] { return client.VehicleLicense(kPicture, {{"a", ""}}); }, "vehicle_license", "a=&" + kPictureField},
        {[&] { return client.BusinessLicense(kPicture, {{"accuracy", "normal"}}); }, "business_license",
         "accuracy=normal&" + kPictureField},
        {[&] { return client.VatInvoice(kPicture); }, "vat_invoice", kPictureField},
    };
    Json::ArrayIndex seen = 1;  // the token request before the first recognition
    for (const auto& c : cases) {
        SCOPED_TRACE(c.endpoint);
        Json::Value answer = c.call();
        EXPECT_TRUE(answer["error_code"].isNull()) << answer.toStyledString();
        Json::Value log = standin::Log("ocr");
        // Each call adds exactly one entry, its POST, so one token serves all six endpoints.
        ASSERT_EQ(log.size(), seen + 1);
        EXPECT_EQ(log[seen]["target"].asString(), RecognitionTarget(c.endpoint, "24.tok1"));
        EXPECT_EQ(log[seen]["body"].asString(), c.body);
        seen = log.size();
    }
}

// Token requests, recognitions and the retry with a fresh token all go over one connection.
TEST_F(OcrApiClientTest, ARunOfRequestsMakesOneTlsHandshake) {
    COcrApiClient client(ocrtest::StandinSettings());
    for (int i = 0; i < 3; ++i) EXPECT_EQ(General(client)["words_result_num"].asInt(), 2);
    ASSERT_TRUE(standin::Configure("ocr", ocrtest::ParseJson(R"({"expire_tokens": true})")));
    EXPECT_EQ(General(client)["words_result_num"].asInt(), 2);
    EXPECT_EQ(standin::Log("ocr").size(), 7u);  // GET, 3 POSTs, POST (111), GET, POST
    // All seven requests, the token refresh among them, went over one TLS connection.
    EXPECT_EQ(standin::Handshakes("ocr"), 1);
}

// A token is reused only while more than one day (86400 s) of its life remains. 86402 leaves 2 s
// over that margin, so three calls share one token; 86400 leaves none, so each call fetches again.
// A missing or string expires_in counts as no life.
TEST_F(OcrApiClientTest, TokenIsReusedUntilOneDayBeforeItsEnd) {
    const struct {
        Json::Value expiresIn;
        int tokenRequests;  // for three recognitions
    } cases[] = {
        {2592000, 1},
        {86402, 1},
        {86400, 3},
        {100, 3},
        {Json::Value(), 3},  // no "expires_in"
        {"2592000", 3},      // not a number: no life at all
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expiresIn.toStyledString());
        ASSERT_TRUE(standin::Reset());
        Json::Value settings;
        settings["expires_in"] = c.expiresIn;
        ASSERT_TRUE(standin::Configure("ocr", settings));
        COcrApiClient client(ocrtest::StandinSettings());
        for (int i = 0; i < 3; ++i) EXPECT_TRUE(General(client)["error_code"].isNull());
        Json::Value log = standin::Log("ocr");
        EXPECT_EQ(CountMethod(log, "GET"), c.tokenRequests);
        EXPECT_EQ(CountMethod(log, "POST"), 3);
    }
}

// expires_in 86402 keeps the token for 2 s, as 86402 - 86400 = 2. After the 2.5 s sleep it is
// within the one-day margin, so the second call fetches again.
TEST_F(OcrApiClientTest, TokenCloseToItsEndIsFetchedAgain) {
    Json::Value settings;
    settings["expires_in"] = 86402;
    ASSERT_TRUE(standin::Configure("ocr", settings));
    COcrApiClient client(ocrtest::StandinSettings());
    General(client);
    Sleep(2500);
    General(client);
    EXPECT_EQ(CountMethod(standin::Log("ocr"), "GET"), 2);
}

TEST_F(OcrApiClientTest, ExpiredOrInvalidTokenIsRetriedOnceWithAFreshToken) {
    COcrApiClient client(ocrtest::StandinSettings());
    General(client);
    Json::Value expire;
    expire["expire_tokens"] = true;
    ASSERT_TRUE(standin::Configure("ocr", expire));
    // The recognition is refused once, the client fetches a fresh token and sends the same
    // recognition again; the caller sees only the final success.
    Json::Value answer = General(client);
    EXPECT_TRUE(answer["error_code"].isNull()) << answer.toStyledString();
    Json::Value log = standin::Log("ocr");
    ASSERT_EQ(log.size(), 5u);  // GET, POST, then POST (111), GET, POST
    EXPECT_EQ(log[2]["target"].asString(), RecognitionTarget("general_basic", "24.tok1"));
    EXPECT_EQ(log[3]["method"].asString(), "GET");
    EXPECT_EQ(log[4]["target"].asString(), RecognitionTarget("general_basic", "24.tok2"));

    // A second refusal goes back to the caller: two POSTs, no third.
    for (int code : {110, 111}) {
        ASSERT_TRUE(standin::Reset());
        Json::Value script(Json::arrayValue);
        script.append(ErrorAnswer(code));
        script.append(ErrorAnswer(code));
        ASSERT_TRUE(standin::Script("ocr", "general_basic", script));
        // The code of the second refusal comes back to the caller as the answer's error_code.
        EXPECT_EQ(General(client)["error_code"].asInt(), code);
        Json::Value again = standin::Log("ocr");
        EXPECT_EQ(CountMethod(again, "POST"), 2);
        EXPECT_EQ(CountMethod(again, "GET"), 1);
    }
}

// Only the integer codes 110 and 111 cause a retry: 17, 18 and the string "111" come back as they
// are, after a single POST and with no new token request.
TEST_F(OcrApiClientTest, OtherErrorsComeBackUnchangedAndKeepTheToken) {
    COcrApiClient client(ocrtest::StandinSettings());
    General(client);
    for (const Json::Value& code : {Json::Value(17), Json::Value(18), Json::Value("111")}) {
        ASSERT_TRUE(standin::Reset());
        ASSERT_TRUE(standin::Script("ocr", "general_basic", ErrorAnswer(code)));
        Json::Value answer = General(client);
        EXPECT_EQ(answer["error_code"], code);
        Json::Value log = standin::Log("ocr");
        ASSERT_EQ(log.size(), 1u);
        EXPECT_EQ(log[0]["method"].asString(), "POST");
    }
}

// A body that does not parse to a complete JSON object (HTML, empty, an array, a number, a string,
// a cut-off object) becomes an answer holding nothing but error_code kOcrAnswerNotJsonObject.
TEST_F(OcrApiClientTest, BodyThatIsNoJsonObjectIsAFailureOfItsOwn) {
    COcrApiClient client(ocrtest::StandinSettings());
    General(client);
    const char* bodies[] = {"<html><body>502 Bad Gateway</body></html>", "", "[1,2]", "18", "\"text\"",
                            "{\"error_code\": 18"};
    for (const char* body : bodies) {
        SCOPED_TRACE(body);
        Json::Value answer;
        answer["status"] = 502;
        answer["body"] = body;
        ASSERT_TRUE(standin::Script("ocr", "general_basic", answer));
        Json::Value result = General(client);
        EXPECT_EQ(result.getMemberNames(), std::vector<std::string>{"error_code"});
        EXPECT_EQ(result["error_code"].asInt(), kOcrAnswerNotJsonObject);
    }
}

// An array access_token and an object expires_in give an empty token without throwing, and nothing
// is cached, so the second call asks again. Its answer, an empty array, also gives "".
TEST_F(OcrApiClientTest, MembersOfUnexpectedTypesDoNotThrow) {
    Json::Value token;
    token["access_token"] = Json::Value(Json::arrayValue);
    token["expires_in"] = Json::Value(Json::objectValue);
    Json::Value script(Json::arrayValue);
    script.append(ocrtest::JsonAnswer(token));
    script.append(ocrtest::JsonAnswer(Json::Value(Json::arrayValue)));
    ASSERT_TRUE(standin::Script("ocr", "token", script));
    COcrApiClient client(ocrtest::StandinSettings());
    EXPECT_EQ(client.GetAccessToken(), "");
    EXPECT_EQ(client.GetAccessToken(), "");  // nothing held: asked again

    // An error_code that is an object is neither a retry code nor a number, and it is handed back
    // as it came.
    ASSERT_TRUE(standin::Script("ocr", "general_basic", ErrorAnswer(Json::Value(Json::objectValue))));
    Json::Value answer = General(client);
    EXPECT_TRUE(answer["error_code"].isObject());
}

TEST_F(OcrApiClientTest, TransportFailures) {
    ServiceSettings closed = ocrtest::StandinSettings();
    // Nothing listens on port 1, so every connection attempt fails.
    closed.ocrBaseUrl = "https://localhost:1";
    COcrApiClient client(closed);
    // A failed token request yields the failure's text in place of a token.
    EXPECT_EQ(client.GetAccessToken(), "{\n\t\"curl_error_code\" : 7\n}\n");
    Json::Value answer = General(client);
    EXPECT_EQ(answer.getMemberNames(), std::vector<std::string>{"curl_error_code"});
    // The token failure has code 7 (libcurl's CURLE_COULDNT_CONNECT). The recognition POST then
    // goes to the WinINet fallback, so its code is the Windows one, still under curl_error_code.
    EXPECT_EQ(answer["curl_error_code"].asInt(), ERROR_INTERNET_CANNOT_CONNECT);
}

// Empty keys still go out as empty fields, and the empty token they earn is sent as access_token=
// in the recognition.
TEST_F(OcrApiClientTest, EmptyCredentialsAreStillSent) {
    g_ocrApiKey.clear();
    g_ocrSecretKey.clear();
    COcrApiClient client(ocrtest::StandinSettings());
    Json::Value answer = General(client);
    EXPECT_EQ(answer["error_code"].asInt(), 110);  // the service knows no empty token
    Json::Value log = standin::Log("ocr");
    // At least two entries are checked: a 110 refusal causes one more token request and POST after
    // these.
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[0]["target"].asString(), "/oauth/2.0/token?client_id=&client_secret=&grant_type=client_credentials&");
    EXPECT_EQ(log[1]["target"].asString(), RecognitionTarget("general_basic", ""));
}

}  // namespace
