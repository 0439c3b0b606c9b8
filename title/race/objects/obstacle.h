#pragma once
// The obstacles placed on a track (kinds 0 to 31, eight a terrain): a
// picture whose mask the car's mask meets. The first hit knocks it over
// (its knocked-over picture shows, and its partner's in the other course),
// slows the car to 0.9 of its speed (0.75 for a solid one) and plays its
// kind's sound; knocked over, it is passed through. One without a
// knocked-over picture is never knocked over, and slows the car at every
// contact.

#include <cstdint>

#include "title/race/objects/race_object.h"

namespace vardo {

class HitMaskImage;
class ImageProxy;

class Obstacle : public RaceObject {
public:
    // Centred on (x, y) when placed; the pictures are whoever made them's.
    Obstacle(int32_t x, int32_t y, RaceObjectKind kind, HitMaskImage* normal, ImageProxy* hit)
        : Obstacle(x, y, kind, normal, hit, kSoftSlowing) {}

    // The normal picture's mask where it stands now; none without one.
    const HitMask* GetMask(int32_t frame) override;
    void OnHit(Racer* vehicle) override;

protected:
    static constexpr double kSoftSlowing = 0.9;
    static constexpr double kSolidSlowing = 0.75;

    Obstacle(int32_t x, int32_t y, RaceObjectKind kind, HitMaskImage* normal, ImageProxy* hit, double slowing);

private:
    HitMaskImage* mask_image_;
    double slowing_;
};

class SolidObstacle final : public Obstacle {
public:
    SolidObstacle(int32_t x, int32_t y, RaceObjectKind kind, HitMaskImage* normal, ImageProxy* hit)
        : Obstacle(x, y, kind, normal, hit, kSolidSlowing) {}
};

}  // namespace vardo
