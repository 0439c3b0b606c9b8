#pragma once
// The track laid out as one upright strip: every piece is a tile stacked
// above the one before, and the car always drives up the screen, toward
// smaller y. The course holds the tiles (its cursor is the car's current
// tile) and the stage they lie in, which scrolls by moving inside its view
// window so that the car keeps its place on the screen. It arms the next
// tile when the car passes the middle of the current one, moves on at the
// current tile's top edge, and at the last tile's centre carries the car
// back to tile 0 and counts its lap.

#include <cstdint>
#include <memory>
#include <string_view>

#include "title/framework/base/short_ptr_list.h"
#include "title/race/base/race_kinds.h"

namespace vardo {

struct CourseSnapshot;
class RaceReferee;
class Racer;
struct RaceSnapshot;
class StageProxy;
class TrackTile;

class RaceCourse {
public:
    // The stage sits in its view window at this x, which puts the road's
    // centre (x 814) in the middle of a 640-wide view, or of a 320-wide one
    // with two players; the start tile's centre goes to screen line 240.
    static constexpr int32_t kStageLeft = -494;
    static constexpr int32_t kTwoPlayerStageLeft = -654;
    static constexpr int32_t kStartScreenLine = 240;
    // The cars' start: across the road, and below the start tile's centre.
    static constexpr int32_t kSingleStartX = 814;
    static constexpr int32_t kLeftStartX = 774;
    static constexpr int32_t kRightStartX = 854;
    static constexpr int32_t kStartBelowCentre = 80;

    // The stage of the name, bound without an owner or a holder.
    RaceCourse(RaceReferee* controller, std::string_view stage_name);
    // Deletes its tiles.
    virtual ~RaceCourse();
    RaceCourse(const RaceCourse&) = delete;
    RaceCourse& operator=(const RaceCourse&) = delete;

    // The car that drives this course and scrolls it.
    void SetDrivingVehicle(Racer* vehicle) { vehicle_ = vehicle; }
    Racer* DrivingVehicle() const { return vehicle_; }
    RaceReferee* Referee() const { return controller_; }
    StageProxy& Stage() const { return *stage_; }
    ShortPtrList<TrackTile>& Tiles() { return tiles_; }
    // None without tiles.
    TrackTile* CurrentTile() const { return tiles_.Current(); }

    // The stage's rectangle (a race's: 0, 0, 1764, pieces x 900 + 500).
    void SetStageArea(int32_t x, int32_t y, int32_t width, int32_t height);
    // Added once, told its index; the first tile becomes current. A tile
    // the list cannot take is deleted.
    void AddTile(TrackTile* tile);
    // Every tile reset, tiles 0 and 1 armed, the first current.
    void ResetTiles();
    // Every tile shows itself.
    void PrepareTiles();
    // The current tile's test of the car moved by (dx, dy); false without one.
    bool CollideCurrent(Racer* vehicle, int32_t dx, int32_t dy);
    bool AdvanceCurve(PieceKind& kind, int32_t& px, int32_t& py);
    int32_t StageX();
    int32_t StageY();
    void ScrollStageBy(int32_t dx, int32_t dy);
    // The driving car's y after its move: past the last tile's centre the
    // lap wraps (false); past the current tile's top edge the next tile
    // becomes current (true); past the current tile's centre the next tile
    // is armed, once (false).
    bool ScrollCheck(int32_t y);
    // The car back on tile 0 at the same place inside the tile, its lap
    // counted, the stage moved so that it keeps its place on the screen;
    // nothing for a car that has finished or stops at this lap's end.
    void WrapLap();
    // The stage and the driving car at the start, for racer 1 or 2, heading
    // straight up.
    void PlaceAtStart(int16_t racer);

    // ---- A race saved on its final lap, and resumed ----

    // The stage's position, the current tile and its turn step.
    void SaveSnapshot(CourseSnapshot& snapshot);
    // The stage, the driving car (and its copy) and the tiles back as the
    // snapshot holds them for racer 1 (course 1's and racer A's) or 2: the
    // current tile armed, or set passed in a race of two when the car was
    // in a turn, the tile before it set passed; in a race of two the next
    // tile armed too. Then the race objects' states of the course's row.
    void RestoreFromSnapshot(int16_t racer, const RaceSnapshot& snapshot);
    // Every tile's race objects' states into the document's row (0 course
    // 1, 1 course 2), or back from its start; the cursor stays.
    void SaveTileStates(int row);
    void RestoreTileStates(int row);

    struct Position {
        int32_t index = -1;
        int16_t step = 0;  // a turn's step, else 0
        PieceKind kind = PieceKind::kStraight;
        int32_t centre_x = 0;
        int32_t centre_y = 0;
    };
    // The current tile's; index -1 without tiles.
    Position GetPosition();

private:
    RaceMode Mode() const;

    ShortPtrList<TrackTile> tiles_;
    std::unique_ptr<StageProxy> stage_;
    RaceReferee* controller_;
    Racer* vehicle_ = nullptr;
    bool looked_ahead_ = false;
};

}  // namespace vardo
