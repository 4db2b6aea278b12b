#pragma once
// A UTF-16 text walked and cut by characters: a surrogate pair is one character, and no cut
// falls between its halves (each half alone shows as a box of its own, or as nothing).
#include <cstddef>
#include <string>

inline bool IsHighSurrogate(wchar_t c) { return c >= 0xD800 && c <= 0xDBFF; }
inline bool IsLowSurrogate(wchar_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Whether text[at] and text[at + 1] are the two halves of one character.
bool IsSurrogatePairAt(const std::wstring& text, size_t at);
// Where the character that begins at `at` ends (at + 2 for a pair); text.size() at the end.
size_t CharEnd(const std::wstring& text, size_t at);
// The nearest place at or before `at` where a cut keeps characters whole.
size_t CharStopAtOrBefore(const std::wstring& text, size_t at);
// At most maxUnits code units of the text, cut before a character rather than inside it.
std::wstring CutToUnits(const std::wstring& text, size_t maxUnits);
// Where a half of a pair stands without its other half; npos when there is none.
size_t FindLoneSurrogate(const std::wstring& text);
