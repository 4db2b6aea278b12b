/*
 * Checks the exact query each HttpAction request sends to the web service, and how goto addresses,
 * download addresses and BuildServiceUrl handle their pairs. SetUp writes known registry values
 * and resets standin, so machine pairs such as win_type and packagename have fixed expected
 * values. QueryOf counts the web log, runs one request and reads the entry just past the old
 * count. Expected queries come from webtest::Query over pairs listed in ascending byte order of
 * key, so each case also checks sorting, with upper-case keys before lower-case ones.
 */
#include <gtest/gtest.h>

#include <functional>

#include "HttpAction.h"
#include "MessageWindow.h"
#include "ServiceSettings.h"
#include "ServiceUrl.h"
#include "StandinControl.h"
#include "User.h"
#include "VersionNumbers.h"
#include "WebMessages.h"
#include "WebTestSupport.h"

namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

class WebRequests : public testing::Test {
protected:
    // Registry values go in first so every request in the test reads them; ASSERT_TRUE on the
    // reset ends the test before its body when standin cannot be reset.
    void SetUp() override {
        webtest::SetMachineFacts();
        ASSERT_TRUE(standin::Reset());
    }

    // Runs one request and returns the query the stand-in received for it.
    std::string QueryOf(const std::function<void()>& request) {
        // Counting first makes the new request's entry the one at index before, whatever earlier
        // cases left in the log.
        const std::size_t before = standin::Log("web").size();
        request();
        Json::Value log = webtest::WaitForLog(before + 1);
        // A short log means the wait timed out; the marker string then fails the caller's
        // comparison with a readable value instead of indexing past the end.
        if (log.size() < before + 1) return "<no request>";
        // Every request is expected as a GET of /index.php; only the query differs.
        EXPECT_EQ("GET", log[static_cast<Json::ArrayIndex>(before)]["method"].asString());
        EXPECT_EQ("/index.php", log[static_cast<Json::ArrayIndex>(before)]["path"].asString());
        return log[static_cast<Json::ArrayIndex>(before)]["query"].asString();
    }

    // Gives requests that take a window a real handle; the download test also waits on it for the
    // done message.
    MessageWindow window_;
};

