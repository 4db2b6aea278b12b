// Saves that replace a file whole: the new content or, after any failure, the old one, and
// never a file of the save's own left beside it.
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "TestEnv.h"
#include "TestFiles.h"
#include "UniqueHandle.h"
#include "WholeFile.h"

namespace {

using testfiles::NamesIn;
using testfiles::ReadBytes;
using testfiles::WriteBytes;

// Each test works in a "whole" subfolder of the work folder and starts with the target deleted, so
// the first save has to create it.
class WholeFile : public ::testing::Test {
protected:
    void SetUp() override {
        folder = testenv::WorkDir() + L"\\whole";
        // The result is ignored: the folder may already exist from an earlier test, and that is
        // fine.
        CreateDirectoryW(folder.c_str(), nullptr);
        target = folder + L"\\stored";
        DeleteFileW(target.c_str());
    }
    // The save's own side files are expected to end in .tmp, so any match means a save left
    // something beside the target.
    std::vector<std::wstring> Leftovers() { return NamesIn(folder, L"*.tmp"); }

    std::wstring folder;
    std::wstring target;
};

TEST_F(WholeFile, CreatesAndReplacesTheTarget) {
    ASSERT_TRUE(WriteWholeFile(target, "first\r\nsecond"));
    EXPECT_EQ(ReadBytes(target), "first\r\nsecond");
    ASSERT_TRUE(WriteWholeFile(target, "x"));
    EXPECT_EQ(ReadBytes(target), "x");
    // Empty content still leaves a file of zero bytes; it does not remove the target.
    ASSERT_TRUE(WriteWholeFile(target, ""));
    EXPECT_TRUE(testfiles::FileExists(target));
    EXPECT_EQ(ReadBytes(target), "");
    // The edit sees the new bytes in place and its changes are what replaces the target.
    ASSERT_TRUE(WriteWholeFile(target, "base", [](const std::wstring& file) {
        return ReadBytes(file) == "base" && WriteBytes(file, "base+edit");
    }));
    EXPECT_EQ(ReadBytes(target), "base+edit");
    EXPECT_TRUE(Leftovers().empty());
}

// Every case starts from "old content" written directly, so each check shows that the failed save
// left the target as it was.
TEST_F(WholeFile, AFailedSaveKeepsTheOldFileAndLeavesNothingBeside) {
    struct Case {
        const char* what;
        std::function<bool()> save;
    } cases[] = {
        {"the disk is full halfway",
         [this] {
             testfiles::FullDisk full;
             return WriteWholeFile(target, std::string(10000, 'n'));
         }},
        {"the edit fails", [this] { return WriteWholeFile(target, "new", [](const std::wstring&) { return false; }); }},
        {"the target is held open by someone who shares no deletion",
         [this] {
             // The handle shares read and write but not delete, so the target cannot be replaced
             // while it is open; it closes when holder leaves the lambda.
             UniqueHandle holder(CreateFileW(target.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                             OPEN_EXISTING, 0, nullptr));
             EXPECT_TRUE(holder);
             return WriteWholeFile(target, "new");
         }},
        {"the target is read-only",
         [this] {
             SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_READONLY);
             const bool saved = WriteWholeFile(target, "new");
             // The attribute is reset before returning, so the next case's WriteBytes can
             // overwrite the target.
             SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_NORMAL);
             return saved;
         }},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(WriteBytes(target, "old content"));
        EXPECT_FALSE(c.save()) << c.what;
        EXPECT_EQ(ReadBytes(target), "old content") << c.what;
        EXPECT_TRUE(Leftovers().empty()) << c.what;
    }
    // A missing parent folder must fail without creating anything, as the count of one name in the
    // folder then shows.
    EXPECT_FALSE(WriteWholeFile(folder + L"\\missing\\stored", "new"));
    EXPECT_TRUE(NamesIn(folder, L"*").size() == 1) << "only the target";
}

}  // namespace
