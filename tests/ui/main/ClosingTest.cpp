// Closing the main window while a run goes on: the program ends with its normal code, no
// crash, the run stops between pages and sends nothing more from the moment the end is decided
// (also while the window takes its time to go), no run starts after it, an output is either not
// written or written whole, and the run's pictures are gone from the temporary folder. Closing
// it while a request of the user's waits at the web service: the transfer ends at the exit and
// nothing is sent again.
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "ChildProgram.h"
#include "ConfigFile.h"
#include "DocumentReader.h"
#include "MainWnd.h"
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

Json::Value NoUpdate() {
    Json::Value none;
    none["json"]["success"] = false;
    return none;
}

// The answers to three pages (or pictures), each taking answerDelay seconds, after firstAnswer
// when given.
Json::Value PageAnswers(double answerDelay, const char* firstAnswer = nullptr) {
    Json::Value answers(Json::arrayValue);
    if (firstAnswer) answers.append(standin::ParseJson(firstAnswer));
    for (const char* line : {"第一页", "第二页", "第三页"}) answers.append(OneLineAnswer(line, answerDelay));
    return answers;
}

// The stand-ins for a run whose recognitions get these answers; the output (.doc) goes into a
// new folder, whose path is returned. When updateChecks is true, every update check finds
// nothing; otherwise the caller scripts them.
std::wstring PrepareRun(const Json::Value& answers, bool updateChecks = true) {
    static int number = 0;
    EXPECT_TRUE(standin::Reset());
    Json::Value none = NoUpdate();
    none["repeat"] = true;
    if (updateChecks) {
        EXPECT_TRUE(standin::Script("web", "System.Upgrade", none));
    }
    EXPECT_TRUE(standin::Script("ocr", "general_basic", answers));
    const std::wstring outputFolder = testenv::WorkDir() + L"\\out" + std::to_wstring(++number);
    CreateDirectoryW(outputFolder.c_str(), nullptr);
    EXPECT_TRUE(WriteConfigString(L"IsNormalSavePath", L"0"));
    EXPECT_TRUE(WriteConfigString(L"SavePath", outputFolder));
    EXPECT_TRUE(WriteConfigString(L"outType", L"1"));
    return outputFolder;
}

// A road to the program's end that a test takes from outside it.
struct End {
    const char* name;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};
// The road of the close button (after its question) and of the update window.
const End kClose = {"WM_CLOSE", WM_CLOSE, 0, 0};
// Alt+F4 is the close button: its question, answered with the exit.
const End kAltF4 = {"Alt+F4", WM_SYSCOMMAND, SC_CLOSE, 0};
const End kTrayExit = {"the tray menu's exit", WM_TRAY_NOTIFY, 0, WM_RBUTTONUP};

// Waits until the main window has left the screen: the program has decided to end, and its
// window is on its way (which --slow-end makes last).
bool WaitUntilTheWindowLeaves(HWND window) {
    return WaitUntil([window] { return !IsWindowVisible(window); }, 10000, 5);
}

