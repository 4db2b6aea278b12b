#pragma once
// Small parsers shared by the builder and the controls (library-internal).
#include <windows.h>
#include <string>

namespace DuiLib {
namespace util {

std::wstring Utf8ToWide(const char* text, size_t length);
inline std::wstring Utf8ToWide(const std::string& text) { return Utf8ToWide(text.data(), text.size()); }
// "l,t,r,b" into a rectangle; missing numbers read as 0.
RECT ParseRect(const wchar_t* text);
// "w,h" into a size.
SIZE ParseSize(const wchar_t* text);
// "#AARRGGBB" or "#RRGGBB" (opaque) into an ARGB value.
DWORD ParseColor(const wchar_t* text);
bool ParseBool(const wchar_t* text);
// "C:\..." or "\\server\...": a picture read from disk instead of the skin.
bool IsAbsolutePath(const std::wstring& name);
// Whether a rectangle is empty or the two rectangles do not meet.
bool Intersect(RECT& out, const RECT& a, const RECT& b);

}  // namespace util
}  // namespace DuiLib
