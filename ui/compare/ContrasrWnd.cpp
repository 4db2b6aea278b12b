/*
 * Runs the comparison window. InitWindow reads the recognition job under its mutex and shows
 * either the joined ID-card picture with the first text, or the first page. Stepping between pages
 * first stores the edited text into the job's texts, then shows the new page's text, picture and
 * title. The picture's shown size lives in the control's fixed width and height: FitImage sets it
 * from the bitmap, Zoom and Rotate change it, and CenterImage recomputes the padding from the
 * window, the sidebar width and m_scroll. Fitting waits until the first WM_PAINT has been handled
 * (m_firstPaint), and mouse messages drive the splitter drag and the wheel scroll.
 */
#include "ContrasrWnd.h"

#include <windowsx.h>

#include <mutex>

#include "CompareGeometry.h"
#include "RecogCtrl.h"
#include "RotateImageUI.h"
#include "TextConvert.h"
#include "WindowCatalogue.h"

namespace {

// The job kind that shows one joined picture instead of pages; for it ShowPage returns at once, so
// the page buttons change nothing.
constexpr int kIdCardKind = 4;
// The sidebar's left edge can be grabbed this many pixels to its right.
constexpr int kSplitterGrip = 5;

// A null handle, or one GetObjectW cannot read, gives 0 by 0.
SIZE BitmapSize(HBITMAP bitmap) {
    BITMAP info = {};
    if (!bitmap || GetObjectW(bitmap, sizeof(info), &info) == 0) return SIZE{0, 0};
    return SIZE{info.bmWidth, info.bmHeight};
}

}  // namespace

CContrasrWnd::CContrasrWnd() : CXMLWnd(kContrastWindow.layout) {}

// OnFinalMessage deletes the joined card too; DeleteJoinedCard clears the path, so the later call
// finds it empty and does nothing.
CContrasrWnd::~CContrasrWnd() { DeleteJoinedCard(); }

// The layout's "RotateImage" tag, compared without case, makes the picture control; every other
// class name goes to the base.
DuiLib::CControlUI* CContrasrWnd::CreateControl(LPCTSTR className) {
    if (lstrcmpiW(className, L"RotateImage") == 0) return new CRotateImageUI;
    return CXMLWnd::CreateControl(className);
}

void CContrasrWnd::InitWindow() {
    CenterWindow();
    DuiLib::CPaintManagerUI& manager = GetPaintManager();
    m_titleLab = manager.FindControl(L"titleLab");
    m_recoTxt = manager.FindControl(L"recoTxt");
    m_imageHor = manager.FindControl(L"imageHor");
    m_sidebar = manager.FindControl(L"vlSidebar");
    DuiLib::CControlUI* image = manager.FindControl(L"imageCont");
    // If the control is missing, m_imageCont stays null, and every picture method then returns
    // early.
    m_imageCont = image ? static_cast<CRotateImageUI*>(image->GetInterface(L"RotateImage")) : nullptr;
    m_upBtn = manager.FindControl(L"upBtn");
    m_nextBtn = manager.FindControl(L"nextBtn");
    if (m_upBtn) m_upBtn->SetVisible(false);

    std::shared_ptr<CRecogCtrl> job = CRecogCtrl::GetInstance();
    int kind = 0;
    {
        // The opening texts are copied under the same lock as the kind, so undo later gives back
        // the texts of this moment.
        std::lock_guard<std::recursive_mutex> lock(job->mutex);
        kind = job->kind;
        m_openingTexts = job->texts;
    }
    // Index 0 lets StoreText and RestoreText address texts[0]. The up button is already hidden and
    // next is hidden here, so no page stepping is offered.
    if (kind == kIdCardKind) {
        m_pageIndex = 0;
        if (ShowJoinedCard()) LoadImage(m_joinedCardPath);
        if (m_nextBtn) m_nextBtn->SetVisible(false);
        std::wstring text;
        {
            std::lock_guard<std::recursive_mutex> lock(job->mutex);
            if (!job->texts.empty()) text = job->texts.front();
        }
        ShowText(text);
    } else {
        // -1 means no page is shown yet, so StoreText skips it and ShowPage(true) steps to the
        // first page.
        m_pageIndex = -1;
        ShowPage(true);
    }
    // Posted rather than sent, so the maximise is handled by the message loop after InitWindow has
    // returned.
    PostMessage(WM_SYSCOMMAND, SC_MAXIMIZE, 0);
}

