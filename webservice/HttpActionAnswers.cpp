// What happens when a web-service transfer progresses or ends, on NetWork's worker thread.
#include <Http/Task.h>
#include <windows.h>

#include <cstdio>
#include <memory>

#include "FileHandle.h"
#include "FileSystem.h"
#include "HttpAction.h"
#include "JsonRead.h"
#include "PostOwned.h"
#include "User.h"
#include "WebMessages.h"

namespace {

// The configuration answer: applied only when it is a successful object whose credentials are
// texts (or absent); anything else changes nothing.
void ApplyConfiguration(const Http::Response& response, HttpAction::OcrKeysReceiver receiver) {
    Json::Value root;
    const char* body = response.MemoryAddr();
    if (!ParseJson(body, body + response.Size(), root) || !root.isObject()) return;
    if (!JsonBool(JsonMember(root, "success"))) return;
    const Json::Value& result = JsonMember(root, "result");
    if (!result.isNull() && !result.isObject()) return;
    const Json::Value& appId = JsonMember(result, "appId");
    const Json::Value& apiKey = JsonMember(result, "apiKey");
    const Json::Value& secretKey = JsonMember(result, "secretkey");
    if (!IsJsonScalar(appId) || !IsJsonScalar(apiKey) || !IsJsonScalar(secretKey)) return;
    // The keys are what others see of a configuration's arrival: the rest of it is stored first,
    // so that whoever sees the new keys also sees the login identity they came with.
    User::GetInstance()->ApplyConfig(result);
    if (receiver) receiver(JsonText(appId), JsonText(apiKey), JsonText(secretKey));
}

bool WriteWhole(const std::wstring& path, const Http::Response& response) {
    FileHandle file = OpenFile(path, L"wb");
    if (!file) return false;
    const bool written = std::fwrite(response.MemoryAddr(), 1, response.Size(), file.get()) == response.Size();
    return std::fclose(file.release()) == 0 && written;
}

// A download lands in the temporary folder; the path of the file, or "" when it failed.
std::wstring StoreDownload(const DownloadContext& record, const Http::Task& task) {
    const Http::Response& response = task;
    const std::wstring folder = GetTempFolder();
    if (folder.empty()) return std::wstring();
    const std::wstring path = folder + record.fileName;
    const bool answered = response.CurlCode() == CURLE_OK && task.HttpStatus() >= 200 && task.HttpStatus() < 300;
    if (answered && WriteWhole(path, response)) return path;
    // No stale file of that name may pass for this download.
    DeleteFileW(path.c_str());
    return std::wstring();
}

void FinishDownload(const DownloadContext& record, const Http::Task& task) {
    std::wstring path = StoreDownload(record, task);
    // The one who aborted it does not wait for it.
    if (task.CurlCode() == CURLE_ABORTED_BY_CALLBACK && *record.flag) return;
    PostOwned(record.window, record.answerMessage, std::make_unique<std::wstring>(std::move(path)), record.lParam);
}

void Answer(const RequestContext& record, const Http::Task& task, HttpAction::OcrKeysReceiver ocrKeysReceiver) {
    const Http::Response& response = task;
    switch (record.kind) {
        case kConfigRequest:
            // A body that parses counts even when the transfer broke off afterwards; the body of
            // an HTTP error is no configuration, whatever JSON it holds.
            if (task.HttpStatus() == 200) ApplyConfiguration(response, ocrKeysReceiver);
            break;
        case kUninstallFeedbackRequest:
            break;
        case kDownloadRequest:
            FinishDownload(static_cast<const DownloadContext&>(record), task);
            break;
        default: {
            // A failed transfer is answered too: the window reads its code as a network error
            // (ParseResponse) and gives back what it held for the request.
            auto answer = std::make_unique<Http::Response>(response);
            // The body of an HTTP error is no answer of the service, whatever JSON it holds.
            if (answer->CurlCode() == CURLE_OK && task.HttpStatus() != 200) answer->CurlCode(CURLE_HTTP_RETURNED_ERROR);
            PostOwned(record.window, record.answerMessage, std::move(answer), record.lParam);
            break;
        }
    }
}

}  // namespace

void HttpAction::SetOcrKeysReceiver(OcrKeysReceiver receiver) { ocrKeysReceiver_.store(receiver); }

void HttpAction::OnResponse(Http::Task* task) {
    auto* record = static_cast<RequestContext*>(task->UserData());
    if (!record) return;  // statistics, feedback and logout: the answer is not wanted
    try {
        Answer(*record, *task, ocrKeysReceiver_.load());
    } catch (...) {
        // Nothing may escape onto NetWork's worker; the record is still ended below.
    }
    // Last, so that the program entry waiting for the uninstall feedback never ends the
    // process while this call still runs.
    if (record->kind == kUninstallFeedbackRequest) *record->flag = true;
    // NetWork frees the storage; what the record owns ends here.
    record->~RequestContext();
}

int HttpAction::OnProgress(double totalTime, double dltotal, double dlnow, double, double, Http::Task* task) {
    auto* record = static_cast<RequestContext*>(task->UserData());
    if (!record) return 0;
    if (record->kind == kDownloadRequest) {
        auto* download = static_cast<DownloadContext*>(record);
        if (download->progressMessage != static_cast<UINT>(-1)) {
            auto progress = std::make_unique<DownloadProgress>();
            progress->seconds = totalTime;
            progress->received = dlnow;
            progress->announced = dltotal;
            PostOwned(download->window, download->progressMessage, std::move(progress), 0);
        }
    }
    return *record->flag ? 1 : 0;
}
