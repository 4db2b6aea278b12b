#pragma once
// Opening a posted web-service answer on the receiving window.
#include <Http/Response.h>
#include <json/json.h>

#include <memory>
#include <string>

// Parses the body of a response posted by HttpAction. On failure error becomes "本地网络错误"
// (the transfer failed) or "服务器异常" (an HTTP status other than 200, or no JSON) and the
// response is deleted; on success it stays the caller's. Every text of the answer has its line
// ends as single line feeds and no NUL characters.
bool ParseResponse(Http::Response* response, Json::Value& root, std::wstring& error);

// A posted answer taken over by the window that received it: parsed, and freed on every path.
struct PostedAnswer {
    explicit PostedAnswer(Http::Response* posted);

    bool Parsed() const { return response != nullptr; }
    bool Success() const;               // "success" is true
    const Json::Value& Result() const;  // "result"; null when absent

    std::unique_ptr<Http::Response> response;  // null when the answer could not be read
    Json::Value root;
    std::wstring error;  // why it could not be read
};
