#include <gtest/gtest.h>

#include <Http/Response.h>

#include <atomic>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "FileHandle.h"
#include "HttpAction.h"
#include "JsonRead.h"
#include "MessageWindow.h"
#include "OcrApiClient.h"
#include "ParseResponse.h"
#include "ProgramFolder.h"
#include "RecogCtrl.h"
#include "ServiceCredentials.h"
#include "StandinControl.h"
#include "TestEnv.h"
#include "TextConvert.h"
#include "User.h"
#include "WebMessages.h"
#include "WebTestSupport.h"

namespace {

std::wstring TempPath(const std::string& name) {
    wchar_t folder[MAX_PATH + 1] = {};
    GetTempPathW(MAX_PATH + 1, folder);
    return folder + AnsiToWide(name);
}

std::string ReadBytes(const std::wstring& path) {
    FileHandle file = OpenFile(path, L"rb");
    return file ? ReadToEnd(file.get()) : "<missing>";
}

// A file served in pieces with pauses, so that its transfer takes a while.
void PutSlowFile(const std::string& name, int size, int chunks) {
    Json::Value file;
    file["size"] = size;
    file["chunks"] = chunks;
    file["chunk_delay"] = 0.1;
    ASSERT_TRUE(standin::PutFile(name, file));
}

// A setting of the section "service" in config.ini beside the program, for as long as it lives.
class ServiceSetting {
public:
    ServiceSetting(const wchar_t* key, const wchar_t* value) : key_(key) {
        WritePrivateProfileStringW(L"service", key_, value, Ini().c_str());
    }
    ~ServiceSetting() { WritePrivateProfileStringW(L"service", key_, nullptr, Ini().c_str()); }
    ServiceSetting(const ServiceSetting&) = delete;
    ServiceSetting& operator=(const ServiceSetting&) = delete;

private:
    static std::wstring Ini() { return GetProgramFolder() + L"config.ini"; }
    const wchar_t* key_;
};

bool Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// Asks until the condition holds, for at most ten seconds; its last answer.
bool WaitUntilTrue(const std::function<bool()>& condition) {
    const ULONGLONG end = GetTickCount64() + 10000;
    while (!condition()) {
        if (GetTickCount64() > end) return false;
        Sleep(20);
    }
    return true;
}

// The credentials the recognition job holds, as "appId|apiKey|secretKey".
std::string JobKeys() {
    auto job = CRecogCtrl::GetInstance();
    std::lock_guard<std::recursive_mutex> guard(job->mutex);
    return job->appId + "|" + job->apiKey + "|" + job->secretKey;
}

class WebAnswers : public testing::Test {
protected:
    void SetUp() override {
        webtest::SetMachineFacts();
        ASSERT_TRUE(standin::Reset());
        ReceiveOcrKeysFromTheService();
        CRecogCtrl::GetInstance()->SetOcrKeys("", "", "");
    }

    // Waits until the job holds the expected credentials; returns what it holds then.
    std::string WaitForKeys(const std::string& expected) {
        const ULONGLONG end = GetTickCount64() + 10000;
        while (JobKeys() != expected && GetTickCount64() < end) Sleep(20);
        return JobKeys();
    }

    // The answer a window receives: the response copy parsed, or the error text.
    std::string Receive(UINT message, LPARAM expectedLParam) {
        PostedMessage posted;
        if (!window_.WaitFor(message, 10000, posted)) return "<nothing posted>";
        EXPECT_EQ(expectedLParam, posted.lParam) << message;
        auto* response = reinterpret_cast<Http::Response*>(posted.wParam);
        Json::Value root;
        std::wstring error;
        if (!ParseResponse(response, root, error)) return "error " + WideToUtf8(error);
        delete response;
        return JsonText(JsonMember(root, "success"));
    }

    // A download's posted path, owned by the test from here on.
    std::wstring DownloadPath(LPARAM expectedLParam, DWORD timeoutMs = 10000) {
        PostedMessage posted;
        if (!window_.WaitFor(WM_DOWNLOAD_DONE, timeoutMs, posted)) return L"<nothing posted>";
        EXPECT_EQ(expectedLParam, posted.lParam);
        std::unique_ptr<std::wstring> path(reinterpret_cast<std::wstring*>(posted.wParam));
        return *path;
    }

