#pragma once
// A PDF input as page pictures: one JPEG file per page, drawn at 72 dpi.
#include <windows.h>

#include <string>

#include "PdfDocument.h"

// Everything a PDF needs before its first page: a JPEG encoder (GDI+ started by the process),
// the "%PDF" start, a document that opens and needs no password, and at least one page.
// False when the PDF cannot be taken.
bool OpenPdfForPages(const std::wstring& path, CPdfDocument& document, CLSID& jpegEncoder, int& pageCount);

// pageFolder + "\" + the page number from 1 + ".jpg".
std::wstring PdfPagePicturePath(const std::wstring& pageFolder, int pageNumber);

// Draws page pageIndex (from 0) of an opened document and saves it as a JPEG file at the
// encoder's default quality. dc: a display device context, whose format the page bitmap takes.
// kNone when the picture was saved; kNotSaved when no bitmap could be made or it was not saved.
PdfPageFailure RenderPdfPageToJpeg(CPdfDocument& document, int pageIndex, HDC dc, const CLSID& jpegEncoder,
                         const std::wstring& picturePath);
