/*
 * A hidden message-only window that stores each message numbered WM_USER or above in received_.
 * Its pump dispatches the calling thread's queue, so the window must be used on the thread that
 * created it. WaitFor and Collect pump, then remove matching messages from received_, earliest
 * first.
 */
#include "MessageWindow.h"

#include <algorithm>

namespace {
const wchar_t kClassName[] = L"KorvellTestMessageWindow";
}

MessageWindow::MessageWindow() {
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = &MessageWindow::Procedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = kClassName;
    RegisterClassW(&windowClass);  // fails harmlessly when already registered
    window_ = CreateWindowExW(0, kClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, windowClass.hInstance, this);
    // The pointer is set only after creation, so messages sent during CreateWindowExW find no
    // owner and go to DefWindowProcW.
    SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

MessageWindow::~MessageWindow() {
    if (window_) DestroyWindow(window_);
}

LRESULT CALLBACK MessageWindow::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<MessageWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self && message >= WM_USER) {
        self->received_.push_back(PostedMessage{message, wParam, lParam});
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

void MessageWindow::Pump(DWORD forMs) {
    const ULONGLONG end = GetTickCount64() + forMs;
    for (;;) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
        const ULONGLONG now = GetTickCount64();
        if (now >= end) return;
        // With no handles, this sleeps until new input reaches the queue or the remaining time
        // passes.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(end - now), QS_ALLINPUT);
    }
}

// Removes only the earliest matching message; the others stay in order.
bool MessageWindow::Take(UINT message, PostedMessage& posted) {
    for (auto it = received_.begin(); it != received_.end(); ++it) {
        if (it->message == message) {
            posted = *it;
            received_.erase(it);
            return true;
        }
    }
    return false;
}

bool MessageWindow::WaitFor(UINT message, DWORD timeoutMs, PostedMessage& posted) {
    const ULONGLONG end = GetTickCount64() + timeoutMs;
    for (;;) {
        if (Take(message, posted)) return true;
        const ULONGLONG now = GetTickCount64();
        if (now >= end) return false;
        // Messages already received are taken before any pumping. Each pump lasts at most 50 ms,
        // so the check repeats often.
        Pump(static_cast<DWORD>(std::min<ULONGLONG>(50, end - now)));
    }
}

std::vector<PostedMessage> MessageWindow::Collect(UINT message, DWORD forMs) {
    // With forMs 0, this dispatches what is already queued and returns at once.
    Pump(forMs);
    std::vector<PostedMessage> found;
    PostedMessage posted;
    while (Take(message, posted)) found.push_back(posted);
    return found;
}
