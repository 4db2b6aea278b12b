#pragma once
// The tip dialog: a text, an optional "不再提示" option, and "关闭" alone or "取消" and "继续".
#include "XMLWnd.h"

// What ShowModal returns; a tip closed without a choice (with the window that asked, or by the
// program) returns the library's kDefaultCloseCode, which callers read as "no".
enum TipResult : int {
    kTipClosed = 0,   // the title bar's close button, Escape, Alt+F4
    kTipButton1 = 1,  // "取消" (two-button form only)
    kTipButton2 = 2,  // "关闭" or "继续"
};

class CTipWnd : public CXMLWnd {
public:
    explicit CTipWnd(bool twoButtons);
    ~CTipWnd() override;

    // After Create.
    void SetTip(LPCTSTR text);
    // After Create: shows the "不再提示" option, unselected.
    void ShowNoMoreOption();
    // Whether "不再提示" is ticked; valid until the object goes out of scope, also after
    // ShowModal has returned.
    bool IsNoMoreSelected() const;

protected:
    void InitWindow() override;
    void Notify(DuiLib::TNotifyUI& msg) override;

private:
    const bool twoButtons;
    DuiLib::CControlUI* tipLabel = nullptr;
    DuiLib::COptionUI* noMoreOption = nullptr;
    DuiLib::CControlUI* button1 = nullptr;
    DuiLib::CControlUI* button2 = nullptr;
};

// Shows a modal tip over parent with the "不再提示" option and returns its TipResult. Then store
// gets whether the tip shows again (the option not ticked), but only after the user's choice:
// a tip that went without one (with the program, say) stores nothing.
UINT ShowTipWithNoMoreOption(HWND parent, bool twoButtons, LPCTSTR text, bool (*store)(bool show));
