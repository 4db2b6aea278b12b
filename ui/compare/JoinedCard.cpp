// The ID card's two sides as one picture, the front above the back.
#include <ctime>
#include <mutex>

#include "CompareGeometry.h"
#include "ContrasrWnd.h"
#include "GdiplusHandles.h"
#include "RecogCtrl.h"
#include "TextConvert.h"

using namespace Gdiplus::DllExports;

namespace {

SIZE ImageSize(Gdiplus::GpImage* image) {
    UINT width = 0, height = 0;
    if (image) {
        GdipGetImageWidth(image, &width);
        GdipGetImageHeight(image, &height);
    }
    return SIZE{static_cast<LONG>(width), static_cast<LONG>(height)};
}

std::wstring JoinedCardPath() {
    wchar_t folder[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, folder);
    return std::wstring(folder) + Int64ToWString(_time64(nullptr)) + L".png";
}

}  // namespace

bool CContrasrWnd::ShowJoinedCard() {
    std::wstring frontPath, backPath;
    {
        std::shared_ptr<CRecogCtrl> job = CRecogCtrl::GetInstance();
        std::lock_guard<std::recursive_mutex> lock(job->mutex);
        frontPath = job->frontImage;
        backPath = job->backImage;
    }
    GpImagePtr front = LoadGpImage(frontPath.c_str());
    GpImagePtr back = LoadGpImage(backPath.c_str());
    const SIZE frontSize = ImageSize(front.get()), backSize = ImageSize(back.get());
    const SIZE size = compare::JoinedCardSize(frontSize, backSize);
    CLSID png;
    if (size.cx <= 0 || size.cy <= 0 || !FindImageEncoder(L"image/png", png)) return false;

    Gdiplus::GpBitmap* canvas = nullptr;
    if (GdipCreateBitmapFromScan0(size.cx, size.cy, 0, PixelFormat32bppARGB, nullptr, &canvas) != Gdiplus::Ok)
        return false;
    GpImagePtr canvasOwner(canvas);
    Gdiplus::GpGraphics* graphics = nullptr;
    if (GdipGetImageGraphicsContext(canvas, &graphics) != Gdiplus::Ok) return false;
    {
        GpGraphicsPtr graphicsOwner(graphics);
        GdipSetSmoothingMode(graphics, Gdiplus::SmoothingModeAntiAlias);
        if (front) GdipDrawImageRectI(graphics, front.get(), 0, 0, frontSize.cx, frontSize.cy);
        if (back) GdipDrawImageRectI(graphics, back.get(), 0, frontSize.cy, backSize.cx, backSize.cy);
    }
    const std::wstring path = JoinedCardPath();
    if (GdipSaveImageToFile(canvas, path.c_str(), &png, nullptr) != Gdiplus::Ok) {
        DeleteFileW(path.c_str());
        return false;
    }
    m_joinedCardPath = path;
    return true;
}

void CContrasrWnd::DeleteJoinedCard() {
    // The picture shows a person's identity card: it is kept only while the window shows it.
    if (m_joinedCardPath.empty()) return;
    DeleteFileW(m_joinedCardPath.c_str());
    m_joinedCardPath.clear();
}
