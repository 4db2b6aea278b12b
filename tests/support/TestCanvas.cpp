/*
 * Backs a Canvas with a top-down 32-bit DIB section selected into its own memory DC, so GDI
 * drawing through dc() and reads through m_bits see the same pixels. The column queries treat any
 * pixel other than white 0xFFFFFF as ink, after Pixel masks off the unused top byte.
 */
#include "TestCanvas.h"

#include <UIlib.h>

#include <algorithm>

namespace uitest {

namespace {

// A 32-bit bitmap whose rows run from the top, with its pixels in bits.
HBITMAP NewDibSection(HDC dc, int width, int height, DWORD** bits) {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    // A negative height makes rows run from the top, so pixel (x, y) sits at index y * width + x.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    return CreateDIBSection(dc, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(bits), nullptr, 0);
}

}  // namespace

Canvas::Canvas(int width, int height)
    : m_width(width),
      m_height(height),
      m_dc(CreateCompatibleDC(nullptr)),
      m_bitmap(NewDibSection(m_dc.get(), width, height, &m_bits)),
      m_selected(m_dc.get(), m_bitmap.get()) {
    // Starts white, which the ink queries rely on.
    Clear();
}

void Canvas::Clear() { DuiLib::CRenderEngine::DrawColor(m_dc.get(), RECT{0, 0, m_width, m_height}, 0xFFFFFFFF); }

bool Canvas::SameAs(const Canvas& other) const {
    // Compares whole 32-bit words, top byte included, unlike Pixel.
    return m_width == other.m_width && m_height == other.m_height &&
           std::equal(m_bits, m_bits + m_width * m_height, other.m_bits);
}

int Canvas::InkRuns() const {
    int runs = 0;
    bool before = false;
    for (int x = 0; x < m_width; ++x) {
        bool ink = false;
        // A column holds ink as soon as one of its pixels is not white; the inner loop stops
        // there.
        for (int y = 0; y < m_height && !ink; ++y) ink = Pixel(x, y) != 0xFFFFFF;
        // Example: ink in columns 2 to 4 and in column 7 gives two runs, counted at columns 2 and
        // 7.
        if (ink && !before) ++runs;
        before = ink;
    }
    return runs;
}

std::pair<int, int> Canvas::InkColumns() const {
    std::pair<int, int> columns(-1, -1);
    for (int x = 0; x < m_width; ++x) {
        for (int y = 0; y < m_height; ++y) {
            if (Pixel(x, y) == 0xFFFFFF) continue;
            if (columns.first < 0) columns.first = x;
            columns.second = x;
            break;
        }
    }
    return columns;
}

bool Canvas::SameColumns(int x, const Canvas& other, int otherX, int count) const {
    // A span that reaches outside either canvas gives false instead of reading past the bitmap.
    if (x < 0 || otherX < 0 || x + count > m_width || otherX + count > other.m_width) return false;
    // Only the rows both canvases have are compared, so canvases of different heights can still
    // match.
    for (int y = 0; y < m_height && y < other.m_height; ++y) {
        for (int i = 0; i < count; ++i) {
            if (Pixel(x + i, y) != other.Pixel(otherX + i, y)) return false;
        }
    }
    return true;
}

int Canvas::Count(DWORD rgb) const {
    int count = 0;
    for (int i = 0; i < m_width * m_height; ++i) {
        const DWORD p = m_bits[i] & 0xFFFFFF;
        const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
        // Only these three colours are recognised, each by thresholds on the channels; any other
        // rgb counts 0.
        if (rgb == 0xFF0000 && r > 180 && g < 90 && b < 90) ++count;
        if (rgb == 0x0000FF && b > 180 && r < 90 && g < 90) ++count;
        if (rgb == 0x000000 && r < 90 && g < 90 && b < 90) ++count;
    }
    return count;
}

}  // namespace uitest
