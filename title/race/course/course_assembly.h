#pragma once
// A track's pieces laid as the tiles of a course: piece i of n is centred
// at (814, n x 900 - 450 - 900 i) (the start/finish tile at x 632), each
// with its pictures and its zones, the tiles of neighbouring pieces taking
// their pictures from the two image sets of the course in turn, so that
// they never share a picture. The first start/finish piece takes the first
// set's finish picture and arch, any later one the second set's, and only a
// later one has the pit lane's lap wrap. A right turn as the last piece but
// one carries the lap line, given to the course's referee.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "title/race/base/race_kinds.h"

namespace vardo {

class ContextHolder;
class EventTarget;
class ImageProxy;
class MovieProxy;
class RaceCourse;
class Racer;
class StageProxy;

// The pictures of one image set of a terrain. The images are made in a
// holder, which deletes them; every tile of a kind and set refers to its
// one picture.
struct TileImageSet {
    ImageProxy* straight = nullptr;
    ImageProxy* jump = nullptr;
    ImageProxy* over_pass_front = nullptr;
    ImageProxy* over_pass_top = nullptr;
    ImageProxy* over_pass_bottom = nullptr;
    ImageProxy* squeeze = nullptr;
    ImageProxy* background = nullptr;
    ImageProxy* curve = nullptr;
    ImageProxy* finish = nullptr;
    // The five pictures of each turn ("leftCurve1" to "leftCurve5").
    std::array<ImageProxy*, 5> left_curves{};
    std::array<ImageProxy*, 5> right_curves{};
    // The start arch of the set, when there is one.
    MovieProxy* finish_arch = nullptr;
};

// "img_8x10_<terrain word>_<set><picture>" ("img_8x10_jungle_2straight").
std::string TileImageName(std::string_view terrain_word, int set, std::string_view picture);
// The terrain's word in picture names: "jungle", "rural", "tundra", "desert".
std::string_view TerrainWord(int32_t terrain);

// The set's pictures, made in the holder (which must be given) with the
// owner, and handed to the course's stage.
TileImageSet MakeTileImageSet(std::string_view terrain_word, int set, EventTarget* owner, ContextHolder* holder,
                              StageProxy& stage);

// Course x of the tiles, and of the start/finish tile.
inline constexpr int32_t kTileCentreX = 814;
inline constexpr int32_t kStartFinishCentreX = 632;
// The height of the stage of a course of that many pieces, and its width.
inline constexpr int32_t kCourseStageWidth = 1764;
constexpr int32_t CourseStageHeight(int32_t pieces) { return pieces * 900 + 500; }
// The centre y of piece i of n.
constexpr int32_t PieceCentreY(int32_t pieces, int32_t i) { return pieces * 900 - 450 - 900 * i; }

// One tile a piece, added to the course and armed, each with the other
// vehicle given (the copy of the other player, or none). A kind that is no
// piece leaves its place empty.
void LayCourse(RaceCourse& course, std::span<const PieceKind> pieces, const TileImageSet& first_set,
               const TileImageSet& second_set, Racer* other_vehicle);

}  // namespace vardo
