#pragma once
// The base of every control: position, visibility, colours, pictures and text.
#include "UIDefine.h"

namespace DuiLib {

class CPaintManagerUI;

class DUILIB_API CControlUI {
public:
    CControlUI();
    virtual ~CControlUI();
    CControlUI(const CControlUI&) = delete;
    CControlUI& operator=(const CControlUI&) = delete;

    virtual LPCTSTR GetClass() const;
    // The control as the named kind ("Control", "Label", "Button", "Option", "Container", ...).
    virtual LPVOID GetInterface(LPCTSTR name);

    CDuiString GetName() const { return m_name; }
    void SetName(LPCTSTR name) { m_name = name; }
    virtual CDuiString GetText() const;
    virtual void SetText(LPCTSTR text);
    CDuiString GetToolTip() const { return m_toolTip; }
    void SetToolTip(LPCTSTR text);
    // The tip shown while the mouse rests on the control: a label's may hold its shortened text.
    CDuiString GetShownToolTip() const;
    CDuiString GetUserData() const { return m_userData; }
    void SetUserData(LPCTSTR data) { m_userData = data; }

    bool IsVisible() const { return m_visible; }
    virtual void SetVisible(bool visible = true);
    // Visible, and shown by every container above it (a tab shows only its selected page).
    bool IsShownInTree() const;
    // Whether this container shows that child at all (a tab shows one page).
    virtual bool IsChildShown(const CControlUI* child) const { (void)child; return true; }
    bool IsEnabled() const { return m_enabled; }
    virtual void SetEnabled(bool enabled = true);
    bool IsMouseEnabled() const { return m_mouse; }
    void SetMouseEnabled(bool enabled) { m_mouse = enabled; }
    bool IsFloat() const { return m_float; }
    void SetFloat(bool isFloat) { m_float = isFloat; }
    // Whether a press on it is its own (for the caption area: it is then no drag handle).
    virtual bool IsInteractive() const { return false; }

    const RECT& GetPos() const { return m_rcItem; }
    // A floating control keeps the place it is given through later layouts.
    virtual void SetPos(RECT rc, bool needInvalidate = true);
    RECT GetPadding() const { return m_padding; }
    void SetPadding(RECT rc);
    int GetFixedWidth() const { return m_fixed.cx; }
    void SetFixedWidth(int width);
    int GetFixedHeight() const { return m_fixed.cy; }
    void SetFixedHeight(int height);
    RECT GetFloatPos() const { return m_floatPos; }

    CDuiString GetBkImage() const { return m_bkImage; }
    void SetBkImage(LPCTSTR image);
    DWORD GetBkColor() const { return m_bkColor; }
    void SetBkColor(DWORD argb);
    void SetBorderColor(DWORD argb);
    void SetBorderSize(RECT rc);
    DWORD GetTextColor() const { return m_textColor; }
    void SetTextColor(DWORD argb);
    int GetFont() const { return m_font; }
    void SetFont(int id);
    bool IsShowHtml() const { return m_showHtml; }
    void SetShowHtml(bool showHtml);
    void SetTextPadding(RECT rc);
    RECT GetTextPadding() const { return m_textPadding; }
    UINT GetTextStyle() const { return m_textStyle; }
    bool IsHandCursor() const { return m_handCursor; }

    CControlUI* GetParent() const { return m_parent; }
    CPaintManagerUI* GetManager() const { return m_manager; }
    virtual void SetManager(CPaintManagerUI* manager, CControlUI* parent, bool init = true);

    void Invalidate();
    // The parent must lay its children out again (a size or visibility changed).
    void NeedParentUpdate();
    void NeedUpdate();

    virtual void SetAttribute(LPCTSTR name, LPCTSTR value);
    virtual void DoInit() {}
    virtual CControlUI* FindControl(LPCTSTR name);
    // The deepest control under the point that takes the mouse, or NULL.
    virtual CControlUI* FindControlAt(POINT pt);
    virtual SIZE EstimateSize(SIZE available);

    virtual void DoPaint(HDC hdc, const RECT& rcPaint);
    virtual void PaintBkColor(HDC hdc);
    virtual void PaintBkImage(HDC hdc);
    virtual void PaintStatusImage(HDC hdc);
    virtual void PaintText(HDC hdc);
    virtual void PaintBorder(HDC hdc);
    virtual void DoEvent(TEventUI& event);
    // A click that ended on the control.
    virtual bool Activate();

    // Controls that host a native child window: place or hide it, see its commands.
    virtual void SyncNativeWindow() {}
    virtual HWND GetNativeWindow() const { return nullptr; }
    virtual void OnNativeCommand(UINT code) { (void)code; }
    virtual void OnPaintWindowDestroy() {}
    // Whether its native window keeps a key that is otherwise the window's (Tab, Enter, Escape).
    virtual bool TakesKey(WPARAM key) const { (void)key; return false; }

protected:
    // Draws a picture given as a bare name or as "file='..' dest='l,t,r,b' source='..' fade='..'"
    // (any value may be in double quotes instead).
    bool DrawImage(HDC hdc, const CDuiString& image);
    void DrawControlText(HDC hdc, const RECT& rc, const CDuiString& text, DWORD color, int font);

    CPaintManagerUI* m_manager = nullptr;
    CControlUI* m_parent = nullptr;
    CDuiString m_name;
    CDuiString m_text;
    CDuiString m_toolTip;
    CDuiString m_userData;
    CDuiString m_bkImage;
    RECT m_rcItem = {0, 0, 0, 0};
    RECT m_rcPaint = {0, 0, 0, 0};
    RECT m_padding = {0, 0, 0, 0};
    RECT m_floatPos = {0, 0, 0, 0};
    RECT m_textPadding = {0, 0, 0, 0};
    RECT m_borderSize = {0, 0, 0, 0};
    SIZE m_fixed = {0, 0};
    DWORD m_bkColor = 0;
    DWORD m_borderColor = 0;
    DWORD m_textColor = 0xFF000000;
    DWORD m_disabledTextColor = 0xFFA7A7A7;
    int m_font = -1;
    UINT m_textStyle = DT_LEFT | DT_VCENTER | DT_SINGLELINE;
    bool m_visible = true;
    bool m_enabled = true;
    bool m_mouse = true;
    bool m_float = false;
    bool m_showHtml = false;
    bool m_handCursor = false;
};

}  // namespace DuiLib
