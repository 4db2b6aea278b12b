// 1,000 small GETs to the web stand-in through the router and through a plain libcurl multi
// loop in the same run, then downloads of 5, 20 and 40 MB sent without a length (chunked)
// through the router and through a plain libcurl transfer; prints the times and their ratios.
// Run under the Wine launcher with the stand-ins.
#include <Http/NetWork.h>
#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "CurlHandles.h"
#include "StandinControl.h"

namespace {

using Clock = std::chrono::steady_clock;

// Each timed round issues this many GETs through each path.
constexpr int kRequests = 1000;
// Odd, so the sorted results have a single middle: index 3 / 2 = 1.
constexpr int kRounds = 3;
constexpr int kDownloadRounds = 7;  // a 5 MB download takes tens of milliseconds: more rounds

// Counts completions from the router's callbacks under a mutex, since OnResponse runs on the
// router's worker while WaitFor runs on the caller; WaitFor clears the counts, so each batch is
// waited for before the next starts.
class CountingAction : public Http::Action {
public:
    void OnResponse(Http::Task* task) override {
        std::lock_guard<std::mutex> lock(mutex_);
        if (task->CurlCode() != CURLE_OK) ++failed_;
        bytes_ += task->Size();
        ++done_;
        changed_.notify_all();
    }
    int OnProgress(double, double, double, double, double, Http::Task*) override { return 0; }

