// NetWork.dll is called by programs built against the headers of its last release: they make
// actions, hand over URLs, parts and bounds, and read tasks and responses in the callbacks with
// the sizes and member offsets of that release. Here every exported type, and the task, is
// measured on the architecture this test is built for against the numbers of that release.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <vector>

#include "Http/NetWork.h"

namespace {

// A pointer to a private member, taken where the language lets one be named: in an explicit
// instantiation. Each tag stands for one member, and Pointer(tag) returns the pointer to it.
template <class Tag, typename Tag::type Value>
struct Reach {
    // Defined inside the template yet found by argument-dependent lookup on Tag, because Tag
    // declares Pointer as its friend; Value names a private member, which an explicit
    // instantiation may do without access checks.
    friend typename Tag::type Pointer(Tag) { return Value; }
};

using Pairs = std::map<std::string, std::string>;

// Declares one tag per member and instantiates Reach for it; Type must match the member's declared
// type exactly, since a pointer-to-member template argument admits no conversion.
#define PRIVATE_MEMBER(tag, Class, Type, member) \
    struct tag {                                 \
        using type = Type Class::*;              \
        friend type Pointer(tag);                \
    };                                           \
    template struct Reach<tag, &Class::member>

// Members of Action, Memory, Response and Request are later read through references to those bases
// of one Task.
PRIVATE_MEMBER(ActionInterval, Http::Action, float, progressInterval_);
PRIVATE_MEMBER(ActionLastTime, Http::Action, float, lastTime_);
PRIVATE_MEMBER(MemoryBuffer, Http::Memory, char*, buffer_);
PRIVATE_MEMBER(MemorySize, Http::Memory, std::uint32_t, size_);
PRIVATE_MEMBER(ResponseCode, Http::Response, CURLcode, curlCode_);
PRIVATE_MEMBER(ResponseCurl, Http::Response, CURL*, curl_);
PRIVATE_MEMBER(ResponseDltotal, Http::Response, std::int64_t, dltotal_);
PRIVATE_MEMBER(RequestUrl, Http::Request, Http::URL, url_);
PRIVATE_MEMBER(RequestPending, Http::Request, bool, pending_);
PRIVATE_MEMBER(RequestUserData, Http::Request, void*, userData_);
PRIVATE_MEMBER(RequestParts, Http::Request, std::vector<Http::UploadedData>, parts_);
PRIVATE_MEMBER(RequestType, Http::Request, Http::Request::TYPE, type_);
PRIVATE_MEMBER(RouterActions, Http::Router, std::list<Http::Action*>, actions_);
PRIVATE_MEMBER(TaskAction, Http::Task, Http::Action*, action_);
PRIVATE_MEMBER(TaskId, Http::Task, std::uint64_t, id_);
PRIVATE_MEMBER(TaskStatus, Http::Task, long, httpStatus_);
PRIVATE_MEMBER(TaskLimits, Http::Task, Http::TransferLimits, limits_);
PRIVATE_MEMBER(PartField, Http::UploadedData, Http::UploadedData::FIELD, field_);
PRIVATE_MEMBER(PartKey, Http::UploadedData, std::string, key_);
PRIVATE_MEMBER(PartValue, Http::UploadedData, std::string, value_);
PRIVATE_MEMBER(UrlScheme, Http::URL, std::string, scheme_);
PRIVATE_MEMBER(UrlHost, Http::URL, std::string, host_);
PRIVATE_MEMBER(UrlPath, Http::URL, std::string, path_);
PRIVATE_MEMBER(UrlAttribs, Http::URL, Http::URL::AttribMap, attribs_);
PRIVATE_MEMBER(UrlText, Http::URL, std::string, text_);
PRIVATE_MEMBER(MapPairs, Http::URL::AttribMap, Pairs, pairs_);

#undef PRIVATE_MEMBER

// Byte distance from the start of the object as seen through its static type; given a reference to
// a base of a Task, it measures within that base, which is the base type's own layout.
template <class Object, class Type>
std::size_t OffsetOf(const Object& object, Type Object::*member) {
    return reinterpret_cast<const char*>(&(object.*member)) - reinterpret_cast<const char*>(&object);
}

// Byte distance of a base subobject within the whole object, used for where Response and Request
// sit inside Task.
template <class Object, class Part>
std::size_t OffsetOf(const Object& object, const Part& part) {
    return reinterpret_cast<const char*>(&part) - reinterpret_cast<const char*>(&object);
}

// A concrete Action with empty callbacks, needed only to construct a Task.
class NoAction : public Http::Action {
public:
    void OnResponse(Http::Task*) override {}
    int OnProgress(double, double, double, double, double, Http::Task*) override { return 0; }
};

// The numbers cross-check: on i686 scheme_ at 4 and host_ at 28 make a std::string 24 bytes, so
// text_ at 100 ends at 124, the URL's size; on x86_64 strings take 32 and 152 + 32 = 184.
// UploadedData's value_ likewise ends at 28 + 24 = 52 and 40 + 32 = 72.
TEST(Layout, EveryTypeKeepsTheSizesAndOffsetsOfTheLastRelease) {
    NoAction action;
    const Http::Action& base = action;
    // The task is built but never sent; only its layout is read.
    const Http::Task task(Http::URL("http://h/"), &action, nullptr);
    const Http::Memory& memory = task;
    const Http::Response& response = task;
    const Http::Request& request = task;
    // Router is reached through GetInstance, so that one instance is measured.
    const Http::Router& router = *Http::Router::GetInstance();
    const Http::TransferLimits limits;
    const Http::UploadedData part;
    const Http::URL url;
    // The attribute map is measured where the URL holds it.
    const Http::URL::AttribMap& map = url.GetAttribMap();

    // Request sits at 32 in a Task, right after Response's 32 bytes, and its 148 bytes end at 180,
    // where action_ begins; on x86_64 these are 40, 232 and 272. Task's limits_ end at 196 + 16 =
    // 212, padded to 216 (x86_64: 292 + 16 = 308, padded to 312).
    const struct Row {
        const char* type;
        const char* member;  // "size" for the size of the type
        std::size_t i686, x86_64;
        std::size_t now;
    } rows[] = {
        {"Action", "size", 12, 16, sizeof(Http::Action)},
        {"Action", "progressInterval_", 4, 8, OffsetOf(base, Pointer(ActionInterval()))},
        {"Action", "lastTime_", 8, 12, OffsetOf(base, Pointer(ActionLastTime()))},
        {"Memory", "size", 12, 24, sizeof(Http::Memory)},
        {"Memory", "buffer_", 4, 8, OffsetOf(memory, Pointer(MemoryBuffer()))},
        {"Memory", "size_", 8, 16, OffsetOf(memory, Pointer(MemorySize()))},
        {"Response", "size", 32, 40, sizeof(Http::Response)},
        {"Response", "curlCode_", 12, 20, OffsetOf(response, Pointer(ResponseCode()))},
        {"Response", "curl_", 16, 24, OffsetOf(response, Pointer(ResponseCurl()))},
        {"Response", "dltotal_", 24, 32, OffsetOf(response, Pointer(ResponseDltotal()))},
        {"Request", "size", 148, 232, sizeof(Http::Request)},
        {"Request", "url_", 0, 0, OffsetOf(request, Pointer(RequestUrl()))},
        {"Request", "pending_", 124, 184, OffsetOf(request, Pointer(RequestPending()))},
        {"Request", "userData_", 128, 192, OffsetOf(request, Pointer(RequestUserData()))},
        {"Request", "parts_", 132, 200, OffsetOf(request, Pointer(RequestParts()))},
        {"Request", "type_", 144, 224, OffsetOf(request, Pointer(RequestType()))},
        {"Router", "size", 12, 24, sizeof(Http::Router)},
        {"Router", "actions_", 0, 0, OffsetOf(router, Pointer(RouterActions()))},
        {"Task", "size", 216, 312, sizeof(Http::Task)},
        // A Task* converts to its parts in the caller's own code.
        {"Task", "Response", 0, 0, OffsetOf(task, response)},
        {"Task", "Request", 32, 40, OffsetOf(task, request)},
        {"Task", "action_", 180, 272, OffsetOf(task, Pointer(TaskAction()))},
        {"Task", "id_", 184, 280, OffsetOf(task, Pointer(TaskId()))},
        {"Task", "httpStatus_", 192, 288, OffsetOf(task, Pointer(TaskStatus()))},
        {"Task", "limits_", 196, 292, OffsetOf(task, Pointer(TaskLimits()))},
        {"TransferLimits", "size", 16, 16, sizeof(Http::TransferLimits)},
        {"TransferLimits", "connectMs", 0, 0, OffsetOf(limits, limits.connectMs)},
        {"TransferLimits", "totalMs", 4, 4, OffsetOf(limits, limits.totalMs)},
        {"TransferLimits", "lowSpeedBytes", 8, 8, OffsetOf(limits, limits.lowSpeedBytes)},
        {"TransferLimits", "lowSpeedSeconds", 12, 12, OffsetOf(limits, limits.lowSpeedSeconds)},
        {"UploadedData", "size", 52, 72, sizeof(Http::UploadedData)},
        {"UploadedData", "field_", 0, 0, OffsetOf(part, Pointer(PartField()))},
        {"UploadedData", "key_", 4, 8, OffsetOf(part, Pointer(PartKey()))},
        {"UploadedData", "value_", 28, 40, OffsetOf(part, Pointer(PartValue()))},
        {"URL", "size", 124, 184, sizeof(Http::URL)},
        {"URL", "scheme_", 4, 8, OffsetOf(url, Pointer(UrlScheme()))},
        {"URL", "host_", 28, 40, OffsetOf(url, Pointer(UrlHost()))},
        {"URL", "path_", 52, 72, OffsetOf(url, Pointer(UrlPath()))},
        {"URL", "attribs_", 76, 104, OffsetOf(url, Pointer(UrlAttribs()))},
        {"URL", "text_", 100, 152, OffsetOf(url, Pointer(UrlText()))},
        {"URL::AttribMap", "size", 24, 48, sizeof(Http::URL::AttribMap)},
        {"URL::AttribMap", "pairs_", 0, 0, OffsetOf(map, Pointer(MapPairs()))},
    };
    for (const Row& row : rows) {
        // The column follows pointer size: 4 bytes compares with the i686 numbers, any other size
        // with the x86_64 ones.
        EXPECT_EQ(row.now, sizeof(void*) == 4 ? row.i686 : row.x86_64) << row.type << " " << row.member;
    }
}

}  // namespace
