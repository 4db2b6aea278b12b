#pragma once
// The program's one entry to its own web service. Every request is queued on NetWork and
// returns at once; answers come back on NetWork's worker through OnResponse and OnProgress and
// reach the requesting window as posted messages (WebMessages.h). A request to "index.php"
// fails once its answer bound has passed, a download once its bytes have stopped for long
// (ServiceSettings); the window hears of it as of any failed transfer. A request whose effect at
// the service is more than its answer (the SMS code, the SMS login, the statistics, feedback,
// logout, the uninstall feedback) reaches the service at most once per call; reads may be asked
// again by libcurl on a fresh connection when a kept one was closed under them.
#include <Http/Action.h>
#include <windows.h>

#include <atomic>
#include <string>

#include "RequestContext.h"

namespace Http {
class Task;
}

class HttpAction : public Http::Action {
public:
    // The one instance, made on first use and never destroyed (NetWork's worker may call it
    // until the process ends).
    static HttpAction& GetInstance();

    // which 0: program start; 1: a login (with the stored user id).
    void SendStatistics(int which);
    // Receives the OCR credentials of a configuration answer, on NetWork's worker.
    using OcrKeysReceiver = void (*)(const std::string& appId, const std::string& apiKey,
                                     const std::string& secretKey);
    // Set by the program before it asks for the configuration; without one the credentials go
    // nowhere.
    void SetOcrKeysReceiver(OcrKeysReceiver receiver);
    // The answer's "result" goes to User, then its OCR credentials to the receiver.
    void RequestConfig();
    void RequestQrCode(HWND window);
    void PollQrLogin(HWND window, const std::string& guid);
    void RequestUserInfo(HWND window, const std::string& userId, bool flag);
    void RequestLoginStatus(HWND window, const std::string& userId);
    void RequestSmsCode(HWND window, const std::string& phone, LPARAM lParam);
    void PhoneLogin(HWND window, const std::string& phone, const std::string& code);
    void CheckUpgrade(HWND window, LPARAM lParam);
    void SendFeedback(const std::string& key, const std::string& value, const std::string& content,
                      const std::string& userId);
    void SendConvertStatistics(const std::string& userId, const std::string& apiName);
    void SendLogout(const std::string& userId, const std::string& openKey);
    // The flag becomes true when the request has completed, successfully or not.
    RequestFlag SendUninstallFeedback(bool convFail, bool messyCode, bool notOftenUsed,
                                      const std::string& otherReason, const std::string& connect);
    // Downloads url (http or https only) into the temporary folder under a safe form of
    // fileName and posts WM_DOWNLOAD_DONE with lParam and the file's wide path; progressMessage (-1 for none) carries
    // the progress. Setting the returned flag aborts the transfer; an aborted download posts
    // nothing.
    RequestFlag DownloadToTemp(HWND window, LPARAM lParam, const std::string& url, const std::string& fileName,
                               UINT progressMessage);
    // The about-page address for the browser; sends nothing.
    std::string BuildGotoUrl(const std::string& key) const;

    void OnResponse(Http::Task* task) override;
    int OnProgress(double totalTime, double dltotal, double dlnow, double ultotal, double ulnow,
                   Http::Task* task) override;

    HttpAction(const HttpAction&) = delete;
    HttpAction& operator=(const HttpAction&) = delete;
    virtual ~HttpAction();

private:
    HttpAction();

    std::atomic<OcrKeysReceiver> ocrKeysReceiver_{nullptr};
};
