/*
 * Tests the configuration helpers against a config.ini beside the test program. The fixture
 * deletes that file before and after each test, so every case starts from defaults. Values go
 * through the helpers and are cross-checked with the raw profile API on section [config]. The
 * tests therefore fix both what the helpers return and what lands in the file.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include "ConfigFile.h"
#include "TestFiles.h"

namespace {

class ConfigFileTest : public ::testing::Test {
protected:
    void SetUp() override { DeleteFileW(ConfigIniPath().c_str()); }
    void TearDown() override { DeleteFileW(ConfigIniPath().c_str()); }

    static void Put(const wchar_t* key, const wchar_t* value) {
        // Writes straight through the profile API, bypassing the helpers, as a hand edit of the
        // file would.
        ASSERT_TRUE(WritePrivateProfileStringW(L"config", key, value, ConfigIniPath().c_str()));
    }
    static std::wstring Stored(const wchar_t* key) {
        wchar_t buffer[64] = {};
        // The <missing> default tells an absent key from an empty value. 64 characters suffice for
        // the short values read here.
        GetPrivateProfileStringW(L"config", key, L"<missing>", buffer, 64, ConfigIniPath().c_str());
        return buffer;
    }
};

// Pairs a key with its getter and setter, so one loop checks each switch the same way.
struct Switch {
    const wchar_t* key;
    bool (*get)();
    bool (*set)(bool);
};
const Switch kSwitches[] = {
    {L"CopyToClipbrDTip", GetCopyToClipbrDTip, SetCopyToClipbrDTip},
    {L"DeleteAllhistoryTip", GetDeleteAllhistoryTip, SetDeleteAllhistoryTip},
    {L"DeletehistoryItenTip", GetDeletehistoryItenTip, SetDeletehistoryItenTip},
};

TEST_F(ConfigFileTest, TheFileLiesBesideTheProgram) {
    wchar_t program[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, program, MAX_PATH);
    std::wstring expected = program;
    // Keeps the folder with its trailing backslash, so config.ini joins without a separator.
    expected = expected.substr(0, expected.find_last_of(L'\\') + 1) + L"config.ini";
    EXPECT_EQ(ConfigIniPath(), expected);
}

TEST_F(ConfigFileTest, SwitchesReadTrueUntilTurnedOff) {
    for (const Switch& s : kSwitches) {
        // With the file deleted by SetUp, each switch first reads true.
        EXPECT_TRUE(s.get());
        EXPECT_TRUE(s.set(false));
        EXPECT_FALSE(s.get());
        EXPECT_EQ(Stored(s.key), L"0");
        EXPECT_TRUE(s.set(true));
        EXPECT_TRUE(s.get());
        EXPECT_EQ(Stored(s.key), L"1");
    }
}

TEST_F(ConfigFileTest, EditedValuesReadByTheirLeadingDigits) {
    for (const Switch& s : kSwitches) {
        // abc has no leading digits and reads false. 2 reads true, so a non-zero number other than
        // 1 also counts as on.
        Put(s.key, L"abc");
        EXPECT_FALSE(s.get());
        Put(s.key, L"2");
        EXPECT_TRUE(s.get());
    }
    // 7x reads as 7 from its leading digit. A missing key gives the default passed in.
    Put(L"outType", L"7x");
    EXPECT_EQ(ReadConfigInt(L"outType", 1), 7);
    EXPECT_EQ(ReadConfigInt(L"missing", 1), 1);
}

TEST_F(ConfigFileTest, StringsRoundTripUpTo259Characters) {
    ASSERT_TRUE(WriteConfigString(L"SavePath", L"D:\\\x8f93\x51fa"));
    EXPECT_EQ(ReadConfigString(L"SavePath"), L"D:\\\x8f93\x51fa");
    EXPECT_EQ(ReadConfigString(L"missing"), L"");
    // A 300-character value reads back cut to 259 characters, which make 260 with the terminator.
    ASSERT_TRUE(WriteConfigString(L"SavePath", std::wstring(300, L'x')));
    EXPECT_EQ(ReadConfigString(L"SavePath"), std::wstring(259, L'x'));
}

TEST_F(ConfigFileTest, ASaveChangesOnlyItsKey) {
    // A hand-written file with a comment, another section and an existing key. After two saves its
    // original bytes must still be the file's prefix.
    ASSERT_TRUE(testfiles::WriteBytes(ConfigIniPath(), "; by hand\r\n[service]\r\nweb_host=localhost:1\r\n"
                                                       "[config]\r\noutType=2\r\n"));
    ASSERT_TRUE(WriteConfigString(L"SavePath", L"D:\\out"));
    ASSERT_TRUE(SetCopyToClipbrDTip(false));
    const std::string bytes = testfiles::ReadBytes(ConfigIniPath());
    EXPECT_EQ(bytes.rfind("; by hand\r\n[service]\r\nweb_host=localhost:1\r\n[config]\r\noutType=2\r\n", 0), 0u)
        << bytes;
    EXPECT_EQ(ReadConfigString(L"SavePath"), L"D:\\out");
    EXPECT_FALSE(GetCopyToClipbrDTip());
    EXPECT_EQ(ReadConfigInt(L"outType", 1), 2);
}

TEST_F(ConfigFileTest, AFailedSaveKeepsTheFile) {
    ASSERT_TRUE(WriteConfigString(L"SavePath", L"D:\\kept"));
    const std::string before = testfiles::ReadBytes(ConfigIniPath());
    {
        testfiles::FullDisk full;
        // FullDisk makes writes fail while it is in scope. Both saves must report the failure and
        // leave the stored values unchanged.
        EXPECT_FALSE(WriteConfigString(L"SavePath", L"D:\\new"));
        EXPECT_FALSE(SetDeleteAllhistoryTip(false));
    }
    EXPECT_EQ(testfiles::ReadBytes(ConfigIniPath()), before);
    EXPECT_EQ(ReadConfigString(L"SavePath"), L"D:\\kept");
    EXPECT_TRUE(GetDeleteAllhistoryTip());
    std::wstring folder = ConfigIniPath();
    folder.resize(folder.rfind(L'\\'));
    // No temporary file matching config.ini*.tmp may remain after the failed saves.
    EXPECT_TRUE(testfiles::NamesIn(folder, L"config.ini*.tmp").empty());
}

}  // namespace
