#pragma once
// A set of nine directional sprites that follows a car: its smoke, its
// fire or its skid marks. Sprite i (0 to 8) serves a range of headings
// (8 and 9 sprite 8, down to 23 and 24 sprite 0; 16 and any heading
// outside 8 to 24 sprite 4), each placed at its own offset from the car's
// centre. One of them shows at a time. Smoke and fire loop while shown;
// skid marks show once and hide at their clip's end.
//
// The sprites ("<base><i>" or "<base><i><suffix>", i from 1) are the
// effect's own, made at the new effects' layer and handed to the course's
// stage; their events come to the effect.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "title/framework/base/event_target.h"

namespace vardo {

class Racer;
class SpriteProxy;
class StageProxy;

class VehicleEffect final : public EventTarget {
public:
    enum Kind : int16_t { kSmoke = 0, kFire = 1, kSkid = 2 };
    static constexpr int32_t kSprites = 9;
    static constexpr int16_t kNone = -1;
    // Where new effect sprites are made, before a set takes its own layer.
    static constexpr int32_t kNewEffectLayer = 28005;

    struct Offset {
        int32_t x;
        int32_t y;
        bool operator==(const Offset&) const = default;
    };

    // The car is not owned; the stage may be none.
    VehicleEffect(Kind kind, std::string_view base_name, Racer* car, StageProxy* stage, std::string_view suffix = {});
    ~VehicleEffect() override;
    VehicleEffect(const VehicleEffect&) = delete;
    VehicleEffect& operator=(const VehicleEffect&) = delete;

    static int16_t SpriteIndexOf(int32_t heading);
    // The offset of the sprite from the car's centre: smoke and fire share
    // a table, skid marks have their own.
    static Offset OffsetOf(Kind kind, int16_t index);
    // "<base><number>" or "<base><number><suffix>".
    static std::string SpriteName(std::string_view base_name, int32_t number, std::string_view suffix);

    // The sprite of the heading shown; played from its first frame unless it
    // is the one showing and still playing. Another heading's sprite hides
    // the rest first.
    void ShowAt(int32_t heading);
    // None current; all nine hidden and stopped.
    void Stop();
    void SetLayer(int32_t layer);
    // All nine at their offsets from the car's centre.
    void Place();
    void SetLooping(bool looping) { looping_ = looping; }

    int16_t CurrentIndex() const { return current_; }
    bool Looping() const { return looping_; }
    SpriteProxy* Sprite(int16_t index) const;

    // The current sprite's end: shown again (looping) or all hidden.
    bool HandleEvent(TitleEvent event, const NameRecord* source, const EventArgument& argument) override;

private:
    void HideAll();

    Kind kind_;
    Racer* car_;
    std::array<std::unique_ptr<SpriteProxy>, kSprites> sprites_;
    int16_t current_ = kNone;
    bool looping_ = true;
};

}  // namespace vardo
