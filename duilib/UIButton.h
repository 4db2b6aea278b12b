#pragma once
// Buttons with a picture per state, and options (check or radio buttons, optionally in a
// group and bound to a page of a tab layout).
#include "UILabel.h"

namespace DuiLib {

class DUILIB_API CButtonUI : public CLabelUI {
public:
    LPCTSTR GetClass() const override;
    LPVOID GetInterface(LPCTSTR name) override;
    bool IsInteractive() const override { return true; }
    bool Activate() override;
    void DoEvent(TEventUI& event) override;
    void SetAttribute(LPCTSTR name, LPCTSTR value) override;
    void PaintBkColor(HDC hdc) override;
    void PaintStatusImage(HDC hdc) override;
    void PaintBorder(HDC hdc) override;

protected:
    bool IsHot() const { return m_hot; }
    bool IsPushed() const { return m_pushed; }
    DWORD CurrentTextColor() const override;

    CDuiString m_normalImage, m_hotImage, m_pushedImage, m_disabledImage, m_foreImage, m_hotForeImage;
    DWORD m_hotTextColor = 0;
    DWORD m_pushedTextColor = 0;
    DWORD m_hotBkColor = 0;
    DWORD m_focusBkColor = 0;
    DWORD m_pushedBkColor = 0;
    DWORD m_disabledBkColor = 0;
    bool m_hot = false;
    bool m_pushed = false;
};

class DUILIB_API COptionUI : public CButtonUI {
public:
    LPCTSTR GetClass() const override;
    LPVOID GetInterface(LPCTSTR name) override;
    bool IsSelected() const { return m_selected; }
    // Sends "selectchanged" when the state changes; selecting one of a group first
    // unselects the others (their notifications come first).
    virtual void Selected(bool selected, bool notify = true);
    CDuiString GetGroup() const { return m_group; }
    void SetGroup(LPCTSTR group) { m_group = group; }
    bool Activate() override;
    void DoInit() override;
    void SetAttribute(LPCTSTR name, LPCTSTR value) override;
    void PaintBkColor(HDC hdc) override;
    void PaintStatusImage(HDC hdc) override;

protected:
    DWORD CurrentTextColor() const override;

private:
    void SelectBoundTab();

    CDuiString m_group;
    CDuiString m_selectedImage, m_selectedHotImage, m_boundTab;
    DWORD m_selectedTextColor = 0;
    DWORD m_selectedBkColor = 0;
    int m_boundTabIndex = -1;
    bool m_selected = false;
};

}  // namespace DuiLib
