#pragma once
// The garage's four upgrade panels (tires, shields, chassis, fuel injector):
// their choices, and what the garage holds while one is open. A choice is a
// (code, level) pair: codes 0 fuel injector, 1 chassis and 2 shields with
// levels 1 to 3, or a tire set 41, 42, 43 or 74. A panel's id is the code
// of its kind; the tires' is 3.

#include <array>
#include <cstdint>

namespace vardo {

class Button;
class ButtonGroup;
class ImageProxy;
class SoundProxy;
class SpriteProxy;

enum UpgradeCode : int16_t { kFuelInjectorCode = 0, kChassisCode = 1, kShieldsCode = 2 };
// What a choice gets: bought next, or refused for one of three reasons.
enum class UpgradeAnswer { kAccepted, kAlreadyOwned, kOutOfOrder, kShortOfPoints };

inline constexpr int16_t kUpgradeCost = 4;
inline constexpr int16_t kTopUpgradeLevel = 3;

struct UpgradeChoiceNames {
    const char* hotspot;
    const char* image;  // the button's highlight
    const char* hover;  // the sprite shown while the pointer is over it
    const char* speech;  // none for the levels
    const char* owned_mark;
    int16_t code;
    int16_t level;
};

struct UpgradePanelNames {
    int choice_count;
    std::array<UpgradeChoiceNames, 4> choices;
};

// By panel id: fuel injector, chassis, shields, tires.
inline constexpr std::array<UpgradePanelNames, 4> kUpgradePanels = {{
    {3,
     {{{"hsp_8x21_fuelinjector1", "img_8x21_fuel1", "mov_8x21_fuelinjector1", nullptr,
        "img_8x21gg101all_FuelCheck_1", kFuelInjectorCode, 1},
       {"hsp_8x21_fuelinjector2", "img_8x21_fuel2", "mov_8x21_fuelinjector2", nullptr,
        "img_8x21gg101all_FuelCheck_2", kFuelInjectorCode, 2},
       {"hsp_8x21_fuelinjector3", "img_8x21_fuel3", "mov_8x21_fuelinjector3", nullptr,
        "img_8x21gg101all_FuelCheck_3", kFuelInjectorCode, 3},
       {}}}},
    {3,
     {{{"hsp_8x21_chassis1", "img_8x21_chassis1", "mov_8x21_chassis1", nullptr, "img_8x21gg101all_ChassisCheck_1",
        kChassisCode, 1},
       {"hsp_8x21_chassis2", "img_8x21_chassis2", "mov_8x21_chassis2", nullptr, "img_8x21gg101all_ChassisCheck_2",
        kChassisCode, 2},
       {"hsp_8x21_chassis3", "img_8x21_chassis3", "mov_8x21_chassis3", nullptr, "img_8x21gg101all_ChassisCheck_3",
        kChassisCode, 3},
       {}}}},
    {3,
     {{{"hsp_8x21_shield1", "img_8x21_shield1", "mov_8x21_shield1", nullptr, "img_8x21gg101all_ShieldCheck_1",
        kShieldsCode, 1},
       {"hsp_8x21_shield2", "img_8x21_shield2", "mov_8x21_shield2", nullptr, "img_8x21gg101all_ShieldCheck_2",
        kShieldsCode, 2},
       {"hsp_8x21_shield3", "img_8x21_shield3", "mov_8x21_shield3", nullptr, "img_8x21gg101all_ShieldCheck_3",
        kShieldsCode, 3},
       {}}}},
    {4,
     {{{"hsp_8x21_tires1", "img_8x21_tires1", "mov_8x21_normal", "snd_8x21sv935lang", "img_8x21gg101all_TireCheck_1",
        43, 0},
       {"hsp_8x21_tires2", "img_8x21_tires2", "mov_8x21_spiked", "snd_8x21sv936lang", "img_8x21gg101all_TireCheck_2",
        74, 0},
       {"hsp_8x21_tires3", "img_8x21_tires3", "mov_8x21_heavyduty", "snd_8x21sv937lang",
        "img_8x21gg101all_TireCheck_3", 42, 0},
       {"hsp_8x21_tires4", "img_8x21_tires4", "mov_8x21_knobby", "snd_8x21sv938lang", "img_8x21gg101all_TireCheck_4",
        41, 0}}}},
}};

// The panel of a choice's code.
constexpr int32_t UpgradePanelOf(int16_t code) { return code >= kFuelInjectorCode && code <= kShieldsCode ? code : 3; }

// The choice under way.
struct UpgradeChoice {
    int16_t code = -1;
    int16_t level = 0;
    int32_t previous_tire = 0;  // the tire set to put back when the choice is undone
    bool accepted = false;
    bool choosing = false;
};

// The proxies of one panel, by choice.
struct UpgradePanel {
    ButtonGroup* group = nullptr;
    std::array<Button*, 4> choices{};
    std::array<SpriteProxy*, 4> hovers{};
    std::array<ImageProxy*, 4> owned_marks{};
};

}  // namespace vardo
