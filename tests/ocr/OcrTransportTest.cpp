// The transport: wire form of queries and forms, both roads over verified HTTPS, the WinINet
// fallback and the result codes of failures.
#include <gtest/gtest.h>
#include <windows.h>
#include <wininet.h>

#include <atomic>
#include <functional>
#include <thread>

#include "CurlHandles.h"
#include "OcrApiClient.h"
#include "OcrHttpClient.h"
#include "OcrStop.h"
#include "OcrTestSupport.h"
#include "StandinControl.h"
#include "WinInetPost.h"

namespace {

// Pairs come out in byte order of their keys, so "Zeta" sorts before "aipSdk". Every byte other
// than letters, digits and -._~ is percent-escaped, keys as well as values, and an empty value
// still gives "k=&".
TEST(OcrFormEncoding, PairsInKeyOrderEachFollowedByAmpersand) {
    const struct {
        ParamMap params;
        std::string encoded;
    } cases[] = {
        {{}, ""},
        {{{"k", ""}}, "k=&"},
        {{{"aipSdkVersion", "0.7.10"}, {"aipSdk", "C"}, {"Zeta", "1"}}, "Zeta=1&aipSdk=C&aipSdkVersion=0.7.10&"},
        {{{"client_secret", "s"}, {"client_id", "i"}}, "client_id=i&client_secret=s&"},
        {{{"image", "ab+/cd=="}}, "image=ab%2B%2Fcd%3D%3D&"},
        {{{"t", "a b&c=d-._~"}}, "t=a%20b%26c%3Dd-._~&"},
        {{{"k y", "\xD6\xD0\x7F"}}, "k%20y=%D6%D0%7F&"},
    };
    for (const auto& c : cases) {
        // The target starts with text of its own, which shows that the encoder replaces it and
        // does not append to it.
        std::string target = "stale";
        EncodeFormParams(c.params, target);
        EXPECT_EQ(target, c.encoded);
    }
}

// All 256 byte values serve as both key and value, so the encoder must match curl_escape for every
// byte, including zero and bytes above 0x7F.
TEST(OcrFormEncoding, EveryByteEscapedAsLibcurlEscapesIt) {
    std::string all;
    for (int c = 0; c < 256; ++c) all.push_back(static_cast<char>(c));
    // CurlText owns the string curl_escape returns and frees it when the test ends.
    CurlText escaped(curl_escape(all.data(), static_cast<int>(all.size())));
    ASSERT_TRUE(escaped);
    std::string encoded;
    EncodeFormParams({{all, all}}, encoded);
    EXPECT_EQ(encoded, std::string(escaped.get()) + "=" + escaped.get() + "&");
}

// '?' is added only when the address has none yet, then each pair followed by '&'; an empty map
// leaves the address untouched.
TEST(OcrFormEncoding, QueryJoinsWithQuestionMarkOrAmpersand) {
    const struct {
        std::string url;
        ParamMap params;
        std::string expected;
    } cases[] = {
        {"https://h/p", {}, "https://h/p"},
        {"https://h/p", {{"b", "2"}, {"a", "1"}}, "https://h/p?a=1&b=2&"},
        {"https://h/p?x=1", {{"a", "1"}}, "https://h/p?x=1&a=1&"},
    };
    for (const auto& c : cases) {
        std::string url = c.url;
        AppendQuery(c.params, url);
        EXPECT_EQ(url, c.expected);
    }
}

// No headers leave the list null. Otherwise there is one "Key:value" line per entry in key order,
// with no space after the colon, and CurlList frees the list.
TEST(OcrFormEncoding, HeaderLinesInKeyOrderWithoutBlanks) {
    curl_slist* list = nullptr;
    BuildHeaderList({}, list);
    EXPECT_EQ(list, nullptr);
    BuildHeaderList({{"X-B", "2"}, {"X-A", "one two"}}, list);
    CurlList owner(list);
    ASSERT_NE(list, nullptr);
    EXPECT_STREQ(list->data, "X-A:one two");
    ASSERT_NE(list->next, nullptr);
    EXPECT_STREQ(list->next->data, "X-B:2");
    EXPECT_EQ(list->next->next, nullptr);
}

// Standard alphabet with '=' padding: one input byte gives "xx==", two give "xxx=", three none;
// the last two cases reach '+', '/' and 'A'.
TEST(OcrBase64, StandardAlphabetWithPadding) {
    const struct {
        std::string data;
        std::string text;
    } cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foobar", "Zm9vYmFy"},
        {std::string("\xFB\xFF\xBF\x00", 4), "+/+/AA=="},
        {std::string("\x00\x10\x83", 3), "ABCD"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Base64Encode(reinterpret_cast<const unsigned char*>(c.data.data()), c.data.size()), c.text);
    }
}

