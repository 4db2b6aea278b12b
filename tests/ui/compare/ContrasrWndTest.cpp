// The comparison window on a prepared job: paging with titles and buttons, fitting, zoom and
// turning, corrections stored on close (line breaks kept) and kept when moving pages, the
// joined ID-card picture and its removal, and screenshots of each state.
#include <gtest/gtest.h>

#include <functional>
#include <mutex>

#include "ContrasrWnd.h"
#include "GdiCount.h"
#include "RecogCtrl.h"
#include "RotateImageUI.h"
#include "TestEnv.h"
#include "TestPictures.h"
#include "UiTestKit.h"
#include "WindowCatalogue.h"

using namespace DuiLib;
using testpictures::PictureKind;

namespace {

// Quarter colours for the generated pictures; the ID-card test reads the same values back through
// PixelAt.
constexpr unsigned kRed = 0xE04040, kGreen = 0x40C040, kBlue = 0x4060E0, kWhite = 0xFFFFFF;

// The job is a shared singleton that outlives each test, so SetUp empties every field under its
// recursive mutex before each test.
class CompareWindowTest : public ::testing::Test {
protected:
    // The skin is set up once for the whole suite, not once per test.
    static void SetUpTestSuite() { ASSERT_TRUE(uitest::UsePackedSkin()); }

    void SetUp() override {
        std::lock_guard<std::recursive_mutex> lock(job->mutex);
        job->kind = 0;
        job->files.clear();
        job->items.clear();
        job->texts.clear();
        job->codes.clear();
        job->frontImage.clear();
        job->backImage.clear();
    }

    // Writes a PNG into the work directory whose quarters are coloured a, b, b, a; the failure is
    // only expected, so the path is returned even when the write failed.
    std::wstring Picture(const wchar_t* name, unsigned width, unsigned height, unsigned a, unsigned b) {
        const std::wstring path = work + L"\\" + name;
        EXPECT_TRUE(testpictures::MakeQuarterPicture(path, PictureKind::Png, width, height, {a, b, b, a}));
        return path;
    }

    // A picture file and a PDF of two rendered pages, as a run leaves them.
    void PreparePicturesAndPdf(unsigned firstWidth = 200, unsigned firstHeight = 100) {
        std::lock_guard<std::recursive_mutex> lock(job->mutex);
        job->kind = 2;
        job->files = {work + L"\\scan.png", work + L"\\report.pdf"};
        job->items = {{Picture(L"scan.png", firstWidth, firstHeight, kRed, kWhite), 0, 1, 1},
                      {Picture(L"page1.jpg.png", 120, 240, kGreen, kWhite), 1, 1, 2},
                      {Picture(L"page2.jpg.png", 300, 300, kBlue, kWhite), 1, 2, 2}};
        job->texts = {L"one\n", L"two\nlines\n", L"three"};
        job->codes = {0, 0, 0};
    }

    // Opens the window modally and runs the script once it has painted; the script closes it
    // (or it is closed after the script).
    void Run(const std::function<void(CContrasrWnd&)>& script) {
        // The window lives on Run's stack and the script captures it by reference. The hook fires
        // when the modal loop starts, pumps for 300 ms so the window paints, runs the script, and
        // closes the window only if the script left it open; Runs must then be exactly 1.
        CContrasrWnd window;
        uitest::ModalScript modal([&](WindowImplBase&) {
            uitest::Pump(300);
            script(window);
            if (IsWindow(window.GetHWND())) window.Close();
        });
        ASSERT_NE(window.Create(nullptr, kContrastWindow.title, kContrastWindow.style, kContrastWindow.exStyle), nullptr);
        window.ShowModal();
        EXPECT_EQ(modal.Runs(), 1);
    }

