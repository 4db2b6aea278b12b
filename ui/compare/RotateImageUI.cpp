/*
 * Draws one picture file as a GDI bitmap, stretched over the control's rectangle, with thin thumbs
 * where that rectangle overflows its parent's. SetImage and Rotate both rebuild the bitmap from
 * the stored path through MakeRotatedBitmap. That function loads the file with GDI+, turns it,
 * caps its size and redraws it on a 32-bit canvas. SetImage resets the turn to 0 and Rotate adds
 * one; the control's own size is left to the window.
 */
#include "RotateImageUI.h"

#include "ArgbCanvas.h"
#include "CompareGeometry.h"

using namespace Gdiplus::DllExports;

CRotateImageUI::~CRotateImageUI() = default;

LPCTSTR CRotateImageUI::GetClass() const { return L"RotateImageUI"; }

LPVOID CRotateImageUI::GetInterface(LPCTSTR name) {
    if (lstrcmpW(name, L"RotateImage") == 0) return this;
    return CControlUI::GetInterface(name);
}

void CRotateImageUI::PaintBkImage(HDC hdc) {
    BITMAP info = {};
    // With no bitmap, nothing is drawn, thumbs included.
    if (!m_bitmap || GetObjectW(m_bitmap.get(), sizeof(info), &info) == 0) return;
    const RECT source = {0, 0, info.bmWidth, info.bmHeight};
    const RECT noCorners = {0, 0, 0, 0};
    // The whole bitmap is stretched to m_rcItem, clipped to m_rcPaint, with no corner areas and
    // full opacity.
    DuiLib::CRenderEngine::DrawImage(hdc, m_bitmap.get(), m_rcItem, m_rcPaint, source, noCorners, true, 255);
    PaintScrollThumbs(hdc);
}

// For example, an item 2000 wide with 1000 visible, starting 500 right of the item's left: the
// thumb starts 500*1000/2000 = 250 in and is 1000*1000/2000 = 500 long.
void CRotateImageUI::PaintScrollThumbs(HDC hdc) {
    if (!m_parent) return;
    RECT visible;
    const RECT& area = m_parent->GetPos();
    if (!IntersectRect(&visible, &area, &m_rcItem)) return;
    const LONG width = m_rcItem.right - m_rcItem.left, height = m_rcItem.bottom - m_rcItem.top;
    const LONG shownWidth = visible.right - visible.left, shownHeight = visible.bottom - visible.top;
    constexpr LONG kThickness = 6;
    constexpr DWORD kThumbColour = 0x80A0A0A0;
    if (width > shownWidth) {
        const LONG left = visible.left + (visible.left - m_rcItem.left) * shownWidth / width;
        const RECT thumb = {left, visible.bottom - kThickness, left + shownWidth * shownWidth / width,
                            visible.bottom - 1};
        DuiLib::CRenderEngine::DrawColor(hdc, thumb, kThumbColour);
    }
    if (height > shownHeight) {
        const LONG top = visible.top + (visible.top - m_rcItem.top) * shownHeight / height;
        const RECT thumb = {visible.right - kThickness, top, visible.right - 1,
                            top + shownHeight * shownHeight / height};
        DuiLib::CRenderEngine::DrawColor(hdc, thumb, kThumbColour);
    }
}

void CRotateImageUI::SetImage(const std::wstring& path) {
    m_rotation = 0;
    // An unreadable file leaves a null bitmap, so the control paints nothing.
    m_bitmap.reset(MakeRotatedBitmap(path, 0));
    // A file written again under the same name must not come from the library's cache.
    if (m_manager) m_manager->RemoveImage(path.c_str(), false);
    // The path is kept because Rotate rebuilds from the file.
    m_imagePath = path;
    Invalidate();
}

// Each turn is made again from the file at the new total, so four turns give back the unturned
// bitmap; the rotation is recorded after the rebuild.
void CRotateImageUI::Rotate() {
    const int rotation = compare::NextRotation(m_rotation);
    m_bitmap.reset(MakeRotatedBitmap(m_imagePath, rotation));
    m_rotation = rotation;
    Invalidate();
}

HBITMAP MakeRotatedBitmap(const std::wstring& path, int rotation) {
    GpImagePtr image = LoadGpImage(path.c_str());
    if (!image) return nullptr;
    // The quarter turns are the first four rotate-flip values (no flip).
    GdipImageRotateFlip(image.get(), static_cast<Gdiplus::RotateFlipType>(rotation & 3));
    const SIZE turned = GpImageSize(image.get());
    // For example, 12000 by 6000 keeps its proportions as 9000 by 4500.
    const SIZE size = compare::CappedPictureSize(static_cast<float>(turned.cx), static_cast<float>(turned.cy));
    if (size.cx <= 0 || size.cy <= 0) return nullptr;

    ArgbCanvas canvas;
    if (!MakeArgbCanvas(size, canvas)) return nullptr;
    GdipSetCompositingQuality(canvas.graphics.get(), Gdiplus::CompositingQualityHighQuality);
    GdipSetSmoothingMode(canvas.graphics.get(), Gdiplus::SmoothingModeHighQuality);
    GdipDrawImageRectI(canvas.graphics.get(), image.get(), 0, 0, size.cx, size.cy);
    // The graphics are released before the canvas bitmap is converted to a GDI bitmap.
    canvas.graphics.reset();
    HBITMAP bitmap = nullptr;
    if (GdipCreateHBITMAPFromBitmap(canvas.Bitmap(), &bitmap, 0) != Gdiplus::Ok) return nullptr;
    return bitmap;
}
