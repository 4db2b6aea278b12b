#pragma once
// Where a pop-up menu opens: beside a point, inside the work area of the monitor under it,
// flipped to the point's other side where its own side has no room, as Windows menus do.
#include <windows.h>

// The work area (without the taskbar) of the monitor under point, or of the nearest one.
RECT WorkAreaAt(POINT point);

// The top-left corner of a menu of size opened at point: right of the point, or ending at it
// when leftOfPoint; below the point, or ending at it when abovePoint. A side without room for
// the menu gives way to the other; with room on neither, the menu is kept inside work.
// A menu flipped up or down keeps clear of anchor, the button it opens from (the point alone
// for a menu opened at the cursor), as a Windows menu keeps clear of its exclusion rectangle:
// flipped above, it ends at the anchor's top edge, not at the point below it.
POINT MenuOrigin(POINT point, SIZE size, bool leftOfPoint, bool abovePoint, const RECT& anchor, const RECT& work);