    static CControlUI* Control(CContrasrWnd& window, const wchar_t* name) {
        return uitest::Find(window.GetPaintManager(), name);
    }
    static CRotateImageUI* Picture(CContrasrWnd& window) {
        return static_cast<CRotateImageUI*>(Control(window, L"imageCont")->GetInterface(L"RotateImage"));
    }
    // A real click followed by 150 ms of messages, so the button's handler and the relayout finish
    // before the test reads anything.
    static void Press(CContrasrWnd& window, const wchar_t* name) {
        uitest::Click(Control(window, name));
        uitest::Pump(150);
    }
    static std::wstring Text(CContrasrWnd& window, const wchar_t* name) {
        return Control(window, name)->GetText().GetData();
    }
    // Types at the start of the text box, as a user would.
    static void TypeAtStart(CContrasrWnd& window, const wchar_t* typed) {
        HWND edit = Control(window, L"recoTxt")->GetNativeWindow();
        ASSERT_NE(edit, nullptr);
        SendMessageW(edit, EM_SETSEL, 0, 0);
        SendMessageW(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(typed));
        uitest::Pump(50);
    }
    static void ExpectButtons(CContrasrWnd& window, bool up, bool next) {
        EXPECT_EQ(Control(window, L"upBtn")->IsVisible(), up);
        EXPECT_EQ(Control(window, L"nextBtn")->IsVisible(), next);
    }
    // Reads the fixed size that the window gives the picture, not its on-screen rectangle, so it
    // does not depend on where the picture is laid out.
    static SIZE Fixed(CControlUI* control) { return SIZE{control->GetFixedWidth(), control->GetFixedHeight()}; }

    // Returns a copy taken under the lock, so the comparison does not race with anything still
    // holding the job.
    std::vector<std::wstring> Texts() {
        std::lock_guard<std::recursive_mutex> lock(job->mutex);
        return job->texts;
    }

    std::shared_ptr<CRecogCtrl> job = CRecogCtrl::GetInstance();
    std::wstring work = testenv::WorkDir();
};

}  // namespace

TEST_F(CompareWindowTest, PagesThroughPicturesAndPdfPagesWithTheirTitlesButtonsAndTexts) {
    PreparePicturesAndPdf();
    Run([&](CContrasrWnd& window) {
        // The window is expected to open maximised, so the picture area takes up most of the
        // screen.
        EXPECT_TRUE(IsZoomed(window.GetHWND()));
        EXPECT_EQ(window.GetPageIndex(), 0);
        EXPECT_EQ(Text(window, L"titleLab"), L"对比：scan.png");
        EXPECT_EQ(Text(window, L"recoTxt"), L"one\n");
        ExpectButtons(window, false, true);
        uitest::SaveScreenshot(window.GetHWND(), L"compare_first_page");

        Press(window, L"nextBtn");
        EXPECT_EQ(window.GetPageIndex(), 1);
        EXPECT_EQ(Text(window, L"titleLab"), L"对比：report.pdf（第1页，共2页）");
        EXPECT_EQ(Text(window, L"recoTxt"), L"two\nlines\n");
        ExpectButtons(window, true, true);

        Press(window, L"nextBtn");
        EXPECT_EQ(Text(window, L"titleLab"), L"对比：report.pdf（第2页，共2页）");
        EXPECT_EQ(Text(window, L"recoTxt"), L"three");
        ExpectButtons(window, true, false);
        EXPECT_EQ(Picture(window)->GetImagePath(), work + L"\\page2.jpg.png");
        uitest::SaveScreenshot(window.GetHWND(), L"compare_last_pdf_page");

        Press(window, L"upBtn");
        Press(window, L"upBtn");
        EXPECT_EQ(window.GetPageIndex(), 0);
        ExpectButtons(window, false, true);
    });
    // Closed on the first page without a change: the texts are as they were.
    EXPECT_EQ(Texts(), (std::vector<std::wstring>{L"one\n", L"two\nlines\n", L"three"}));
}

TEST_F(CompareWindowTest, ACorrectionIsStoredOnCloseWithItsLineBreaks) {
    PreparePicturesAndPdf();
    Run([&](CContrasrWnd& window) {
        Press(window, L"nextBtn");
        // The edit goes into page 1's text, so only the second stored text may change.
        TypeAtStart(window, L"fixed\n");
        EXPECT_EQ(Text(window, L"recoTxt"), L"fixed\ntwo\nlines\n");
        Press(window, L"closebtn");
        // Close has already destroyed the window, so Run skips its own Close.
        EXPECT_FALSE(IsWindow(window.GetHWND()));
    });
    EXPECT_EQ(Texts(), (std::vector<std::wstring>{L"one\n", L"fixed\ntwo\nlines\n", L"three"}));
}

