#include "PdfTestSupport.h"

#include <objidl.h>
#include <gdiplus.h>

#include "TestEnv.h"
#include "TextConvert.h"

namespace pdftest {

std::wstring Fixture(const std::wstring& name) {
    // Wine shows the host's root as drive Z:.
    std::string folder = KORVELL_PDF_FIXTURES;
    std::wstring path = L"Z:" + std::wstring(folder.begin(), folder.end()) + L"/" + name;
    for (wchar_t& c : path) {
        if (c == L'/') c = L'\\';
    }
    return path;
}

std::string FixtureUtf8(const std::wstring& name) { return WideToUtf8(Fixture(name)); }

void StartGdiPlus() {
    static ULONG_PTR token = [] {
        ULONG_PTR started = 0;
        Gdiplus::GdiplusStartupInput input;
        Gdiplus::GdiplusStartup(&started, &input, nullptr);
        return started;
    }();
    (void)token;
}

bool PictureSize(const std::wstring& path, UINT& width, UINT& height) {
    Gdiplus::GpImage* image = nullptr;
    if (Gdiplus::DllExports::GdipLoadImageFromFile(path.c_str(), &image) != Gdiplus::Ok) return false;
    bool read = Gdiplus::DllExports::GdipGetImageWidth(image, &width) == Gdiplus::Ok &&
                Gdiplus::DllExports::GdipGetImageHeight(image, &height) == Gdiplus::Ok;
    Gdiplus::DllExports::GdipDisposeImage(image);
    return read;
}

bool RenderFirstPage(CPdfDocument& document, const std::wstring& name) {
    return document.Open(Fixture(name)) == CPdfDocument::kOpened && document.page()->Load(0, 1.0f, 1.0f, 0.0f) &&
           document.page()->Render();
}

std::wstring NewFolder(const std::wstring& name) {
    std::wstring folder = testenv::WorkDir() + L"\\" + name;
    CreateDirectoryW(folder.c_str(), nullptr);
    return folder;
}

}  // namespace pdftest
