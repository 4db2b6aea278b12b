#pragma once
// The tray icon's menu, opening above the cursor (below it where the screen has no room above).
#include "PopupMenuWnd.h"

// The items of the tray menu: what ShowModal returns for each ("btn<n>" of the layout).
enum TrayMenuItem : int {
    kTrayMenuFeedback = 1,  // "问题反馈"
    kTrayMenuAbout = 2,     // "关于我们"
    kTrayMenuUpdate = 3,    // "更新软件"
    kTrayMenuExit = 4,      // "退出程序"
};

class CTrayMenuWnd : public CPopupMenuWnd {
public:
    // The menu's bottom-left corner goes to this screen point, or another corner where the
    // work area of its monitor has no room on that side.
    CTrayMenuWnd(int anchorX, int anchorY);
    ~CTrayMenuWnd() override;

protected:
    void InitWindow() override;

private:
    const int anchorX;
    const int anchorY;
};
