#pragma once
// The base of the program's windows: builds the controls from the skin file the window
// names, draws its own frame (caption rows, sizing border, minimum size from the layout),
// closes, minimises, maximises and restores for the buttons "closebtn", "minbtn",
// "maxbtn" and "restorebtn", and answers the keys of a dialog: Tab and Shift+Tab move the
// focus, Enter and Escape press the buttons the layout names for them, Alt+F4 presses
// "closebtn". A WM_CLOSE that the program sends closes without any button.
#include "UIDefine.h"
#include "UIManager.h"
#include "UIWindow.h"

namespace DuiLib {

// Kept for the program's sake: a window may list its notification handlers here.
class DUILIB_API CNotifyPump {
public:
    virtual ~CNotifyPump() = default;
};

// Lets a window answer a control's request for its text; the library never asks.
class DUILIB_API IQueryControlText {
public:
    virtual ~IQueryControlText() = default;
    virtual LPCTSTR QueryControlText(LPCTSTR key, LPCTSTR type) { (void)key; (void)type; return nullptr; }
};

class DUILIB_API WindowImplBase : public CWindowWnd,
                                  public CNotifyPump,
                                  public INotifyUI,
                                  public IMessageFilterUI,
                                  public IDialogBuilderCallback,
                                  public IQueryControlText {
public:
    WindowImplBase() = default;
    ~WindowImplBase() override;

    void Notify(TNotifyUI& msg) override;
    LRESULT MessageHandler(UINT msg, WPARAM wParam, LPARAM lParam, bool& handled) override;
    CControlUI* CreateControl(LPCTSTR className) override;
    CPaintManagerUI& GetPaintManager() { return m_PaintManager; }

protected:
    virtual CDuiString GetSkinFile() = 0;
    virtual CDuiString GetSkinFolder() { return CDuiString(); }
    // Runs inside Create, after the controls were built and laid out.
    virtual void InitWindow() {}
    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    // Messages the base does not take itself; set handled to keep them from the defaults.
    virtual LRESULT HandleCustomMessage(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
    // A key pressed in the window or in one of its edits; true when it was used. Tab and
    // Shift+Tab move the focus; Escape presses the layout's cancel button; Enter presses the
    // focused push button, or else the layout's default button; Space presses the focused
    // button or option.
    virtual bool ResponseDefaultKeyEvent(WPARAM key);

    CPaintManagerUI m_PaintManager;

private:
    // The user's own close (Alt+F4, the system menu's or the taskbar's Close: SC_CLOSE) is a
    // press of the window's close button "closebtn", so that it gives what that button gives;
    // false when the window has none (then the system closes it, as WM_CLOSE does).
    bool OnUserClose();
    LRESULT OnCreate();
    LRESULT OnNcHitTest(LPARAM lParam);
    void OnGetMinMaxInfo(MINMAXINFO* info);
    void OnSize(WPARAM kind);
};

}  // namespace DuiLib
