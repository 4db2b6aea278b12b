// The update dialog against the web stand-in: the download with its progress line, the
// question when it is closed during the download, and the hand-over of the finished file.
#include <gtest/gtest.h>

#include <string>

#include "InstallerStart.h"
#include "MessageWnd.h"
#include "OcrApiClient.h"
#include "StandinControl.h"
#include "TestFiles.h"
#include "TestEnv.h"
#include "TextConvert.h"
#include "UiTestKit.h"
#include "UpdateTestSupport.h"
#include "UpdateWnd.h"
#include "WebTestSupport.h"
#include "WindowCatalogue.h"

using namespace DuiLib;

namespace {

using webtest::FileUrl;

// A file of pattern bytes that the stand-in sends in chunks, one every delay seconds.
bool PutChunkedFile(const std::string& name, int size, int chunks, double delay) {
    // For example, 400000 bytes in 40 chunks with a 0.02 s delay gives chunks of 10000 bytes and
    // about 0.8 s for the whole file.
    Json::Value file;
    file["size"] = size;
    file["chunks"] = chunks;
    file["chunk_delay"] = delay;
    return standin::PutFile(name, file);
}

// What the dialog handed to its callback.
struct Handed {
    // Starts at zero and is compared with 1, so a callback that fires twice is caught.
    int calls = 0;
    std::wstring path;
    // Starts at -1 so a callback that never ran cannot be mistaken for one that passed 2.
    LPARAM lParam = -1;
    std::wstring label;
};

class UpdateWindow : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(uitest::UsePackedSkin());
        ASSERT_TRUE(standin::Reset());
    }

    HWND Open(CUpdateWnd& dialog, Handed& handed, HWND owner = nullptr) {
        // The callback holds the dialog and the record by reference, so both must outlive the
        // window; the path is copied out of the wParam pointer and the label is read at the moment
        // of the call.
        dialog.SetDoneCallback([&dialog, &handed](WPARAM wParam, LPARAM lParam) {
            ++handed.calls;
            handed.path = *reinterpret_cast<const std::wstring*>(wParam);
            handed.lParam = lParam;
            handed.label = dialog.GetPaintManager().FindControl(L"progresslbl")->GetText().Str();
            // A screenshot is taken only for a download that succeeded, which is the case where
            // the path is not empty.
            if (!handed.path.empty()) uitest::SaveScreenshot(dialog.GetHWND(), L"UpdateWnd_downloaded");
        });
        return dialog.Create(owner, kUpdateWindow.title, kUpdateWindow.style, kUpdateWindow.exStyle);
    }
};

