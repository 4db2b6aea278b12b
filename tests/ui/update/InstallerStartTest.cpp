// The end of the update road: only an installer whose signature is trusted is started; every
// other download tells the user, opens the about page, and both roads end the program.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HeldInstaller.h"
#include "HttpAction.h"
#include "InstallerStart.h"
#include "MessageWnd.h"
#include "TestEnv.h"
#include "UiTestKit.h"
#include "UniqueHandle.h"
#include "UpdateTestSupport.h"

using namespace DuiLib;

namespace {

using updatetest::RecordedEnding;
using updatetest::WaitForFile;

// A private copy of one of the installers beside the test program, optionally changed.
std::wstring CopyInstaller(const wchar_t* name, const std::wstring& copyName, void (*change)(std::string&) = nullptr) {
    // An empty result means the file is absent from the program's folder; the check only records a
    // failure, so the copy is still written and the case goes on.
    std::string bytes = updatetest::ProgramFileBytes(name);
    EXPECT_FALSE(bytes.empty()) << "missing installer";
    // The change is made to the bytes in memory before they are written, so the installer beside
    // the program stays as it was for the other cases.
    if (change) change(bytes);
    const std::wstring path = testenv::WorkDir() + L"\\" + copyName;
    EXPECT_TRUE(uitest::WriteBytes(path, bytes));
    return path;
}

// The test root is trusted once for the whole suite, before any case runs, and every case uses the
// packed skin so that message dialogs can be built.
class InstallerStart : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(updatetest::TrustTestRoot()); }
    void SetUp() override { ASSERT_TRUE(uitest::UsePackedSkin()); }
    // Constructed anew for each test, so every test starts with empty ending lists and with the
    // real hooks put aside until the test ends.
    RecordedEnding ending;
};

TEST_F(InstallerStart, OnlyAnIntactInstallerOfATrustedPublisherPasses) {
    struct Case {
        const char* what;
        std::wstring path;
        bool trusted;
    } cases[] = {
        {"signed by the trusted test publisher", CopyInstaller(L"update_installer_signed.exe", L"a.exe"), true},
        {"unsigned", CopyInstaller(L"update_installer_standin.exe", L"b.exe"), false},
        {"signed by a publisher of an untrusted root", CopyInstaller(L"update_installer_untrusted.exe", L"c.exe"),
         false},
        {"signed, then one byte of its code changed",
         CopyInstaller(L"update_installer_signed.exe", L"d.exe", [](std::string& b) { b[0x400] ^= 0x5A; }), false},
        {"signed, then cut short",
         CopyInstaller(L"update_installer_signed.exe", L"e.exe", [](std::string& b) { b.resize(b.size() / 2); }),
         false},
        {"an HTML error page",
         CopyInstaller(L"update_installer_signed.exe", L"f.exe", [](std::string& b) { b = "<html>404</html>"; }),
         false},
        {"empty", CopyInstaller(L"update_installer_signed.exe", L"g.exe", [](std::string& b) { b.clear(); }), false},
        {"missing", testenv::WorkDir() + L"\\missing.exe", false},
        {"no path", L"", false},
    };
    // Each case builds a fresh HeldInstaller from the path alone; the case text is printed with
    // any mismatch.
    for (const Case& c : cases) EXPECT_EQ(HeldInstaller(c.path).IsTrusted(), c.trusted) << c.what;
}

TEST_F(InstallerStart, NobodyChangesTheInstallerBetweenItsCheckAndItsStart) {
    const std::wstring installer = CopyInstaller(L"update_installer_signed.exe", L"setup_held.exe");
    const std::wstring swap = CopyInstaller(L"update_installer_standin.exe", L"setup_swap.exe");
    {
        // The held installer lives to the end of this block, and all the write, delete and rename
        // attempts below happen while it is alive.
        const HeldInstaller held(installer);
        ASSERT_TRUE(held.IsTrusted());
        struct Case {
            const char* what;
            bool (*attempt)(const std::wstring& installer, const std::wstring& swap);
        } cases[] = {
            {"open for writing",
             [](const std::wstring& file, const std::wstring&) {
                 // Every share mode is offered, so only the sharing of the handle already held on
                 // the file can make this open fail.
                 return UniqueHandle(CreateFileW(file.c_str(), GENERIC_WRITE,
                                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                                 OPEN_EXISTING, 0, nullptr))
                     .valid();
             }},
            {"delete",
             [](const std::wstring& file, const std::wstring&) { return DeleteFileW(file.c_str()) != FALSE; }},
            {"replace by renaming another file over it",
             [](const std::wstring& file, const std::wstring& other) {
                 // The swap file is an unsigned copy, so success here would put other bytes behind
                 // the path that was checked.
                 return MoveFileExW(other.c_str(), file.c_str(), MOVEFILE_REPLACE_EXISTING) != FALSE;
             }},
            {"rename", [](const std::wstring& file, const std::wstring&) {
                 return MoveFileExW(file.c_str(), (file + L".moved").c_str(), 0) != FALSE;
             }},
        };
        // Every attempt must fail while the check's hold is in place.
        for (const Case& c : cases) EXPECT_FALSE(c.attempt(installer, swap)) << c.what;
        EXPECT_TRUE(held.Start());
        EXPECT_TRUE(WaitForFile(installer + L".ran", 10000)) << "the installer did not run";
    }
    // Let go once started: the file can be deleted as soon as the installer has ended.
    EXPECT_TRUE(uitest::PumpUntil([&] { return DeleteFileW(installer.c_str()) != FALSE; }, 10000));
}

