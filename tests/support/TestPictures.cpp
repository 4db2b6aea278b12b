#include "TestPictures.h"

#include <windows.h>

#include <vector>

#include "GdiplusHandles.h"
#include "ImagePrep.h"

using namespace Gdiplus::DllExports;

namespace testpictures {

bool MakePicture(const std::wstring& path, PictureKind kind, unsigned width, unsigned height, bool photo) {
    GdiplusSession gdiplus;
    if (!gdiplus.Started()) return false;
    const INT stride = static_cast<INT>((width * 3 + 3) & ~3u);
    std::vector<BYTE> pixels(static_cast<size_t>(stride) * height);
    unsigned noise = 12345;
    for (unsigned y = 0; y < height; ++y) {
        BYTE* row = pixels.data() + static_cast<size_t>(y) * stride;
        for (unsigned x = 0; x < width; ++x) {
            BYTE* pixel = row + x * 3;
            if (photo) {
                noise = noise * 1103515245u + 12345u;
                const unsigned grain = (noise >> 16) & 31;
                pixel[0] = static_cast<BYTE>((x * 255 / (width ? width : 1) + grain) & 255);
                pixel[1] = static_cast<BYTE>((y * 255 / (height ? height : 1) + grain) & 255);
                pixel[2] = static_cast<BYTE>(((x + y) / 7 + grain) & 255);
            } else {
                // Lines of "text": short dark strokes on white paper.
                const bool ink = (y / 20) % 3 == 1 && (x / 9) % 5 != 4 && (x * 7 + y * 3) % 11 < 6;
                pixel[0] = pixel[1] = pixel[2] = ink ? 20 : 250;
            }
        }
    }
    Gdiplus::GpBitmap* bitmap = nullptr;
    if (GdipCreateBitmapFromScan0(static_cast<INT>(width), static_cast<INT>(height), stride, PixelFormat24bppRGB,
                                  pixels.data(), &bitmap) != Gdiplus::Ok) {
        return false;
    }
    GpImagePtr image(bitmap);
    const wchar_t* mime = kind == PictureKind::Bmp ? L"image/bmp" : kind == PictureKind::Png ? L"image/png" : L"image/jpeg";
    CLSID encoder;
    if (!FindImageEncoder(mime, encoder)) return false;
    return GdipSaveImageToFile(image.get(), path.c_str(), &encoder, nullptr) == Gdiplus::Ok;
}

bool PictureSize(const std::wstring& path, unsigned& width, unsigned& height) {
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
