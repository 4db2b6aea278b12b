// Requests through the router against the local web-service stand-in: what the server
// receives, what comes back, progress, abort, failures, and many requests at once.
#include <winsock2.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "RecordingAction.h"
#include "StandinControl.h"
#include "TestEnv.h"
#include "TextConvert.h"

namespace {

using namespace nettest;
using namespace std::chrono_literals;

// The stand-in's pattern for downloads of a given size.
std::string PatternBytes(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 31 + 7) % 251);
    return bytes;
}

// The log holds bodies decoded as Latin-1; back to the bytes that were sent.
std::string Latin1Bytes(const std::string& utf8) {
    std::wstring wide;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80) {
            wide += static_cast<wchar_t>(c);
        } else {
            wide += static_cast<wchar_t>(((c & 0x1F) << 6) | (static_cast<unsigned char>(utf8[++i]) & 0x3F));
        }
    }
    std::string bytes;
    for (wchar_t w : wide) bytes += static_cast<char>(w);
    return bytes;
}

// A loopback port that nothing listens on.
int ClosedPort() {
    SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(s, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    int length = sizeof(address);
    getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
    closesocket(s);
    return ntohs(address.sin_port);
}

class RouterTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(standin::Reset()); }
    // The worker stops before main returns: the process's end must not kill it inside a lock
    // that the unloading of the modules then waits for.
    static void TearDownTestSuite() { EXPECT_TRUE(Http::Router::Shutdown(5000)); }

    // Actions outlive the test: a request that a failed test left running may still call back.
    static RecordingAction& NewAction() { return *new RecordingAction; }

    static Http::Router& Router() { return *Http::Router::GetInstance(); }
};

TEST_F(RouterTest, GetSendsTheQueryInKeyOrderAndReturnsTheBody) {
    RecordingAction& action = NewAction();
    Router().Get(WebUrl("index.php", {{"type", "GetConfig"}, {"class", "System"}, {"B", "x y"}, {"u", "\xE5\xBC\xA0"}}),
                 &action, NewRecord(1));
    ASSERT_TRUE(action.WaitFor(1));

    Completion done = action.Completions()[0];
    EXPECT_EQ(done.code, CURLE_OK);
    EXPECT_EQ(done.httpStatus, 200);
    EXPECT_EQ(done.number, 1);
    EXPECT_NE(done.body.find("\"appId\""), std::string::npos) << done.body;
    EXPECT_EQ(done.url, "http://" + standin::WebHost() + "/index.php?B=x%20y&class=System&type=GetConfig&u=%E5%BC%A0");
    EXPECT_NE(done.thread, std::this_thread::get_id());

    Json::Value log = standin::Log("web");
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0]["method"].asString(), "GET");
    EXPECT_EQ(log[0]["target"].asString(), "/index.php?B=x%20y&class=System&type=GetConfig&u=%E5%BC%A0");
    EXPECT_EQ(log[0]["body"].asString(), "");
}

TEST_F(RouterTest, FailuresCompleteWithTheirCode) {
    RecordingAction& action = NewAction();
    struct Case {
        const char* name;
        Http::URL url;
        CURLcode code;
    };
    char closed[64];
    std::snprintf(closed, sizeof(closed), "http://127.0.0.1:%d/", ClosedPort());
    const Case cases[] = {
        {"unreachable port", Http::URL(closed), CURLE_COULDNT_CONNECT},
        {"a space, handed to libcurl unchanged", Http::URL("http://" + standin::WebHost() + "/a b"),
         CURLE_URL_MALFORMAT},
        {"a transfer that cannot be set up", Http::URL("http://h/" + std::string(8000001, 'a')),
         CURLE_BAD_FUNCTION_ARGUMENT},
        {"error status: the page is the body", WebUrl("nowhere.html"), CURLE_OK},
    };
    for (int i = 0; i < 4; ++i) Router().Get(cases[i].url, &action, NewRecord(i));
    ASSERT_TRUE(action.WaitFor(4));
    std::this_thread::sleep_for(200ms);  // nothing completes twice
    std::vector<Completion> completions = action.Completions();
    ASSERT_EQ(completions.size(), 4u);
    for (const Completion& done : completions) {
        const Case& c = cases[done.number];
        EXPECT_EQ(done.code, c.code) << c.name;
        if (c.code == CURLE_OK) {
            EXPECT_NE(done.body.find("404"), std::string::npos) << c.name;
            EXPECT_EQ(done.httpStatus, 404) << c.name;
        } else {
            EXPECT_EQ(done.body, "") << c.name;
            EXPECT_EQ(done.httpStatus, 0) << c.name;
        }
        if (c.code == CURLE_URL_MALFORMAT) {
            EXPECT_EQ(done.url, c.url.ToString()) << c.name;
        }
    }
}