    MessageWindow window_;
};

TEST_F(WebAnswers, ConfigurationHandsOverTheCredentials) {
    HttpAction::GetInstance().RequestConfig();
    EXPECT_EQ("A1|K1|S1", WaitForKeys("A1|K1|S1"));
    // The job passed them on to the OCR client.
    EXPECT_EQ("K1", g_ocrApiKey);
    EXPECT_EQ("S1", g_ocrSecretKey);

    // The connection breaks after the whole JSON text has arrived: it counts all the same.
    Json::Value cut;
    cut["body"] = "{\"success\": true, \"result\": {\"appId\": \"C1\", \"apiKey\": 7}}" + std::string(200, ' ');
    cut["fault"] = "cut";
    ASSERT_TRUE(standin::Script("web", "System.GetConfig", cut));
    HttpAction::GetInstance().RequestConfig();
    EXPECT_EQ("C1|7|", WaitForKeys("C1|7|"));
}

TEST_F(WebAnswers, ConfigurationSetsTheLoginIdentity) {
    auto user = User::GetInstance();
    user->Logout();
    user->SetOpenKey("OK1");
    Json::Value noPhone;
    noPhone["json"]["success"] = true;
    noPhone["json"]["result"]["appId"] = "A2";
    ASSERT_TRUE(standin::Script("web", "System.GetConfig", noPhone));
    HttpAction::GetInstance().RequestConfig();
    ASSERT_EQ("A2||", WaitForKeys("A2||")) << "absent keys arrive empty";
    EXPECT_FALSE(user->IsNotLogged()) << "no binding_phone: the open key is the identity";

    HttpAction::GetInstance().RequestConfig();  // the default answer binds the phone
    ASSERT_EQ("A1|K1|S1", WaitForKeys("A1|K1|S1"));
    EXPECT_TRUE(user->IsNotLogged());
    user->Logout();
}

TEST_F(WebAnswers, UnusableConfigurationChangesNothing) {
    const struct {
        int status;
        const char* body;
    } answers[] = {
        {200, "{\"success\": false, \"result\": {\"appId\": \"X\"}}"},
        {200, "{\"success\": \"true\", \"result\": {\"appId\": \"X\"}}"},
        {200, "{\"result\": {\"appId\": \"X\"}}"},
        {200, "not json"},
        {200, ""},
        {200, "[true]"},
        {200, "{\"success\": true, \"result\": \"X\"}"},
        {200, "{\"success\": true, \"result\": [\"X\"]}"},
        {200, "{\"success\": true, \"result\": {\"appId\": {}, \"apiKey\": \"X\"}}"},
        {200, "{\"success\": true, \"result\": {\"appId\": \"X\", \"secretkey\": [1]}}"},
        // The body of an HTTP error is no configuration, whatever it says.
        {503, "{\"success\": true, \"result\": {\"appId\": \"X\"}}"},
        {404, "{\"success\": true, \"result\": {\"appId\": \"X\"}}"},
    };
    std::size_t good = 0;
    for (const auto& answer : answers) {
        Json::Value bad;
        bad["status"] = answer.status;
        bad["body"] = answer.body;
        ASSERT_TRUE(standin::Script("web", "System.GetConfig", bad));
        const std::size_t before = standin::Log("web").size();
        HttpAction::GetInstance().RequestConfig();
        webtest::WaitForLog(before + 1);
        Sleep(200);  // the answer has been handled by now
        EXPECT_EQ(good == 0 ? "||" : "G" + std::to_string(good - 1) + "||", JobKeys())
            << answer.status << " " << answer.body;
        // A good answer after it shows the worker is alive and the bad one did nothing.
        Json::Value next;
        next["json"]["success"] = true;
        next["json"]["result"]["appId"] = "G" + std::to_string(good);
        ASSERT_TRUE(standin::Script("web", "System.GetConfig", next));
        HttpAction::GetInstance().RequestConfig();
        ASSERT_EQ("G" + std::to_string(good) + "||", WaitForKeys("G" + std::to_string(good) + "||"))
            << answer.status << " " << answer.body;
        ++good;
    }
}

// The requests that a window makes and waits for: the stand-in's route, the answer's message
// and the requester's value it comes back with.
struct WindowRequest {
    const char* name;
    const char* route;
    std::function<void()> request;
    UINT message;
    LPARAM lParam;
};

std::vector<WindowRequest> WindowRequests(HWND window) {
    HttpAction& action = HttpAction::GetInstance();
    return {
        {"QR code", "WeChat.GetCode", [=, &action] { action.RequestQrCode(window); }, WM_QR_CODE_REPLY, -1},
        {"QR poll", "WeChat.Polling", [=, &action] { action.PollQrLogin(window, "G1"); }, WM_QR_POLL_REPLY, -1},
        {"user information", "WeChat.GetUserInfo", [=, &action] { action.RequestUserInfo(window, "U1", true); },
         WM_USER_INFO_REPLY, 1},
        {"login status", "WeChat.GetLoginStatus", [=, &action] { action.RequestLoginStatus(window, "U1"); },
         WM_LOGIN_STATUS_REPLY, 0},
        {"SMS code", "Sms.getMsm", [=, &action] { action.RequestSmsCode(window, "138", 2); }, WM_SMS_CODE_REPLY, 2},
        {"SMS login", "Sms.checkCode", [=, &action] { action.PhoneLogin(window, "138", "1234"); },
         WM_SMS_LOGIN_REPLY, -1},
        {"update check", "System.Upgrade", [=, &action] { action.CheckUpgrade(window, 1); }, WM_UPGRADE_REPLY, 1},
    };
}

TEST_F(WebAnswers, EveryAnswerReachesItsWindow) {
    for (const WindowRequest& c : WindowRequests(window_.Handle())) {
        c.request();
        EXPECT_EQ("true", Receive(c.message, c.lParam)) << c.name;
    }
}

// Every text of every answer a window receives has its line ends as line feeds (a CR alone or a
// CR LF from the service is a line end) and no NUL, however deep it sits; other values stay.
TEST_F(WebAnswers, EveryAnswersTextsEndTheirLinesWithLineFeeds) {
    Json::Value answer;
    answer["body"] = R"({"success": true, "msg": "第一行\r第二行\n第三行\r\n\r\u0000末",
        "result": {"status": false, "error_msg": "a\r\nb", "username": "甲\r乙\u0000丙", "user_id": 7,
                   "list": [["x\ry"], 2.5, null]}})";
    for (const WindowRequest& c : WindowRequests(window_.Handle())) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(standin::Script("web", c.route, answer));
        c.request();
        PostedMessage posted;
        ASSERT_TRUE(window_.WaitFor(c.message, 10000, posted));
        PostedAnswer read(reinterpret_cast<Http::Response*>(posted.wParam));
        ASSERT_TRUE(read.Parsed());
        EXPECT_TRUE(read.Success());
        EXPECT_EQ(JsonText(JsonMember(read.root, "msg")), "第一行\n第二行\n第三行\n\n末");
        const Json::Value& result = read.Result();
        EXPECT_EQ(JsonText(JsonMember(result, "error_msg")), "a\nb");
        EXPECT_EQ(JsonText(JsonMember(result, "username")), "甲\n乙丙");
        EXPECT_EQ(result["list"][0][0].asString(), "x\ny");
        EXPECT_TRUE(result["user_id"].isInt());
        EXPECT_FALSE(result["status"].asBool());
        EXPECT_EQ(result["list"][1].asDouble(), 2.5);
        EXPECT_TRUE(result["list"][2].isNull());
    }
    // The user name as the store keeps it from such an answer.
    ASSERT_TRUE(standin::Script("web", "WeChat.GetUserInfo", answer));
    HttpAction::GetInstance().RequestUserInfo(window_.Handle(), "U1", true);
    PostedMessage posted;
    ASSERT_TRUE(window_.WaitFor(WM_USER_INFO_REPLY, 10000, posted));
    PostedAnswer read(reinterpret_cast<Http::Response*>(posted.wParam));
    ASSERT_TRUE(read.Parsed());
    User::GetInstance()->SetUserInfo(read.Result());
    EXPECT_EQ(User::GetInstance()->GetUsername(), L"甲\n乙丙");
    User::GetInstance()->Logout();
}

