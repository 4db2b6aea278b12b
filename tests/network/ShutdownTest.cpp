// Stopping the worker for shutdown: bounded, refused from inside a callback, and silent
// afterwards. One test in its own program, since the worker of a process never comes back.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "RecordingAction.h"
#include "StandinControl.h"

namespace {

using namespace nettest;
using namespace std::chrono_literals;

TEST(RouterShutdown, StopsTheWorkerWithinItsBoundAndNothingFollows) {
    ASSERT_TRUE(standin::Reset());
    Json::Value hang;
    hang["fault"] = "hang";
    hang["hang_seconds"] = 20;
    ASSERT_TRUE(standin::Script("web", "Slow.hang", hang));

    RecordingAction& action = *new RecordingAction;  // may be called until the worker stops
    std::atomic<int> callbackResult{-1};
    std::atomic<long long> callbackMs{-1};
    action.afterResponse = [&](Http::Task*) {
        const auto start = std::chrono::steady_clock::now();
        callbackResult = Http::Router::Shutdown(5000) ? 1 : 0;
        callbackMs = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
                         .count();
    };
    Http::Router& router = *Http::Router::GetInstance();
    router.Get(WebUrl("index.php", {{"class", "Slow"}, {"type", "hang"}}), &action, NewRecord(1));
    ASSERT_TRUE(WaitForLog("web", 1));

    // A callback cannot wait for its own thread: it only asks the worker to stop.
    router.Get(WebUrl("index.php", {{"n", "2"}}), &action, NewRecord(2));
    ASSERT_TRUE(action.WaitFor(1));
    EXPECT_EQ(action.Completions()[0].number, 2);
    EXPECT_EQ(callbackResult.load(), 0);
    EXPECT_LT(callbackMs.load(), 100);

    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(Http::Router::Shutdown(3000));
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
    EXPECT_TRUE(Http::Router::Shutdown(0));

    // The hanging transfer was dropped without a callback, and nothing new starts.
    router.Get(WebUrl("index.php", {{"n", "3"}}), &action, NewRecord(3));
    std::this_thread::sleep_for(500ms);
    EXPECT_EQ(action.Completions().size(), 1u);
    EXPECT_EQ(standin::Log("web").size(), 2u);
}

}  // namespace
