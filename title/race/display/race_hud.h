#pragma once
// The dashboard of one human racer, from the race's own actors, named by a
// prefix ("overlay_" for player 1, "overlay2_" for player 2): the panel,
// the lap, the race time and the speed as texts, the speed on a dial of
// eight pictures, a small dial that spins, and the damage as a bar of 43
// places: blue dots from the right for the damage taken, the places left
// yellow when the car is half gone, red when it is nearly gone. The HUD
// only places, shows and hides its actors.

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

#include "title/race/objects/race_referee.h"

namespace vardo {

class ImageProxy;
class SpriteProxy;
class TextProxy;

// What the HUD shows of its car.
struct HudReading {
    int16_t lap = 1;
    RaceClock clock;
    uint16_t speed = 0;
    uint16_t top_speed = 0;
    uint16_t damage = 0;
    uint16_t durability = 0;
};

class RaceHud {
public:
    static constexpr int kBlueDots = 43;
    static constexpr int kYellowDots = 28;
    static constexpr int kRedDots = 14;
    static constexpr int kDials = 8;
    // Neighbouring dots of one colour lie this far apart.
    static constexpr int32_t kDotSpacing = 5;

    // Binds its actors (without owner or holder: the HUD deletes them) and
    // places the texts and the dots from where they were authored.
    explicit RaceHud(std::string_view prefix);
    virtual ~RaceHud();
    RaceHud(const RaceHud&) = delete;
    RaceHud& operator=(const RaceHud&) = delete;

    void Update(const HudReading& car);
    void SetLap(int32_t lap);
    void SetTime(const RaceClock& clock);
    void SetSpeed(int32_t speed);
    // The panel, the texts, the small dial and dial 1; the dots stay hidden.
    void Show();

    // The dial picture (1 to 8) of the speed against the top speed.
    static int DialOf(uint16_t speed, uint16_t top_speed);
    // The blue dots (0 to 43) of the damage against the durability.
    static int BlueDotsOf(uint16_t damage, uint16_t durability);

private:
    // Dot number 1 to count of a colour's list, which runs from the highest
    // number down.
    template <size_t N>
    static ImageProxy& Dot(std::array<std::unique_ptr<ImageProxy>, N>& dots, int number) {
        return *dots[N - static_cast<size_t>(number)];
    }
    void ShowDamage(uint16_t damage, uint16_t durability);

    std::unique_ptr<ImageProxy> panel_;
    std::unique_ptr<TextProxy> lap_text_;
    std::unique_ptr<TextProxy> time_text_;
    std::unique_ptr<TextProxy> speed_text_;
    int16_t lap_ = 0;
    int16_t speed_ = 0;
    std::array<std::unique_ptr<ImageProxy>, kBlueDots> blue_dots_;
    std::array<std::unique_ptr<ImageProxy>, kYellowDots> yellow_dots_;
    std::array<std::unique_ptr<ImageProxy>, kRedDots> red_dots_;
    std::array<std::unique_ptr<ImageProxy>, kDials> dials_;
    std::unique_ptr<SpriteProxy> small_dial_;
};

}  // namespace vardo
