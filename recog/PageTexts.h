#pragma once
// The texts of a run's pages as they go into an output (the .txt file, a document, the result
// page): one after the other, each page beginning on a line of its own whatever the page before
// it ends with (a corrected page may have lost its final line break).
#include <string>
#include <vector>

// One text per page, in order: a page's text that does not end a line gets a line feed when a
// page with text follows it. The last page and empty texts stay as they are.
std::vector<std::wstring> SeparatedPages(const std::vector<std::wstring>& texts);
// The separated pages joined into one text.
std::wstring JoinedPages(const std::vector<std::wstring>& texts);