// The service holds a request on a connection that the program kept from an earlier one, then
// drops that connection without a word. libcurl would send the request again on a fresh
// connection by itself: a read may go out again and is answered, but a request whose effect is
// more than its answer reaches the service once, and its window hears of the failure.
TEST_F(WebAnswers, OnlyAReadIsSentAgainWhenTheServiceDropsItsKeptConnection) {
    HttpAction& action = HttpAction::GetInstance();
    struct Unanswered {
        const char* name;
        const char* route;
        std::function<void()> request;
    };
    RequestFlag feedbackDone;
    const Unanswered unanswered[] = {
        {"start statistic", "System.OpenStatistics", [&] { action.SendStatistics(0); }},
        {"login statistic", "System.LoginStatistics", [&] { action.SendStatistics(1); }},
        {"conversion statistic", "System.ConvertStatistics", [&] { action.SendConvertStatistics("U1", "general"); }},
        {"feedback", "System.Feedback", [&] { action.SendFeedback("k", "v", "内容", "U1"); }},
        {"logout", "WeChat.Logout", [&] { action.SendLogout("U1", "OK1"); }},
        {"uninstall feedback", "System.RemoveStatistics",
         [&] { feedbackDone = action.SendUninstallFeedback(true, false, false, "", ""); }},
    };
    Json::Value hold;
    hold["fault"] = "hang";
    hold["hang_seconds"] = 30;
    // Sends the request once the program has a kept connection to the service, and drops the
    // connection the request came over; that first arrival.
    auto sendAndDrop = [&](const char* route, const std::function<void()>& request) {
        EXPECT_TRUE(standin::Reset());
        action.DownloadToTemp(window_.Handle(), 7, webtest::FileUrl("qr.png"), "kept.png", static_cast<UINT>(-1));
        EXPECT_EQ(TempPath("kept.png"), DownloadPath(7)) << "a connection to keep";
        DeleteFileW(TempPath("kept.png").c_str());
        EXPECT_TRUE(standin::Script("web", route, hold));
        request();
        EXPECT_TRUE(WaitUntilTrue([&] { return !standin::Arrivals("web", route).empty(); }));
        EXPECT_TRUE(standin::DropHeld("web"));
        return standin::Arrivals("web", route).at(0);
    };

    for (const WindowRequest& c : WindowRequests(window_.Handle())) {
        SCOPED_TRACE(c.name);
        const bool once = std::string(c.route).rfind("Sms.", 0) == 0;
        const Json::Value first = sendAndDrop(c.route, c.request);
        if (once) {
            EXPECT_EQ("error 本地网络错误", Receive(c.message, c.lParam));
            Sleep(300);  // longer than libcurl takes to ask again
            EXPECT_EQ(1u, standin::Arrivals("web", c.route).size());
        } else {
            EXPECT_GT(first["on_connection"].asInt(), 1) << "a read goes over a kept connection";
            EXPECT_EQ("true", Receive(c.message, c.lParam));
            EXPECT_EQ(2u, standin::Arrivals("web", c.route).size());
        }
    }
    for (const Unanswered& c : unanswered) {
        SCOPED_TRACE(c.name);
        sendAndDrop(c.route, c.request);
        Sleep(300);
        EXPECT_EQ(1u, standin::Arrivals("web", c.route).size());
    }
    EXPECT_TRUE(WaitUntilTrue([&] { return feedbackDone && *feedbackDone; })) << "the uninstall feedback is done";
}

