#pragma once
// Writes a text file as a Windows text-mode stream in the user's code page would: every line
// feed becomes CR LF, the characters are in the system's ANSI code page, no byte-order mark.
// A text with characters that code page lacks is written as UTF-8 with a byte-order mark
// instead, so that nothing is lost. NUL characters are left out.
#include <string>

// The file's bytes for the text.
std::string EncodeTextFile(const std::wstring& text);
// Creates or empties the file and writes the text; false when it cannot be written.
bool WriteTextFile(const std::wstring& path, const std::wstring& text);

// The text of such a file: UTF-8 after a byte-order mark, else the system's ANSI code page;
// every CR LF becomes a line feed again.
std::wstring DecodeTextFile(const std::string& bytes);
// Reads and decodes a whole file; false when it cannot be opened or read.
bool ReadTextFile(const std::wstring& path, std::wstring& text);
