/*
 * Small text parsers for the library's attribute strings: UTF-8 to UTF-16 conversion, comma- or
 * space-separated integers into a RECT or SIZE, hex colours, booleans, absolute-path detection and
 * rectangle intersection. ParseRect and ParseSize share ReadNumbers and start from zeroed arrays,
 * so missing numbers stay 0.
 */
#include "UIUtil.h"

#include <cwchar>

namespace DuiLib {
namespace util {

std::wstring Utf8ToWide(const char* text, size_t length) {
    if (length == 0) return std::wstring();
    // The first call only measures the UTF-16 length; the second writes into a buffer of exactly
    // that size.
    int count = MultiByteToWideChar(CP_UTF8, 0, text, static_cast<int>(length), nullptr, 0);
    std::wstring wide(static_cast<size_t>(count), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text, static_cast<int>(length), &wide[0], count);
    return wide;
}

// Reads up to max base-10 numbers and returns how many it read; it stops at the first text that is
// not a number. "10, 20,x" yields 10 and 20 and returns 2.
static int ReadNumbers(const wchar_t* text, long* out, int max) {
    int count = 0;
    while (text && *text && count < max) {
        wchar_t* end = nullptr;
        long value = std::wcstol(text, &end, 10);
        if (end == text) break;
        out[count++] = value;
        text = end;
        while (*text == L',' || *text == L' ') ++text;
    }
    return count;
}

RECT ParseRect(const wchar_t* text) {
    long v[4] = {0, 0, 0, 0};
    ReadNumbers(text, v, 4);
    return RECT{v[0], v[1], v[2], v[3]};
}

SIZE ParseSize(const wchar_t* text) {
    long v[2] = {0, 0};
    ReadNumbers(text, v, 2);
    return SIZE{v[0], v[1]};
}

// With six digits or fewer the alpha byte is forced to FF: "#FF0000" gives 0xFFFF0000, while
// "#80FF0000" keeps its own alpha and gives 0x80FF0000.
DWORD ParseColor(const wchar_t* text) {
    if (!text) return 0;
    while (*text == L'#' || *text == L' ') ++text;
    size_t digits = wcslen(text);
    DWORD value = static_cast<DWORD>(std::wcstoul(text, nullptr, 16));
    return digits <= 6 ? (value | 0xFF000000u) : value;
}

bool ParseBool(const wchar_t* text) {
    // Only "true" in any case, or "1", is true; null and every other text is false.
    return text && (lstrcmpiW(text, L"true") == 0 || lstrcmpW(text, L"1") == 0);
}

bool IsAbsolutePath(const std::wstring& name) {
    // A drive letter ("C:x") or a leading double backslash counts as absolute.
    return (name.size() > 2 && name[1] == L':') || name.compare(0, 2, L"\\\\") == 0;
}

bool Intersect(RECT& out, const RECT& a, const RECT& b) {
    return IntersectRect(&out, &a, &b) != FALSE;
}

}  // namespace util
}  // namespace DuiLib
