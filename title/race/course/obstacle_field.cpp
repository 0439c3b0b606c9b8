/*
 * Places a track's obstacles and pick-ups on the tiles of one or two courses. Obstacles come from
 * a given list: the grid turns each position into a piece and a spot on its tile, and the obstacle
 * gets pictures made for it. Pick-ups are drawn at random for straight and squeeze pieces. With
 * two courses each object is made twice and the two are linked as partners. Both placing methods
 * look tiles up by piece index, so the courses must be laid first.
 */
#include "title/race/course/obstacle_field.h"

#include "title/framework/proxies/stage_proxy.h"
#include "title/framework/screens/root_document.h"
#include "title/race/base/race_document.h"
#include "title/race/collision/hit_mask_image.h"
#include "title/race/course/race_course.h"
#include "title/race/course/track_tile.h"
#include "title/race/objects/obstacle.h"
#include "title/race/objects/pickups.h"

namespace vardo {

// Indexed by the obstacle's kind, so the order must match the kind numbers. The flag decides in
// MakeObstacle between a SolidObstacle and a plain Obstacle.
const std::array<ObstacleKind, kObstacleKindCount> kRaceObstacleKinds = {{
    {"ruralTrafficCone1", false},  {"ruralTrafficCone2", false}, {"ruralLeafyTree1", true},
    {"ruralLeafyTree2", true},     {"ruralLeafyTree3", true},    {"ruralLeakyHydrant1", true},
    {"ruralHaystack1", false},     {"ruralHaystack2", false},    {"desertRock1", true},
    {"desertRock2", true},         {"desertCactus1", false},     {"desertCactus2", false},
    {"desertWeed1", false},        {"desertWeed2", false},       {"desertCrevice1", true},
    {"desertCrevice2", true},      {"tundraSnowman1", false},    {"tundraSnowman2", false},
    {"tundraFirTree1", true},      {"tundraFirTree2", true},     {"tundraFirTree3", true},
    {"tundraGravelPatch1", false}, {"tundraGravelPatch2", false}, {"tundraSnowDrift1", false},
    {"jungleFallenTree1", true},   {"jungleFallenTree2", true},  {"jungleVines1", false},
    {"jungleVines2", false},       {"junglePalmTree1", true},    {"junglePalmTree2", true},
    {"jungleQuicksand1", true},    {"jungleQuicksand2", true},
}};

namespace {

bool IsObstacleKind(RaceObjectKind kind) { return kind >= 0 && kind < kObstacleKindCount; }

// The pick-up types as the draw numbers them.
enum PickupType { kNitroType = 0, kSuperNitroType = 1, kWrenchType = 2, kTireType = 3, kPickupTypes = 4 };
constexpr const char* kPickupSprites[kPickupTypes] = {"spr_nitro", "spr_supernitro", "spr_wrench", "spr_tire"};

std::unique_ptr<Pickup> MakePickup(int type, int32_t x, int32_t y, const std::string& sprite, StageProxy* stage) {
    switch (type) {
        case kNitroType: return std::make_unique<NitroPickup>(x, y, sprite, stage);
        case kSuperNitroType: return std::make_unique<SuperNitroPickup>(x, y, sprite, stage);
        case kWrenchType: return std::make_unique<WrenchPickup>(x, y, sprite, stage);
        // The default stands for the tire type; PlacePickups has already turned away types out of
        // range.
        default: return std::make_unique<TirePickup>(x, y, sprite, stage);
    }
}

std::unique_ptr<Obstacle> MakeObstacle(int32_t x, int32_t y, RaceObjectKind kind, HitMaskImage* normal,
                                       ImageProxy* hit) {
    // Indexes the table unchecked: the kind must have passed IsObstacleKind, as PlaceObstacles
    // sees to.
    if (kRaceObstacleKinds[static_cast<size_t>(kind)].solid) {
        return std::make_unique<SolidObstacle>(x, y, kind, normal, hit);
    }
    return std::make_unique<Obstacle>(x, y, kind, normal, hit);
}

}  // namespace

ObstacleField::ObstacleField(std::span<const PieceKind> pieces, std::span<const PlacedObstacle> obstacles,
                             RaceMode mode)
    : piece_count_(static_cast<int32_t>(pieces.size())), obstacles_(obstacles), mode_(mode) {
    // Without obstacles no grid is built, and the null grid makes PlaceObstacles return at once.
    // Pick-ups do not need it.
    if (obstacles.empty()) return;
    grid_ = std::make_unique<TrackGrid>();
    grid_->Build(pieces);
}

ObstacleField::~ObstacleField() = default;

bool ObstacleField::TwoCourses(const RaceCourse* second) const {
    // In a mode other than these two, a second course is ignored even when one is given.
    return second != nullptr && (mode_ == kVersus || mode_ == kTwoPlayers);
}

int16_t ObstacleField::CountOf(RaceObjectKind kind) const {
    return IsObstacleKind(kind) ? counts_[static_cast<size_t>(kind)] : 0;
}

std::string ObstacleField::ImageName(RaceObjectKind kind, bool second_course, bool hit, int16_t number) {
    if (!IsObstacleKind(kind)) return {};
    // For example, the kind with the picture desertRock1, hit, on the second course and with
    // number 0 gives img2_desertRock1Hit_0.
    std::string name = second_course ? "img2_" : "img_";
    name += kRaceObstacleKinds[static_cast<size_t>(kind)].picture;
    if (hit) name += "Hit";
    return name + "_" + std::to_string(number);
}

ObstacleField::Actors ObstacleField::CreateObstacleActors(RaceObjectKind kind, RaceCourse& first,
                                                          RaceCourse* second) {
    const auto k = static_cast<size_t>(kind);
    // Taken before the count goes up, so the first of a kind is number 0. An obstacle and its
    // partner on the second course share one number and count once.
    const int16_t number = counts_[k];
    Actors actors;
    // The first image of a kind is given no mask, and its own is then kept for the kind; later
    // ones, the second course's included, are handed the kept one. The keeping must come before
    // the second course's images are made, since they take the stored mask without asking whether
    // there is one.
    const HitMask* shared = has_shared_mask_[k] ? &shared_masks_[k] : nullptr;
    // The field holds the images it makes here, so it must live as long as the obstacles and
    // stages that use them.
    actors.normal = normal_images_
                        .emplace_back(std::make_unique<HitMaskImage>(ImageName(kind, false, false, number), nullptr,
                                                                     nullptr, shared))
                        .get();
    if (!has_shared_mask_[k]) {
        shared_masks_[k] = actors.normal->GetMask();
        has_shared_mask_[k] = true;
    }
    actors.hit =
        hit_images_.emplace_back(std::make_unique<ImageProxy>(ImageName(kind, false, true, number), nullptr, nullptr))
            .get();
    if (TwoCourses(second)) {
        actors.second_normal = normal_images_
                                   .emplace_back(std::make_unique<HitMaskImage>(ImageName(kind, true, false, number),
                                                                                nullptr, nullptr, &shared_masks_[k]))
                                   .get();
        actors.second_hit = hit_images_
                                .emplace_back(std::make_unique<ImageProxy>(ImageName(kind, true, true, number),
                                                                           nullptr, nullptr))
                                .get();
        second->Stage().AdoptActor(actors.second_normal);
        second->Stage().AdoptActor(actors.second_hit);
    }
    first.Stage().AdoptActor(actors.normal);
    first.Stage().AdoptActor(actors.hit);
    ++counts_[k];
    return actors;
}

void ObstacleField::PlaceObstacles(RaceCourse& first, RaceCourse* second) {
    if (grid_ == nullptr) return;
    const bool two = TwoCourses(second);
    for (const PlacedObstacle& entry : obstacles_) {
        // The kind indexes the field's tables: one that is none is left out.
        if (!IsObstacleKind(entry.kind)) continue;
        const TrackGrid::Spot spot = grid_->Locate(entry.x, entry.y);
        // An empty cell gives piece -1, which is no piece either.
        if (spot.piece < 0 || spot.piece >= piece_count_) continue;
        TrackTile* tile = first.Tiles().ItemAt(static_cast<int16_t>(spot.piece));
        TrackTile* second_tile = two ? second->Tiles().ItemAt(static_cast<int16_t>(spot.piece)) : nullptr;
        // Both tiles are checked before anything is made, so no obstacle is left without its
        // partner and no number is used up.
        if (tile == nullptr || (two && second_tile == nullptr)) continue;
        // Past the limit the rest of that kind is left out while other kinds go on, so the numbers
        // run from 0 to kMostOfAKind - 1.
        if (counts_[static_cast<size_t>(entry.kind)] >= kMostOfAKind) continue;
        // The spot is measured from the tile's left and top: (200, 300) on a tile at (364, 1800)
        // becomes (564, 2100) on the course.
        const int32_t x = spot.x + tile->Left();
        const int32_t y = spot.y + tile->Top();
        const Actors actors = CreateObstacleActors(entry.kind, first, two ? second : nullptr);
        Obstacle* obstacle = MakeObstacle(x, y, entry.kind, actors.normal, actors.hit).release();
        tile->AddRaceObject(obstacle);
        if (!two) continue;
        Obstacle* partner = MakeObstacle(x, y, entry.kind, actors.second_normal, actors.second_hit).release();
        second_tile->AddRaceObject(partner);
        obstacle->SetPartner(partner);
        partner->SetPartner(obstacle);
    }
}

void ObstacleField::PlacePickups(std::span<const PieceKind> pieces, RaceCourse& first, RaceCourse* second) {
    RootDocument* document = RaceDocument();
    if (document == nullptr) return;
    const bool two = TwoCourses(second);
    std::array<bool, kPickupTypes> placed{};
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (pieces[i] != PieceKind::kStraight && pieces[i] != PieceKind::kSqueeze) continue;
        // Two draws decide: a 0 in the first lets the piece try, and the second picks the type.
        // There is no new draw for a type already placed, so a second wrench leaves its piece
        // empty and a course gets at most one pick-up of each type.
        if (document->RandomInt(0, 1) != 0) continue;
        const int32_t type = document->RandomInt(0, kPickupTypes - 1);
        if (type < 0 || type >= kPickupTypes || placed[static_cast<size_t>(type)]) continue;
        TrackTile* tile = first.Tiles().ItemAt(static_cast<int16_t>(i));
        TrackTile* second_tile = two ? second->Tiles().ItemAt(static_cast<int16_t>(i)) : nullptr;
        if (tile == nullptr || (two && second_tile == nullptr)) continue;
        // Marked only once the tiles are known to be there, so that a piece without one does not
        // use up the type.
        placed[static_cast<size_t>(type)] = true;
        const int32_t x = tile->Left() + Pickup::kSquareOffset;
        const int32_t y = tile->Top() + Pickup::kSquareOffset;
        const std::string sprite = kPickupSprites[type];
        // The digit added to the sprite's name is the course: spr_wrench1 on the first,
        // spr_wrench2 on the second.
        Pickup* pickup = MakePickup(type, x, y, sprite + "1", &first.Stage()).release();
        tile->AddRaceObject(pickup);
        if (!two) continue;
        Pickup* partner = MakePickup(type, x, y, sprite + "2", &second->Stage()).release();
        second_tile->AddRaceObject(partner);
        pickup->SetPartner(partner);
        partner->SetPartner(pickup);
    }
}

}  // namespace vardo
