#pragma once
// Owners of GDI+ sessions and flat-API objects.
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include <memory>

class GdiplusSession {
public:
    GdiplusSession() {
        Gdiplus::GdiplusStartupInput input;  // version 1, no debug callback, background thread on
        started = Gdiplus::GdiplusStartup(&token, &input, nullptr) == Gdiplus::Ok;
    }
    ~GdiplusSession() {
        if (started) Gdiplus::GdiplusShutdown(token);
    }
    GdiplusSession(const GdiplusSession&) = delete;
    GdiplusSession& operator=(const GdiplusSession&) = delete;
    bool Started() const { return started; }

private:
    ULONG_PTR token = 0;
    bool started = false;
};

struct GpImageDeleter {
    void operator()(Gdiplus::GpImage* image) const { Gdiplus::DllExports::GdipDisposeImage(image); }
};
struct GpGraphicsDeleter {
    void operator()(Gdiplus::GpGraphics* graphics) const { Gdiplus::DllExports::GdipDeleteGraphics(graphics); }
};
using GpImagePtr = std::unique_ptr<Gdiplus::GpImage, GpImageDeleter>;
using GpGraphicsPtr = std::unique_ptr<Gdiplus::GpGraphics, GpGraphicsDeleter>;

// The picture in the file, or nothing when GDI+ cannot decode it.
GpImagePtr LoadGpImage(const wchar_t* path);
// The class identifier of the first image encoder whose MIME type is exactly mimeType.
bool FindImageEncoder(const wchar_t* mimeType, CLSID& clsid);
// The same, giving the encoder's position in GDI+'s list; -1 when there is none.
int FindImageEncoderIndex(const wchar_t* mimeType, CLSID& clsid);