TEST_F(RouterTest, MultipartPostSendsEachPartWithoutExpectation) {
    const std::wstring filePath = testenv::WorkDir() + L"\\part.txt";
    FILE* file = _wfopen(filePath.c_str(), L"wb");
    ASSERT_NE(file, nullptr);
    std::fputs("file line\n", file);
    std::fclose(file);

    RecordingAction& action = NewAction();
    const std::vector<Http::UploadedData> parts = {
        {Http::UploadedData::CONTENTS, "field1", "value 1"},
        {Http::UploadedData::FILE_PATH, "upload", WideToAnsi(filePath)},
        {Http::UploadedData::CONTENTS, "binary", std::string("a\0b", 3)},
    };
    Router().Post(WebUrl("index.php", {{"class", "System"}, {"type", "Feedback"}}), parts, &action, NewRecord(7));
    ASSERT_TRUE(action.WaitFor(1));
    EXPECT_EQ(action.Completions()[0].code, CURLE_OK);

    Json::Value log = standin::Log("web");
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0]["method"].asString(), "POST");
    EXPECT_EQ(log[0]["query"].asString(), "class=System&type=Feedback");
    EXPECT_FALSE(log[0]["headers"].isMember("Expect"));
    const std::string contentType = log[0]["headers"]["Content-Type"].asString();
    const std::string marker = "multipart/form-data; boundary=";
    ASSERT_EQ(contentType.rfind(marker, 0), 0u) << contentType;
    const std::string boundary = "--" + contentType.substr(marker.size());
    const std::string expected =
        boundary + "\r\nContent-Disposition: form-data; name=\"field1\"\r\n\r\nvalue 1\r\n" +
        boundary + "\r\nContent-Disposition: form-data; name=\"upload\"; filename=\"part.txt\"\r\n"
                   "Content-Type: text/plain\r\n\r\nfile line\n\r\n" +
        boundary + "\r\nContent-Disposition: form-data; name=\"binary\"\r\n\r\n" + std::string("a\0b", 3) + "\r\n" +
        boundary + "--\r\n";
    EXPECT_EQ(Latin1Bytes(log[0]["body"].asString()), expected);
}

TEST_F(RouterTest, DownloadsWithAndWithoutAnnouncedLength) {
    const std::size_t size = 300000;
    ASSERT_TRUE(standin::PutFile("chunked.bin", [&] {
        Json::Value spec;
        spec["size"] = static_cast<Json::UInt>(size);
        spec["chunked"] = true;
        spec["chunks"] = 7;
        spec["chunk_delay"] = 0.01;
        return spec;
    }()));
    ASSERT_TRUE(standin::PutFile("sized.bin", [&] {
        Json::Value spec;
        spec["size"] = static_cast<Json::UInt>(size);
        spec["chunks"] = 7;
        spec["chunk_delay"] = 0.01;
        return spec;
    }()));
    RecordingAction& action = NewAction();
    Router().Get(FileUrl("chunked.bin"), &action, NewRecord(0));
    Router().Get(FileUrl("sized.bin"), &action, NewRecord(1));
    ASSERT_TRUE(action.WaitFor(2));
    for (const Completion& done : action.Completions()) {
        EXPECT_EQ(done.code, CURLE_OK) << done.number;
        EXPECT_TRUE(done.body == PatternBytes(size)) << done.number << ": " << done.body.size() << " bytes";
        // Without a length nothing is announced; with one the buffer has been sized from it.
        if (done.number == 0) {
            EXPECT_EQ(done.dltotal, 0);
        }
    }
}

Json::Value SlowFile(int chunks, double delay) {
    Json::Value spec;
    spec["size"] = chunks * 1000;
    spec["chunks"] = chunks;
    spec["chunk_delay"] = delay;
    return spec;
}

