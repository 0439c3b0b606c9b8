/*
 * Resolves an actor id to a canvas, reads its picture, and turns a changed rectangle into a dirty
 * area on the canvas's stage.
 */
#include "easel/protocol/canvas_lookup.h"

#include "engine/actors/stage/stage_actor.h"
#include "engine/runtime/title/title_dictionary.h"

namespace vardo {

CanvasActor* FindCanvasActor(uint16_t actor_id) {
    TitleDictionary* dictionary = TitleDictionary::Instance();
    Actor* actor = dictionary != nullptr ? dictionary->GetActor(actor_id) : nullptr;
    if (actor == nullptr || actor->TypeId() != CanvasActor::kTypeId) return nullptr;
    return dynamic_cast<CanvasActor*>(actor);
}

MemoryBitmap* CanvasBitmapOf(const CanvasActor* canvas) { return canvas != nullptr ? canvas->Picture() : nullptr; }

void InvalidateCanvasRect(const Rect& rect, CanvasActor* canvas, bool in_canvas) {
    StageActor* stage = canvas != nullptr ? canvas->Parent() : nullptr;
    if (stage == nullptr) return;
    Rect dirty = rect;
    if (in_canvas) {
        // A rectangle at x 10 on a canvas whose bounds start at x 200 becomes dirty at x 210; its
        // size stays.
        const Point origin = canvas->GetBounds().Origin();
        dirty.x = WrappingSum(dirty.x, origin.x);
        dirty.y = WrappingSum(dirty.y, origin.y);
    }
    canvas->UpdateBounds(0);
    stage->InvalidateRect(dirty);
}

// The bounds are passed as stage coordinates, so false keeps the origin from being added twice.
void RefreshWholeCanvas(CanvasActor& canvas) { InvalidateCanvasRect(canvas.GetBounds(), &canvas, false); }

}  // namespace vardo