TEST_F(WebRequests, EveryRequestSendsItsPairsInKeyOrder) {
    const std::string mac = MachineId();
    const std::string token = ReadServiceSettings().webToken;
    const std::string version = KORVELL_VERSION_TEXT;  // the test program's version block
    // These match the CurrentVersion and PackageName values SetMachineFacts writes; the space and
    // ampersand in the package make it escape as pkg%201%262.
    const std::string winType = "6.1";
    const std::string package = "pkg 1&2";
    HttpAction& action = HttpAction::GetInstance();
    HWND window = window_.Handle();
    // Only requests that read the current user pick this up: login statistics expects user_id U 5,
    // sent as U%205, while open statistics sends no user_id.
    User::GetInstance()->SetUid("U 5");
    const std::string chinese = "\xe4\xb8\xad\xe6\x96\x87";  // UTF-8 as a window would pass it

    // Each case names a request, runs it and lists the pairs it must send. The cases also pin
    // escaping and defaults: the poll guid G+1/= must go out as G%2B1%2F%3D, an empty feedback
    // user as user_id 0, CheckUpgrade with 1 as necessary=true, and uninstall feedback carries
    // system_name and sys in place of win_type.
    struct Case {
        const char* name;
        std::function<void()> request;
        Pairs expected;
    } cases[] = {
        {"open statistics", [&] { action.SendStatistics(0); },
         {{"class", "System"}, {"mac_id", mac}, {"packagename", package}, {"soft_type", "22"}, {"token", token},
          {"type", "OpenStatistics"}, {"version", version}, {"win_type", winType}}},
        {"login statistics", [&] { action.SendStatistics(1); },
         {{"class", "System"}, {"mac_id", mac}, {"packagename", package}, {"soft_type", "22"}, {"token", token},
          {"type", "LoginStatistics"}, {"user_id", "U 5"}, {"version", version}, {"win_type", winType}}},
        {"configuration", [&] { action.RequestConfig(); },
         {{"class", "System"}, {"mac_id", mac}, {"packagename", package}, {"soft_type", "22"}, {"token", token},
          {"type", "GetConfig"}, {"version", version}, {"win_type", winType}}},
        {"QR code", [&] { action.RequestQrCode(window); },
         {{"class", "WeChat"}, {"mac_id", mac}, {"packagename", package}, {"soft_type", "22"}, {"token", token},
          {"type", "GetCode"}, {"version", version}, {"web", "0"}, {"win_type", winType}}},
        {"QR poll", [&] { action.PollQrLogin(window, "G+1/="); },
         {{"class", "WeChat"}, {"guid", "G+1/="}, {"mac_id", mac}, {"packagename", package}, {"soft_type", "22"},
          {"token", token}, {"type", "Polling"}, {"version", version}, {"win_type", winType}}},
        {"user information", [&] { action.RequestUserInfo(window, "U1", true); },
         {{"class", "WeChat"}, {"mac_id", mac}, {"packagename", package}, {"soft_type", "22"}, {"token", token},
          {"type", "GetUserInfo"}, {"user_id", "U1"}, {"version", version}, {"win_type", winType}}},
        {"login status", [&] { action.RequestLoginStatus(window, "U1"); },
         {{"class", "WeChat"}, {"mac_id", mac}, {"packagename", package}, {"soft_type", "22"}, {"token", token},
          {"type", "GetLoginStatus"}, {"user_id", "U1"}, {"version", version}, {"win_type", winType}}},
        {"SMS code", [&] { action.RequestSmsCode(window, "13800000000", 0); },
         {{"class", "Sms"}, {"mac_id", mac}, {"packagename", package}, {"phone", "13800000000"}, {"soft_type", "22"},
          {"token", token}, {"type", "getMsm"}, {"version", version}, {"win_type", winType}}},
        {"SMS login", [&] { action.PhoneLogin(window, "13800000000", "1234"); },
         {{"class", "Sms"}, {"code", "1234"}, {"mac_id", mac}, {"packagename", package}, {"phone", "13800000000"},
          {"soft_type", "22"}, {"token", token}, {"type", "checkCode"}, {"version", version}, {"win_type", winType}}},
        {"update check", [&] { action.CheckUpgrade(window, 1); },
         {{"class", "System"}, {"mac_id", mac}, {"necessary", "true"}, {"packagename", package}, {"soft_type", "22"},
          {"token", token}, {"type", "Upgrade"}, {"version", version}, {"win_type", winType}}},
        {"feedback", [&] { action.SendFeedback("qq", "12345", chinese + " a&b=c", "U1"); },
         {{"class", "System"}, {"content", chinese + " a&b=c"}, {"key", "qq"}, {"mac_id", mac},
          {"packagename", package}, {"soft_type", "22"}, {"token", token}, {"type", "Feedback"}, {"user_id", "U1"},
          {"value", "12345"}, {"version", version}, {"win_type", winType}}},
        {"feedback without user", [&] { action.SendFeedback("", "", "", ""); },
         {{"class", "System"}, {"content", ""}, {"key", ""}, {"mac_id", mac}, {"packagename", package},
          {"soft_type", "22"}, {"token", token}, {"type", "Feedback"}, {"user_id", "0"}, {"value", ""},
          {"version", version}, {"win_type", winType}}},
        {"conversion statistics", [&] { action.SendConvertStatistics("U1", "accurate_basic"); },
         {{"class", "System"}, {"cnv_type", "accurate_basic"}, {"mac_id", mac}, {"packagename", package},
          {"soft_type", "22"}, {"token", token}, {"type", "ConvertStatistics"}, {"user_id", "U1"},
          {"version", version}, {"win_type", winType}}},
        {"logout", [&] { action.SendLogout("U1", "OK1"); },
         {{"class", "WeChat"}, {"mac_id", mac}, {"open_key", "OK1"}, {"packagename", package}, {"soft_type", "22"},
          {"token", token}, {"type", "Logout"}, {"user_id", "U1"}, {"version", version}, {"win_type", winType}}},
        {"uninstall feedback", [&] { action.SendUninstallFeedback(true, false, true, "\xe4\xb8\xad x", "qq:1"); },
         {{"ConvFail", "true"}, {"MessyCode", "false"}, {"NotOftenUsed", "true"}, {"class", "System"},
          {"connect", "qq:1"}, {"mac_id", mac}, {"other_reason", "\xe4\xb8\xad x"}, {"packagename", package},
          {"soft_type", "22"}, {"sys", "Windows 7 \xe6\x97\x97\xe8\x88\xb0\xe7\x89\x88"}, {"system_name", winType},
          {"token", token}, {"type", "RemoveStatistics"}, {"version", version}}},
    };
    // Cases run in order against one shared log, each reading past the entries of earlier ones;
    // the streamed name tells which case failed.
    for (const Case& c : cases) EXPECT_EQ(webtest::Query(c.expected), QueryOf(c.request)) << c.name;
}

