/*
 * Gathers what must be redrawn on the screen and draws the stage tree through it. Invalidations
 * climb from the child stages to InvalidateRect, which unites them into one region; DrawDirty
 * clips to that region without calling ClearDirty, so it lasts until the caller empties it.
 */
#include "engine/actors/stage/root_stage.h"

#include "engine/actors/stage/cursor_control.h"
#include "engine/devices/pictures/draw_context.h"
#include "engine/runtime/shell/pointer_control.h"

namespace vardo {

RootStage::RootStage(Size size) : StageActor(kActorId, nullptr) {
    SetRect(Rect(Point(), size));
    SetWrapSize(size);
}

uint32_t RootStage::HitTest(Point point, uint32_t wanted, HitResults& results, bool outside) {
    // The children are asked first, so the root takes a bit only when none of them did. Wanted 72
    // (8 and 64) with 8 answered leaves 64 to the root, and 72 is returned.
    const uint32_t answered = StageActor::HitTest(point, wanted, results, outside);
    uint32_t own = 0;
    for (uint32_t bit : {hit_bits::kEnter, hit_bits::kLeftWindow}) {
        if ((wanted & bit) == 0 || (answered & bit) != 0) continue;
        results.Target(bit) = this;
        own |= bit;
    }
    return answered | own;
}

void RootStage::OnMouseEnter(const MouseEvent&) {
    mouse_inside_ = 1;
    RestoreDefaultCursor();
}

void RootStage::OnMouseOut(const MouseEvent&) {
    mouse_inside_ = 1;
    RestoreDefaultCursor();
}

void RootStage::OnMouseLeave(const MouseEvent&) { mouse_inside_ = 0; }

int RootStage::GetMouse(Point& point) {
    PointerControl* pointer = PointerControl::Instance();
    if (pointer == nullptr) return 1;
    point = pointer->GetPointerPosition() - Bounds().Origin();
    return 0;
}

int RootStage::SetMouse(Point point) {
    PointerControl* pointer = PointerControl::Instance();
    if (pointer == nullptr) return 1;
    // A script may pass any coordinates, so the sums wrap instead of overflowing.
    pointer->SetPointerPosition(Point(WrappingSum(point.x, Bounds().x), WrappingSum(point.y, Bounds().y)));
    return 0;
}

void RootStage::InvalidateRect(const Rect& rect) {
    Rect dirty = rect;
    dirty.Intersect(Bounds());
    dirty_.UniteBounds(dirty);
}

int RootStage::AddView(StageView*) { return 1; }

int RootStage::RemoveView(StageView*) { return 1; }

void RootStage::InvalidateAll() {
    dirty_.Clear();
    dirty_.UniteBounds(Bounds());
}

void RootStage::DrawDirty(DrawContext& context) {
    DrawingArea area(context, dirty_);
    Draw(context, false);
}

void RootStage::DrawAll(DrawContext& context) { Draw(context, false); }

}  // namespace vardo