    // Waits for `count` completions; the number of failed ones. `bytes` receives the size of
    // the bodies together.
    int WaitFor(int count, std::uint64_t* bytes = nullptr) {
        std::unique_lock<std::mutex> lock(mutex_);
        // Wakes on each completion and rechecks; waiting for exactly the number issued leaves no
        // response of this batch to spill into the next count.
        changed_.wait(lock, [&] { return done_ >= count; });
        int failed = failed_;
        if (bytes) *bytes = bytes_;
        done_ = failed_ = 0;
        bytes_ = 0;
        return failed;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int done_ = 0;
    int failed_ = 0;
    std::uint64_t bytes_ = 0;
};

// Gives each request its own query, n=0 to n=999, so no two URLs are equal.
std::string Query(int n) { return "n=" + std::to_string(n); }

// Timed from the first Get to the last completion, so queueing inside the router counts too.
double RunRouter(CountingAction& action, int count) {
    const auto start = Clock::now();
    for (int n = 0; n < count; ++n)
        Http::Router::GetInstance()->Get(Http::URL(standin::WebHost() + "/", "index.php", {{"n", std::to_string(n)}}),
                                         &action, nullptr);
    int failed = action.WaitFor(count);
    if (failed) std::printf("router: %d failed\n", failed);
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Returning the full size tells libcurl the data was taken; any smaller value would abort the
// transfer.
size_t Discard(char*, size_t size, size_t count, void*) { return size * count; }

// The plain way: every transfer in one multi handle with a connection cache of the same
// size as the router's, waiting with curl_multi_wait.
double RunPlain(int count) {
    const auto start = Clock::now();
    Http::detail::MultiHandle multi(curl_multi_init());
    curl_multi_setopt(multi.get(), CURLMOPT_MAXCONNECTS, 9L);
    curl_multi_setopt(multi.get(), CURLMOPT_MAX_TOTAL_CONNECTIONS, 9L);
    const std::string base = "http://" + standin::WebHost() + "/index.php?";
    std::vector<Http::detail::EasyHandle> transfers;
    for (int n = 0; n < count; ++n) {
        transfers.emplace_back(curl_easy_init());
        CURL* easy = transfers.back().get();
        // libcurl copies string options, so the temporary URL may end with this statement.
        curl_easy_setopt(easy, CURLOPT_URL, (base + Query(n)).c_str());
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, Discard);
        curl_multi_add_handle(multi.get(), easy);
    }
    int running = 1, failed = 0;
    while (running) {
        curl_multi_perform(multi.get(), &running);
        int left = 0;
        // Drains every finished transfer after each perform, so completions from the last perform
        // are counted before running is tested.
        while (CURLMsg* message = curl_multi_info_read(multi.get(), &left)) {
            if (message->msg != CURLMSG_DONE) continue;
            if (message->data.result != CURLE_OK) ++failed;
            curl_multi_remove_handle(multi.get(), message->easy_handle);
        }
        // Blocks until a socket is ready or 100 ms pass, instead of spinning on perform.
        if (running) curl_multi_wait(multi.get(), nullptr, 0, 100, nullptr);
    }
    if (failed) std::printf("plain: %d failed\n", failed);
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// For example 20 gives chunked-20mb.bin.
std::string DownloadName(std::size_t megabytes) { return "chunked-" + std::to_string(megabytes) + "mb.bin"; }

// The stand-in sends the file in pieces without announcing its length.
bool PutChunkedFile(std::size_t megabytes) {
    Json::Value spec;
    // Decimal megabytes: 40 gives 40,000,000 bytes, the total both download checks compare
    // against.
    spec["size"] = static_cast<Json::UInt>(megabytes * 1000000);
    spec["chunked"] = true;
    spec["chunks"] = 64;
    return standin::PutFile(DownloadName(megabytes), spec);
}

double DownloadRouter(CountingAction& action, std::size_t megabytes) {
    const auto start = Clock::now();
    Http::Router::GetInstance()->Get(
        Http::URL("http://" + standin::WebHost() + "/files/" + DownloadName(megabytes)), &action, nullptr);
    std::uint64_t bytes = 0;
    // A failed or short download is only printed; its time is still returned and ranked.
    if (action.WaitFor(1, &bytes) || bytes != megabytes * 1000000) std::printf("router: download failed\n");
    return std::chrono::duration<double>(Clock::now() - start).count();
}

size_t Append(char* data, size_t size, size_t count, void* body) {
    static_cast<std::string*>(body)->append(data, size * count);
    return size * count;
}

// The plain way: one easy transfer into a string.
double DownloadPlain(std::size_t megabytes) {
    const auto start = Clock::now();
    Http::detail::EasyHandle easy(curl_easy_init());
    const std::string url = "http://" + standin::WebHost() + "/files/" + DownloadName(megabytes);
    std::string body;
    curl_easy_setopt(easy.get(), CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy.get(), CURLOPT_WRITEFUNCTION, Append);
    curl_easy_setopt(easy.get(), CURLOPT_WRITEDATA, &body);
    // The body grows in memory through Append; a short body counts as a failure.
    if (curl_easy_perform(easy.get()) != CURLE_OK || body.size() != megabytes * 1000000)
        std::printf("plain: download failed\n");
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void CompareDownloads(CountingAction& action) {
    for (std::size_t megabytes : {5, 20, 40}) {
        if (!PutChunkedFile(megabytes)) {
            std::printf("could not put the %zu MB file\n", megabytes);
            continue;
        }
        std::vector<double> router, plain;
        // Router and plain transfers alternate within each round, so both meet the same conditions
        // over time.
        for (int round = 0; round < kDownloadRounds; ++round) {
            router.push_back(DownloadRouter(action, megabytes));
            plain.push_back(DownloadPlain(megabytes));
        }
        std::sort(router.begin(), router.end());
        std::sort(plain.begin(), plain.end());
        // With 7 rounds, index 0 is the best time and index 3 the median.
        const double routerMedian = router[kDownloadRounds / 2], plainMedian = plain[kDownloadRounds / 2];
        std::printf("%zu MB chunked, best of %d: NetWork %.3f s, plain libcurl %.3f s, ratio %.2f; median: %.3f s, "
                    "%.3f s, ratio %.2f (at most 1.25)\n",
                    megabytes, kDownloadRounds, router[0], plain[0], router[0] / plain[0], routerMedian, plainMedian,
                    routerMedian / plainMedian);
    }
}

}  // namespace

int main() {
    curl_global_init(CURL_GLOBAL_ALL);
    // No web host means the standins were not started, so nothing could be measured.
    if (standin::WebHost().empty()) {
        std::printf("no web stand-in (run with --standins)\n");
        return 1;
    }
    CountingAction& action = *new CountingAction;  // reachable by the worker until the end
    // These 20-request runs are timed but their results discarded; only the rounds below are
    // reported.
    RunRouter(action, 20);
    RunPlain(20);
    std::vector<double> router, plain;
    for (int round = 0; round < kRounds; ++round) {
        router.push_back(RunRouter(action, kRequests));
        plain.push_back(RunPlain(kRequests));
        std::printf("round %d: NetWork %.3f s, plain libcurl %.3f s\n", round + 1, router.back(), plain.back());
    }
    std::sort(router.begin(), router.end());
    std::sort(plain.begin(), plain.end());
    // The median of 3 is index 1 after sorting.
    const double routerMedian = router[kRounds / 2], plainMedian = plain[kRounds / 2];
    std::printf("%d GETs, median of %d: NetWork %.3f s, plain libcurl %.3f s, ratio %.2f\n", kRequests, kRounds,
                routerMedian, plainMedian, routerMedian / plainMedian);
    CompareDownloads(action);
    // The router is shut down before curl_global_cleanup, which libcurl allows only once no other
    // libcurl call is in progress.
    Http::Router::Shutdown(2000);
    curl_global_cleanup();
    return 0;
}
