#include "ProgramSession.h"

#include <Http/Router.h>
#include <UIlib.h>
#include <curl/curl.h>

#include "HttpAction.h"
#include "RecogCtrl.h"
#include "SkinResources.h"
#include "TempFiles.h"
#include "User.h"

namespace {

// How long the end waits for a recognition run: the OCR request or the output that it is in
// the middle of.
constexpr unsigned kRecognitionStopWaitMs = 15000;

}  // namespace

ProgramSession::ProgramSession(HINSTANCE instance) {
    CoInitialize(nullptr);
    curl_global_init(CURL_GLOBAL_ALL);
    DuiLib::CPaintManagerUI::SetInstance(instance);
    SetupSkinResources();
    DeleteTempFiles();
    User::GetInstance();
    HttpAction::GetInstance().RequestConfig();
    HttpAction::GetInstance().SendStatistics(0);
}

ProgramSession::~ProgramSession() {
    std::shared_ptr<CRecogCtrl> job = CRecogCtrl::GetInstance();
    const bool recognitionStopped = job->StopRun(kRecognitionStopWaitMs);
    const bool networkStopped = Http::Router::Shutdown(kNetworkStopWaitMs);
    // The pictures may show ID or bank cards: they go in either case.
    job->DeleteRunPictures();
    DeleteTempFilesOf(GetCurrentProcessId());
    EndProcessUnlessStopped(recognitionStopped && networkStopped);
    curl_global_cleanup();
    CoUninitialize();
}

void EndProcessUnlessStopped(bool stopped) {
    if (!stopped) TerminateProcess(GetCurrentProcess(), 0);
}
