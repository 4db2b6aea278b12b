// The failed-files list: the caller's report, line breaks kept, closed by its close button.
#include <gtest/gtest.h>

#include "RecogErrorTipWnd.h"
#include "UiTestKit.h"
#include "WindowCatalogue.h"

using namespace DuiLib;

TEST(RecogErrorTip, ShowsTheReportAndClosesThroughItsCloseButton) {
    ASSERT_TRUE(uitest::UsePackedSkin());
    // The class name is used as declared.
    RecogErrrorTipWnd tip;
    ASSERT_NE(tip.Create(nullptr, kRecogErrorWindow.title, kRecogErrorWindow.style, kRecogErrorWindow.exStyle),
              nullptr);
    const wchar_t* report = L"以下文件识别失败：\nC:\\图片\\发票1.png\nC:\\图片\\发票2.png（第3页）";
    // The report keeps its line breaks and full-width characters, and the edit must hold it
    // unchanged.
    tip.SetReport(report);
    EXPECT_EQ(tip.GetPaintManager().FindControl(L"txtREdit")->GetText(), report);

    // Resizable by its border, down to its minimum size.
    RECT rc;
    GetWindowRect(tip.GetHWND(), &rc);
    // A hit test two pixels inside the bottom-right corner must report HTBOTTOMRIGHT, which means
    // the border sizes the window.
    EXPECT_EQ(SendMessageW(tip.GetHWND(), WM_NCHITTEST, 0, MAKELPARAM(rc.right - 2, rc.bottom - 2)), HTBOTTOMRIGHT);
    // 300 by 200 is below the minimum, so the window is expected to clamp to minWidth and
    // minHeight.
    SetWindowPos(tip.GetHWND(), nullptr, 0, 0, 300, 200, SWP_NOMOVE | SWP_NOZORDER);
    GetWindowRect(tip.GetHWND(), &rc);
    EXPECT_EQ(rc.right - rc.left, kRecogErrorWindow.minWidth);
    EXPECT_EQ(rc.bottom - rc.top, kRecogErrorWindow.minHeight);
    // The default size is restored before the screenshot.
    SetWindowPos(tip.GetHWND(), nullptr, 0, 0, kRecogErrorWindow.width, kRecogErrorWindow.height,
                 SWP_NOMOVE | SWP_NOZORDER);
    bool closed = false;
    uitest::ModalScript script([&](WindowImplBase& window) {
        uitest::SaveScreenshot(window.GetHWND(), L"RecognitionErrorTip");
        uitest::Click(window.GetPaintManager().FindControl(L"closebtn"));
        // Pumping lets the close click finish, so IsWindow turns false while the script is still
        // inside the modal loop.
        uitest::Pump(200);
        closed = !IsWindow(window.GetHWND());
    });
    tip.ShowModal();
    EXPECT_TRUE(closed);
}
