#pragma once
// Preparation of a picture for upload: the file must begin like a BMP, PNG or JPEG picture,
// each side is brought within 15 to 4096 pixels (re-encoding as JPEG where needed), and the
// bytes of the file to send are read whole.
#include <windows.h>

#include <istream>
#include <string>

// Codes of LoadImageForOcr.
constexpr int kImageRead = 0;
constexpr int kImageUnreadable = 1;   // the file or the prepared file cannot be read
constexpr int kImageWrongKind = 2;    // not a BMP, PNG or JPEG file
constexpr int kImageUnusable = 3;     // cannot be decoded, or its size cannot meet the limits

// bytes is replaced only when the result is 0. The prepared picture is deleted once its bytes
// have been read (it often shows an ID or bank card).
int LoadImageForOcr(const std::wstring& path, std::string& bytes);
// preparedPath: the given path, a new JPEG file of the program's own in the temporary folder
// (never the given file, which is never changed), or "" when the picture is unusable.
void NormalizeImageForOcr(const std::wstring& path, std::wstring& preparedPath);
// width and height 0 keep the picture's size. Runs inside a GDI+ session.
bool SaveScaledJpeg(const std::wstring& source, const std::wstring& target, unsigned width, unsigned height);
bool GetJpegEncoderClsid(CLSID& clsid);
// 0 with bytes replaced by the whole file, or -1 with bytes untouched.
int ReadWholeFile(const std::wstring& path, std::string& bytes);
void ReadStreamToString(std::istream& stream, std::string& bytes);
