#include "MenuPlacement.h"

#include <algorithm>

namespace {

// One axis: the menu's start for a length at a point, between low and high.
LONG Place(LONG at, LONG length, bool before, LONG low, LONG high) {
    const bool roomBefore = at - length >= low, roomAfter = at + length <= high;
    // The preferred side, unless only the other one has room.
    if (before && !roomBefore && roomAfter) before = false;
    else if (!before && !roomAfter && roomBefore) before = true;
    const LONG start = before ? at - length : at;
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

POINT MenuOrigin(POINT point, SIZE size, bool leftOfPoint, bool abovePoint, const RECT& work) {
    return {Place(point.x, size.cx, leftOfPoint, work.left, work.right),
            Place(point.y, size.cy, abovePoint, work.top, work.bottom)};
}
