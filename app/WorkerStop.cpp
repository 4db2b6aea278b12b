#include "WorkerStop.h"

#include <Http/Router.h>

#include "RecogCtrl.h"

namespace {

// How long the end waits for a recognition run: the OCR request or the output that it is in
// the middle of.
constexpr unsigned kRecognitionStopWaitMs = 15000;

}  // namespace

bool StopWorkers() {
    const bool recognitionStopped = CRecogCtrl::GetInstance()->StopRun(kRecognitionStopWaitMs);
    // Stopped even when the run has not: no new request starts, and the wait stays bounded.
    const bool networkStopped = Http::Router::Shutdown(kNetworkStopWaitMs);
    return recognitionStopped && networkStopped;
}
