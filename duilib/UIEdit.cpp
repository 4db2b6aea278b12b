/*
 * Implements the text box on top of CLabelUI. Normally DoInit creates a native EDIT child and
 * subclasses it with EditProc to paint the prompt; from then on the window, not m_text, holds the
 * text, and GetText and SetText convert line breaks at that boundary. In markup view (read-only
 * with showhtml) no window is made: PaintText draws the mark-up itself, scrolled by m_scrollY,
 * which DoEvent moves with the wheel. The paint manager drives the window by calling
 * SyncNativeWindow to place it, OnNativeCommand with its notification codes, and
 * OnPaintWindowDestroy before it goes.
 */
#include "UIEdit.h"

#include <commctrl.h>

#include <algorithm>

#include "GdiHandles.h"
#include "TextConvert.h"
#include "TextUnits.h"
#include "UIManager.h"
#include "UINative.h"
#include "UIRender.h"
#include "UIUtil.h"

namespace DuiLib {

CEditUI::~CEditUI() { native::Destroy(*this, m_hwnd); }

LPCTSTR CEditUI::GetClass() const { return L"EditUI"; }

// Other names pass up to the label, so an edit also answers Label and whatever CControlUI answers.
LPVOID CEditUI::GetInterface(LPCTSTR name) {
    if (lstrcmpW(name, L"Edit") == 0) return this;
    return CLabelUI::GetInterface(name);
}

std::wstring CEditUI::WindowText() const {
    // The buffer has one extra slot for the terminator GetWindowTextW writes. The result is cut to
    // what was copied, so a failed call gives an empty string.
    int length = GetWindowTextLengthW(m_hwnd);
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    int copied = GetWindowTextW(m_hwnd, &text[0], length + 1);
    text.resize(static_cast<size_t>(std::max(0, copied)));
    return text;
}

CDuiString CEditUI::GetText() const {
    // Before the window exists, or after it is gone, m_text is the text.
    if (!m_hwnd) return m_text;
    return CDuiString(ToLineFeeds(WindowText()));
}

void CEditUI::SetText(LPCTSTR text) {
    // m_text is kept even when there is a window, so DoInit can push it into a window made later.
    // Scrolling restarts at the top.
    m_text = text;
    m_scrollY = 0;
    if (m_hwnd) {
        // Only the user's typing is a "textchanged".
        m_settingText = true;
        SetWindowTextW(m_hwnd, ToCrLf(m_text.Str()).c_str());
        m_settingText = false;
    }
    Invalidate();
}

void CEditUI::SetReadOnly(bool readOnly) {
    m_readOnly = readOnly;
    if (m_hwnd) SendMessageW(m_hwnd, EM_SETREADONLY, readOnly ? TRUE : FALSE, 0);
}

void CEditUI::SetMaxChar(int count) {
    m_maxChar = count;
    // A negative count reaches the window as 0.
    if (m_hwnd) SendMessageW(m_hwnd, EM_LIMITTEXT, static_cast<WPARAM>(std::max(0, count)), 0);
}

void CEditUI::DoInit() {
    // Runs once: an existing window or markup view makes it return.
    if (m_hwnd || IsMarkupView()) return;
    // Only readonly and maxchar have setters that reach an existing window; the other styles take
    // effect only here, at creation.
    DWORD style = m_multiLine ? ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN : ES_AUTOHSCROLL;
    if (m_readOnly) style |= ES_READONLY;
    if (m_numberOnly) style |= ES_NUMBER;
    if (m_password) style |= ES_PASSWORD;
    if (m_vscrollBar) style |= WS_VSCROLL;
    if (m_textStyle & DT_CENTER) style |= ES_CENTER;
    m_hwnd = native::CreateChild(*this, L"EDIT", style | WS_TABSTOP);
    if (!m_hwnd) return;
    // Subclass id 1, with this as reference data, lets EditProc reach the control.
    SetWindowSubclass(m_hwnd, &CEditUI::EditProc, 1, reinterpret_cast<DWORD_PTR>(this));
    // A limit of zero or less is not sent, so the window keeps its default limit.
    if (m_maxChar > 0) SendMessageW(m_hwnd, EM_LIMITTEXT, static_cast<WPARAM>(m_maxChar), 0);
    // Copies m_text into the new window; m_settingText keeps this from counting as textchanged.
    SetText(m_text);
}

void CEditUI::SetAttribute(LPCTSTR name, LPCTSTR value) {
    const std::wstring key(name);
    // These only set fields, which DoInit reads when it creates the window.
    if (key == L"readonly") m_readOnly = util::ParseBool(value);
    else if (key == L"numberonly") m_numberOnly = util::ParseBool(value);
    else if (key == L"password") m_password = util::ParseBool(value);
    else if (key == L"maxchar") m_maxChar = _wtoi(value);
    else if (key == L"prompttext") m_prompt = value;
    else if (key == L"vscrollbar") m_vscrollBar = util::ParseBool(value);
    else if (key == L"multiline") {
        m_multiLine = util::ParseBool(value);
        // Unlike the other keys handled here, multiline also reaches the label.
        CLabelUI::SetAttribute(name, value);
    } else CLabelUI::SetAttribute(name, value);
}

void CEditUI::SetEnabled(bool enabled) {
    CLabelUI::SetEnabled(enabled);
    if (m_hwnd) EnableWindow(m_hwnd, enabled ? TRUE : FALSE);
}

void CEditUI::PaintText(HDC hdc) {
    // When there is a native window, the window draws the text, so nothing is painted here.
    if (!IsMarkupView()) return;
    RECT rc = {m_rcItem.left + m_textPadding.left, m_rcItem.top + m_textPadding.top,
               m_rcItem.right - m_textPadding.right, m_rcItem.bottom - m_textPadding.bottom};
    // Word wrapping is forced and vertical centring or bottom alignment is dropped, because the
    // text is laid out from the top and scrolled by m_scrollY.
    UINT style = (m_textStyle | DT_WORDBREAK) & ~static_cast<UINT>(DT_VCENTER | DT_BOTTOM);
    // The returned height is kept to set the wheel's scroll range.
    m_contentHeight = CRenderEngine::DrawHtmlText(hdc, m_manager, rc, m_text, CurrentTextColor(), m_font,
                                                  style, m_scrollY);
}

void CEditUI::DoEvent(TEventUI& event) {
    if (event.Type == UIEVENT_SCROLLWHEEL && IsMarkupView()) {
        const int view = m_rcItem.bottom - m_rcItem.top - m_textPadding.top - m_textPadding.bottom;
        const int range = std::max(0, m_contentHeight - view);
        // Example: content 500 high in a 200 high view gives a range of 300. From m_scrollY 100,
        // one notch toward the user (delta -120) adds 60, giving 160; the result is always clamped
        // to 0..300.
        m_scrollY = std::max(0, std::min(range, m_scrollY - GET_WHEEL_DELTA_WPARAM(event.wParam) / 2));
        Invalidate();
        return;
    }
    CLabelUI::DoEvent(event);
}

void CEditUI::SyncNativeWindow() {
    RECT rc = {m_rcItem.left + m_textPadding.left, m_rcItem.top + m_textPadding.top,
               m_rcItem.right - m_textPadding.right, m_rcItem.bottom - m_textPadding.bottom};
    if (!m_multiLine && m_manager) {
        // A one-line box sits in the vertical middle of its control.
        int height = m_manager->GetFontHeight(m_font) + 2;
        int top = rc.top + std::max(0L, (rc.bottom - rc.top - height) / 2);
        rc.top = top;
        rc.bottom = std::min(rc.bottom, static_cast<LONG>(top + height));
    }
    // A multi-line box fills the whole padded area.
    native::Sync(m_hwnd, *this, rc);
}

void CEditUI::OnNativeCommand(UINT code) {
    // Only EN_CHANGE counts, and not while SetText is writing the window.
    if (code != EN_CHANGE || m_settingText) return;
    // The removal's own change tells the window.
    if (DropLoneSurrogate()) return;
    if (m_manager) m_manager->SendNotify(this, L"textchanged");
}

// The box's length limit counts code units: an emoji typed or pasted at the limit leaves its
// first half alone, which shows as a box and is no character. It goes; the caret stays put.
bool CEditUI::DropLoneSurrogate() {
    // Only the first lone surrogate found is removed per change. The removal raises EN_CHANGE
    // again, which comes back here and removes another one if any is left.
    const size_t at = FindLoneSurrogate(WindowText());
    if (at == std::wstring::npos) return false;
    DWORD start = 0, end = 0;
    // The selection before the removal, as offsets in code units.
    SendMessageW(m_hwnd, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    SendMessageW(m_hwnd, EM_SETSEL, at, at + 1);
    // TRUE lets the user undo the removal.
    SendMessageW(m_hwnd, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L""));
    // Offsets after the removed unit move back one: a caret at 5 with the lone unit at 4 ends at
    // 4. Offsets at or before it stay.
    auto shifted = [at](DWORD place) { return place > at ? place - 1 : place; };
    SendMessageW(m_hwnd, EM_SETSEL, shifted(start), shifted(end));
    return true;
}

void CEditUI::OnPaintWindowDestroy() {
    // The control outlives its window: keep what the user typed.
    if (m_hwnd) m_text = GetText();
    // With the handle cleared, GetText and SetText fall back to m_text.
    m_hwnd = nullptr;
}

LRESULT CALLBACK CEditUI::EditProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                   DWORD_PTR data) {
    // data is the control pointer given to SetWindowSubclass.
    CEditUI* self = reinterpret_cast<CEditUI*>(data);
    // The subclass comes off on the window's last message, before default handling runs.
    if (msg == WM_NCDESTROY) RemoveWindowSubclass(hwnd, &CEditUI::EditProc, id);
    // Default handling runs first, so the hint is drawn over what the edit painted.
    LRESULT result = DefSubclassProc(hwnd, msg, wParam, lParam);
    // Gaining or losing focus changes whether the hint shows, so the whole client area is redrawn.
    if ((msg == WM_SETFOCUS || msg == WM_KILLFOCUS) && self && !self->m_prompt.IsEmpty()) {
        InvalidateRect(hwnd, nullptr, TRUE);
    }
    if (msg == WM_PAINT && self && !self->m_prompt.IsEmpty() && GetWindowTextLengthW(hwnd) == 0 &&
        GetFocus() != hwnd) {
        // The hint shows in grey while the box is empty and has no caret.
        try {
            WindowDc dc(hwnd);
            RECT rc;
            GetClientRect(hwnd, &rc);
            rc.left += 2;
            // The hint uses the control's font, indented 2 pixels, and wraps only in a multi-line
            // box.
            CRenderEngine::DrawText(dc.get(), self->m_manager, rc, self->m_prompt, 0xFFA7A7A7, self->m_font,
                                    self->m_multiLine ? DT_LEFT | DT_TOP | DT_WORDBREAK
                                                      : DT_LEFT | DT_TOP | DT_SINGLELINE);
        } catch (...) {
            // Nothing may leave a window procedure; the hint is simply not drawn.
        }
    }
    return result;
}

LPCTSTR CRichEditUI::GetClass() const { return L"RichEditUI"; }

LPVOID CRichEditUI::GetInterface(LPCTSTR name) {
    // Answers RichEdit, then everything an edit answers.
    if (lstrcmpW(name, L"RichEdit") == 0) return this;
    return CEditUI::GetInterface(name);
}

}  // namespace DuiLib
