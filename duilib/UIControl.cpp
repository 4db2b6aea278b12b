/*
 * Holds the state every control shares and turns changes to it into repaint or relayout requests
 * to the paint manager. Invalidate and NeedUpdate do nothing until SetManager attaches a manager.
 * SetAttribute is the parse path: it writes fields directly and requests nothing. DoPaint runs a
 * fixed order (background colour, background image, status image, text, border), and subclasses
 * override the steps. Hit testing, wheel forwarding and activation have simple defaults here that
 * containers and other controls override.
 */
#include "UIControl.h"

#include "UILabel.h"
#include "UIManager.h"
#include "UIRender.h"
#include "UIUtil.h"

namespace DuiLib {

CControlUI::CControlUI() = default;

CControlUI::~CControlUI() {
    // The manager is told so it can drop any reference it keeps to this control.
    if (m_manager) m_manager->ReapObjects(this);
}

LPCTSTR CControlUI::GetClass() const { return L"ControlUI"; }

LPVOID CControlUI::GetInterface(LPCTSTR name) {
    return lstrcmpW(name, L"Control") == 0 ? this : nullptr;
}

CDuiString CControlUI::GetText() const { return m_text; }

void CControlUI::SetText(LPCTSTR text) {
    // Unchanged text causes neither a repaint nor a tooltip update.
    if (m_text == text) return;
    m_text = text;
    Invalidate();
    if (m_manager) m_manager->ToolTipChanged(this);
}

CDuiString CControlUI::GetShownToolTip() const {
    // Asked through the control's kind, not a virtual of its own: a new virtual would move the
    // slots of the virtual table that controls of programs built against an earlier library use.
    const auto* label = static_cast<const CLabelUI*>(const_cast<CControlUI*>(this)->GetInterface(L"Label"));
    // A label supplies its own tip; any other control gives the plain tooltip.
    return label ? label->GetLabelToolTip() : m_toolTip;
}

void CControlUI::SetToolTip(LPCTSTR text) {
    m_toolTip = text;
    if (m_manager) m_manager->ToolTipChanged(this);
}

void CControlUI::SetVisible(bool visible) {
    if (m_visible == visible) return;
    m_visible = visible;
    // Visibility changes the parent's layout, so a full layout is requested rather than just a
    // repaint.
    NeedParentUpdate();
}

bool CControlUI::IsShownInTree() const {
    // Walks up to the root. It fails at the first hidden ancestor, or at a parent that does not
    // show the child, such as a control inside an unselected tab page.
    for (const CControlUI* control = this; control; control = control->m_parent) {
        if (!control->m_visible) return false;
        if (control->m_parent && !control->m_parent->IsChildShown(control)) return false;
    }
    return true;
}

void CControlUI::SetEnabled(bool enabled) {
    if (m_enabled == enabled) return;
    m_enabled = enabled;
    Invalidate();
}

void CControlUI::SetPos(RECT rc, bool needInvalidate) {
    // An inverted rectangle is clamped to zero width or height.
    if (rc.right < rc.left) rc.right = rc.left;
    if (rc.bottom < rc.top) rc.bottom = rc.top;
    // This invalidates the old area; the call after the assignment invalidates the new one.
    if (needInvalidate) Invalidate();
    m_rcItem = rc;
    if (m_float && m_parent) {
        const RECT& parent = m_parent->GetPos();
        // Example: a child at (110,220,210,260) in a parent at (100,200) stores (10,20,110,60),
        // which PlaceFloat turns back into the same rectangle.
        m_floatPos = RECT{rc.left - parent.left, rc.top - parent.top, rc.right - parent.left,
                          rc.bottom - parent.top};
    }
    if (needInvalidate) Invalidate();
}

void CControlUI::SetPadding(RECT rc) {
    m_padding = rc;
    NeedParentUpdate();
}

void CControlUI::SetFixedWidth(int width) {
    // Negative sizes are ignored; 0 means the control stretches in a line layout.
    if (width < 0) return;
    m_fixed.cx = width;
    // Keeps a floating control's stored position the same width as its fixed size.
    if (m_float) m_floatPos.right = m_floatPos.left + width;
    NeedParentUpdate();
}

void CControlUI::SetFixedHeight(int height) {
    if (height < 0) return;
    m_fixed.cy = height;
    if (m_float) m_floatPos.bottom = m_floatPos.top + height;
    NeedParentUpdate();
}

void CControlUI::SetBkImage(LPCTSTR image) {
    m_bkImage = image;
    Invalidate();
}

void CControlUI::SetBkColor(DWORD argb) {
    m_bkColor = argb;
    Invalidate();
}

void CControlUI::SetBorderColor(DWORD argb) {
    m_borderColor = argb;
    Invalidate();
}

void CControlUI::SetBorderSize(RECT rc) {
    m_borderSize = rc;
    Invalidate();
}

void CControlUI::SetTextColor(DWORD argb) {
    m_textColor = argb;
    Invalidate();
}

void CControlUI::SetFont(int id) {
    m_font = id;
    Invalidate();
}

void CControlUI::SetShowHtml(bool showHtml) {
    m_showHtml = showHtml;
    Invalidate();
}

void CControlUI::SetTextPadding(RECT rc) {
    m_textPadding = rc;
    Invalidate();
}

void CControlUI::SetManager(CPaintManagerUI* manager, CControlUI* parent, bool init) {
    m_manager = manager;
    m_parent = parent;
    // DoInit runs only when init is requested and a manager is present.
    if (init && manager) DoInit();
}

void CControlUI::Invalidate() {
    // A hidden or unattached control asks for no repaint.
    if (m_manager && m_visible) m_manager->Invalidate(m_rcItem);
}

void CControlUI::NeedParentUpdate() {
    if (m_manager) m_manager->NeedUpdate();
}

void CControlUI::NeedUpdate() {
    // Like NeedParentUpdate, this asks the manager to lay out the whole tree again.
    if (m_manager) m_manager->NeedUpdate();
}

void CControlUI::SetAttribute(LPCTSTR name, LPCTSTR value) {
    const std::wstring key(name);
    if (key == L"name") m_name = value;
    else if (key == L"text") m_text = value;
    else if (key == L"tooltip") m_toolTip = value;
    else if (key == L"userdata") m_userData = value;
    else if (key == L"bkimage") m_bkImage = value;
    else if (key == L"bkcolor") m_bkColor = util::ParseColor(value);
    else if (key == L"bordercolor") m_borderColor = util::ParseColor(value);
    else if (key == L"bordersize") {
        // Either "l,t,r,b" or a single number for all sides: "2" gives {2,2,2,2}.
        if (wcschr(value, L',')) {
            m_borderSize = util::ParseRect(value);
        } else {
            int size = _wtoi(value);
            m_borderSize = RECT{size, size, size, size};
        }
    } else if (key == L"width") m_fixed.cx = _wtoi(value);
    else if (key == L"height") m_fixed.cy = _wtoi(value);
    else if (key == L"padding") m_padding = util::ParseRect(value);
    else if (key == L"float") m_float = util::ParseBool(value);
    else if (key == L"pos") {
        // pos also fixes the size: "10,20,110,60" gives 100 by 40.
        m_floatPos = util::ParseRect(value);
        m_fixed.cx = m_floatPos.right - m_floatPos.left;
        m_fixed.cy = m_floatPos.bottom - m_floatPos.top;
    } else if (key == L"visible") m_visible = util::ParseBool(value);
    else if (key == L"enabled") m_enabled = util::ParseBool(value);
    else if (key == L"mouse") m_mouse = util::ParseBool(value);
    else if (key == L"font") m_font = _wtoi(value);
    else if (key == L"textcolor") m_textColor = util::ParseColor(value);
    else if (key == L"disabledtextcolor") m_disabledTextColor = util::ParseColor(value);
    else if (key == L"textpadding") m_textPadding = util::ParseRect(value);
    else if (key == L"showhtml") m_showHtml = util::ParseBool(value);
    else if (key == L"cursor") m_handCursor = lstrcmpiW(value, L"hand") == 0;
    else if (key == L"align") {
        // The old horizontal bits are cleared first. Any value other than center or right leaves
        // DT_LEFT, which is 0.
        m_textStyle &= ~static_cast<UINT>(DT_LEFT | DT_CENTER | DT_RIGHT);
        if (lstrcmpiW(value, L"center") == 0) m_textStyle |= DT_CENTER;
        else if (lstrcmpiW(value, L"right") == 0) m_textStyle |= DT_RIGHT;
    } else if (key == L"valign") {
        m_textStyle &= ~static_cast<UINT>(DT_TOP | DT_VCENTER | DT_BOTTOM);
        if (lstrcmpiW(value, L"vcenter") == 0) m_textStyle |= DT_VCENTER;
        else if (lstrcmpiW(value, L"bottom") == 0) m_textStyle |= DT_BOTTOM;
    } else if (key == L"endellipsis") {
        if (util::ParseBool(value)) m_textStyle |= DT_END_ELLIPSIS;
        else m_textStyle &= ~static_cast<UINT>(DT_END_ELLIPSIS);
    } else if (key == L"wordbreak" || key == L"multiline") {
        // Multi-line text drops DT_SINGLELINE, and turning it off restores it.
        if (util::ParseBool(value)) {
            m_textStyle |= DT_WORDBREAK | DT_EDITCONTROL;
            m_textStyle &= ~static_cast<UINT>(DT_SINGLELINE);
        } else {
            m_textStyle &= ~static_cast<UINT>(DT_WORDBREAK | DT_EDITCONTROL);
            m_textStyle |= DT_SINGLELINE;
        }
    }
}

CControlUI* CControlUI::FindControl(LPCTSTR name) {
    return m_name == name ? this : nullptr;
}

CControlUI* CControlUI::FindControlAt(POINT pt) {
    // Null when hidden, not taking the mouse, or outside the rectangle.
    if (!m_visible || !m_mouse || !PtInRect(&m_rcItem, pt)) return nullptr;
    return this;
}

// The available size is ignored. A 0 on either axis tells LayOutInLine to stretch the control that
// way.
SIZE CControlUI::EstimateSize(SIZE) { return m_fixed; }

void CControlUI::DoPaint(HDC hdc, const RECT& rcPaint) {
    // m_rcPaint becomes the overlap that the paint steps below draw into.
    if (!util::Intersect(m_rcPaint, rcPaint, m_rcItem)) return;
    PaintBkColor(hdc);
    PaintBkImage(hdc);
    PaintStatusImage(hdc);
    PaintText(hdc);
    PaintBorder(hdc);
}

void CControlUI::PaintBkColor(HDC hdc) {
    // A colour of 0 means no background is drawn.
    if (m_bkColor) CRenderEngine::DrawColor(hdc, m_rcPaint, m_bkColor);
}

void CControlUI::PaintBkImage(HDC hdc) {
    if (!m_bkImage.IsEmpty()) DrawImage(hdc, m_bkImage);
}

void CControlUI::PaintStatusImage(HDC) {}
void CControlUI::PaintText(HDC) {}

void CControlUI::PaintBorder(HDC hdc) {
    if (m_borderColor) CRenderEngine::DrawBorder(hdc, m_rcItem, m_borderSize, m_borderColor);
}

void CControlUI::DoEvent(TEventUI& event) {
    // The wheel goes up the tree to the first container that scrolls.
    if (event.Type == UIEVENT_SCROLLWHEEL && m_parent) m_parent->DoEvent(event);
}

bool CControlUI::Activate() { return m_visible && m_enabled; }

bool CControlUI::DrawImage(HDC hdc, const CDuiString& image) {
    return CRenderEngine::DrawImageString(hdc, m_manager, m_rcItem, m_rcPaint, image);
}

void CControlUI::DrawControlText(HDC hdc, const RECT& rc, const CDuiString& text, DWORD color, int font) {
    // showhtml decides whether the text is drawn by the HTML renderer or as plain text.
    if (m_showHtml) {
        CRenderEngine::DrawHtmlText(hdc, m_manager, rc, text, color, font, m_textStyle);
    } else {
        CRenderEngine::DrawText(hdc, m_manager, rc, text, color, font, m_textStyle);
    }
}

}  // namespace DuiLib
