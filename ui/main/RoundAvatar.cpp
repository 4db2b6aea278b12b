/*
 * Crops a picture file to its centred square and saves that square as a PNG whose pixels outside
 * the inscribed circle stay transparent. Each step that fails returns false.
 */
#include "RoundAvatar.h"

#include "GdiplusHandles.h"

bool MakeRoundAvatar(const std::wstring& source, const std::wstring& target) {
    GdiplusSession session;
    if (!session.Started()) return false;
    // The objects go before the session ends.
    Gdiplus::Image picture(source.c_str());
    if (picture.GetLastStatus() != Gdiplus::Ok) return false;
    const INT width = static_cast<INT>(picture.GetWidth()), height = static_cast<INT>(picture.GetHeight());
    const INT side = height < width ? height : width;
    if (side <= 0) return false;
    Gdiplus::Bitmap avatar(side, side, PixelFormat32bppARGB);
    if (avatar.GetLastStatus() != Gdiplus::Ok) return false;
    {
        Gdiplus::Graphics graphics(&avatar);
        graphics.SetSmoothingMode(Gdiplus::SmoothingModeHighQuality);
        graphics.Clear(Gdiplus::Color(0, 0, 0, 0));
        Gdiplus::GraphicsPath circle;
        circle.AddEllipse(0, 0, side, side);
        // The brush's texture is the centred square of the picture, so filling the circle at 0,0
        // paints that square. A 400×300 picture gives side 300 and a texture taken from x 50, y 0.
        Gdiplus::TextureBrush brush(&picture, Gdiplus::WrapModeTile, (width - side) / 2, (height - side) / 2, side, side);
        graphics.FillPath(&brush, &circle);
    }
    CLSID png;
    if (!FindImageEncoder(L"image/png", png)) return false;
    return avatar.Save(target.c_str(), &png, nullptr) == Gdiplus::Ok;
}
