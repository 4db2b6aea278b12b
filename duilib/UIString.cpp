/*
 * Out-of-line CDuiString members: searches, slices and replacement on the wrapped std::wstring.
 * Null arguments count as empty text or as no match, and positions are int with -1 for not found.
 */
#include "UIString.h"

namespace DuiLib {

int CDuiString::CompareNoCase(LPCTSTR text) const {
    // Case-insensitive through lstrcmpiW; a null text compares as empty.
    return lstrcmpiW(m_text.c_str(), text ? text : L"");
}

int CDuiString::Find(LPCTSTR text, int start) const {
    // start equal to the length is allowed, so searching for "" there returns the length.
    if (!text || start < 0 || static_cast<size_t>(start) > m_text.size()) return -1;
    size_t at = m_text.find(text, static_cast<size_t>(start));
    return at == std::wstring::npos ? -1 : static_cast<int>(at);
}

CDuiString CDuiString::Mid(int start, int count) const {
    // A start at or past the end gives an empty string; a negative count takes the rest.
    if (start < 0 || static_cast<size_t>(start) >= m_text.size()) return CDuiString();
    return CDuiString(m_text.substr(static_cast<size_t>(start),
                                    count < 0 ? std::wstring::npos : static_cast<size_t>(count)));
}

CDuiString CDuiString::Right(int count) const {
    size_t n = Clamp(count);
    if (n >= m_text.size()) return *this;
    return CDuiString(m_text.substr(m_text.size() - n));
}

int CDuiString::Replace(LPCTSTR from, LPCTSTR to) {
    if (!from || !*from) return 0;
    std::wstring what(from), with(to ? to : L"");
    int count = 0;
    // The search resumes past the inserted text, so replacing "a" with "aa" in "a" gives "aa" with
    // a count of 1 instead of looping.
    for (size_t at = m_text.find(what); at != std::wstring::npos; at = m_text.find(what, at + with.size())) {
        m_text.replace(at, what.size(), with);
        ++count;
    }
    return count;
}

}  // namespace DuiLib