// The web service as this test's requests find it: a host that refuses, a connection that is
// reset or one that stays silent and is closed, a body cut short.
TEST_F(WebAnswers, FailedTransfersReachTheWindowAsNetworkErrors) {
    const std::wstring ini = GetProgramFolder() + L"config.ini";
    wchar_t host[256] = {};
    GetPrivateProfileStringW(L"service", L"web_host", L"", host, 256, ini.c_str());
    const char* faults[] = {"refused", "reset", "hang", "cut"};
    for (const char* fault : faults) {
        const bool refused = std::string(fault) == "refused";
        ASSERT_TRUE(standin::Reset());
        if (refused) WritePrivateProfileStringW(L"service", L"web_host", L"127.0.0.1:1", ini.c_str());
        for (const WindowRequest& c : WindowRequests(window_.Handle())) {
            if (!refused) {
                ASSERT_TRUE(standin::Script("web", c.route, standin::FailedTransfer(fault)));
            }
            c.request();
            EXPECT_EQ("error 本地网络错误", Receive(c.message, c.lParam)) << fault << ": " << c.name;
        }
        if (refused) WritePrivateProfileStringW(L"service", L"web_host", host, ini.c_str());
    }
}

// An HTTP status other than 200 is the service failing, whatever JSON its body holds: every
// window hears "服务器异常", not the body's "success".
TEST_F(WebAnswers, AnHttpErrorWithAJsonBodyIsAServerError) {
    for (int status : {503, 500, 404, 302, 201}) {
        for (const char* success : {"true", "false"}) {
            Json::Value answer;
            answer["status"] = status;
            answer["body"] = std::string("{\"success\": ") + success + ", \"url\": \"http://x/setup.exe\"}";
            for (const WindowRequest& c : WindowRequests(window_.Handle())) {
                ASSERT_TRUE(standin::Script("web", c.route, answer));
                c.request();
                EXPECT_EQ("error 服务器异常", Receive(c.message, c.lParam)) << status << " " << success << ": " << c.name;
            }
        }
    }
}

