/*
 * Finds the installed JPEG encoder by searching GDI+ encoders for "image/jpeg".
 */
#include "JpegEncoder.h"

#include "GdiplusHandles.h"

int FindJpegEncoder(CLSID& encoder) { return FindImageEncoderIndex(L"image/jpeg", encoder); }
