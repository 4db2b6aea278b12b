/*
 * Prepares a picture file for upload. LoadImageForOcr first checks the file's first two bytes for
 * BMP, JPEG or PNG. NormalizeImageForOcr then uses GDI+ to decide whether the picture must be
 * rescaled or re-encoded so that each side lies between 15 and 4096 pixels, or whether it must be
 * refused. SaveScaledJpeg writes such a JPEG to a temporary file. The chosen file is then read
 * whole into a byte string, and a temporary file is deleted once its bytes have been read.
 */
#include "ImagePrep.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>

#include "GdiplusHandles.h"
#include "TempFiles.h"

using namespace Gdiplus::DllExports;

namespace {

constexpr unsigned kMinSide = 15;
constexpr unsigned kMaxSide = 4096;
constexpr unsigned short kBmpWord = 0x4D42;
constexpr unsigned short kJpegWord = 0xD8FF;
constexpr unsigned short kPngWord = 0x5089;

struct FileCloser {
    void operator()(FILE* file) const { std::fclose(file); }
};

// The first two bytes as a little-endian word; false when the file cannot be opened.
// A file shorter than two bytes gives a word that no picture kind has.
bool ReadKindWord(const std::wstring& path, unsigned short& word) {
    std::unique_ptr<FILE, FileCloser> file(_wfopen(path.c_str(), L"rb"));
    if (!file) return false;
    unsigned char start[2] = {0, 0};
    const size_t read = std::fread(start, 1, 2, file.get());
    word = read == 2 ? static_cast<unsigned short>(start[0] | (start[1] << 8)) : 0;
    return true;
}

bool SaveAsJpeg(Gdiplus::GpImage* image, const std::wstring& target, const CLSID& encoder) {
    return GdipSaveImageToFile(image, target.c_str(), &encoder, nullptr) == Gdiplus::Ok;
}

}  // namespace

bool GetJpegEncoderClsid(CLSID& clsid) { return FindImageEncoder(L"image/jpeg", clsid); }

bool SaveScaledJpeg(const std::wstring& source, const std::wstring& target, unsigned width, unsigned height) {
    GpImagePtr image = LoadGpImage(source.c_str());
    if (!image) return false;
    CLSID encoder;
    if (!GetJpegEncoderClsid(encoder)) return false;
    UINT currentWidth = 0;
    UINT currentHeight = 0;
    GdipGetImageWidth(image.get(), &currentWidth);
    GdipGetImageHeight(image.get(), &currentHeight);
    // A zero side keeps the source's size for that side. When both sides are zero, or the size is
    // unchanged, the picture is re-encoded as JPEG without drawing.
    if ((width == 0 && height == 0) || (width == currentWidth && height == currentHeight)) {
        return SaveAsJpeg(image.get(), target, encoder);
    }
    if (width == 0) width = currentWidth;
    if (height == 0) height = currentHeight;
    Gdiplus::GpBitmap* bitmap = nullptr;
    // The picture is drawn scaled onto a new 32-bit ARGB canvas, which is then saved; any failure
    // along the way gives false.
    if (GdipCreateBitmapFromScan0(static_cast<INT>(width), static_cast<INT>(height), 0, PixelFormat32bppARGB, nullptr,
                                  &bitmap) != Gdiplus::Ok) {
        return false;
    }
    GpImagePtr canvas(bitmap);
    Gdiplus::GpGraphics* rawGraphics = nullptr;
    if (GdipGetImageGraphicsContext(canvas.get(), &rawGraphics) != Gdiplus::Ok) return false;
    GpGraphicsPtr graphics(rawGraphics);
    GdipSetCompositingQuality(graphics.get(), Gdiplus::CompositingQualityHighQuality);
    GdipSetSmoothingMode(graphics.get(), Gdiplus::SmoothingModeHighQuality);
    if (GdipDrawImageRect(graphics.get(), image.get(), 0.0f, 0.0f, static_cast<float>(width),
                          static_cast<float>(height)) != Gdiplus::Ok) {
        return false;
    }
    return SaveAsJpeg(canvas.get(), target, encoder);
}

