/*
 * Tells whether a path holds a PDF, either by checking its first four bytes or by a full test that
 * also opens it in a non-rendering adapter context and drops that context at once.
 */
#include "PdfFile.h"

#include <cstdio>
#include <cstring>

#include "PdfAdapter.h"
#include "TextConvert.h"

bool HasPdfSignature(const std::wstring& path) {
    FILE* file = _wfopen(path.c_str(), L"rb");
    if (!file) return false;
    char start[5] = {};
    size_t got = fread(start, 1, 4, file);
    fclose(file);
    return got == 4 && std::strcmp(start, "%PDF") == 0;
}

bool IsPdfFile(const std::wstring& path) {
    std::string utf8 = WideToUtf8(path);
    if (utf8.empty()) return false;
    pdf_adapter_document* document = pdf_adapter_new(0);
    if (!document) return false;
    bool opened = pdf_adapter_open(document, utf8.c_str()) == 0;
    pdf_adapter_drop(document);
    return opened && HasPdfSignature(path);
}
