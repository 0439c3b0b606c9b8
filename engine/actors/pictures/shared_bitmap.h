#pragma once
// One picture shared by the actors that show it (image actors, cameras): the
// first one makes the holder empty and fills it when its picture chunk
// arrives; the others share the holder, filled or not yet. Each sharer holds
// one reference, and the holder and its picture go with the last.

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/devices/pictures/bitmap.h"

namespace vardo {

// An actor showing a shared picture, told when a picture arrives in the
// holder (whichever sharer's chunk brought it), so it is redrawn.
class SharedBitmapViewer {
public:
    virtual void OnSharedPictureArrived() = 0;

protected:
    ~SharedBitmapViewer() = default;
};

class SharedBitmap {
public:
    Bitmap* Get() const { return bitmap_.get(); }
    // The new picture replaces (and deletes) the one held.
    void Set(std::unique_ptr<Bitmap> bitmap) { bitmap_ = std::move(bitmap); }
    void Release() { bitmap_.reset(); }

    // The viewers are the sharers' own: each leaves before it goes.
    void AddViewer(SharedBitmapViewer* viewer) {
        if (viewer != nullptr && std::find(viewers_.begin(), viewers_.end(), viewer) == viewers_.end()) {
            viewers_.push_back(viewer);
        }
    }
    void RemoveViewer(SharedBitmapViewer* viewer) { std::erase(viewers_, viewer); }
    void TellViewers() const {
        const std::vector<SharedBitmapViewer*> viewers = viewers_;
        for (SharedBitmapViewer* viewer : viewers) viewer->OnSharedPictureArrived();
    }

private:
    std::unique_ptr<Bitmap> bitmap_;
    std::vector<SharedBitmapViewer*> viewers_;
};

using SharedBitmapRef = std::shared_ptr<SharedBitmap>;

}  // namespace vardo
