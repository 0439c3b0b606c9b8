/*
 * Carries an actor's stage link from data to membership: reading names the stage, activation joins
 * it, and destruction leaves it. In between, mouse and invalidation requests go to the parent.
 */
#include "engine/actors/stage/visual_actor.h"

#include "engine/runtime/io/typed_stream.h"

namespace vardo {

VisualActor::VisualActor(uint16_t id, LoadedContext* context) : SpatialActor(id, context) {}

VisualActor::~VisualActor() { LeaveStage(); }

void VisualActor::LeaveStage() {
    if (Parent() != nullptr) Parent()->RemoveChild(this);
}

void VisualActor::ReadParameter(DataReader& reader, uint16_t parameter_id) {
    if (parameter_id != kStageParameter) {
        SpatialActor::ReadParameter(reader, parameter_id);
        return;
    }
    int16_t stage_id = 0;
    reader.ReadInt16(stage_id);
    // The cast restores ids above 32767: 40000 is read as -25536 and becomes 40000 again.
    if (!reader.HasError()) stage_.Name(static_cast<uint16_t>(stage_id));
}

void VisualActor::Activate() {
    SpatialActor::Activate();
    if (StageActor* stage = stage_.Resolve()) stage->AddChild(this);
    // Used once: a further activation joins nothing unless the parameter is read again.
    stage_.Forget();
}

int VisualActor::GetMouse(Point& point) { return Parent() != nullptr ? Parent()->GetMouse(point) : 1; }

int VisualActor::SetMouse(Point point) { return Parent() != nullptr ? Parent()->SetMouse(point) : 1; }

void VisualActor::Invalidate() {
    if (Parent() != nullptr && (ScrollFactorX() != 0.0 || ScrollFactorY() != 0.0)) {
        Parent()->InvalidateChildThroughViews(*this);
        return;
    }
    // Bounds come first, so the parent receives the current area.
    UpdateBounds(0);
    if (Parent() != nullptr) Parent()->InvalidateRect(GetBounds());
}

}  // namespace vardo
