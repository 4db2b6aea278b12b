// The screen copies and the painting of the screenshot tool.
#include <objidl.h>
#include <gdiplus.h>

#include <memory>

#include "GdiplusHandles.h"
#include "ScreenshotWnd.h"
#include "SelectionGeometry.h"

using namespace Gdiplus::DllExports;

namespace {

// These deleters let unique_ptr free the GDI+ flat-API objects with their matching delete calls,
// so each early return below releases what was created.
struct GpBrushDeleter {
    void operator()(Gdiplus::GpBrush* brush) const { GdipDeleteBrush(brush); }
};
struct GpFontFamilyDeleter {
    void operator()(Gdiplus::GpFontFamily* family) const { GdipDeleteFontFamily(family); }
};
struct GpFontDeleter {
    void operator()(Gdiplus::GpFont* font) const { GdipDeleteFont(font); }
};
using Graphics = GpGraphicsPtr;
using Brush = std::unique_ptr<Gdiplus::GpBrush, GpBrushDeleter>;
using FontFamily = std::unique_ptr<Gdiplus::GpFontFamily, GpFontFamilyDeleter>;
using Font = std::unique_ptr<Gdiplus::GpFont, GpFontDeleter>;

// Returns an empty pointer on failure, and callers test it before drawing.
Graphics GraphicsOf(HDC dc) {
    Gdiplus::GpGraphics* graphics = nullptr;
    if (GdipCreateFromHDC(dc, &graphics) != Gdiplus::Ok) return Graphics();
    return Graphics(graphics);
}

Brush SolidBrush(Gdiplus::ARGB color) {
    Gdiplus::GpSolidFill* brush = nullptr;
    if (GdipCreateSolidFill(color, &brush) != Gdiplus::Ok) return Brush();
    return Brush(brush);
}

// Tries the family names in order and returns the first that GDI+ can create. It is empty when
// neither exists, which leaves the label without text.
FontFamily LabelFontFamily() {
    for (const wchar_t* name : {L"微软雅黑", L"Arial"}) {
        Gdiplus::GpFontFamily* family = nullptr;
        if (GdipCreateFontFamilyFromName(name, nullptr, &family) == Gdiplus::Ok) return FontFamily(family);
    }
    return FontFamily();
}

}  // namespace

void CScreenshotWnd::CaptureDesktop() {
    // The previous copies are released before new ones are made, so a second capture does not keep
    // them.
    m_clean.Release();
    m_dimmed.Release();
    WindowDc desktop(GetDesktopWindow());
    m_clean = MemoryCanvas(desktop.get(), m_width, m_height);
    m_dimmed = MemoryCanvas(desktop.get(), m_width, m_height);
    if (!m_clean.Valid() || !m_dimmed.Valid()) return;
    // The desktop DC's origin is the primary display's top-left, so copying from the virtual
    // desktop's left and top puts it at 0,0 of the canvas. With a display at left -1280, canvas x
    // 0 is screen x -1280.
    BitBlt(m_clean.dc(), 0, 0, m_width, m_height, desktop.get(), m_desktopRect.left, m_desktopRect.top, SRCCOPY);
    BitBlt(m_dimmed.dc(), 0, 0, m_width, m_height, desktop.get(), m_desktopRect.left, m_desktopRect.top, SRCCOPY);
    Graphics graphics = GraphicsOf(m_dimmed.dc());
    Brush overlay = SolidBrush(m_overlayColor);
    // The translucent overlay colour is blended over the second copy only, and without the GDI+
    // objects that copy stays undimmed.
    if (graphics && overlay) GdipFillRectangleI(graphics.get(), overlay.get(), 0, 0, m_width, m_height);
}

void CScreenshotWnd::OnPaint() {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(m_hwnd, &paint);
    // Composed off screen and copied in one piece, so that dragging does not flicker.
    MemoryCanvas buffer(dc, m_width, m_height);
    if (buffer.Valid()) {
        // Each paint starts again from the dimmed copy, so the previous frame and label never
        // linger.
        BitBlt(buffer.dc(), 0, 0, m_width, m_height, m_dimmed.dc(), 0, 0, SRCCOPY);
        if (m_selection) {
            DrawSelection(buffer.dc());
            DrawSizeLabel(buffer.dc());
        }
        BitBlt(dc, 0, 0, m_width, m_height, buffer.dc(), 0, 0, SRCCOPY);
    }
    EndPaint(m_hwnd, &paint);
}

void CScreenshotWnd::DrawSelection(HDC dc) {
    const RECT& selection = *m_selection;
    // The POINT's x is the pen width, 2 pixels.
    LOGPEN style = {PS_SOLID, POINT{2, 0}, m_frameColor};
    UniqueGdiObject<HPEN> pen(CreatePenIndirect(&style));
    // The chosen part shows undimmed.
    BitBlt(dc, selection.left, selection.top, selection.right - selection.left, selection.bottom - selection.top,
           m_clean.dc(), selection.left, selection.top, SRCCOPY);
    // With the hollow brush, Rectangle only draws the frame and leaves the undimmed copy inside it
    // visible. The pen is declared first, so it is destroyed after both selections end.
    SelectedObject brush(dc, GetStockObject(NULL_BRUSH));
    SelectedObject framePen(dc, pen.get());
    Rectangle(dc, selection.left, selection.top, selection.right, selection.bottom);
}

void CScreenshotWnd::DrawSizeLabel(HDC dc) {
    const std::wstring text = screenshot::SizeLabelText(*m_selection);
    const POINT box = screenshot::SizeLabelOrigin(*m_selection);
    Graphics graphics = GraphicsOf(dc);
    // The label's background is black at alpha 0x66, laid over whatever lies below.
    Brush background = SolidBrush(0x66000000);
    if (!graphics || !background) return;
    GdipFillRectangleI(graphics.get(), background.get(), box.x, box.y, screenshot::kLabelWidth,
                       screenshot::kLabelHeight);
    GdipSetTextRenderingHint(graphics.get(), Gdiplus::TextRenderingHintSystemDefault);
    FontFamily family = LabelFontFamily();
    // The box is already filled at this point, so a missing font leaves an empty dark box.
    if (!family) return;
    Gdiplus::GpFont* created = nullptr;
    if (GdipCreateFont(family.get(), 12.0f, Gdiplus::FontStyleRegular, Gdiplus::UnitPixel, &created) != Gdiplus::Ok)
        return;
    Font font(created);
    const Gdiplus::RectF layout(0.0f, 0.0f, static_cast<float>(screenshot::kLabelWidth),
                                static_cast<float>(screenshot::kLabelHeight));
    Gdiplus::RectF measured;
    // Only the measured height is used, to centre the text vertically in the box.
    GdipMeasureString(graphics.get(), text.c_str(), -1, font.get(), &layout, nullptr, &measured, nullptr, nullptr);
    Brush white = SolidBrush(0xFFFFFFFF);
    if (!white) return;
    // A zero-size layout rectangle draws unclipped from its corner. That corner is 5 pixels in
    // from the box's left and half of kLabelHeight minus the text height below its top.
    const Gdiplus::RectF origin(static_cast<float>(box.x + 5),
                                static_cast<float>(box.y) + (screenshot::kLabelHeight - measured.Height) * 0.5f,
                                0.0f, 0.0f);
    GdipDrawString(graphics.get(), text.c_str(), -1, font.get(), &origin, nullptr, white.get());
}
