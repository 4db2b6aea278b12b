#pragma once
// A white 32-bit canvas in memory to paint on (or copy a window into) and read back.
#include <windows.h>

#include <utility>

#include "GdiHandles.h"

namespace uitest {

class Canvas {
public:
    Canvas(int width, int height);
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    HDC dc() const { return m_dc.get(); }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    // The pixels, 0x00RRGGBB (the top byte is not used), row by row from the top.
    const DWORD* Bits() const { return m_bits; }
    DWORD Pixel(int x, int y) const { return m_bits[y * m_width + x] & 0xFFFFFF; }
    void Clear();
    bool SameAs(const Canvas& other) const;
    // Runs of columns that hold ink (anything not white), left to right: one per drawn
    // character or box.
    int InkRuns() const;
    // The first and the last column that hold ink; {-1, -1} when none does.
    std::pair<int, int> InkColumns() const;
    // Whether columns [x, x + count) hold in every row what other's columns from otherX hold.
    bool SameColumns(int x, const Canvas& other, int otherX, int count) const;
    // Pixels that are clearly of that colour (red, blue or black).
    int Count(DWORD rgb) const;

private:
    int m_width, m_height;
    DWORD* m_bits = nullptr;
    // Destroyed in reverse: the bitmap is selected out before it and the context go.
    UniqueDc m_dc;
    UniqueBitmap m_bitmap;
    SelectedObject m_selected;
};

}  // namespace uitest
