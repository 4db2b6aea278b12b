// The screenshot tool driven like a user would, with the mouse and keys, over a window of known
// colours: a dragged rectangle, a click on a window or a child window, the two-pixel rule,
// every way to cancel, the saved JPEG's size and colours, and no GDI objects left behind.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "GdiCount.h"
#include "GdiplusHandles.h"
#include "ScreenshotWnd.h"
#include "TempFiles.h"
#include "TestEnv.h"
#include "TestPictures.h"
#include "UiTestKit.h"

namespace {

constexpr COLORREF kRed = RGB(220, 40, 40), kBlue = RGB(40, 60, 220), kGreen = RGB(40, 200, 60);
// The pattern window: left half red, right half blue, with a green child.
constexpr RECT kPattern = {200, 150, 500, 350};
constexpr RECT kChild = {20, 20, 120, 80};  // in the pattern's client area

LRESULT CALLBACK PatternProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg != WM_PAINT) return DefWindowProcW(hwnd, msg, wParam, lParam);
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(hwnd, &paint);
    RECT client;
    GetClientRect(hwnd, &client);
    const bool child = GetParent(hwnd) != nullptr;
    RECT left = client, right = client;
    left.right = right.left = client.right / 2;
    SetDCBrushColor(dc, child ? kGreen : kRed);
    FillRect(dc, child ? &client : &left, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
    if (!child) {
        SetDCBrushColor(dc, kBlue);
        FillRect(dc, &right, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
    }
    EndPaint(hwnd, &paint);
    return 0;
}

bool Near(unsigned colour, COLORREF expected) {
    // JPEG keeps colours only roughly.
    const int r = static_cast<int>(colour >> 16 & 0xFF), g = static_cast<int>(colour >> 8 & 0xFF),
              b = static_cast<int>(colour & 0xFF);
    return std::abs(r - GetRValue(expected)) < 40 && std::abs(g - GetGValue(expected)) < 40 &&
           std::abs(b - GetBValue(expected)) < 40;
}

// The script runs from a timer once the tool's loop runs; a second timer ends a tool that
// never closes, so that a fault fails the test instead of hanging it.
std::function<void()>* g_script = nullptr;
HWND g_tool = nullptr;
bool g_timedOut = false;
POINT g_cursor = {0, 0};

void CALLBACK RunScript(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    if (g_script) (*g_script)();
}

void CALLBACK EndTool(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    if (IsWindow(g_tool)) {
        g_timedOut = true;
        PostMessageW(g_tool, WM_CLOSE, 0, 0);
    }
}

class ScreenshotToolTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        DuiLib::CPaintManagerUI::SetInstance(GetModuleHandleW(nullptr));
        WNDCLASSEXW windowClass = {};
        windowClass.cbSize = sizeof(windowClass);
        windowClass.lpfnWndProc = &PatternProc;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"KorvellPattern";
        RegisterClassExW(&windowClass);
    }

    void SetUp() override {
        pattern = CreateWindowExW(0, L"KorvellPattern", nullptr, WS_POPUP | WS_VISIBLE, kPattern.left, kPattern.top,
                                  kPattern.right - kPattern.left, kPattern.bottom - kPattern.top, nullptr, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
        child = CreateWindowExW(0, L"KorvellPattern", nullptr, WS_CHILD | WS_VISIBLE, kChild.left, kChild.top,
                                kChild.right - kChild.left, kChild.bottom - kChild.top, pattern, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(child, nullptr);
        UpdateWindow(pattern);
        uitest::Pump(200);
    }
    void TearDown() override { DestroyWindow(pattern); }

    // Runs one tool from construction to its end with the script driving it; the saved path.
    std::wstring RunTool(const std::function<void(CScreenshotWnd&)>& script) {
        // The screen must show the windows again, not the last tool's picture of them.
        uitest::Pump(200);
        CScreenshotWnd tool;
        tool.CaptureDesktop();
        g_tool = tool.Create();
        EXPECT_NE(g_tool, nullptr);
        wchar_t className[64] = {};
        GetClassNameW(g_tool, className, 64);
        EXPECT_STREQ(className, L"screenshotwnd");
        std::function<void()> run = [&] { script(tool); };
        g_script = &run;
        g_timedOut = false;
        SetTimer(nullptr, 0, 100, &RunScript);
        const UINT_PTR watchdog = SetTimer(nullptr, 0, 10000, &EndTool);
        tool.RunModal();
        KillTimer(nullptr, watchdog);
        g_script = nullptr;
        EXPECT_FALSE(g_timedOut) << "the tool did not close by itself";
        EXPECT_FALSE(IsWindow(g_tool));
        return tool.GetSavedPath();
    }

    // The mouse at a screen point, as the tool's window receives it.
    static void MoveTo(CScreenshotWnd& tool, int x, int y) {
        g_cursor = POINT{x, y};
        Send(tool, WM_MOUSEMOVE, 0);
    }
    static void Press(CScreenshotWnd& tool) { Send(tool, WM_LBUTTONDOWN, MK_LBUTTON); }
    static void Release(CScreenshotWnd& tool) { Send(tool, WM_LBUTTONUP, 0); }
    static void Send(CScreenshotWnd& tool, UINT msg, WPARAM keys) {
        SendMessageW(tool.GetHWND(), msg, keys, ClientPoint(tool, g_cursor.x, g_cursor.y));
    }
    static LPARAM ClientPoint(CScreenshotWnd& tool, int x, int y) {
        const RECT& desktop = tool.GetDesktopRect();
        return MAKELPARAM(x - desktop.left, y - desktop.top);
    }
    static void ExpectSelection(const std::optional<RECT>& selection, const RECT& expected) {
        ASSERT_TRUE(selection.has_value());
        EXPECT_EQ(selection->left, expected.left);
        EXPECT_EQ(selection->top, expected.top);
        EXPECT_EQ(selection->right, expected.right);
        EXPECT_EQ(selection->bottom, expected.bottom);
    }
    static void ExpectPicture(const std::wstring& path, unsigned width, unsigned height) {
        ASSERT_FALSE(path.empty());
        EXPECT_EQ(path.substr(path.size() - 4), L".jpg");
        unsigned w = 0, h = 0;
        EXPECT_TRUE(testpictures::PictureSize(path, w, h));
        EXPECT_EQ(w, width);
        EXPECT_EQ(h, height);
    }
    static unsigned Pixel(const std::wstring& path, unsigned x, unsigned y) {
        unsigned colour = 0;
        EXPECT_TRUE(testpictures::PixelAt(path, x, y, colour));
        return colour;
    }

    GdiplusSession gdiplus;
    HWND pattern = nullptr;
    HWND child = nullptr;
};

}  // namespace

