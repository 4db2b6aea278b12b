#include "PageTexts.h"

namespace {

// A line feed, a CR LF or a CR alone ends a line, as the documents read them.
bool EndsLine(const std::wstring& text) { return !text.empty() && (text.back() == L'\n' || text.back() == L'\r'); }

}  // namespace

std::vector<std::wstring> SeparatedPages(const std::vector<std::wstring>& texts) {
    std::vector<std::wstring> pages = texts;
    // The page before the next one with text: the one that must end its line.
    size_t open = pages.size();
    for (size_t i = 0; i < pages.size(); ++i) {
        if (pages[i].empty()) continue;
        if (open < pages.size()) pages[open] += L'\n';
        open = EndsLine(pages[i]) ? pages.size() : i;
    }
    return pages;
}

std::wstring JoinedPages(const std::vector<std::wstring>& texts) {
    std::wstring joined;
    for (const std::wstring& page : SeparatedPages(texts)) joined += page;
    return joined;
}
