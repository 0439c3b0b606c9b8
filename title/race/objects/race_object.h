#pragma once
// Anything on the course that a car can run into: the invisible zones laid
// over each tile, the obstacles, the pick-ups, and the cars themselves. At
// every step of a car's move its tile asks each of its objects whether the
// car touches it; the object answers and applies its own effect.
//
// An object tests contact in one of two ways: with its shape 0 (the test
// points of the car's two front corners, in the tile's coordinates), or,
// without one, with the masks of its picture and of the car's. Its
// pictures, when it has them, are a normal one and one it shows once hit
// (knocked over); its partner is the same obstacle in the other player's
// course.

#include <cstdint>

#include "title/race/base/race_kinds.h"
#include "title/race/collision/zone_shapes.h"

namespace vardo {

class ActorProxy;
class Racer;
struct HitMask;

class RaceObject {
public:
    static constexpr int32_t kNormal = 0;
    static constexpr int32_t kHit = 1;

    RaceObject() = default;
    // The shapes go with it; the pictures are the holder's.
    virtual ~RaceObject();
    RaceObject(const RaceObject&) = delete;
    RaceObject& operator=(const RaceObject&) = delete;

    // Hides the normal picture and shows the hit one, once: only while
    // normal and with both pictures.
    virtual void ShowHit();
    // The mask of the object's picture where it stands now; none here.
    virtual const HitMask* GetMask(int32_t frame);
    // The contact test against the car moved by (dx, dy), on a tile whose
    // top-left corner is (tile_left, tile_top), with its effect: with shape
    // 0 the shape test; without, the mask test and OnHit. A hit that leaves
    // the object normal plays a random variant of its kind's sound, unless
    // the computer drives the car.
    virtual bool Collide(Racer* vehicle, int32_t dx, int32_t dy, int32_t tile_left, int32_t tile_top);
    // Whether shape 0 holds one of the car's two test points; OnHit when it
    // does.
    virtual bool ShapeContact(Racer* vehicle, int32_t dx, int32_t dy, int32_t tile_left, int32_t tile_top);
    virtual bool RectOverlap(const HitMask& a, const HitMask& b);
    virtual bool MaskOverlap(const HitMask* a, const HitMask* b);
    // The effect of a contact; nothing here.
    virtual void OnHit(Racer* /*vehicle*/) {}
    // Both pictures turned one step of 11.25 degrees about the point,
    // counter-clockwise and clockwise on the screen; nothing without a
    // normal picture.
    virtual void RotateLeft(int32_t px, int32_t py);
    virtual void RotateRight(int32_t px, int32_t py);
    // Both pictures centred on the object's position, the one of its state
    // shown and the other hidden.
    virtual void Place();
    // Normal again: the normal picture shown, the hit one hidden.
    virtual void ResetHit();
    // Only 0 and 1 are taken.
    virtual void SetHitState(int32_t state);
    virtual int32_t GetHitState() const { return hit_state_; }

    // The normal picture shown.
    void ShowNormal();

    RaceObjectKind Kind() const { return kind_; }
    int32_t X() const { return x_; }
    int32_t Y() const { return y_; }
    const HitShape* Shape(int number) const { return shapes_[number].get(); }
    RaceObject* Partner() const { return partner_; }
    void SetPartner(RaceObject* partner) { partner_ = partner; }

    // Whether the shape holds the car's test point A or B (line 0 and 1 of
    // the car's contact points for its heading), for a car moved by (dx,
    // dy) over a tile at (tile_left, tile_top).
    static bool ShapeHoldsFrontCorner(const HitShape& shape, Racer& vehicle, int32_t dx, int32_t dy,
                                      int32_t tile_left, int32_t tile_top);

protected:
    void SetKind(RaceObjectKind kind) { kind_ = kind; }
    void SetShapes(ZoneShapes shapes) { shapes_ = std::move(shapes); }
    void SetPosition(int32_t x, int32_t y) {
        x_ = x;
        y_ = y;
    }
    void SetPictures(ActorProxy* normal, ActorProxy* hit) {
        normal_actor_ = normal;
        hit_actor_ = hit;
    }
    ActorProxy* NormalActor() const { return normal_actor_; }
    ActorProxy* HitActor() const { return hit_actor_; }
    void SetState(int32_t state) { hit_state_ = state; }
    // The race's sound bank plays the row and variant, when there is a bank.
    static void PlaySound(RaceObjectKind row, int32_t variant);

private:
    void RotateBy(int32_t px, int32_t py, bool clockwise);

    RaceObjectKind kind_ = race_kinds::kNone;
    int32_t hit_state_ = kNormal;
    int32_t x_ = 0;
    int32_t y_ = 0;
    ActorProxy* normal_actor_ = nullptr;
    ActorProxy* hit_actor_ = nullptr;
    ZoneShapes shapes_;
    RaceObject* partner_ = nullptr;
};

}  // namespace vardo
