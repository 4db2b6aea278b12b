#pragma once
// Word documents (.docx): an Office Open XML package, a ZIP of stored parts whose last entry is
// the document part, so that an append writes only the new paragraphs and the small central
// directory behind them.
#include <string>

#include "ConverterResult.h"

ConverterResult WriteNewDocx(const std::wstring& path, const std::wstring& text);
// Appends to a package made by WriteNewDocx; a missing file is made as new.
ConverterResult AppendDocx(const std::wstring& path, const std::wstring& text);