TEST_F(ScreenshotToolTest, TheToolCoversTheWholeDesktop) {
    RunTool([](CScreenshotWnd& tool) {
        const RECT& desktop = tool.GetDesktopRect();
        EXPECT_EQ(desktop.right - desktop.left, GetSystemMetrics(SM_CXVIRTUALSCREEN));
        EXPECT_EQ(desktop.bottom - desktop.top, GetSystemMetrics(SM_CYVIRTUALSCREEN));
        RECT window;
        GetWindowRect(tool.GetHWND(), &window);
        EXPECT_TRUE(EqualRect(&window, &desktop));
        EXPECT_TRUE(GetWindowLongW(tool.GetHWND(), GWL_EXSTYLE) & WS_EX_TOPMOST);
        PostMessageW(tool.GetHWND(), WM_KEYUP, VK_ESCAPE, 0);
    });
    // The class goes with the tool, so that the next one registers it again.
    WNDCLASSEXW info = {};
    info.cbSize = sizeof(info);
    EXPECT_FALSE(GetClassInfoExW(GetModuleHandleW(nullptr), L"screenshotwnd", &info));
}

TEST_F(ScreenshotToolTest, ADraggedRectangleIsSavedAsAJpegOfItsSizeAndColours) {
    const std::wstring path = RunTool([](CScreenshotWnd& tool) {
        MoveTo(tool, 410, 310);
        Press(tool);
        MoveTo(tool, 300, 250);
        MoveTo(tool, 210, 160);  // dragged up and left: normalised
        ExpectSelection(tool.GetSelection(), {210, 160, 410, 310});
        ASSERT_TRUE(uitest::SaveScreenshot(tool.GetHWND(), L"screenshot_dragging"));
        Release(tool);
    });
    // What the tool showed: the chosen part undimmed in its blue frame, the rest dimmed, the
    // size label's dark box 30 pixels above.
    const std::wstring shown = testenv::ArtifactsDir() + L"\\screenshot_dragging.png";
    auto dimmed = [](COLORREF c) {
        return RGB(GetRValue(c) * 179 / 255, GetGValue(c) * 179 / 255, GetBValue(c) * 179 / 255);
    };
    EXPECT_PRED2(Near, Pixel(shown, 260, 280), kRed);
    EXPECT_PRED2(Near, Pixel(shown, 260, 330), dimmed(kRed));
    EXPECT_PRED2(Near, Pixel(shown, 450, 200), dimmed(kBlue));
    EXPECT_PRED2(Near, Pixel(shown, 210, 200), RGB(70, 143, 255));  // the frame
    const unsigned background = Pixel(shown, 600, 100), label = Pixel(shown, 300, 140);
    EXPECT_LT(label & 0xFF, background & 0xFF);
    ExpectPicture(path, 200, 150);
    // The pattern's middle is at x 350 on the screen, 140 in the picture; the child starts at (220, 170).
    EXPECT_PRED2(Near, Pixel(path, 130, 140), kRed);
    EXPECT_PRED2(Near, Pixel(path, 150, 140), kBlue);
    EXPECT_PRED2(Near, Pixel(path, 20, 20), kGreen);
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    EXPECT_EQ(path.rfind(std::wstring(temp) + kTempNamePrefix, 0), 0u);
    DeleteFileW(path.c_str());
}

