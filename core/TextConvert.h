#pragma once
// Conversions between the three text forms of the program: wide (UTF-16) for the user
// interface, paths and Windows calls; narrow code page 936 (GBK) inside the OCR client;
// UTF-8 on the wire and in the user file. None of them reports an error.
#include <cstdint>
#include <string>

std::string WideToUtf8(const std::wstring& text);
// A byte sequence that is not UTF-8 becomes U+FFFD.
std::wstring Utf8ToWide(const std::string& text);
// All or nothing: a text with any character outside code page 936 gives "" (a best-fit
// look-alike does not count).
std::string WideToAnsi(const std::wstring& text);
// The same in the system's ANSI code page; false when a character has no form there (a
// best-fit look-alike does not count).
bool WideToSystemAnsi(const std::wstring& text, std::string& out);
// All or nothing: a text with any byte sequence that is not code page 936 gives "".
std::wstring AnsiToWide(const std::string& text);
// Code page 936 to UTF-8 and back; characters that cannot be carried become replacements
// ("?" in code page 936), never look-alikes.
std::string AnsiToUtf8(const std::string& text);
std::string Utf8ToAnsi(const std::string& text);

// Every "\n" preceded by "\r", as text-mode files and native edit controls want it.
std::wstring ToCrLf(const std::wstring& text);
std::string ToCrLf(const std::string& text);

std::wstring Int64ToWString(std::int64_t value);
// Decimal as a stream would read it: leading blanks, a sign, digits; clamped to int's range.
int StringToInt(const std::string& text);
// Decimal floating point as a stream would read it; 0 when no number begins the text.
float WStringToFloat(const std::wstring& text);
