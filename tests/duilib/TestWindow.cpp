/*
 * Writes test skins to disk and builds windows from them: UseSkinFolder fills a new folder and
 * points the library at it as plain files, so a TestWindow opened afterwards loads its layout from
 * there and logs every notification before passing it on.
 */
#include "TestWindow.h"

#include <gtest/gtest.h>

#include "TestEnv.h"
#include "UiTestKit.h"

void UseSkinFolder(const std::vector<std::pair<std::wstring, std::string>>& files) {
    static int generation = 0;
    // A counter gives each call its own folder.
    std::wstring folder = testenv::WorkDir() + L"\\skin" + std::to_wstring(++generation) + L"\\";
    CreateDirectoryW(folder.c_str(), nullptr);
    for (const auto& file : files) {
        ASSERT_TRUE(uitest::WriteBytes(folder + file.first, file.second));
    }
    DuiLib::CPaintManagerUI::SetInstance(GetModuleHandleW(nullptr));
    DuiLib::CPaintManagerUI::SetResourceType(DuiLib::UILIB_FILE);
    DuiLib::CPaintManagerUI::SetResourcePath(folder.c_str());
}

HWND TestWindow::Open(HWND parent, DWORD style) {
    HWND hwnd = Create(parent, L"test", style, 0, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT);
    EXPECT_NE(hwnd, nullptr);
    return hwnd;
}

void TestWindow::Notify(DuiLib::TNotifyUI& msg) {
    notes.push_back(msg.sType.Str() + L":" + (msg.pSender ? msg.pSender->GetName().Str() : L"?"));
    WindowImplBase::Notify(msg);
}
