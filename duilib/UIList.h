#pragma once
// A list: a vertical, scrolling layout of item rows. A double click on a row sends
// "dbclick" with the row as sender.
#include "UIContainer.h"

namespace DuiLib {

class DUILIB_API CListUI : public CVerticalLayoutUI {
public:
    CListUI();
    LPCTSTR GetClass() const override;
    LPVOID GetInterface(LPCTSTR name) override;
    void SetAttribute(LPCTSTR name, LPCTSTR value) override;
};

// A row of a list, highlighted while the mouse is over it.
class DUILIB_API CListContainerElementUI : public CHorizontalLayoutUI {
public:
    LPCTSTR GetClass() const override;
    LPVOID GetInterface(LPCTSTR name) override;
    void SetAttribute(LPCTSTR name, LPCTSTR value) override;
    void DoEvent(TEventUI& event) override;
    void PaintBkColor(HDC hdc) override;

private:
    DWORD m_hotBkColor = 0;
    bool m_hot = false;
};

}  // namespace DuiLib
