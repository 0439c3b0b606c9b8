#pragma once
// One picture shared by the actors that show it (image actors, cameras): the
// first one makes the holder empty and fills it when its picture chunk
// arrives; the others share the holder, filled or not yet. Each sharer holds
// one reference, and the holder and its picture go with the last.

#include <memory>

#include "engine/devices/pictures/bitmap.h"

namespace vardo {

class SharedBitmap {
public:
    Bitmap* Get() const { return bitmap_.get(); }
    // The new picture replaces (and deletes) the one held.
    void Set(std::unique_ptr<Bitmap> bitmap) { bitmap_ = std::move(bitmap); }
    void Release() { bitmap_.reset(); }

private:
    std::unique_ptr<Bitmap> bitmap_;
};

using SharedBitmapRef = std::shared_ptr<SharedBitmap>;

}  // namespace vardo
