/*
 * Joins a response and a request with the action to call. Each id is drawn from the shared
 * TaskQueue counter under its mutex, so ids follow construction order.
 */
#include "Http/Task.h"

#include <utility>

#include "TaskQueue.h"

namespace Http {

Task::Task(const URL& url, Action* action, void* userData)
    : Request(url, userData), action_(action), id_(detail::TaskQueue::Instance().TakeId()) {}

Task::Task(const URL& url, const std::vector<UploadedData>& parts, Action* action, void* userData)
    : Request(url, parts, userData), action_(action), id_(detail::TaskQueue::Instance().TakeId()) {}

Task::Task(Task&& other)
    : Response(std::move(static_cast<Response&>(other))), Request(std::move(static_cast<Request&>(other))),
      action_(other.action_), id_(other.id_), limits_(other.limits_), atMostOnce_(other.atMostOnce_) {
    // The source keeps its id but loses its action; its Request part has already given up the user
    // data.
    other.action_ = nullptr;
}

Task::~Task() = default;

}  // namespace Http
