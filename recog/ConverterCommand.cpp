#include "ConverterCommand.h"

#include "TextConvert.h"
#include "TextUnits.h"

namespace {

// A surrogate pair is one character, and a CR LF one line end: a document would end a line at
// each half of a CR LF cut between two runs.
bool StaysTogether(wchar_t first, wchar_t second) {
    return (IsHighSurrogate(first) && IsLowSurrogate(second)) || (first == L'\r' && second == L'\n');
}

}  // namespace

std::wstring QuoteArgument(const std::wstring& argument) {
    std::wstring quoted = L"\"";
    size_t backslashes = 0;
    for (wchar_t c : argument) {
        // A command line ends at a NUL: keep what follows one rather than lose it.
        if (c == L'\0') continue;
        if (c == L'\\') {
            ++backslashes;
        } else {
            if (c == L'"') quoted.append(backslashes + 1, L'\\');
            backslashes = 0;
        }
        quoted += c;
    }
    quoted.append(backslashes, L'\\');
    quoted += L'"';
    return quoted;
}

std::wstring ConverterParameters(const std::wstring& command, const std::wstring& path, const std::wstring& text) {
    return command + L" " + QuoteArgument(path) + L" " + QuoteArgument(text);
}

std::vector<std::wstring> SplitForCommandLine(const std::wstring& original, size_t maxQuotedLength) {
    // QuoteArgument leaves NULs out, and the backslashes on both sides of one then form a single
    // run: measured with the NUL in place, a piece could come out longer than its limit.
    const std::wstring text = WithoutNuls(original);
    std::vector<std::wstring> pieces;
    size_t start = 0;
    do {
        // The quoted length of text[start, i): the quotes, the characters, a backslash for each
        // double quote and for each backslash before one, and the trailing backslashes again.
        size_t length = 2;
        size_t backslashes = 0;
        size_t afterLastLineFeed = start;
        size_t i = start;
        for (; i < text.size(); ++i) {
            wchar_t c = text[i];
            size_t grown = length + 1;
            size_t run = 0;
            if (c == L'\\') {
                run = backslashes + 1;
            } else if (c == L'"') {
                grown += 1 + backslashes;
            }
            if (grown + run > maxQuotedLength && i > start) break;
            length = grown;
            backslashes = run;
            if (c == L'\n') afterLastLineFeed = i + 1;
        }
        size_t end = i;
        if (end < text.size()) {
            if (afterLastLineFeed > start) {
                end = afterLastLineFeed;
            } else if (end - start > 1 && StaysTogether(text[end - 1], text[end])) {
                --end;
            }
        }
        pieces.push_back(text.substr(start, end - start));
        start = end;
    } while (start < text.size());
    return pieces;
}