// Whether the temporary folder holds a file whose name contains part.
bool TempFileWith(const std::wstring& part) {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    WIN32_FIND_DATAW found;
    // Matches any file in the temporary folder whose name contains the part, and the first match
    // is enough.
    HANDLE search = FindFirstFileW((std::wstring(temp) + L"*" + part + L"*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return false;
    FindClose(search);
    return true;
}

TEST_F(UpdateWindow, DownloadsIntoTheTemporaryFolderShowingProgressAndHandsTheFileOn) {
    ASSERT_TRUE(PutChunkedFile("KorvellSetup.exe", 400000, 40, 0.02));
    CUpdateWnd dialog(FileUrl("KorvellSetup.exe"));
    Handed handed;
    ASSERT_NE(Open(dialog, handed), nullptr);
    CPaintManagerUI& manager = dialog.GetPaintManager();
    auto* bar = static_cast<CProgressUI*>(manager.FindControl(L"progressprog")->GetInterface(L"Progress"));
    EXPECT_EQ(manager.FindControl(L"progresslbl")->GetText(), L"下载中");
    int barSeen = 0;
    // The highest bar value seen is kept while pumping, so one sample above zero is enough to
    // prove that progress was shown.
    uitest::PumpUntil([&] {
        barSeen = std::max(barSeen, bar->GetValue());
        return handed.calls > 0;
    }, 15000);
    EXPECT_EQ(dialog.ShowModal(), 1u);  // closed with 1 once the callback returned

    ASSERT_EQ(handed.calls, 1);
    EXPECT_EQ(handed.lParam, 2);
    // Searching backwards from position 0 checks for a prefix only: the label has changed from its
    // starting text to the progress line.
    EXPECT_EQ(handed.label.rfind(L"进度：", 0), 0u) << WideToAnsi(handed.label);
    EXPECT_GT(barSeen, 0);
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    // The file keeps its name from the URL and is saved directly in the temporary folder.
    EXPECT_EQ(handed.path, std::wstring(temp) + L"KorvellSetup.exe");
    EXPECT_EQ(testfiles::ReadBytes(handed.path).size(), 400000u);
    Json::Value log = standin::Log("web");
    ASSERT_GE(log.size(), 1u);
    EXPECT_EQ(log[log.size() - 1]["path"].asString(), "/files/KorvellSetup.exe");
}

TEST_F(UpdateWindow, AFailedDownloadReachesTheCallbackWithAnEmptyPath) {
    CUpdateWnd dialog(FileUrl("not-there.exe"));
    Handed handed;
    ASSERT_NE(Open(dialog, handed), nullptr);
    uitest::PumpUntil([&] { return handed.calls > 0; }, 10000);
    EXPECT_EQ(handed.calls, 1);
    EXPECT_TRUE(handed.path.empty());
    EXPECT_EQ(dialog.ShowModal(), 1u);
}

TEST_F(UpdateWindow, ClosingDuringTheDownloadAsksAndOnlyConfirmationStopsIt) {
    ASSERT_TRUE(PutChunkedFile("slow.exe", 200000, 100, 0.1));
    CUpdateWnd dialog(FileUrl("slow.exe"));
    Handed handed;
    ASSERT_NE(Open(dialog, handed), nullptr);

    int questions = 0;
    std::wstring question, title;
    bool stillOpenAfterCancel = false;
    // The same script handles both windows: the update dialog closes itself twice, and each close
    // raises the question, which is answered in the message-window branch.
    uitest::ModalScript script([&](WindowImplBase& window) {
        CPaintManagerUI& manager = window.GetPaintManager();
        if (dynamic_cast<CMessageWnd*>(&window)) {
            // The first time "取消", the second time "确定".
            ++questions;
            question = manager.FindControl(L"contentlbl")->GetText().Str();
            title = manager.FindControl(L"titleLab")->GetText().Str();
            EXPECT_TRUE(manager.FindControl(L"leftbtn")->IsVisible() && manager.FindControl(L"rightbtn")->IsVisible());
            if (questions == 1) uitest::SaveScreenshot(window.GetHWND(), L"UpdateWnd_stopQuestion");
            // The right button on the first question keeps the download going; the left button on
            // the second confirms the stop.
            uitest::Click(manager.FindControl(questions == 1 ? L"rightbtn" : L"leftbtn"));
            return;
        }
        uitest::Pump(1500);
        uitest::SaveScreenshot(window.GetHWND(), L"UpdateWnd_downloading");
        uitest::Click(manager.FindControl(L"closebtn"));
        uitest::Pump(500);
        // Checked after the first, refused question: the dialog must still exist.
        stillOpenAfterCancel = IsWindow(window.GetHWND()) != FALSE;
        uitest::Click(manager.FindControl(L"closebtn"));
    });
    EXPECT_EQ(dialog.ShowModal(), kDefaultCloseCode);
    EXPECT_EQ(questions, 2);
    EXPECT_TRUE(stillOpenAfterCancel);
    EXPECT_EQ(question, L"正在下载更新，确定停止更新吗？");
    EXPECT_EQ(title, L"提示");
    // Pumps for a while longer, so a callback arriving after the stop would still be counted.
    uitest::Pump(1500);
    EXPECT_EQ(handed.calls, 0) << "a stopped download hands nothing on";
}

TEST_F(UpdateWindow, ADialogThatGoesWithTheProgramStopsItsDownload) {
    ASSERT_TRUE(PutChunkedFile("gone_with_owner.exe", 200000, 40, 0.1));  // about four seconds
    uitest::HiddenOwner mainWindow;
    Handed handed;
    {
        CUpdateWnd dialog(FileUrl("gone_with_owner.exe"));
        ASSERT_NE(Open(dialog, handed, mainWindow.Handle()), nullptr);
        uitest::ModalScript script([&](WindowImplBase&) {
            uitest::Pump(500);
            // The program ends from its tray: the main window goes, and the dialog with it.
            PostMessageW(mainWindow.Handle(), WM_CLOSE, 0, 0);
        });
        EXPECT_EQ(dialog.ShowModal(), kDefaultCloseCode);
    }
    // Waits well past the roughly four seconds the download would take, so a download still
    // running would have left its file in the temporary folder.
    uitest::Pump(6000);
    EXPECT_FALSE(TempFileWith(L"gone_with_owner")) << "the download went on after its window had gone";
    EXPECT_EQ(handed.calls, 0);
}

TEST_F(UpdateWindow, ATrustedInstallerFromTheServiceIsStartedAndTheProgramEnds) {
    ASSERT_TRUE(updatetest::TrustTestRoot());
    const std::string installer = updatetest::ProgramFileBytes(L"update_installer_signed.exe");
    ASSERT_FALSE(installer.empty());
    Json::Value file;
    // The real signed installer is served as base64, so the whole path from download through trust
    // check to start is exercised.
    file["base64"] = Base64Encode(reinterpret_cast<const unsigned char*>(installer.data()), installer.size());
    file["content_type"] = "application/octet-stream";
    ASSERT_TRUE(standin::PutFile("KorvellOCR_Setup_2.0.exe", file));

    updatetest::RecordedEnding ending;
    CUpdateWnd dialog(FileUrl("KorvellOCR_Setup_2.0.exe"));
    // Forwards the dialog's result to the real handler with a null main window, as the ending
    // checked below expects.
    dialog.SetDoneCallback([](WPARAM wParam, LPARAM lParam) { OnUpdateDownloaded(nullptr, wParam, lParam); });
    ASSERT_NE(dialog.Create(nullptr, kUpdateWindow.title, kUpdateWindow.style, kUpdateWindow.exStyle), nullptr);
    // Waits for the ending rather than for the callback, because the ending is recorded only after
    // the handler has started the installer.
    uitest::PumpUntil([] { return !updatetest::RecordedEnding::ends.empty(); }, 15000);
    EXPECT_EQ(updatetest::RecordedEnding::ends, std::vector<HWND>{nullptr});
    EXPECT_TRUE(updatetest::RecordedEnding::pages.empty());
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    EXPECT_TRUE(updatetest::WaitForFile(std::wstring(temp) + L"KorvellOCR_Setup_2.0.exe.ran", 10000));
    dialog.ShowModal();
}

}  // namespace
