#include "WorkerStop.h"

#include <Http/Router.h>

#include "RecogCtrl.h"

namespace {

// How long the end waits for a recognition run: the OCR request or the output that it is in
// the middle of.
constexpr unsigned kRecognitionStopWaitMs = 15000;

}  // namespace

void AskWorkersToStop() {
    // Neither call waits: on the UI thread the decision must not hang the window.
    Http::Router::Shutdown(0);
    CRecogCtrl::GetInstance()->EndRuns();
}

bool StopWebTransfers() { return Http::Router::Shutdown(kNetworkStopWaitMs); }

bool StopWorkers() {
    // Both hear of the end at once: neither waits for the other's end to stop its new work.
    AskWorkersToStop();
    const bool networkStopped = StopWebTransfers();
    const bool recognitionStopped = CRecogCtrl::GetInstance()->StopRun(kRecognitionStopWaitMs);
    return networkStopped && recognitionStopped;
}