void CContrasrWnd::ShowPage(bool forward) {
    std::shared_ptr<CRecogCtrl> job = CRecogCtrl::GetInstance();
    // A unique_lock so that it can be released before the controls are updated. The mutex is
    // recursive, so StoreText locking it again on this thread does not block.
    std::unique_lock<std::recursive_mutex> lock(job->mutex);
    if (job->kind == kIdCardKind) return;
    // The page left keeps the text as the user leaves it; the output is written on closing.
    StoreText();
    const int count = static_cast<int>(job->items.size());
    // This must come after StoreText: the index moves here, and storing later would write the old
    // page's text into the new page's slot.
    m_pageIndex = compare::StepPage(m_pageIndex, count, forward);
    const compare::PageButtons buttons = compare::PageButtonState(m_pageIndex, count);
    if (m_upBtn) m_upBtn->SetVisible(buttons.up);
    if (m_nextBtn) m_nextBtn->SetVisible(buttons.next);

    ProgressItem item;
    // If the lookup fails, the old text and picture stay while the buttons already show the new
    // index; unique_lock releases the mutex on return.
    if (!job->GetItem(m_pageIndex, item)) return;
    // A page without a text of its own, when texts is shorter than items, shows an empty box.
    const std::wstring text = m_pageIndex < static_cast<int>(job->texts.size()) ? job->texts[m_pageIndex] : L"";
    const std::wstring inputFile = job->GetFile(item.fileIndex);
    // Everything needed has been copied, so the file loading and control updates below run without
    // holding the job's mutex.
    lock.unlock();

    ShowText(text);
    LoadImage(item.path);
    if (m_titleLab) m_titleLab->SetText(compare::PageTitle(inputFile, item.page, item.pageCount).c_str());
}

void CContrasrWnd::LoadImage(const std::wstring& path) {
    if (!m_imageCont) return;
    m_imageCont->SetImage(path);
    const SIZE size = BitmapSize(m_imageCont->GetBitmap());
    m_imageWidth = size.cx;
    m_imageHeight = size.cy;
    // Before the first paint the size is only recorded; WM_PAINT does the fitting later.
    if (!m_firstPaint) FitImage();
}

// For example, a 2000 by 1000 bitmap in a 1000 by 800 area scales by the smaller ratio 0.5 to 1000
// by 500, and is padded 0 left and 150 top.
void CContrasrWnd::FitImage() {
    if (!m_imageHor || !m_imageCont) return;
    const RECT& area = m_imageHor->GetPos();
    const SIZE room = {area.right - area.left, area.bottom - area.top};
    const SIZE fitted = compare::FitSize(SIZE{m_imageWidth, m_imageHeight}, room);
    // A newly fitted picture starts unscrolled, before CenterImage clamps and uses the offset.
    m_scroll = POINT{0, 0};
    m_imageCont->SetPadding(compare::CentringPadding(room, fitted));
    m_imageCont->SetFixedWidth(fitted.cx);
    m_imageCont->SetFixedHeight(fitted.cy);
    CenterImage();
}

