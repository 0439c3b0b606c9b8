/*
 * Places the looping sprites of the pick-ups on the course and applies their effects to a car. The
 * constructor gives an object its kind, place and contact shapes; the contact test inherited from
 * RaceObject then calls the subclass's OnHit, which changes the car and plays the sound row of its
 * own kind.
 */
#include "title/race/objects/pickups.h"

#include <string>

#include "title/framework/proxies/media_proxies.h"
#include "title/framework/proxies/stage_proxy.h"
#include "title/race/objects/racer.h"

namespace vardo {
namespace {

constexpr int32_t kNitroBoost = 3;
constexpr int32_t kSuperNitroBoost = 6;
constexpr int32_t kTireHandling = 10;
constexpr int32_t kWrenchRepair = -20;

}  // namespace

Pickup::Pickup(RaceObjectKind kind, int32_t x, int32_t y, std::string_view sprite, StageProxy* stage) {
    SetKind(kind);
    SetPosition(x, y);
    SetShapes(PickupShapes());
    // Kind, position and shapes are already set, so a pick-up without a picture can still be
    // touched.
    if (sprite.empty()) return;
    // The sprite is given a pointer to events_, which is declared before sprite_ and so is built
    // before it and destroyed after it.
    sprite_ = std::make_unique<SpriteProxy>(sprite, &events_, nullptr);
    if (stage != nullptr) stage->AdoptActor(sprite_.get());
    sprite_->MoveTo(x, y);
    sprite_->SetLayer(kLayer);
    sprite_->Show();
    sprite_->Play();
}

Pickup::~Pickup() = default;

bool Pickup::SpriteEvents::HandleEvent(TitleEvent event, const NameRecord* source, const EventArgument& argument) {
    SpriteProxy* sprite = pickup_.sprite_.get();
    // Other events, and the ends of other clips, go on to the base handler.
    if (event != TitleEvent::kMediaEnded || sprite == nullptr || !sprite->IsSource(source)) {
        return EventTarget::HandleEvent(event, source, argument);
    }
    sprite->Rewind();
    sprite->Play();
    return true;
}

void NitroPickup::OnHit(Racer* vehicle) {
    if (vehicle == nullptr) return;
    vehicle->SetSpeed(vehicle->Speed() + kNitroBoost);
    PlaySound(Kind(), 0);
}

void SuperNitroPickup::OnHit(Racer* vehicle) {
    if (vehicle == nullptr) return;
    vehicle->SetSpeed(vehicle->Speed() + kSuperNitroBoost);
    PlaySound(Kind(), 0);
}

void TirePickup::OnHit(Racer* vehicle) {
    if (vehicle == nullptr) return;
    PlaySound(Kind(), 0);
    vehicle->SetHandling(vehicle->Handling() + kTireHandling);
}

void WrenchPickup::OnHit(Racer* vehicle) {
    if (vehicle == nullptr) return;
    PlaySound(Kind(), 0);
    vehicle->AddDamage(kWrenchRepair);
}

}  // namespace vardo