// Unlike request queries, the key is put in verbatim: a b&c keeps its space and ampersand. Pairs
// are still in key order but carry only class, key, soft_type, token and type, with no machine
// pairs.
TEST_F(WebRequests, AboutPageAddressIsUnescaped) {
    const std::string host = ReadServiceSettings().webHost;
    const std::string token = ReadServiceSettings().webToken;
    EXPECT_EQ("http://" + host + "/index.php?class=System&key=about&soft_type=22&token=" + token + "&type=Goto",
              HttpAction::GetInstance().BuildGotoUrl("about"));
    EXPECT_EQ("http://" + host + "/index.php?class=System&key=a b&c&soft_type=22&token=" + token + "&type=Goto",
              HttpAction::GetInstance().BuildGotoUrl("a b&c"));
}

TEST_F(WebRequests, DownloadAddressIsSentUnchanged) {
    // Gives standin a q.bin to serve under the /files/ path that FileUrl builds.
    ASSERT_TRUE(standin::PutFile("q.bin", Json::Value(Json::objectValue)));
    const std::size_t before = standin::Log("web").size();
    HttpAction::GetInstance().DownloadToTemp(window_.Handle(), 0, webtest::FileUrl("q.bin?a=1&version=x"), "q.bin",
                                             static_cast<UINT>(-1));
    Json::Value log = webtest::WaitForLog(before + 1);
    ASSERT_GE(log.size(), before + 1);
    // The address's own query, including a version pair, reaches the server as given: no common
    // pairs are added and version=x is not replaced by the program version.
    EXPECT_EQ("/files/q.bin?a=1&version=x", log[static_cast<Json::ArrayIndex>(before)]["target"].asString());
    PostedMessage done;
    ASSERT_TRUE(window_.WaitFor(WM_DOWNLOAD_DONE, 10000, done));
    // The done message's wParam carries a heap std::wstring that the receiver must delete, so the
    // test frees it.
    delete reinterpret_cast<std::wstring*>(done.wParam);
}

TEST(RequestBuilding, RequestPairsNeverReplaceCommonOnes) {
    Http::URL url = BuildServiceUrl("index.php", {MakeParam("token", "mine"), MakeParam("a", "1"),
                                                  MakeParam("a", "2")});
    const Http::URL::AttribMap& pairs = url.GetAttribMap();
    std::map<std::string, std::string> seen(pairs.begin(), pairs.end());
    // The settings token wins over the request's own token, and of the two a pairs only the first
    // is kept.
    EXPECT_EQ(ReadServiceSettings().webToken, seen["token"]);
    EXPECT_EQ("1", seen["a"]);
    // Seven distinct keys are token and a plus five common pairs from BuildServiceUrl, so neither
    // the override nor the duplicate added a key.
    EXPECT_EQ(7u, seen.size());
}

}  // namespace
