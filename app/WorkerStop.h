#pragma once
// The end of the process's background work: the web road (NetWork's worker) and the recognition
// run.

// How long the end waits for NetWork's worker to stop before libcurl is cleaned up.
constexpr unsigned kNetworkStopWaitMs = 5000;

// The moment the program decides to end: asks NetWork's worker and the recognition run that is
// going (if any) to stop, and returns at once. From then on neither road starts a request (no
// run begins either), and the transfers under way end; the waits come later (StopWebTransfers,
// StopWorkers).
void AskWorkersToStop();

// Ends the web road for good: every transfer under way ends at once (also one that libcurl was
// about to send again on a fresh connection), queued requests never start, and no answer is
// handed on afterwards. Waits at most kNetworkStopWaitMs; true when NetWork's worker has stopped.
bool StopWebTransfers();

// Asks both to stop (AskWorkersToStop), then waits for the web road and for the recognition run,
// each within its bound; true when both have stopped. Until then neither libcurl nor the
// process-wide objects they use may be taken down.
bool StopWorkers();
