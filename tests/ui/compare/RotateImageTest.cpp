// The turning picture: the bitmap that the control draws, turned and capped, and the control's
// identity towards the layout.
#include <gtest/gtest.h>

#include <vector>

#include "GdiplusHandles.h"
#include "RotateImageUI.h"
#include "TestEnv.h"
#include "TestFiles.h"
#include "TestPictures.h"

using testpictures::PictureKind;

namespace {

// Four distinct colours, one per quarter of the test picture, written as 0xRRGGBB so that they can
// be compared with Pixels::At, which drops the top byte.
constexpr unsigned kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kWhite = 0xFFFFFF;

// Holds a bitmap's pixels row by row from the top, so that pixel (x, y) sits at y * width + x; at
// width 40, pixel (2, 2) is entry 82.
struct Pixels {
    int width = 0, height = 0;
    std::vector<DWORD> data;  // top-down, 0x00RRGGBB
    unsigned At(int x, int y) const { return data[static_cast<size_t>(y) * width + x] & 0xFFFFFF; }
};

// Copies the bitmap into a 32-bit buffer; if GetObjectW fails, it returns a 0 x 0 Pixels with no
// data.
Pixels Read(HBITMAP bitmap) {
    Pixels pixels;
    BITMAP info = {};
    if (!GetObjectW(bitmap, sizeof(info), &info)) return pixels;
    pixels.width = info.bmWidth;
    pixels.height = info.bmHeight;
    pixels.data.resize(static_cast<size_t>(pixels.width) * pixels.height);
    BITMAPINFO format = {};
    format.bmiHeader.biSize = sizeof(format.bmiHeader);
    format.bmiHeader.biWidth = pixels.width;
    // A negative height asks GetDIBits for top-down rows, so row 0 is the picture's top edge, as
    // At assumes.
    format.bmiHeader.biHeight = -pixels.height;
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32;
    format.bmiHeader.biCompression = BI_RGB;
    HDC screen = GetDC(nullptr);
    // The result of GetDIBits is not checked; if it fails, the data stays all zeros and the colour
    // checks fail instead.
    GetDIBits(screen, bitmap, 0, static_cast<UINT>(pixels.height), pixels.data.data(), &format, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    return pixels;
}

class RotateImageTest : public ::testing::Test {
protected:
    GdiplusSession gdiplus;
    std::wstring work = testenv::WorkDir();
};

}  // namespace

TEST_F(RotateImageTest, EachTurnMovesTheQuartersClockwise) {
    const std::wstring path = work + L"\\quarters.png";
    // The 40 x 20 picture has red top left, green top right, blue bottom left and white bottom
    // right, as the unturned case shows.
    ASSERT_TRUE(testpictures::MakeQuarterPicture(path, PictureKind::Png, 40, 20, {kRed, kGreen, kBlue, kWhite}));
    struct Case {
        int rotation, width, height;
        unsigned topLeft, topRight, bottomLeft, bottomRight;
    } cases[] = {
        {0, 40, 20, kRed, kGreen, kBlue, kWhite},
        {1, 20, 40, kBlue, kRed, kWhite, kGreen},
        {2, 40, 20, kWhite, kBlue, kGreen, kRed},
        {3, 20, 40, kGreen, kWhite, kRed, kBlue},
    };
    // Each rotation is a clockwise quarter turn. At 1, the old bottom-left blue moves to the top
    // left and red moves to the top right, and width and height swap to 20 x 40.
    for (const Case& c : cases) {
        UniqueBitmap bitmap(MakeRotatedBitmap(path, c.rotation));
        ASSERT_TRUE(bitmap) << c.rotation;
        Pixels pixels = Read(bitmap.get());
        ASSERT_EQ(pixels.width, c.width) << c.rotation;
        ASSERT_EQ(pixels.height, c.height) << c.rotation;
        // The samples sit 2 pixels inside each corner, so each one lies well within its quarter.
        // For the turned 20 x 40 bitmap, the right edge sample is x = 17.
        EXPECT_EQ(pixels.At(2, 2), c.topLeft) << c.rotation;
        EXPECT_EQ(pixels.At(c.width - 3, 2), c.topRight) << c.rotation;
        EXPECT_EQ(pixels.At(2, c.height - 3), c.bottomLeft) << c.rotation;
        EXPECT_EQ(pixels.At(c.width - 3, c.height - 3), c.bottomRight) << c.rotation;
    }
}

// The longer side is scaled down to 9000 and the other side keeps the ratio. For 10000 x 400, the
// factor is 0.9, which gives 9000 x 360, and the turned case gives 360 x 9000.
TEST_F(RotateImageTest, ALargePictureIsCappedAt9000OnItsLongerSide) {
    struct Case {
        unsigned width, height;
        int rotation, bitmapWidth, bitmapHeight;
    } cases[] = {
        {10000, 400, 0, 9000, 360},
        {10000, 400, 1, 360, 9000},  // capped after turning
        {9000, 100, 0, 9000, 100},   // exactly 9000 keeps its size
    };
    for (const Case& c : cases) {
        const std::wstring path = work + L"\\wide.png";
        ASSERT_TRUE(testpictures::MakeQuarterPicture(path, PictureKind::Png, c.width, c.height,
                                                     {kRed, kGreen, kBlue, kWhite}));
        UniqueBitmap bitmap(MakeRotatedBitmap(path, c.rotation));
        ASSERT_TRUE(bitmap);
        BITMAP info = {};
        ASSERT_TRUE(GetObjectW(bitmap.get(), sizeof(info), &info));
        EXPECT_EQ(info.bmWidth, c.bitmapWidth) << c.width << "x" << c.height << " turned " << c.rotation;
        EXPECT_EQ(info.bmHeight, c.bitmapHeight) << c.width << "x" << c.height << " turned " << c.rotation;
    }
}

// Both a missing file and a five-byte file of text give nullptr rather than an empty bitmap.
TEST_F(RotateImageTest, AFileThatCannotBeReadGivesNoBitmap) {
    EXPECT_EQ(MakeRotatedBitmap(work + L"\\missing.png", 0), nullptr);
    const std::wstring text = work + L"\\notapicture.png";
    ASSERT_TRUE(testfiles::WriteBytes(text, "hello"));
    EXPECT_EQ(MakeRotatedBitmap(text, 0), nullptr);
}

// The lookup by name is case-sensitive, and the control also answers to the general "Control".
TEST_F(RotateImageTest, TheControlAnswersToItsOwnNameOnlyInExactCase) {
    CRotateImageUI control;
    EXPECT_STREQ(control.GetClass(), L"RotateImageUI");
    EXPECT_EQ(control.GetInterface(L"RotateImage"), &control);
    EXPECT_EQ(control.GetInterface(L"rotateimage"), nullptr);
    EXPECT_EQ(control.GetInterface(L"Control"), &control);
}

// A quarter turn of the 30 x 10 picture makes the width 10, so four turns give 10, 30, 10, 30 and
// bring the rotation back to 0.
TEST_F(RotateImageTest, TheControlTurnsFromItsFileAndStartsAgainUnturnedWithANewPicture) {
    const std::wstring path = work + L"\\turn.png";
    ASSERT_TRUE(testpictures::MakeQuarterPicture(path, PictureKind::Png, 30, 10, {kRed, kGreen, kBlue, kWhite}));
    CRotateImageUI control;
    control.SetImage(path);
    EXPECT_EQ(control.GetImagePath(), path);
    std::vector<int> widths;
    for (int i = 0; i < 4; ++i) {
        control.Rotate();
        BITMAP info = {};
        ASSERT_TRUE(GetObjectW(control.GetBitmap(), sizeof(info), &info));
        widths.push_back(info.bmWidth);
    }
    EXPECT_EQ(widths, (std::vector<int>{10, 30, 10, 30}));
    EXPECT_EQ(control.GetRotation(), 0);
    // The rotation is now 1, so the check after the next line shows that SetImage on the same path
    // starts again at 0.
    control.Rotate();
    control.SetImage(path);
    EXPECT_EQ(control.GetRotation(), 0);
    // A path that cannot be read leaves the control with no bitmap.
    control.SetImage(work + L"\\missing.png");
    EXPECT_EQ(control.GetBitmap(), nullptr);
}
