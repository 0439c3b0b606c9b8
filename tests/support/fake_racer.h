/*
 * Answers the racer interface from public fields, so a test can set up the state a race object
 * reads and then look at what that object did to it. The position lives only in left and top: the
 * centre is worked out from them, and the mask is moved to them when it is asked for. Flags are
 * only ever raised here, while counters and lists grow with each call, so a test that reuses a
 * racer must clear them itself.
 */
#pragma once
// A racer of the test's own, for the tests of what meets a car (the race
// objects, the tiles, the course): its heading, picture, centre and mask
// are plain values the test sets, and what is done to it is kept.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "title/race/collision/hit_mask.h"
#include "title/race/objects/racer.h"

namespace vardo::test_support {

class FakeRacer final : public Racer {
public:
    explicit FakeRacer(RaceObjectKind kind = race_kinds::kKeyboardVehicle, int16_t player = 1) : player_(player) {
        SetKind(kind);
    }

    int16_t PlayerNumber() const override { return player_; }
    uint16_t Heading() const override { return heading; }
    // A value outside 12 to 20 is pulled to the nearer end, so 25 is stored as 20. A test writing
    // the field directly bypasses this.
    void SetHeading(int32_t value) override { heading = static_cast<uint16_t>(std::clamp(value, 12, 20)); }
    uint16_t Speed() const override { return speed; }
    void SetSpeed(int32_t value) override {
        // Unlike the heading, a speed out of range is dropped rather than clamped: 201 leaves the
        // old speed standing.
        if (value >= 0 && value <= 200) speed = static_cast<uint16_t>(value);
    }
    uint16_t Handling() const override { return handling; }
    void SetHandling(int32_t value) override { handling = static_cast<uint16_t>(value); }
    int32_t PictureLeft() override { return left; }
    int32_t PictureTop() override { return top; }
    // The picture is 180 x 180.
    int32_t CentreX() override { return left + 90; }
    int32_t CentreY() override { return top + 90; }
    void SetBounce(int32_t shape) override { bounces.push_back(shape); }
    // Damage stops at zero but has no upper limit: 5 with -8 added gives 0, not -3.
    void AddDamage(int32_t amount) override { damage = std::max(0, damage + amount); }
    // Takes the centre, not the corner: PlaceAt(100, 200) sets left to 10 and top to 110, and the
    // centre then reads 100, 200 again. MoveBy shifts the same corner but leaves no entry in
    // places.
    void PlaceAt(int32_t x, int32_t y) override {
        left = x - 90;
        top = y - 90;
        places.push_back({x, y});
    }
    void CountLap() override { ++laps; }
    bool IsFinished() const override { return finished; }
    CourseSpot GetCourseSpot() override { return spot; }
    void MoveBy(int32_t dx, int32_t dy) override {
        left += dx;
        top += dy;
    }
    void RefreshShadow() override { ++shadow_refreshes; }
    void SetTurning() override { turning = true; }
    void SetJumpPending() override { jump_pending = true; }
    void SetRamp(bool raised, int16_t step) override { ramps.push_back({raised, step}); }
    void StartLapWrap() override { lap_wrap = true; }
    void ShowRub() override { ++rubs; }
    bool LapWrapStarted() const override { return lap_wrap; }
    // The mask given, at the picture's left and top; none without one.
    const HitMask* GetMask(int32_t /*frame*/) override {
        if (!mask.HasBits()) return nullptr;
        // The position is refreshed only here, so a mask pointer kept across a move shows the old
        // place until the next call. The pointer is to this racer's own member and lives no longer
        // than it.
        mask.x = left;
        mask.y = top;
        return &mask;
    }
    // Kept as (steps, pivot): -1 counter-clockwise, 1 clockwise.
    void RotateLeft(int32_t px, int32_t py) override { turns.push_back({-1, px, py}); }
    // Both turns are only noted down; the heading stays as it was.
    void RotateRight(int32_t px, int32_t py) override { turns.push_back({1, px, py}); }

    struct Place {
        int32_t x;
        int32_t y;
        bool operator==(const Place&) const = default;
    };
    struct Turn {
        int steps;
        int32_t px;
        int32_t py;
        bool operator==(const Turn&) const = default;
    };
    struct Ramp {
        bool raised;
        int16_t step;
        bool operator==(const Ramp&) const = default;
    };

    uint16_t heading = 16;
    uint16_t speed = 0;
    uint16_t handling = 50;
    HitMask mask;
    int32_t left = 0;
    int32_t top = 0;
    int32_t damage = 0;
    int32_t laps = 0;
    bool finished = false;
    std::vector<int32_t> bounces;
    std::vector<Place> places;
    CourseSpot spot;
    int shadow_refreshes = 0;
    int rubs = 0;
    bool turning = false;
    bool jump_pending = false;
    bool lap_wrap = false;
    std::vector<Ramp> ramps;
    std::vector<Turn> turns;

private:
    int16_t player_;
};

}  // namespace vardo::test_support
