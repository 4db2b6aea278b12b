#include "TextConvert.h"

#include <windows.h>

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "TextUnits.h"

namespace {

// GBK. Used for every narrow text of the program, whatever the system's ANSI code page is,
// so that Chinese text survives on non-Chinese systems too.
constexpr UINT kNarrowCodePage = 936;

// The platform calls take an int length; a longer text cannot be converted.
bool FitsPlatformLength(size_t length) { return length <= static_cast<size_t>(INT_MAX); }

// Converts the whole text, by its length: a NUL inside it is a character like any other.
// Returns false when the platform call fails or had to use its default character.
bool FromWide(UINT codePage, DWORD flags, const std::wstring& text, std::string& out, bool refuseDefaultChar) {
    out.clear();
    if (text.empty()) return true;
    if (!FitsPlatformLength(text.size())) return false;
    const int length = static_cast<int>(text.size());
    // UTF-8 takes no default-character arguments at all.
    const bool askDefault = refuseDefaultChar && codePage != CP_UTF8;
    BOOL usedDefault = FALSE;
    const int size = WideCharToMultiByte(codePage, flags, text.data(), length, nullptr, 0, nullptr,
                                         askDefault ? &usedDefault : nullptr);
    if (size <= 0 || (askDefault && usedDefault)) return false;
    std::string converted(static_cast<size_t>(size), '\0');
    usedDefault = FALSE;
    if (WideCharToMultiByte(codePage, flags, text.data(), length, &converted[0], size, nullptr,
                            askDefault ? &usedDefault : nullptr) != size ||
        (askDefault && usedDefault)) {
        return false;
    }
    out.swap(converted);
    return true;
}

bool ToWide(UINT codePage, DWORD flags, const std::string& text, std::wstring& out) {
    out.clear();
    if (text.empty()) return true;
    if (!FitsPlatformLength(text.size())) return false;
    const int length = static_cast<int>(text.size());
    const int size = MultiByteToWideChar(codePage, flags, text.data(), length, nullptr, 0);
    if (size <= 0) return false;
    std::wstring converted(static_cast<size_t>(size), L'\0');
    if (MultiByteToWideChar(codePage, flags, text.data(), length, &converted[0], size) != size) return false;
    out.swap(converted);
    return true;
}

// A path holds no NUL: cut there it would name another file.
template <typename Text>
bool HoldsNul(const Text& text) {
    return text.find(typename Text::value_type()) != Text::npos;
}

bool IsStreamSpace(wchar_t c) {
    return c == L' ' || c == L'\t' || c == L'\n' || c == L'\v' || c == L'\f' || c == L'\r';
}

bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

}  // namespace

std::string WideToUtf8(const std::wstring& text) {
    std::string out;
    FromWide(CP_UTF8, 0, text, out, false);
    return out;
}

std::wstring Utf8ToWide(const std::string& text) {
    std::wstring out;
    ToWide(CP_UTF8, 0, text, out);
    return out;
}

// Without best fit, a character that the code page lacks uses the default character and so
// fails the conversion, instead of passing as a look-alike ("\x0101" as "a", "\x00B2" as "2"):
// a look-alike in a path names another file.
std::string WideToAnsi(const std::wstring& text) {
    std::string out;
    return !HoldsNul(text) && FromWide(kNarrowCodePage, WC_NO_BEST_FIT_CHARS, text, out, true) ? out : std::string();
}

bool WideToSystemAnsi(const std::wstring& text, std::string& out) {
    return FromWide(CP_ACP, WC_NO_BEST_FIT_CHARS, text, out, true);
}

std::wstring AnsiToWide(const std::string& text) {
    std::wstring out;
    return !HoldsNul(text) && ToWide(kNarrowCodePage, MB_ERR_INVALID_CHARS, text, out) ? out : std::wstring();
}

std::string TextToAnsi(const std::wstring& text) {
    // A pair would give a "?" for each half: it becomes one "?" first.
    std::wstring single;
    single.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const bool pair = IsSurrogatePairAt(text, i);
        single += pair ? L'?' : text[i];
        if (pair) ++i;
    }
    std::string out;
    FromWide(kNarrowCodePage, WC_NO_BEST_FIT_CHARS, single, out, false);
    return out;
}

