// "scr_8x21", the garage: the car turns in the 3D view the screen makes in
// front of the background (its background colour shows the background
// through), the upgrade buttons down the left, the monitor's button at the
// top right, the clipboard and the lift; the opening and the idle movies
// play over the middle. The monitor covers the middle: its frame, ten slots
// of a car picture's quarter with their statistics, the arrows and the load
// button. An upgrade panel shows its choices on the left, the points above
// the clipboard and the car's statistics on it.
#include <string>

#include "engine/actors/text/text_layout.h"
#include "sample/screen_assets.h"
#include "sample/title_builder.h"

namespace vardo::sample {
namespace {

// The four panels' choices down the panel background, each with its
// highlight, the sprite shown while the pointer is over it (beside the
// choices), its owned mark and, for the tires, its spoken name.
void AddGaragePanelRows(std::vector<AssetRow>& rows) {
    using enum test_support::AssetKind;
    struct Panel {
        const char* hotspot;
        const char* image;
        const char* mark;
        std::vector<const char*> hovers;
    };
    const Panel panels[] = {
        {"hsp_8x21_fuelinjector", "img_8x21_fuel", "img_8x21gg101all_FuelCheck_",
         {"mov_8x21_fuelinjector1", "mov_8x21_fuelinjector2", "mov_8x21_fuelinjector3"}},
        {"hsp_8x21_chassis", "img_8x21_chassis", "img_8x21gg101all_ChassisCheck_",
         {"mov_8x21_chassis1", "mov_8x21_chassis2", "mov_8x21_chassis3"}},
        {"hsp_8x21_shield", "img_8x21_shield", "img_8x21gg101all_ShieldCheck_",
         {"mov_8x21_shield1", "mov_8x21_shield2", "mov_8x21_shield3"}},
        {"hsp_8x21_tires", "img_8x21_tires", "img_8x21gg101all_TireCheck_",
         {"mov_8x21_normal", "mov_8x21_spiked", "mov_8x21_heavyduty", "mov_8x21_knobby"}},
    };
    for (const Panel& panel : panels) {
        for (size_t at = 0; at < panel.hovers.size(); ++at) {
            const std::string n = std::to_string(at + 1);
            const Rect place = GarageChoiceRect(static_cast<int>(at));
            rows.push_back({.kind = kHotspot, .name = panel.hotspot + n, .rect = place, .layer = 22});
            rows.push_back({.kind = kPicture, .name = panel.image + n, .rect = place, .layer = 166, .visible = false});
            rows.push_back({.kind = kPicture, .name = panel.mark + n,
                            .rect = {place.x + place.width - 30, place.y + 8, 24, 24}, .layer = 165,
                            .visible = false});
            rows.push_back({.kind = kSprite, .name = panel.hovers[at], .rect = {300, 90, 100, 100}, .layer = 165,
                            .visible = false});
        }
    }
    for (const char* name : {"snd_8x21sv935lang", "snd_8x21sv936lang", "snd_8x21sv937lang", "snd_8x21sv938lang"}) {
        rows.push_back({.kind = kSound, .name = name, .seconds = kGarageSpeechSeconds});
    }
}

}  // namespace

std::vector<AssetRow> GarageAssets() {
    using enum test_support::AssetKind;
    // Behind the view, which lies at 29000.
    constexpr int16_t kBackgroundLayer = 30000;
    constexpr int16_t kBehindLayer = 31000;
    constexpr Rect kMiddle(160, 100, 320, 240);
    // A text's box must be taller than the font's line and its margins.
    constexpr Size kStat(50, 30);

    std::vector<AssetRow> rows = {
        {.kind = kPicture, .name = "img_8x21gb001", .rect = titles::kStageRect, .layer = kBackgroundLayer,
         .visible = false},
        {.kind = kPicture, .name = "img_8x21_ClipBoardBack", .rect = {520, 300, 110, 150}, .layer = 200,
         .visible = false},
        {.kind = kPicture, .name = "img_8x21_Lift", .rect = {200, 380, 240, 40}, .layer = 200, .visible = false},
        {.kind = kPicture, .name = "img_8x21_lugStanding", .rect = {520, 160, 100, 120}, .layer = 200,
         .visible = false},
        {.kind = kMovie, .name = "mov_8x21_lugStanding", .rect = {520, 160, 100, 120}, .layer = 199,
         .visible = false},
        {.kind = kMovie, .name = "mov_8x21_lugSpinning", .rect = {520, 160, 100, 120}, .layer = 199,
         .visible = false},
        {.kind = kMovie, .name = "mov_8x21_opening", .rect = kMiddle, .layer = 150, .visible = false,
         .seconds = kGarageOpeningSeconds},
        {.kind = kMovie, .name = "mov_8x21_tweed", .rect = kMiddle, .layer = 150, .visible = false,
         .seconds = kGarageOpeningSeconds},
        {.kind = kMovie, .name = "mov_8x21_engine", .rect = {120, 420, 90, 50}, .layer = 200, .visible = false},
        {.kind = kMovie, .name = "mov_8x21_robot", .rect = {220, 420, 90, 50}, .layer = 200, .visible = false},
        {.kind = kMovie, .name = "mov_8x21_chassis", .rect = {320, 420, 90, 50}, .layer = 200, .visible = false},
        {.kind = kTimer, .name = "tmr_8x00_Recurrents", .period = 0.3},
        {.kind = kText, .name = "text_8x21_credits", .rect = {540, 100, 80, kStat.height}, .layer = 180,
         .visible = false, .horizontal = text_alignment::kCentre, .vertical = text_alignment::kTop, .max_length = 6},
        {.kind = kCanvas, .name = "cvs_8x21_TempCanvas", .rect = Rect(Point(0, 0), kGarageCarPicture),
         .layer = kBehindLayer},
        // The monitor.
        {.kind = kPicture, .name = "img_8x21_vvw", .rect = kGarageMonitorRect, .layer = 60, .visible = false},
        {.kind = kPicture, .name = "img_8x21_Hlite_VVW", .rect = {0, 0, 95, 65}, .layer = 55, .visible = false},
        {.kind = kPicture, .name = "img_8x21_Load_error", .rect = {240, 300, 160, 40}, .layer = 30, .visible = false},
        {.kind = kPicture, .name = "img_8x21_Load_depressed", .rect = kGarageLoadRect, .layer = 31,
         .visible = false},
        {.kind = kPicture, .name = "img_8x21_leftDepressed", .rect = kGarageLeftRect, .layer = 31, .visible = false},
        {.kind = kPicture, .name = "img_8x21_rightDepressed", .rect = kGarageRightRect, .layer = 31,
         .visible = false},
        {.kind = kSprite, .name = "spr_8x21aa009all_LeftArrowPulse", .rect = kGarageLeftRect, .layer = 32,
         .visible = false},
        {.kind = kSprite, .name = "spr_8x21aa011all_RightArrowPulse", .rect = kGarageRightRect, .layer = 32,
         .visible = false},
        {.kind = kSprite, .name = "mov_8x21_spinningDisk", .rect = {370, 350, 40, 40}, .layer = 32,
         .visible = false},
        {.kind = kSprite, .name = "mov_8x21_monitorStart", .rect = kGarageMonitorButtonRect, .layer = 102,
         .visible = false},
        {.kind = kSprite, .name = "mov_8x21_monitorLoop", .rect = kGarageMonitorButtonRect, .layer = 102,
         .visible = false},
        {.kind = kHotspot, .name = "hsp_8x21_cover", .rect = titles::kStageRect, .layer = 25},
        {.kind = kHotspot, .name = "hsp_8x21_clipboardCover", .rect = {520, 300, 110, 150}, .layer = 25},
        {.kind = kHotspot, .name = "hsp_8x21_left", .rect = kGarageLeftRect, .layer = 20},
        {.kind = kHotspot, .name = "hsp_8x21_right", .rect = kGarageRightRect, .layer = 20},
        {.kind = kHotspot, .name = "hsp_8x21_load", .rect = kGarageLoadRect, .layer = 20},
    };
    // A slot's thumbnail is the car picture shrunk to a quarter about its
    // middle on a canvas of the picture's size: the slot's window, a stage
    // of the thumbnail's size, shows that middle alone.
    const Point thumbnail_in_picture(3 * kGarageCarPicture.width / 8, 3 * kGarageCarPicture.height / 8);
    for (int slot = 0; slot < 10; ++slot) {
        const Rect place = GarageSlotRect(slot);
        const std::string n = std::to_string(slot);
        const std::string window = "stg_8x21_slot" + n;
        rows.push_back({.kind = kStage, .name = window, .rect = place, .layer = 50});
        rows.push_back({.kind = kCanvas, .name = "cvs_8x21_MonitorCanvas" + n,
                        .rect = Rect(Point(-thumbnail_in_picture.x, -thumbnail_in_picture.y), kGarageCarPicture),
                        .visible = false, .stage = window});
        rows.push_back({.kind = kPicture, .name = "img_8x21gg100all_noCar_" + n, .rect = place, .layer = 49,
                        .visible = false});
        rows.push_back({.kind = kHotspot, .name = "hsp_8x21_stage" + n, .rect = place, .layer = 20});
    }
    // The statistics: two by two under each slot, and the current car's
    // (10) and the previewed values side by side on the clipboard.
    const char* stats[] = {"durability", "acceleration", "topspeed", "handling"};
    for (int slot = 0; slot <= 10; ++slot) {
        for (int stat = 0; stat < 4; ++stat) {
            Rect box(525, 305 + kStat.height * stat, kStat.width, kStat.height);
            if (slot < 10) {
                const Rect place = GarageSlotRect(slot);
                box = Rect(place.x - 5 + kStat.width * (stat % 2), place.y + place.height + kStat.height * (stat / 2),
                           kStat.width, kStat.height);
            }
            rows.push_back({.kind = kText, .name = std::string("text_8x21_") + stats[stat] + std::to_string(slot),
                            .rect = box, .layer = 45, .visible = false, .horizontal = text_alignment::kCentre,
                            .vertical = text_alignment::kTop, .max_length = 6});
        }
    }
    for (int stat = 0; stat < 4; ++stat) {
        rows.push_back({.kind = kText, .name = std::string("text_8x21_UP") + stats[stat] + "10",
                        .rect = {575, 305 + kStat.height * stat, kStat.width, kStat.height}, .layer = 45,
                        .visible = false, .horizontal = text_alignment::kCentre, .vertical = text_alignment::kTop,
                        .max_length = 6});
    }

    // The upgrade panels: a background each on the left, the points in a
    // starburst above the clipboard; the circles around the turntable.
    for (const char* name : {"img_8x21_tiresBackground", "img_8x21_shieldBackground", "img_8x21_chassisBackground",
                             "img_8x21_fuelBackground"}) {
        rows.push_back({.kind = kPicture, .name = name, .rect = kGarageChoicesRect, .layer = 170, .visible = false});
    }
    rows.push_back({.kind = kPicture, .name = "img_8x21gg048all_starburst", .rect = {520, 40, 110, 100},
                    .layer = 186, .visible = false});
    rows.push_back({.kind = kPicture, .name = "img_8x21gg020lang_credits", .rect = {530, 92, 100, 36}, .layer = 184,
                    .visible = false});
    AddGaragePanelRows(rows);
    for (int circle = 1; circle <= 3; ++circle) {
        rows.push_back({.kind = kPicture, .name = "img_8x21_yellowCircle" + std::to_string(circle),
                        .rect = {180 + 90 * circle, 440, 30, 30}, .layer = 190, .visible = false});
    }

    // The main buttons, each with its highlight movie, its spoken name and
    // (the upgrades') its click sound.
    struct Member {
        const char* hotspot;
        const char* rollover;
        const char* speech;
        const char* click;
        Rect rect;
    };
    const Member members[] = {
        {"hsp_8x21_monitor", "mov_8x21_MonitorHlite", "snd_8x21sv_015", "snd_8x21_MonitorClick",
         kGarageMonitorButtonRect},
        {"hsp_8x21_fuelinjector", "mov_8x21_fuelHlite", "snd_8x21sv920lang", "snd_8x21_Fuel", GarageUpgradeRect(0)},
        {"hsp_8x21_chassis", "mov_8x21_chassisHlite", "snd_8x21sv923lang", "snd_8x21_Chassis", GarageUpgradeRect(1)},
        {"hsp_8x21_shield", "mov_8x21_shieldHlite", "snd_8x21sv922lang", "snd_8x21_Shields", GarageUpgradeRect(2)},
        {"hsp_8x21_tires", "mov_8x21_tiresHlite", "snd_8x21sv921lang", "snd_8x21_Tires", GarageUpgradeRect(3)},
    };
    for (const Member& member : members) {
        rows.push_back({.kind = kHotspot, .name = member.hotspot, .rect = member.rect, .layer = 100});
        rows.push_back({.kind = kMovie, .name = member.rollover, .rect = member.rect, .layer = 101, .visible = false,
                        .seconds = 0.5});
        rows.push_back({.kind = kSound, .name = member.speech, .seconds = kGarageSpeechSeconds});
        rows.push_back({.kind = kSound, .name = member.click, .seconds = kGarageClickSeconds});
    }
    // The panels' OK and no buttons, in front of the panel's cover.
    rows.push_back({.kind = kHotspot, .name = "hsp_8x21_ok", .rect = kGarageOkRect, .layer = 22});
    rows.push_back({.kind = kHotspot, .name = "hsp_8x21_noway", .rect = kGarageNoRect, .layer = 22});
    rows.push_back({.kind = kPicture, .name = "img_8x21_okHlite", .rect = kGarageOkRect, .layer = 160,
                    .visible = false});
    rows.push_back({.kind = kPicture, .name = "img_8x21_noWayHlite", .rect = kGarageNoRect, .layer = 160,
                    .visible = false});

    for (const char* name : {"mov_8x21_rec36", "mov_8x21_rec37", "mov_8x21_rec38", "mov_8x21_rec41", "mov_8x21_rec42",
                             "mov_8x21_rec43"}) {
        rows.push_back({.kind = kMovie, .name = name, .rect = {20, 400, 90, 70}, .layer = 160, .visible = false});
    }
    for (const char* name : {"snd_8x21sa001all", "snd_8x21sa002all", "snd_8x21sb001all"}) {
        rows.push_back({.kind = kSound, .name = name, .seconds = 5.0});
    }
    for (const char* name : {"snd_8x21sv001", "snd_8x21sv006", "snd_8x21sv007", "snd_8x21sv008", "snd_8x21sv009",
                             "snd_8x21sv010", "snd_8x21sv_016", "snd_8x21sv_102", "snd_8x21sv_103", "snd_8x21sv_110",
                             "snd_8x21sv_111", "snd_8x21sv_100", "snd_8x21sv930lang", "snd_8x21sv931lang",
                             "snd_8x21sv932lang", "snd_8x21sv933lang", "snd_8x21sv934lang"}) {
        rows.push_back({.kind = kSound, .name = name, .seconds = kGarageSpeechSeconds});
    }
    for (const char* name : {"snd_8x21_CarClick", "snd_8x21_Arrow", "snd_8x21_Ok", "snd_8x21_NoWay"}) {
        rows.push_back({.kind = kSound, .name = name, .seconds = kGarageClickSeconds});
    }
    return rows;
}

}  // namespace vardo::sample
