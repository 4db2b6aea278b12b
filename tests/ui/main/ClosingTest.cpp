// Closing the main window while a PDF run goes on: the program ends with its normal code, no
// crash, the run stops between pages and sends nothing more, an output is either not written
// or written whole, and the run's pictures are gone from the temporary folder.
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "ChildProgram.h"
#include "ConfigFile.h"
#include "DocumentReader.h"
#include "PdfTestSupport.h"
#include "RecogRunSupport.h"
#include "StandinControl.h"
#include "TestEnv.h"
#include "TestFiles.h"
#include "UiTestKit.h"

namespace {

using runtest::OcrRequests;
using runtest::OneLineAnswer;

bool WaitUntil(const std::function<bool()>& condition, DWORD ms, DWORD step) {
    const ULONGLONG end = GetTickCount64() + ms;
    while (!condition()) {
        if (GetTickCount64() > end) return false;
        Sleep(step);
    }
    return true;
}

// The stand-ins for a run of three PDF pages whose answers take answerDelay seconds each, after
// firstAnswer when given, with no update to offer; the output (.doc) goes into a new folder,
// whose path is returned.
std::wstring PrepareRun(double answerDelay, const char* firstAnswer = nullptr) {
    static int number = 0;
    EXPECT_TRUE(standin::Reset());
    Json::Value none;
    none["json"]["success"] = false;
    none["repeat"] = true;
    EXPECT_TRUE(standin::Script("web", "System.Upgrade", none));
    Json::Value answers(Json::arrayValue);
    if (firstAnswer) answers.append(standin::ParseJson(firstAnswer));
    for (const char* line : {"第一页", "第二页", "第三页"}) answers.append(OneLineAnswer(line, answerDelay));
    EXPECT_TRUE(standin::Script("ocr", "general_basic", answers));
    const std::wstring outputFolder = testenv::WorkDir() + L"\\out" + std::to_wstring(++number);
    CreateDirectoryW(outputFolder.c_str(), nullptr);
    EXPECT_TRUE(WriteConfigString(L"IsNormalSavePath", L"0"));
    EXPECT_TRUE(WriteConfigString(L"SavePath", outputFolder));
    EXPECT_TRUE(WriteConfigString(L"outType", L"1"));
    return outputFolder;
}

childtest::Child StartRun(const std::wstring& extra = L"") {
    return childtest::Start(L"closing_run_program.exe",
                            L"\"" + pdftest::Fixture(L"three-pages.pdf") + L"\"" + (extra.empty() ? L"" : L" " + extra));
}

TEST(ClosingDuringARun, TheProgramEndsCleanlyAndLeavesNoHalfOutput) {
    const struct Case {
        const char* name;
        double answerDelay;  // seconds each page's answer takes
        // When the window is closed, judged by the output folder or the OCR requests so far.
        std::function<bool(const std::wstring& outputFolder)> closeWhen;
        bool wholeOutput;  // else no output at all
        const char* firstAnswer;
        ULONGLONG closeBoundMs;  // from the close to the program's end
    } cases[] = {
        {"while page 1 is recognised", 2.0, [](const std::wstring&) { return OcrRequests("general_basic") >= 1; }, false,
         nullptr, 12000},
        {"while the output is written", 0.0,
         [](const std::wstring& outputFolder) { return !testfiles::NamesIn(outputFolder).empty(); }, true, nullptr,
         12000},
        // The upload waits on the connection kept from the token request; libcurl would send
        // the page again on a fresh one after the reset.
        {"while the service holds page 1, then resets its connection", 0.0,
         [](const std::wstring&) { return OcrRequests("general_basic") >= 1; }, false,
         R"({"fault": "reset", "delay": 6})", 4000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A .doc output, written by the converter page by page.
        const std::wstring outputFolder = PrepareRun(c.answerDelay, c.firstAnswer);
        childtest::Child child = StartRun();
        ASSERT_TRUE(child.process);
        HWND window = childtest::WaitForMainWindow(30000);
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(WaitUntil([&] { return c.closeWhen(outputFolder); }, 60000, 5));
        const std::size_t requestsAtTheClose = OcrRequests("general_basic");
        PostMessageW(window, WM_CLOSE, 0, 0);
        const ULONGLONG closed = GetTickCount64();
        ASSERT_TRUE(child.Wait(30000));
        EXPECT_EQ(child.exitCode, 0u) << "a crash ends with the exception's code";
        EXPECT_LT(GetTickCount64() - closed, c.closeBoundMs) << "within the end's bound, after the page under way";
        // Past a held request's reset.
        if (c.firstAnswer) WaitUntil([&] { return GetTickCount64() > closed + 7000; }, 10000, 100);
        EXPECT_EQ(OcrRequests("general_basic"), requestsAtTheClose) << "nothing is sent after the close";

        const std::vector<std::wstring> outputs = testfiles::NamesIn(outputFolder);
        EXPECT_EQ(outputs.size(), c.wholeOutput ? 1u : 0u);
        if (c.wholeOutput && outputs.size() == 1) {
            std::vector<std::wstring> paragraphs;
            std::string error;
            ASSERT_TRUE(docread::ReadRtfParagraphs(outputFolder + L"\\" + outputs[0], paragraphs, error)) << error;
            EXPECT_EQ(paragraphs, docread::ParagraphsOf(L"第一页\n第二页\n第三页\n")) << "an output is whole";
        }
        EXPECT_EQ(testfiles::ProgramTempEntries(), std::vector<std::wstring>()) << "the page pictures are gone";
    }
}

// The update road ends the program as its close button does: the run stops after the page under
// way, no output is written, and the run's pictures are gone.
TEST(ClosingDuringARun, TheUpdateRoadEndsTheProgramLikeItsCloseButton) {
    const std::wstring outputFolder = PrepareRun(4.0);
    childtest::Child child = StartRun(L"--end-by-update");
    ASSERT_TRUE(child.process);
    ASSERT_NE(childtest::WaitForMainWindow(30000), nullptr);
    ASSERT_TRUE(WaitUntil([] { return OcrRequests("general_basic") >= 1; }, 30000, 5));
    ASSERT_TRUE(child.Wait(30000));
    EXPECT_EQ(child.exitCode, 0u);
    EXPECT_EQ(OcrRequests("general_basic"), 1u) << "no page is started after the end";
    EXPECT_EQ(testfiles::NamesIn(outputFolder), std::vector<std::wstring>());
    EXPECT_EQ(testfiles::ProgramTempEntries(), std::vector<std::wstring>()) << "the page pictures are gone";
}

// A start while the instance before it closes (its window gone, a page answer still on its way)
// waits for that end and then opens the program; it is not lost.
TEST(ClosingDuringARun, AStartWhileTheProgramClosesOpensItAfterTheEnd) {
    PrepareRun(3.0);
    childtest::Child closing = StartRun();
    ASSERT_TRUE(closing.process);
    HWND window = childtest::WaitForMainWindow(30000);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(WaitUntil([] { return OcrRequests("general_basic") >= 1; }, 30000, 5));
    PostMessageW(window, WM_CLOSE, 0, 0);
    ASSERT_TRUE(WaitUntil([window] { return !IsWindow(window); }, 10000, 5));
    ASSERT_FALSE(closing.Wait(0)) << "the end waits for the page under way";

    childtest::Child next = childtest::Start(L"Korvell_OCR.exe", L"");
    ASSERT_TRUE(next.process);
    ASSERT_TRUE(closing.Wait(30000));
    EXPECT_EQ(closing.exitCode, 0u);
    HWND opened = childtest::WaitForMainWindow(30000);
    ASSERT_NE(opened, nullptr) << "the new start opened the program";
    EXPECT_FALSE(next.Wait(0));
    EXPECT_TRUE(uitest::SaveScreenshot(opened, L"program_after_closing_instance"));
    PostMessageW(opened, WM_CLOSE, 0, 0);
    ASSERT_TRUE(next.Wait(30000));
    EXPECT_EQ(next.exitCode, 0u);
}

}  // namespace
