#pragma once
// Steering of the local stand-in services from a test: scripted answers, settings, files to
// download, and the log of the raw requests they received.
#include <json/json.h>

#include <cstddef>
#include <string>
#include <vector>

namespace standin {

std::string OcrBaseUrl();    // "https://localhost:PORT"
std::string OcrCaBundle();   // the test CA (PEM), a Windows path
std::string OcrCaDer();      // the same CA in DER form
std::string WrongCaBundle(); // a CA that did not sign the stand-in's certificate
std::string WebHost();       // "localhost:PORT"

// All of these return false when the control interface refused or could not be reached.
bool Reset();
// answers: one answer spec or an array of them, e.g. {"json": {...}} or {"fault": "reset"}.
bool Script(const std::string& service, const std::string& route, const Json::Value& answers);
// Besides a service's own settings: "keep_alive" (false: every answer closes its connection)
// and "idle_timeout" (seconds after which an idle kept connection is closed without a word).
bool Configure(const std::string& service, const Json::Value& settings);
bool PutFile(const std::string& name, const Json::Value& answer);
// Ends the service's hangs and stalls under way: their connections close without a word, as a
// server drops a connection.
bool DropHeld(const std::string& service);
// Sends the service's answers that wait until released ("until_released": true).
bool ReleaseWaiting(const std::string& service);
// The requests the service received, oldest first: method, target, path, query, headers, body,
// route, "connection" (a number per connection) and "on_connection" (the request's place on its
// connection, from 1: above 1 it came over a kept connection), "hung_up" once the client closed
// while its request was held (a "hang" or "stall" answer).
Json::Value Log(const std::string& service);
// The logged requests of one route ("<class>.<type>" or "files/<name>" for the web service).
std::vector<Json::Value> Arrivals(const std::string& service, const std::string& route);
// The TLS handshakes the service completed since the last Reset; -1 when it could not be asked.
int Handshakes(const std::string& service);
// The value of a JSON text; null when it does not parse.
Json::Value ParseJson(const std::string& text);
// How many requests of one path (without the query) the service received.
std::size_t Requests(const std::string& service, const std::string& path);
// An answer that makes every request of a route fail in its transfer until the next Reset:
// fault "reset", "hang" (silent for a second, then closed) or "cut". Every request, since libcurl
// asks once more on a fresh connection when a reused one ends without a reply, and a request
// still on its way from an earlier test must not take the fault meant for this one.
Json::Value FailedTransfer(const std::string& fault);

// A plain GET or POST for tests of the stand-ins themselves; returns the libcurl code.
struct Reply {
    int curlCode = -1;
    long status = 0;
    std::string body;
};
Reply Fetch(const std::string& url, const std::string& caBundle = "", const std::string* postBody = nullptr);

}  // namespace standin
