// The comparison window's arithmetic: zoom steps, fitting and centring, turning, the picture
// cap, paging and the page titles.
#include <gtest/gtest.h>

#include <vector>

#include "CompareGeometry.h"

using namespace compare;

namespace {

// Applies ZoomStep steps times from start and records the side after each step, checking that a
// square stays square at every step.
std::vector<int> Sides(SIZE start, bool zoomIn, int steps) {
    std::vector<int> sides;
    SIZE size = start;
    for (int i = 0; i < steps; ++i) {
        size = ZoomStep(size, zoomIn);
        EXPECT_EQ(size.cx, size.cy);
        sides.push_back(size.cx);
    }
    return sides;
}

}  // namespace

TEST(CompareGeometry, ZoomingInTruncatesEveryStep) {
    // Each step multiplies the previous, already truncated, side by 1.1: 100 gives 110, 121, then
    // 133.1 becomes 133, 146.3 becomes 146, 160.6 becomes 160, and so on.
    EXPECT_EQ(Sides({100, 100}, true, 10), (std::vector<int>{110, 121, 133, 146, 160, 176, 193, 212, 233, 256}));
}

TEST(CompareGeometry, ZoomingOutStopsOnceASideIsNotAbove50) {
    // Shrinking by 0.9: 100 gives 90, 81, then 72.9 becomes 72, 64.8 becomes 64, 57.6 becomes 57,
    // 51.3 becomes 51, and 45.9 becomes 45; 51 is still above 50 so it shrinks once more, while 45
    // is not, so the last two steps leave 45.
    EXPECT_EQ(Sides({100, 100}, false, 9), (std::vector<int>{90, 81, 72, 64, 57, 51, 45, 45, 45}));
    // One side at 50 is enough to stop.
    SIZE narrow = ZoomStep({50, 400}, false);
    EXPECT_EQ(narrow.cx, 50);
    EXPECT_EQ(narrow.cy, 400);
}

TEST(CompareGeometry, ZoomingInStopsBeforeTheSizesOverflow) {
    SIZE size = {100, 100};
    // After 400 steps 1.1 to the 400th power would overflow; the side must stay at or below
    // kMaxZoomSide, yet within one step of it.
    for (int i = 0; i < 400; ++i) size = ZoomStep(size, true);
    EXPECT_LE(size.cx, kMaxZoomSide);
    EXPECT_GT(size.cx, kMaxZoomSide / 1.1 - 1);
}

// FitSize scales by the smaller of the two ratios and only when the picture is larger than the
// area. Example: 1000 by 1000 in 700 by 500 uses 0.5 and gives 500 by 500; 333 by 1000 in 1000 by
// 999 uses 0.999 in float, and 332.667 is truncated to 332.
TEST(CompareGeometry, FitShrinksByTheSmallerRatioAndKeepsSmallPictures) {
    struct Case {
        SIZE picture, area, fitted;
    } cases[] = {
        {{400, 300}, {800, 600}, {400, 300}},   // smaller: unchanged
        {{800, 600}, {800, 600}, {800, 600}},   // exactly the area
        {{1600, 600}, {800, 600}, {800, 300}},  // too wide
        {{400, 1200}, {800, 600}, {200, 600}},  // too high
        {{1000, 1000}, {700, 500}, {500, 500}},
        {{333, 1000}, {1000, 999}, {332, 999}},  // truncated, single precision
        {{0, 0}, {800, 600}, {0, 0}},            // no picture
    };
    for (const Case& c : cases) {
        SIZE fitted = FitSize(c.picture, c.area);
        EXPECT_EQ(fitted.cx, c.fitted.cx) << c.picture.cx << "x" << c.picture.cy;
        EXPECT_EQ(fitted.cy, c.fitted.cy) << c.picture.cx << "x" << c.picture.cy;
    }
}

