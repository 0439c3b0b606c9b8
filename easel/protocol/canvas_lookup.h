#pragma once
// The canvases the operations name by actor id, their pictures, and the
// refresh of what an operation changed on the canvas's stage.

#include <cstdint>

#include "engine/actors/text/canvas_actor.h"
#include "engine/runtime/core/geometry.h"

namespace vardo {

// The canvas actor of the id in the title dictionary; none for another
// kind of actor, an unknown id, or no dictionary.
CanvasActor* FindCanvasActor(uint16_t actor_id);
// None without a canvas or before the canvas has a picture.
MemoryBitmap* CanvasBitmapOf(const CanvasActor* canvas);

// Marks the rectangle dirty on the canvas's stage, after updating the
// canvas's bounds; nothing without a canvas or a stage. In-canvas: the
// rectangle is in the picture's coordinates and is moved to where the
// picture shows; otherwise it is in the stage's coordinates already.
void InvalidateCanvasRect(const Rect& rect, CanvasActor* canvas, bool in_canvas);
// The whole area the canvas shows.
void RefreshWholeCanvas(CanvasActor& canvas);

}  // namespace vardo