TEST_F(CompareWindowTest, TheTextBoxKeepsEnterAndEscapeLeavesTheWindowOpen) {
    PreparePicturesAndPdf();
    Run([&](CContrasrWnd& window) {
        // Real key input goes to the focused window, so the window is brought forward and the edit
        // clicked first; FocusName confirms the keys will land in recoTxt.
        SetForegroundWindow(window.GetHWND());
        uitest::Click(Control(window, L"recoTxt"));
        uitest::Pump(100);
        EXPECT_EQ(uitest::FocusName(window.GetPaintManager()), L"recoTxt");
        SendMessageW(Control(window, L"recoTxt")->GetNativeWindow(), EM_SETSEL, 0, 0);
        uitest::PressKey(VK_RETURN);
        uitest::PressKey(VK_ESCAPE);
        EXPECT_TRUE(IsWindow(window.GetHWND()));
        // Enter inserts a line break at the caret instead of closing anything, and Escape leaves
        // both the window and the text alone.
        EXPECT_EQ(Text(window, L"recoTxt"), L"\none\n");
        Press(window, L"closebtn");
    });
    EXPECT_EQ(Texts(), (std::vector<std::wstring>{L"\none\n", L"two\nlines\n", L"three"}));
}

TEST_F(CompareWindowTest, EditsAreKeptWhenMovingPagesAndUndoRestoresTheTextTheWindowOpenedWith) {
    PreparePicturesAndPdf();
    Run([&](CContrasrWnd& window) {
        // Page 0 is edited, then left and returned to: the edit must survive the page change
        // without being stored.
        TypeAtStart(window, L"first ");
        Press(window, L"nextBtn");
        EXPECT_EQ(Text(window, L"recoTxt"), L"two\nlines\n");
        Press(window, L"upBtn");
        EXPECT_EQ(Text(window, L"recoTxt"), L"first one\n") << "the edit was kept on leaving the page";

        // Undo goes back to the text the window opened with, not the last kept edit, so "first "
        // is lost.
        Press(window, L"repealBtn");
        EXPECT_EQ(Text(window, L"recoTxt"), L"one\n") << "undo goes back to the text as opened";
        TypeAtStart(window, L"again ");

        Press(window, L"nextBtn");
        TypeAtStart(window, L"kept ");
        Press(window, L"nextBtn");
        Press(window, L"upBtn");
        EXPECT_EQ(Text(window, L"recoTxt"), L"kept two\nlines\n");
        Press(window, L"repealBtn");
        EXPECT_EQ(Text(window, L"recoTxt"), L"two\nlines\n");
        TypeAtStart(window, L"final ");
        Press(window, L"closebtn");
    });
    // Page 2 was only passed through, so its text stays "three".
    EXPECT_EQ(Texts(), (std::vector<std::wstring>{L"again one\n", L"final two\nlines\n", L"three"}));
}

TEST_F(CompareWindowTest, EveryWayOfClosingKeepsTheEditOfThePageShown) {
    // The job is prepared again on each pass, because SetUp runs only once for the whole test.
    for (const bool closeButton : {true, false}) {
        SCOPED_TRACE(closeButton ? "close button (Alt+F4 and the system menu press it)" : "WM_CLOSE of the program");
        PreparePicturesAndPdf();
        Run([&](CContrasrWnd& window) {
            Press(window, L"nextBtn");
            TypeAtStart(window, L"shown ");
            if (closeButton) Press(window, L"closebtn");
            else PostMessageW(window.GetHWND(), WM_CLOSE, 0, 0);
        });
        EXPECT_EQ(Texts(), (std::vector<std::wstring>{L"one\n", L"shown two\nlines\n", L"three"}));
    }
}

