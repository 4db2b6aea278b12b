/*
 * These tests cover the user store kept in the file Udata under the user data folder. Each test
 * starts with that file deleted. It then drives User objects and checks both their getters and the
 * raw bytes on disk. A User reads the file when it is constructed, so a second User built after
 * the first one's scope ends shows what was actually saved. The helpers read the file raw, write
 * raw bytes to stand for old or damaged files, and parse the stored JSON to inspect single
 * members.
 */
#include <gtest/gtest.h>
#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>

#include <string>

#include "FileHandle.h"
#include "JsonRead.h"
#include "TestFiles.h"
#include "User.h"

namespace {

std::wstring UserFile() { return GetUserDataFolder() + L"\\Udata"; }

// The file as stored on disk, line ends included.
std::string FileBytes() {
    FileHandle file = OpenFile(UserFile(), L"rb");
    // "<missing>" tells an absent file apart from an emptied one, which reads as "" (see
    // DamagedFileIsEmptiedAtStart).
    return file ? ReadToEnd(file.get()) : "<missing>";
}

void WriteFileBytes(const std::string& bytes) {
    FileHandle file = OpenFile(UserFile(), L"wb");
    // An ASSERT inside a void helper ends only the helper; the failure is still recorded for the
    // test.
    ASSERT_TRUE(file);
    std::fwrite(bytes.data(), 1, bytes.size(), file.get());
}

Json::Value StoredJson() {
    const std::string bytes = FileBytes();
    Json::Value root;
    // On failure the raw bytes are printed, so the stored text can be seen.
    EXPECT_TRUE(ParseJson(bytes.data(), bytes.data() + bytes.size(), root, true)) << bytes;
    return root;
}

Json::Value Parse(const char* text) {
    Json::Value root;
    EXPECT_TRUE(ParseJson(text, text + std::char_traits<char>::length(text), root));
    return root;
}

class UserStore : public testing::Test {
protected:
    // Deleting the file makes every test a first start; an absent file is simply left absent.
    void SetUp() override { DeleteFileW(UserFile().c_str()); }
};

TEST_F(UserStore, FolderIsVersionNamesUnderDocuments) {
    PWSTR documents = nullptr;
    ASSERT_TRUE(SUCCEEDED(SHGetKnownFolderPath(FOLDERID_Documents, KF_FLAG_DEFAULT_PATH, nullptr, &documents)));
    const std::wstring expected = std::wstring(documents) + L"\\Velmora\\Brannox";
    // SHGetKnownFolderPath allocates the string, so it must be freed with CoTaskMemFree.
    CoTaskMemFree(documents);
    EXPECT_EQ(expected, GetUserDataFolder());
    EXPECT_EQ(expected, User().GetFolder());
    const DWORD attributes = GetFileAttributesW(expected.c_str());
    EXPECT_TRUE(attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY));
}

TEST_F(UserStore, FirstStartIsEmptyAndWritesNothing) {
    User user;
    EXPECT_TRUE(user.IsNotLogged());
    EXPECT_EQ("", user.GetUid());
    EXPECT_EQ(L"", user.GetUsername());
    EXPECT_EQ("", user.GetOpenKey());
    EXPECT_EQ(L"", user.GetNickPath());
    // Only reading a fresh store must not create the file.
    EXPECT_EQ("<missing>", FileBytes());
}

TEST_F(UserStore, FileBytesAreTheWritersDefaultsInTextMode) {
    User user;
    user.SetUid("U1");
    user.SetUsername(L"\u5f20\u4e09");
    user.SetNickPath(L"C:\\a\\nickphoto.png");
    user.SetOpenId("OI1");
    user.SetValue("phone", "13800000000");
    EXPECT_EQ("{\r\n"
              "\t\"nickpath\" : \"C:\\\\a\\\\nickphoto.png\",\r\n"
              "\t\"openid\" : \"OI1\",\r\n"
              "\t\"phone\" : \"13800000000\",\r\n"
              "\t\"uid\" : \"U1\",\r\n"
              "\t\"username\" : \"\\u5f20\\u4e09\"\r\n"
              "}",
              FileBytes());
    // A reload turns the escapes back into the same wide text.
    EXPECT_EQ(L"\u5f20\u4e09", User().GetUsername());
}