// A web service that takes the connection and never answers: each window still hears of its
// request, as of a failed transfer, once the answer bound has passed (shortened here).
TEST_F(WebAnswers, ASilentServiceIsAnsweredAsANetworkErrorWithinTheBound) {
    const ServiceSetting bound(L"web_answer_ms", L"1500");
    Json::Value silent;
    silent["fault"] = "hang";
    silent["hang_seconds"] = 120;
    silent["repeat"] = true;
    for (const WindowRequest& c : WindowRequests(window_.Handle())) {
        ASSERT_TRUE(standin::Script("web", c.route, silent));
        const ULONGLONG start = GetTickCount64();
        c.request();
        EXPECT_EQ("error 本地网络错误", Receive(c.message, c.lParam)) << c.name;
        EXPECT_GE(GetTickCount64() - start, 1400u) << c.name;
    }
}

// Downloads have no bound in all: they go on while bytes arrive and end after a time without
// any (shortened here).
TEST_F(WebAnswers, ADownloadEndsOnlyWhenItsBytesStop) {
    const ServiceSetting stall(L"download_stall_seconds", L"2");
    Json::Value stalled;
    stalled["size"] = 20000;
    stalled["fault"] = "stall";
    stalled["hang_seconds"] = 120;
    ASSERT_TRUE(standin::PutFile("stalled.exe", stalled));
    Json::Value steady;
    steady["size"] = 8000;
    steady["chunks"] = 8;
    steady["chunk_delay"] = 0.5;  // 4 s in all, a piece every half second
    ASSERT_TRUE(standin::PutFile("steady.exe", steady));

    HttpAction::GetInstance().DownloadToTemp(window_.Handle(), 2, webtest::FileUrl("stalled.exe"), "stalled.exe",
                                             static_cast<UINT>(-1));
    EXPECT_EQ(L"", DownloadPath(2, 10000)) << "a stalled download fails";
    EXPECT_FALSE(Exists(TempPath("stalled.exe")));

    HttpAction::GetInstance().DownloadToTemp(window_.Handle(), 2, webtest::FileUrl("steady.exe"), "steady.exe",
                                             static_cast<UINT>(-1));
    const std::wstring path = DownloadPath(2, 15000);
    EXPECT_EQ(TempPath("steady.exe"), path);
    EXPECT_EQ(8000u, ReadBytes(path).size());
}

// A temporary folder whose name code page 936 cannot hold: the path reaches the window whole.
TEST_F(WebAnswers, DownloadIntoATemporaryFolderOutsideTheChineseCodePage) {
    Json::Value file;
    file["body"] = "picture bytes";
    ASSERT_TRUE(standin::PutFile("pic.png", file));
    std::wstring folder, path;
    {
        const testenv::ForeignTempFolder temp;
        folder = temp.Path();
        HttpAction::GetInstance().DownloadToTemp(window_.Handle(), 0, webtest::FileUrl("pic.png"), "qr.png",
                                                 static_cast<UINT>(-1));
        path = DownloadPath(0);
    }
    EXPECT_EQ(folder + L"qr.png", path);
    EXPECT_EQ("picture bytes", ReadBytes(path));
}