// Across, the room is the window rectangle minus the sidebar width. Down, it is the window height
// minus the sidebar's top. PicturePadding may clamp m_scroll in place, so later wheel steps start
// from the clamped offset.
void CContrasrWnd::CenterImage() {
    if (!m_sidebar || !m_imageCont) return;
    const RECT& sidebar = m_sidebar->GetPos();
    // The width just set by a drag, which the sidebar's rectangle shows only after the next layout.
    const LONG sidebarWidth = m_sidebar->GetFixedWidth() > 0 ? m_sidebar->GetFixedWidth() : sidebar.right - sidebar.left;
    RECT window;
    GetWindowRect(m_hwnd, &window);
    const SIZE available = {(window.right - window.left) - sidebarWidth, (window.bottom - window.top) - sidebar.top};
    const SIZE control = {m_imageCont->GetFixedWidth(), m_imageCont->GetFixedHeight()};
    m_imageCont->SetPadding(compare::PicturePadding(available, control, m_scroll));
}

// One step of about a tenth, e.g. 1000 by 500 becomes 1100 by 550 in or 900 by 450 out. Zooming
// out leaves the size unchanged once a side is 50 or less.
void CContrasrWnd::Zoom(bool zoomIn) {
    if (!m_imageCont) return;
    const SIZE size = compare::ZoomStep(SIZE{m_imageCont->GetFixedWidth(), m_imageCont->GetFixedHeight()}, zoomIn);
    m_imageCont->SetFixedWidth(size.cx);
    m_imageCont->SetFixedHeight(size.cy);
    CenterImage();
}

// Swapping the fixed sides makes the control's box match the bitmap turned a quarter; m_imageWidth
// and m_imageHeight keep the unturned size.
void CContrasrWnd::Rotate() {
    if (!m_imageCont) return;
    const int width = m_imageCont->GetFixedWidth();
    m_imageCont->SetFixedWidth(m_imageCont->GetFixedHeight());
    m_imageCont->SetFixedHeight(width);
    m_imageCont->Rotate();
    CenterImage();
}

// The box ends a text at a NUL: the page shows, and comes back, whole without it.
void CContrasrWnd::ShowText(const std::wstring& text) {
    if (m_recoTxt) m_recoTxt->SetText(WithoutNuls(text).c_str());
}

// An index outside the job's texts (e.g. -1, before any page) stores nothing.
void CContrasrWnd::StoreText() {
    if (!m_recoTxt) return;
    std::shared_ptr<CRecogCtrl> job = CRecogCtrl::GetInstance();
    std::lock_guard<std::recursive_mutex> lock(job->mutex);
    if (m_pageIndex < 0 || m_pageIndex >= static_cast<int>(job->texts.size())) return;
    job->texts[m_pageIndex] = m_recoTxt->GetText().GetData();
}

// This only refills the box; the job's texts change when the page is next left or the window
// closed.
void CContrasrWnd::RestoreText() {
    if (m_pageIndex < 0 || m_pageIndex >= static_cast<int>(m_openingTexts.size())) return;
    ShowText(m_openingTexts[m_pageIndex]);
}

// The page buttons are compared by pointer and then go on to the base's Notify; the zoom, rotate
// and undo buttons, compared by name, stop here.
void CContrasrWnd::Notify(DuiLib::TNotifyUI& msg) {
    if (msg.sType == L"click" && msg.pSender) {
        const DuiLib::CDuiString name = msg.pSender->GetName();
        if (msg.pSender == m_upBtn) {
            ShowPage(false);
        } else if (msg.pSender == m_nextBtn) {
            ShowPage(true);
        } else if (name == L"shrinkBtn") {
            Zoom(false);
            return;
        } else if (name == L"blowUpBtn") {
            Zoom(true);
            return;
        } else if (name == L"rotateBtn") {
            Rotate();
            return;
        } else if (name == L"repealBtn") {
            RestoreText();
            return;
        }
    }
    CXMLWnd::Notify(msg);
}

