#pragma once
// A drop-down list (a native COMBOBOX) whose entries are the texts of its child elements.
// Choosing an entry sends "itemselect".
#include "UIContainer.h"
#include "UILabel.h"

namespace DuiLib {

class DUILIB_API CListLabelElementUI : public CLabelUI {
public:
    LPCTSTR GetClass() const override;
    LPVOID GetInterface(LPCTSTR name) override;
};

class DUILIB_API CComboUI : public CContainerUI {
public:
    ~CComboUI() override;
    LPCTSTR GetClass() const override;
    LPVOID GetInterface(LPCTSTR name) override;
    int GetCurSel() const { return m_curSel; }
    bool SelectItem(int index);
    bool IsInteractive() const override { return true; }

    void DoInit() override;
    void SetAttribute(LPCTSTR name, LPCTSTR value) override;
    void SetPos(RECT rc, bool needInvalidate = true) override;
    CControlUI* FindControlAt(POINT pt) override;
    void DoPaint(HDC hdc, const RECT& rcPaint) override;
    void SyncNativeWindow() override;
    HWND GetNativeWindow() const override { return m_hwnd; }
    void OnNativeCommand(UINT code) override;
    void OnPaintWindowDestroy() override;
    // An open list takes Enter and Escape to choose or to close.
    bool TakesKey(WPARAM key) const override;

private:
    HWND m_hwnd = nullptr;
    int m_curSel = 0;
};

}  // namespace DuiLib
