/*
 * Pure rectangle and text helpers for the screenshot tool, kept apart from the window code.
 */
#include "SelectionGeometry.h"

#include <algorithm>
#include <cwchar>

namespace screenshot {

RECT UniteDisplays(const std::vector<RECT>& displays) {
    RECT united = {0, 0, 0, 0};
    for (const RECT& display : displays) {
        RECT next;
        // UnionRect ignores an empty rectangle, so the zero start adds nothing. {0,0,1920,1080}
        // and {-1280,0,0,1024} unite to {-1280,0,1920,1080}, and an empty list stays all zeros.
        UnionRect(&next, &united, &display);
        united = next;
    }
    return united;
}

bool DragSelection(POINT start, POINT cursor, RECT& selection) {
    if (std::abs(cursor.x - start.x) <= 2 && std::abs(cursor.y - start.y) <= 2) return false;
    selection = RECT{std::min(start.x, cursor.x), std::min(start.y, cursor.y), std::max(start.x, cursor.x),
                     std::max(start.y, cursor.y)};
    return true;
}

POINT SizeLabelOrigin(const RECT& selection) {
    // The label goes above the selection when 30 pixels fit over it; otherwise it sits 3 pixels in
    // at the window's top edge. A top of 50 gives y 20, and a top of 10 gives y 0.
    if (selection.top >= 30) return POINT{selection.left, selection.top - 30};
    return POINT{selection.left + 3, 0};
}

std::wstring SizeLabelText(const RECT& selection) {
    wchar_t text[260];
    // For example, {10,20,110,70} gives "100*50".
    std::swprintf(text, 260, L"%d*%d", static_cast<int>(selection.right - selection.left),
                  static_cast<int>(selection.bottom - selection.top));
    return text;
}

}  // namespace screenshot
