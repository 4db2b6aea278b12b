/*
 * Writes and inspects picture files with the flat GDI+ API. The writers fill a 24-bit buffer in
 * memory, with rows padded to four bytes, and SavePixels wraps it in a bitmap and encodes it as
 * BMP, PNG or JPEG. Each public function opens its own GdiplusSession, so none needs a session
 * already running. The readers load a file with LoadGpImage and report one pixel's colour or the
 * decoded size.
 */
#include "TestPictures.h"

#include <windows.h>

#include <vector>

#include "GdiplusHandles.h"
#include "ImagePrep.h"

using namespace Gdiplus::DllExports;

namespace testpictures {

namespace {

// Rounds the row length up to a multiple of four bytes: width 5 needs 15 bytes and is stored as
// 16.
INT StrideOf(unsigned width) { return static_cast<INT>((width * 3 + 3) & ~3u); }

// Writes 24-bit pixels, rows padded to four bytes, in the kind's format.
bool SavePixels(const std::wstring& path, PictureKind kind, unsigned width, unsigned height, INT stride,
                std::vector<BYTE>& pixels) {
    Gdiplus::GpBitmap* bitmap = nullptr;
    // The bitmap uses pixels in place, so the buffer must live until the save is done, as the
    // caller's vector does.
    if (GdipCreateBitmapFromScan0(static_cast<INT>(width), static_cast<INT>(height), stride, PixelFormat24bppRGB,
                                  pixels.data(), &bitmap) != Gdiplus::Ok) {
        return false;
    }
    GpImagePtr image(bitmap);
    // Any kind other than Bmp or Png falls through to JPEG.
    const wchar_t* mime = kind == PictureKind::Bmp ? L"image/bmp" : kind == PictureKind::Png ? L"image/png" : L"image/jpeg";
    CLSID encoder;
    if (!FindImageEncoder(mime, encoder)) return false;
    return GdipSaveImageToFile(image.get(), path.c_str(), &encoder, nullptr) == Gdiplus::Ok;
}

}  // namespace

bool MakePicture(const std::wstring& path, PictureKind kind, unsigned width, unsigned height, bool photo) {
    GdiplusSession gdiplus;
    if (!gdiplus.Started()) return false;
    const INT stride = StrideOf(width);
    std::vector<BYTE> pixels(static_cast<size_t>(stride) * height);
    // A fixed seed makes every call with the same size write the same pixels.
    unsigned noise = 12345;
    for (unsigned y = 0; y < height; ++y) {
        BYTE* row = pixels.data() + static_cast<size_t>(y) * stride;
        for (unsigned x = 0; x < width; ++x) {
            BYTE* pixel = row + x * 3;
            if (photo) {
                noise = noise * 1103515245u + 12345u;
                // Five bits of the state give a grain from 0 to 31, added to each channel.
                const unsigned grain = (noise >> 16) & 31;
                // The byte order is blue, green, red. Blue ramps across the width and green down
                // the height, and the guard keeps the division off zero.
                pixel[0] = static_cast<BYTE>((x * 255 / (width ? width : 1) + grain) & 255);
                pixel[1] = static_cast<BYTE>((y * 255 / (height ? height : 1) + grain) & 255);
                pixel[2] = static_cast<BYTE>(((x + y) / 7 + grain) & 255);
            } else {
                // Lines of "text": short dark strokes on white paper.
                const bool ink = (y / 20) % 3 == 1 && (x / 9) % 5 != 4 && (x * 7 + y * 3) % 11 < 6;
                // Ink falls in every third band of 20 rows (rows 20 to 39, 80 to 99, and so on).
                // Every fifth block of 9 columns is left blank as a gap, and elsewhere pixels
                // where (x * 7 + y * 3) mod 11 is below 6 are dark.
                pixel[0] = pixel[1] = pixel[2] = ink ? 20 : 250;
            }
        }
    }
    return SavePixels(path, kind, width, height, stride, pixels);
}

bool MakeQuarterPicture(const std::wstring& path, PictureKind kind, unsigned width, unsigned height,
                        const unsigned (&colours)[4]) {
    GdiplusSession gdiplus;
    if (!gdiplus.Started()) return false;
    const INT stride = StrideOf(width);
    std::vector<BYTE> pixels(static_cast<size_t>(stride) * height);
    for (unsigned y = 0; y < height; ++y) {
        BYTE* row = pixels.data() + static_cast<size_t>(y) * stride;
        for (unsigned x = 0; x < width; ++x) {
            // Index 0 or 1 for the top half, 2 or 3 for the bottom, plus 1 on the right: with
            // width 4, x 2 and y 0 pick colours[1]. With an odd size, the middle row or column
            // falls in the lower or right quarter.
            const unsigned colour = colours[(y < height / 2 ? 0 : 2) + (x < width / 2 ? 0 : 1)];
            BYTE* pixel = row + x * 3;  // blue, green, red
            // 0xRRGGBB is split low byte first because the buffer stores blue first.
            pixel[0] = static_cast<BYTE>(colour);
            pixel[1] = static_cast<BYTE>(colour >> 8);
            pixel[2] = static_cast<BYTE>(colour >> 16);
        }
    }
    return SavePixels(path, kind, width, height, stride, pixels);
}

bool PixelAt(const std::wstring& path, unsigned x, unsigned y, unsigned& colour) {
    GdiplusSession gdiplus;
    // The session is made before the image, so the image is released first, while GDI+ is still
    // running.
    GpImagePtr image = LoadGpImage(path.c_str());
    if (!image) return false;
    Gdiplus::ARGB argb = 0;
    // The image is used as a bitmap; a point outside it makes the call fail, which returns false
    // and leaves colour untouched.
    if (GdipBitmapGetPixel(static_cast<Gdiplus::GpBitmap*>(image.get()), static_cast<INT>(x), static_cast<INT>(y),
                           &argb) != Gdiplus::Ok) {
        return false;
    }
    // The alpha byte is dropped.
    colour = argb & 0xFFFFFF;
    return true;
}

bool PictureSize(const std::wstring& path, unsigned& width, unsigned& height) {
    // Cleared first, so a failed load leaves 0 x 0.
    width = height = 0;
    GdiplusSession gdiplus;
    GpImagePtr image = LoadGpImage(path.c_str());
    if (!image) return false;
    UINT w = 0;
    UINT h = 0;
    GdipGetImageWidth(image.get(), &w);
    GdipGetImageHeight(image.get(), &h);
    width = w;
    height = h;
    return true;
}

}  // namespace testpictures