// Splits an address for the WinINet fallback. The scheme is matched regardless of case, https
// without a port gets 443, an empty path becomes "/" with the query kept, and other schemes, no
// scheme, an empty host or an empty or over-range port are refused.
TEST(OcrFallbackAddress, SchemeHostPortAndObjectName) {
    const struct {
        std::string url;
        bool valid;
        std::string host;
        unsigned short port;
        bool secure;
        std::string objectName;
    } cases[] = {
        {"https://localhost:8443/rest/2.0/ocr/v1/idcard?access_token=t&aipSdk=C&", true, "localhost", 8443, true,
         "/rest/2.0/ocr/v1/idcard?access_token=t&aipSdk=C&"},
        {"https://service.example", true, "service.example", 443, true, "/"},
        {"HTTPS://h?x=1", true, "h", 443, true, "/?x=1"},
        {"http://h:8080/p", true, "h", 8080, false, "/p"},
        {"ftp://h/p", false, "", 0, false, ""},
        {"localhost/p", false, "", 0, false, ""},
        {"https://:443/p", false, "", 0, false, ""},
        {"https://h:99999/p", false, "", 0, false, ""},
        {"https://h:/p", false, "", 0, false, ""},
    };
    for (const auto& c : cases) {
        InetTarget target;
        ASSERT_EQ(SplitAddress(c.url, target), c.valid) << c.url;
        // A refused address leaves nothing to compare.
        if (!c.valid) continue;
        EXPECT_EQ(target.host, c.host);
        EXPECT_EQ(target.port, c.port);
        EXPECT_EQ(target.secure, c.secure);
        EXPECT_EQ(target.objectName, c.objectName);
    }
}

class OcrTransport : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(ocrtest::TrustStandinCaForWinInet()); }
    void SetUp() override {
        ASSERT_TRUE(standin::Reset());
        http.caBundle = standin::OcrCaBundle();
    }
    std::string Url(const std::string& path) const { return standin::OcrBaseUrl() + path; }

    COcrHttpClient http;
};

TEST_F(OcrTransport, GetSendsTheQueryInKeyOrder) {
    ParamMap query = {{"grant_type", "client_credentials"}, {"client_secret", "S 1"}, {"client_id", "K1"}};
    std::string answer;
    ASSERT_EQ(http.Get(Url("/oauth/2.0/token"), &query, nullptr, answer), 0);
    EXPECT_TRUE(ocrtest::ParseJson(answer).isMember("error")) << answer;  // unknown client

    Json::Value log = standin::Log("ocr");
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0]["method"].asString(), "GET");
    EXPECT_EQ(log[0]["target"].asString(),
              "/oauth/2.0/token?client_id=K1&client_secret=S%201&grant_type=client_credentials&");
}

// The form is sent sorted and escaped as the body, with the urlencoded content type, and the query
// ends up on the target.
TEST_F(OcrTransport, PostFormSendsTheEncodedBodyAsFormData) {
    ParamMap form = {{"image", "ab+/=="}, {"detect_direction", "true"}, {"empty", ""}};
    ParamMap query = {{"q", "1"}};
    std::string answer;
    ASSERT_EQ(http.PostForm(Url("/rest/2.0/ocr/v1/general_basic"), &query, form, nullptr, answer), 0);

    Json::Value log = standin::Log("ocr");
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0]["method"].asString(), "POST");
    EXPECT_EQ(log[0]["target"].asString(), "/rest/2.0/ocr/v1/general_basic?q=1&");
    EXPECT_EQ(log[0]["body"].asString(), "detect_direction=true&empty=&image=ab%2B%2F%3D%3D&");
    EXPECT_EQ(log[0]["headers"]["Content-Type"].asString(), "application/x-www-form-urlencoded");
}

