#pragma once
// The arithmetic of the screenshot tool: the virtual desktop from the displays, the dragged
// rectangle and the place and text of its size label. Plain functions, checked without a window.
#include <windows.h>

#include <string>
#include <vector>

namespace screenshot {

// The union of the displays' rectangles (screen coordinates); empty for none.
RECT UniteDisplays(const std::vector<RECT>& displays);
// The rectangle spanned by the press point and the cursor, normalised; false while the cursor
// is within 2 pixels of the press point in both directions (the selection stays as it was).
bool DragSelection(POINT start, POINT cursor, RECT& selection);
// Top-left corner of the 100 × 27 label box: 30 pixels above the selection, or at the top of
// the screen 3 pixels right of its left edge when there is no room above.
POINT SizeLabelOrigin(const RECT& selection);
constexpr int kLabelWidth = 100;
constexpr int kLabelHeight = 27;
// "width*height" of the selection.
std::wstring SizeLabelText(const RECT& selection);

}  // namespace screenshot
