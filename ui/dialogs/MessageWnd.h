#pragma once
// The program's message box: a title, a text with mark-up and up to two buttons.
#include "XMLWnd.h"

// What ShowMessageBox returns.
enum MessageBoxResult : int {
    kMessageBoxLeft = 1,   // "leftbtn" ("确定" unless the caller names it)
    kMessageBoxRight = 2,  // "rightbtn" ("取消" unless the caller names it)
    kMessageBoxClose = 3,  // the close button (Escape, Alt+F4), in every mode
    // No answer: the box went with the window that asked, was closed by the program, or could
    // not be shown. Callers read it as "no".
    kMessageBoxNoChoice = static_cast<int>(DuiLib::kDefaultCloseCode),
};

// Which buttons show.
enum MessageBoxMode : int {
    kMessageBoxBoth = 0,
    kMessageBoxLeftOnly = 1,
    kMessageBoxRightOnly = 2,
};

class CMessageWnd : public CXMLWnd {
public:
    CMessageWnd();
    ~CMessageWnd() override;

    // After Create: the title, the text and the button labels (null keeps the layout's label).
    void SetTexts(LPCTSTR content, LPCTSTR title, LPCTSTR leftText, LPCTSTR rightText);
    // After Create: which buttons show; any other mode leaves both as the layout has them.
    void ApplyMode(int mode);

protected:
    void InitWindow() override;
    void Notify(DuiLib::TNotifyUI& msg) override;

private:
    DuiLib::CControlUI* closeButton = nullptr;
    DuiLib::CControlUI* leftButton = nullptr;
    DuiLib::CControlUI* rightButton = nullptr;
    DuiLib::CControlUI* titleLabel = nullptr;
    DuiLib::CControlUI* contentLabel = nullptr;
};

// Shows a modal message box over parent, the window that asks, and returns a MessageBoxResult.
// Without that window (null, or gone with the program's end) no box shows: kMessageBoxNoChoice.
int ShowMessageBox(HWND parent, LPCTSTR content, LPCTSTR title, int mode = kMessageBoxBoth,
                   LPCTSTR leftText = nullptr, LPCTSTR rightText = nullptr);
