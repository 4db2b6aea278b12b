#include "Transfer.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "TaskQueue.h"

namespace Http {
namespace detail {
namespace {

// A new block of `size` bytes that starts with the `held` bytes of the old one, which is then
// freed; null, with the old block untouched, when there is no room. A fresh block and one copy
// rather than realloc: realloc of large blocks measured twice as slow under Wine, for the same
// copy.
char* Regrow(char* old, std::size_t size, std::size_t held) {
    char* grown = static_cast<char*>(std::malloc(size));
    if (!grown) return nullptr;
    if (held > 0) std::memcpy(grown, old, held);
    std::free(old);
    return grown;
}

void ApplyLimits(CURL* easy, const TransferLimits& limits) {
    if (limits.connectMs > 0) curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, limits.connectMs);
    if (limits.totalMs > 0) curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, limits.totalMs);
    if (limits.lowSpeedBytes > 0 && limits.lowSpeedSeconds > 0) {
        curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, limits.lowSpeedBytes);
        curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, limits.lowSpeedSeconds);
    }
}

}  // namespace

void FormFree::operator()(curl_httppost* form) const { curl_formfree(form); }

Transfer::Transfer(Task& task) : task_(task) {}

Transfer::~Transfer() {
    if (multi_) curl_multi_remove_handle(multi_, easy_.get());
}

CURLcode Transfer::Start(CURLM* multi) {
    easy_.reset(curl_easy_init());
    if (!easy_) return CURLE_FAILED_INIT;
    CURL* easy = easy_.get();
    task_.Curl(easy);
    if (task_.Type() == Request::POST) {
        CURLcode code = BuildForm();
        if (code != CURLE_OK) return code;
    }
    curl_easy_setopt(easy, CURLOPT_PRIVATE, &task_);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::WriteCallback);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(easy, CURLOPT_VERBOSE, 0L);
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &Transfer::ProgressCallback);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, this);
    curl_easy_setopt(easy, CURLOPT_HEADER, 0L);
    ApplyLimits(easy, task_.Limits());
    // libcurl asks again only when the connection it used was a kept one.
    if (task_.AtMostOnce()) curl_easy_setopt(easy, CURLOPT_FRESH_CONNECT, 1L);
    task_.Url().Escape(easy);
    CURLcode code = curl_easy_setopt(easy, CURLOPT_URL, task_.Url().ToString().c_str());
    if (code != CURLE_OK) return code;
    if (curl_multi_add_handle(multi, easy) != CURLM_OK) return CURLE_FAILED_INIT;
    multi_ = multi;
    return CURLE_OK;
}

CURLcode Transfer::BuildForm() {
    curl_httppost* first = nullptr;
    curl_httppost* last = nullptr;
    CURLFORMcode added = CURL_FORMADD_OK;
    for (const UploadedData& part : task_.Uploadeddatas()) {
        if (part.Field() == UploadedData::FILE_PATH) {
            added = curl_formadd(&first, &last, CURLFORM_COPYNAME, part.Key().c_str(), CURLFORM_FILE,
                                 part.Value().c_str(), CURLFORM_END);
        } else {
            // With its length, so that a value holding a zero byte is sent whole.
            added = curl_formadd(&first, &last, CURLFORM_COPYNAME, part.Key().c_str(), CURLFORM_COPYCONTENTS,
                                 part.Value().c_str(), CURLFORM_CONTENTLEN,
                                 static_cast<curl_off_t>(part.Value().size()), CURLFORM_END);
        }
        if (added != CURL_FORMADD_OK) break;
    }
    form_.reset(first);
    if (added != CURL_FORMADD_OK) return CURLE_FAILED_INIT;
    // No "Expect: 100-continue" round trip before the body.
    headers_.reset(curl_slist_append(nullptr, "Expect:"));
    if (!headers_) return CURLE_OUT_OF_MEMORY;
    curl_easy_setopt(easy_.get(), CURLOPT_HTTPHEADER, headers_.get());
    curl_easy_setopt(easy_.get(), CURLOPT_HTTPPOST, form_.get());
    return CURLE_OK;
}

std::size_t Transfer::WriteCallback(char* data, std::size_t size, std::size_t count, void* user) {
    return static_cast<Transfer*>(user)->Write(data, size * count);
}

int Transfer::ProgressCallback(void* user, curl_off_t dltotal, curl_off_t dlnow, curl_off_t ultotal,
                               curl_off_t ulnow) {
    return static_cast<Transfer*>(user)->Progress(dltotal, dlnow, ultotal, ulnow);
}

std::size_t Transfer::Write(const char* data, std::size_t length) {
    // The exported size is 32 bits wide, and one spare byte stays after the body.
    constexpr std::uint64_t kMost = std::numeric_limits<std::uint32_t>::max();
    const std::uint64_t held = task_.Size();
    const std::uint64_t needed = held + length + 1;
    if (needed > kMost) return 0;  // libcurl ends with a write error
    std::uint64_t wanted = capacity_;
    const std::int64_t announced = task_.Dltotal();
    if (announced > 0) {
        // Sized once from the announced length; a longer body still grows below.
        task_.Dltotal(-1);
        const std::uint64_t sized = static_cast<std::uint64_t>(announced) + 1;
        if (sized <= kMost) wanted = std::max(sized, needed);
    }
    if (wanted < needed) {
        // Doubled at least: a body of unknown length then costs a number of copies that grows
        // with the logarithm of its size, not with the number of pieces.
        wanted = std::min(kMost, std::max(needed, static_cast<std::uint64_t>(capacity_) * 2));
    }
    if (wanted != capacity_) {
        const std::size_t kept = static_cast<std::size_t>(held);
        char* grown = Regrow(task_.MemoryAddr(), static_cast<std::size_t>(wanted), kept);
        if (!grown && wanted > needed) {
            // Room beyond the body (a lying announced size, a growth step) must not fail a
            // body that fits.
            wanted = needed;
            grown = Regrow(task_.MemoryAddr(), static_cast<std::size_t>(wanted), kept);
        }
        if (!grown) return 0;  // the old buffer stays with the task
        task_.MemoryAddr(grown);
        capacity_ = static_cast<std::size_t>(wanted);
    }
    if (length > 0) std::memcpy(task_.MemoryAddr() + held, data, length);
    task_.Size(static_cast<std::uint32_t>(held + length));
    return length;
}

int Transfer::Progress(curl_off_t dltotal, curl_off_t dlnow, curl_off_t ultotal, curl_off_t ulnow) {
    // libcurl calls this between the steps of a transfer, also before it sends a request again
    // on a fresh connection: a stop for shutdown ends the transfer there, inside libcurl.
    if (TaskQueue::Instance().StopRequested()) return 1;
    double totalTime = 0.0;
    if (curl_easy_getinfo(easy_.get(), CURLINFO_TOTAL_TIME, &totalTime) != CURLE_OK) totalTime = 0.0;
    if (task_.Dltotal() == 0 && dltotal != 0) task_.Dltotal(dltotal);
    Action* action = task_.Callbacks();
    if (totalTime - lastProgressTime_ < action->ProgressInterval()) return 0;
    lastProgressTime_ = totalTime;
    action->LastTime(static_cast<float>(totalTime));
    try {
        return action->OnProgress(totalTime, static_cast<double>(dltotal), static_cast<double>(dlnow),
                                  static_cast<double>(ultotal), static_cast<double>(ulnow), &task_);
    } catch (...) {
        return 1;  // an action that failed cannot steer its transfer any more: end it
    }
}

}  // namespace detail
}  // namespace Http
