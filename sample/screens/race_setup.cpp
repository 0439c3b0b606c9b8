// "scr_8x12", the race setup: the arch over the stage, the two sign boards
// in the middle (each sprite's sequence 1200 runs forward, 1201 back), the
// mode buttons on the mode board, the two track windows with their names,
// highlights and page arrows and the laps below them on the track board;
// the racers' car windows and statistics, the car arrows and the
// opponent's portrait for the racers; the OK sprite and its three buttons
// (OK, the track's OK, the thumb) on the right; the black picture that
// covers the stage while a car's pictures are rendered.
#include <string>

#include "engine/actors/text/text_layout.h"

#include "sample/cars.h"
#include "sample/screen_assets.h"
#include "sample/title_builder.h"
#include "title/tracks/race_setup_screen.h"
#include "title/tracks/racer_choice.h"

namespace vardo::sample {

std::vector<AssetRow> RaceSetupAssets() {
    using enum test_support::AssetKind;
    using S = RaceSetupScreen;
    constexpr Rect kSign(150, 60, 340, 260);
    constexpr Rect kOk = kRaceSetupOkRect;
    const auto text = [](const char* name, Rect rect, bool visible) {
        return AssetRow{.kind = kText, .name = name, .rect = rect, .layer = 40, .visible = visible,
                        .horizontal = text_alignment::kCentre, .vertical = text_alignment::kTop,
                        .max_length = static_cast<uint16_t>(S::kLongestName)};
    };
    // The name field takes the backspace too; the laps show 3 until they
    // change.
    AssetRow name_field = text(S::kNameFieldName, {170, 300, 300, 30}, false);
    name_field.keys = {8};
    AssetRow lap_text = text(S::kLapTextName, {296, 236, 48, 30}, false);
    lap_text.text = "3";
    std::vector<AssetRow> rows = {
        {.kind = kPicture, .name = S::kBackgroundName, .rect = titles::kStageRect, .layer = 100, .visible = false},
        {.kind = kPicture, .name = S::kBlackBackgroundName, .rect = titles::kStageRect, .layer = 20, .visible = false,
         .opaque = true, .picture = PixelGrid(titles::kStageRect.width, titles::kStageRect.height, 0)},
        {.kind = kPicture, .name = S::kLeftOverlayName, .rect = {0, 60, 40, 360}, .layer = 90, .visible = false},
        {.kind = kSprite, .name = S::kModeSignName, .rect = kSign, .layer = 80, .visible = false},
        {.kind = kSprite, .name = S::kTrackSignName, .rect = kSign, .layer = 80, .visible = false},
        {.kind = kPicture, .name = S::kOneRacerBoxName, .rect = {214, 56, 212, 34}, .layer = 85, .visible = false},
        {.kind = kPicture, .name = S::kTwoRacerBoxName, .rect = {104, 56, 432, 34}, .layer = 85, .visible = false},
        {.kind = kPicture, .name = S::kFourArrowsName, .rect = {40, 440, 560, 30}, .layer = 75, .visible = false},
        {.kind = kPicture, .name = S::kTwoArrowsName, .rect = {40, 440, 280, 30}, .layer = 75, .visible = false},
        {.kind = kPicture, .name = S::kNamePromptPictureName, .rect = {170, 270, 300, 30}, .layer = 45,
         .visible = false},
        {.kind = kPicture, .name = S::kOkSignName, .rect = kRaceSetupOkSignRect, .layer = 50, .visible = false},
        {.kind = kSprite, .name = S::kOkSpriteName, .rect = kOk, .layer = 50, .visible = false},
        {.kind = kPicture, .name = S::kNoTrackName, .rect = kRaceSetupWindowRects[1], .layer = 56, .visible = false},
        {.kind = kPicture, .name = S::kTrackHighlightNames[0], .rect = kRaceSetupTrackHighlightRects[0], .layer = 58,
         .visible = false},
        {.kind = kPicture, .name = S::kTrackHighlightNames[1], .rect = kRaceSetupTrackHighlightRects[1], .layer = 58,
         .visible = false},
        {.kind = kCanvas, .name = S::kWindowNames[0], .rect = kRaceSetupWindowRects[0], .layer = 55, .visible = false},
        {.kind = kCanvas, .name = S::kWindowNames[1], .rect = kRaceSetupWindowRects[1], .layer = 55, .visible = false},
        // The car windows take their car picture's size as it loads.
        {.kind = kCanvas, .name = RacerChoiceActors::kCarWindowNames[0], .rect = {64, 211, kCarPictureWidth,
         kCarPictureHeight}, .layer = 55, .visible = false},
        {.kind = kCanvas, .name = RacerChoiceActors::kCarWindowNames[1], .rect = {320, 211, kCarPictureWidth,
         kCarPictureHeight}, .layer = 55, .visible = false},
        text(S::kArchNames[0], {223, 20, 194, 30}, false),
        text(S::kArchNames[1], {333, 20, 194, 30}, false),
        text(S::kFirstSignName, {170, 230, 300, 30}, false),
        name_field,
        lap_text,
        text(S::kTrackNameNames[0], {168, 175, 148, 28}, false),
        text(S::kTrackNameNames[1], {326, 175, 148, 28}, false),
        {.kind = kTimer, .name = S::kCursorTimerName, .period = 0.25, .ticks = 4},
    };
    // Each racer's stats in a row below its car arrows, over the foot of
    // its car window; a box a line of the font high, or the line is not
    // drawn.
    for (int column = 0; column < 2; ++column) {
        for (int stat = 0; stat < 4; ++stat) {
            rows.push_back(text(RacerChoiceActors::kStatNames[column][stat],
                                {64 + 256 * column + 60 * stat, 438, 56, 30}, false));
        }
    }
    for (const char* name : S::kPortraitNames) {
        rows.push_back({.kind = kPicture, .name = name, .rect = {470, 96, 120, 110}, .layer = 52, .visible = false});
    }
    // The buttons: the mode board's, the track board's, the car arrows, the
    // laps and the three on the OK sprite's side.
    const Rect places[] = {
        kOk,                      // OK
        {548, 300, 80, 44},       // the track's OK
        kRaceSetupWindowRects[0], // track 1
        kRaceSetupWindowRects[1], // track 2
        {178, 206, 48, 28},       // page left
        {416, 206, 48, 28},       // page right
        kRaceSetupTimeTrialRect,  // time trial
        {220, 164, 200, 44},      // two players
        {220, 218, 200, 44},      // versus
        {64, 400, 60, 34},        // first car left
        {244, 400, 60, 34},       // first car right
        {320, 400, 60, 34},       // second column left
        {500, 400, 60, 34},       // second column right
        {246, 236, 44, 30},       // laps down
        {350, 236, 44, 30},       // laps up
        kRaceSetupThumbRect,      // the thumb
    };
    for (size_t i = 0; i < S::kButtons.size(); ++i) {
        const S::ButtonNames& button = S::kButtons[i];
        rows.push_back({.kind = kHotspot, .name = button.hotspot, .rect = places[i], .layer = 30, .visible = true});
        if (button.highlight != nullptr) {
            rows.push_back(
                {.kind = kPicture, .name = button.highlight, .rect = places[i], .layer = 35, .visible = false});
        }
    }
    for (const char* name : {S::kLapClickName, S::kLapBuzzName, S::kTrackClickName, S::kOkClickName, S::kSignUpName,
                             S::kSignDownName, S::kArrowClickName}) {
        rows.push_back({.kind = kSound, .name = name, .seconds = 0.2});
    }
    rows.push_back({.kind = kSound, .name = S::kAmbientFirstName, .seconds = 3.0});
    rows.push_back({.kind = kSound, .name = S::kAmbientSecondName, .seconds = 3.0});
    for (const char* name : S::kUnplayedSoundNames) rows.push_back({.kind = kSound, .name = name, .seconds = 0.5});
    for (const char* name : {S::kWelcomeName, S::kTrackIntroName, S::kRacersIntroName, S::kNamePromptName,
                             S::kNameMissingName, S::kTrackHintName, S::kRacersHintName, S::kModeIntroName,
                             S::kNoTrackChosenName, S::kReturnClickName, S::kHelpClickName, S::kRenderStartName,
                             S::kRenderEndName}) {
        rows.push_back({.kind = kSound, .name = name, .seconds = 1.0});
    }
    return rows;
}

}  // namespace vardo::sample
