// The program's own names in the temporary folder: new files never take an existing name, and
// the clean-ups remove exactly the program's names.
#include <gtest/gtest.h>
#include <windows.h>
#include <tlhelp32.h>
#include <time.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "FileSystem.h"
#include "ProgramFolder.h"
#include "TempFiles.h"
#include "TestFiles.h"
#include "TextConvert.h"
#include "UniqueHandle.h"

namespace {

std::wstring OwnPrefix(DWORD processId) { return kTempNamePrefix + std::to_wstring(processId) + L"-"; }

// The helper program, started to sleep for ms; its process and id.
struct Sleeper {
    explicit Sleeper(DWORD ms) {
        std::wstring command = L"\"" + GetProgramFolder() + L"core_process_helper.exe\" sleep " + std::to_wstring(ms);
        STARTUPINFOW startup = {};
        startup.cb = sizeof(startup);
        PROCESS_INFORMATION started = {};
        if (CreateProcessW(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &started)) {
            process.reset(started.hProcess);
            CloseHandle(started.hThread);
            id = started.dwProcessId;
        }
    }
    ~Sleeper() {
        if (process) TerminateProcess(process.get(), 0);
    }
    UniqueHandle process;
    DWORD id = 0;
};

TEST(TempFiles, ANewFileIsTheProgramsOwnAndNeverOneThatExists) {
    const std::wstring temp = GetTempFolder();
    const std::wstring first = CreateTempFile(L".jpg");
    const std::wstring second = CreateTempFile(L".jpg");
    EXPECT_NE(first, second);
    for (const std::wstring& path : {first, second}) {
        EXPECT_EQ(path.rfind(temp + OwnPrefix(GetCurrentProcessId()), 0), 0u) << WideToUtf8(path);
        EXPECT_EQ(testfiles::ReadBytes(path), "") << "made, empty";
        DeleteFileW(path.c_str());
    }

    // A file already under the name that comes next is skipped and left as it is.
    const std::wstring name = NewTempFileName(L".png");
    const size_t dash = name.rfind(L'-');
    const std::wstring next =
        temp + name.substr(0, dash + 1) + std::to_wstring(std::stoi(name.substr(dash + 1)) + 1) + L".png";
    ASSERT_TRUE(testfiles::WriteBytes(next, "someone's picture"));
    const std::wstring made = CreateTempFile(L".png");
    EXPECT_FALSE(made.empty());
    EXPECT_NE(made, next);
    EXPECT_EQ(testfiles::ReadBytes(next), "someone's picture");
    DeleteFileW(made.c_str());
    DeleteFileW(next.c_str());
}

TEST(TempFiles, CleanUpsRemoveOnlyTheProgramsNames) {
    const std::wstring temp = GetTempFolder();
    const std::wstring prefix = kTempNamePrefix;
    const std::wstring mine = OwnPrefix(GetCurrentProcessId());
    // Another instance that still runs, in another session that shares the folder, and one
    // that has ended.
    Sleeper running(60000);
    ASSERT_TRUE(running.process);
    const std::wstring alive = OwnPrefix(running.id);
    DWORD endedId = 0;
    {
        Sleeper ended(0);
        ASSERT_TRUE(ended.process);
        ASSERT_EQ(WaitForSingleObject(ended.process.get(), 10000), WAIT_OBJECT_0);
        endedId = ended.id;
    }
    const std::wstring other = OwnPrefix(endedId);
    // Made after the running instance started, as its own names are.
    const std::wstring now = std::to_wstring(static_cast<std::int32_t>(static_cast<std::uint32_t>(_time64(nullptr))));
    const struct {
        std::wstring name;
        bool folder;
        bool leftByOwnCleanUp, leftByFullCleanUp;
    } cases[] = {
        {mine + now + L"-1.jpg", false, false, false},
        {other + now + L"-1.png", false, true, false},
        {alive + now + L"-1.png", false, true, true},
        {alive + now, true, true, true},  // its run folder
        // Made before that process started: an ended process had its id.
        {alive + L"1700000000", true, true, false},
        {alive + L"1700000000-1.png", false, true, false},
        {alive + L"1.png", false, true, false},  // an older version's name, without its time
        {other + L"1700000000", true, true, false},
        {prefix + L"1700000000", true, true, false},  // a run folder, with a page picture inside
        {prefix + L"1.jpg", false, true, false},
        {L"tempFile.jpg", false, true, true},
        {L"1700000000.jpg", false, true, true},
        {L"x" + mine + L"1.jpg", false, true, true},
        {L"droXOCR1.jpg", false, true, true},
    };
    const std::function<void()> cleanUps[] = {[] { DeleteTempFilesOf(GetCurrentProcessId()); },
                                              [] { DeleteTempFiles(); }};
    for (int full = 0; full < 2; ++full) {
        for (const auto& c : cases) {
            const std::wstring path = temp + c.name;
            if (c.folder) {
                ASSERT_TRUE(MakeDirs((path + L"\\scan").c_str()));
                ASSERT_TRUE(testfiles::WriteBytes(path + L"\\scan\\1.jpg", "page"));
            } else {
                ASSERT_TRUE(testfiles::WriteBytes(path, "bytes"));
            }
        }
        cleanUps[full]();
        for (const auto& c : cases) {
            EXPECT_EQ(testfiles::FileExists(temp + c.name), full ? c.leftByFullCleanUp : c.leftByOwnCleanUp)
                << WideToUtf8(c.name) << (full ? " after the full clean-up" : " after the process's own");
        }
    }
    for (const auto& c : cases) DeleteFileW((temp + c.name).c_str());
}

// Every process that runs now (the system's too) started after these names were made: none of
// them is their owner, whose id it only took over.
TEST(TempFiles, NamesOfEndedProcessesGoWhateverNowHoldsTheirIds) {
    const std::wstring temp = GetTempFolder();
    std::vector<DWORD> ids;
    UniqueHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    ASSERT_TRUE(snapshot);
    PROCESSENTRY32W entry = {};
    entry.dwSize = sizeof(entry);
    for (BOOL more = Process32FirstW(snapshot.get(), &entry); more; more = Process32NextW(snapshot.get(), &entry)) {
        if (entry.th32ProcessID != GetCurrentProcessId()) ids.push_back(entry.th32ProcessID);
    }
    ASSERT_GT(ids.size(), 2u);
    std::vector<std::wstring> names;
    for (DWORD id : ids) {
        const std::wstring folder = OwnPrefix(id) + L"1700000000";
        ASSERT_TRUE(MakeDirs((temp + folder + L"\\scan").c_str()));
        ASSERT_TRUE(testfiles::WriteBytes(temp + folder + L"\\scan\\1.jpg", "page"));
        names.push_back(folder);
        names.push_back(folder + L"-1.png");
        ASSERT_TRUE(testfiles::WriteBytes(temp + names.back(), "a card"));
    }
    DeleteTempFiles();
    for (const std::wstring& name : names) EXPECT_FALSE(testfiles::FileExists(temp + name)) << WideToUtf8(name);
}

}  // namespace
