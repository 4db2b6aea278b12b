#include "GdiplusHandles.h"

#include <cwchar>
#include <vector>

using namespace Gdiplus::DllExports;

GpImagePtr LoadGpImage(const wchar_t* path) {
    Gdiplus::GpImage* image = nullptr;
    if (GdipLoadImageFromFile(path, &image) != Gdiplus::Ok) return GpImagePtr();
    return GpImagePtr(image);
}

bool FindImageEncoder(const wchar_t* mimeType, CLSID& clsid) { return FindImageEncoderIndex(mimeType, clsid) >= 0; }

int FindImageEncoderIndex(const wchar_t* mimeType, CLSID& clsid) {
    UINT count = 0;
    UINT size = 0;
    if (GdipGetImageEncodersSize(&count, &size) != Gdiplus::Ok || size == 0) return -1;
    // The descriptions hold pointers: the buffer must be aligned for them.
    std::vector<unsigned long long> buffer((size + sizeof(unsigned long long) - 1) / sizeof(unsigned long long));
    auto* encoders = reinterpret_cast<Gdiplus::ImageCodecInfo*>(buffer.data());
    if (GdipGetImageEncoders(count, size, encoders) != Gdiplus::Ok) return -1;
    for (UINT i = 0; i < count; ++i) {
        if (encoders[i].MimeType && std::wcscmp(encoders[i].MimeType, mimeType) == 0) {
            clsid = encoders[i].Clsid;
            return static_cast<int>(i);
        }
    }
    return -1;
}
