#pragma once
// The command lines of the document converter: "-new" makes a document holding a text,
// "-naddtxt" appends a text to it. Arguments are quoted by the rules that CommandLineToArgvW
// undoes, so that any text arrives as one argument, unchanged.
#include <string>
#include <vector>

// "\"argument\"", with a double quote as \" and the backslashes before a double quote or the
// closing quote doubled. Text without either is only put between the quotes. NUL characters,
// which no command line can carry, are left out.
std::wstring QuoteArgument(const std::wstring& argument);
// command, blank, quoted path, blank, quoted text.
std::wstring ConverterParameters(const std::wstring& command, const std::wstring& path, const std::wstring& text);
// Cuts the text, without its NUL characters, into pieces whose quoted form holds at most
// maxQuotedLength characters; a cut comes after a line feed where the piece has one, and never
// inside a surrogate pair or a CR LF. A text that fits, the empty text included, gives itself alone.
std::vector<std::wstring> SplitForCommandLine(const std::wstring& text, size_t maxQuotedLength);
