#pragma once
// Word 97-2003 documents (.doc, and any name without the .docx extension): RTF, which Word and
// LibreOffice open under either name. Its only closing is the final brace, so an append
// replaces that brace with the new text and a brace.
#include <string>

#include "ConverterResult.h"

ConverterResult WriteNewRtf(const std::wstring& path, const std::wstring& text);
// Appends to a document made by WriteNewRtf; a missing file is made as new.
ConverterResult AppendRtf(const std::wstring& path, const std::wstring& text);
