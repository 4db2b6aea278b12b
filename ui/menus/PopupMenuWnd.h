#pragma once
// What the user menu and the tray menu share: a click on "btn<digit>" closes the menu with
// that digit, and losing the focus or Escape closes it with 0. Up and Down move through the
// items, Enter chooses one.
#include "XMLWnd.h"

class CPopupMenuWnd : public CXMLWnd {
public:
    // What ShowModal returns when the menu lost the focus before a click.
    static constexpr UINT kNoChoice = 0;

protected:
    // digits: the "btn<digit>" buttons this menu answers to, e.g. L"2345678".
    CPopupMenuWnd(LPCTSTR layoutFile, const wchar_t* digits);
    ~CPopupMenuWnd() override;

    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    bool ResponseDefaultKeyEvent(WPARAM key) override;
    void Notify(DuiLib::TNotifyUI& msg) override;

private:
    const wchar_t* const digits;
};