// A server that takes the connection and then says nothing, or stops in the middle of a body.
// Bounds are the caller's: without them a transfer waits as long as the server keeps it open.
TEST_F(RouterTest, LimitsEndSilentAndStalledTransfersAndOnlyThose) {
    Json::Value silent;
    silent["fault"] = "hang";
    silent["hang_seconds"] = 4;
    Json::Value stalled;
    stalled["size"] = 20000;
    stalled["fault"] = "stall";
    stalled["hang_seconds"] = 20;
    ASSERT_TRUE(standin::PutFile("silent.bin", silent));
    ASSERT_TRUE(standin::PutFile("stalled.bin", stalled));
    ASSERT_TRUE(standin::PutFile("steady.bin", SlowFile(8, 0.4)));  // 3.2 s, a piece every 0.4 s
    Http::TransferLimits answer;
    answer.connectMs = 2000;
    answer.totalMs = 1500;
    Http::TransferLimits download;
    download.connectMs = 2000;
    download.lowSpeedBytes = 1;
    download.lowSpeedSeconds = 2;
    struct Case {
        const char* name;
        const char* file;
        const Http::TransferLimits* limits;  // null: none
        CURLcode code;
        std::chrono::milliseconds least, most;  // from the start to the completion
    } cases[] = {
        {"silent, bounded in all", "silent.bin", &answer, CURLE_OPERATION_TIMEDOUT, 1400ms, 3500ms},
        // libcurl asks once more when a kept connection ends without a reply.
        {"silent, without bounds: until the server closes", "silent.bin", nullptr, CURLE_GOT_NOTHING, 3900ms, 20000ms},
        // The speed is measured over the last five seconds, so the first half counts that long.
        {"stalled mid-body, no bytes for the stall time", "stalled.bin", &download, CURLE_OPERATION_TIMEDOUT, 1900ms,
         10000ms},
        {"slow but steady: longer than the stall time", "steady.bin", &download, CURLE_OK, 2500ms, 10000ms},
    };
    RecordingAction& action = NewAction();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 4; ++i) {
        if (cases[i].limits) {
            Router().Get(FileUrl(cases[i].file), &action, NewRecord(i), *cases[i].limits);
        } else {
            Router().Get(FileUrl(cases[i].file), &action, NewRecord(i));
        }
    }
    ASSERT_TRUE(action.WaitFor(4, 25s));
    for (const Completion& done : action.Completions()) {
        const Case& c = cases[done.number];
        EXPECT_EQ(done.code, c.code) << c.name;
        EXPECT_GE(done.at - start, c.least) << c.name;
        EXPECT_LE(done.at - start, c.most) << c.name;
        if (c.code == CURLE_OK) {
            EXPECT_TRUE(done.body == PatternBytes(8000)) << c.name;
        }
    }
}

