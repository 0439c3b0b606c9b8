#pragma once
// A spatial actor drawn into a bitmap of its own (the printer's page, a
// canvas's picture) the one way both do it: as it draws on the stage, in
// full, clipped to its bounds (engine/devices/pictures/bitmap_drawing.h).

#include "engine/actors/stage/spatial_actor.h"
#include "engine/devices/pictures/bitmap_drawing.h"

namespace vardo {

class ActorDrawing final : public BitmapDrawable {
public:
    explicit ActorDrawing(SpatialActor& actor) : actor_(actor) {}

    Rect DrawingBounds() const override { return actor_.GetBounds(); }
    void DrawInto(DrawContext& context) override { actor_.Draw(context, true); }

private:
    SpatialActor& actor_;
};

// The spatial actor of the id in the title dictionary, or none.
SpatialActor* FindSpatialActor(uint16_t actor_id);

}  // namespace vardo
