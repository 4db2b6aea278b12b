#pragma once
// Pictures made in memory with GDI+: a 32-bit ARGB bitmap with a graphics drawing on it.
#include "GdiplusHandles.h"

struct ArgbCanvas {
    GpImagePtr bitmap;
    GpGraphicsPtr graphics;

    Gdiplus::GpBitmap* Bitmap() const { return static_cast<Gdiplus::GpBitmap*>(bitmap.get()); }
};

// The picture's size; 0 × 0 for none.
SIZE GpImageSize(Gdiplus::GpImage* image);

// False when GDI+ cannot make a bitmap of that size.
bool MakeArgbCanvas(SIZE size, ArgbCanvas& canvas);
