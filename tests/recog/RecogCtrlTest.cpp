/*
 * Tests the one recognition job of the process. Any thread fetches it through GetInstance. It
 * reads and writes its settings in the config section of the ini file, holds the inputs and the
 * results of a run, and lets only one run go at a time through BeginRun, EndRun and StopRun. SetUp
 * deletes the ini before LoadConfig, so the defaults hold until a test stores something, and
 * TearDown deletes the file again. SetUp does not clear the job's inputs or results, so a test
 * that depends on them calls Clear or sets them itself.
 */
#include <gtest/gtest.h>
#include <shlobj.h>
#include <windows.h>

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

#include "ConfigFile.h"
#include "FileSystem.h"
#include "RecogCtrl.h"
#include "TempFiles.h"
#include "TestEnv.h"
#include "TestFiles.h"

namespace {

class RecogCtrlTest : public ::testing::Test {
protected:
    // Without an ini, LoadConfig can only fall back to its defaults, which
    // WithoutConfigTheDefaultsHold checks.
    void SetUp() override {
        DeleteFileW(ConfigIniPath().c_str());
        job = CRecogCtrl::GetInstance();
        job->LoadConfig();
    }
    void TearDown() override { DeleteFileW(ConfigIniPath().c_str()); }

    // Reads a key from the ini directly, not through the job. "<missing>" comes back for a key
    // never written, so a test can tell an unwritten key from an empty one. A value is cut to
    // MAX_PATH-1 characters.
    static std::wstring Stored(const wchar_t* key) {
        wchar_t buffer[MAX_PATH] = {};
        GetPrivateProfileStringW(L"config", key, L"<missing>", buffer, MAX_PATH, ConfigIniPath().c_str());
        return buffer;
    }
    // True only for an existing directory. A plain file of that name, or a path whose attributes
    // cannot be read, gives false.
    static bool IsFolder(const std::wstring& path) {
        DWORD attributes = GetFileAttributesW(path.c_str());
        return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
    }

