#pragma once
// Posting a heap payload: the receiver owns it once the message is queued; when posting
// fails (the window is gone) it is freed here.
#include <windows.h>

#include <memory>

template <class Payload>
bool PostOwned(HWND window, UINT message, std::unique_ptr<Payload> payload, LPARAM lParam) {
    if (!PostMessageW(window, message, reinterpret_cast<WPARAM>(payload.get()), lParam)) return false;
    payload.release();
    return true;
}
