#pragma once
// A text as the body of a document: one paragraph per line, a line feed, CR LF or CR alone
// ending a paragraph. The text after the last line end stays an open paragraph that the next
// text continues, so that a document holds exactly the joined texts however they were cut.
#include <string>

// WordprocessingML (UTF-8): paragraphs with one run each; paragraphOpen tells whether the
// markup so far ends inside a paragraph's text element, and is updated.
std::string WordMarkup(const std::wstring& text, bool& paragraphOpen);
// The closing of an open paragraph's text element, run and paragraph.
extern const char kWordCloseParagraph[];
// RTF (ASCII): characters outside ASCII as \uN escapes, a line end as \par.
std::string RtfMarkup(const std::wstring& text);
