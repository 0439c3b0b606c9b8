/*
 * Turns a car's readings into what the dashboard shows. The constructor binds the actors and
 * shifts the texts and dots from their authored places; after that only texts, visibility and the
 * small dial's playing change. Update passes the readings to the setters, then picks one dial and
 * the damage dots afresh, hiding the old ones first. DialOf and BlueDotsOf hold the arithmetic and
 * touch no actor.
 */
#include "title/race/display/race_hud.h"

#include <cstdio>
#include <string>

#include "title/framework/proxies/media_proxies.h"
#include "title/framework/proxies/text_proxy.h"
#include "title/framework/proxies/visual_proxies.h"

namespace vardo {
namespace {

// The text actor's alignment setting, and its value for left.
constexpr int16_t kAlignLeft = 604;
// Above the top speed by more than this, the boost's last dial.
constexpr int32_t kBoostMargin = 20;
// Fewer blue dots than these leave the other places empty; more than the
// second fill them red, from the first on yellow.
constexpr int kYellowFrom = 15;
constexpr int kRedAbove = 28;

std::string Named(std::string_view prefix, std::string_view name) { return std::string(prefix) + std::string(name); }

template <size_t N>
void BindDots(std::array<std::unique_ptr<ImageProxy>, N>& dots, std::string_view prefix, char colour) {
    // Listed from the highest number down.
    for (size_t i = 0; i < N; ++i) {
        // Entry 0 gets the highest number: of the 43 blue dots it is "bdot43" and the last entry
        // is "bdot01". Dot() relies on this order.
        const int number = static_cast<int>(N - i);
        char name[16];
        std::snprintf(name, sizeof name, "%cdot%02d", colour, number);
        dots[i] = std::make_unique<ImageProxy>(Named(prefix, name), nullptr, nullptr);
    }
}

template <size_t N>
void SpreadDots(std::array<std::unique_ptr<ImageProxy>, N>& dots) {
    for (size_t i = 0; i < N; ++i) {
        const auto number = static_cast<int32_t>(N - i);
        // The shift is relative, so it must run only once: dot 1 stays where it was bound and blue
        // dot 43 moves 5 * 42 = 210 to the right.
        dots[i]->MoveBy(RaceHud::kDotSpacing * (number - 1), 0);
    }
}

template <size_t N>
void HideAll(std::array<std::unique_ptr<ImageProxy>, N>& images) {
    for (std::unique_ptr<ImageProxy>& image : images) image->Hide();
}

}  // namespace

RaceHud::RaceHud(std::string_view prefix)
    : panel_(std::make_unique<ImageProxy>(Named(prefix, "image"), nullptr, nullptr)),
      lap_text_(std::make_unique<TextProxy>(Named(prefix, "lapText"), nullptr, nullptr)),
      time_text_(std::make_unique<TextProxy>(Named(prefix, "timeText"), nullptr, nullptr)),
      speed_text_(std::make_unique<TextProxy>(Named(prefix, "speedText"), nullptr, nullptr)) {
    BindDots(blue_dots_, prefix, 'b');
    BindDots(yellow_dots_, prefix, 'y');
    BindDots(red_dots_, prefix, 'r');
    small_dial_ = std::make_unique<SpriteProxy>(Named(prefix, "smalldial"), nullptr, nullptr);

    lap_text_->MoveBy(0, -2);
    time_text_->MoveBy(-6, -2);
    speed_text_->MoveBy(-6, -11);
    for (int i = 0; i < kDials; ++i) {
        dials_[static_cast<size_t>(i)] =
            std::make_unique<ImageProxy>(Named(prefix, "bigdial" + std::to_string(i + 1)), nullptr, nullptr);
    }
    SpreadDots(blue_dots_);
    SpreadDots(yellow_dots_);
    SpreadDots(red_dots_);
    SetLap(1);
    // The authored title's first time reads with a colon before the tenths.
    time_text_->SetText("00:00:0");
    time_text_->SetSetting603(kAlignLeft);
    // Adds to the earlier shift of -6, leaving the time text 4 to the right of its authored place.
    time_text_->MoveBy(10, 0);
    SetSpeed(0);
}

RaceHud::~RaceHud() = default;

void RaceHud::SetLap(int32_t lap) {
    lap_ = static_cast<int16_t>(lap);
    lap_text_->SetText(std::to_string(lap));
}

void RaceHud::SetTime(const RaceClock& clock) {
    char text[48];
    std::snprintf(text, sizeof text, "%02u:%02u.%u", static_cast<unsigned>(clock.minutes),
                  static_cast<unsigned>(clock.seconds), static_cast<unsigned>(clock.tenths));
    time_text_->SetText(text);
}

void RaceHud::SetSpeed(int32_t speed) {
    speed_ = static_cast<int16_t>(speed);
    char text[16];
    std::snprintf(text, sizeof text, "%03d", static_cast<int>(speed_));
    speed_text_->SetText(text);
}

void RaceHud::Show() {
    panel_->Show();
    lap_text_->Show();
    time_text_->Show();
    speed_text_->Show();
    small_dial_->Show();
    HideAll(dials_);
    dials_[0]->Show();
}

int RaceHud::DialOf(uint16_t speed, uint16_t top_speed) {
    if (speed == 0) return 1;
    // With a top speed of 200, speeds of 201 to 220 give dial 7 and 221 gives dial 8.
    if (speed > top_speed) return speed > top_speed + kBoostMargin ? 8 : 7;
    // The quarter is rounded down: for a top speed of 203 it is 50, so 49 gives dial 2, 50 gives
    // dial 3, and 200 to 203 fall through to dial 6.
    const int quarter = top_speed / 4;
    for (int dial = 2; dial <= 5; ++dial) {
        if (speed < (dial - 1) * quarter) return dial;
    }
    return 6;
}

int RaceHud::BlueDotsOf(uint16_t damage, uint16_t durability) {
    if (damage == 0) return 0;
    // Tested before the division, so a durability of 0 with some damage fills the bar instead of
    // dividing by zero.
    if (damage >= durability) return kBlueDots;
    // The fraction is dropped: 50 of 100 gives 21.5 and so 21 dots, while 1 of 100 gives none and
    // leaves the whole bar hidden.
    return static_cast<int>(damage / (durability * (1.0 / kBlueDots)));
}

void RaceHud::ShowDamage(uint16_t damage, uint16_t durability) {
    HideAll(blue_dots_);
    HideAll(yellow_dots_);
    HideAll(red_dots_);
    const int blue = BlueDotsOf(damage, durability);
    if (blue == 0) return;
    // The first blue dots of the list are the right-most places.
    for (int i = 0; i < blue; ++i) blue_dots_[static_cast<size_t>(i)]->Show();
    // The thresholds keep the rest within the smaller lists: 15 blue dots leave 28, the size of
    // the yellow list, and 29 leave 14, the size of the red one. Dot() does not test its number,
    // so thresholds and list sizes must change together.
    const int rest = kBlueDots - blue;
    if (blue > kRedAbove) {
        for (int number = 1; number <= rest; ++number) Dot(red_dots_, number).Show();
    } else if (blue >= kYellowFrom) {
        for (int number = 1; number <= rest; ++number) Dot(yellow_dots_, number).Show();
    }
}

void RaceHud::Update(const HudReading& car) {
    SetLap(car.lap);
    SetTime(car.clock);
    SetSpeed(car.speed);
    // A dial still playing is left alone; rewinding it at every update would keep it from running
    // through.
    if (!small_dial_->IsPlaying()) {
        small_dial_->Rewind();
        small_dial_->Play();
    }
    HideAll(dials_);
    dials_[static_cast<size_t>(DialOf(car.speed, car.top_speed) - 1)]->Show();
    ShowDamage(car.damage, car.durability);
}

}  // namespace vardo