TEST_F(WebAnswers, ErrorPageIsPostedAndFailsToParse) {
    Json::Value page;
    page["status"] = 404;
    page["body"] = "<html>404</html>";
    ASSERT_TRUE(standin::Script("web", "WeChat.GetCode", page));
    HttpAction::GetInstance().RequestQrCode(window_.Handle());
    EXPECT_EQ("error 服务器异常", Receive(WM_QR_CODE_REPLY, -1));
}

TEST(ParseResponse, TransferFailureIsALocalNetworkError) {
    auto* response = new Http::Response;
    response->CurlCode(CURLE_COULDNT_CONNECT);
    Json::Value root;
    std::wstring error;
    EXPECT_FALSE(ParseResponse(response, root, error));  // deletes the response
    EXPECT_EQ(L"本地网络错误", error);
}

TEST_F(WebAnswers, DownloadLandsUnderItsNameInTheTemporaryFolder) {
    Json::Value file;
    file["body"] = "picture bytes";
    ASSERT_TRUE(standin::PutFile("pic.png", file));
    HttpAction::GetInstance().DownloadToTemp(window_.Handle(), 1, webtest::FileUrl("pic.png"), "_ocrwximage.png",
                                             static_cast<UINT>(-1));
    const std::wstring path = DownloadPath(1);
    EXPECT_EQ(TempPath("_ocrwximage.png"), path);
    EXPECT_EQ("picture bytes", ReadBytes(path));

    ASSERT_TRUE(standin::PutFile("empty.bin", Json::Value(Json::objectValue)));
    HttpAction::GetInstance().DownloadToTemp(window_.Handle(), 0, webtest::FileUrl("empty.bin"), "empty.bin",
                                             static_cast<UINT>(-1));
    const std::wstring empty = DownloadPath(0);
    EXPECT_EQ(TempPath("empty.bin"), empty);
    EXPECT_EQ("", ReadBytes(empty));
}

TEST_F(WebAnswers, HostileNamesStayInTheTemporaryFolder) {
    // Names are code page 936 text; the second byte of 東, 億 and 淺 there is a backslash or a bar.
    struct Case {
        std::wstring given;
        std::wstring stored;
    } cases[] = {
        {L"..\\..\\evil.exe", L"evil.exe"},
        {L"../x/../../evil2.exe", L"evil2.exe"},
        {L"C:evil3.exe", L"C_evil3.exe"},
        {L"setup.exe?x=1", L"setup.exe_x=1"},
        {L"a.exe:stream", L"a.exe_stream"},
        {L"..", L"download.tmp"},
        {L"", L"download.tmp"},
        {L"CON.txt", L"_CON.txt"},
        {L"name. . ", L"name"},
        {L"\x6771\x5104\x6dfa.exe", L"\x6771\x5104\x6dfa.exe"},
        {L"..\\\x6771\\\x5104|\x6dfa.png", L"\x5104_\x6dfa.png"},
    };
    Json::Value file;
    file["body"] = "x";
    ASSERT_TRUE(standin::PutFile("f.bin", file));
    for (const Case& c : cases) {
        const std::string given = WideToAnsi(c.given);
        ASSERT_EQ(c.given.empty(), given.empty());
        HttpAction::GetInstance().DownloadToTemp(window_.Handle(), 0, webtest::FileUrl("f.bin"), given,
                                                 static_cast<UINT>(-1));
        EXPECT_EQ(TempPath("") + c.stored, DownloadPath(0)) << given;
    }
    // Bytes that are no code page 936 text.
    HttpAction::GetInstance().DownloadToTemp(window_.Handle(), 0, webtest::FileUrl("f.bin"), "a\x81",
                                             static_cast<UINT>(-1));
    EXPECT_EQ(TempPath("download.tmp"), DownloadPath(0));
}

TEST_F(WebAnswers, FailedDownloadIsPostedWithoutPathAndLeavesNoStaleFile) {
    const std::string name = "stale.exe";
    {
        FileHandle stale = OpenFile(TempPath(name), L"wb");
        ASSERT_TRUE(stale);
        std::fputs("old installer", stale.get());
    }
    // Not found on the server: an error page, not the file.
    HttpAction::GetInstance().DownloadToTemp(window_.Handle(), 2, webtest::FileUrl("missing.exe"), name,
                                             static_cast<UINT>(-1));
    EXPECT_EQ(L"", DownloadPath(2));
    EXPECT_FALSE(Exists(TempPath(name)));

    // The connection is refused.
    HttpAction::GetInstance().DownloadToTemp(window_.Handle(), 2, "http://127.0.0.1:1/setup.exe", name,
                                             static_cast<UINT>(-1));
    EXPECT_EQ(L"", DownloadPath(2));

    // Neither http nor https.
    const char* refused[] = {"file:///C:/windows/win.ini", "ftp://127.0.0.1/x", "\\\\server\\share\\x.exe"};
    for (const char* url : refused) {
        HttpAction::GetInstance().DownloadToTemp(window_.Handle(), 2, url, name, static_cast<UINT>(-1));
        EXPECT_EQ(L"", DownloadPath(2)) << url;
    }
}