TEST_F(CompareWindowTest, APictureIsFittedAndCentredThenZoomedAndTurned) {
    // A 3000 by 2000 first picture is larger than the area, so it must be scaled down to fit.
    PreparePicturesAndPdf(3000, 2000);
    Run([&](CContrasrWnd& window) {
        CRotateImageUI* picture = Picture(window);
        const RECT area = Control(window, L"imageHor")->GetPos();
        const SIZE room = {area.right - area.left, area.bottom - area.top};
        const SIZE fitted = Fixed(picture);
        // Scaled down to fill the room in one direction, keeping its proportions.
        EXPECT_TRUE(fitted.cx == room.cx || fitted.cy == room.cy) << fitted.cx << "x" << fitted.cy;
        // The proportion is kept within one pixel of truncation: the height should be two thirds
        // of the width.
        EXPECT_NEAR(fitted.cx * 2000.0 / 3000.0, fitted.cy, 1.0);
        EXPECT_LE(fitted.cx, room.cx);
        EXPECT_LE(fitted.cy, room.cy);
        const RECT shown = picture->GetPos();
        EXPECT_NEAR((shown.left + shown.right) / 2, (area.left + area.right) / 2, 1);
        EXPECT_NEAR((shown.top + shown.bottom) / 2, (area.top + area.bottom) / 2, 1);

        Press(window, L"nextBtn");  // 120 × 240 fits as it is, centred
        EXPECT_EQ(Fixed(picture).cx, 120);
        EXPECT_EQ(Fixed(picture).cy, 240);
        const RECT small = picture->GetPos();
        EXPECT_NEAR((small.left + small.right) / 2, (area.left + area.right) / 2, 1);
        EXPECT_NEAR((small.top + small.bottom) / 2, (area.top + area.bottom) / 2, 1);

        Press(window, L"blowUpBtn");
        EXPECT_EQ(Fixed(picture).cx, 132);
        EXPECT_EQ(Fixed(picture).cy, 264);
        Press(window, L"shrinkBtn");
        Press(window, L"shrinkBtn");
        // The height follows the same way: 264 becomes 237.6, truncated to 237, then 213.3,
        // truncated to 213.
        EXPECT_EQ(Fixed(picture).cx, 106);  // 132 × 0.9 = 118, × 0.9 = 106
        EXPECT_EQ(Fixed(picture).cy, 213);
        uitest::SaveScreenshot(window.GetHWND(), L"compare_zoomed");

        Press(window, L"rotateBtn");
        EXPECT_EQ(picture->GetRotation(), 1);
        // A quarter turn swaps the fixed width and height.
        EXPECT_EQ(Fixed(picture).cx, 213);
        EXPECT_EQ(Fixed(picture).cy, 106);
        uitest::SaveScreenshot(window.GetHWND(), L"compare_turned");
        for (int i = 0; i < 3; ++i) Press(window, L"rotateBtn");
        EXPECT_EQ(picture->GetRotation(), 0);
        EXPECT_EQ(Fixed(picture).cx, 106);
        EXPECT_EQ(Fixed(picture).cy, 213);

        // A new page starts unturned and fitted again.
        Press(window, L"rotateBtn");
        Press(window, L"nextBtn");
        EXPECT_EQ(picture->GetRotation(), 0);
        // The third picture, 300 by 300, fits as it is, and the turn made before the page change
        // does not carry over.
        EXPECT_EQ(Fixed(picture).cx, 300);
        EXPECT_EQ(Fixed(picture).cy, 300);
    });
}

TEST_F(CompareWindowTest, AZoomedPictureLargerThanItsAreaScrollsWithTheWheel) {
    PreparePicturesAndPdf(600, 400);
    Run([&](CContrasrWnd& window) {
        CRotateImageUI* picture = Picture(window);
        const RECT area = Control(window, L"imageHor")->GetPos();
        // Twelve steps of 1.1 from 600 by 400, each truncated, give about 1880 by 1250, larger
        // than the area both ways.
        for (int i = 0; i < 12; ++i) Press(window, L"blowUpBtn");  // about 1880 × 1250
        ASSERT_GT(Fixed(picture).cx, area.right - area.left);
        ASSERT_GT(Fixed(picture).cy, area.bottom - area.top);
        // An overflowing picture starts scrolled to 0,0, so it sits at the area's top-left corner
        // rather than being centred.
        EXPECT_EQ(picture->GetPos().left, area.left);
        EXPECT_EQ(picture->GetPos().top, area.top);

        POINT at = {(area.left + area.right) / 2, (area.top + area.bottom) / 2};
        ClientToScreen(window.GetHWND(), &at);
        // WM_MOUSEWHEEL carries screen coordinates, hence the ClientToScreen above; SendMessage
        // handles each notch before returning.
        const LPARAM where = MAKELPARAM(at.x, at.y);
        SendMessageW(window.GetHWND(), WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), where);
        uitest::Pump(100);
        // One notch down moves the picture up by WHEEL_DELTA / 2, which is 60 pixels; with
        // MK_SHIFT the same notch scrolls sideways.
        EXPECT_EQ(picture->GetPos().top, area.top - WHEEL_DELTA / 2);
        SendMessageW(window.GetHWND(), WM_MOUSEWHEEL, MAKEWPARAM(MK_SHIFT, -WHEEL_DELTA), where);
        uitest::Pump(100);
        EXPECT_EQ(picture->GetPos().left, area.left - WHEEL_DELTA / 2);
        // Forty notches scroll far past the overflow, and the clamping stops the picture with its
        // bottom on the area's bottom.
        for (int i = 0; i < 40; ++i) SendMessageW(window.GetHWND(), WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), where);
        uitest::Pump(100);
        EXPECT_EQ(picture->GetPos().bottom, area.bottom);  // no further than the picture's end
        uitest::SaveScreenshot(window.GetHWND(), L"compare_scrolled");
        // A hundred notches upward clamp the scroll back to 0.
        SendMessageW(window.GetHWND(), WM_MOUSEWHEEL, MAKEWPARAM(0, 100 * WHEEL_DELTA), where);
        uitest::Pump(100);
        EXPECT_EQ(picture->GetPos().top, area.top);
    });
}

