#pragma once
// Checks of what the user types into the login and feedback windows. Each is a whole-text
// match of one fixed pattern; none trims or normalises the text.
#include <string>

// True when the whole text matches the ECMAScript pattern. Texts longer than 256 characters
// are refused without matching: the regex engine recurses once per character.
bool RegexMatch(const std::string& text, const std::string& pattern);

bool IsMobile(const std::string& text);
bool IsTel(const std::string& text);
bool IsPhone(const std::string& text);
bool IsQQ(const std::string& text);
bool IsEmail(const std::string& text);