childtest::Child StartRun(const std::wstring& extra = L"") {
    return childtest::Start(L"closing_program.exe", L"--run \"" + pdftest::Fixture(L"three-pages.pdf") + L"\"" +
                                                        (extra.empty() ? L"" : L" " + extra));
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
        const std::wstring outputFolder = PrepareRun(PageAnswers(c.answerDelay, c.firstAnswer));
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
// way, no output is written, and the run's pictures are gone. Also when the window takes seconds
// to go and page 1 is answered just as it starts to.
TEST(ClosingDuringARun, TheUpdateRoadEndsTheProgramLikeItsCloseButton) {
    for (const bool slowEnd : {false, true}) {
        SCOPED_TRACE(slowEnd ? "the window slow to go" : "the window quick to go");
        Json::Value answers = PageAnswers(slowEnd ? 0.0 : 4.0);
        if (slowEnd) answers[0]["until_released"] = true;
        const std::wstring outputFolder = PrepareRun(answers);
        childtest::Child child = StartRun(slowEnd ? L"--end-by-update --slow-end" : L"--end-by-update");
        ASSERT_TRUE(child.process);
        HWND window = childtest::WaitForMainWindow(30000);
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(WaitUntil([] { return OcrRequests("general_basic") >= 1; }, 30000, 5));
        if (slowEnd) {
            ASSERT_TRUE(WaitUntilTheWindowLeaves(window));
            EXPECT_TRUE(standin::ReleaseWaiting("ocr"));
        }
        ASSERT_TRUE(child.Wait(30000));
        EXPECT_EQ(child.exitCode, 0u);
        EXPECT_EQ(OcrRequests("general_basic"), 1u) << "no page is started after the end";
        EXPECT_EQ(testfiles::NamesIn(outputFolder), std::vector<std::wstring>());
        EXPECT_EQ(testfiles::ProgramTempEntries(), std::vector<std::wstring>()) << "the page pictures are gone";
    }
}

// The second of three inputs is answered just as the program decides to end, while its window
// takes seconds to go: nothing of the third input is sent, whichever road ends the program.
TEST(ClosingDuringARun, NothingMoreIsSentOnceTheEndIsDecided) {
    const struct Inputs {
        const char* name;
        std::wstring arguments;
    } inputs[] = {
        {"three pictures", L"--run \"" + runtest::Picture(L"race1.png") + L"\" --run \"" +
                               runtest::Picture(L"race2.png") + L"\" --run \"" + runtest::Picture(L"race3.png") + L"\""},
        {"a PDF of three pages", L"--run \"" + pdftest::Fixture(L"three-pages.pdf") + L"\""},
    };
    for (const Inputs& input : inputs) {
        for (const End& end : {kClose, kAltF4, kTrayExit}) {
            SCOPED_TRACE(std::string(input.name) + ", " + end.name);
            Json::Value answers = PageAnswers(0.0);
            answers[1]["until_released"] = true;
            PrepareRun(answers);
            childtest::Child child = childtest::Start(L"closing_program.exe", input.arguments + L" --slow-end");
            ASSERT_TRUE(child.process);
            HWND window = childtest::WaitForMainWindow(30000);
            ASSERT_NE(window, nullptr);
            ASSERT_TRUE(WaitUntil([] { return OcrRequests("general_basic") >= 2; }, 30000, 5));
            PostMessageW(window, end.message, end.wParam, end.lParam);
            ASSERT_TRUE(WaitUntilTheWindowLeaves(window));
            EXPECT_TRUE(standin::ReleaseWaiting("ocr"));
            ASSERT_TRUE(child.Wait(30000));
            EXPECT_EQ(child.exitCode, 0u);
            EXPECT_EQ(OcrRequests("general_basic"), 2u) << "the third input was sent after the end was decided";
            EXPECT_EQ(testfiles::ProgramTempEntries(), std::vector<std::wstring>()) << "the pictures are gone";
        }
    }
}

// A run that comes only as the window goes (the screenshot tool, ended after the window was
// closed, starts one so) does not start: nothing reaches the OCR service.
TEST(ClosingDuringARun, NoRunStartsOnceTheEndIsDecided) {
    PrepareRun(PageAnswers(0.0));
    childtest::Child child = StartRun(L"--start-late --slow-end");
    ASSERT_TRUE(child.process);
    HWND window = childtest::WaitForMainWindow(30000);
    ASSERT_NE(window, nullptr);
    PostMessageW(window, WM_CLOSE, 0, 0);
    ASSERT_TRUE(child.Wait(30000));
    EXPECT_EQ(child.exitCode, 0u);
    EXPECT_EQ(standin::Log("ocr").size(), 0u) << "a run started after the end was decided";
    EXPECT_EQ(testfiles::ProgramTempEntries(), std::vector<std::wstring>()) << "the page pictures are gone";
}

// A start while the instance before it closes (its window gone, a page answer still on its way)
// waits for that end and then opens the program; it is not lost.
TEST(ClosingDuringARun, AStartWhileTheProgramClosesOpensItAfterTheEnd) {
    PrepareRun(PageAnswers(3.0));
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

// What one action of the user leaves waiting at the web service, on a connection that the
// service holds without a word until the test drops it.
struct HeldRequest {
    const char* name;
    const wchar_t* argument;  // of closing_program.exe
    const char* route;
    std::size_t arrivalsBefore;  // of the route, before the held one
};

// The asked update check comes over the connection that the start's silent check (which finds
// nothing) left kept. The SMS code comes with the login dialog's QR picture stalled half-way: a
// download under way at the close too. No other update check finds anything.
void HoldTheUsersRequest(const HeldRequest& held) {
    Json::Value hold;
    hold["fault"] = "hang";
    hold["hang_seconds"] = 60;
    Json::Value upgrade(Json::arrayValue);
    Json::Value none = NoUpdate();
    if (held.arrivalsBefore > 0) {
        upgrade.append(none);
        upgrade.append(hold);
    } else {
        none["repeat"] = true;
        upgrade.append(none);
    }
    ASSERT_TRUE(standin::Script("web", "System.Upgrade", upgrade));
    if (held.arrivalsBefore == 0) {
        ASSERT_TRUE(standin::Script("web", held.route, hold));
        Json::Value stalled;
        stalled["size"] = 64 * 1024;
        stalled["content_type"] = "image/png";
        stalled["fault"] = "stall";
        stalled["hang_seconds"] = 60;
        ASSERT_TRUE(standin::PutFile("qr.png", stalled));
    }
}

// Closing the program while a request of the user's waits on a kept connection of the web
// service, which drops that connection half a second after the exit (the window may still be on
// its way out): at the exit the program hangs up every web transfer under way (the held request,
// a stalled download), and nothing reaches the service again, however the program is ended and
// whatever else its end waits for.
TEST(ClosingWithAWebRequestHeld, EveryWebTransferEndsAtTheCloseAndNothingIsSentAgain) {
    const HeldRequest requests[] = {
        {"an asked update check", L"--ask-update", "System.Upgrade", 1},
        {"the SMS code", L"--sms-code", "Sms.getMsm", 0},
    };
    const struct Way {
        const End& end;
        bool duringRun;  // the end also waits for a recognition run's output under way
        bool slowEnd;    // the window takes seconds to go after the exit was chosen
    } ways[] = {
        {kClose, false, false},
        {kAltF4, false, false},
        {kTrayExit, false, false},
        {kClose, true, false},
        // The service drops its connection while the window is still going.
        {kClose, false, true},
        {kAltF4, false, true},
        {kTrayExit, false, true},
    };
    constexpr DWORD kDropAfterMs = 500;
    for (const HeldRequest& held : requests) {
        for (const Way& way : ways) {
            const End& end = way.end;
            SCOPED_TRACE(std::string(held.name) + ", " + end.name + (way.duringRun ? " while a run writes its output" : "") +
                         (way.slowEnd ? ", the window slow to go" : ""));
            // Pages answered after a while, so that the output comes after the user's action.
            const std::wstring outputFolder = way.duringRun ? PrepareRun(PageAnswers(0.4), false) : std::wstring();
            if (!way.duringRun) {
                ASSERT_TRUE(standin::Reset());
            }
            ASSERT_NO_FATAL_FAILURE(HoldTheUsersRequest(held));
            const std::wstring arguments = std::wstring(held.argument) + (way.slowEnd ? L" --slow-end" : L"");
            childtest::Child child =
                way.duringRun ? StartRun(arguments) : childtest::Start(L"closing_program.exe", arguments);
            ASSERT_TRUE(child.process);
            HWND window = childtest::WaitForMainWindow(30000);
            ASSERT_NE(window, nullptr);
            ASSERT_TRUE(WaitUntil(
                [&] {
                    return standin::Arrivals("web", held.route).size() > held.arrivalsBefore &&
                           (!way.duringRun || !testfiles::NamesIn(outputFolder).empty());
                },
                30000, 5));
            if (held.arrivalsBefore == 0) {
                ASSERT_TRUE(WaitUntil([] { return !standin::Arrivals("web", "files/qr.png").empty(); }, 10000, 5));
            }
            const std::size_t requestsAtTheClose = standin::Log("web").size();
            PostMessageW(window, end.message, end.wParam, end.lParam);
            ASSERT_TRUE(WaitUntilTheWindowLeaves(window));
            Sleep(kDropAfterMs);

            // Hung up by the program before the service dropped anything.
            std::vector<Json::Value> underWay = standin::Arrivals("web", held.route);
            underWay.erase(underWay.begin(), underWay.begin() + held.arrivalsBefore);
            if (held.arrivalsBefore == 0) underWay.push_back(standin::Arrivals("web", "files/qr.png").at(0));
            for (const Json::Value& entry : underWay) {
                EXPECT_TRUE(entry["hung_up"].asBool())
                    << entry["route"].asString() << " was still under way half a second after the exit";
            }
            EXPECT_TRUE(standin::DropHeld("web"));
            ASSERT_TRUE(child.Wait(30000));
            EXPECT_EQ(child.exitCode, 0u);
            // Longer than libcurl takes to ask again after a drop.
            Sleep(500);
            EXPECT_EQ(standin::Arrivals("web", held.route).size(), held.arrivalsBefore + 1);
            EXPECT_EQ(standin::Log("web").size(), requestsAtTheClose) << "nothing reaches the service after the close";
        }
    }
    ASSERT_TRUE(standin::Reset());
}

}  // namespace