// Returns true when the message is consumed here.
bool CContrasrWnd::OnMouseMove(WPARAM wParam, LPARAM lParam) {
    if (!m_sidebar) return false;
    // The position and button state the message carries: where the mouse was when it happened.
    const POINT cursor = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    const bool buttonDown = (wParam & MK_LBUTTON) != 0;
    const RECT& sidebar = m_sidebar->GetPos();
    if (buttonDown && m_splitterDrag) {
        SetCursor(LoadCursorW(nullptr, IDC_SIZEWE));
        RECT window;
        GetWindowRect(m_hwnd, &window);
        // The sidebar's right edge stays put, so its width is that edge minus the cursor: right at
        // 1600 and the cursor at 1200 give 400. A width SidebarWidthAllowed refuses leaves the
        // sidebar as it was, but the drag still takes the message.
        const int width = sidebar.right - cursor.x;
        if (compare::SidebarWidthAllowed(width, window.right - window.left)) {
            m_sidebar->SetFixedWidth(width);
            CenterImage();
        }
        return true;
    }
    // A move with the button up ends a drag whose button release arrived elsewhere.
    if (!buttonDown) m_splitterDrag = false;
    // The grip lies strictly inside the sidebar: with left at 1200, x from 1201 to 1204.
    if (cursor.y > sidebar.top && cursor.y < sidebar.bottom && cursor.x > sidebar.left &&
        cursor.x < sidebar.left + kSplitterGrip) {
        m_splitterHover = true;
        SetCursor(LoadCursorW(nullptr, IDC_SIZEWE));
        return true;
    }
    m_splitterHover = false;
    return false;
}

// The wheel message carries screen coordinates, converted here to the client coordinates of the
// control rectangles. It returns false, for the base to handle, outside the area or when the
// picture fits.
bool CContrasrWnd::OnMouseWheel(WPARAM wParam, LPARAM lParam) {
    if (!m_imageHor || !m_imageCont) return false;
    POINT cursor = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    ScreenToClient(m_hwnd, &cursor);
    const RECT& area = m_imageHor->GetPos();
    if (!PtInRect(&area, cursor)) return false;
    const bool overflowX = m_imageCont->GetFixedWidth() > area.right - area.left;
    const bool overflowY = m_imageCont->GetFixedHeight() > area.bottom - area.top;
    if (!overflowX && !overflowY) return false;
    // One notch of 120 forward gives -60. The offset moves across when the picture overflows
    // across and Shift is held, or when it overflows only across; otherwise it moves down.
    const int step = -GET_WHEEL_DELTA_WPARAM(wParam) / 2;
    if (overflowX && ((GET_KEYSTATE_WPARAM(wParam) & MK_SHIFT) || !overflowY)) m_scroll.x += step;
    else m_scroll.y += step;
    CenterImage();
    return true;
}

LRESULT CContrasrWnd::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_PAINT: {
            // The base paints first, and the first paint alone then fits the picture.
            LRESULT result = CXMLWnd::HandleMessage(msg, wParam, lParam);
            if (m_firstPaint) {
                m_firstPaint = false;
                FitImage();
            }
            return result;
        }
        case WM_SIZE:
            // Re-centres only, keeping the zoom, and still passes the message to the base.
            if (!m_firstPaint) CenterImage();
            break;
        case WM_CLOSE:
            // Every way of closing (the close button, Alt+F4, the system menu) keeps the page shown.
            StoreText();
            break;
        case WM_MOUSEMOVE:
            if (OnMouseMove(wParam, lParam)) return 0;
            break;
        case WM_LBUTTONDOWN:
            // A press while hovering the grip starts the drag and is kept from the base.
            if (m_splitterHover) {
                m_splitterDrag = true;
                return 0;
            }
            break;
        case WM_LBUTTONUP:
            m_splitterDrag = false;
            break;
        case WM_MOUSEWHEEL:
            if (OnMouseWheel(wParam, lParam)) return 0;
            break;
        default:
            break;
    }
    return CXMLWnd::HandleMessage(msg, wParam, lParam);
}

// The joined card's file is deleted when the window is done, before the base's own clean-up.
void CContrasrWnd::OnFinalMessage(HWND hwnd) {
    DeleteJoinedCard();
    CXMLWnd::OnFinalMessage(hwnd);
}
