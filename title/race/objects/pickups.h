#pragma once
// The pick-ups scattered over a course, each an animated sprite that loops
// over the contact square (418, 418, 64, 64) of its tile: a nitro (+3
// speed), a super nitro (+6), a tire (+10 handling) and a wrench (20 less
// damage, not below 0), each with its sound. A pick-up is never used up:
// every sub-step of a car's move with a front corner in its square takes
// it again.

#include <cstdint>
#include <memory>
#include <string_view>

#include "title/framework/base/event_target.h"
#include "title/race/objects/race_object.h"

namespace vardo {

class SpriteProxy;
class StageProxy;

class Pickup : public RaceObject {
public:
    static constexpr int16_t kLayer = 28020;
    // Where its square lies on its tile.
    static constexpr int32_t kSquareOffset = 418;

    ~Pickup() override;

    // None without a sprite.
    SpriteProxy* Sprite() const { return sprite_.get(); }

protected:
    // The sprite of the name (none for an empty one) is the pick-up's own;
    // handed to the course's stage when there is one, it goes to (x, y), its
    // top-left corner, at the pick-ups' layer, shown and playing.
    Pickup(RaceObjectKind kind, int32_t x, int32_t y, std::string_view sprite, StageProxy* stage);

private:
    // Its sprite's clip ended: back to the first frame, and again.
    class SpriteEvents final : public EventTarget {
    public:
        explicit SpriteEvents(Pickup& pickup) : pickup_(pickup) {}
        bool HandleEvent(TitleEvent event, const NameRecord* source, const EventArgument& argument) override;

    private:
        Pickup& pickup_;
    };

    SpriteEvents events_{*this};
    std::unique_ptr<SpriteProxy> sprite_;
};

class NitroPickup final : public Pickup {
public:
    NitroPickup(int32_t x, int32_t y, std::string_view sprite, StageProxy* stage)
        : Pickup(race_kinds::kNitro, x, y, sprite, stage) {}
    // 3 faster, not past the car's limit.
    void OnHit(Racer* vehicle) override;
};

class SuperNitroPickup final : public Pickup {
public:
    SuperNitroPickup(int32_t x, int32_t y, std::string_view sprite, StageProxy* stage)
        : Pickup(race_kinds::kSuperNitro, x, y, sprite, stage) {}
    void OnHit(Racer* vehicle) override;
};

class TirePickup final : public Pickup {
public:
    TirePickup(int32_t x, int32_t y, std::string_view sprite, StageProxy* stage)
        : Pickup(race_kinds::kTire, x, y, sprite, stage) {}
    // Its sound, then 10 more handling.
    void OnHit(Racer* vehicle) override;
};

class WrenchPickup final : public Pickup {
public:
    WrenchPickup(int32_t x, int32_t y, std::string_view sprite, StageProxy* stage)
        : Pickup(race_kinds::kWrench, x, y, sprite, stage) {}
    // Its sound, then 20 less damage.
    void OnHit(Racer* vehicle) override;
};

}  // namespace vardo
