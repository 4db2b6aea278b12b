#include "DocumentMarkup.h"

#include <cstdint>

#include "TextUnits.h"

const char kWordCloseParagraph[] = "</w:t></w:r></w:p>";

namespace {

constexpr char kWordOpenParagraph[] = "<w:p><w:r><w:t xml:space=\"preserve\">";

void AppendUtf8(std::uint32_t code, std::string& out) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// Control characters other than tab and the line ends have no place in a document's text.
bool IsDropped(wchar_t c) { return (c < 0x20 && c != L'\t') || c == 0xFFFE || c == 0xFFFF; }

// A line ends at a line feed, a CR LF (counted at its line feed) or a CR alone: texts pasted or
// typed on other systems bring all three.
bool IsLineEnd(const std::wstring& text, size_t i) {
    if (text[i] == L'\n') return true;
    return text[i] == L'\r' && (i + 1 == text.size() || text[i + 1] != L'\n');
}

// \uN takes a signed 16-bit number and, under \uc1, one stand-in for readers without Unicode.
// The stand-in is written as a hex escape: some readers skip a bare "?" and the character after
// it as well.
std::string RtfUnicode(wchar_t c) { return "\\u" + std::to_string(static_cast<std::int16_t>(c)) + "\\'3f"; }

}  // namespace

std::string WordMarkup(const std::wstring& text, bool& paragraphOpen) {
    std::string out;
    out.reserve(text.size() * 3 + 64);
    for (size_t i = 0; i < text.size(); ++i) {
        wchar_t c = text[i];
        if (IsLineEnd(text, i)) {
            out += paragraphOpen ? kWordCloseParagraph : "<w:p/>";
            paragraphOpen = false;
            continue;
        }
        if (IsDropped(c)) continue;
        if (!paragraphOpen) {
            out += kWordOpenParagraph;
            paragraphOpen = true;
        }
        switch (c) {
            case L'\t': out += "</w:t><w:tab/><w:t xml:space=\"preserve\">"; break;
            case L'&': out += "&amp;"; break;
            case L'<': out += "&lt;"; break;
            case L'>': out += "&gt;"; break;
            default:
                if (IsHighSurrogate(c) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
                    AppendUtf8(0x10000 + ((static_cast<std::uint32_t>(c) - 0xD800) << 10) + (text[i + 1] - 0xDC00), out);
                    ++i;
                } else if (IsHighSurrogate(c) || IsLowSurrogate(c)) {
                    AppendUtf8(0xFFFD, out);
                } else {
                    AppendUtf8(c, out);
                }
        }
    }
    return out;
}

std::string RtfMarkup(const std::wstring& text) {
    std::string out;
    out.reserve(text.size() * 8);
    for (size_t i = 0; i < text.size(); ++i) {
        const wchar_t c = text[i];
        if (IsLineEnd(text, i)) {
            out += "\\par\r\n";
        } else if (c == L'\t') {
            out += "\\tab ";
        } else if (IsDropped(c)) {
            continue;
        } else if (c == L'\\' || c == L'{' || c == L'}') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (IsHighSurrogate(c) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
            // A pair is written as its two halves, as Word does.
            out += RtfUnicode(c) + RtfUnicode(text[++i]);
        } else if (IsHighSurrogate(c) || IsLowSurrogate(c)) {
            out += RtfUnicode(0xFFFD);
        } else {
            out += RtfUnicode(c);
        }
    }
    return out;
}