TEST_F(InstallerStart, ATrustedInstallerIsStartedAndTheProgramEnds) {
    const std::wstring installer = CopyInstaller(L"update_installer_signed.exe", L"setup_trusted.exe");
    // Closes any modal window with 99; a run count of 0 afterwards shows that no dialog was shown
    // at all.
    uitest::ModalScript noQuestion([](WindowImplBase& window) { window.Close(99); });
    const auto* path = new std::wstring(installer);
    // The path travels as a pointer in WPARAM, and the test frees the string as soon as the call
    // returns; 2 is the same LPARAM that the update dialog hands to its callback.
    OnUpdateDownloaded(nullptr, reinterpret_cast<WPARAM>(path), 2);
    delete path;
    EXPECT_TRUE(WaitForFile(installer + L".ran", 10000)) << "the installer did not run";
    EXPECT_EQ(noQuestion.Runs(), 0);
    EXPECT_TRUE(RecordedEnding::pages.empty());
    // Exactly one ending is recorded, carrying the null main window that was passed in, and no
    // page was opened.
    EXPECT_EQ(RecordedEnding::ends, std::vector<HWND>{nullptr});
}

TEST_F(InstallerStart, AnyOtherDownloadTellsTheUserOpensTheAboutPageAndEnds) {
    struct Case {
        const char* what;
        std::wstring path;
    } cases[] = {
        {"unsigned", CopyInstaller(L"update_installer_standin.exe", L"setup_unsigned.exe")},
        {"altered", CopyInstaller(L"update_installer_signed.exe", L"setup_altered.exe",
                                  [](std::string& b) { b[0x400] ^= 0x5A; })},
        {"failed download", L""},
    };
    for (const Case& c : cases) {
        // The fixture's recorder lives across all the loop's cases, so its lists are emptied
        // before each one.
        RecordedEnding::ends.clear();
        RecordedEnding::pages.clear();
        std::wstring title, content;
        // Set to the opposite of the expected result, so a script that never runs fails the
        // visibility check below.
        bool leftShown = false, rightShown = true;
        uitest::ModalScript answer([&](WindowImplBase& window) {
            CPaintManagerUI& manager = window.GetPaintManager();
            title = manager.FindControl(L"titleLab")->GetText().Str();
            content = manager.FindControl(L"contentlbl")->GetText().Str();
            leftShown = manager.FindControl(L"leftbtn")->IsVisible();
            rightShown = manager.FindControl(L"rightbtn")->IsVisible();
            uitest::SaveScreenshot(window.GetHWND(), L"InstallerStartFailed");
            // The left button is the only one shown, so clicking it answers the message.
            uitest::Click(manager.FindControl(L"leftbtn"));
        });
        const auto* path = new std::wstring(c.path);
        // A real window handle is needed so the test can see that this handle, and not a null one,
        // is passed to the ending.
        uitest::HiddenOwner mainWindow;  // the message goes over the window that asked
        OnUpdateDownloaded(mainWindow.Handle(), reinterpret_cast<WPARAM>(path), 2);
        delete path;
        EXPECT_EQ(answer.Runs(), 1) << c.what;
        EXPECT_EQ(title, L"更新出现新错误") << c.what;
        EXPECT_EQ(content, L"请点击确定到官网下载最新版") << c.what;
        EXPECT_TRUE(leftShown && !rightShown) << c.what;
        // Exactly one page is opened: the about address built by HttpAction.
        EXPECT_EQ(RecordedEnding::pages, std::vector<std::string>{HttpAction::GetInstance().BuildGotoUrl("about")}) << c.what;
        EXPECT_EQ(RecordedEnding::ends, std::vector<HWND>{mainWindow.Handle()}) << c.what << ": the main window ends";
        // The failed-download case has no file to watch; every other case waits 1.5 seconds for a
        // ".ran" marker that must not appear.
        if (!c.path.empty()) {
            EXPECT_FALSE(WaitForFile(c.path + L".ran", 1500)) << c.what << ": it was started";
        }
    }
}

}  // namespace
