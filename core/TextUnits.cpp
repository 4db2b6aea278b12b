/*
 * Finds character boundaries in UTF-16 text, so that cuts and scans never split a surrogate pair.
 */
#include "TextUnits.h"

bool IsSurrogatePairAt(const std::wstring& text, size_t at) {
    return at + 1 < text.size() && IsHighSurrogate(text[at]) && IsLowSurrogate(text[at + 1]);
}

size_t CharEnd(const std::wstring& text, size_t at) {
    if (at >= text.size()) return text.size();
    return at + (IsSurrogatePairAt(text, at) ? 2 : 1);
}

size_t CharStopAtOrBefore(const std::wstring& text, size_t at) {
    if (at >= text.size()) return text.size();
    // At the low half of a pair, step back one. With "a" followed by a pair at 1 and 2, at = 2
    // gives 1, so CutToUnits(text, 2) keeps only "a".
    return at > 0 && IsSurrogatePairAt(text, at - 1) ? at - 1 : at;
}

std::wstring CutToUnits(const std::wstring& text, size_t maxUnits) {
    return text.substr(0, CharStopAtOrBefore(text, maxUnits));
}

size_t FindLoneSurrogate(const std::wstring& text) {
    for (size_t i = 0; i < text.size(); i = CharEnd(text, i)) {
        if (IsHighSurrogate(text[i]) || IsLowSurrogate(text[i])) {
            if (!IsSurrogatePairAt(text, i)) return i;
        }
    }
    return std::wstring::npos;
}
