#pragma once
// Text controls: a label (plain or mark-up text) and its link-like variant.
#include "UIControl.h"

namespace DuiLib {

class DUILIB_API CLabelUI : public CControlUI {
public:
    LPCTSTR GetClass() const override;
    LPVOID GetInterface(LPCTSTR name) override;
    void PaintText(HDC hdc) override;
    // A text shortened with an ellipsis is read whole in the tip, above the label's own tip
    // (GetShownToolTip of every control asks it).
    CDuiString GetLabelToolTip() const;

protected:
    virtual DWORD CurrentTextColor() const;

private:
    RECT TextRect() const;
};

class DUILIB_API CTextUI : public CLabelUI {
public:
    LPCTSTR GetClass() const override;
    LPVOID GetInterface(LPCTSTR name) override;
};

}  // namespace DuiLib
