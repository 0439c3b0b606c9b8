#pragma once
// A spatial actor that joins the stage its data names (parameter 25) when it
// is activated, and leaves it when it goes. Hotspots, movies, disk images and
// cameras are visual actors.

#include "engine/actors/stage/spatial_actor.h"
#include "engine/actors/stage/stage_actor.h"

namespace vardo {

class VisualActor : public SpatialActor {
public:
    static constexpr uint16_t kStageParameter = 25;

    VisualActor(uint16_t id, LoadedContext* context);
    // Leaves its stage. A class that draws calls LeaveStage in its own
    // destructor, while it can still tell the area it covers.
    ~VisualActor() override;

    void ReadParameter(DataReader& reader, uint16_t parameter_id) override;
    // The actor's activation, then the named stage adds it.
    void Activate() override;
    // Asks the parent stage; 1 without one.
    int GetMouse(Point& point) override;
    int SetMouse(Point point) override;
    // Recomputes the bounds at home and reports the area shown to the
    // parent stage; with scroll factors, the area each of its views shows.
    void Invalidate() override;

protected:
    void LeaveStage();
    // A change of what the actor shows: the area before and after is invalidated.
    template <typename Field>
    void ChangeShown(Field& field, Field value) {
        if (field == value) return;
        Invalidate();
        field = value;
        Invalidate();
    }

private:
    StageLink stage_;
};

}  // namespace vardo