TEST_F(WebAnswers, InstallerDownloadReportsProgress) {
    PutSlowFile("big.exe", 200000, 8);
    HttpAction::GetInstance().DownloadToTemp(window_.Handle(), 2, webtest::FileUrl("big.exe"), "big.exe",
                                             WM_DOWNLOAD_PROGRESS);
    const std::wstring path = DownloadPath(2);
    std::vector<PostedMessage> progress = window_.Collect(WM_DOWNLOAD_PROGRESS, 0);
    ASSERT_GE(progress.size(), 3u);
    double lastReceived = 0;
    double lastSeconds = 0;
    for (const PostedMessage& posted : progress) {
        std::unique_ptr<DownloadProgress> block(reinterpret_cast<DownloadProgress*>(posted.wParam));
        EXPECT_EQ(0, posted.lParam);
        EXPECT_GE(block->received, lastReceived);
        EXPECT_GE(block->seconds - lastSeconds, 0.099) << "spaced by transfer time";
        EXPECT_EQ(200000.0, block->announced);
        lastReceived = block->received;
        lastSeconds = block->seconds;
    }
    EXPECT_EQ(200000u, ReadBytes(path).size());
}

TEST_F(WebAnswers, AbortEndsTheDownloadWithoutAnAnswer) {
    PutSlowFile("slow.exe", 400000, 40);
    RequestFlag abort = HttpAction::GetInstance().DownloadToTemp(window_.Handle(), 2, webtest::FileUrl("slow.exe"),
                                                                 "slow.exe", WM_DOWNLOAD_PROGRESS);
    PostedMessage first;
    ASSERT_TRUE(window_.WaitFor(WM_DOWNLOAD_PROGRESS, 10000, first));
    delete reinterpret_cast<DownloadProgress*>(first.wParam);
    *abort = true;
    EXPECT_EQ(L"<nothing posted>", DownloadPath(2, 5000));
    for (const PostedMessage& late : window_.Collect(WM_DOWNLOAD_PROGRESS, 0))
        delete reinterpret_cast<DownloadProgress*>(late.wParam);
    EXPECT_TRUE(window_.Collect(WM_DOWNLOAD_PROGRESS, 500).empty()) << "progress has stopped";
    EXPECT_FALSE(Exists(TempPath("slow.exe")));
}

TEST_F(WebAnswers, UninstallFeedbackIsMarkedDoneAlsoWhenItFails) {
    RequestFlag done = HttpAction::GetInstance().SendUninstallFeedback(false, false, false, "", "");
    const ULONGLONG end = GetTickCount64() + 10000;
    while (!*done && GetTickCount64() < end) Sleep(20);
    EXPECT_TRUE(*done);

    // The web service cannot be reached.
    const std::wstring ini = GetProgramFolder() + L"config.ini";
    wchar_t host[256] = {};
    GetPrivateProfileStringW(L"service", L"web_host", L"", host, 256, ini.c_str());
    WritePrivateProfileStringW(L"service", L"web_host", L"127.0.0.1:1", ini.c_str());
    RequestFlag unreachable = HttpAction::GetInstance().SendUninstallFeedback(true, true, true, "", "");
    HttpAction::GetInstance().RequestQrCode(window_.Handle());
    const ULONGLONG end2 = GetTickCount64() + 10000;
    while (!*unreachable && GetTickCount64() < end2) Sleep(20);
    WritePrivateProfileStringW(L"service", L"web_host", host, ini.c_str());
    EXPECT_TRUE(*unreachable);
    EXPECT_EQ("error 本地网络错误", Receive(WM_QR_CODE_REPLY, -1)) << "the window that asked hears of the failure";
}

}  // namespace
