#pragma once
// The top of the stage tree (actor 2): the stage of the screen's size that
// holds every visible actor, owned by the mouse router. It keeps the dirty
// region of the whole screen, from which the stage refresher redraws and the
// display presents; it reads and moves the pointer through the platform, and
// answers the enter and left-window requests no child takes.

#include "engine/actors/stage/stage_actor.h"
#include "engine/runtime/core/region.h"

namespace vardo {

class RootStage final : public StageActor {
public:
    static constexpr uint16_t kActorId = 2;

    // At (0, 0) of the given size; the dirty region starts empty.
    explicit RootStage(Size size);

    // The stage's hit test; then the enter and left-window bits no child
    // answered are its own.
    uint32_t HitTest(Point point, uint32_t wanted, HitResults& results, bool outside) override;
    void OnMouseEnter(const MouseEvent& event) override;
    void OnMouseOut(const MouseEvent& event) override;
    void OnMouseLeave(const MouseEvent& event) override;
    // The pointer in the stage window, through the platform's pointer
    // service; 1 without one.
    int GetMouse(Point& point) override;
    int SetMouse(Point point) override;
    // Cut to the stage and united into the dirty region.
    void InvalidateRect(const Rect& rect) override;
    // The root stage has no views.
    int AddView(StageView* view) override;
    int RemoveView(StageView* view) override;

    // The whole stage is dirty.
    void InvalidateAll();
    // Draws clipped to the dirty region, or whole inside the context's clip.
    void DrawDirty(DrawContext& context);
    void DrawAll(DrawContext& context);
    void ClearDirty() { dirty_.Clear(); }
    const Region& Dirty() const { return dirty_; }
    bool IsMouseInside() const { return mouse_inside_ != 0; }

private:
    Region dirty_;
    int32_t mouse_inside_ = 0;
};

}  // namespace vardo
