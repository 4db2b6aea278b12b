#pragma once
// A Win32 window bound to a C++ object, with a modal loop that returns the code given to Close.
#include "UIDefine.h"

namespace DuiLib {

// The code of a window closed without a choice: by its owner's end, by the program (WM_CLOSE)
// or by the base's close button (which Alt+F4 presses too). No button of a window may use it,
// so that a caller can tell "no answer" from every answer.
const UINT kDefaultCloseCode = static_cast<UINT>(-1);

class DUILIB_API CWindowWnd {
public:
    CWindowWnd() = default;
    virtual ~CWindowWnd();
    CWindowWnd(const CWindowWnd&) = delete;
    CWindowWnd& operator=(const CWindowWnd&) = delete;

    HWND GetHWND() const { return m_hwnd; }
    operator HWND() const { return m_hwnd; }

    // Registers the window class on first use (a second window of the class reuses it).
    HWND Create(HWND parent, LPCTSTR title, DWORD style, DWORD exStyle, int x = CW_USEDEFAULT,
                int y = CW_USEDEFAULT, int cx = CW_USEDEFAULT, int cy = CW_USEDEFAULT, HMENU menu = nullptr);
    // Shows the window, disables its owner and runs messages until the window is gone;
    // returns the code of the first Close, or kDefaultCloseCode when the window went without
    // one (destroyed with its owner, for one).
    UINT ShowModal();
    // Ends the window with a code; the first code wins. The object is not freed.
    void Close(UINT code = kDefaultCloseCode);
    void ShowWindow(bool show = true, bool takeFocus = true);
    void CenterWindow();
    void SetIcon(UINT resourceId);
    LRESULT SendMessage(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);
    // (With UNICODE these two are named SendMessageW and PostMessageW, like the system calls.)
    BOOL PostMessage(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);
    bool IsClosing() const { return m_closing; }
    // Runs the thread's messages until the window is gone. A quit request ends it early and
    // stays queued for the loop outside.
    static void RunMessagesWhileOpen(HWND window);

    // Test support: called with every window whose modal loop starts, before it runs.
    using ModalHook = void (*)(CWindowWnd& window, void* context);
    static void SetModalHook(ModalHook hook, void* context);

protected:
    virtual LPCTSTR GetWindowClassName() const = 0;
    virtual LPCTSTR GetSuperClassName() const;
    virtual UINT GetClassStyle() const;
    virtual LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam);
    // Called after the window is gone; the object stays alive (it usually lives on a stack).
    virtual void OnFinalMessage(HWND hwnd);
    // Gives the owner back its enabled state and focus before the window goes away.
    void ReleaseOwner();
    // Keeps the code of the first close; false when the window was already closing.
    bool RecordClose(UINT code);

    HWND m_hwnd = nullptr;

private:
    bool RegisterWindowClass();
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

    HWND m_modalOwner = nullptr;
    bool m_ownerWasEnabled = false;
    bool m_closing = false;
    UINT m_closeCode = kDefaultCloseCode;
    HICON m_icons[2] = {nullptr, nullptr};
};

}  // namespace DuiLib
