/*
 * Creates GDI+ 32-bit ARGB bitmaps with a graphics context on them through the flat API, and reads
 * image sizes.
 */
#include "ArgbCanvas.h"

using namespace Gdiplus::DllExports;

bool MakeArgbCanvas(SIZE size, ArgbCanvas& canvas) {
    Gdiplus::GpBitmap* bitmap = nullptr;
    // Stride 0 with a null scan0 lets GDI+ allocate the pixel memory itself.
    if (GdipCreateBitmapFromScan0(size.cx, size.cy, 0, PixelFormat32bppARGB, nullptr, &bitmap) != Gdiplus::Ok)
        return false;
    // The canvas owns the bitmap at once, so it is freed with the canvas even when the graphics
    // step below fails.
    canvas.bitmap.reset(bitmap);
    Gdiplus::GpGraphics* graphics = nullptr;
    if (GdipGetImageGraphicsContext(bitmap, &graphics) != Gdiplus::Ok) return false;
    canvas.graphics.reset(graphics);
    return true;
}

SIZE GpImageSize(Gdiplus::GpImage* image) {
    UINT width = 0, height = 0;
    // A null image, or a failing call, leaves the zeroes in place.
    if (image) {
        GdipGetImageWidth(image, &width);
        GdipGetImageHeight(image, &height);
    }
    return SIZE{static_cast<LONG>(width), static_cast<LONG>(height)};
}
