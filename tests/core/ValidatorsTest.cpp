/*
 * Table-driven checks of validators that must match the whole text, given as narrow code page 936
 * strings. Each row says which of the mobile, landline, QQ and email checks accept it, and IsPhone
 * is expected to equal the mobile result or the landline result. A second test covers the length
 * cap in RegexMatch: 256 characters still go to the regex engine, 257 are refused before any
 * matching.
 */
#include <gtest/gtest.h>

#include <string>

#include "Validators.h"

namespace {

// One expected answer per validator; the phone answer is not stored because it follows from mobile
// and tel.
struct Case {
    const char* text;
    bool mobile, tel, qq, email;
};

// Texts arrive in code page 936 (the \xD6\xD0\xCE\xC4 rows are Chinese characters).
const Case kCases[] = {
    {"13812345678", true, false, true, false},
    {"19912345678", true, false, true, false},
    {"12812345678", false, false, true, false},
    {"1381234567", false, false, true, false},
    {"138123456789", false, false, true, false},
    {"+8613812345678", false, false, false, false},
    {"138 1234 5678", false, false, false, false},
    {"010-12345678", false, true, false, false},
    {"0571-1234567", false, true, false, false},
    {"1234567", false, true, true, false},
    {"12345678", false, true, true, false},
    {"010 12345678", false, false, false, false},
    {"123456", false, false, true, false},
    {"10001", false, false, true, false},
    {"01234", false, false, false, false},
    {"1234", false, false, false, false},
    {"1234567890123456", false, false, false, false},
    {"123456789012345", false, false, true, false},
    {"user@example.com", false, false, false, true},
    {"first.last@mail.example.cn", false, false, false, true},
    {"first_last@example.com", false, false, false, true},
    {"a.b.c@example.com", false, false, false, false},
    {"first-last@example.com", false, false, false, false},
    {"user@my-host.com", false, false, false, false},
    {"user@localhost", false, false, false, false},
    {"User@Example.COM", false, false, false, true},
    {"\xD6\xD0\xCE\xC4", false, false, false, false},
    {"\xD6\xD0@example.com", false, false, false, false},
    {"", false, false, false, false},
};

TEST(Validators, WholeTextMatches) {
    // All five validators run on each row, and the text is streamed into each failure so the row
    // can be found.
    for (const Case& c : kCases) {
        EXPECT_EQ(IsMobile(c.text), c.mobile) << c.text;
        EXPECT_EQ(IsTel(c.text), c.tel) << c.text;
        // Checks that IsPhone is exactly the union of the two narrower checks, with no extra form
        // of its own.
        EXPECT_EQ(IsPhone(c.text), c.mobile || c.tel) << c.text;
        EXPECT_EQ(IsQQ(c.text), c.qq) << c.text;
        EXPECT_EQ(IsEmail(c.text), c.email) << c.text;
    }
}

// A pasted text of many thousands of characters would overflow the stack in the regex engine.
TEST(Validators, OverlongTextsAreRefusedWithoutMatching) {
    // The local part alone is 100000 characters, so only the length cap can produce the refusal,
    // before the regex runs.
    const std::string longWord(100000, 'a');
    EXPECT_FALSE(IsEmail(longWord + "@example.com"));
    // 301 digits, all of them digits, so the only reason left to refuse is length.
    EXPECT_FALSE(IsQQ("1" + std::string(300, '0')));
    // "a*" matches any run of a's, so the false result at 257 and the true result at 256 mark
    // exactly where the cap lies.
    EXPECT_FALSE(RegexMatch(std::string(257, 'a'), "a*"));
    EXPECT_TRUE(RegexMatch(std::string(256, 'a'), "a*"));
}

}  // namespace
