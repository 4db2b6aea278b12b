#pragma once
// The user menu under the main window's account and menu buttons.
#include "PopupMenuWnd.h"

// The items of the user menu: what ShowModal returns for each ("btn<n>" of the layout).
enum UserMenuItem : int {
    kUserMenuFeedback = 2,   // "问题反馈"
    kUserMenuAbout = 3,      // "关于我们"
    kUserMenuUpdate = 4,     // "更新软件"
    kUserMenuLogout = 5,     // "注销用户", shown only to a logged-in user
    kUserMenuSettings = 6,   // "保存设置"
    kUserMenuHistory = 7,    // "历史记录"
    kUserMenuService = 8,    // "人工客服"
};

class CMenuTipWnd : public CPopupMenuWnd {
public:
    // position: screen point of the menu's top-left corner, or of its top-right corner when
    // alignRight is true; the other side of it where the work area has no room. anchor: the
    // button on the screen that the menu opens from; a menu flipped above it ends above it.
    CMenuTipWnd(POINT position, const RECT& anchor, bool alignRight);
    ~CMenuTipWnd() override;

protected:
    void InitWindow() override;

private:
    const POINT position;
    const RECT anchor;
    const bool alignRight;
};
