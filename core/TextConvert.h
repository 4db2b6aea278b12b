#pragma once
// Conversions between the three text forms of the program: wide (UTF-16) for the user
// interface, paths and Windows calls; UTF-8 for texts on the wire, in the OCR client and in the
// user file; narrow code page 936 (GBK) only where a path or a peer needs it. None of them
// reports an error. Each converts the whole text, by its length: a NUL inside a text is kept
// (a path holding one is refused, below).
//
// Two roles, converted differently:
// - a path (or a name that stands for one) refuses look-alikes: a character that code page 936
//   lacks makes the whole narrow form empty, so no other file is named;
// - a text (recognised text, a user name, a service message, feedback) keeps what it can: it
//   stays UTF-8 or wide, and where code page 936 is needed each missing character becomes one
//   "?", never a look-alike and never an empty text.
#include <cstdint>
#include <string>

std::string WideToUtf8(const std::wstring& text);
// A byte sequence that is not UTF-8 becomes U+FFFD.
std::wstring Utf8ToWide(const std::string& text);

// Paths: all or nothing. A text with any character outside code page 936 gives "" (a best-fit
// look-alike does not count); so does one that holds a NUL, which would name another file.
std::string WideToAnsi(const std::wstring& text);
// A text in the system's ANSI code page; false when a character has no form there (a best-fit
// look-alike does not count).
bool WideToSystemAnsi(const std::wstring& text, std::string& out);
// All or nothing: a text with any byte sequence that is not code page 936, or a NUL, gives "".
std::wstring AnsiToWide(const std::string& text);

// Texts: code page 936 with one "?" for each character it lacks (a surrogate pair is one).
std::string TextToAnsi(const std::wstring& text);

// Every "\n" preceded by "\r", as text-mode files and native edit controls want it.
std::wstring ToCrLf(const std::wstring& text);
std::string ToCrLf(const std::string& text);
// Every CR LF and every CR alone turned into a single "\n", as texts hold their line ends.
std::wstring ToLineFeeds(const std::wstring& text);
std::string ToLineFeeds(const std::string& text);
// The text without its NUL characters, for an output that ends a text at the first one (a
// window, a command line) or that a reader would (a text file); the rest is kept.
std::wstring WithoutNuls(const std::wstring& text);
std::string WithoutNuls(const std::string& text);
// The text's lines joined with one space, for a place that shows a single line (a prompt, a
// button): a CR LF, a CR or a LF, and a run of them, is one space; none is kept at either end.
std::wstring OnOneLine(const std::wstring& text);

std::wstring Int64ToWString(std::int64_t value);
// Decimal as a stream would read it: leading blanks, a sign, digits; clamped to int's range.
int StringToInt(const std::string& text);
// Decimal floating point as a stream would read it; 0 when no number begins the text.
float WStringToFloat(const std::wstring& text);
