#pragma once
// Picture files for the recognition tests, written and read with GDI+.
#include <string>

namespace testpictures {

enum class PictureKind { Bmp, Png, Jpeg };
// Writes a picture of the given size: a photo-like pattern with noise when photo is true,
// a page of dark strokes on white otherwise. False when GDI+ could not write it.
bool MakePicture(const std::wstring& path, PictureKind kind, unsigned width, unsigned height, bool photo = false);
// The decoded size of a picture file; 0 x 0 when it cannot be decoded.
bool PictureSize(const std::wstring& path, unsigned& width, unsigned& height);
// Writes a picture of four solid quarters, colours (0xRRGGBB) in the order top left, top right,
// bottom left, bottom right.
bool MakeQuarterPicture(const std::wstring& path, PictureKind kind, unsigned width, unsigned height,
                        const unsigned (&colours)[4]);
// The colour (0xRRGGBB) of one pixel of a picture file; false when it cannot be read there.
bool PixelAt(const std::wstring& path, unsigned x, unsigned y, unsigned& colour);

}  // namespace testpictures