// With no query there is no '?' on the target, and an empty form is still sent with Content-Length
// 0.
TEST_F(OcrTransport, EmptyFormIsPostedWithLengthZero) {
    std::string answer;
    ASSERT_EQ(http.PostForm(Url("/rest/2.0/ocr/v1/bankcard"), nullptr, {}, nullptr, answer), 0);
    Json::Value log = standin::Log("ocr");
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0]["target"].asString(), "/rest/2.0/ocr/v1/bankcard");
    EXPECT_EQ(log[0]["body"].asString(), "");
    EXPECT_EQ(log[0]["headers"]["Content-Length"].asString(), "0");
}

// Status 500 still returns 0 with the page as the answer, and no second request follows: the
// fallback is only for failures that bring no answer at all.
TEST_F(OcrTransport, AnyStatusIsAnAnswer) {
    Json::Value page;
    page["status"] = 500;
    page["body"] = "<html>server error</html>";
    ASSERT_TRUE(standin::Script("ocr", "token", page));
    ASSERT_TRUE(standin::Script("ocr", "general_basic", page));
    std::string got;
    EXPECT_EQ(http.Get(Url("/oauth/2.0/token"), nullptr, nullptr, got), 0);
    EXPECT_EQ(got, "<html>server error</html>");
    std::string posted;
    EXPECT_EQ(http.PostForm(Url("/rest/2.0/ocr/v1/general_basic"), nullptr, {{"a", "1"}}, nullptr, posted), 0);
    EXPECT_EQ(posted, "<html>server error</html>");
    EXPECT_EQ(standin::Log("ocr").size(), 2u);  // no fallback for an error status
}

