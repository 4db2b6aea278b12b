#include "HttpAction.h"

#include <Http/Router.h>

#include <memory>

#include "DownloadName.h"
#include "PostOwned.h"
#include "ServiceSettings.h"
#include "ServiceUrl.h"
#include "SystemIdentity.h"
#include "TextConvert.h"
#include "User.h"
#include "WebMessages.h"

namespace {

const char kPath[] = "index.php";

// The service answers in a short JSON text, for which a window may be waiting with its buttons
// disabled: past the bound the request fails like any broken transfer.
Http::TransferLimits AnswerLimits() {
    const ServiceSettings service = ReadServiceSettings();
    Http::TransferLimits limits;
    limits.connectMs = service.webConnectMs;
    limits.totalMs = service.webAnswerMs;
    return limits;
}

// A download may take long, as long as its bytes keep coming.
Http::TransferLimits DownloadLimits() {
    const ServiceSettings service = ReadServiceSettings();
    Http::TransferLimits limits;
    limits.connectMs = service.webConnectMs;
    limits.lowSpeedBytes = 1;
    limits.lowSpeedSeconds = service.downloadStallSeconds;
    return limits;
}

// NetWork owns the record from here on.
void Queue(const Http::URL& url, RequestContext* record, const Http::TransferLimits& limits = AnswerLimits()) {
    Http::Router::GetInstance()->Get(url, &HttpAction::GetInstance(), record, limits);
}

// A request whose effect at the service is more than its answer (a message to the user's phone,
// a code checked, a count kept, a session ended) reaches the service at most once per call: a
// failed one is told (or dropped) like any failed transfer, and the user may act again.
void QueueOnce(const Http::URL& url, RequestContext* record) {
    Http::Router::GetInstance()->GetOnce(url, &HttpAction::GetInstance(), record, AnswerLimits());
}

// A read: libcurl may ask again on a fresh connection when a kept one was closed under it.
void Send(const std::vector<QueryPair>& pairs, RequestContext* record = nullptr) {
    Queue(BuildServiceUrl(kPath, pairs), record);
}

void SendOnce(const std::vector<QueryPair>& pairs, RequestContext* record = nullptr) {
    QueueOnce(BuildServiceUrl(kPath, pairs), record);
}

const char* TrueFalse(bool value) { return value ? "true" : "false"; }

}  // namespace

HttpAction& HttpAction::GetInstance() {
    static auto* instance = new HttpAction;
    return *instance;
}

HttpAction::HttpAction() = default;

HttpAction::~HttpAction() = default;

void HttpAction::SendStatistics(int which) {
    if (which == 0) {
        SendOnce({MakeTypeParam("OpenStatistics"), MakeClassParam("System")});
    } else {
        SendOnce({MakeTypeParam("LoginStatistics"), MakeClassParam("System"),
                  MakeParam("user_id", User::GetInstance()->GetUid())});
    }
}

void HttpAction::RequestConfig() {
    Send({MakeClassParam("System"), MakeTypeParam("GetConfig")}, new RequestContext(kConfigRequest));
}

void HttpAction::RequestQrCode(HWND window) {
    Send({MakeClassParam("WeChat"), MakeTypeParam("GetCode"), MakeParam("web", "0")},
         new RequestContext(kQrCodeRequest, window, WM_QR_CODE_REPLY, -1));
}

void HttpAction::PollQrLogin(HWND window, const std::string& guid) {
    Send({MakeClassParam("WeChat"), MakeParam("guid", guid), MakeTypeParam("Polling")},
         new RequestContext(kQrPollRequest, window, WM_QR_POLL_REPLY, -1));
}

void HttpAction::RequestUserInfo(HWND window, const std::string& userId, bool flag) {
    Send({MakeClassParam("WeChat"), MakeTypeParam("GetUserInfo"), MakeParam("user_id", userId)},
         new RequestContext(kUserRequest, window, WM_USER_INFO_REPLY, flag ? 1 : 0));
}

void HttpAction::RequestLoginStatus(HWND window, const std::string& userId) {
    Send({MakeClassParam("WeChat"), MakeTypeParam("GetLoginStatus"), MakeParam("user_id", userId)},
         new RequestContext(kUserRequest, window, WM_LOGIN_STATUS_REPLY, 0));
}

