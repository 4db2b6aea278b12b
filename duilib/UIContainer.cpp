/*
 * Owns a list of child controls and lays them out, paints them, hit-tests them and scrolls them.
 * Each container owns its children: removing a child deletes it, and the destructor deletes all of
 * them. The plain container stretches every visible, non-floating child over its inner rectangle.
 * The vertical and horizontal layouts place children one after another through LayOutInLine, which
 * also records the content height that scrolling uses. The tab layout places only its selected
 * page, and IsChildShown limits painting and hit tests to that page. Changes call NeedUpdate so
 * the manager lays the tree out again, and ScrollBy reruns SetPos on the current rectangle.
 */
#include "UIContainer.h"

#include <algorithm>

#include "UIManager.h"
#include "UIRender.h"
#include "UIUtil.h"

namespace DuiLib {
namespace {
// Width taken from the right of the inner rectangle when a vertical line overflows; the painted
// thumb lies inside this strip.
const int kScrollBarWidth = 6;
}

CContainerUI::~CContainerUI() {
    // Children are owned, so each one is destroyed here along with the container.
    for (CControlUI* item : m_items) delete item;
}

LPCTSTR CContainerUI::GetClass() const { return L"ContainerUI"; }

LPVOID CContainerUI::GetInterface(LPCTSTR name) {
    if (lstrcmpW(name, L"Container") == 0) return this;
    return CControlUI::GetInterface(name);
}

CControlUI* CContainerUI::GetItemAt(int index) const {
    if (index < 0 || index >= GetCount()) return nullptr;
    return m_items[static_cast<size_t>(index)];
}

int CContainerUI::GetItemIndex(CControlUI* control) const {
    auto found = std::find(m_items.begin(), m_items.end(), control);
    return found == m_items.end() ? -1 : static_cast<int>(found - m_items.begin());
}

bool CContainerUI::Add(CControlUI* control) { return AddAt(control, GetCount()); }

bool CContainerUI::AddAt(CControlUI* control, int index) {
    // An index equal to GetCount appends. A null control or an out-of-range index fails, and the
    // container does not take the control.
    if (!control || index < 0 || index > GetCount()) return false;
    m_items.insert(m_items.begin() + index, control);
    // DoInit runs only when this container already has a manager; a subtree added before that gets
    // initialised later through SetManager.
    control->SetManager(m_manager, this, m_manager != nullptr);
    NeedUpdate();
    return true;
}

bool CContainerUI::Remove(CControlUI* control) {
    int index = GetItemIndex(control);
    return index >= 0 && RemoveAt(index);
}

bool CContainerUI::RemoveAt(int index) {
    CControlUI* control = GetItemAt(index);
    if (!control) return false;
    m_items.erase(m_items.begin() + index);
    // The child is destroyed, so a caller's pointer to it is dangling once this returns true.
    delete control;
    NeedUpdate();
    Invalidate();
    return true;
}

void CContainerUI::RemoveAll() {
    std::vector<CControlUI*> items;
    // Swapping empties m_items before any child is deleted, so anything that walks this container
    // during the deletions sees no freed pointers.
    items.swap(m_items);
    for (CControlUI* item : items) delete item;
    // With no content left, any earlier scroll offset would be out of range.
    m_scrollY = 0;
    NeedUpdate();
    Invalidate();
}

// Depth-first search in child order: the first match wins, even if a later branch holds the same
// name.
CControlUI* CContainerUI::FindSubControl(LPCTSTR name) {
    for (CControlUI* item : m_items) {
        if (CControlUI* found = item->FindControl(name)) return found;
    }
    return nullptr;
}

void CContainerUI::SetInset(RECT rc) {
    m_inset = rc;
    NeedUpdate();
}

void CContainerUI::SetChildPadding(int padding) {
    m_childPadding = padding;
    NeedUpdate();
}

int CContainerUI::GetScrollRange() const {
    RECT inner = InnerRect();
    // Example: content 500 high in an inner rectangle 300 high gives 200; content that fits gives
    // 0.
    return std::max(0, m_contentHeight - static_cast<int>(inner.bottom - inner.top));
}

bool CContainerUI::ScrollBy(int dy) {
    if (!m_vscroll) return false;
    // Clamped to [0, range]. Example: offset 150, dy 100, range 200 gives 200; a second call then
    // returns false.
    int target = std::max(0, std::min(m_scrollY + dy, GetScrollRange()));
    if (target == m_scrollY) return false;
    m_scrollY = target;
    // Laying out again on the same rectangle moves the children, because the line layouts start at
    // inner.top minus m_scrollY.
    SetPos(m_rcItem);
    if (m_manager) m_manager->NeedUpdate();
    Invalidate();
    return true;
}

void CContainerUI::SetManager(CPaintManagerUI* manager, CControlUI* parent, bool init) {
    CControlUI::SetManager(manager, parent, init);
    // Children get this container as their parent, whatever parent the container itself was given.
    for (CControlUI* item : m_items) item->SetManager(manager, this, init);
}

void CContainerUI::SetAttribute(LPCTSTR name, LPCTSTR value) {
    const std::wstring key(name);
    // These are parse-time settings: unlike SetInset and SetChildPadding, they ask for no new
    // layout.
    if (key == L"inset") m_inset = util::ParseRect(value);
    else if (key == L"childpadding") m_childPadding = _wtoi(value);
    else if (key == L"vscrollbar") m_vscroll = util::ParseBool(value);
    else CControlUI::SetAttribute(name, value);
}

RECT CContainerUI::InnerRect() const {
    return RECT{m_rcItem.left + m_inset.left, m_rcItem.top + m_inset.top, m_rcItem.right - m_inset.right,
                m_rcItem.bottom - m_inset.bottom};
}

// The float position is relative to the container's top-left corner, ignoring inset and scroll.
// Example: pos (10,20,110,60) in a container at (100,200) gives (110,220,210,260).
void CContainerUI::PlaceFloat(CControlUI* child) {
    RECT pos = child->GetFloatPos();
    child->SetPos(RECT{m_rcItem.left + pos.left, m_rcItem.top + pos.top, m_rcItem.left + pos.right,
                       m_rcItem.top + pos.bottom},
                  false);
}

// Every visible, non-floating child fills the inner rectangle less its own padding, so the
// children overlap one another.
void CContainerUI::SetPos(RECT rc, bool needInvalidate) {
    CControlUI::SetPos(rc, needInvalidate);
    RECT inner = InnerRect();
    for (CControlUI* item : m_items) {
        if (item->IsFloat()) {
            PlaceFloat(item);
        } else if (item->IsVisible()) {
            RECT pad = item->GetPadding();
            item->SetPos(RECT{inner.left + pad.left, inner.top + pad.top, inner.right - pad.right,
                              inner.bottom - pad.bottom},
                         false);
        }
    }
}

void CContainerUI::LayOutInLine(bool vertical) {
    // Along the line: fixed sizes first, what is left is shared by the children without one.
    // Across it: the fixed size, else the whole inner rectangle less the padding.
    RECT inner = InnerRect();
    const SIZE available = {inner.right - inner.left, inner.bottom - inner.top};
    const int length = vertical ? available.cy : available.cx;
    auto along = [vertical](SIZE size) { return static_cast<int>(vertical ? size.cy : size.cx); };
    auto paddingAlong = [vertical](RECT pad) { return static_cast<int>(vertical ? pad.top + pad.bottom : pad.left + pad.right); };
    int fixedTotal = 0, stretchCount = 0, shown = 0;
    for (CControlUI* item : m_items) {
        if (item->IsFloat() || !item->IsVisible()) continue;
        // A size of 0 along the line marks a child that stretches; its padding still counts as
        // fixed.
        SIZE size = item->EstimateSize(available);
        fixedTotal += paddingAlong(item->GetPadding()) + along(size);
        if (along(size) == 0) ++stretchCount;
        ++shown;
    }
    // One childpadding gap between each pair of shown children.
    if (shown > 1) fixedTotal += m_childPadding * (shown - 1);
    // Only a vertical line scrolls, and only when nothing in it stretches.
    const bool overflow = vertical && m_vscroll && stretchCount == 0 && fixedTotal > length;
    // The bar's strip narrows the children's width, but the EstimateSize calls still get the full
    // available size.
    if (overflow) inner.right -= kScrollBarWidth;
    // In a horizontal line the content height equals the view height, so GetScrollRange stays 0.
    m_contentHeight = vertical ? fixedTotal : available.cy;
    // The offset is pulled back into range when content shrinks, and reset when nothing overflows.
    m_scrollY = overflow ? std::min(m_scrollY, fixedTotal - length) : 0;
    // Example: length 300, fixedTotal 100, two stretchers gives 100 each. Integer division drops
    // remainder pixels, and fixed content longer than the line gives 0.
    const int stretch = stretchCount ? std::max(0, (length - fixedTotal) / stretchCount) : 0;
    int at = (vertical ? inner.top : inner.left) - m_scrollY;
    for (CControlUI* item : m_items) {
        if (item->IsFloat()) {
            PlaceFloat(item);
            continue;
        }
        if (!item->IsVisible()) continue;
        SIZE size = item->EstimateSize(available);
        RECT pad = item->GetPadding();
        if (vertical) {
            // A width of 0 across the line means the full inner width less padding.
            int width = size.cx ? size.cx : inner.right - inner.left - pad.left - pad.right;
            int height = size.cy ? size.cy : stretch;
            item->SetPos(RECT{inner.left + pad.left, at + pad.top, inner.left + pad.left + width, at + pad.top + height}, false);
            // The advance covers the child's padding, its height and the gap.
            at += pad.top + height + pad.bottom + m_childPadding;
        } else {
            int width = size.cx ? size.cx : stretch;
            int height = size.cy ? size.cy : inner.bottom - inner.top - pad.top - pad.bottom;
            item->SetPos(RECT{at + pad.left, inner.top + pad.top, at + pad.left + width, inner.top + pad.top + height}, false);
            at += pad.left + width + pad.right + m_childPadding;
        }
    }
}

CControlUI* CContainerUI::FindControl(LPCTSTR name) {
    if (m_name == name) return this;
    return FindSubControl(name);
}

CControlUI* CContainerUI::FindControlAt(POINT pt) {
    // Children are searched last to first, so the one painted on top wins. The container answers
    // for itself only when it takes the mouse.
    if (!m_visible || !PtInRect(&m_rcItem, pt)) return nullptr;
    for (auto it = m_items.rbegin(); it != m_items.rend(); ++it) {
        // Pages a tab is not showing cannot be hit.
        if (!IsChildShown(*it)) continue;
        if (CControlUI* found = (*it)->FindControlAt(pt)) return found;
    }
    return m_mouse ? this : nullptr;
}

void CContainerUI::DoPaint(HDC hdc, const RECT& rcPaint) {
    // Intersect stores the overlap in m_rcPaint; with no overlap nothing is painted, children
    // included.
    if (!util::Intersect(m_rcPaint, rcPaint, m_rcItem)) return;
    CControlUI::DoPaint(hdc, rcPaint);
    RECT clip = m_rcPaint;
    // The clip keeps scrolled children inside the container; it is saved and restored so the
    // caller's clip region comes back.
    int saved = SaveDC(hdc);
    IntersectClipRect(hdc, clip.left, clip.top, clip.right, clip.bottom);
    for (CControlUI* item : m_items) {
        if (!item->IsVisible() || !IsChildShown(item)) continue;
        item->DoPaint(hdc, clip);
    }
    RestoreDC(hdc, saved);
    // The bar is painted after the children and outside the saved clip, so it lies over them.
    PaintScrollBar(hdc);
}

void CContainerUI::DoEvent(TEventUI& event) {
    // One wheel notch of 120 gives dy -60: wheel up moves toward the top. If nothing moved, the
    // base class passes the wheel on to the parent.
    if (event.Type == UIEVENT_SCROLLWHEEL && ScrollBy(-GET_WHEEL_DELTA_WPARAM(event.wParam) / 2)) return;
    CControlUI::DoEvent(event);
}

void CContainerUI::PaintScrollBar(HDC hdc) {
    RECT inner = InnerRect();
    const int view = inner.bottom - inner.top;
    // Nothing is drawn when scrolling is off, the content fits, or the view has no height.
    if (!m_vscroll || m_contentHeight <= view || view <= 0) return;
    // The thumb is proportional to view over content, at least 20 pixels. Example: view 300,
    // content 600 gives 150.
    int thumb = std::max(20, view * view / m_contentHeight);
    // Example: view 300, thumb 150, offset 150 of range 300 puts the thumb 75 pixels below
    // inner.top.
    int top = inner.top + (view - thumb) * m_scrollY / std::max(1, GetScrollRange());
    RECT bar = {inner.right - kScrollBarWidth + 1, top, inner.right - 1, top + thumb};
    CRenderEngine::DrawColor(hdc, bar, 0x80A0A0A0);
}

LPCTSTR CVerticalLayoutUI::GetClass() const { return L"VerticalLayoutUI"; }

LPVOID CVerticalLayoutUI::GetInterface(LPCTSTR name) {
    if (lstrcmpW(name, L"VerticalLayout") == 0) return this;
    return CContainerUI::GetInterface(name);
}

void CVerticalLayoutUI::SetPos(RECT rc, bool needInvalidate) {
    CControlUI::SetPos(rc, needInvalidate);
    LayOutInLine(true);
}

LPCTSTR CHorizontalLayoutUI::GetClass() const { return L"HorizontalLayoutUI"; }

LPVOID CHorizontalLayoutUI::GetInterface(LPCTSTR name) {
    if (lstrcmpW(name, L"HorizontalLayout") == 0) return this;
    return CContainerUI::GetInterface(name);
}

void CHorizontalLayoutUI::SetPos(RECT rc, bool needInvalidate) {
    CControlUI::SetPos(rc, needInvalidate);
    LayOutInLine(false);
}

LPCTSTR CTabLayoutUI::GetClass() const { return L"TabLayoutUI"; }

LPVOID CTabLayoutUI::GetInterface(LPCTSTR name) {
    if (lstrcmpW(name, L"TabLayout") == 0) return this;
    return CContainerUI::GetInterface(name);
}

bool CTabLayoutUI::SelectItem(int index) {
    if (index < 0 || index >= GetCount()) return false;
    // Choosing the current page succeeds without a new layout.
    if (index == m_curSel) return true;
    m_curSel = index;
    if (m_manager) {
        // Without a manager the page is placed at the next layout.
        SetPos(m_rcItem, false);
        m_manager->NeedUpdate();
    }
    Invalidate();
    return true;
}

bool CTabLayoutUI::IsChildShown(const CControlUI* child) const {
    // A negative or out-of-range selection shows no child at all.
    return m_curSel >= 0 && m_curSel < GetCount() && m_items[static_cast<size_t>(m_curSel)] == child;
}

void CTabLayoutUI::SetAttribute(LPCTSTR name, LPCTSTR value) {
    // Stored as given. GetItemAt returns null for an out-of-range index, so SetPos then places no
    // page.
    if (lstrcmpW(name, L"selectedid") == 0) m_curSel = _wtoi(value);
    else CContainerUI::SetAttribute(name, value);
}

// Only the selected page is placed; the other pages keep their old rectangles until they are
// selected.
void CTabLayoutUI::SetPos(RECT rc, bool needInvalidate) {
    CControlUI::SetPos(rc, needInvalidate);
    RECT inner = InnerRect();
    CControlUI* page = GetItemAt(m_curSel);
    if (!page) return;
    if (page->IsFloat()) {
        PlaceFloat(page);
        return;
    }
    RECT pad = page->GetPadding();
    page->SetPos(RECT{inner.left + pad.left, inner.top + pad.top, inner.right - pad.right,
                      inner.bottom - pad.bottom},
                 false);
}

}  // namespace DuiLib
