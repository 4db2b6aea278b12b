// Korvell_OCR.exe started as a child process: the feedback-only start, the requests of a normal
// start, the single-instance rule, and what a start removes from the temporary folder.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ChildProgram.h"
#include "FileSystem.h"
#include "PeFile.h"
#include "ProgramFolder.h"
#include "StandinControl.h"
#include "TempFiles.h"
#include "TestFiles.h"
#include "TextConvert.h"
#include "UniqueHandle.h"
#include "UiTestKit.h"
#include "WindowCatalogue.h"

namespace {

using childtest::Child;
using childtest::WaitForMainWindow;

Child Start(const std::wstring& arguments) { return childtest::Start(L"Korvell_OCR.exe", arguments); }

// The "type" of each web-service request so far, with its raw query.
std::vector<std::pair<std::string, std::string>> WebRequests() {
    std::vector<std::pair<std::string, std::string>> requests;
    for (const Json::Value& entry : standin::Log("web")) {
        const std::string query = "&" + entry["query"].asString() + "&";
        const size_t at = query.find("&type=");
        const size_t end = at == std::string::npos ? at : query.find('&', at + 1);
        requests.emplace_back(at == std::string::npos ? "" : query.substr(at + 6, end - at - 6), query);
    }
    return requests;
}

bool WaitForRequests(size_t count, DWORD ms) {
    const ULONGLONG end = GetTickCount64() + ms;
    while (WebRequests().size() < count) {
        if (GetTickCount64() > end) return false;
        Sleep(50);
    }
    return true;
}

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(standin::Reset());
        // The silent update check of a start finds nothing, so that no question shows.
        Json::Value none;
        none["json"]["success"] = false;
        Json::Value answers(Json::arrayValue);
        for (int i = 0; i < 4; ++i) answers.append(none);
        ASSERT_TRUE(standin::Script("web", "System.Upgrade", answers));
    }
};