void HttpAction::RequestSmsCode(HWND window, const std::string& phone, LPARAM lParam) {
    SendOnce({MakeClassParam("Sms"), MakeParam("phone", phone), MakeTypeParam("getMsm")},
             new RequestContext(kSmsCodeRequest, window, WM_SMS_CODE_REPLY, lParam));
}

void HttpAction::PhoneLogin(HWND window, const std::string& phone, const std::string& code) {
    SendOnce({MakeClassParam("Sms"), MakeParam("code", code), MakeParam("phone", phone), MakeTypeParam("checkCode")},
             new RequestContext(kSmsLoginRequest, window, WM_SMS_LOGIN_REPLY, -1));
}

void HttpAction::CheckUpgrade(HWND window, LPARAM lParam) {
    Send({MakeClassParam("System"), MakeTypeParam("Upgrade"), MakeParam("necessary", "true")},
         new RequestContext(kUpgradeRequest, window, WM_UPGRADE_REPLY, lParam));
}

void HttpAction::SendFeedback(const std::string& key, const std::string& value, const std::string& content,
                              const std::string& userId) {
    SendOnce({MakeClassParam("System"), MakeParam("key", key), MakeParam("value", value), MakeTypeParam("Feedback"),
              MakeParam("content", content), MakeParam("user_id", userId.empty() ? std::string("0") : userId)});
}

void HttpAction::SendConvertStatistics(const std::string& userId, const std::string& apiName) {
    SendOnce({MakeClassParam("System"), MakeTypeParam("ConvertStatistics"), MakeParam("user_id", userId),
              MakeParam("cnv_type", apiName)});
}

void HttpAction::SendLogout(const std::string& userId, const std::string& openKey) {
    SendOnce({MakeClassParam("WeChat"), MakeTypeParam("Logout"), MakeParam("user_id", userId),
              MakeParam("open_key", openKey)});
}

RequestFlag HttpAction::SendUninstallFeedback(bool convFail, bool messyCode, bool notOftenUsed,
                                              const std::string& otherReason, const std::string& connect) {
    // Its own pairs only: no common ones, no "win_type".
    Http::URL::AttribMap params;
    for (const QueryPair& pair : {
             MakeClassParam("System"),
             MakeTypeParam("RemoveStatistics"),
             MakeParam("token", ReadServiceSettings().webToken),
             MakeParam("soft_type", "22"),
             MakeParam("mac_id", MachineId()),
             MakeParam("version", ProgramVersion()),
             MakeParam("packagename", GetPackageName()),
             MakeParam("system_name", GetWindowsVersion()),
             MakeParam("sys", GetWindowsName()),
             MakeParam("ConvFail", TrueFalse(convFail)),
             MakeParam("MessyCode", TrueFalse(messyCode)),
             MakeParam("NotOftenUsed", TrueFalse(notOftenUsed)),
             MakeParam("other_reason", otherReason),
             MakeParam("connect", connect),
         })
        params.insert(pair);
    auto* record = new RequestContext(kUninstallFeedbackRequest);
    RequestFlag done = record->flag;
    QueueOnce(Http::URL(ReadServiceSettings().webHost + "/", kPath, params), record);
    return done;
}

RequestFlag HttpAction::DownloadToTemp(HWND window, LPARAM lParam, const std::string& url,
                                       const std::string& fileName, UINT progressMessage) {
    std::unique_ptr<DownloadContext> record(
        new DownloadContext(window, lParam, progressMessage, SafeDownloadName(fileName)));
    RequestFlag abort = record->flag;
    if (!IsDownloadAddress(url)) {
        // Refused before any transfer: the window hears of it as of a failed download.
        PostOwned(window, WM_DOWNLOAD_DONE, std::make_unique<std::wstring>(), lParam);
        return abort;
    }
    Queue(Http::URL(url), record.release(), DownloadLimits());
    return abort;
}

std::string HttpAction::BuildGotoUrl(const std::string& key) const {
    const Http::URL::AttribMap params{{"class", "System"},
                                      {"key", key},
                                      {"soft_type", "22"},
                                      {"token", ReadServiceSettings().webToken},
                                      {"type", "Goto"}};
    return "http://" + ReadServiceSettings().webHost + "/" + kPath + "?" + params.ToString();
}
