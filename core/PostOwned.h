#pragma once
// Posting a heap payload: the receiver owns it once the message is queued; when posting
// fails (the window is gone) it is freed here.
#include <windows.h>

#include <memory>

// The payload travels in wParam.
template <class Payload>
bool PostOwned(HWND window, UINT message, std::unique_ptr<Payload> payload, LPARAM lParam) {
    if (!PostMessageW(window, message, reinterpret_cast<WPARAM>(payload.get()), lParam)) return false;
    payload.release();
    return true;
}

// The payload travels in lParam.
template <class Payload>
bool PostOwned(HWND window, UINT message, WPARAM wParam, std::unique_ptr<Payload> payload) {
    if (!PostMessageW(window, message, wParam, reinterpret_cast<LPARAM>(payload.get()))) return false;
    payload.release();
    return true;
}
