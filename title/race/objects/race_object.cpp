/*
 * Decides whether a car touches an object, applies the effect and switches the object's two
 * pictures with its hit state. Collide chooses between the shape test and the mask test, and both
 * reach the subclass through OnHit. ShowHit, ResetHit, SetHitState and Place show and hide the
 * pictures; either may be missing, so the pointers are tested before use.
 */
#include "title/race/objects/race_object.h"

#include "title/framework/base/actor_proxy.h"
#include "title/race/base/turn_steps.h"
#include "title/race/collision/hit_mask.h"
#include "title/race/objects/contact_points.h"
#include "title/race/objects/racer.h"
#include "title/race/sounds/race_sound_bank.h"

namespace vardo {

RaceObject::~RaceObject() = default;

void RaceObject::PlaySound(RaceObjectKind row, int32_t variant) {
    if (RaceSoundBank* bank = RaceSoundBank::Current()) bank->Play(row, variant);
}

void RaceObject::ShowHit() {
    // Without a hit picture the state stays normal, so Collide goes on sounding at later contacts.
    if (normal_actor_ == nullptr || hit_state_ != kNormal || hit_actor_ == nullptr) return;
    normal_actor_->Hide();
    hit_actor_->Show();
    hit_state_ = kHit;
}

const HitMask* RaceObject::GetMask(int32_t /*frame*/) { return nullptr; }

bool RaceObject::Collide(Racer* vehicle, int32_t dx, int32_t dy, int32_t tile_left, int32_t tile_top) {
    if (vehicle == nullptr) return false;
    bool hit = false;
    if (shapes_[0] != nullptr) {
        // ShapeContact calls OnHit itself; a second call here would apply the effect twice.
        hit = ShapeContact(vehicle, dx, dy, tile_left, tile_top);
    } else {
        const HitMask* mine = GetMask(0);
        const HitMask* theirs = vehicle->GetMask(0);
        if (mine == nullptr || theirs == nullptr) return false;
        // A copy is shifted, so the car's own mask keeps its place for the next object tested.
        HitMask moved = *theirs;
        moved.x += dx;
        moved.y += dy;
        if (MaskOverlap(mine, &moved)) {
            OnHit(vehicle);
            hit = true;
        }
    }
    // The state is read after OnHit: an object that OnHit has just knocked over is no longer
    // normal and gets no sound here.
    if (hit && hit_state_ == kNormal && vehicle->Kind() != race_kinds::kComputerVehicle) {
        PlaySound(kind_, RaceSoundBank::kRandomVariant);
    }
    return hit;
}

bool RaceObject::ShapeHoldsFrontCorner(const HitShape& shape, Racer& vehicle, int32_t dx, int32_t dy,
                                       int32_t tile_left, int32_t tile_top) {
    const FrontCorners& corners = ContactPointsOf(vehicle.Heading());
    // From stage to tile coordinates: a picture left of 700, moved by 5 over a tile at 600, gives
    // 105, and the corner's own offset is added to that.
    const int32_t left = vehicle.PictureLeft() + dx - tile_left;
    const int32_t top = vehicle.PictureTop() + dy - tile_top;
    return shape.Contains(left + corners.a.x, top + corners.a.y) ||
           shape.Contains(left + corners.b.x, top + corners.b.y);
}

bool RaceObject::ShapeContact(Racer* vehicle, int32_t dx, int32_t dy, int32_t tile_left, int32_t tile_top) {
    if (vehicle == nullptr || shapes_[0] == nullptr) return false;
    if (!ShapeHoldsFrontCorner(*shapes_[0], *vehicle, dx, dy, tile_left, tile_top)) return false;
    OnHit(vehicle);
    return true;
}

// The qualified name reaches the free function; without it the call would find this member and
// recurse.
bool RaceObject::RectOverlap(const HitMask& a, const HitMask& b) { return vardo::RectOverlap(a, b); }
bool RaceObject::MaskOverlap(const HitMask* a, const HitMask* b) { return vardo::MaskOverlap(a, b); }

void RaceObject::RotateBy(int32_t px, int32_t py, bool clockwise) {
    if (normal_actor_ == nullptr) return;
    // The normal picture's left and top, turned; the hit picture follows.
    const int32_t left = normal_actor_->GetX();
    const int32_t top = normal_actor_->GetY();
    const TurnedPoint to = TurnAbout(px, py, left, top, clockwise ? 1 : -1);
    normal_actor_->MoveTo(to.x, to.y);
    // The hit picture takes the normal one's new corner and is not turned by itself, so the two
    // stay together. x_ and y_ are not changed here, and a later Place centres on those.
    if (hit_actor_ != nullptr) hit_actor_->MoveTo(to.x, to.y);
}

void RaceObject::RotateLeft(int32_t px, int32_t py) { RotateBy(px, py, false); }
void RaceObject::RotateRight(int32_t px, int32_t py) { RotateBy(px, py, true); }

void RaceObject::Place() {
    if (normal_actor_ != nullptr) {
        normal_actor_->CentreOn(x_, y_);
        if (hit_state_ == kNormal) {
            normal_actor_->Show();
        } else {
            normal_actor_->Hide();
        }
    }
    if (hit_actor_ != nullptr) {
        hit_actor_->CentreOn(x_, y_);
        if (hit_state_ == kHit) {
            hit_actor_->Show();
        } else {
            hit_actor_->Hide();
        }
    }
}

void RaceObject::ResetHit() {
    if (normal_actor_ != nullptr) normal_actor_->Show();
    if (hit_actor_ != nullptr) hit_actor_->Hide();
    hit_state_ = kNormal;
}

void RaceObject::SetHitState(int32_t state) {
    if (state != kNormal && state != kHit) return;
    hit_state_ = state;
    // The normal picture is hidden again only if a hit one can replace it, so the object does not
    // vanish.
    if (normal_actor_ != nullptr) normal_actor_->Show();
    if (state == kHit && hit_actor_ != nullptr) {
        if (normal_actor_ != nullptr) normal_actor_->Hide();
        hit_actor_->Show();
    }
}

void RaceObject::ShowNormal() {
    if (normal_actor_ != nullptr) normal_actor_->Show();
}

}  // namespace vardo
