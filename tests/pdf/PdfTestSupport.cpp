/*
 * These helpers for the PDF tests turn host paths from the build into Wine drive-Z paths, find
 * fixture files, start GDI+ once per process and put fonts in place before documents open. Fixture
 * is HostPath applied to the KORVELL_PDF_FIXTURES folder plus a name. FixtureUtf8, RenderFirstPage
 * and InstallFixtureFonts all build on Fixture. PictureSize and SavePageArtifact call the GDI+
 * flat API directly, so StartGdiPlus must run before either is used.
 */
#include "PdfTestSupport.h"

#include <objidl.h>
#include <gdiplus.h>

#include "GdiplusHandles.h"
#include "ProgramFolder.h"
#include "TestEnv.h"
#include "TestFiles.h"
#include "TextConvert.h"

namespace pdftest {

// Each char of the input is widened by value, one wide char per byte, and every slash becomes a
// backslash, so "/srv/fix" becomes "Z:\srv\fix".
std::wstring HostPath(const std::string& unixPath) {
    // Wine shows the host's root as drive Z:.
    std::wstring path = L"Z:" + std::wstring(unixPath.begin(), unixPath.end());
    for (wchar_t& c : path) {
        if (c == L'/') c = L'\\';
    }
    return path;
}

std::wstring Fixture(const std::wstring& name) { return HostPath(KORVELL_PDF_FIXTURES) + L"\\" + name; }

std::string FixtureUtf8(const std::wstring& name) { return WideToUtf8(Fixture(name)); }

void StartGdiPlus() {
    // The static local's initializer runs GdiplusStartup on the first call only, and C++11 makes
    // that first run thread-safe. The token is kept for the life of the process and is never
    // handed to GdiplusShutdown.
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
    // If the file fails to load, the function returns false and width and height keep whatever
    // values they held before.
    if (Gdiplus::DllExports::GdipLoadImageFromFile(path.c_str(), &image) != Gdiplus::Ok) return false;
    bool read = Gdiplus::DllExports::GdipGetImageWidth(image, &width) == Gdiplus::Ok &&
                Gdiplus::DllExports::GdipGetImageHeight(image, &height) == Gdiplus::Ok;
    // The image is disposed whether or not both size reads succeeded, and the result of those
    // reads is returned afterwards.
    Gdiplus::DllExports::GdipDisposeImage(image);
    return read;
}

bool RenderFirstPage(CPdfDocument& document, const std::wstring& name) {
    // The && chain stops at the first failing step, so page() is touched only after Open has
    // reported kOpened. Load is asked for page index 0 with the given scale arguments.
    return document.Open(Fixture(name)) == CPdfDocument::kOpened && document.page()->Load(0, 1.0f, 1.0f, 0.0f) &&
           document.page()->Render();
}

bool SavePageArtifact(const CPdfPage& page, const std::wstring& name) {
    const std::wstring folder = testenv::ArtifactsDir();
    CLSID png;
    // An empty artifacts folder means no artifact is wanted. That, a page without samples, or a
    // missing PNG encoder each return false before anything is written.
    if (folder.empty() || !page.samples() || !FindImageEncoder(L"image/png", png)) return false;
    Gdiplus::GpBitmap* made = nullptr;
    // The pixels are opaque BGRA, the layout of 32-bit ARGB.
    if (Gdiplus::DllExports::GdipCreateBitmapFromScan0(page.width(), page.height(), page.width() * 4,
                                                       PixelFormat32bppARGB,
                                                       const_cast<BYTE*>(page.samples()), &made) != Gdiplus::Ok) {
        return false;
    }
    // From here on GpImagePtr owns the bitmap, so no explicit dispose is needed on the save path.
    GpImagePtr image(made);
    return Gdiplus::DllExports::GdipSaveImageToFile(image.get(), (folder + L"\\" + name + L".png").c_str(), &png,
                                                    nullptr) == Gdiplus::Ok;
}

bool PlaceShippedFallbackFont() {
    const std::wstring shipped = HostPath(KORVELL_SHIPPED_FALLBACK_FONT);
    // Takes the file name after the last backslash and copies the font under that same name into
    // the program folder.
    const wchar_t* name = wcsrchr(shipped.c_str(), L'\\') + 1;
    // Passing FALSE for bFailIfExists lets a copy left by an earlier run be overwritten.
    return CopyFileW(shipped.c_str(), (GetProgramFolder() + name).c_str(), FALSE) != FALSE;
}

bool InstallFixtureFonts(const std::wstring& folder) {
    wchar_t windows[MAX_PATH] = {};
    if (GetWindowsDirectoryW(windows, MAX_PATH) == 0) return false;
    const std::wstring fonts = std::wstring(windows) + L"\\Fonts\\";
    // The result is ignored: a fonts folder that already exists is fine, and any real failure
    // shows up in the copies that follow.
    CreateDirectoryW(fonts.c_str(), nullptr);
    const std::vector<std::wstring> names = testfiles::NamesIn(Fixture(folder));
    // An empty fixture folder counts as failure. CopyFileW is called before the && so every file
    // is still tried after an earlier copy has failed.
    bool copied = !names.empty();
    for (const std::wstring& name : names) {
        copied = CopyFileW(Fixture(folder + L"\\" + name).c_str(), (fonts + name).c_str(), FALSE) && copied;
    }
    return copied;
}

std::wstring NewFolder(const std::wstring& name) {
    // The result of CreateDirectoryW is ignored, so a folder that already exists is returned as it
    // is.
    std::wstring folder = testenv::WorkDir() + L"\\" + name;
    CreateDirectoryW(folder.c_str(), nullptr);
    return folder;
}

}  // namespace pdftest
