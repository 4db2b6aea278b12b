// Mark-up text and pictures as they come out in pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "TestCanvas.h"
#include "TestEnv.h"
#include "TestWindow.h"
#include "UiTestKit.h"

using namespace DuiLib;

namespace {

using uitest::Canvas;

class RenderTest : public ::testing::Test {
protected:
    // Every test reads pictures from the packed skin. Font 0, size 14, is made the default, so
    // calls with font index 0 use it.
    void SetUp() override {
        ASSERT_TRUE(uitest::UsePackedSkin());
        manager.AddFont(0, TFontInfo{L"微软雅黑", 14, false, false, false}, true);
    }
    CPaintManagerUI manager;
};

TEST_F(RenderTest, MarkupBreaksLinesMovesThemAndColoursRuns) {
    Canvas canvas(300, 120);
    const RECT rc = {0, 0, 300, 120};
    const UINT style = DT_LEFT | DT_TOP;
    // With the final true the call measures and returns the height used; one line must be more
    // than 10 pixels high.
    int line = CRenderEngine::DrawHtmlText(canvas.dc(), &manager, rc, L"一行", 0xFF000000, 0, style, 0, true);
    EXPECT_GT(line, 10);
    // Both <n> and a newline start a second line, doubling the height.
    EXPECT_EQ(CRenderEngine::DrawHtmlText(canvas.dc(), &manager, rc, L"一<n>二", 0xFF000000, 0, style, 0, true), 2 * line);
    EXPECT_EQ(CRenderEngine::DrawHtmlText(canvas.dc(), &manager, rc, L"一\n二", 0xFF000000, 0, style, 0, true), 2 * line);
    // After the break, <y 25> places the next line at 25, so the height is 25 plus one line rather
    // than two lines.
    EXPECT_EQ(CRenderEngine::DrawHtmlText(canvas.dc(), &manager, rc, L"一<n><y 25>二", 0xFF000000, 0, style, 0, true),
              25 + line);
    // Word wrap at the width: a long text takes several lines.
    EXPECT_GT(CRenderEngine::DrawHtmlText(canvas.dc(), &manager, RECT{0, 0, 60, 120}, L"很长很长很长很长的一行字",
                                          0xFF000000, 0, style | DT_WORDBREAK, 0, true),
              2 * line);

    CRenderEngine::DrawHtmlText(canvas.dc(), &manager, rc, L"<c #ff0000>红色</c><c #0000ff><b>蓝</c>", 0xFF000000, 0,
                                style);
    EXPECT_GT(canvas.Count(0xFF0000), 10);
    EXPECT_GT(canvas.Count(0x0000FF), 10);
    // Count takes a 24-bit RGB value. Fewer than 5 black pixels means each run took its tag's
    // colour.
    EXPECT_LT(canvas.Count(0x000000), 5) << "no run was left in the default colour";
}

// A character outside the first plane is two code units; each way of drawing text shows it as
// one character (a box where the font lacks it), never as one box per half.
TEST_F(RenderTest, AnEmojiIsDrawnAsOneCharacter) {
    Canvas canvas(200, 40);
    const RECT rc = {0, 0, 200, 40};
    // Each way takes a different path through DrawText or DrawHtmlText. Both texts are one
    // character written as a surrogate pair.
    const struct {
        const char* how;
        bool markup;
        UINT style;
    } ways[] = {
        {"one line", false, DT_SINGLELINE | DT_VCENTER},
        {"one line with an ellipsis", false, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS},
        {"wrapped", false, DT_WORDBREAK | DT_EDITCONTROL},
        {"centred", false, DT_SINGLELINE | DT_CENTER},
        {"mark-up", true, DT_LEFT},
        {"wrapped mark-up", true, DT_LEFT | DT_WORDBREAK},
    };
    for (const auto& way : ways) {
        for (const wchar_t* text : {L"\U0001F600", L"\U00020000"}) {
            canvas.Clear();
            if (way.markup) CRenderEngine::DrawHtmlText(canvas.dc(), &manager, rc, text, 0xFF000000, 0, way.style);
            else CRenderEngine::DrawText(canvas.dc(), &manager, rc, text, 0xFF000000, 0, way.style);
            // An InkRuns result of 1 means the character came out as one connected mark, not two
            // boxes.
            EXPECT_EQ(canvas.InkRuns(), 1) << way.how;
        }
    }
}

// An ellipsis that cuts a text with an emoji shows the emoji whole or not at all.
TEST_F(RenderTest, AnEllipsisNeverCutsAnEmojiInHalf) {
    // In code units, a and b sit at 0 and 1, the emoji at 2 and 3, then cdefgh at 4 to 9.
    const std::wstring text = L"ab\U0001F600cdefgh";
    const UINT style = DT_SINGLELINE | DT_END_ELLIPSIS;
    Canvas drawn(120, 30), expected(120, 30);
    for (int width = 20; width <= 100; ++width) {
        const RECT rc = {0, 0, width, 30};
        drawn.Clear();
        CRenderEngine::DrawText(drawn.dc(), &manager, rc, text.c_str(), 0xFF000000, 0, style);
        bool matched = false;
        // The allowed prefix lengths in code units; 3 is absent because it would keep half the
        // emoji. Each candidate is the prefix plus "..." drawn unclipped, then painted white from
        // the test width on, to look like a draw clipped at that width.
        for (size_t keep : {0, 1, 2, 4, 5, 6, 7, 8, 9}) {
            expected.Clear();
            const std::wstring shown = text.substr(0, keep) + L"...";
            CRenderEngine::DrawText(expected.dc(), &manager, RECT{0, 0, 120, 30}, shown.c_str(), 0xFF000000, 0,
                                    DT_SINGLELINE);
            CRenderEngine::DrawColor(expected.dc(), RECT{width, 0, 120, 30}, 0xFFFFFFFF);
            if (drawn.SameAs(expected)) matched = true;
        }
        expected.Clear();
        // At widths where the whole text fits, no ellipsis is drawn, and that also counts as a
        // match.
        CRenderEngine::DrawText(expected.dc(), &manager, rc, text.c_str(), 0xFF000000, 0, DT_SINGLELINE);
        if (drawn.SameAs(expected)) matched = true;
        EXPECT_TRUE(matched) << "width " << width;
    }
}

// A text cut with an ellipsis stays inside its rectangle and ends with the whole "...",
// whatever it holds: emoji drawn from a fallback face (and wider there than their share of
// the logical widths), pairs, combining marks, joined emoji, wide ideographs, ß.
TEST_F(RenderTest, AShortenedTextStaysInsideItsRectangleAndEndsWithTheWholeEllipsis) {
    // Font 1 is added without being the default; the dots and every shortened text below use it.
    manager.AddFont(1, TFontInfo{L"微软雅黑", 13, false, false, false}, false);
    std::wstring emoji;
    for (int i = 0; i < 20; ++i) emoji += L"\U0001F600";
    auto repeat = [](const std::wstring& part, int times) {
        std::wstring text;
        for (int i = 0; i < times; ++i) text += part;
        return text;
    };
    const struct {
        const char* what;
        std::wstring text;
    } names[] = {
        {"an ID card with emoji", L"身份证" + emoji + L"正面\u00df.jpg"},
        {"200 ASCII letters", repeat(L"abcdefghij", 20) + L".jpg"},
        {"combining marks", repeat(L"Cafe\u0301 n\u0303o\u0308 ", 20)},
        {"wide ideographs", repeat(L"很长的身份证文件名", 10)},
        {"sharp s", repeat(L"Stra\u00dfe-Gr\u00f6\u00dfe-", 10)},
        {"pairs outside the emoji", repeat(L"\U00020000\U0002000B", 20)},
        {"joined emoji", repeat(L"\U0001F468\u200D\U0001F469\u200D\U0001F467", 10) + L"x"},
        {"emoji with skin tones", repeat(L"\U0001F44D\U0001F3FD", 20)},
    };
    const struct {
        const char* how;
        UINT align;
    } aligns[] = {{"left", DT_LEFT}, {"centred", DT_CENTER}, {"right", DT_RIGHT}};
    // The margin keeps the rectangle off the canvas edge, so ink left of rc.left would show up in
    // the columns.
    const int kMargin = 30, kCanvasWidth = 400;
    // The dots alone, at the same height.
    Canvas dots(kCanvasWidth, 40);
    CRenderEngine::DrawText(dots.dc(), &manager, RECT{kMargin, 4, kCanvasWidth, 36}, L"...", 0xFF000000, 1,
                            DT_SINGLELINE | DT_VCENTER);
    // The dots' ink columns give the reference width that each text's last columns are compared
    // against.
    const std::pair<int, int> dotColumns = dots.InkColumns();
    ASSERT_GE(dotColumns.first, 0);
    const int dotsWidth = dotColumns.second - dotColumns.first + 1;
    Canvas drawn(kCanvasWidth, 40);
    for (const auto& name : names) {
        // Widths from narrow to wide, each with three alignments, so both the cut point and the
        // alignment offset vary.
        for (int width : {40, 100, 215, 300}) {
            for (const auto& align : aligns) {
                drawn.Clear();
                const RECT rc = {kMargin, 4, kMargin + width, 36};
                CRenderEngine::DrawText(drawn.dc(), &manager, rc, name.text.c_str(), 0xFF000000, 1,
                                        DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | align.align);
                const std::pair<int, int> ink = drawn.InkColumns();
                EXPECT_GE(ink.first, rc.left) << name.what << ", " << width << ", " << align.how;
                EXPECT_LT(ink.second, rc.right) << name.what << ", " << width << ", " << align.how;
                // The last dotsWidth inked columns of the text must match the dots drawn alone,
                // column by column.
                EXPECT_TRUE(drawn.SameColumns(ink.second - dotsWidth + 1, dots, dotColumns.first, dotsWidth))
                    << name.what << ", " << width << ", " << align.how << ": ends with the whole ellipsis";
            }
        }
    }
}

TEST_F(RenderTest, UnknownTagsAreText) {
    Canvas canvas(300, 60);
    const RECT rc = {0, 0, 300, 60};
    // "a<zz>b" still measures as a line of text.
    int plain = CRenderEngine::DrawHtmlText(canvas.dc(), &manager, rc, L"a<zz>b", 0xFF000000, 0, DT_LEFT, 0, true);
    EXPECT_GT(plain, 0);
    // With only the unknown tag, ink appears, so the tag's own characters are drawn.
    CRenderEngine::DrawHtmlText(canvas.dc(), &manager, rc, L"<zz>", 0xFF000000, 0, DT_LEFT);
    EXPECT_GT(canvas.Count(0x000000), 5);
}

TEST_F(RenderTest, PicturesComeFromTheSkinAndFromAbsolutePaths) {
    // Looked up in the packed skin; the forward-slash form below finds the same file, and a
    // missing name gives null.
    const TImageInfo* avatar = manager.GetImage(L"Main\\unHead.png");
    ASSERT_NE(avatar, nullptr);
    EXPECT_EQ(avatar->width, 37);
    EXPECT_EQ(manager.GetImage(L"Main/unHead.png") != nullptr, true);
    EXPECT_EQ(manager.GetImage(L"Main\\absent.png"), nullptr);

    // The same picture copied to disk, then replaced by another: RemoveImage re-reads it.
    std::wstring path = testenv::WorkDir() + L"\\nickphoto.png";
    std::string bytes;
    // LoadResourceFile copies the skin file's bytes, so the same picture can be written to an
    // absolute path.
    ASSERT_TRUE(CPaintManagerUI::LoadResourceFile(L"Main\\unHead.png", bytes));
    ASSERT_TRUE(uitest::WriteBytes(path, bytes));
    const TImageInfo* fromDisk = manager.GetImage(path.c_str());
    ASSERT_NE(fromDisk, nullptr);
    EXPECT_EQ(fromDisk->width, 37);
    // login.png is 26 wide, so after the overwrite a fresh read gives 26 while a cached entry
    // still gives 37.
    ASSERT_TRUE(CPaintManagerUI::LoadResourceFile(L"Main\\login.png", bytes));
    ASSERT_TRUE(uitest::WriteBytes(path, bytes));
    EXPECT_EQ(manager.GetImage(path.c_str())->width, 37) << "cached until removed";
    // RemoveImage drops the cached entry for this path; the next GetImage reads the file again.
    manager.RemoveImage(path.c_str());
    EXPECT_EQ(manager.GetImage(path.c_str())->width, 26);
}

TEST_F(RenderTest, APictureIsDrawnWithAlphaIntoItsDestination) {
    Canvas canvas(100, 60);
    // The tick picture is opaque in the middle and transparent at its corners.
    ASSERT_TRUE(CRenderEngine::DrawImageString(canvas.dc(), &manager, RECT{0, 0, 100, 60}, RECT{0, 0, 100, 60},
                                               L"file='Main\\unHead.png' dest='50,10,87,47'"));
    // dest is 37 by 37 from (50,10), the picture's own size. (10,30) lies left of it, (55,28) lies
    // inside, and (50,10) is dest's top-left corner pixel.
    EXPECT_EQ(canvas.Pixel(10, 30), 0xFFFFFFu) << "outside dest stays untouched";
    EXPECT_NE(canvas.Pixel(55, 28), 0xFFFFFFu) << "the picture is painted inside dest";
    EXPECT_EQ(canvas.Pixel(50, 10), 0xFFFFFFu) << "its transparent corner lets the white through";
}

TEST_F(RenderTest, AFileInDoubleQuotesMayHoldSingleQuotes) {
    // The folder name holds a single quote and " =", either of which could end or split a
    // single-quoted attribute value.
    const std::wstring folder = testenv::WorkDir() + L"\\O'Brien ='s";
    CreateDirectoryW(folder.c_str(), nullptr);
    const std::wstring path = folder + L"\\nickphoto.png";
    std::string bytes;
    ASSERT_TRUE(CPaintManagerUI::LoadResourceFile(L"Main\\unHead.png", bytes));
    ASSERT_TRUE(uitest::WriteBytes(path, bytes));
    Canvas canvas(100, 60);
    // Here dest comes before file, and the file value is in double quotes, so its single quotes
    // are part of the path.
    ASSERT_TRUE(CRenderEngine::DrawImageString(canvas.dc(), &manager, RECT{0, 0, 100, 60}, RECT{0, 0, 100, 60},
                                               (L"dest=\"50,10,87,47\" file=\"" + path + L"\"").c_str()));
    EXPECT_EQ(canvas.Pixel(10, 30), 0xFFFFFFu) << "the destination was read";
    EXPECT_NE(canvas.Pixel(55, 28), 0xFFFFFFu) << "the picture is painted";
}

// Whatever a folder is called, the picture string made for a file in it shows that file.
TEST_F(RenderTest, APictureStringOfAFileShowsItWhateverItsPathHolds) {
    std::string bytes;
    ASSERT_TRUE(CPaintManagerUI::LoadResourceFile(L"Main\\unHead.png", bytes));
    // Folder names holding quotes, equals signs, spaces or text shaped like attributes.
    const wchar_t* folders[] = {
        L"a='b", L"O'Brien", L"a=b", L" with  spaces", L" dest='0,0,1,1' x", L"x' file='y", L"end='", L"'", L"=",
        L"a = 'b'",
    };
    for (const wchar_t* name : folders) {
        const std::wstring folder = testenv::WorkDir() + L"\\" + name;
        CreateDirectoryW(folder.c_str(), nullptr);
        const std::wstring path = folder + L"\\nickphoto.png";
        ASSERT_TRUE(uitest::WriteBytes(path, bytes)) << name;
        // FileImageString builds the picture string for a path. Drawing it must read the whole
        // path and take no attribute out of it.
        const std::wstring image = CRenderEngine::FileImageString(path);
        Canvas canvas(37, 37);
        EXPECT_TRUE(CRenderEngine::DrawImageString(canvas.dc(), &manager, RECT{0, 0, 37, 37}, RECT{0, 0, 37, 37},
                                                   image.c_str()))
            << image;
        // The 37 by 37 canvas is the picture's size. An inked pixel at (5,18), near the left edge,
        // shows the picture fills the item rather than a smaller dest read out of the folder name.
        EXPECT_NE(canvas.Pixel(5, 18), 0xFFFFFFu) << image << ": the picture fills the whole item";
    }
}

TEST_F(RenderTest, AnAnimationKeepsItsFramesAndTheirTime) {
    const TImageInfo* animation = manager.GetImage(L"Recognition\\picRec.gif");
    ASSERT_NE(animation, nullptr);
    // The gif keeps all 12 frames, bitmap is the first of them, and frameDelay holds the asserted
    // 80.
    EXPECT_EQ(animation->frames.size(), 12u);
    EXPECT_EQ(animation->bitmap, animation->frames.front());
    EXPECT_EQ(animation->frameDelay, 80);
    const TImageInfo* still = manager.GetImage(L"Main\\unHead.png");
    // A still picture is one frame with no delay.
    EXPECT_EQ(still->frames.size(), 1u);
    EXPECT_EQ(still->frameDelay, 0);
}

}  // namespace