// A name is a text: every character the service sends is kept, in the store, in the file and
// after the next start; only bytes that are not UTF-8 become U+FFFD.
TEST_F(UserStore, UserNameKeepsEveryCharacter) {
    const struct {
        const char* sent;  // UTF-8 as the answer brings it
        std::wstring kept;
    } cases[] = {
        {"\xe5\xbc\xa0\xe4\xb8\x89\xf0\x9f\x98\x80", L"\u5f20\u4e09\U0001F600"},
        {"Stra\xc3\x9f" "e \xc2\xbd \xe2\x84\xa2 m\xc2\xb2", L"Stra\u00dfe \u00bd \u2122 m\u00b2"},
        {"a\xff" "b", L"a\ufffdb"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sent);
        {
            User user;
            // The uid arrives as a number, and the raw UTF-8 is spliced into the JSON; in the
            // third case the 0xff byte must come back as U+FFFD.
            user.SetUserInfo(Parse((std::string("{\"uid\": 1, \"username\": \"") + c.sent + "\"}").c_str()));
            EXPECT_EQ(c.kept, user.GetUsername());
        }
        EXPECT_EQ(c.kept, User().GetUsername());
        // Each temporary User saves and the next one reloads, so this checks the setter path
        // across a restart.
        User().SetUsername(c.kept);
        EXPECT_EQ(c.kept, User().GetUsername());
    }
}

// A user data folder named with letters that code page 936 has not (a user called Núñez, say):
// the avatar's path is kept whole, in the file and after the next start.
TEST_F(UserStore, AnAvatarPathOutsideTheChineseCodePageIsKept) {
    const std::wstring path = L"C:\\Users\\N\u00fa\u00f1ez\\Stra\u00dfe\\\uD55C\uAE00\\nickphoto.png";
    {
        User user;
        user.SetNickPath(path);
        EXPECT_EQ(path, user.GetNickPath());
    }
    // The path is stored as UTF-8, not code page 936; for example, ú becomes the bytes C3 BA.
    EXPECT_EQ("C:\\Users\\N\xc3\xba\xc3\xb1" "ez\\Stra\xc3\x9f" "e\\\xed\x95\x9c\xea\xb8\x80\\nickphoto.png",
              StoredJson()["nickpath"].asString());
    EXPECT_EQ(path, User().GetNickPath());
}

TEST_F(UserStore, OpenKeyIsStoredProtected) {
    {
        User user;
        user.SetOpenKey("secret-open-key");
        EXPECT_EQ("secret-open-key", user.GetOpenKey());
    }
    const std::string bytes = FileBytes();
    EXPECT_EQ(std::string::npos, bytes.find("secret-open-key")) << bytes;
    // rfind with position 0 is a prefix test: the stored value must begin with "dpapi:".
    EXPECT_EQ(0u, JsonText(StoredJson()["openkey"]).rfind("dpapi:", 0)) << bytes;
    User reloaded;
    EXPECT_EQ("secret-open-key", reloaded.GetOpenKey());
    // The comparison is over the whole key, so both a longer and a shorter key count as different.
    EXPECT_FALSE(reloaded.OpenKeyDiffers("secret-open-key"));
    EXPECT_TRUE(reloaded.OpenKeyDiffers("secret-open-key2"));
    EXPECT_TRUE(reloaded.OpenKeyDiffers("secret-open-ke"));
}

TEST_F(UserStore, OldPlainOpenKeyIsReadAndSavedProtected) {
    WriteFileBytes("{\r\n\t\"openkey\" : \"OK-plain\",\r\n\t\"uid\" : \"U7\"\r\n}");
    User user;
    EXPECT_EQ("OK-plain", user.GetOpenKey());
    EXPECT_EQ("U7", user.GetUid());
    // Any later save rewrites the file, and the plain key then leaves it.
    user.SetOpenId("OI7");
    EXPECT_EQ(std::string::npos, FileBytes().find("OK-plain"));
    EXPECT_EQ("OK-plain", User().GetOpenKey());
}

TEST_F(UserStore, ForeignProtectedKeyCountsAsNoKey) {
    // A protected value that cannot be unprotected yields an empty key, while the other members
    // are still read.
    WriteFileBytes("{\"openkey\" : \"dpapi:bm90IGEgYmxvYg==\", \"uid\" : \"U8\"}");
    User user;
    EXPECT_EQ("", user.GetOpenKey());
    EXPECT_EQ("U8", user.GetUid());
}

