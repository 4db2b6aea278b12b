/*
 * A process-wide check that tells whether sending may continue. It is stored atomically for
 * reading from other threads.
 */
#include "OcrStop.h"

#include <atomic>

namespace {

std::atomic<OcrGoOnCheck> g_goOn{nullptr};

}  // namespace

void SetOcrGoOnCheck(OcrGoOnCheck check) { g_goOn.store(check); }

bool OcrMayGoOn() {
    const OcrGoOnCheck check = g_goOn.load();
    // With no check set, sending always continues.
    return !check || check();
}
