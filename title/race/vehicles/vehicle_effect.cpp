/*
 * Shows whichever of nine sprites suits a car's heading and keeps the set placed around the car.
 * ShowAt turns the heading into an index and remembers it in current_, which HandleEvent uses to
 * tell the end of the showing clip from other events. Place moves the sprites and ShowAt does not,
 * so a moving car needs both calls.
 */
#include "title/race/vehicles/vehicle_effect.h"

#include "title/framework/proxies/media_proxies.h"
#include "title/framework/proxies/stage_proxy.h"
#include "title/race/objects/racer.h"

namespace vardo {
namespace {

constexpr VehicleEffect::Offset kSmokeAndFireOffsets[VehicleEffect::kSprites] = {
    {-102, 55}, {-93, 81}, {-80, 98}, {-62, 110}, {38, 114}, {64, 111}, {81, 101}, {98, 82}, {107, 57},
};
constexpr VehicleEffect::Offset kSkidOffsets[VehicleEffect::kSprites] = {
    {-102, 45}, {-93, 74}, {-80, 98}, {-62, 110}, {23, 114}, {64, 111}, {81, 101}, {98, 75}, {107, 47},
};
constexpr int16_t kStraightIndex = 4;

}  // namespace

VehicleEffect::VehicleEffect(Kind kind, std::string_view base_name, Racer* car, StageProxy* stage,
                             std::string_view suffix)
    : kind_(kind), car_(car), looping_(kind != kSkid) {
    for (int32_t i = 0; i < kSprites; ++i) {
        // Index 0 holds the sprite numbered 1, so sprites_[8] is made as "<base>9".
        sprites_[i] = std::make_unique<SpriteProxy>(SpriteName(base_name, i + 1, suffix), this, nullptr);
        sprites_[i]->SetLayer(kNewEffectLayer);
        if (stage != nullptr) stage->AdoptActor(sprites_[i].get());
    }
}

VehicleEffect::~VehicleEffect() = default;

// Integer division pairs the headings: 13 gives 8 - 5 / 2 = 6 and 21 gives 3 - 4 / 2 = 1. The
// result stays within 0 to 8 for any heading, which lets ShowAt index the array unchecked.
int16_t VehicleEffect::SpriteIndexOf(int32_t heading) {
    if (heading < 8 || heading > 24 || heading == 16) return kStraightIndex;
    // Two headings a sprite, from 8 and 9 (sprite 8) to 23 and 24 (sprite 0);
    // 16 stands alone.
    if (heading < 16) return static_cast<int16_t>(8 - (heading - 8) / 2);
    return static_cast<int16_t>(3 - (heading - 17) / 2);
}

VehicleEffect::Offset VehicleEffect::OffsetOf(Kind kind, int16_t index) {
    if (index < 0 || index >= kSprites) return {0, 0};
    return kind == kSkid ? kSkidOffsets[index] : kSmokeAndFireOffsets[index];
}

std::string VehicleEffect::SpriteName(std::string_view base_name, int32_t number, std::string_view suffix) {
    return std::string(base_name) + std::to_string(number) + std::string(suffix);
}

SpriteProxy* VehicleEffect::Sprite(int16_t index) const {
    return index >= 0 && index < kSprites ? sprites_[index].get() : nullptr;
}

void VehicleEffect::HideAll() {
    for (const std::unique_ptr<SpriteProxy>& sprite : sprites_) sprite->Hide();
}

void VehicleEffect::ShowAt(int32_t heading) {
    const int16_t index = SpriteIndexOf(heading);
    SpriteProxy& sprite = *sprites_[index];
    if (index == current_) {
        sprite.Show();
        // Without this test, repeated calls on one heading would keep throwing the clip back to
        // its start.
        if (!sprite.IsPlaying()) {
            sprite.Rewind();
            sprite.Play();
        }
        return;
    }
    current_ = index;
    HideAll();
    sprite.Show();
    sprite.Rewind();
    sprite.Play();
}

void VehicleEffect::Stop() {
    // With none current, the next ShowAt starts its clip afresh even on the same heading.
    current_ = kNone;
    for (const std::unique_ptr<SpriteProxy>& sprite : sprites_) {
        sprite->Hide();
        sprite->Stop();
    }
}

void VehicleEffect::SetLayer(int32_t layer) {
    for (const std::unique_ptr<SpriteProxy>& sprite : sprites_) sprite->SetLayer(layer);
}

void VehicleEffect::Place() {
    if (car_ == nullptr) return;
    const int32_t x = car_->CentreX();
    const int32_t y = car_->CentreY();
    // Hidden sprites move too, so whichever one ShowAt picks next is already in place.
    for (int16_t i = 0; i < kSprites; ++i) {
        const Offset offset = OffsetOf(kind_, i);
        sprites_[i]->MoveTo(x + offset.x, y + offset.y);
    }
}

bool VehicleEffect::HandleEvent(TitleEvent event, const NameRecord* source, const EventArgument& argument) {
    // Null for kNone, so before the first ShowAt and after Stop the event goes to the base class.
    SpriteProxy* current = Sprite(current_);
    if (event != TitleEvent::kMediaEnded || current == nullptr || !current->IsSource(source)) {
        return EventTarget::HandleEvent(event, source, argument);
    }
    if (looping_ && car_ != nullptr) {
        // The heading is read anew, so a car that turned during the clip goes on with another
        // sprite.
        ShowAt(car_->Heading());
    } else {
        // current_ keeps its index, so a later ShowAt on the same heading takes its short path.
        HideAll();
    }
    return true;
}

}  // namespace vardo
