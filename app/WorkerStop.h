#pragma once
// The end of the process's background work: the recognition run and NetWork's worker.

// How long the end waits for NetWork's worker to stop before libcurl is cleaned up.
constexpr unsigned kNetworkStopWaitMs = 5000;

// Asks the recognition run that is going (if any) and NetWork's worker to stop, waiting for
// each within its bound; true when both have stopped. Until then neither libcurl nor the
// process-wide objects they use may be taken down.
bool StopWorkers();
