/*
 * A drop-down list box drawn by a native COMBOBOX child. The items are kept as controls only for
 * their texts, which DoInit copies into the native list, and the selection index is kept in both
 * places. The native window reports choices through OnNativeCommand, which updates the index and
 * sends "itemselect".
 */
#include "UICombo.h"

#include "UIManager.h"
#include "UINative.h"

namespace DuiLib {
namespace {
// Room for the opened list below the box.
const int kDropHeight = 160;
}

LPCTSTR CListLabelElementUI::GetClass() const { return L"ListLabelElementUI"; }

LPVOID CListLabelElementUI::GetInterface(LPCTSTR name) {
    if (lstrcmpW(name, L"ListLabelElement") == 0) return this;
    return CLabelUI::GetInterface(name);
}

CComboUI::~CComboUI() { native::Destroy(*this, m_hwnd); }

LPCTSTR CComboUI::GetClass() const { return L"ComboUI"; }

LPVOID CComboUI::GetInterface(LPCTSTR name) {
    if (lstrcmpW(name, L"Combo") == 0) return this;
    return CContainerUI::GetInterface(name);
}

bool CComboUI::SelectItem(int index) {
    // An out-of-range index changes nothing and returns false.
    if (index < 0 || index >= GetCount()) return false;
    m_curSel = index;
    if (m_hwnd) SendMessageW(m_hwnd, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    return true;
}

void CComboUI::DoInit() {
    if (m_hwnd) return;
    m_hwnd = native::CreateChild(*this, L"COMBOBOX", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP);
    if (!m_hwnd) return;
    for (CControlUI* item : m_items) {
        SendMessageW(m_hwnd, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item->GetText().GetData()));
    }
    // Applies the "selectedid" read before the window existed; an index outside the items leaves
    // the native box with no selection.
    SelectItem(m_curSel);
}

void CComboUI::SetAttribute(LPCTSTR name, LPCTSTR value) {
    if (lstrcmpW(name, L"selectedid") == 0) m_curSel = _wtoi(value);
    else CContainerUI::SetAttribute(name, value);
}

// Container layout and painting are passed over: the items are never placed or drawn, because the
// native list shows them.
void CComboUI::SetPos(RECT rc, bool needInvalidate) { CControlUI::SetPos(rc, needInvalidate); }

CControlUI* CComboUI::FindControlAt(POINT pt) { return CControlUI::FindControlAt(pt); }

void CComboUI::DoPaint(HDC hdc, const RECT& rcPaint) { CControlUI::DoPaint(hdc, rcPaint); }

void CComboUI::SyncNativeWindow() {
    RECT rc = {m_rcItem.left + m_textPadding.left, m_rcItem.top + m_textPadding.top,
               m_rcItem.right - m_textPadding.right, m_rcItem.bottom + kDropHeight};
    native::Sync(m_hwnd, *this, rc);
}

void CComboUI::OnNativeCommand(UINT code) {
    if (code != CBN_SELCHANGE || !m_hwnd) return;
    LRESULT selected = SendMessageW(m_hwnd, CB_GETCURSEL, 0, 0);
    if (selected == CB_ERR) return;
    m_curSel = static_cast<int>(selected);
    if (m_manager) m_manager->SendNotify(this, L"itemselect");
}

void CComboUI::OnPaintWindowDestroy() { m_hwnd = nullptr; }

bool CComboUI::TakesKey(WPARAM key) const {
    // Enter and Escape are claimed only while the list is open.
    return (key == VK_RETURN || key == VK_ESCAPE) && m_hwnd && SendMessageW(m_hwnd, CB_GETDROPPEDSTATE, 0, 0);
}

}  // namespace DuiLib
