#pragma once
// Writes a text file as a Windows text-mode stream in the user's code page would: every line
// feed becomes CR LF, the characters are in the system's ANSI code page, no byte-order mark.
// A text with characters that code page lacks is written as UTF-8 with a byte-order mark
// instead, so that nothing is lost.
#include <string>

// The file's bytes for the text.
std::string EncodeTextFile(const std::wstring& text);
// Creates or empties the file and writes the text; false when it cannot be written.
bool WriteTextFile(const std::wstring& path, const std::wstring& text);
