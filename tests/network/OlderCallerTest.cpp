// A program built against the headers of NetWork's last release, whose bounds were four longs
// and nothing more, calling today's NetWork.dll: its bounded reads keep the meaning they had.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "RecordingAction.h"
#include "StandinControl.h"

namespace {

using namespace nettest;
using namespace std::chrono_literals;

// A server that holds the read on a kept connection and then closes it without a word: libcurl
// sends the read again on a fresh connection, whose answer completes it. The library must read
// no more of the caller's bounds than the caller wrote: the bytes after them are not zero.
TEST(OlderCaller, ABoundedReadWhoseKeptConnectionIsDroppedIsSentAgain) {
    ASSERT_TRUE(standin::Reset());
    RecordingAction& action = *new RecordingAction;  // may be called until the worker stops
    Http::Router& router = *Http::Router::GetInstance();
    router.Get(WebUrl("index.php", {{"class", "Keep"}, {"type", "alive"}}), &action, NewRecord(0));
    ASSERT_TRUE(action.WaitFor(1));
    Json::Value hold;
    hold["fault"] = "hang";
    hold["hang_seconds"] = 30;
    ASSERT_TRUE(standin::Script("web", "Held.request", hold));

    struct {
        Http::TransferLimits limits;
        unsigned char after[8];
    } caller;
    caller.limits.connectMs = 5000;
    caller.limits.totalMs = 20000;
    std::memset(caller.after, 0xFF, sizeof(caller.after));
    router.Get(WebUrl("index.php", {{"class", "Held"}, {"type", "request"}}), &action, NewRecord(1), caller.limits);

    auto arrivals = [] { return standin::Arrivals("web", "Held.request"); };
    const auto end = std::chrono::steady_clock::now() + 10s;
    while (arrivals().empty() && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(20ms);
    ASSERT_EQ(arrivals().size(), 1u);
    EXPECT_GT(arrivals()[0]["on_connection"].asInt(), 1);  // over the kept connection
    ASSERT_TRUE(standin::DropHeld("web"));
    ASSERT_TRUE(action.WaitFor(2));
    EXPECT_EQ(action.Completions().back().code, CURLE_OK);
    EXPECT_EQ(arrivals().size(), 2u);

    EXPECT_TRUE(Http::Router::Shutdown(5000));
}

}  // namespace
