#include "WorkerStop.h"

#include <Http/Router.h>

#include "RecogCtrl.h"

namespace {

// How long the end waits for a recognition run: the OCR request or the output that it is in
// the middle of.
constexpr unsigned kRecognitionStopWaitMs = 15000;

}  // namespace

bool StopWebTransfers() { return Http::Router::Shutdown(kNetworkStopWaitMs); }

bool StopWorkers() {
    // The web road first: a transfer left going while the run winds down (its output may take
    // seconds) could be sent again by libcurl once the service closes its connection.
    const bool networkStopped = StopWebTransfers();
    const bool recognitionStopped = CRecogCtrl::GetInstance()->StopRun(kRecognitionStopWaitMs);
    return networkStopped && recognitionStopped;
}
