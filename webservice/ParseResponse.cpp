#include "ParseResponse.h"

#include <vector>

#include "JsonRead.h"
#include "TextConvert.h"

namespace {

// The service's texts are held as the program's own: every line end a single line feed (a CR
// alone or a CR LF is one; the windows break lines at a line feed), and no NUL, at which a
// window ends a text.
void ReadTextsAsShown(Json::Value& root) {
    std::vector<Json::Value*> open{&root};
    while (!open.empty()) {
        Json::Value& value = *open.back();
        open.pop_back();
        if (value.isString()) {
            value = WithoutNuls(ToLineFeeds(value.asString()));
        } else if (value.isArray() || value.isObject()) {
            for (Json::Value& member : value) open.push_back(&member);
        }
    }
}

}  // namespace

bool ParseResponse(Http::Response* response, Json::Value& root, std::wstring& error) {
    if (response->CurlCode() != CURLE_OK) {
        // An HTTP error status came from the service; any other code is the transfer's.
        error = response->CurlCode() == CURLE_HTTP_RETURNED_ERROR ? L"服务器异常" : L"本地网络错误";
        delete response;
        return false;
    }
    const char* body = response->MemoryAddr();
    if (!ParseJson(body, body + response->Size(), root)) {
        error = L"服务器异常";
        delete response;
        return false;
    }
    ReadTextsAsShown(root);
    return true;
}

PostedAnswer::PostedAnswer(Http::Response* posted) {
    if (posted && ParseResponse(posted, root, error)) response.reset(posted);
}

bool PostedAnswer::Success() const { return JsonBool(JsonMember(root, "success")); }

const Json::Value& PostedAnswer::Result() const { return JsonMember(root, "result"); }