    std::shared_ptr<CRecogCtrl> job;
};

TEST_F(RecogCtrlTest, OneJobForTheProcess) {
    // The UI thread sets the job up; the workers, asking on their own threads all at once, get
    // that same job and see what it was given.
    job->SetOutType(2);
    const size_t count = 8;
    std::vector<CRecogCtrl*> seen(count, nullptr);
    std::vector<int> types(count, -1);
    // Every worker spins until go is set, so all eight call GetInstance at nearly the same moment.
    // A race in creating the instance would then show as a pointer that differs from job.
    std::atomic<bool> go{false};
    std::vector<std::thread> workers;
    for (size_t i = 0; i < count; ++i) {
        workers.emplace_back([&, i] {
            while (!go) std::this_thread::yield();
            std::shared_ptr<CRecogCtrl> mine = CRecogCtrl::GetInstance();
            // outType is read under the job's own recursive mutex.
            std::lock_guard<std::recursive_mutex> hold(mine->mutex);
            seen[i] = mine.get();
            types[i] = mine->outType;
        });
    }
    go = true;
    for (std::thread& worker : workers) worker.join();
    for (size_t i = 0; i < count; ++i) {
        EXPECT_EQ(seen[i], job.get()) << "thread " << i;
        EXPECT_EQ(types[i], 2) << "thread " << i;
    }
}

TEST_F(RecogCtrlTest, WithoutConfigTheDefaultsHold) {
    wchar_t desktop[MAX_PATH] = {};
    // The expected path is built from the desktop folder of the account that runs the test, so it
    // matches on any machine.
    ASSERT_TRUE(SHGetSpecialFolderPathW(nullptr, desktop, CSIDL_DESKTOPDIRECTORY, TRUE));
    EXPECT_EQ(job->defaultSaveDir, std::wstring(desktop) + L"\\KorvellOCR文字识别结果(Zarvo专版)");
    EXPECT_TRUE(job->isDefaultSaveDir);
    EXPECT_EQ(job->saveDir, job->defaultSaveDir);
    EXPECT_EQ(job->outType, 1);
}

TEST_F(RecogCtrlTest, StoredSettingsAreRead) {
    // The flag says default, yet saveDir comes back as the stored SavePath: the flag and the path
    // are loaded independently.
    WriteConfigString(L"IsNormalSavePath", L"1");
    WriteConfigString(L"SavePath", L"D:\\out");
    WriteConfigString(L"outType", L"7");
    job->LoadConfig();
    EXPECT_TRUE(job->isDefaultSaveDir);
    EXPECT_EQ(job->saveDir, L"D:\\out");
    EXPECT_EQ(job->outType, 7);
    // Only the flag changes, and isDefaultSaveDir must follow it to false.
    WriteConfigString(L"IsNormalSavePath", L"0");
    job->LoadConfig();
    EXPECT_FALSE(job->isDefaultSaveDir);
}

TEST_F(RecogCtrlTest, SetSaveDirStoresTheFolderWithoutItsBackslashOnlyWhenItChanges) {
    const std::wstring folder = testenv::WorkDir() + L"\\save\\here";
    // The trailing backslash must be dropped, and the nested folder must exist afterwards.
    job->SetSaveDir(false, folder + L"\\");
    EXPECT_FALSE(job->isDefaultSaveDir);
    EXPECT_EQ(job->saveDir, folder);
    EXPECT_TRUE(IsFolder(folder));
    EXPECT_EQ(Stored(L"IsNormalSavePath"), L"0");
    EXPECT_EQ(Stored(L"SavePath"), folder);

    // The same folder again: only the choice is written.
    WriteConfigString(L"SavePath", L"marker");
    job->SetSaveDir(false, folder);
    EXPECT_EQ(Stored(L"SavePath"), L"marker");

    // No folder and no default: only the choice changes.
    job->SetSaveDir(true, L"");
    job->SetSaveDir(false, L"");
    EXPECT_EQ(Stored(L"IsNormalSavePath"), L"0");
    EXPECT_FALSE(job->isDefaultSaveDir);
    EXPECT_EQ(job->saveDir, job->defaultSaveDir);
}

TEST_F(RecogCtrlTest, SetSaveDirWithTheDefaultIgnoresTheFolder) {
    job->SetSaveDir(false, testenv::WorkDir() + L"\\elsewhere");
    // With the default chosen, the given folder is ignored and the default path is stored as
    // SavePath.
    job->SetSaveDir(true, L"C:\\ignored");
    EXPECT_TRUE(job->isDefaultSaveDir);
    EXPECT_EQ(job->saveDir, job->defaultSaveDir);
    EXPECT_EQ(Stored(L"IsNormalSavePath"), L"1");
    EXPECT_EQ(Stored(L"SavePath"), job->defaultSaveDir);
}

TEST_F(RecogCtrlTest, AFolderThatCannotBeMadeChangesNothing) {
    const std::wstring folder = testenv::WorkDir() + L"\\kept";
    ASSERT_EQ(job->SetSaveDir(false, folder), kSettingSaved);
    // A plain file under this name blocks both the folder itself and any folder below it.
    const std::wstring taken = testenv::WorkDir() + L"\\a file";
    FILE* file = _wfopen(taken.c_str(), L"wb");
    ASSERT_NE(file, nullptr);
    fclose(file);
    // Each attempt returns kSaveFolderNotMade and keeps the earlier folder, both in memory and in
    // the ini.
    for (const std::wstring& wanted : {taken, taken + L"\\below"}) {
        EXPECT_EQ(job->SetSaveDir(false, wanted), kSaveFolderNotMade);
        EXPECT_EQ(job->saveDir, folder);
        EXPECT_EQ(Stored(L"SavePath"), folder);
    }
}

TEST_F(RecogCtrlTest, ADriveRootLosesItsBackslash) {
    // A drive root loses its backslash like any other path, so "C:\\" is stored as "C:".
    job->SetSaveDir(false, L"C:\\");
    EXPECT_EQ(job->saveDir, L"C:");
    EXPECT_EQ(Stored(L"SavePath"), L"C:");
}

TEST_F(RecogCtrlTest, SetOutTypeWritesEveryTime) {
    job->SetOutType(2);
    EXPECT_EQ(Stored(L"outType"), L"2");
    // Changing the ini without the job shows that SetOutType writes even when the value equals the
    // one the job holds.
    WriteConfigString(L"outType", L"0");
    job->SetOutType(2);
    EXPECT_EQ(Stored(L"outType"), L"2");
    // A negative type is stored and loaded back unchanged.
    job->SetOutType(-3);
    EXPECT_EQ(Stored(L"outType"), L"-3");
    job->LoadConfig();
    EXPECT_EQ(job->outType, -3);
}

TEST_F(RecogCtrlTest, ClearAndIdCardPreparationKeepWhatTheyShould) {
    job->kind = 5;
    job->subMode = 2;
    job->SetOcrKeys("id", "key", "secret");
    job->AddFiles({L"C:\\a.jpg", L"C:\\b.jpg"});
    // Adding a path that is already listed keeps both entries, so three files result.
    job->AddFiles({L"C:\\a.jpg"});
    EXPECT_EQ(job->GetFileCount(), 3);
    EXPECT_EQ(job->GetFile(2), L"C:\\a.jpg");
    // An index below zero or past the end gives an empty path.
    EXPECT_EQ(job->GetFile(-1), L"");
    EXPECT_EQ(job->GetFile(3), L"");
    // items is filled directly. GetItem copies an entry out and returns false for an index outside
    // the list.
    job->items.push_back({L"C:\\a.jpg", 0, 1, 1});
    ProgressItem item;
    EXPECT_TRUE(job->GetItem(0, item));
    EXPECT_EQ(item.path, L"C:\\a.jpg");
    EXPECT_FALSE(job->GetItem(1, item));
    EXPECT_FALSE(job->GetItem(-1, item));

    job->backImage = L"C:\\back.jpg";
    job->texts = {L"t"};
    job->codes = {0};
    job->outputPath = L"C:\\out.doc";
    // Setting the front image empties files, items, texts, codes and outputPath, but keeps the
    // back image.
    job->SetIdCardImage(L"C:\\front.jpg", false);
    EXPECT_TRUE(job->files.empty() && job->items.empty() && job->texts.empty() && job->codes.empty());
    EXPECT_TRUE(job->outputPath.empty());
    EXPECT_EQ(job->frontImage, L"C:\\front.jpg");
    EXPECT_EQ(job->backImage, L"C:\\back.jpg");

    // Clear drops both card images but keeps kind, subMode and the OCR keys.
    job->Clear();
    EXPECT_TRUE(job->frontImage.empty() && job->backImage.empty());
    EXPECT_EQ(job->kind, 5);
    EXPECT_EQ(job->subMode, 2);
    EXPECT_EQ(job->appId, "id");
    EXPECT_EQ(job->apiKey, "key");
    EXPECT_EQ(job->secretKey, "secret");
}

TEST_F(RecogCtrlTest, ATemporaryInputGoesWithTheNextInputsOrTheRunPictures) {
    const std::wstring picture = testenv::WorkDir() + L"\\mine.png";
    ASSERT_TRUE(testfiles::WriteBytes(picture, "the user's own"));
    // Each step must delete the temporary input added before it, while the user's picture stays.
    const struct {
        const char* name;
        std::function<void(CRecogCtrl&)> step;
    } cases[] = {
        {"Clear", [](CRecogCtrl& job) { job.Clear(); }},
        {"SetIdCardImage", [&](CRecogCtrl& job) { job.SetIdCardImage(picture, true); }},
        {"another temporary input", [](CRecogCtrl& job) { job.AddTemporaryInput(CreateTempFile(L".jpg")); }},
        {"DeleteRunPictures", [](CRecogCtrl& job) { job.DeleteRunPictures(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::wstring shot = CreateTempFile(L".jpg");
        ASSERT_FALSE(shot.empty());
        // Each round starts from Clear, so no input from the previous case is listed in files.
        job->Clear();
        job->AddFiles({picture});
        job->AddTemporaryInput(shot);
        // The temporary input is listed after the user's file.
        EXPECT_EQ(job->files, (std::vector<std::wstring>{picture, shot}));
        c.step(*job);
        EXPECT_FALSE(testfiles::FileExists(shot));
        EXPECT_TRUE(testfiles::FileExists(picture)) << "an input of the user's is never deleted";
    }
    job->Clear();
    // After the last Clear, no entry is left in the program's temp area, including the files made
    // by CreateTempFile.
    EXPECT_EQ(testfiles::ProgramTempEntries(), std::vector<std::wstring>());
}

TEST_F(RecogCtrlTest, DeleteRunPicturesRemovesTheLastRunFolder) {
    // The folder has the program's temp prefix, as a run folder does. It holds a nested file, so
    // only a recursive removal clears it.
    const std::wstring folder = GetTempFolder() + kTempNamePrefix + L"123";
    ASSERT_TRUE(MakeDirs((folder + L"\\scan").c_str()));
    ASSERT_TRUE(testfiles::WriteBytes(folder + L"\\scan\\1.jpg", "page"));
    job->tempDir = folder;
    job->DeleteRunPictures();
    EXPECT_FALSE(testfiles::FileExists(folder));
    EXPECT_EQ(job->tempDir, L"");
    // tempDir is now empty, and a second call must do nothing.
    job->DeleteRunPictures();  // nothing left to delete
}

TEST_F(RecogCtrlTest, OneRunAtATime) {
    ASSERT_TRUE(job->BeginRun());
    // A second BeginRun while a run is going fails. After EndRun, BeginRun succeeds again.
    EXPECT_FALSE(job->BeginRun());
    job->EndRun();
    EXPECT_TRUE(job->BeginRun());
    job->EndRun();
}

TEST_F(RecogCtrlTest, AStopWaitsForTheRunsEndWithinItsBound) {
    // With no run going, StopRun returns true at once, even with a bound of zero.
    EXPECT_TRUE(job->StopRun(0)) << "no run is going";
    ASSERT_TRUE(job->BeginRun());
    EXPECT_FALSE(job->StopRequested());
    const ULONGLONG start = GetTickCount64();
    // A run that does not end makes StopRun give up after its bound of about 300 ms and leaves the
    // stop request set. The check uses 250 to allow for the tick granularity.
    EXPECT_FALSE(job->StopRun(300));
    EXPECT_GE(GetTickCount64() - start, 250u);
    EXPECT_TRUE(job->StopRequested());
    // The worker ends the run after about 200 ms, well inside the 10 s bound, so StopRun must
    // return true.
    std::thread worker([this] {
        Sleep(200);
        job->EndRun();
    });
    EXPECT_TRUE(job->StopRun(10000));
    worker.join();
    // A new BeginRun clears the stop request left by the earlier StopRun.
    ASSERT_TRUE(job->BeginRun());
    EXPECT_FALSE(job->StopRequested()) << "the next run starts without the old request";
    job->EndRun();
}

}  // namespace
