/*
 * Size and position arithmetic for the comparison view, with no shared state: each function takes
 * sizes, offsets or indexes and returns new ones. Pictures are shrunk to fit or capped, then
 * centred by padding or shifted by a clamped scroll; zoom, rotation and page index move in bounded
 * steps, and the page title names the input file and, for PDFs, the page.
 */
#include "CompareGeometry.h"

#include <shlwapi.h>

#include <algorithm>

#include "TextConvert.h"
#include "TextUnits.h"

namespace compare {

SIZE FitSize(SIZE picture, SIZE area) {
    SIZE fitted = picture;
    if (picture.cx <= 0 || picture.cy <= 0) return fitted;
    // Only shrinks, by the smaller ratio so the aspect is kept: 800 × 600 into 400 × 400 gives rx
    // 0.5 and ry about 0.67, so the width fills and the height becomes 300. Empty sizes returned
    // above keep the divisions off zero.
    if (picture.cx > area.cx || picture.cy > area.cy) {
        const float rx = static_cast<float>(area.cx) / static_cast<float>(picture.cx);
        const float ry = static_cast<float>(area.cy) / static_cast<float>(picture.cy);
        if (rx > ry) {
            fitted.cx = static_cast<LONG>(static_cast<float>(picture.cx) * ry);
            fitted.cy = area.cy;
        } else {
            fitted.cx = area.cx;
            fitted.cy = static_cast<LONG>(static_cast<float>(picture.cy) * rx);
        }
    }
    return fitted;
}

RECT CentringPadding(SIZE available, SIZE control) {
    const LONG left = (available.cx - control.cx) / 2;
    const LONG top = (available.cy - control.cy) / 2;
    // Spare room is split evenly and an axis where the control is larger gets 0: available 500 ×
    // 300, control 300 × 400 gives left 100, top 0.
    return RECT{std::max<LONG>(left, 0), std::max<LONG>(top, 0), 0, 0};
}

RECT PicturePadding(SIZE available, SIZE control, POINT& scroll) {
    RECT padding = CentringPadding(available, control);
    const LONG overflowX = std::max<LONG>(control.cx - available.cx, 0);
    const LONG overflowY = std::max<LONG>(control.cy - available.cy, 0);
    // The scroll is clamped to 0 through the overflow and written back, and an overflowing axis is
    // shifted by it: area 400, control 600, scroll 250 becomes 200 with padding.left -200.
    scroll.x = std::min(std::max<LONG>(scroll.x, 0), overflowX);
    scroll.y = std::min(std::max<LONG>(scroll.y, 0), overflowY);
    if (overflowX > 0) padding.left = -scroll.x;
    if (overflowY > 0) padding.top = -scroll.y;
    return padding;
}

SIZE ZoomStep(SIZE size, bool zoomIn) {
    // Double factors: the steps are truncated, and single precision would lose a pixel
    // (100 × 0.9f gives 89).
    if (zoomIn) {
        const double width = size.cx * 1.1, height = size.cy * 1.1;
        // A step past kMaxZoomSide is refused whole, returning the size unchanged.
        if (width > kMaxZoomSide || height > kMaxZoomSide) return size;
        return SIZE{static_cast<LONG>(width), static_cast<LONG>(height)};
    }
    // Zoom out stops only once a side is 50 or less, so 55 still steps to 49.
    if (size.cx > 50 && size.cy > 50) return SIZE{static_cast<LONG>(size.cx * 0.9), static_cast<LONG>(size.cy * 0.9)};
    return size;
}

// Cycles 0, 1, 2, 3, 0; any value of 3 or more goes to 0.
int NextRotation(int rotation) { return rotation >= 3 ? 0 : rotation + 1; }

SIZE CappedPictureSize(float width, float height) {
    // The longer side becomes kMaxPictureSide and the other keeps the ratio, truncated on return;
    // a picture twice as wide as high ends at the cap by half the cap.
    if (std::max(width, height) > kMaxPictureSide) {
        if (height > width) {
            width = width * kMaxPictureSide / height;
            height = kMaxPictureSide;
        } else {
            height = kMaxPictureSide / width * height;
            width = kMaxPictureSide;
        }
    }
    return SIZE{static_cast<LONG>(width), static_cast<LONG>(height)};
}

// Stacks front above back: 300 × 200 and 320 × 190 give 320 × 390.
SIZE JoinedCardSize(SIZE front, SIZE back) { return SIZE{std::max(front.cx, back.cx), front.cy + back.cy}; }

int StepPage(int index, int count, bool forward) {
    // Stops at either end rather than wrapping; with count 0 or 1 the index never moves forward.
    if (forward) return index < count - 1 ? index + 1 : index;
    return index > 0 ? index - 1 : index;
}

PageButtons PageButtonState(int index, int count) {
    // The first flag is false at or before the first page, the second at or after the last, and
    // fewer than two pages clear both; index 0 of 3 gives false, true.
    if (count < 2) return {false, false};
    if (index <= 0) return {false, true};
    if (index >= count - 1) return {true, false};
    return {true, true};
}

bool SidebarWidthAllowed(int width, int windowWidth) {
    // Both bounds are strict, so a width of exactly kMinSidebarWidth is refused.
    return width > kMinSidebarWidth && width < windowWidth - kMinPictureRoom;
}

std::wstring PageTitle(const std::wstring& inputFile, int page, int pageCount) {
    std::wstring name = PathFindFileNameW(inputFile.c_str());
    const size_t dot = name.rfind(L'.');
    // The extension is compared without regard to case, so .PDF counts; a name with no dot is
    // never a PDF.
    const bool pdf = dot != std::wstring::npos && lstrcmpiW(name.c_str() + dot, L".pdf") == 0;
    if (!pdf) return L"对比：" + name;
    // Only PDF names are cut, to 20 units by CutToUnits with ... after; the page number is printed
    // exactly as passed.
    if (name.size() > 20) name = CutToUnits(name, 20) + L"...";
    return L"对比：" + name + L"（第" + Int64ToWString(page) + L"页，共" + Int64ToWString(pageCount) + L"页）";
}

}  // namespace compare
