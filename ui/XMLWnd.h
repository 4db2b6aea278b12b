#pragma once
// The base of every window of the program but the screenshot tool: a window of class
// "XMLWnd" whose controls come from one layout file of the skin.
#include <UIlib.h>

class CXMLWnd : public DuiLib::WindowImplBase {
public:
    explicit CXMLWnd(LPCTSTR layoutFile);
    ~CXMLWnd() override;

    // Whether the cursor is inside a rectangle given in client coordinates.
    bool IsCursorInRect(const RECT& rc) const;
    // The same for a point on the screen.
    bool IsScreenPointInRect(POINT point, const RECT& rc) const;

protected:
    LPCTSTR GetWindowClassName() const override;
    DuiLib::CDuiString GetSkinFile() override;
    DuiLib::CDuiString GetSkinFolder() override;
    // The first step of the fixed-size dialogs' InitWindow: no maximise box, no sizing frame.
    void RemoveMaximizeAndSizing();

    DuiLib::CDuiString layoutFile;
};
