/*
 * Whole-text pattern checks. Every check goes through RegexMatch, which builds the pattern afresh
 * on each call and answers false for a pattern it cannot compile.
 */
#include "Validators.h"

#include <regex>

namespace {
constexpr size_t kLongestCheckedText = 256;
}

bool RegexMatch(const std::string& text, const std::string& pattern) {
    if (text.size() > kLongestCheckedText) return false;
    try {
        return std::regex_match(text, std::regex(pattern, std::regex::ECMAScript));
    } catch (const std::regex_error&) {
        return false;
    }
}

// Eleven digits beginning 13 to 19, such as "13812345678".
bool IsMobile(const std::string& text) { return RegexMatch(text, R"(^(?:1[3-9])\d{9}$)"); }

bool IsTel(const std::string& text) { return RegexMatch(text, R"(^((\d{3,4}-)|\d{3,4}-)?\d{7,8}$)"); }

bool IsPhone(const std::string& text) { return IsMobile(text) || IsTel(text); }

// regex_match still requires the whole text: five to fifteen digits, with no leading zero.
bool IsQQ(const std::string& text) { return RegexMatch(text, "[1-9][0-9]{4,14}"); }

bool IsEmail(const std::string& text) { return RegexMatch(text, R"((\w+)(\.|_)?(\w*)@(\w+)(\.(\w+))+)"); }
