#pragma once
// What lies on a course: the obstacles a track places on the editor's map,
// each put on its piece's tile at its place inside it, and the pick-ups
// scattered over the straights and squeezes. In a race of two courses
// (versus and two players) everything is made twice, once a course, and
// the two copies are partners: knocking one over knocks over the other.
//
// Obstacle n of a kind (n from 0, in the order of the list) binds four
// images by its kind's picture name: "img_<name>_<n>" and
// "img2_<name>_<n>" (first and second course), and their knocked-over
// pictures "img_<name>Hit_<n>" and "img2_<name>Hit_<n>". A kind has at most
// 75, and every obstacle of a kind has the outline of its first. The field
// owns the images; the obstacles and pick-ups belong to their tiles.

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "title/race/base/race_kinds.h"
#include "title/race/collision/hit_mask.h"
#include "title/race/course/track_grid.h"

namespace vardo {

class HitMaskImage;
class ImageProxy;
class RaceCourse;

// One obstacle of a track: its place on the editor's screen (the middle of
// its picture) and its kind, 0 to 31.
struct PlacedObstacle {
    int32_t x = 0;
    int32_t y = 0;
    RaceObjectKind kind = 0;
};

struct ObstacleKind {
    const char* picture;
    bool solid;
};
inline constexpr int kObstacleKindCount = 32;
// By kind: eight rural, eight desert, eight tundra, eight jungle.
extern const std::array<ObstacleKind, kObstacleKindCount> kRaceObstacleKinds;

class ObstacleField {
public:
    static constexpr int16_t kMostOfAKind = 75;

    // The grid is built from the pieces only when there are obstacles. The
    // list must outlive the field; a mode of two courses makes partners.
    ObstacleField(std::span<const PieceKind> pieces, std::span<const PlacedObstacle> obstacles, RaceMode mode);
    ~ObstacleField();
    ObstacleField(const ObstacleField&) = delete;
    ObstacleField& operator=(const ObstacleField&) = delete;

    // Every obstacle of the list on its tile, in the second course too when
    // there are two. Skipped: an entry off the map, on an empty cell, on a
    // piece the course does not have, of a kind outside 0 to 31, or beyond
    // its kind's 75.
    void PlaceObstacles(RaceCourse& first, RaceCourse* second);
    // Each straight and squeeze in turn: the document draws 0 or 1, and on
    // 0 a type 0 to 3 (nitro, super nitro, wrench, tire), which goes on the
    // tile's square unless that type lies on the course already.
    void PlacePickups(std::span<const PieceKind> pieces, RaceCourse& first, RaceCourse* second);

    const TrackGrid* Grid() const { return grid_.get(); }
    int16_t CountOf(RaceObjectKind kind) const;

    // "img_junglePalmTree1_3", "img2_junglePalmTree1Hit_3".
    static std::string ImageName(RaceObjectKind kind, bool second_course, bool hit, int16_t number);

private:
    struct Actors {
        HitMaskImage* normal = nullptr;
        ImageProxy* hit = nullptr;
        HitMaskImage* second_normal = nullptr;
        ImageProxy* second_hit = nullptr;
    };
    // The images of the kind's next obstacle, handed to the courses' stages.
    Actors CreateObstacleActors(RaceObjectKind kind, RaceCourse& first, RaceCourse* second);
    bool TwoCourses(const RaceCourse* second) const;

    int32_t piece_count_;
    std::span<const PlacedObstacle> obstacles_;
    RaceMode mode_;
    std::unique_ptr<TrackGrid> grid_;
    std::array<int16_t, kObstacleKindCount> counts_{};
    std::array<HitMask, kObstacleKindCount> shared_masks_{};
    std::array<bool, kObstacleKindCount> has_shared_mask_{};
    std::vector<std::unique_ptr<HitMaskImage>> normal_images_;
    std::vector<std::unique_ptr<ImageProxy>> hit_images_;
};

}  // namespace vardo
