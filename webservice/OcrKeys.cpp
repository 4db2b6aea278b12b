/*
 * Holds one process-wide callback for the credentials behind a lock, and forwards each set of keys
 * to it.
 */
#include "OcrKeys.h"

#include <mutex>

namespace {

std::mutex& ReceiverLock() {
    // Leaked like the receiver, so a late answer never finds the lock destroyed.
    static auto* lock = new std::mutex;
    return *lock;
}

// Never destroyed: a configuration answer may arrive while the process ends.
OcrKeysReceiver& Receiver() {
    static auto* receiver = new OcrKeysReceiver;
    return *receiver;
}

}  // namespace

void SetOcrKeysReceiver(OcrKeysReceiver receiver) {
    std::lock_guard<std::mutex> guard(ReceiverLock());
    Receiver() = std::move(receiver);
}

void HandOverOcrKeys(const std::string& appId, const std::string& apiKey, const std::string& secretKey) {
    OcrKeysReceiver receiver;
    {
        std::lock_guard<std::mutex> guard(ReceiverLock());
        // The receiver is copied and then called outside the lock, so it may itself call
        // SetOcrKeysReceiver without deadlocking.
        receiver = Receiver();
    }
    if (receiver) receiver(appId, apiKey, secretKey);
}
