#pragma once
// The queued unit of work: the response part first, the request part second. Tasks live in the
// library's task list and are handed to the callbacks; use them through Response and Request.
// Not exported: it is defined here only so that a Task* converts to its two parts.
#include <cstdint>
#include <vector>

#include "Action.h"
#include "Request.h"
#include "Response.h"
#include "TransferLimits.h"

namespace Http {

class Task : public Response, public Request {
public:
    Task(const URL& url, Action* action, void* userData);
    Task(const URL& url, const std::vector<UploadedData>& parts, Action* action, void* userData);
    // Hands over body, user data and action; the source keeps none of them.
    Task(Task&& other);
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    Task& operator=(Task&&) = delete;
    ~Task() override;

    Action* Callbacks() const { return action_; }
    // Unique for the library's lifetime, in the order the tasks were made.
    std::uint64_t Id() const { return id_; }
    // The HTTP status of the answer; 0 when none arrived. Set before the completion call.
    long HttpStatus() const { return httpStatus_; }
    void HttpStatus(long status) { httpStatus_ = status; }
    // Set before the task is queued; none by default.
    const TransferLimits& Limits() const { return limits_; }
    void Limits(const TransferLimits& limits) { limits_ = limits; }
    // Set before the task is queued: on a new connection of its own, never sent again by libcurl.
    bool AtMostOnce() const { return atMostOnce_; }
    void AtMostOnce(bool once) { atMostOnce_ = once; }

private:
    Action* action_;
    std::uint64_t id_;
    long httpStatus_ = 0;
    TransferLimits limits_;
    // Last, in what was the padding after the limits: a task keeps the size and the offsets that
    // callers built before it know.
    bool atMostOnce_ = false;
};

}  // namespace Http
