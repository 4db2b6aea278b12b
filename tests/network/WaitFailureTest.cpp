// The worker survives a failed wait on its transfers' sockets. The test closes a running
// transfer's socket under libcurl, from inside a progress call on the worker's thread, so that
// the worker's next select fails on it. One test in its own program, as it breaks a transfer of
// the process's one worker.
#include <winsock2.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>

#include "RecordingAction.h"
#include "StandinControl.h"
#include "TestEnv.h"
#include "TestFiles.h"

namespace {

using namespace nettest;
using namespace std::chrono_literals;

// The process's socket connected to the web stand-in: socket handles are kernel handles, so a
// look through the small handle values finds it. INVALID_SOCKET when there is none.
SOCKET SocketToWebStandin() {
    const std::string host = standin::WebHost();
    const unsigned short port = static_cast<unsigned short>(std::stoi(host.substr(host.rfind(':') + 1)));
    for (UINT_PTR value = 4; value < 0x10000; value += 4) {
        sockaddr_storage peer{};
        int length = sizeof(peer);
        if (getpeername(static_cast<SOCKET>(value), reinterpret_cast<sockaddr*>(&peer), &length) != 0) continue;
        const unsigned short peerPort = peer.ss_family == AF_INET6
                                            ? reinterpret_cast<sockaddr_in6*>(&peer)->sin6_port
                                            : reinterpret_cast<sockaddr_in*>(&peer)->sin_port;
        if (ntohs(peerPort) == port) return static_cast<SOCKET>(value);
    }
    return INVALID_SOCKET;
}

// Closes the socket of request 1 at its first progress call once armed: the transfer is then
// between two waits of the worker, which finds the closed socket in its set.
class SocketClosingAction : public RecordingAction {
public:
    int OnProgress(double totalTime, double dltotal, double dlnow, double ultotal, double ulnow,
                   Http::Task* task) override {
        const auto* record = static_cast<const Record*>(task->UserData());
        if (armed && !closed && record && record->number == 1) {
            const SOCKET socket = SocketToWebStandin();
            if (socket != INVALID_SOCKET && closesocket(socket) == 0) closed = true;
        }
        return RecordingAction::OnProgress(totalTime, dltotal, dlnow, ultotal, ulnow, task);
    }

    std::atomic<bool> armed{false};
    std::atomic<bool> closed{false};
};

TEST(WorkerWait, AFailedSelectIsWrittenDownAndLaterRequestsStillComplete) {
    ASSERT_TRUE(standin::Reset());
    ASSERT_TRUE(standin::Script("web", "Slow.hang", standin::ParseJson(R"({"fault": "hang", "hang_seconds": 20})")));
    // The library's error lines go to this file for the test's length.
    const std::wstring errors = testenv::WorkDir() + L"\\stderr.txt";
    ASSERT_NE(_wfreopen(errors.c_str(), L"w", stderr), nullptr);

    SocketClosingAction& action = *new SocketClosingAction;  // the worker may call it to the end
    action.ProgressInterval(0);
    Http::Router& router = *Http::Router::GetInstance();
    router.Get(WebUrl("index.php", {{"class", "Slow"}, {"type", "hang"}}), &action, NewRecord(1));
    ASSERT_TRUE(WaitForLog("web", 1));  // the request is out: only the answer is awaited
    action.armed = true;

    // The broken transfer ends with an error of its own instead of taking the worker with it.
    ASSERT_TRUE(action.WaitFor(1, 10s));
    EXPECT_TRUE(action.closed);
    EXPECT_NE(action.Completions()[0].code, CURLE_OK);

    router.Get(WebUrl("index.php", {{"class", "System"}, {"type", "GetConfig"}}), &action, NewRecord(2));
    ASSERT_TRUE(action.WaitFor(2, 10s));
    const Completion later = action.Completions()[1];
    EXPECT_EQ(later.number, 2);
    EXPECT_EQ(later.code, CURLE_OK);
    EXPECT_NE(later.body.find("\"appId\""), std::string::npos) << later.body;

    std::fflush(stderr);
    const std::string written = testfiles::ReadBytes(errors);
    EXPECT_EQ(written.rfind("E: select(", 0), 0u) << written;
}

}  // namespace
