// The window's own frame: caption rows that drag, sizing borders, minimum size, the
// maximise and restore buttons, and tooltips of the control under the mouse.
#include <gtest/gtest.h>

#include "TestWindow.h"
#include "UiTestKit.h"

#include <string>

using namespace DuiLib;

namespace {

const char* kLayout = R"(<Window size="400,300" caption="0,0,0,30" sizebox="5,5,5,5" mininfo="300,200">
  <VerticalLayout bkcolor="#FFFFFFFF">
    <HorizontalLayout height="30"><Label name="title" text="标题"/><Button name="maxbtn" width="30" tooltip="最大化"/>
      <Button name="restorebtn" width="30" visible="false"/><Button name="closebtn" width="30"/></HorizontalLayout>
    <Label name="status" height="24" align="center" endellipsis="true"/>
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

TEST_F(FrameTest, TheControlUnderTheMouseIsHotAndGivesItsToolTip) {
    CControlUI* maxButton = window.Find(L"maxbtn");
    uitest::Hover(maxButton);
    EXPECT_EQ(window.GetPaintManager().GetHotControl(), maxButton);
    EXPECT_EQ(uitest::ToolTipText(window.GetHWND()), L"最大化");
}

// A text that its label ends with "..." is read whole in the tip, above the label's own tip;
// a text that fits gives the label's own tip, or none. The tip follows the text and the
// label's tip while the mouse rests on the label.
TEST_F(FrameTest, AShortenedTextIsReadWholeInTheToolTip) {
    CControlUI* status = window.Find(L"status");
    std::wstring wide;
    for (int i = 0; i < 5; ++i) wide += L"验证码发送次数过多 请明天再试 ";
    const struct {
        const char* what;
        std::wstring text;
        const wchar_t* ownTip;
        std::wstring shown;
    } cases[] = {
        {"too wide", wide, L"", wide},
        {"fits", L"发送次数过多", L"", L""},
        {"too wide, with a tip", wide, L"查看更多", wide + L"\r\n查看更多"},
        {"fits, with a tip", L"发送次数过多", L"查看更多", L"查看更多"},
        {"too wide, its tip the text", wide, wide.c_str(), wide},
    };
    uitest::Hover(status);
    ASSERT_EQ(window.GetPaintManager().GetHotControl(), status);
    for (const auto& c : cases) {
        status->SetToolTip(c.ownTip);
        status->SetText(c.text.c_str());
        uitest::Pump();
        EXPECT_EQ(status->GetShownToolTip().Str(), c.shown) << c.what;
        if (!c.shown.empty()) {
            EXPECT_EQ(uitest::ToolTipText(window.GetHWND()), c.shown) << c.what;
        }
    }
}

}  // namespace
