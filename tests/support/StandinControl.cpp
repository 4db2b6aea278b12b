#include "StandinControl.h"

#include <curl/curl.h>

#include <memory>

#include "CurlHandles.h"
#include "TestEnv.h"

namespace standin {
namespace {

// libcurl write callback that appends each chunk to the std::string given as WRITEDATA. It reports
// every byte as taken, since returning less makes libcurl abort the transfer with a write error.
size_t Collect(char* data, size_t size, size_t count, void* user) {
    static_cast<std::string*>(user)->append(data, size * count);
    return size * count;
}

// The control base is used as it stands, so an unset variable leaves only the path and the request
// reaches nothing.
std::string ControlUrl(const std::string& path) { return testenv::Get("KORVELL_STANDIN_CONTROL") + path; }

bool Post(const std::string& path, const Json::Value& payload) {
    Json::StreamWriterBuilder writer;
    // Empty indentation writes the payload on one line, with no pretty-printing.
    writer["indentation"] = "";
    std::string body = Json::writeString(writer, payload);
    Reply reply = Fetch(ControlUrl(path), "", &body);
    // Both checks are needed: a refused command still completes its transfer with CURLE_OK, but
    // its status is not 200.
    return reply.curlCode == CURLE_OK && reply.status == 200;
}

}  // namespace

std::string OcrBaseUrl() { return testenv::Get("KORVELL_OCR_BASE"); }
std::string OcrCaBundle() { return testenv::Get("KORVELL_OCR_CA"); }
std::string OcrCaDer() { return testenv::Get("KORVELL_OCR_CA_DER"); }
std::string WrongCaBundle() { return testenv::Get("KORVELL_WRONG_CA"); }
std::string WebHost() { return testenv::Get("KORVELL_WEB_HOST"); }

Reply Fetch(const std::string& url, const std::string& caBundle, const std::string* postBody) {
    Reply reply;
    // Without a handle the Reply keeps curlCode -1 and status 0, which every caller here treats as
    // a failure.
    CurlEasy curl(curl_easy_init());
    if (!curl) return reply;
    // The header list is built on every call, but it is attached only to POSTs. It is held for the
    // whole transfer.
    CurlList headers(curl_slist_append(nullptr, "Content-Type: application/json"));
    curl_easy_setopt(curl.get(), CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, Collect);
    // reply.body receives the response through Collect.
    curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &reply.body);
    curl_easy_setopt(curl.get(), CURLOPT_TIMEOUT_MS, 20000L);
    curl_easy_setopt(curl.get(), CURLOPT_NOPROXY, "*");
    // An empty bundle keeps libcurl's default CA store.
    if (!caBundle.empty()) curl_easy_setopt(curl.get(), CURLOPT_CAINFO, caBundle.c_str());
    if (postBody) {
        curl_easy_setopt(curl.get(), CURLOPT_HTTPHEADER, headers.get());
        // POSTFIELDS turns the request into a POST and keeps only the pointer, so postBody must
        // outlive curl_easy_perform. The explicit size sends exactly the string's bytes.
        curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDS, postBody->c_str());
        curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDSIZE, static_cast<long>(postBody->size()));
    }
    reply.curlCode = curl_easy_perform(curl.get());
    // The status stays 0 when no response arrived.
    curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &reply.status);
    return reply;
}

// An empty object makes the body the JSON text "{}".
bool Reset() { return Post("/reset", Json::Value(Json::objectValue)); }

bool Script(const std::string& service, const std::string& route, const Json::Value& answers) {
    return Post("/script/" + service + "/" + route, answers);
}

bool Configure(const std::string& service, const Json::Value& settings) {
    return Post("/configure/" + service, settings);
}

bool PutFile(const std::string& name, const Json::Value& answer) { return Post("/file/" + name, answer); }

bool DropHeld(const std::string& service) { return Post("/drop/" + service, Json::Value(Json::objectValue)); }

bool ReleaseWaiting(const std::string& service) {
    return Post("/release/" + service, Json::Value(Json::objectValue));
}

Json::Value ParseJson(const std::string& text) {
    Json::Value value;
    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    std::string errors;
    if (!reader->parse(text.data(), text.data() + text.size(), &value, &errors)) return Json::Value();
    return value;
}

// The result is a one-element array, the form Script accepts. Its answer carries repeat, so it
// goes on applying, and a one-second hang_seconds bounds a "hang".
Json::Value FailedTransfer(const std::string& fault) {
    Json::Value answer;
    answer["json"]["success"] = true;
    answer["fault"] = fault;
    answer["hang_seconds"] = 1;
    answer["repeat"] = true;
    Json::Value answers(Json::arrayValue);
    answers.append(answer);
    return answers;
}

std::vector<Json::Value> Arrivals(const std::string& service, const std::string& route) {
    std::vector<Json::Value> arrivals;
    // An unreachable service gives an empty log and so no arrivals.
    for (const Json::Value& entry : Log(service)) {
        if (entry["route"].asString() == route) arrivals.push_back(entry);
    }
    return arrivals;
}

std::size_t Requests(const std::string& service, const std::string& path) {
    std::size_t count = 0;
    for (const Json::Value& entry : Log(service)) {
        // Matches the logged "path" field, not "target", so requests that differ only in their
        // query count together.
        if (entry["path"].asString() == path) ++count;
    }
    return count;
}

Json::Value Log(const std::string& service) {
    Reply reply = Fetch(ControlUrl("/log/" + service));
    // Here the status is not checked; a failed transfer or a body that is not a JSON array both
    // become an empty array, so callers can iterate without checks.
    Json::Value log = reply.curlCode == CURLE_OK ? ParseJson(reply.body) : Json::Value();
    return log.isArray() ? log : Json::Value(Json::arrayValue);
}

int Handshakes(const std::string& service) {
    Reply reply = Fetch(ControlUrl("/handshakes/" + service));
    // Unlike Log, this also treats a non-200 status as failure.
    Json::Value count = reply.curlCode == CURLE_OK && reply.status == 200 ? ParseJson(reply.body) : Json::Value();
    // Anything that is not an integer gives -1, including the null from a body that did not parse.
    return count.isInt() ? count.asInt() : -1;
}

}  // namespace standin