TEST_F(CompareWindowTest, TheSidebarEdgeDragsWithinItsLimits) {
    PreparePicturesAndPdf();
    Run([&](CContrasrWnd& window) {
        CControlUI* sidebar = Control(window, L"vlSidebar");
        const RECT start = sidebar->GetPos();
        const int y = (start.top + start.bottom) / 2;
        RECT frame;
        GetWindowRect(window.GetHWND(), &frame);
        const int windowWidth = frame.right - frame.left;
        // Mouse messages carry client coordinates; each is posted and then pumped, so they arrive
        // through the message loop in order.
        auto post = [&](UINT msg, WPARAM keys, int x) {
            PostMessageW(window.GetHWND(), msg, keys, MAKELPARAM(x, y));
            uitest::Pump(60);
        };
        const LONG pictureLeft = Picture(window)->GetPos().left;

        // Two pixels inside the sidebar's left edge is on the drag edge, so the press starts a
        // drag.
        post(WM_MOUSEMOVE, 0, start.left + 2);  // on the edge
        post(WM_LBUTTONDOWN, MK_LBUTTON, start.left + 2);
        post(WM_MOUSEMOVE, MK_LBUTTON, start.left - 100);
        // Dragging the edge 100 pixels left widens the sidebar by 100, since its right side stays
        // put.
        EXPECT_EQ(sidebar->GetFixedWidth(), start.right - (start.left - 100));
        EXPECT_LT(Picture(window)->GetPos().left, pictureLeft);  // centred in the smaller room
        uitest::SaveScreenshot(window.GetHWND(), L"compare_wide_sidebar");

        struct Case {
            int width;
            bool taken;
        } cases[] = {{250, false}, {251, true}, {windowWidth - 350, false}, {windowWidth - 351, true}};
        for (const Case& c : cases) {
            const int before = sidebar->GetFixedWidth();
            post(WM_MOUSEMOVE, MK_LBUTTON, static_cast<int>(start.right) - c.width);
            EXPECT_EQ(sidebar->GetFixedWidth(), c.taken ? c.width : before) << c.width;
        }

        post(WM_LBUTTONUP, 0, start.left);
        const int released = sidebar->GetFixedWidth();
        // After the button is released, a move that only claims MK_LBUTTON starts no drag.
        post(WM_MOUSEMOVE, MK_LBUTTON, start.left - 200);  // a press elsewhere drags nothing
        EXPECT_EQ(sidebar->GetFixedWidth(), released);
        // A move away from the edge goes on to the controls.
        post(WM_MOUSEMOVE, 0, start.left + 6);
        // Six pixels inside the edge is too far from it to start a drag, so the press goes to the
        // controls.
        post(WM_LBUTTONDOWN, MK_LBUTTON, start.left + 6);
        post(WM_MOUSEMOVE, MK_LBUTTON, start.left - 200);
        EXPECT_EQ(sidebar->GetFixedWidth(), released);
        post(WM_LBUTTONUP, 0, start.left - 200);
    });
}

