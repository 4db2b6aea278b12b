// Address text of the URL class: whole addresses stay as given, addresses made of parts get
// their query pairs in unsigned byte order of the keys with every value escaped.
#include <Http/Url.h>
#include <curl/curl.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "CurlHandles.h"

namespace {

class UrlText : public ::testing::Test {
protected:
    // Takes the URL by value, so Escape works on a copy and the caller's object keeps whatever
    // state it had; the text returned is the copy's after escaping with this test's handle.
    std::string Built(Http::URL url) {
        url.Escape(curl_.get());
        return url.ToString();
    }
    // One easy handle per test object, made before any test body runs and handed to every Escape
    // call of that test.
    Http::detail::EasyHandle curl_{curl_easy_init()};
};

TEST_F(UrlText, PartsGiveSchemeHostPathAndSortedEscapedQuery) {
    struct Case {
        const char* name;
        std::string host, path;
        Http::URL::AttribMap attribs;
        std::string expected;
    };
    // Host and path are joined as given, so a host ending in a slash and a path starting with one
    // both give one slash. Keys sort by unsigned byte: "B" (0x42) before "_" (0x5F) before "a"
    // (0x61), and "a" before "ab" before "a\x80" because 0x62 is below 0x80 once bytes are read
    // unsigned. Only values are escaped: the space in "x y" becomes %20.
    const Case cases[] = {
        {"example of two pairs", "h/", "p", {{"b", "2"}, {"a", "x y"}}, "http://h/p?a=x%20y&b=2"},
        {"no pairs: no question mark", "h/", "p", {}, "http://h/p"},
        {"upper case keys first", "h", "/index.php", {{"a", "1"}, {"B", "2"}, {"_", "3"}}, "http://h/index.php?B=2&_=3&a=1"},
        {"a key before its longer forms", "h/", "p", {{"ab", "2"}, {"a", "1"}, {"a\x80", "3"}},
         "http://h/p?a=1&ab=2&a\x80=3"},
        {"empty value", "h/", "p", {{"k", ""}}, "http://h/p?k="},
        {"reserved characters", "h/", "p", {{"v", "&=/+?#%"}}, "http://h/p?v=%26%3D%2F%2B%3F%23%25"},
        {"Chinese in UTF-8", "h/", "p", {{"u", "\xE5\xBC\xA0\xE4\xB8\x89"}}, "http://h/p?u=%E5%BC%A0%E4%B8%89"},
        {"keys, host and path never escaped", "h h/", "p p", {{"k k", "v"}}, "http://h h/p p?k k=v"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Built(Http::URL(c.host, c.path, c.attribs)), c.expected) << c.name;
    }
}

TEST_F(UrlText, EveryByteOfAValueIsKeptOrPercentEscaped) {
    std::string value, expected;
    // Builds one value holding every byte from 0 to 255 in order, the zero byte included, which
    // std::string keeps. The expected text keeps only A to Z, a to z, 0 to 9 and "-._~".
    for (int byte = 0; byte < 256; ++byte) {
        const char c = static_cast<char>(byte);
        value += c;
        const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                                (byte >= '0' && byte <= '9') || c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            expected += c;
        } else {
            char escaped[4];
            // Four chars hold the percent sign, two upper case hex digits and the terminator; byte
            // 32, for example, gives "%20".
            std::snprintf(escaped, sizeof(escaped), "%%%02X", byte);
            expected += escaped;
        }
    }
    Http::URL::AttribMap attribs;
    attribs["v"] = value;
    EXPECT_EQ(Built(Http::URL("h/", "p", attribs)), "http://h/p?v=" + expected);
}

TEST_F(UrlText, WholeAddressAndBuiltTextStayAsTheyAre) {
    // A URL made from one whole text keeps it exactly through Escape: spaces, raw bytes above
    // 0x7F, and text that is no address at all.
    for (const std::string text : {"http://h/a b?x=1 2", "http://h/\xE5\xBC\xA0?k=\xE4\xB8\x89", "not even an address"}) {
        Http::URL url(text);
        url.Escape(curl_.get());
        EXPECT_EQ(url.ToString(), text);
    }
    Http::URL parts("h/", "p", {{"a", "x y"}});
    EXPECT_EQ(parts.ToString(), "");  // not built until the transfer starts
    parts.Escape(curl_.get());
    // A second Escape must not escape the first one's output again; "%20" read a second time would
    // become "%2520".
    parts.Escape(curl_.get());
    EXPECT_EQ(parts.ToString(), "http://h/p?a=x%20y");
}

TEST(AttribMap, KeepsTheFirstOfTwoValuesAndJoinsWithoutEscaping) {
    // Of the two "b" entries in the list only the first survives. ToString joins the pairs in key
    // order with no escaping and gives the empty string for an empty map.
    Http::URL::AttribMap attribs{{"b", "x y"}, {"a", "1"}, {"b", "second"}};
    EXPECT_EQ(attribs.ToString(), "a=1&b=x y");
    EXPECT_EQ(Http::URL::AttribMap().ToString(), "");
    EXPECT_FALSE(attribs.insert({"a", "other"}));
    EXPECT_TRUE(attribs.insert({"c", "3"}));
    // operator[] on a missing key adds it with an empty value, which ToString writes as "d=".
    attribs["d"];
    EXPECT_EQ(attribs.ToString(), "a=1&b=x y&c=3&d=");
    EXPECT_EQ(attribs.size(), 4u);
}

TEST(UrlValue, CopiesAndComparisons) {
    Http::URL parts("h/", "p", {{"a", "1"}});
    Http::URL copy(parts);
    EXPECT_TRUE(copy == parts);
    const Http::URL& source = parts;
    // std::move of a const reference still has to leave parts with its value, as the comparison
    // after it checks.
    Http::URL fromRvalue(std::move(source));
    EXPECT_TRUE(fromRvalue == parts);
    EXPECT_FALSE(Http::URL("h/", "p", {{"a", "2"}}) == parts);
    EXPECT_FALSE(Http::URL("h/", "q", {{"a", "1"}}) == parts);
    // A URL from a whole text never equals one built from parts, even when their texts would
    // match.
    EXPECT_FALSE(Http::URL("http://h/p?a=1") == parts);

    Http::URL assigned;
    assigned = parts;
    EXPECT_TRUE(assigned == parts);
    // Self-assignment must keep the value and the attribute map intact.
    assigned = assigned;
    EXPECT_TRUE(assigned == parts);
    EXPECT_EQ(assigned.GetAttribMap().ToString(), "a=1");
}

}  // namespace
