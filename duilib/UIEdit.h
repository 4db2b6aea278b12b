#pragma once
// Text boxes. An editable box is a native EDIT window placed over the control; a read-only
// box with mark-up ("showhtml") is drawn by the library and scrolls with the wheel. Line
// breaks are kept: the program gives and gets "\n".
#include "UILabel.h"

namespace DuiLib {

class DUILIB_API CEditUI : public CLabelUI {
public:
    ~CEditUI() override;
    LPCTSTR GetClass() const override;
    LPVOID GetInterface(LPCTSTR name) override;
    CDuiString GetText() const override;
    void SetText(LPCTSTR text) override;
    bool IsReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool readOnly);
    void SetMaxChar(int count);
    CDuiString GetPromptText() const { return m_prompt; }
    bool IsInteractive() const override { return !IsMarkupView(); }

    void DoInit() override;
    void SetAttribute(LPCTSTR name, LPCTSTR value) override;
    void SetEnabled(bool enabled = true) override;
    void PaintText(HDC hdc) override;
    void DoEvent(TEventUI& event) override;
    void SyncNativeWindow() override;
    HWND GetNativeWindow() const override { return m_hwnd; }
    void OnNativeCommand(UINT code) override;
    void OnPaintWindowDestroy() override;
    // Enter makes a new line in a box of several lines.
    bool TakesKey(WPARAM key) const override { return key == VK_RETURN && m_multiLine && !m_readOnly; }

private:
    bool IsMarkupView() const { return m_readOnly && m_showHtml; }
    std::wstring WindowText() const;
    bool DropLoneSurrogate();
    static LRESULT CALLBACK EditProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                     DWORD_PTR data);

    HWND m_hwnd = nullptr;
    CDuiString m_prompt;
    int m_maxChar = 0;
    int m_scrollY = 0;
    int m_contentHeight = 0;
    bool m_readOnly = false;
    bool m_multiLine = false;
    bool m_numberOnly = false;
    bool m_password = false;
    bool m_vscrollBar = false;
    bool m_settingText = false;
};

// The same box under the name the rich text layouts use.
class DUILIB_API CRichEditUI : public CEditUI {
public:
    LPCTSTR GetClass() const override;
    LPVOID GetInterface(LPCTSTR name) override;
};

}  // namespace DuiLib