TEST_F(CompareWindowTest, AnIdCardShowsBothSidesAsOnePictureThatIsDeletedOnClose) {
    {
        std::lock_guard<std::recursive_mutex> lock(job->mutex);
        // Kind 4 holds one text for the card and a front and back picture instead of items.
        job->kind = 4;
        job->frontImage = Picture(L"front.png", 300, 200, kRed, kWhite);
        job->backImage = Picture(L"back.png", 320, 190, kBlue, kWhite);
        job->texts = {L"姓名：张三\n住址：某地\n"};
        job->codes = {0, 0};
    }
    std::wstring joined;
    Run([&](CContrasrWnd& window) {
        // The path is saved before the window closes, so the file can be checked after the window
        // has gone.
        joined = window.GetJoinedCardPath();
        ASSERT_FALSE(joined.empty());
        EXPECT_TRUE(testfiles::FileExists(joined));
        unsigned width = 0, height = 0;
        EXPECT_TRUE(testpictures::PictureSize(joined, width, height));
        EXPECT_EQ(width, 320u);
        EXPECT_EQ(height, 390u);
        unsigned colour = 0;
        EXPECT_TRUE(testpictures::PixelAt(joined, 10, 10, colour));
        // The front's top-left quarter is red and lies on top; at y = 210 the point is in the
        // back, which starts at row 200, and its top-left quarter is blue.
        EXPECT_EQ(colour, kRed);  // the front on top
        EXPECT_TRUE(testpictures::PixelAt(joined, 10, 210, colour));
        EXPECT_EQ(colour, kBlue);
        EXPECT_TRUE(testpictures::PixelAt(joined, 310, 10, colour));
        // At x = 310 the point is past the 300-pixel front, where nothing is drawn.
        EXPECT_EQ(colour, 0u);  // beside the narrower front: transparent

        EXPECT_EQ(Text(window, L"titleLab"), L"对比");
        EXPECT_EQ(Text(window, L"recoTxt"), L"姓名：张三\n住址：某地\n");
        ExpectButtons(window, false, false);
        // 320 by 390 fits the area, so the joined picture is shown at full size.
        EXPECT_EQ(Fixed(Picture(window)).cx, 320);
        EXPECT_EQ(Fixed(Picture(window)).cy, 390);
        uitest::SaveScreenshot(window.GetHWND(), L"compare_id_card");
        TypeAtStart(window, L"核对：");
        Press(window, L"closebtn");
    });
    EXPECT_FALSE(testfiles::FileExists(joined));
    EXPECT_EQ(Texts(), (std::vector<std::wstring>{L"核对：姓名：张三\n住址：某地\n"}));
}

// The picture file is never written, and kind stays 0 from SetUp.
TEST_F(CompareWindowTest, APictureThatCannotBeReadLeavesTheAreaEmptyAndShowsTheText) {
    {
        std::lock_guard<std::recursive_mutex> lock(job->mutex);
        job->files = {work + L"\\gone.png"};
        job->items = {{work + L"\\gone.png", 0, 1, 1}};
        job->texts = {L""};
    }
    Run([&](CContrasrWnd& window) {
        // No bitmap could be read, so the fitted width is 0. The zoom and turn presses below must
        // then change nothing and not fail, while the typed text is still stored on close.
        EXPECT_EQ(Picture(window)->GetBitmap(), nullptr);
        EXPECT_EQ(Fixed(Picture(window)).cx, 0);
        EXPECT_EQ(Text(window, L"titleLab"), L"对比：gone.png");
        ExpectButtons(window, false, false);
        Press(window, L"blowUpBtn");
        Press(window, L"rotateBtn");
        TypeAtStart(window, L"typed by hand");
        Press(window, L"closebtn");
    });
    EXPECT_EQ(Texts(), (std::vector<std::wstring>{L"typed by hand"}));
}

// With nothing prepared there are no pages: the index is -1, and typing, undo and close create no
// stored text.
TEST_F(CompareWindowTest, AJobWithoutPagesShowsNothingAndStoresNothing) {
    Run([&](CContrasrWnd& window) {
        EXPECT_EQ(window.GetPageIndex(), -1);
        ExpectButtons(window, false, false);
        TypeAtStart(window, L"nowhere");
        Press(window, L"repealBtn");
        Press(window, L"closebtn");
    });
    EXPECT_TRUE(Texts().empty());
}

TEST_F(CompareWindowTest, OpeningAndClosingAgainHoldsNoMoreGdiObjects) {
    PreparePicturesAndPdf();
    auto cycle = [&] {
        Run([&](CContrasrWnd& window) {
            Press(window, L"nextBtn");
            Press(window, L"rotateBtn");
        });
    };
    // The first cycle is not counted, so objects created once and then kept are excluded; five
    // more cycles may then add at most two GDI objects.
    cycle();
    const DWORD before = uitest::GdiObjectCount();
    ASSERT_GT(before, 0u);
    for (int i = 0; i < 5; ++i) cycle();
    EXPECT_LE(uitest::GdiObjectCount(), before + 2);
}
