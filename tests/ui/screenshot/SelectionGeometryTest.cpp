// The screenshot tool's arithmetic: the virtual desktop, the dragged rectangle and its label.
#include <gtest/gtest.h>

#include "SelectionGeometry.h"

using namespace screenshot;

namespace {

// Checks each edge on its own, so a failure names the edge that is wrong instead of only reporting
// that the rectangles differ.
void ExpectRect(const RECT& actual, LONG left, LONG top, LONG right, LONG bottom) {
    EXPECT_EQ(actual.left, left);
    EXPECT_EQ(actual.top, top);
    EXPECT_EQ(actual.right, right);
    EXPECT_EQ(actual.bottom, bottom);
}

}  // namespace

TEST(SelectionGeometry, TheDesktopUnitesEveryDisplay) {
    ExpectRect(UniteDisplays({{0, 0, 1920, 1080}, {1920, 0, 3840, 1080}}), 0, 0, 3840, 1080);
    // The second display lies left of the first and lower, so the union takes the smallest left
    // (-1280), the smallest top (0 from the first) and the largest right and bottom (1920, 1124).
    ExpectRect(UniteDisplays({{0, 0, 1920, 1080}, {-1280, 100, 0, 1124}}), -1280, 0, 1920, 1124);
    ExpectRect(UniteDisplays({{0, 0, 1366, 768}}), 0, 0, 1366, 768);
    // With no displays at all the union stays an all-zero rectangle and does not fail.
    ExpectRect(UniteDisplays({}), 0, 0, 0, 0);
}

TEST(SelectionGeometry, ADragSpansANormalisedRectangleOnceItLeavesTheTwoPixelZone) {
    struct Case {
        POINT start, cursor;
        bool moved;
        RECT selection;
    } cases[] = {
        {{100, 200}, {50, 400}, true, {50, 200, 100, 400}},
        {{50, 400}, {100, 200}, true, {50, 200, 100, 400}},
        {{100, 200}, {102, 198}, false, {}},  // within 2 pixels both ways
        {{100, 200}, {98, 202}, false, {}},
        {{100, 200}, {103, 200}, true, {100, 200, 103, 200}},  // one way is enough
        {{100, 200}, {100, 197}, true, {100, 197, 100, 200}},
    };
    // Movement counts once either distance exceeds 2 pixels: a move from (100,200) to (102,198)
    // stays inside the zone, while (103,200) leaves it through x alone; the corners are then
    // sorted, so dragging up-left gives the same rectangle as dragging down-right.
    for (const Case& c : cases) {
        // Filled with -1 so the test can tell that a drag still inside the zone leaves the output
        // untouched.
        RECT selection = {-1, -1, -1, -1};
        EXPECT_EQ(DragSelection(c.start, c.cursor, selection), c.moved) << c.cursor.x << "," << c.cursor.y;
        if (c.moved) ExpectRect(selection, c.selection.left, c.selection.top, c.selection.right, c.selection.bottom);
        else ExpectRect(selection, -1, -1, -1, -1);
    }
}

TEST(SelectionGeometry, TheSizeLabelSitsAboveTheSelectionOrAtTheTopOfTheScreen) {
    struct Case {
        RECT selection;
        POINT origin;
    } cases[] = {
        {{40, 100, 90, 200}, {40, 70}},
        {{40, 30, 90, 200}, {40, 0}},
        {{40, 29, 90, 200}, {43, 0}},
        {{40, 10, 90, 200}, {43, 0}},
        {{-300, 0, 90, 200}, {-297, 0}},
    };
    // The label goes 30 pixels above the selection at its left edge (top 100 gives y 70); if that
    // would be above 0 it is pinned to y 0, and from top 29 downward it also moves 3 pixels right
    // (left 40 gives x 43, left -300 gives -297).
    for (const Case& c : cases) {
        POINT origin = SizeLabelOrigin(c.selection);
        EXPECT_EQ(origin.x, c.origin.x) << c.selection.top;
        EXPECT_EQ(origin.y, c.origin.y) << c.selection.top;
    }
}

TEST(SelectionGeometry, TheSizeLabelShowsWidthTimesHeight) {
    // Width is right minus left and height is bottom minus top, so -1920..1920 by 0..1080 reads
    // 3840*1080.
    EXPECT_EQ(SizeLabelText({50, 200, 100, 400}), L"50*200");
    EXPECT_EQ(SizeLabelText({0, 0, 0, 0}), L"0*0");
    EXPECT_EQ(SizeLabelText({-1920, 0, 1920, 1080}), L"3840*1080");
}
