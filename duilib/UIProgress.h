#pragma once
// A progress bar: a background and a fore part as wide as the value's share of the range.
#include "UILabel.h"

namespace DuiLib {

class DUILIB_API CProgressUI : public CLabelUI {
public:
    LPCTSTR GetClass() const override;
    LPVOID GetInterface(LPCTSTR name) override;
    int GetValue() const { return m_value; }
    // Clamped to the range.
    void SetValue(int value);
    void SetAttribute(LPCTSTR name, LPCTSTR value) override;
    void PaintStatusImage(HDC hdc) override;

private:
    int m_min = 0;
    int m_max = 100;
    int m_value = 0;
    DWORD m_foreColor = 0xFF4A90E2;
    CDuiString m_foreImage;
};

}  // namespace DuiLib
