#pragma once
// The notification record, the mouse events and the interfaces a window implements.
#include <windows.h>

#include "UIExport.h"

#include "UIString.h"

namespace DuiLib {

class CControlUI;
class CPaintManagerUI;

// What a control tells the windows that listen to its paint manager.
struct DUILIB_API TNotifyUI {
    CDuiString sType;
    CControlUI* pSender = nullptr;
    DWORD dwTimestamp = 0;
    POINT ptMouse = {0, 0};
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};

class DUILIB_API INotifyUI {
public:
    virtual ~INotifyUI() = default;
    virtual void Notify(TNotifyUI& msg) = 0;
};

class DUILIB_API IMessageFilterUI {
public:
    virtual ~IMessageFilterUI() = default;
    virtual LRESULT MessageHandler(UINT msg, WPARAM wParam, LPARAM lParam, bool& handled) = 0;
};

// The layout builder asks it for the tags it does not know itself.
class DUILIB_API IDialogBuilderCallback {
public:
    virtual ~IDialogBuilderCallback() = default;
    virtual CControlUI* CreateControl(LPCTSTR className) = 0;
};

// Mouse events the paint manager hands to a control.
enum UIEventType {
    UIEVENT_MOUSEENTER,
    UIEVENT_MOUSELEAVE,
    UIEVENT_BUTTONDOWN,
    UIEVENT_BUTTONUP,
    UIEVENT_DBLCLICK,
    UIEVENT_SCROLLWHEEL,
};

struct DUILIB_API TEventUI {
    UIEventType Type = UIEVENT_MOUSEENTER;
    CControlUI* pSender = nullptr;
    POINT ptMouse = {0, 0};
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};

}  // namespace DuiLib
