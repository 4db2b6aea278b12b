// The ID card's two sides as one picture, the front above the back.
#include <mutex>

#include "ArgbCanvas.h"
#include "CompareGeometry.h"
#include "ContrasrWnd.h"
#include "GdiplusHandles.h"
#include "RecogCtrl.h"
#include "TempFiles.h"

using namespace Gdiplus::DllExports;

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
    const SIZE frontSize = GpImageSize(front.get()), backSize = GpImageSize(back.get());
    const SIZE size = compare::JoinedCardSize(frontSize, backSize);
    CLSID png;
    if (size.cx <= 0 || size.cy <= 0 || !FindImageEncoder(L"image/png", png)) return false;

    ArgbCanvas canvas;
    if (!MakeArgbCanvas(size, canvas)) return false;
    GdipSetSmoothingMode(canvas.graphics.get(), Gdiplus::SmoothingModeAntiAlias);
    if (front) GdipDrawImageRectI(canvas.graphics.get(), front.get(), 0, 0, frontSize.cx, frontSize.cy);
    if (back) GdipDrawImageRectI(canvas.graphics.get(), back.get(), 0, frontSize.cy, backSize.cx, backSize.cy);
    canvas.graphics.reset();  // drawing done before the bitmap is written
    const std::wstring path = CreateTempFile(L".png");
    if (path.empty()) return false;
    if (GdipSaveImageToFile(canvas.Bitmap(), path.c_str(), &png, nullptr) != Gdiplus::Ok) {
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
