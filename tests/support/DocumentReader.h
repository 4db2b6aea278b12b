#pragma once
// Reads the converter's documents back for tests: the paragraphs of a .docx package (checked
// as a ZIP: every entry's headers agree and its CRC matches) and of an RTF document.
#include <string>
#include <vector>

namespace docread {

// False with a reason in error when the file is not a sound package or its document part is
// not well-formed.
bool ReadDocxParagraphs(const std::wstring& path, std::vector<std::wstring>& paragraphs, std::string& error);
bool ReadRtfParagraphs(const std::wstring& path, std::vector<std::wstring>& paragraphs, std::string& error);
// Either of the two by the name: .docx (any case) or RTF.
bool ReadDocumentParagraphs(const std::wstring& path, std::vector<std::wstring>& paragraphs, std::string& error);
// The paragraphs a joined text should give: one per line (ended by LF, CR LF or CR), the last
// line also without a line end.
std::vector<std::wstring> ParagraphsOf(const std::wstring& joinedText);
// The names of a package's entries, in directory order.
bool ReadZipNames(const std::wstring& path, std::vector<std::string>& names, std::string& error);

}  // namespace docread