namespace {

template <typename Text>
Text InsertCarriageReturns(const Text& text) {
    Text out;
    out.reserve(text.size() + text.size() / 16);
    for (auto c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

template <typename Text>
Text RemoveNuls(Text text) {
    text.erase(std::remove(text.begin(), text.end(), typename Text::value_type()), text.end());
    return text;
}

template <typename Text>
Text RemoveCarriageReturns(const Text& text) {
    Text out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r') {
            out += text[i];
            continue;
        }
        out += '\n';
        if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    }
    return out;
}

}  // namespace

std::wstring ToCrLf(const std::wstring& text) { return InsertCarriageReturns(text); }
std::string ToCrLf(const std::string& text) { return InsertCarriageReturns(text); }
std::wstring ToLineFeeds(const std::wstring& text) { return RemoveCarriageReturns(text); }
std::string ToLineFeeds(const std::string& text) { return RemoveCarriageReturns(text); }
std::wstring WithoutNuls(const std::wstring& text) { return RemoveNuls(text); }
std::string WithoutNuls(const std::string& text) { return RemoveNuls(text); }

std::wstring OnOneLine(const std::wstring& text) {
    std::wstring out;
    out.reserve(text.size());
    bool lineEnded = false;
    for (const wchar_t c : text) {
        if (c == L'\r' || c == L'\n') {
            lineEnded = !out.empty();
            continue;
        }
        if (lineEnded) out += L' ';
        lineEnded = false;
        out += c;
    }
    return out;
}

std::wstring Int64ToWString(std::int64_t value) {
    // Own digits: the C runtime's "%lld" is not dependable on every Windows.
    std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    wchar_t digits[24];
    size_t pos = sizeof(digits) / sizeof(digits[0]);
    digits[--pos] = L'\0';
    do {
        digits[--pos] = static_cast<wchar_t>(L'0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0) digits[--pos] = L'-';
    return std::wstring(digits + pos);
}

int StringToInt(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && IsStreamSpace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    if (i >= text.size() || !IsDigit(static_cast<unsigned char>(text[i]))) return 0;
    // Accumulate as a negative number: its range reaches INT_MIN.
    long long value = 0;
    bool overflow = false;
    for (; i < text.size() && IsDigit(static_cast<unsigned char>(text[i])); ++i) {
        if (!overflow) {
            value = value * 10 - (text[i] - '0');
            overflow = value < static_cast<long long>(INT_MIN) - 1;
        }
    }
    if (negative) return overflow || value < INT_MIN ? INT_MIN : static_cast<int>(value);
    return overflow || -value > INT_MAX ? INT_MAX : static_cast<int>(-value);
}

float WStringToFloat(const std::wstring& text) {
    size_t i = 0;
    while (i < text.size() && IsStreamSpace(text[i])) ++i;
    std::string number;
    if (i < text.size() && (text[i] == L'+' || text[i] == L'-')) number += static_cast<char>(text[i++]);
    size_t mantissaDigits = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i, ++mantissaDigits) number += static_cast<char>(text[i]);
    if (i < text.size() && text[i] == L'.') {
        number += '.';
        for (++i; i < text.size() && IsDigit(text[i]); ++i, ++mantissaDigits) number += static_cast<char>(text[i]);
    }
    if (mantissaDigits == 0) return 0.0f;
    if (i < text.size() && (text[i] == L'e' || text[i] == L'E')) {
        size_t j = i + 1;
        std::string exponent = "e";
        if (j < text.size() && (text[j] == L'+' || text[j] == L'-')) exponent += static_cast<char>(text[j++]);
        size_t exponentDigits = 0;
        for (; j < text.size() && IsDigit(text[j]); ++j, ++exponentDigits) exponent += static_cast<char>(text[j]);
        if (exponentDigits > 0) number += exponent;
    }
    return std::strtof(number.c_str(), nullptr);
}
