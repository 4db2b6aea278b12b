#pragma once
// Controls that hold other controls: the plain container, vertical and horizontal layouts
// and the tab layout that shows one page at a time.
#include <vector>

#include "UIControl.h"

namespace DuiLib {

class DUILIB_API CContainerUI : public CControlUI {
public:
    CContainerUI() = default;
    ~CContainerUI() override;

    LPCTSTR GetClass() const override;
    LPVOID GetInterface(LPCTSTR name) override;

    CControlUI* GetItemAt(int index) const;
    int GetItemIndex(CControlUI* control) const;
    int GetCount() const { return static_cast<int>(m_items.size()); }
    virtual bool Add(CControlUI* control);
    virtual bool AddAt(CControlUI* control, int index);
    // Removes and destroys the child.
    virtual bool Remove(CControlUI* control);
    virtual bool RemoveAt(int index);
    virtual void RemoveAll();
    CControlUI* FindSubControl(LPCTSTR name);

    RECT GetInset() const { return m_inset; }
    void SetInset(RECT rc);
    int GetChildPadding() const { return m_childPadding; }
    void SetChildPadding(int padding);
    bool IsVScrollEnabled() const { return m_vscroll; }
    // Moves the content by dy pixels (positive: down the content); false when nothing moved.
    bool ScrollBy(int dy);
    int GetScrollPos() const { return m_scrollY; }
    int GetScrollRange() const;

    void SetManager(CPaintManagerUI* manager, CControlUI* parent, bool init = true) override;
    void SetAttribute(LPCTSTR name, LPCTSTR value) override;
    void SetPos(RECT rc, bool needInvalidate = true) override;
    CControlUI* FindControl(LPCTSTR name) override;
    CControlUI* FindControlAt(POINT pt) override;
    void DoPaint(HDC hdc, const RECT& rcPaint) override;
    void DoEvent(TEventUI& event) override;

protected:
    RECT InnerRect() const;
    void PlaceFloat(CControlUI* child);
    // Lays the children out one after another, top to bottom or left to right.
    void LayOutInLine(bool vertical);
    void PaintScrollBar(HDC hdc);

    std::vector<CControlUI*> m_items;
    RECT m_inset = {0, 0, 0, 0};
    int m_childPadding = 0;
    bool m_vscroll = false;
    int m_scrollY = 0;
    int m_contentHeight = 0;
};

class DUILIB_API CVerticalLayoutUI : public CContainerUI {
public:
    LPCTSTR GetClass() const override;
    LPVOID GetInterface(LPCTSTR name) override;
    void SetPos(RECT rc, bool needInvalidate = true) override;
};

class DUILIB_API CHorizontalLayoutUI : public CContainerUI {
public:
    LPCTSTR GetClass() const override;
    LPVOID GetInterface(LPCTSTR name) override;
    void SetPos(RECT rc, bool needInvalidate = true) override;
};

class DUILIB_API CTabLayoutUI : public CContainerUI {
public:
    LPCTSTR GetClass() const override;
    LPVOID GetInterface(LPCTSTR name) override;
    int GetCurSel() const { return m_curSel; }
    virtual bool SelectItem(int index);
    bool IsChildShown(const CControlUI* child) const override;
    void SetAttribute(LPCTSTR name, LPCTSTR value) override;
    void SetPos(RECT rc, bool needInvalidate = true) override;

private:
    int m_curSel = 0;
};

}  // namespace DuiLib
