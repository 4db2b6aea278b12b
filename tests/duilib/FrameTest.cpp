// The window's own frame: caption rows that drag, sizing borders, minimum size, the
// maximise and restore buttons, and tooltips of the control under the mouse.
#include <gtest/gtest.h>

#include "TestWindow.h"
#include "UiTestKit.h"

#include <commctrl.h>

using namespace DuiLib;

namespace {

const char* kLayout = R"(<Window size="400,300" caption="0,0,0,30" sizebox="5,5,5,5" mininfo="300,200">
  <VerticalLayout bkcolor="#FFFFFFFF">
    <HorizontalLayout height="30"><Label name="title" text="标题"/><Button name="maxbtn" width="30" tooltip="最大化"/>
      <Button name="restorebtn" width="30" visible="false"/><Button name="closebtn" width="30"/></HorizontalLayout>
    <Control/>
  </VerticalLayout></Window>)";

class FrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        UseSkinFolder({{L"frame.xml", kLayout}});
        window.Open(nullptr, 0x10CF0000);  // a sizable frame window
        SetWindowPos(window.GetHWND(), nullptr, 100, 100, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        uitest::Pump();
    }
    LRESULT HitTest(int x, int y) {
        return SendMessageW(window.GetHWND(), WM_NCHITTEST, 0, MAKELPARAM(100 + x, 100 + y));
    }
    TestWindow window{L"frame.xml"};
};

TEST_F(FrameTest, CaptionRowsDragExceptOverButtonsAndBordersSize) {
    struct Case {
        int x, y;
        LRESULT expected;
    } cases[] = {
        {50, 15, HTCAPTION},    // the title label takes no clicks of its own
        {355, 15, HTCLIENT},    // the maximise button
        {200, 150, HTCLIENT},   // below the caption rows
        {2, 150, HTLEFT},       {397, 150, HTRIGHT},     {200, 2, HTTOP},
        {200, 298, HTBOTTOM},   {2, 2, HTTOPLEFT},       {397, 298, HTBOTTOMRIGHT},
    };
    for (const Case& c : cases) EXPECT_EQ(HitTest(c.x, c.y), c.expected) << c.x << "," << c.y;
}

TEST_F(FrameTest, TheLayoutsMinimumSizeHolds) {
    MINMAXINFO info = {};
    SendMessageW(window.GetHWND(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(info.ptMinTrackSize.x, 300);
    EXPECT_EQ(info.ptMinTrackSize.y, 200);
}

TEST_F(FrameTest, MaximiseAndRestoreSwapTheirButtons) {
    CControlUI* maxButton = window.Find(L"maxbtn");
    CControlUI* restoreButton = window.Find(L"restorebtn");
    uitest::Click(maxButton);
    uitest::Pump();
    EXPECT_TRUE(IsZoomed(window.GetHWND()));
    EXPECT_FALSE(maxButton->IsVisible());
    EXPECT_TRUE(restoreButton->IsVisible());
    EXPECT_EQ(HitTest(2, 150), HTCLIENT) << "no sizing border while maximised";
    uitest::Click(restoreButton);
    uitest::Pump();
    EXPECT_FALSE(IsZoomed(window.GetHWND()));
    EXPECT_TRUE(maxButton->IsVisible());
    EXPECT_FALSE(restoreButton->IsVisible());
}

BOOL CALLBACK FindToolTip(HWND hwnd, LPARAM found) {
    wchar_t name[64] = {};
    GetClassNameW(hwnd, name, 64);
    if (lstrcmpiW(name, TOOLTIPS_CLASSW) != 0) return TRUE;
    *reinterpret_cast<HWND*>(found) = hwnd;
    return FALSE;
}

TEST_F(FrameTest, TheControlUnderTheMouseIsHotAndGivesItsToolTip) {
    CControlUI* maxButton = window.Find(L"maxbtn");
    const RECT& rc = maxButton->GetPos();
    PostMessageW(window.GetHWND(), WM_MOUSEMOVE, 0, MAKELPARAM(rc.left + 5, rc.top + 5));
    uitest::Pump();
    EXPECT_EQ(window.GetPaintManager().GetHotControl(), maxButton);
    HWND tip = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), &FindToolTip, reinterpret_cast<LPARAM>(&tip));
    ASSERT_NE(tip, nullptr);
    wchar_t text[64] = {};
    TTTOOLINFOW tool = {};
    tool.cbSize = TTTOOLINFOW_V2_SIZE;
    tool.hwnd = window.GetHWND();
    tool.uId = 1;
    tool.lpszText = text;
    SendMessageW(tip, TTM_GETTEXTW, 64, reinterpret_cast<LPARAM>(&tool));
    EXPECT_STREQ(text, L"最大化");
}

}  // namespace
