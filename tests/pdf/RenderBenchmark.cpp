// Renders every page of a PDF to JPEG files through the program's PDF road and prints the time.
//   pdf_render_benchmark PDF OUTPUT_FOLDER
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include <cstdio>
#include <string>

#include "PdfPageJpeg.h"

// Returns 2 for wrong arguments, 1 when no page was saved and 0 otherwise. The timing covers the
// open, every render and every file write.
int wmain(int argc, wchar_t** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: pdf_render_benchmark PDF OUTPUT_FOLDER\n");
        return 2;
    }
    ULONG_PTR token = 0;
    Gdiplus::GdiplusStartupInput input;
    Gdiplus::GdiplusStartup(&token, &input, nullptr);
    LARGE_INTEGER frequency, start, end;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    int saved = 0;
    {
        CPdfDocument document;
        CLSID encoder;
        int pageCount = 0;
        HDC dc = CreateDCW(L"DISPLAY", nullptr, nullptr, nullptr);
        if (OpenPdfForPages(argv[1], document, encoder, pageCount)) {
            for (int page = 1; page <= pageCount; ++page) {
                // File names are numbered from 1 but the renderer gets the index page - 1. The
                // first failure stops the run, so saved counts the unbroken run of pages from the
                // start.
                if (RenderPdfPageToJpeg(document, page - 1, dc, encoder, PdfPagePicturePath(argv[2], page)) !=
                    PdfPageFailure::kNone)
                    break;
                ++saved;
            }
        }
        if (dc) DeleteDC(dc);
    }
    QueryPerformanceCounter(&end);
    // For example, 30,000,000 ticks at a frequency of 10,000,000 Hz prints seconds 3.000.
    double seconds = static_cast<double>(end.QuadPart - start.QuadPart) / static_cast<double>(frequency.QuadPart);
    std::printf("pages %d seconds %.3f\n", saved, seconds);
    Gdiplus::GdiplusShutdown(token);
    return saved > 0 ? 0 : 1;
}
