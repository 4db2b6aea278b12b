/*
 * Checks the process runner through a helper program next to the test binary. It covers how the
 * command line is built, that the child gets exactly that line, that exit codes and start errors
 * are reported, that Run blocks until the child ends, and that a child started through the runner
 * does not outlive the process that started it.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>

#include "ProgramFolder.h"
#include "RunSoftwareUtil.h"
#include "TestEnv.h"
#include "UniqueHandle.h"

namespace {

// GetProgramFolder's result is joined to the name without a separator.
const std::wstring kHelper = GetProgramFolder() + L"core_process_helper.exe";

// Only the program is quoted; the parameters pass unchanged, an empty program gives the parameters
// alone, and empty parameters still leave the separating space.
TEST(ProcessRunner, CommandLineQuotesTheProgramOnly) {
    EXPECT_EQ(CRunSoftwareUtil::BuildCommandLine(L"C:\\app\\conv.exe", L"-x 1"), L"\"C:\\app\\conv.exe\" -x 1");
    EXPECT_EQ(CRunSoftwareUtil::BuildCommandLine(L"", L"-x 1"), L"-x 1");
    EXPECT_EQ(CRunSoftwareUtil::BuildCommandLine(L"C:\\app\\conv.exe", L""), L"\"C:\\app\\conv.exe\" ");
}

// The record file's name holds a space, so the quoting of parameters is exercised too. exitCode
// starts at 99 to show that Run wrote it, and Run itself returns 0 once the program has run.
TEST(ProcessRunner, TheChildSeesTheCommandLineAndItsExitIsReported) {
    const std::wstring record = testenv::WorkDir() + L"\\command line.bin";
    const std::wstring parameters = L"record \"" + record + L"\"";
    DWORD exitCode = 99;
    ASSERT_EQ(CRunSoftwareUtil::GetInstance()->Run(kHelper, parameters, &exitCode), 0);
    EXPECT_EQ(exitCode, 0u);
    std::ifstream in(record.c_str(), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The helper writes UTF-16 units, two bytes each, so the byte count is halved.
    std::wstring seen(reinterpret_cast<const wchar_t*>(bytes.data()), bytes.size() / sizeof(wchar_t));
    EXPECT_EQ(seen, CRunSoftwareUtil::BuildCommandLine(kHelper, parameters));

    ASSERT_EQ(CRunSoftwareUtil::GetInstance()->Run(kHelper, L"unknown-mode x", &exitCode), 0);
    EXPECT_EQ(exitCode, 1u);
}

// A start failure comes back as the platform's error code rather than 0.
TEST(ProcessRunner, AMissingProgramGivesThePlatformsError) {
    const std::wstring missing = testenv::WorkDir() + L"\\no-such-program.exe";
    EXPECT_EQ(CRunSoftwareUtil::GetInstance()->Run(missing, L"-x 1"), ERROR_FILE_NOT_FOUND);
}

TEST(ProcessRunner, WaitsUntilTheProgramHasEnded) {
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(CRunSoftwareUtil::GetInstance()->Run(kHelper, L"sleep 2500"), 0);
    const auto elapsed = std::chrono::steady_clock::now() - started;
    // 100 ms of slack below the 2500 ms sleep allows for timer granularity.
    EXPECT_GE(elapsed, std::chrono::milliseconds(2400));
}

TEST(ProcessRunner, ProgramsEndWithTheProcessThatStartedThem) {
    const std::wstring pidFile = testenv::WorkDir() + L"\\held.pid";
    // The parent is started directly, not through the runner; it runs "hold" through the runner,
    // and the held child writes its id and sleeps a minute.
    std::wstring commandLine = L"\"" + kHelper + L"\" parent \"" + pidFile + L"\"";
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION started = {};
    ASSERT_TRUE(CreateProcessW(nullptr, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                               &started));
    UniqueHandle parent(started.hProcess);
    UniqueHandle parentThread(started.hThread);

    // Two program starts under Wine: seconds on a loaded machine.
    DWORD childId = 0;
    const ULONGLONG end = GetTickCount64() + 60000;
    while (childId == 0 && GetTickCount64() < end) {
        Sleep(50);
        // childId stays 0 until the file exists and holds a number; the loop gives up after 60
        // seconds.
        std::ifstream(pidFile.c_str()) >> childId;
    }
    ASSERT_NE(childId, 0u) << "the held child did not start";
    UniqueHandle child(OpenProcess(SYNCHRONIZE, FALSE, childId));
    ASSERT_TRUE(child);
    // A 200 ms wait that times out shows the child is still running before its starter is killed.
    EXPECT_EQ(WaitForSingleObject(child.get(), 200), static_cast<DWORD>(WAIT_TIMEOUT));

    ASSERT_TRUE(TerminateProcess(parent.get(), 7));
    EXPECT_EQ(WaitForSingleObject(child.get(), 30000), WAIT_OBJECT_0) << "the child outlived its starter";
}

}  // namespace