TEST(ProgramFile, CarriesItsIconsSkinAndVersionBlock) {
    const std::wstring program = GetProgramFolder() + L"Korvell_OCR.exe";
    HMODULE module = LoadLibraryExW(program.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(module, nullptr);
    EXPECT_NE(FindResourceW(module, MAKEINTRESOURCEW(107), RT_GROUP_ICON), nullptr) << "the tray icon";
    EXPECT_NE(FindResourceW(module, MAKEINTRESOURCEW(108), RT_GROUP_ICON), nullptr) << "the window's icon";
    EXPECT_NE(FindResourceW(module, MAKEINTRESOURCEW(110), L"ZIPRES"), nullptr) << "the skin";
    EXPECT_NE(FindResourceW(module, MAKEINTRESOURCEW(1), RT_VERSION), nullptr) << "the version block";
    FreeLibrary(module);
}

// A 32-bit program drawing 4090-pixel pages needs more than 2 GB of address space on 64-bit
// Windows; the 64-bit linker sets the flag by itself.
TEST(ProgramFile, IsLargeAddressAware) {
    testfiles::PeHeaders headers;
    ASSERT_TRUE(testfiles::ReadPeHeaders(testfiles::ReadBytes(GetProgramFolder() + L"Korvell_OCR.exe"), headers));
    EXPECT_TRUE(headers.file.Characteristics & IMAGE_FILE_LARGE_ADDRESS_AWARE);
}

TEST_F(ProgramTest, FeedbackModeSendsOnlyTheFeedback) {
    struct Case {
        std::wstring arguments;
        std::vector<std::string> pairs;
    } cases[] = {
        {L"-unFreedback 1 0 1 reason contact",
         {"&ConvFail=true&", "&MessyCode=false&", "&NotOftenUsed=true&", "&other_reason=reason&", "&connect=contact&"}},
        {L"-unFreedback", {"&ConvFail=false&", "&MessyCode=false&", "&NotOftenUsed=false&", "&other_reason=&", "&connect=&"}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(standin::Reset());
        Child child = Start(c.arguments);
        ASSERT_TRUE(child.process);
        ASSERT_TRUE(child.Wait(40000));
        EXPECT_EQ(child.exitCode, 0u);
        const auto requests = WebRequests();
        ASSERT_EQ(requests.size(), 1u) << "only the feedback";
        EXPECT_EQ(requests[0].first, "RemoveStatistics");
        for (const std::string& pair : c.pairs) EXPECT_NE(requests[0].second.find(pair), std::string::npos) << pair;
    }
    // No mutex was made, so a later start is the first instance.
    EXPECT_EQ(OpenMutexW(SYNCHRONIZE, FALSE, L"KORVELL_OCR_MAIN"), nullptr);
}

TEST_F(ProgramTest, NormalStartSingleInstanceAndExit) {
    Child first = Start(L"");
    ASSERT_TRUE(first.process);
    HWND window = WaitForMainWindow(30000);
    ASSERT_NE(window, nullptr);
    // The configuration, the start statistic and the main window's update check. NetWork runs
    // queued requests side by side, so the order in which they reach the stand-in is not theirs.
    ASSERT_TRUE(WaitForRequests(3, 10000));
    const auto requests = WebRequests();
    std::vector<std::string> types = {requests[0].first, requests[1].first, requests[2].first};
    std::sort(types.begin(), types.end());
    EXPECT_EQ(types, (std::vector<std::string>{"GetConfig", "OpenStatistics", "Upgrade"}));
    uitest::Pump(300);
    EXPECT_TRUE(uitest::SaveScreenshot(window, L"program_started"));

    // A second start brings the first forward and ends, sending nothing.
    ShowWindow(window, SW_MINIMIZE);
    uitest::Pump(200);
    ASSERT_TRUE(IsIconic(window));
    const size_t before = WebRequests().size();
    Child second = Start(L"");
    ASSERT_TRUE(second.process);
    ASSERT_TRUE(second.Wait(30000));
    EXPECT_EQ(second.exitCode, 0u);
    uitest::Pump(300);
    EXPECT_FALSE(IsIconic(window));
    EXPECT_TRUE(IsWindowVisible(window));
    Sleep(300);
    EXPECT_EQ(WebRequests().size(), before);

    // Closing the main window ends the program.
    PostMessageW(window, WM_CLOSE, 0, 0);
    ASSERT_TRUE(first.Wait(30000));
    EXPECT_EQ(first.exitCode, 0u);
}

TEST_F(ProgramTest, DifferentlyCasedSwitchIsANormalStart) {
    Child child = Start(L"-UNFREEDBACK 1 1 1 x y");
    ASSERT_TRUE(child.process);
    HWND window = WaitForMainWindow(30000);
    ASSERT_NE(window, nullptr);
    PostMessageW(window, WM_CLOSE, 0, 0);
    ASSERT_TRUE(child.Wait(30000));
    EXPECT_EQ(child.exitCode, 0u);
}

TEST_F(ProgramTest, ANormalStartRemovesWhatEarlierProcessesLeftInTheTemporaryFolder) {
    const std::wstring temp = GetTempFolder();
    const std::wstring prefix = kTempNamePrefix;
    // An earlier process's run folder with a page picture, an upload copy and a screenshot.
    ASSERT_TRUE(MakeDirs((temp + prefix + L"1700000000\\scan").c_str()));
    const std::vector<std::wstring> ours = {prefix + L"1700000000\\scan\\1.jpg", prefix + L"4242-1.jpg",
                                            prefix + L"4242-2.png"};
    // Names that are not the program's own, though some look alike.
    const std::vector<std::wstring> others = {L"tempFile.jpg", L"1700000000.jpg", L"x" + prefix + L"1.jpg",
                                              L"droXOCR1.jpg"};
    for (const std::wstring& name : ours) ASSERT_TRUE(testfiles::WriteBytes(temp + name, "left"));
    for (const std::wstring& name : others) ASSERT_TRUE(testfiles::WriteBytes(temp + name, "the user's"));

    // The feedback-only start touches nothing: an instance may be running beside it.
    Child feedback = Start(L"-unFreedback");
    ASSERT_TRUE(feedback.process);
    ASSERT_TRUE(feedback.Wait(40000));
    for (const std::wstring& name : ours) EXPECT_TRUE(testfiles::FileExists(temp + name)) << WideToUtf8(name);

    Child first = Start(L"");
    ASSERT_TRUE(first.process);
    HWND window = WaitForMainWindow(30000);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(testfiles::ProgramTempEntries(), std::vector<std::wstring>());
    for (const std::wstring& name : others) EXPECT_TRUE(testfiles::FileExists(temp + name)) << WideToUtf8(name);
    PostMessageW(window, WM_CLOSE, 0, 0);
    ASSERT_TRUE(first.Wait(30000));
    EXPECT_EQ(first.exitCode, 0u);
    for (const std::wstring& name : others) DeleteFileW((temp + name).c_str());
}

}  // namespace