// Padding is half the leftover room, truncated and clamped at zero, on the left and top only: 801
// minus 400 is 401, halved to 200.
TEST(CompareGeometry, CentringPaddingIsHalfTheRoomLeftAndNeverNegative) {
    struct Case {
        SIZE available, control;
        LONG left, top;
    } cases[] = {
        {{800, 600}, {400, 300}, 200, 150},
        {{801, 601}, {400, 300}, 200, 150},  // truncated
        {{800, 600}, {1000, 300}, 0, 150},   // wider than the room
        {{800, 600}, {1000, 900}, 0, 0},
    };
    for (const Case& c : cases) {
        RECT padding = CentringPadding(c.available, c.control);
        EXPECT_EQ(padding.left, c.left);
        EXPECT_EQ(padding.top, c.top);
        EXPECT_EQ(padding.right, 0);
        EXPECT_EQ(padding.bottom, 0);
    }
}

// The scroll point is in and out: where the picture fits, it is centred and its scroll is reset to
// 0; where it is larger, the scroll is clamped to between 0 and the overflow and the padding is
// minus the scroll. Example: 1000 by 900 in 800 by 600 with 500,400 keeps 200,300 and pads by
// -200,-300.
TEST(CompareGeometry, ALargerPictureMovesByItsScrollOffsetKeptWithinTheOverflow) {
    struct Case {
        SIZE available, control;
        POINT scroll;
        LONG left, top;
        POINT kept;
    } cases[] = {
        {{800, 600}, {400, 300}, {50, 50}, 200, 150, {0, 0}},     // fits: centred, no scrolling
        {{800, 600}, {1000, 300}, {50, 50}, -50, 150, {50, 0}},   // wider only
        {{800, 600}, {1000, 900}, {500, 400}, -200, -300, {200, 300}},  // past the end: the last part
        {{800, 600}, {1000, 900}, {-40, -1}, 0, 0, {0, 0}},       // before the start
    };
    for (const Case& c : cases) {
        POINT scroll = c.scroll;
        RECT padding = PicturePadding(c.available, c.control, scroll);
        EXPECT_EQ(padding.left, c.left);
        EXPECT_EQ(padding.top, c.top);
        EXPECT_EQ(scroll.x, c.kept.x);
        EXPECT_EQ(scroll.y, c.kept.y);
    }
}

// NextRotation counts quarter turns from 0 to 3 and wraps back to 0 after the fourth.
TEST(CompareGeometry, FourTurnsComeBackToTheStart) {
    int rotation = 0;
    std::vector<int> seen;
    for (int i = 0; i < 4; ++i) seen.push_back(rotation = NextRotation(rotation));
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 0}));
}

// A larger side is brought down to 9000 and the other side is scaled by the same factor: 12000 by
// 3000 uses 0.75 and gives 9000 by 2250; sides of 9000 or less are kept, so 9000 by 100 stays.
TEST(CompareGeometry, PicturesAreCappedAt9000AKeepingTheirProportions) {
    struct Case {
        float width, height;
        SIZE capped;
    } cases[] = {
        {12000, 3000, {9000, 2250}}, {3000, 12000, {2250, 9000}}, {9000, 9000, {9000, 9000}},
        {9000, 100, {9000, 100}},    {9001, 9001, {9000, 9000}},  {640, 480, {640, 480}},
    };
    for (const Case& c : cases) {
        SIZE capped = CappedPictureSize(c.width, c.height);
        EXPECT_EQ(capped.cx, c.capped.cx) << c.width << "x" << c.height;
        EXPECT_EQ(capped.cy, c.capped.cy) << c.width << "x" << c.height;
    }
}

// The width is the larger of the two (320 against 300) and the height is their sum, 200 plus 190,
// which is 390.
TEST(CompareGeometry, TheJoinedCardIsAsWideAsTheWiderSideAndAsHighAsBoth) {
    SIZE joined = JoinedCardSize({300, 200}, {320, 190});
    EXPECT_EQ(joined.cx, 320);
    EXPECT_EQ(joined.cy, 390);
    joined = JoinedCardSize({330, 200}, {320, 190});
    EXPECT_EQ(joined.cx, 330);
}

