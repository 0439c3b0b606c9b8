/*
 * Gives an obstacle its mask and its reaction to a car. OnHit swaps the pictures and sets the
 * state to kHit, and that state makes later calls return before they slow the car or play the
 * sound.
 */
#include "title/race/objects/obstacle.h"

#include "title/race/base/race_numbers.h"
#include "title/framework/base/actor_proxy.h"
#include "title/race/collision/hit_mask_image.h"
#include "title/race/objects/racer.h"

namespace vardo {

Obstacle::Obstacle(int32_t x, int32_t y, RaceObjectKind kind, HitMaskImage* normal, ImageProxy* hit, double slowing)
    : mask_image_(normal), slowing_(slowing) {
    SetKind(kind);
    SetPosition(x, y);
    SetPictures(normal, hit);
}

const HitMask* Obstacle::GetMask(int32_t /*frame*/) {
    return mask_image_ != nullptr ? &mask_image_->GetMask() : nullptr;
}

void Obstacle::OnHit(Racer* vehicle) {
    if (vehicle == nullptr || NormalActor() == nullptr || GetHitState() == kHit) return;
    if (HitActor() != nullptr) {
        NormalActor()->Hide();
        HitActor()->Show();
        if (Partner() != nullptr) Partner()->ShowHit();
        SetState(kHit);
    }
    // The fraction is dropped: at 0.9 a speed of 55 becomes 49.
    vehicle->SetSpeed(WholePart(vehicle->Speed() * slowing_));
    PlaySound(Kind(), 0);
}

}  // namespace vardo