TEST_F(ScreenshotToolTest, AClickWithoutMovingSavesTheWindowOrChildUnderTheCursor) {
    struct Case {
        POINT at;
        RECT window;
        COLORREF centre;
    } cases[] = {
        {{270, 200}, {220, 170, 320, 230}, kGreen},  // on the child
        {{450, 300}, kPattern, kBlue},               // on the window beside the child
    };
    for (const Case& c : cases) {
        const std::wstring path = RunTool([&](CScreenshotWnd& tool) {
            MoveTo(tool, c.at.x, c.at.y);
            ExpectSelection(tool.GetSelection(), c.window);
            Press(tool);
            MoveTo(tool, c.at.x + 2, c.at.y - 2);  // within two pixels: still the window
            Release(tool);
        });
        const unsigned width = static_cast<unsigned>(c.window.right - c.window.left);
        const unsigned height = static_cast<unsigned>(c.window.bottom - c.window.top);
        ExpectPicture(path, width, height);
        EXPECT_PRED2(Near, Pixel(path, width - 10, height - 10), c.centre);
        DeleteFileW(path.c_str());
    }
}

TEST_F(ScreenshotToolTest, EscapeTheRightButtonOrAClickOnNoWindowCancel) {
    const std::function<void(CScreenshotWnd&)> cancels[] = {
        [](CScreenshotWnd& tool) {
            MoveTo(tool, 300, 250);
            PostMessageW(tool.GetHWND(), WM_KEYUP, VK_ESCAPE, 0);
        },
        [](CScreenshotWnd& tool) {
            MoveTo(tool, 300, 250);
            Press(tool);
            MoveTo(tool, 350, 300);
            Send(tool, WM_RBUTTONDOWN, MK_RBUTTON);
        },
        [](CScreenshotWnd& tool) {
            MoveTo(tool, 1000, 60);
            EXPECT_FALSE(tool.GetSelection().has_value());
            Press(tool);
            Release(tool);
        },
    };
    for (const auto& cancel : cancels) EXPECT_EQ(RunTool(cancel), L"");
}

TEST_F(ScreenshotToolTest, ADragAlongOneLineSavesNothing) {
    const std::wstring path = RunTool([](CScreenshotWnd& tool) {
        MoveTo(tool, 1000, 60);
        Press(tool);
        MoveTo(tool, 1100, 60);
        Release(tool);
    });
    EXPECT_EQ(path, L"");
}

TEST_F(ScreenshotToolTest, AQuitRequestEndsTheLoopAndStaysForTheProgramsOwnLoop) {
    CScreenshotWnd tool;
    tool.CaptureDesktop();
    ASSERT_NE(tool.Create(), nullptr);
    PostQuitMessage(7);
    tool.RunModal();
    MSG msg;
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 7u);
    EXPECT_EQ(tool.GetSavedPath(), L"");
}

TEST_F(ScreenshotToolTest, RepeatedScreenshotsHoldNoMoreGdiObjects) {
    auto cut = [&] {
        const std::wstring path = RunTool([](CScreenshotWnd& tool) {
            MoveTo(tool, 250, 200);
            Press(tool);
            MoveTo(tool, 400, 300);
            Release(tool);
        });
        EXPECT_FALSE(path.empty());
        DeleteFileW(path.c_str());
    };
    cut();
    const DWORD before = uitest::GdiObjectCount();
    ASSERT_GT(before, 0u);
    for (int i = 0; i < 5; ++i) cut();
    EXPECT_LE(uitest::GdiObjectCount(), before + 2);
}
