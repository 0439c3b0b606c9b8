#pragma once
// A canvas whose picture gives a mask: the car's pictures are drawn into
// such canvases, and the mask of the picture shown is what the car
// collides with. The mask is built when a picture is taken, never at a
// test.

#include <cstdint>
#include <string_view>

#include "title/framework/proxies/visual_proxies.h"
#include "title/race/collision/hit_mask.h"

namespace vardo {

class HitMaskCanvas : public CanvasProxy {
public:
    HitMaskCanvas(std::string_view name, EventTarget* owner, ContextHolder* holder);

    using CanvasProxy::DrawActor;
    // The actor drawn into the canvas at (x, y); with `rebuild`, the mask
    // built afterwards.
    void DrawActor(int32_t x, int32_t y, const ActorLink* actor, bool rebuild);

    // The mask of the canvas's picture as it is now, at the canvas's place
    // (its left and top). Colour 0 is empty, every other colour solid; the
    // pixels are read from the canvas's picture itself, as the canvas
    // answers them to scripts. A canvas larger than its picture is masked
    // over the picture's part only, which holds every solid pixel it has.
    void BuildMask();
    const HitMask& GetMask() const { return mask_; }
    // The position of the record, as a car moves its picture.
    void SetMaskPosition(int32_t x, int32_t y) {
        mask_.x = x;
        mask_.y = y;
    }

private:
    HitMask mask_;
};

}  // namespace vardo
