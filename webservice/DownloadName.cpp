#include "DownloadName.h"

#include <cctype>
#include <cstring>
#include <cwchar>

#include "TextConvert.h"

namespace {

bool StartsWithIgnoringCase(const std::string& text, const char* prefix) {
    const std::size_t length = std::strlen(prefix);
    if (text.size() < length) return false;
    for (std::size_t i = 0; i < length; ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

bool IsDeviceName(const std::wstring& name) {
    std::wstring stem = name.substr(0, name.find(L'.'));
    while (!stem.empty() && stem.back() == L' ') stem.pop_back();
    for (wchar_t& c : stem) {
        if (c >= L'a' && c <= L'z') c = static_cast<wchar_t>(c - L'a' + L'A');
    }
    static const wchar_t* const devices[] = {L"CON", L"PRN", L"AUX", L"NUL", L"CONIN$", L"CONOUT$"};
    for (const wchar_t* device : devices) {
        if (stem == device) return true;
    }
    return stem.size() == 4 && (stem.compare(0, 3, L"COM") == 0 || stem.compare(0, 3, L"LPT") == 0) &&
           stem[3] >= L'1' && stem[3] <= L'9';
}

}  // namespace

std::wstring SafeDownloadName(const std::string& name) {
    // A name that is not code page 936 text converts to nothing and gets the fixed name.
    const std::wstring wide = AnsiToWide(name);
    // Only what follows the last separator of either kind.
    const std::size_t separator = wide.find_last_of(L"/\\");
    std::wstring base = separator == std::wstring::npos ? wide : wide.substr(separator + 1);
    for (wchar_t& c : base) {
        if (c < 0x20 || std::wcschr(L"<>:\"|?*", c)) c = L'_';
    }
    // Windows drops trailing dots and blanks, which would turn ".." or "a." into another name.
    while (!base.empty() && (base.back() == L'.' || base.back() == L' ')) base.pop_back();
    if (base.empty()) return L"download.tmp";
    if (IsDeviceName(base)) base.insert(0, L"_");
    return base;
}

bool IsDownloadAddress(const std::string& url) {
    return StartsWithIgnoringCase(url, "http://") || StartsWithIgnoringCase(url, "https://");
}
