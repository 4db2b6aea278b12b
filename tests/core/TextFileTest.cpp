/*
 * Checks how wide text becomes file bytes and back. EncodeTextFile writes each line feed as CR LF
 * in the ANSI code page when every character has a form there, and otherwise writes the whole text
 * as UTF-8 behind a byte order mark. DecodeTextFile undoes that, and WriteTextFile and
 * ReadTextFile do the same through a file on disk. The tests that compare exact bytes first assert
 * code page 936, so a machine with another code page stops at once and compares nothing.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>
#include <iterator>
#include <string>

#include "TestEnv.h"
#include "TextFile.h"

namespace {

// Reads in binary mode so the CR LF pairs reach the comparison as written; a file that cannot be
// opened gives an empty string.
std::string ReadBytes(const std::wstring& path) {
    std::ifstream in(path.c_str(), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(TextFile, LineFeedsBecomeCrLfInTheAnsiCodePage) {
    // ASSERT ends the test here, because every expected byte string below holds only for this code
    // page.
    ASSERT_EQ(GetACP(), 936u) << "the test runs with the Chinese code page";
    struct Case {
        std::wstring text;
        std::string bytes;
    } cases[] = {
        {L"a\nb\n", "a\r\nb\r\n"},
        {L"", ""},
        {L"\x4e2d\x6587\n\n", "\xd6\xd0\xce\xc4\r\n\r\n"},
        // Like a text-mode stream, a CR already there stays.
        {L"x\r\ny", "x\r\r\ny"},
        // A NUL is left out; what follows it stays.
        {std::wstring(L"a\0b\n\0", 5), "ab\r\n"},
    };
    // EXPECT rather than ASSERT, so one failing case does not hide the ones after it.
    for (const Case& c : cases) EXPECT_EQ(EncodeTextFile(c.text), c.bytes);
}

// The switch covers the whole text: in the first case the character that the code page can hold is
// written as UTF-8 too, because the emoji beside it has no form there.
TEST(TextFile, CharactersOutsideTheCodePageMakeAUtf8FileWithBom) {
    ASSERT_EQ(GetACP(), 936u);
    struct Case {
        std::wstring text;
        std::string bytes;
    } cases[] = {
        // An emoji has no code page 936 form.
        {L"\x4e2d \xD83D\xDE00\n", "\xEF\xBB\xBF\xE4\xB8\xAD \xF0\x9F\x98\x80\r\n"},
        // Nor have superscript two and the yen sign, only look-alikes ("2" and a full-width yen).
        {L"m\x00B2 \x00A5\n", "\xEF\xBB\xBFm\xC2\xB2 \xC2\xA5\r\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(EncodeTextFile(c.text), c.bytes);
}

TEST(TextFile, WritesCreatesAndEmpties) {
    const std::wstring path = testenv::WorkDir() + L"\\out.txt";
    ASSERT_TRUE(WriteTextFile(path, L"first\nsecond\n"));
    EXPECT_EQ(ReadBytes(path), "first\r\nsecond\r\n");
    ASSERT_TRUE(WriteTextFile(path, L"x"));
    EXPECT_EQ(ReadBytes(path), "x");
    // A missing folder makes the write fail; it does not create the folder.
    EXPECT_FALSE(WriteTextFile(testenv::WorkDir() + L"\\no-such-folder\\out.txt", L"x"));
}

// The last text ends without a line feed, so decoding must not add one; CR LF comes back as a lone
// line feed.
TEST(TextFile, ReadsBackWhatItWrites) {
    ASSERT_EQ(GetACP(), 936u);
    const std::wstring texts[] = {L"a\nb\n", L"", L"\x4e2d\x6587\n\n", L"\x4e2d \xD83D\xDE00\nlast"};
    for (const std::wstring& text : texts) EXPECT_EQ(DecodeTextFile(EncodeTextFile(text)), text);
    const std::wstring path = testenv::WorkDir() + L"\\back.txt";
    ASSERT_TRUE(WriteTextFile(path, L"one\n\x4e2d\n"));
    std::wstring read;
    ASSERT_TRUE(ReadTextFile(path, read));
    EXPECT_EQ(read, L"one\n\x4e2d\n");
    // A missing file returns false, whatever ends up in read.
    EXPECT_FALSE(ReadTextFile(testenv::WorkDir() + L"\\missing.txt", read));
}

}  // namespace
