#include "MenuPlacement.h"

#include <algorithm>

namespace {

// One axis: the menu's start for a length at a point, between low and high. The side that was
// not asked for lies beyond the anchor's edges anchorLow and anchorHigh.
LONG Place(LONG at, LONG length, bool before, LONG anchorLow, LONG anchorHigh, LONG low, LONG high) {
    const LONG endBefore = before ? at : std::min(at, anchorLow);
    const LONG startAfter = before ? std::max(at, anchorHigh) : at;
    const bool roomBefore = endBefore - length >= low, roomAfter = startAfter + length <= high;
    // The preferred side, unless only the other one has room.
    if (before && !roomBefore && roomAfter) before = false;
    else if (!before && !roomAfter && roomBefore) before = true;
    const LONG start = before ? endBefore - length : startAfter;
    return std::max(low, std::min(start, high - length));
}

}  // namespace

RECT WorkAreaAt(POINT point) {
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof(monitor);
    if (!GetMonitorInfoW(MonitorFromPoint(point, MONITOR_DEFAULTTONEAREST), &monitor)) {
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &monitor.rcWork, 0);
    }
    return monitor.rcWork;
}

POINT MenuOrigin(POINT point, SIZE size, bool leftOfPoint, bool abovePoint, const RECT& anchor, const RECT& work) {
    // Sideways a menu only flips round the point, as a Windows menu with a vertical exclusion does.
    return {Place(point.x, size.cx, leftOfPoint, point.x, point.x, work.left, work.right),
            Place(point.y, size.cy, abovePoint, anchor.top, anchor.bottom, work.top, work.bottom)};
}
