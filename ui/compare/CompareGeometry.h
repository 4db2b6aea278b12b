#pragma once
// The arithmetic of the comparison window: fitting, centring, zooming and turning the picture,
// moving between pages and the title of a page. Plain functions, so that they can be checked
// without a window.
#include <windows.h>

#include <string>

namespace compare {

// The picture's size within its area: a picture larger than the area in either direction is
// scaled down by the smaller ratio (single precision, truncated); a smaller one keeps its size.
SIZE FitSize(SIZE picture, SIZE area);
// Left and top padding that centre a control of that size in the available room: half the
// difference each, never negative. Right and bottom are 0.
RECT CentringPadding(SIZE available, SIZE control);
// The picture's padding in its area: centred along a direction where it fits; where it is
// larger, moved by the scroll offset, which is first kept within the part that overflows.
RECT PicturePadding(SIZE available, SIZE control, POINT& scroll);
// One zoom step: 1.1 times in; 0.9 times out while both sides are above 50, else unchanged.
// Enlarging stops at kMaxZoomSide, past which the sizes no longer fit the drawing arithmetic.
SIZE ZoomStep(SIZE size, bool zoomIn);
constexpr int kMaxZoomSide = 30000;
// Quarter turns clockwise, 0 to 3, after one more turn.
int NextRotation(int rotation);
// The size of a picture whose larger side is capped at 9000 pixels, keeping its proportions.
SIZE CappedPictureSize(float width, float height);
constexpr float kMaxPictureSide = 9000.0f;
// The joined ID-card picture: the wider side's width, both sides' heights.
SIZE JoinedCardSize(SIZE front, SIZE back);

// The page shown after a step forward or backward among count pages (index -1: none yet).
int StepPage(int index, int count, bool forward);
struct PageButtons {
    bool up;
    bool next;
};
PageButtons PageButtonState(int index, int count);
// Whether the sidebar may take that width in a window that wide (both limits excluded).
bool SidebarWidthAllowed(int width, int windowWidth);
constexpr int kMinSidebarWidth = 250;
constexpr int kMinPictureRoom = 350;

// "对比：" and the input's file name; for a PDF input also its page and page count, with a name
// longer than 20 characters cut to 20 and "...".
std::wstring PageTitle(const std::wstring& inputFile, int page, int pageCount);

}  // namespace compare
