#include "ParseResponse.h"

#include "JsonRead.h"

bool ParseResponse(Http::Response* response, Json::Value& root, std::wstring& error) {
    if (response->CurlCode() != CURLE_OK) {
        error = L"本地网络错误";
        delete response;
        return false;
    }
    const char* body = response->MemoryAddr();
    if (!ParseJson(body, body + response->Size(), root)) {
        error = L"服务器异常";
        delete response;
        return false;
    }
    return true;
}
