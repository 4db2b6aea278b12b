#pragma once
// The comparison window's picture: a control of the layout tag "RotateImage" that draws one
// picture file, turned by quarter turns, stretched over its own rectangle. Its size is its
// fixed width and height, which the window sets; zooming only changes those.
#include <UIlib.h>

#include <string>

#include "GdiHandles.h"

class CRotateImageUI : public DuiLib::CControlUI {
public:
    CRotateImageUI() = default;
    ~CRotateImageUI() override;

    LPCTSTR GetClass() const override;
    // "RotateImage" (exact case) gives the control itself.
    LPVOID GetInterface(LPCTSTR name) override;
    void PaintBkImage(HDC hdc) override;

    // Shows a picture file unturned; a file that cannot be read leaves the control empty.
    void SetImage(const std::wstring& path);
    // One more quarter turn clockwise, the bitmap made again from the file.
    void Rotate();

    int GetRotation() const { return m_rotation; }
    HBITMAP GetBitmap() const { return m_bitmap.get(); }
    const std::wstring& GetImagePath() const { return m_imagePath; }

private:
    // Thin bars along the visible part's edges where the picture is larger than its area.
    void PaintScrollThumbs(HDC hdc);

    int m_rotation = 0;
    UniqueBitmap m_bitmap;
    std::wstring m_imagePath;
};

// The picture file turned by rotation quarter turns clockwise and capped at 9000 pixels a side,
// as a 32-bit bitmap with premultiplied alpha; null when the file cannot be read. GDI+ must
// be running.
HBITMAP MakeRotatedBitmap(const std::wstring& path, int rotation);