// Requests of one client share a kept connection; one that the server closed, after an answer,
// while idle or by a reset when it was used again, is replaced by libcurl itself: every answer
// is right and none needs the fallback.
TEST_F(OcrTransport, RequestsShareAConnectionUntilTheServerClosesIt) {
    // Expected handshakes for three requests: 1 on a kept connection, 3 when each one is closed or
    // times out during the 1 s pause, and 2 when the reset forces one new connection that the
    // third request then reuses.
    const struct {
        const char* name;
        const char* settings;
        DWORD pauseMs;  // between two requests
        bool resetSecond;
        int handshakes;
    } cases[] = {
        {"kept", "{}", 0, false, 1},
        {"closed after each answer", R"({"keep_alive": false})", 0, false, 3},
        {"closed while idle", R"({"idle_timeout": 0.3})", 1000, false, 3},
        {"reset when used again", "{}", 0, true, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(standin::Reset());
        ASSERT_TRUE(standin::Configure("ocr", ocrtest::ParseJson(c.settings)));
        Json::Value script(Json::arrayValue);
        for (int n = 1; n <= 3; ++n) {
            // The reset fault takes a script entry of its own before the second answer, so the
            // answers still come numbered 1 to 3.
            if (n == 2 && c.resetSecond) script.append(ocrtest::ParseJson(R"({"fault": "reset"})"));
            Json::Value answer;
            answer["n"] = n;
            script.append(ocrtest::JsonAnswer(answer));
        }
        ASSERT_TRUE(standin::Script("ocr", "general_basic", script));

        COcrHttpClient client;
        client.caBundle = standin::OcrCaBundle();
        for (int n = 1; n <= 3; ++n) {
            if (n > 1) Sleep(c.pauseMs);
            std::string answer;
            ASSERT_EQ(client.PostForm(Url("/rest/2.0/ocr/v1/general_basic"), nullptr, {{"image", "x"}}, nullptr, answer), 0);
            EXPECT_EQ(ocrtest::ParseJson(answer)["n"].asInt(), n) << answer;
        }
        for (const Json::Value& entry : standin::Log("ocr")) {
            // The fallback sends a User-Agent header, as a later test shows, and libcurl here
            // sends none, so its absence proves no request went through the fallback.
            EXPECT_FALSE(entry["headers"].isMember("User-Agent")) << "sent again through the fallback";
        }
        EXPECT_EQ(standin::Handshakes("ocr"), c.handshakes);
    }
}

// Set by the stopper thread and read by the transport through GoesOnUntilAsked, so it must be
// atomic.
std::atomic<bool> g_stopAsked{false};
bool GoesOnUntilAsked() { return !g_stopAsked.load(); }

// A stop ends a request under way within about a second, with libcurl's stopped code, and
// nothing goes out after it, also when the service then ends the kept connection that the
// request waited on: libcurl, and WinINet alike, send a request again on a fresh connection when
// a kept one dies before any answer.
TEST_F(OcrTransport, AStopEndsARequestUnderWayAndNothingGoesOutAfterIt) {
    const auto get = [&](COcrHttpClient& client, std::string& answer) {
        return client.Get(Url("/oauth/2.0/token"), nullptr, nullptr, answer);
    };
    const auto post = [&](COcrHttpClient& client, std::string& answer) {
        return client.PostForm(Url("/rest/2.0/ocr/v1/general_basic"), nullptr, {{"image", "x"}}, nullptr, answer);
    };
    const struct Case {
        const char* name;
        const char* route;
        const char* path;
        std::function<int(COcrHttpClient&, std::string&)> send;
        // The first call is answered and keeps its connection; the service holds the request of
        // the second one, the last that arrives.
        const char* script;
        // How many requests reach the path by the time the last one is being held; the stop is
        // asked only after that.
        size_t requests;
    } cases[] = {
        {"the token request", "token", "/oauth/2.0/token", get, R"([{"json": {}}, {"fault": "reset", "delay": 5}])", 2},
        {"a recognition", "general_basic", "/rest/2.0/ocr/v1/general_basic", post,
         R"([{"json": {}}, {"fault": "reset", "delay": 5}])", 2},
        // libcurl fails each time at once, so both calls take the fallback.
        {"the fallback of a recognition", "general_basic", "/rest/2.0/ocr/v1/general_basic", post,
         R"([{"fault": "reset"}, {"json": {}}, {"fault": "reset"}, {"fault": "hang", "hang_seconds": 3}])", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(standin::Reset());
        ASSERT_TRUE(standin::Script("ocr", c.route, ocrtest::ParseJson(c.script)));
        COcrHttpClient client;
        client.caBundle = standin::OcrCaBundle();
        std::string answer;
        ASSERT_EQ(c.send(client, answer), 0);

        g_stopAsked = false;
        // The transport polls this check while a request is under way; it is cleared again before
        // the next case.
        SetOcrGoOnCheck(&GoesOnUntilAsked);
        std::atomic<ULONGLONG> stopAskedAt{0};
        std::thread stopper([&] {
            // Waits up to 10 s for the held request to arrive, then 300 ms more, so the stop comes
            // while that request is waiting for its answer.
            const ULONGLONG end = GetTickCount64() + 10000;
            while (standin::Requests("ocr", c.path) < c.requests && GetTickCount64() < end) Sleep(20);
            Sleep(300);
            stopAskedAt = GetTickCount64();
            g_stopAsked = true;
        });
        answer.clear();
        const int code = c.send(client, answer);
        const ULONGLONG ended = GetTickCount64();
        stopper.join();
        EXPECT_EQ(code, CURLE_ABORTED_BY_CALLBACK) << answer;
        // The call must end within 1.5 s of the stop being asked.
        EXPECT_LT(ended - stopAskedAt, 1500u);
        // Past the end of the held request.
        Sleep(6500);
        SetOcrGoOnCheck(nullptr);
        // Even after the service reset the held connection, no request was sent again after the
        // stop.
        EXPECT_EQ(standin::Requests("ocr", c.path), c.requests);
    }
}

// Whether libcurl sees a reset or a cut-off answer, the partial answer is dropped and the fallback
// sends the same target and body, so the caller gets only the second answer.
TEST_F(OcrTransport, FallbackReachesTheSamePathAndQueryWhenLibcurlFails) {
    for (const char* fault : {"reset", "cut"}) {
        SCOPED_TRACE(fault);
        ASSERT_TRUE(standin::Reset());
        Json::Value first;
        first["fault"] = fault;
        first["json"]["partial"] = "answer that must not reach the caller";
        Json::Value second;
        second["json"]["words_result_num"] = 0;
        Json::Value script(Json::arrayValue);
        script.append(first);
        script.append(second);
        ASSERT_TRUE(standin::Script("ocr", "general_basic", script));

        ParamMap query = {{"access_token", "t"}, {"aipSdk", "C"}};
        std::string answer;
        ASSERT_EQ(http.PostForm(Url("/rest/2.0/ocr/v1/general_basic"), &query, {{"image", "x+y"}}, nullptr, answer), 0);
        EXPECT_EQ(ocrtest::ParseJson(answer)["words_result_num"].asInt(), 0) << answer;

        Json::Value log = standin::Log("ocr");
        ASSERT_EQ(log.size(), 2u);
        for (const Json::Value& entry : log) {
            EXPECT_EQ(entry["method"].asString(), "POST");
            EXPECT_EQ(entry["target"].asString(), "/rest/2.0/ocr/v1/general_basic?access_token=t&aipSdk=C&");
            EXPECT_EQ(entry["body"].asString(), "image=x%2By&");
        }
        // Only the second request, the fallback's, carries this User-Agent.
        EXPECT_EQ(log[1]["headers"]["User-Agent"].asString(), "Microsoft Internet Explorer");
    }
}

// Get has no fallback and returns libcurl's code. PostForm then tries WinINet, whose Windows code
// replaces libcurl's, and the answer stays empty.
TEST_F(OcrTransport, UnreachableHostGivesLibcurlCodeForGetAndWindowsCodeForPost) {
    const std::string closed = "https://localhost:1/oauth/2.0/token";
    std::string answer;
    EXPECT_EQ(http.Get(closed, nullptr, nullptr, answer), CURLE_COULDNT_CONNECT);
    EXPECT_EQ(http.PostForm(closed, nullptr, {{"a", "1"}}, nullptr, answer), ERROR_INTERNET_CANNOT_CONNECT);
    EXPECT_EQ(answer, "");
}

TEST_F(OcrTransport, AddressWithoutAUsableSchemeKeepsLibcurlsCode) {
    std::string answer;
    // The fallback refuses this scheme, so libcurl's own code is what comes back.
    EXPECT_EQ(http.PostForm("gopher://localhost:1/x", nullptr, {{"a", "1"}}, nullptr, answer), CURLE_UNSUPPORTED_PROTOCOL);
}

TEST_F(OcrTransport, CertificatesAreVerifiedOnBothRoads) {
    // A CA that did not sign the stand-in's certificate: libcurl refuses it.
    COcrHttpClient wrongCa;
    wrongCa.caBundle = standin::WrongCaBundle();
    std::string answer;
    EXPECT_EQ(wrongCa.Get(Url("/oauth/2.0/token"), nullptr, nullptr, answer), CURLE_PEER_FAILED_VERIFICATION);

    // The right CA, but an address that the certificate does not name: libcurl refuses it,
    // and so does the fallback, which checks the host name too.
    std::string byAddress = standin::OcrBaseUrl();
    // "localhost" has 9 characters; replacing it keeps the scheme and port, and only the name the
    // certificate must match changes.
    byAddress.replace(byAddress.find("localhost"), 9, "127.0.0.1");
    EXPECT_NE(http.Get(byAddress + "/oauth/2.0/token", nullptr, nullptr, answer), 0);
    EXPECT_EQ(http.PostForm(byAddress + "/rest/2.0/ocr/v1/idcard", nullptr, {{"a", "1"}}, nullptr, answer),
              ERROR_INTERNET_SEC_CERT_CN_INVALID);
    EXPECT_EQ(answer, "");
    EXPECT_EQ(standin::Log("ocr").size(), 0u);
}

}  // namespace