// A server that holds a request on a kept connection and then closes it without a word: libcurl
// sends a plain request again on a fresh connection by itself, and that one's answer completes
// it; a request sent once goes out on a connection of its own and completes with the failure.
TEST_F(RouterTest, ARequestSentOnceIsNotSentAgainWhenItsConnectionIsDropped) {
    const struct Case {
        const char* name;
        bool once;  // GetOnce rather than Get
        CURLcode code;
        std::size_t arrivals;
        bool keptConnection;  // the first arrival came over the connection of the request before
    } cases[] = {
        {"plain", false, CURLE_OK, 2, true},
        {"sent once", true, CURLE_GOT_NOTHING, 1, false},
    };
    Json::Value hold;
    hold["fault"] = "hang";
    hold["hang_seconds"] = 30;
    RecordingAction& action = NewAction();
    const Http::URL held = WebUrl("index.php", {{"class", "Held"}, {"type", "request"}});
    auto arrivals = [] { return standin::Arrivals("web", "Held.request"); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(standin::Reset());
        const std::size_t before = action.Completions().size();
        Router().Get(WebUrl("index.php", {{"class", "Keep"}, {"type", "alive"}}), &action, NewRecord(0));
        ASSERT_TRUE(action.WaitFor(before + 1));
        ASSERT_TRUE(standin::Script("web", "Held.request", hold));
        if (c.once) {
            Router().GetOnce(held, &action, NewRecord(1), Http::TransferLimits());
        } else {
            Router().Get(held, &action, NewRecord(1));
        }
        const auto end = std::chrono::steady_clock::now() + 10s;
        while (arrivals().empty() && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(20ms);
        ASSERT_EQ(arrivals().size(), 1u);
        EXPECT_EQ(arrivals()[0]["on_connection"].asInt() > 1, c.keptConnection);
        ASSERT_TRUE(standin::DropHeld("web"));
        ASSERT_TRUE(action.WaitFor(before + 2));
        EXPECT_EQ(action.Completions().back().code, c.code);
        std::this_thread::sleep_for(300ms);  // longer than libcurl takes to ask again
        EXPECT_EQ(arrivals().size(), c.arrivals);
    }
}

TEST_F(RouterTest, ProgressComesAtMostOncePerIntervalOfItsTransfer) {
    ASSERT_TRUE(standin::PutFile("slow.bin", SlowFile(20, 0.05)));
    RecordingAction& action = NewAction();
    Router().Get(FileUrl("slow.bin"), &action, NewRecord(3));
    ASSERT_TRUE(action.WaitFor(1));
    EXPECT_EQ(action.Completions()[0].code, CURLE_OK);

    std::vector<ProgressCall> calls = action.ProgressCalls(3);
    ASSERT_GE(calls.size(), 4u);
    EXPECT_GE(calls[0].totalTime, 0.0999);
    for (std::size_t i = 1; i < calls.size(); ++i) {
        EXPECT_GE(calls[i].totalTime - calls[i - 1].totalTime, 0.0999) << i;
        EXPECT_GE(calls[i].dlnow, calls[i - 1].dlnow) << i;
    }
    EXPECT_DOUBLE_EQ(calls.back().dltotal, 20000.0);
}

// One long transfer must not silence the progress, and so the abort switch, of later
// transfers of the same action.
TEST_F(RouterTest, ThrottleAndAbortBelongToEachTransfer) {
    ASSERT_TRUE(standin::PutFile("long.bin", SlowFile(15, 0.1)));
    ASSERT_TRUE(standin::PutFile("short.bin", SlowFile(8, 0.1)));
    ASSERT_TRUE(standin::PutFile("endless.bin", SlowFile(50, 0.1)));
    RecordingAction& action = NewAction();
    Router().Get(FileUrl("long.bin"), &action, NewRecord(1));
    ASSERT_TRUE(action.WaitFor(1));
    Router().Get(FileUrl("short.bin"), &action, NewRecord(2));
    ASSERT_TRUE(action.WaitFor(2));
    EXPECT_GE(action.ProgressCalls(2).size(), 3u);

    const auto start = std::chrono::steady_clock::now();
    Router().Get(FileUrl("endless.bin"), &action, NewRecord(3, true));
    ASSERT_TRUE(action.WaitFor(3));
    Completion aborted = action.Completions()[2];
    EXPECT_EQ(aborted.number, 3);
    EXPECT_EQ(aborted.code, CURLE_ABORTED_BY_CALLBACK);
    EXPECT_LT(aborted.at - start, 1s);
}

TEST_F(RouterTest, AnActionQueuesTheNextRequestFromItsCompletion) {
    RecordingAction& action = NewAction();
    action.afterResponse = [&action](Http::Task* task) {
        const int number = static_cast<const Record*>(task->UserData())->number;
        if (number < 3)
            Http::Router::GetInstance()->Get(WebUrl("index.php", {{"n", std::to_string(number + 1)}}), &action,
                                             NewRecord(number + 1));
    };
    Router().Get(WebUrl("index.php", {{"n", "1"}}), &action, NewRecord(1));
    ASSERT_TRUE(action.WaitFor(3));
    std::vector<Completion> completions = action.Completions();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(completions[i].number, i + 1);
        EXPECT_EQ(completions[i].code, CURLE_OK);
    }
    // Counted by path: a transfer that the previous test aborted may have been sent all the same
    // and reach the log only after this test's reset.
    EXPECT_EQ(standin::Requests("web", "/index.php"), 3u);
}

TEST_F(RouterTest, RequestsFromTwoThreadsEachCompleteOnceWithTheirOwnRecord) {
    RecordingAction& action = NewAction();
    const int perThread = 100;
    auto queue = [&action](int first) {
        for (int n = first; n < first + perThread; ++n)
            Http::Router::GetInstance()->Get(WebUrl("index.php", {{"n", std::to_string(n)}}), &action, NewRecord(n));
    };
    std::thread one(queue, 0), two(queue, perThread);
    one.join();
    two.join();
    ASSERT_TRUE(action.WaitFor(2 * perThread, 60s)) << action.Completions().size();
    std::this_thread::sleep_for(200ms);

    std::vector<Completion> completions = action.Completions();
    ASSERT_EQ(completions.size(), 2u * perThread);
    std::set<int> numbers;
    std::set<std::uint64_t> ids;
    for (const Completion& done : completions) {
        EXPECT_EQ(done.code, CURLE_OK) << done.number;
        EXPECT_EQ(done.url, "http://" + standin::WebHost() + "/index.php?n=" + std::to_string(done.number));
        EXPECT_EQ(done.thread, completions[0].thread);
        numbers.insert(done.number);
        ids.insert(done.taskId);
    }
    EXPECT_EQ(numbers.size(), 2u * perThread);
    EXPECT_EQ(ids.size(), 2u * perThread);
    EXPECT_EQ(standin::Requests("web", "/index.php"), 2u * perThread);
}

}  // namespace