void NormalizeImageForOcr(const std::wstring& path, std::wstring& preparedPath) {
    // The answer is the given path unless a prepared file replaces it, or unless the picture
    // proves unusable, in which case it is cleared.
    preparedPath = path;
    unsigned short kindWord = 0;
    if (!ReadKindWord(path, kindWord)) return;
    GdiplusSession gdiplus;
    // Without GDI+, the given file is sent unchanged.
    if (!gdiplus.Started()) return;
    UINT width = 0;
    UINT height = 0;
    {
        // The block is scoped so that the decoded picture is released before SaveScaledJpeg loads
        // the file again.
        GpImagePtr image = LoadGpImage(path.c_str());
        if (image) {
            GdipGetImageWidth(image.get(), &width);
            GdipGetImageHeight(image.get(), &height);
        }
    }
    if (width == 0 || height == 0) {  // not decodable
        preparedPath.clear();
        return;
    }
    // Single precision throughout: the limits are met exactly as the float arithmetic gives them.
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    float factor = 1.0f;
    // A side under 15 scales both sides up until it reaches 15: 10x400 gives the factor 1.5 and so
    // 15x600. When both sides are short, the larger factor is used.
    if (std::min(width, height) < kMinSide) {
        const float widthFactor = width < kMinSide ? static_cast<float>(kMinSide) / w : 1.0f;
        const float heightFactor = height < kMinSide ? static_cast<float>(kMinSide) / h : 1.0f;
        factor = std::max(widthFactor, heightFactor);
    } else if (std::max(width, height) <= kMaxSide) {
        if (kindWord == kJpegWord) return;  // a JPEG within the limits goes as it is
    } else {
        // A side over 4096 scales both sides down, and the smaller factor is used when both are
        // long: 8192x3000 gives 0.5 and so 4096x1500.
        const float widthFactor = width > kMaxSide ? static_cast<float>(kMaxSide) / w : 1.0f;
        const float heightFactor = height > kMaxSide ? static_cast<float>(kMaxSide) / h : 1.0f;
        factor = std::min(widthFactor, heightFactor);
    }
    // A picture within the limits that is not a JPEG keeps the factor 1 and is re-encoded as JPEG
    // at its own size.
    const float newWidth = std::trunc(w * factor);
    const float newHeight = std::trunc(h * factor);
    // Scaling one side can push the other one out of range: 10x5000 becomes 15x7500, and 5000x18
    // becomes 4096x14, so both pictures are unusable.
    if (std::min(newWidth, newHeight) < static_cast<float>(kMinSide) ||
        std::max(newWidth, newHeight) > static_cast<float>(kMaxSide)) {
        preparedPath.clear();
        return;
    }
    // A name of its own for every preparation: preparations side by side never share a file.
    const std::wstring temporary = CreateTempFile(L".jpg");
    if (temporary.empty()) return;  // as a JPEG that cannot be written: the given file is sent
    if (SaveScaledJpeg(path, temporary, static_cast<unsigned>(newWidth), static_cast<unsigned>(newHeight))) {
        preparedPath = temporary;
    } else {
        // The failed file is removed and preparedPath still holds the given path, so the original
        // file is sent.
        DeleteFileW(temporary.c_str());
    }
}

void ReadStreamToString(std::istream& stream, std::string& bytes) {
    // Reads from the current position to the end, in one step when the stream can report its
    // positions.
    const std::istream::pos_type start = stream.tellg();
    stream.seekg(0, std::ios::end);
    const std::istream::pos_type end = stream.tellg();
    if (start == std::istream::pos_type(-1) || end == std::istream::pos_type(-1)) {
        // Not seekable: copy piece by piece.
        stream.clear();
        std::string copy;
        char piece[65536];
        while (stream.read(piece, sizeof(piece)) || stream.gcount() > 0) copy.append(piece, stream.gcount());
        bytes.swap(copy);
        return;
    }
    stream.seekg(start);
    std::string copy(static_cast<size_t>(end - start), '\0');
    stream.read(&copy[0], static_cast<std::streamsize>(copy.size()));
    // The string is trimmed to what was actually read, in case the stream ends early.
    copy.resize(static_cast<size_t>(stream.gcount()));
    bytes.swap(copy);
}

int ReadWholeFile(const std::wstring& path, std::string& bytes) {
    std::ifstream stream(path.c_str(), std::ios::binary);
    // The result is -1 only when the file cannot be opened; a short read still gives 0.
    if (!stream.good()) return -1;
    ReadStreamToString(stream, bytes);
    return 0;
}

int LoadImageForOcr(const std::wstring& path, std::string& bytes) {
    unsigned short kindWord = 0;
    if (path.empty() || !ReadKindWord(path, kindWord)) return kImageUnreadable;
    // The kind is checked on the original file, before any conversion.
    if (kindWord != kBmpWord && kindWord != kJpegWord && kindWord != kPngWord) return kImageWrongKind;
    std::wstring preparedPath;
    NormalizeImageForOcr(path, preparedPath);
    if (preparedPath.empty()) return kImageUnusable;
    const int read = ReadWholeFile(preparedPath, bytes);
    // Only a temporary file differs from the given path, so the caller's own file is never
    // deleted.
    if (preparedPath != path) DeleteFileW(preparedPath.c_str());
    return read == 0 ? kImageRead : kImageUnreadable;
}