// StepPage keeps the index between 0 and count minus 1, and -1 with no pages stays -1; up shows
// only after the first page and next only before the last, so a single page shows neither button.
TEST(CompareGeometry, PagesStepWithinTheirCountAndTheButtonsFollow) {
    struct Case {
        int index, count;
        bool forward;
        int next;
        bool up, down;
    } cases[] = {
        {-1, 0, true, -1, false, false},  // no pages: nothing shown, no buttons
        {-1, 1, true, 0, false, false},   // one page
        {-1, 3, true, 0, false, true},    // first page
        {0, 3, true, 1, true, true},      // middle
        {1, 3, true, 2, true, false},     // last
        {2, 3, true, 2, true, false},     // stays on the last
        {2, 3, false, 1, true, true},
        {0, 3, false, 0, false, true},    // stays on the first
        {0, 2, true, 1, true, false},     // two pages: the buttons swap
        {1, 2, false, 0, false, true},
    };
    for (const Case& c : cases) {
        const int next = StepPage(c.index, c.count, c.forward);
        EXPECT_EQ(next, c.next) << c.index << " of " << c.count;
        PageButtons buttons = PageButtonState(next, c.count);
        EXPECT_EQ(buttons.up, c.up) << c.index << " of " << c.count;
        EXPECT_EQ(buttons.next, c.down) << c.index << " of " << c.count;
    }
}

// A width is allowed only above 250 and only when more than 350 remains: 1366 minus 1015 leaves
// 351 and is allowed, while 1016 leaves exactly 350 and is not.
TEST(CompareGeometry, TheSidebarStaysWiderThan250AndLeaves350ForThePicture) {
    EXPECT_FALSE(SidebarWidthAllowed(250, 1366));
    EXPECT_TRUE(SidebarWidthAllowed(251, 1366));
    EXPECT_TRUE(SidebarWidthAllowed(1015, 1366));
    EXPECT_FALSE(SidebarWidthAllowed(1016, 1366));
}

// The page suffix is added only when the extension is .pdf, in any case, and a directory's ".pdf"
// does not count. A PDF name longer than 20 UTF-16 units is cut to its first 20 plus "...",
// dropping the extension; in the emoji case cutting at 20 would split a surrogate pair, so the cut
// keeps 19.
TEST(CompareGeometry, TitlesNameTheFileAndAPdfPage) {
    struct Case {
        const wchar_t* file;
        int page, count;
        const wchar_t* title;
    } cases[] = {
        {L"C:\\in\\scan.png", 1, 1, L"对比：scan.png"},
        {L"C:\\in\\report.pdf", 2, 5, L"对比：report.pdf（第2页，共5页）"},
        {L"C:\\in\\REPORT.PDF", 1, 1, L"对比：REPORT.PDF（第1页，共1页）"},
        {L"C:\\in\\abcdefghijklmnopqrstuvw.pdf", 1, 3, L"对比：abcdefghijklmnopqrst...（第1页，共3页）"},
        {L"C:\\in\\abcdefghijklmnop.pdf", 1, 3, L"对比：abcdefghijklmnop.pdf（第1页，共3页）"},  // 20: not cut
        {L"C:\\in\\abcdefghijklmnopqrstuvw.png", 1, 1, L"对比：abcdefghijklmnopqrstuvw.png"},  // only PDFs are cut
        {L"C:\\in.pdf\\noext", 1, 1, L"对比：noext"},
        {L"C:\\in\\扫描件.pdf", 3, 12, L"对比：扫描件.pdf（第3页，共12页）"},
        {L"C:\\in\\abcdefghijklmnopqrs\U0001F600t.pdf", 1, 2, L"对比：abcdefghijklmnopqrs...（第1页，共2页）"},
    };
    for (const Case& c : cases) EXPECT_EQ(PageTitle(c.file, c.page, c.count), c.title);
}
