#pragma once
// Names and addresses of downloads, which come from web-service answers.
#include <string>

// A base name that stays inside the folder it is joined to: no path separators, no drive or
// stream colon, no characters Windows refuses, no device name, not "." or ".."; "download.tmp"
// when nothing usable is left. name is narrow text in code page 936; it is cleaned as wide
// text, since the second byte of many of its Chinese characters is a backslash or a bar.
std::wstring SafeDownloadName(const std::string& name);
// Only http and https addresses are downloaded.
bool IsDownloadAddress(const std::string& url);
