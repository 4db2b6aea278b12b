/*
 * Holds a request's URL, form parts, GET or POST kind, pending flag and user-data pointer. Only
 * the constructor that takes parts sets POST. The destructor releases the user-data storage, so
 * that pointer changes hands only through the move constructor.
 */
#include "Http/Request.h"

#include <new>
#include <utility>

namespace Http {

// Starts pending; TaskQueue::StartFirstPending clears the flag when the worker picks the task up.
Request::Request(const URL& url, void* userData)
    : url_(url), pending_(true), userData_(userData), type_(GET) {}

Request::Request(const URL& url, const std::vector<UploadedData>& parts, void* userData)
    : url_(url), pending_(true), userData_(userData), parts_(parts), type_(POST) {}

Request::Request(Request&& other)
    : url_(other.url_), pending_(other.pending_), userData_(other.userData_), parts_(std::move(other.parts_)),
      type_(other.type_) {
    // Without this, the moved-from request's destructor would delete the same record a second
    // time.
    other.userData_ = nullptr;
}

Request::~Request() {
    // Storage only: the caller made the record with new and ends its members itself.
    ::operator delete(userData_);
}

bool Request::operator==(const Request& other) const {
    return url_ == other.url_ && pending_ == other.pending_ && userData_ == other.userData_ &&
           parts_ == other.parts_ && type_ == other.type_;
}

const URL& Request::Url() const { return url_; }
URL& Request::Url() { return url_; }
void Request::Url(const URL& url) { url_ = url; }
bool Request::Unhandled() const { return pending_; }
void Request::Unhandled(bool pending) { pending_ = pending; }
void* Request::UserData() const { return userData_; }
void Request::UserData(void* userData) { userData_ = userData; }
const std::vector<UploadedData>& Request::Uploadeddatas() const { return parts_; }
std::vector<UploadedData>& Request::Uploadeddatas() { return parts_; }
Request::TYPE Request::Type() const { return type_; }
void Request::Type(TYPE type) { type_ = type; }

}  // namespace Http
