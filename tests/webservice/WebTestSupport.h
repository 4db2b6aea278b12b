#pragma once
// Shared steps of the web-service tests.
#include <json/json.h>
#include <windows.h>

#include <string>
#include <utility>
#include <vector>

namespace webtest {

// Known registry values for the pairs every request carries.
void SetMachineFacts();
// The stand-in's request log once it holds at least count entries (bounded wait).
Json::Value WaitForLog(std::size_t count, DWORD timeoutMs = 10000);
// Pairs in the given order as a query: values percent-escaped as libcurl does.
std::string Query(const std::vector<std::pair<std::string, std::string>>& pairs);
// "http://<stand-in host>/files/<name>"
std::string FileUrl(const std::string& name);

}  // namespace webtest
