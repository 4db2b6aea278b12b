#pragma once
// A hidden message-only window that collects what is posted to it, for tests of code that
// answers through posted messages.
#include <windows.h>

#include <vector>

struct PostedMessage {
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};

class MessageWindow {
public:
    MessageWindow();
    MessageWindow(const MessageWindow&) = delete;
    MessageWindow& operator=(const MessageWindow&) = delete;
    ~MessageWindow();

    HWND Handle() const { return window_; }
    // Pumps until a message of that number arrives or the time is up; the collected messages
    // of that number are removed from the list and handed over.
    bool WaitFor(UINT message, DWORD timeoutMs, PostedMessage& posted);
    // Pumps for the given time and returns every message of that number that came.
    std::vector<PostedMessage> Collect(UINT message, DWORD forMs);

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void Pump(DWORD forMs);
    bool Take(UINT message, PostedMessage& posted);

    HWND window_ = nullptr;
    std::vector<PostedMessage> received_;
};
