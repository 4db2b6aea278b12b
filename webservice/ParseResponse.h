#pragma once
// Opening a posted web-service answer on the receiving window.
#include <Http/Response.h>
#include <json/json.h>

#include <string>

// Parses the body of a response posted by HttpAction. On failure error becomes "本地网络错误"
// (the transfer failed) or "服务器异常" (no JSON) and the response is deleted; on success it
// stays the caller's.
bool ParseResponse(Http::Response* response, Json::Value& root, std::wstring& error);
