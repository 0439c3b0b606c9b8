#pragma once
// The turns. The course stays one upright strip, so a turn is drawn as five
// pictures of its road, each turned one step of 11.25 degrees further than
// the one before: while a car crosses the turn's band the road turns a step
// a tick (AdvanceCurve), up to its fifth picture. Each step has the edge and
// rough zones of its own picture (only the current step's are live), and
// everything on the tile (obstacles, the other car) turns with the road
// about the new picture's centre: clockwise on a left turn, counter-
// clockwise on a right turn. Under the pictures lies the terrain's
// background, the tile's extra picture.

#include <cstdint>

#include "title/framework/base/short_ptr_list.h"
#include "title/race/course/track_tile.h"

namespace vardo {

class TurnTile : public TrackTile {
public:
    static constexpr int16_t kLastStep = 4;

    // The step zones are the tile's own.
    ~TurnTile() override;

    // The edge and rough zones of the next step (0, 1, ...); none is not
    // added.
    void AddStepZones(RaceObject* edge, RaceObject* rough);

    // The current step's edge and rough zones, then every race object, then
    // the other car unless it is the car tested.
    bool Collide(Racer* vehicle, int32_t dx, int32_t dy) override;
    // Placed, the last picture alone shown: step 4.
    void SetPassed() override;
    // The next picture shown in place of the current one, its centre the
    // pivot (the tile's centre when the title lacks the picture),
    // everything on the tile turned a step about it; false at the last
    // picture.
    bool AdvanceCurve(PieceKind& kind, int32_t& px, int32_t& py) override;
    // Placed, the first picture alone shown: step 0.
    void Arm() override;
    int16_t CurveStep() override { return step_; }
    // The road's edge of step 0.
    bool OnEdge(int32_t x, int32_t y) override;
    // Step 0, then as every tile.
    void Reset() override;

    ShortPtrList<RaceObject>& StepEdgeZones() { return step_edges_; }
    ShortPtrList<RaceObject>& StepRoughZones() { return step_roughs_; }

protected:
    TurnTile(PieceKind kind, int32_t x, int32_t y);

private:
    // Placed as every tile, with only the picture given shown.
    void PlaceShowing(int16_t image, int16_t step);

    ShortPtrList<RaceObject> step_edges_;
    ShortPtrList<RaceObject> step_roughs_;
    int16_t step_ = 0;
};

class LeftTurnTile final : public TurnTile {
public:
    LeftTurnTile(int32_t x, int32_t y) : TurnTile(PieceKind::kLeftTurn, x, y) {}
};

class RightTurnTile final : public TurnTile {
public:
    RightTurnTile(int32_t x, int32_t y) : TurnTile(PieceKind::kRightTurn, x, y) {}
};

}  // namespace vardo
