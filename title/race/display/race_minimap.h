#pragma once
// The track as it lies on the editor's 11 x 11 map, one small icon a piece
// drawn into the canvas "minimapCanvas" (the jungle's icons, whose names end
// in "J", on a jungle track), with a marker for each of the first two racers
// ("img_bluMini", "img_redMini") on the cell of the piece it drives on. The
// canvas, the icons and the markers are bound without an owner or a holder,
// and the minimap deletes them; the race screen owns the minimap.

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "title/race/base/race_kinds.h"
#include "title/race/course/track_grid.h"

namespace vardo {

class CanvasProxy;
class ImageProxy;
class RaceReferee;
class Racer;

class RaceMinimap {
public:
    static constexpr int kIcons = 10;
    static constexpr int32_t kCellSide = 14;
    // Icons are drawn this far up and left of their cell's corner; a marker
    // sits this far inside it.
    static constexpr int32_t kIconOffset = -3;
    static constexpr int32_t kMarkerOffset = 5;
    // The canvas's place: the middle of a split screen, or the right.
    static constexpr int32_t kSplitScreenX = 243;
    static constexpr int32_t kSingleScreenX = 480;

    // The icons of the race document's terrain, the canvas, and the map of
    // the pieces drawn. The referee may be none.
    RaceMinimap(std::span<const PieceKind> pieces, RaceReferee* referee);
    virtual ~RaceMinimap();
    RaceMinimap(const RaceMinimap&) = delete;
    RaceMinimap& operator=(const RaceMinimap&) = delete;

    // Registered once; the first two racers get a marker, placed at once.
    void AddRacer(Racer* racer);
    // The racer's marker on the cell of its current tile; it stays where it
    // is when no cell holds that piece.
    void UpdateMarker(Racer* racer);
    // The canvas placed and shown, and every marker.
    void Show();

    // The icon (0 to 9) of a cell, -1 for none.
    static int IconOf(const TrackGrid::Cell& cell);
    const TrackGrid& Grid() const { return grid_; }

private:
    RaceReferee* referee_;
    std::vector<Racer*> racers_;
    std::vector<std::unique_ptr<ImageProxy>> markers_;
    std::array<std::unique_ptr<ImageProxy>, kIcons> icons_;
    TrackGrid grid_;
    std::unique_ptr<CanvasProxy> canvas_;
};

}  // namespace vardo