TEST_F(UserStore, LoginStateFollowsTheBindingPhoneSetting) {
    WriteFileBytes("{\"openkey\" : \"OK1\"}");
    User user;
    EXPECT_TRUE(user.IsNotLogged()) << "phone identity before any configuration";
    struct Case {
        const char* result;
        bool notLogged;
    } cases[] = {
        {"{}", false},                                   // absent: open key identity
        {"{\"binding_phone\": true}", true},             // no phone stored
        {"{\"binding_phone\": false}", false},
        {"{\"binding_phone\": \"true\"}", false},        // a text is not a boolean
        {"{\"binding_phone\": 1}", true},
        {"null", false},
    };
    // The cases are applied in turn to the same user, so each one must replace the previous
    // setting. A text "true" acts like an absent member, while 1 acts like true.
    for (const Case& c : cases) {
        user.ApplyConfig(Parse(c.result));
        EXPECT_EQ(c.notLogged, user.IsNotLogged()) << c.result;
    }
    user.ApplyConfig(Parse("{\"binding_phone\": true}"));
    user.SetValue("phone", "13800000000");
    // Once a phone is stored, the binding-phone rule is met.
    EXPECT_FALSE(user.IsNotLogged());
}

TEST_F(UserStore, DamagedFileIsEmptiedAtStart) {
    // Top values that are not objects, a comment, a truncated text and null all count as damage;
    // the file is then cut to zero bytes.
    const char* damaged[] = {"[1, 2]", "5", "/* note */ {\"uid\" : \"U1\"}", "{\"uid\" : ", "null", "\"text\""};
    for (const char* text : damaged) {
        WriteFileBytes(text);
        User user;
        EXPECT_EQ("", user.GetUid()) << text;
        EXPECT_EQ("", FileBytes()) << text;
    }
    WriteFileBytes("");
    EXPECT_TRUE(User().IsNotLogged());
}

TEST_F(UserStore, LogoutLeavesAnEmptyObjectOrNull) {
    User fresh;
    // A store that was never filled saves "null", and the next start treats that as damage.
    fresh.Logout();
    EXPECT_EQ("null", FileBytes()) << "never filled";
    User user;
    EXPECT_EQ("", FileBytes()) << "null is damaged and emptied";
    user.SetUid("U1");
    user.Logout();
    EXPECT_EQ("{}", FileBytes());
    EXPECT_EQ("", user.GetUid());
}

TEST_F(UserStore, UserInfoAnswerReplacesTheStore) {
    User user;
    user.SetNickPath(L"C:\\old.png");
    // The answer replaces every member: the old nickpath goes, "photo" is not kept, "open_key" is
    // stored as openkey, and openid is written empty.
    user.SetUserInfo(Parse("{\"uid\": 42, \"username\": \"\xe5\xbc\xa0\xe4\xb8\x89\", \"open_key\": \"OK2\", "
                           "\"phone\": \"139\", \"photo\": \"http://x/p.png\"}"));
    EXPECT_EQ("42", user.GetUid());
    EXPECT_EQ(L"\u5f20\u4e09", user.GetUsername());
    EXPECT_EQ("OK2", user.GetOpenKey());
    EXPECT_EQ(L"", user.GetNickPath());
    Json::Value stored = StoredJson();
    EXPECT_EQ((Json::Value::Members{"openid", "openkey", "phone", "uid", "username"}), stored.getMemberNames());
    EXPECT_EQ("", stored["openid"].asString()) << "no open_id in the answer";

    // An answer that is not an object, or whose members have the wrong types, still clears the uid
    // and the key.
    const char* unusable[] = {"\"text\"", "[1, 2]", "{\"uid\": {}, \"phone\": [1]}"};
    for (const char* result : unusable) {
        user.SetUserInfo(Parse(result));
        EXPECT_EQ("", user.GetUid()) << result;
        EXPECT_TRUE(user.OpenKeyDiffers("OK2")) << result;
    }
}

TEST_F(UserStore, AFailedSaveKeepsTheUserLoggedIn) {
    User user;
    user.SetUid("U1");
    user.SetValue("phone", "13800000000");
    const std::string before = FileBytes();
    {
        // While FullDisk lives, saves fail; neither the setter nor Logout may change the file or
        // leave a .tmp file behind.
        testfiles::FullDisk full;
        user.SetOpenId("OI1");
        user.Logout();
    }
    EXPECT_EQ(before, FileBytes());
    User next;
    EXPECT_EQ("U1", next.GetUid());
    EXPECT_FALSE(next.IsNotLogged());
    EXPECT_TRUE(testfiles::NamesIn(GetUserDataFolder(), L"*.tmp").empty());
}

TEST_F(UserStore, InstanceIsMadeOnce) {
    EXPECT_EQ(User::GetInstance().get(), User::GetInstance().get());
}

}  // namespace
