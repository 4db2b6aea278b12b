#pragma once
#include <string>

// The file's first four bytes are "%PDF".
bool HasPdfSignature(const std::wstring& path);
// The file begins with "%PDF" and opens as a PDF.
bool IsPdfFile(const std::wstring& path);
