/*
 * Turns a list of track pieces into the tiles of a course, from the bottom of the stage upwards.
 * LayCourse walks the pieces, has TileOf build each tile with its pictures and zones, adds the lap
 * line where it belongs and hands the tile to the course. The pictures come from two image sets,
 * which MakeTileImageSet makes beforehand; the tiles only refer to them, so the images must stay
 * alive while the tiles use them.
 */
#include "title/race/course/course_assembly.h"

#include "title/framework/proxies/stage_proxy.h"
#include "title/framework/proxies/visual_proxies.h"
#include "title/race/course/race_course.h"
#include "title/race/course/track_tiles.h"
#include "title/race/course/turn_tiles.h"
#include "title/race/objects/edge_zone.h"
#include "title/race/objects/rough_zone.h"
#include "title/race/objects/track_zones.h"

namespace vardo {
namespace {

// The terrain number indexes this list, so the order of the words must stay as it is.
constexpr std::string_view kTerrainWords[] = {"jungle", "rural", "tundra", "desert"};

// The road's edge and its rough ground, as every tile has them.
void AddRoadZones(TrackTile& tile, PieceKind piece) {
    // Turns do not pass through here: TurnOf gives them an edge and a rough zone for each picture
    // instead.
    tile.AddRaceObject(new EdgeZone(piece));
    tile.AddRaceObject(new RoughZone(piece));
}

// A turn: its five pictures over the background, a step's edge and rough
// zones for each picture, and its band.
TrackTile* TurnOf(PieceKind kind, int32_t y, const TileImageSet& set) {
    TurnTile* tile = nullptr;
    if (kind == PieceKind::kLeftTurn) {
        tile = new LeftTurnTile(kTileCentreX, y);
    } else {
        tile = new RightTurnTile(kTileCentreX, y);
    }
    tile->SetExtraImage(set.background);
    for (ImageProxy* curve : kind == PieceKind::kLeftTurn ? set.left_curves : set.right_curves) tile->AddImage(curve);
    for (int step = 0; step < kTurnVariants; ++step) tile->AddStepZones(new EdgeZone(kind, step), new RoughZone(kind, step));
    tile->AddRaceObject(new TurnZone(kind));
    return tile;
}

TrackTile* TileOf(PieceKind kind, int32_t y, bool first_piece, const TileImageSet& set, const TileImageSet& first,
                  const TileImageSet& second) {
    if (kind == PieceKind::kLeftTurn || kind == PieceKind::kRightTurn) return TurnOf(kind, y, set);
    TrackTile* tile = nullptr;
    switch (kind) {
        case PieceKind::kStraight:
            tile = new StraightTile(kTileCentreX, y);
            tile->AddImage(set.straight);
            break;
        case PieceKind::kSqueeze:
            tile = new SqueezeTile(kTileCentreX, y);
            tile->AddImage(set.squeeze);
            break;
        case PieceKind::kStartFinish: {
            // Picked by the piece's place and not by the alternating set passed in: a later
            // start/finish piece takes the second set even where the alternation has reached the
            // first.
            const TileImageSet& own = first_piece ? first : second;
            tile = new StartFinishTile(kStartFinishCentreX, y, own.finish_arch);
            tile->AddImage(own.finish);
            if (!first_piece) tile->AddRaceObject(new LapWrapZone());
            break;
        }
        case PieceKind::kJump:
            tile = new JumpTile(kTileCentreX, y);
            tile->AddImage(set.jump);
            break;
        case PieceKind::kBridgeCrossing:
            tile = new CrossingTile(kTileCentreX, y);
            tile->AddImage(set.over_pass_front);
            break;
        case PieceKind::kUnderCrossing:
            tile = new CrossingTile(kTileCentreX, y);
            tile->AddImage(set.over_pass_bottom);
            tile->AddImage(set.over_pass_top);
            break;
        case PieceKind::kSCurve:
            tile = new SCurveTile(kTileCentreX, y);
            tile->AddImage(set.curve);
            tile->SetExtraImage(set.background);
            break;
        default:
            // No tile has been made yet, so there is nothing to release. LayCourse takes the null
            // as an empty place.
            return nullptr;
    }
    AddRoadZones(*tile, kind);
    if (kind == PieceKind::kJump) tile->AddRaceObject(new JumpZone());
    if (kind == PieceKind::kBridgeCrossing) tile->AddRaceObject(new OverpassZone());
    return tile;
}

}  // namespace

std::string TileImageName(std::string_view terrain_word, int set, std::string_view picture) {
    return "img_8x10_" + std::string(terrain_word) + "_" + std::to_string(set) + std::string(picture);
}

std::string_view TerrainWord(int32_t terrain) {
    // A number outside 0 to 3 falls back to jungle instead of indexing past the list.
    return terrain >= 0 && terrain < 4 ? kTerrainWords[terrain] : kTerrainWords[0];
}

TileImageSet MakeTileImageSet(std::string_view terrain_word, int set, EventTarget* owner, ContextHolder* holder,
                              StageProxy& stage) {
    const auto make = [&](std::string_view picture) {
        auto* image = new ImageProxy(TileImageName(terrain_word, set, picture), owner, holder);
        stage.AdoptActor(image);
        return image;
    };
    // finish_arch is not filled here: it stays null until the caller sets one.
    TileImageSet images;
    images.finish = make("finish");
    images.straight = make("straight");
    images.jump = make("jump");
    images.over_pass_front = make("overPassFront");
    images.over_pass_top = make("overPassTop");
    images.over_pass_bottom = make("overPassBottom");
    images.squeeze = make("squeeze");
    images.background = make("background");
    images.curve = make("curve");
    for (size_t step = 0; step < images.left_curves.size(); ++step) {
        // Steps count from 0 and picture names from 1: step 0 is leftCurve1, step 4 is leftCurve5.
        images.left_curves[step] = make("leftCurve" + std::to_string(step + 1));
        images.right_curves[step] = make("rightCurve" + std::to_string(step + 1));
    }
    return images;
}

void LayCourse(RaceCourse& course, std::span<const PieceKind> pieces, const TileImageSet& first_set,
               const TileImageSet& second_set, Racer* other_vehicle) {
    const auto count = static_cast<int32_t>(pieces.size());
    // With 3 pieces the centres are 2250, 1350 and 450: the first piece lies lowest on the stage
    // and each next one a tile higher.
    int32_t y = PieceCentreY(count, 0);
    bool second = false;
    for (int32_t i = 0; i < count; ++i) {
        TrackTile* tile = TileOf(pieces[i], y, i == 0, second ? second_set : first_set, first_set, second_set);
        if (tile != nullptr) {
            // The last turn of a lap carries the lap line.
            if (pieces[i] == PieceKind::kRightTurn && i == count - 2) tile->AddRaceObject(new LapLine(course.Referee()));
            tile->SetOtherVehicle(other_vehicle);
            tile->Arm();
            course.AddTile(tile);
        }
        // Both steps also run when no tile was made, so the gap keeps its height and the pieces
        // after it keep their place and their image set: piece 0 uses the first set, piece 1 the
        // second, piece 2 the first again.
        y -= TrackTile::kStandardSize;
        second = !second;
    }
}

}  // namespace vardo
