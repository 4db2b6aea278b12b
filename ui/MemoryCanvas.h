#pragma once
// A memory device context holding a bitmap compatible with another context, for drawing off
// screen. The bitmap is selected out before either is deleted.
#include <utility>

#include "GdiHandles.h"

class MemoryCanvas {
public:
    MemoryCanvas() = default;
    MemoryCanvas(HDC compatibleWith, int width, int height)
        : dc_(CreateCompatibleDC(compatibleWith)), bitmap_(CreateCompatibleBitmap(compatibleWith, width, height)) {
        if (dc_ && bitmap_) previous_ = SelectObject(dc_.get(), bitmap_.get());
    }
    ~MemoryCanvas() { Release(); }
    MemoryCanvas(MemoryCanvas&& other) noexcept
        : dc_(std::move(other.dc_)), bitmap_(std::move(other.bitmap_)), previous_(std::exchange(other.previous_, nullptr)) {}
    MemoryCanvas& operator=(MemoryCanvas&& other) noexcept {
        if (this != &other) {
            Release();
            dc_ = std::move(other.dc_);
            bitmap_ = std::move(other.bitmap_);
            previous_ = std::exchange(other.previous_, nullptr);
        }
        return *this;
    }
    MemoryCanvas(const MemoryCanvas&) = delete;
    MemoryCanvas& operator=(const MemoryCanvas&) = delete;

    bool Valid() const { return previous_ != nullptr; }
    HDC dc() const { return dc_.get(); }
    // Selects the bitmap out of the context and hands it over (GDI+ takes only unselected ones).
    UniqueBitmap TakeBitmap() {
        if (previous_) SelectObject(dc_.get(), std::exchange(previous_, nullptr));
        dc_.reset();
        return std::move(bitmap_);
    }
    void Release() {
        if (previous_) SelectObject(dc_.get(), std::exchange(previous_, nullptr));
        dc_.reset();
        bitmap_.reset();
    }

private:
    UniqueDc dc_;
    UniqueBitmap bitmap_;
    HGDIOBJ previous_ = nullptr;
};
