// The paint manager's keyboard focus: which control has it, the tab order, and the control
// that gets it when the window first does.
#include <algorithm>

#include "UIControl.h"
#include "UIEdit.h"
#include "UIManager.h"

namespace DuiLib {

CControlUI* CPaintManagerUI::GetDefaultButton() const {
    return m_defaultButton.empty() ? nullptr : FindControl(m_defaultButton.c_str());
}

CControlUI* CPaintManagerUI::GetCancelButton() const {
    return m_cancelButton.empty() ? nullptr : FindControl(m_cancelButton.c_str());
}

void CPaintManagerUI::SetFocus(CControlUI* control) {
    m_focusChosen = true;
    if (control != m_focus) {
        CControlUI* previous = m_focus;
        m_focus = control;
        if (previous) previous->Invalidate();
        if (control) control->Invalidate();
    }
    if (!m_hwnd) return;
    HWND target = control && control->GetNativeWindow() ? control->GetNativeWindow() : m_hwnd;
    if (::GetFocus() != target) ::SetFocus(target);
}

bool CPaintManagerUI::IsTabStop(CControlUI* control) const {
    if (!control || !control->IsEnabled() || !control->IsShownInTree()) return false;
    const RECT& rc = control->GetPos();
    if (rc.right <= rc.left || rc.bottom <= rc.top) return false;
    const LONG middle = (rc.top + rc.bottom) / 2;
    if (middle >= m_caption.top && middle < m_caption.bottom) return false;
    if (HWND native = control->GetNativeWindow()) return IsWindowVisible(native) && IsWindowEnabled(native);
    return control->GetInterface(L"Button") != nullptr;
}

bool CPaintManagerUI::IsFocusMarked(const CControlUI* control) const {
    return control && control == m_focus && !control->GetNativeWindow() && control->IsEnabled() && m_hwnd &&
           ::GetFocus() == m_hwnd;
}

bool CPaintManagerUI::SetNextTabControl(bool forward) {
    std::vector<CControlUI*> order = ControlsInOrder();
    if (order.empty()) return false;
    if (!forward) std::reverse(order.begin(), order.end());
    // From the control after the focused one, round the end; without a focus from the first.
    auto current = std::find(order.begin(), order.end(), m_focus);
    const size_t start = current == order.end() ? 0 : static_cast<size_t>(current - order.begin()) + 1;
    for (size_t step = 0; step < order.size(); ++step) {
        CControlUI* candidate = order[(start + step) % order.size()];
        if (IsTabStop(candidate)) {
            SetFocus(candidate);
            return true;
        }
    }
    return false;
}

// The caret goes where the user types; a window without an edit offers its default button.
CControlUI* CPaintManagerUI::FirstFocus() const {
    for (CControlUI* control : ControlsInOrder()) {
        auto* edit = static_cast<CEditUI*>(control->GetInterface(L"Edit"));
        if (edit && !edit->IsReadOnly() && IsTabStop(control)) return control;
    }
    CControlUI* button = GetDefaultButton();
    return IsTabStop(button) ? button : nullptr;
}

void CPaintManagerUI::OnWindowFocus() {
    if (!m_focusChosen && m_root) {
        m_focusChosen = true;
        m_focus = FirstFocus();
    }
    if (!m_focus) return;
    // Back to the control that had the focus when the window lost it (a nested dialog closed).
    HWND native = m_focus->GetNativeWindow();
    if (native && IsTabStop(m_focus)) ::SetFocus(native);
    else m_focus->Invalidate();
}

}  // namespace DuiLib
