#pragma once
// The program's lasting settings: section "config" of config.ini beside the program. Every call
// reads or writes the file anew, so a value changed by hand counts from the next read on.
#include <string>

std::wstring ConfigIniPath();

// The platform's integer reading: the value's leading digits, fallback when the key is missing.
int ReadConfigInt(const wchar_t* key, int fallback);
// At most 259 characters; "" when the key is missing.
std::wstring ReadConfigString(const wchar_t* key);
// False when the file could not be replaced; it then keeps its old content.
bool WriteConfigString(const wchar_t* key, const std::wstring& value);

// The main window's three tip switches; a missing key reads true.
bool GetCopyToClipbrDTip();
bool SetCopyToClipbrDTip(bool show);
bool GetDeleteAllhistoryTip();
bool SetDeleteAllhistoryTip(bool show);
bool GetDeletehistoryItenTip();
bool SetDeletehistoryItenTip(bool show);
