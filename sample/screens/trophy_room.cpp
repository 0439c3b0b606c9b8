// "scr_8x40", the trophy room: the window in the middle, where the top ten
// (ten texts over its board), the headline (filling the window in place of
// its frame) and the award pictures show, each award's name written over
// it; the arrow panel under the window with its two arrows, the window
// buttons down the right, each with its highlight sprite and pressed
// picture; the four trophies on the shelf along the bottom, lit over dark,
// each over its hotspot; the door at the bottom right, the gears behind it;
// the opening over the window; the idle movies at the left, over the
// fastest-speed trophy and over the return sprite. The idle movies' timer
// ticks three times a second.
#include <string>

#include "engine/actors/text/text_layout.h"
#include "sample/screen_assets.h"
#include "sample/title_builder.h"

namespace vardo::sample {

std::vector<AssetRow> TrophyRoomAssets() {
    using enum test_support::AssetKind;
    constexpr uint16_t kLongestName = 19;
    constexpr uint16_t kLongestSpeed = 255;
    constexpr int32_t kRowTop = 66;
    constexpr int32_t kRowPitch = 44;
    constexpr Rect kAwardText(201, 68, 220, 34);
    std::vector<AssetRow> rows = {
        {.kind = kPicture, .name = "img_8x40gb001all", .rect = titles::kStageRect, .layer = 100, .visible = false},
        {.kind = kPicture, .name = "img_8x40_window", .rect = kTrophyWindowRect, .layer = 70, .visible = false},
        {.kind = kPicture, .name = "img_8x40_topTen", .rect = kTrophyBoardRect, .layer = 65, .visible = false},
        {.kind = kPicture, .name = "img_8x40_headlines1", .rect = kTrophyWindowRect, .layer = 65, .visible = false},
        {.kind = kPicture, .name = "img_8x40_arrows",
         .rect = {kTrophyLeftRect.x - 10, kTrophyLeftRect.y - 5, 180, 50}, .layer = 65, .visible = false},
        {.kind = kPicture, .name = "img_8x40_leftHilite", .rect = kTrophyLeftRect, .layer = 55, .visible = false},
        {.kind = kPicture, .name = "img_8x40_rightHilite", .rect = kTrophyRightRect, .layer = 55, .visible = false},
        {.kind = kSprite, .name = "mov_8x40_top10Hlite", .rect = kTrophyTopTenRect, .layer = 60, .visible = false},
        {.kind = kSprite, .name = "mov_8x40_headlinesHlite", .rect = kTrophyHeadlinesRect, .layer = 60,
         .visible = false},
        {.kind = kSprite, .name = "mov_8x40_awardsHlite", .rect = kTrophyAwardsRect, .layer = 60, .visible = false},
        {.kind = kPicture, .name = "img_8x40_top10Hilite", .rect = kTrophyTopTenRect, .layer = 55, .visible = false},
        {.kind = kPicture, .name = "img_8x40_HeadlinesHilite", .rect = kTrophyHeadlinesRect, .layer = 55,
         .visible = false},
        {.kind = kPicture, .name = "img_8x40_awardsHilite", .rect = kTrophyAwardsRect, .layer = 55,
         .visible = false},
        {.kind = kMovie, .name = "mov_8x40_opening", .rect = kTrophyWindowRect, .layer = 25, .visible = false,
         .seconds = kTrophyOpeningSeconds},
        {.kind = kMovie, .name = "mov_8x40_doorOpen", .rect = kTrophyDoorRect, .layer = 50, .visible = false,
         .seconds = kTrophyDoorSeconds},
        {.kind = kMovie, .name = "mov_8x40_doorClose", .rect = kTrophyDoorRect, .layer = 50, .visible = false,
         .seconds = kTrophyDoorSeconds},
        {.kind = kSprite, .name = "mov_8x40_gears", .rect = kTrophyDoorRect, .layer = 52, .visible = false},
        {.kind = kMovie, .name = "mov_8x40_recurrent_1", .rect = {30, 110, 100, 100}, .layer = 47, .visible = false},
        {.kind = kMovie, .name = "mov_8x40_recurrent_2", .rect = TrophyRect(1), .layer = 47, .visible = false},
        {.kind = kMovie, .name = "mov_8x40_recurrent_3", .rect = {30, 230, 100, 100}, .layer = 47, .visible = false},
        {.kind = kMovie, .name = "mov_8x40_recurrent_4", .rect = titles::kReturnSpriteRect, .layer = 47,
         .visible = false},
        {.kind = kSound, .name = "snd_8x40sb001all_bkgndSound", .seconds = 5.0},
        {.kind = kSound, .name = "snd_8x40_Arrow", .seconds = 0.2},
        {.kind = kHotspot, .name = "hsp_8x40_top10", .rect = kTrophyTopTenRect, .layer = 30},
        {.kind = kHotspot, .name = "hsp_8x40_headlines", .rect = kTrophyHeadlinesRect, .layer = 30},
        {.kind = kHotspot, .name = "hsp_8x40_awards", .rect = kTrophyAwardsRect, .layer = 30},
        {.kind = kHotspot, .name = "hsp_8x40_left", .rect = kTrophyLeftRect, .layer = 30},
        {.kind = kHotspot, .name = "hsp_8x40_right", .rect = kTrophyRightRect, .layer = 30},
        {.kind = kHotspot, .name = "hsp_8x40_pressesRoom", .rect = kTrophyDoorRect, .layer = 30},
        {.kind = kHotspot, .name = "hsp_8x40_ScreenWaitCover", .rect = titles::kStageRect, .layer = 20},
        {.kind = kTimer, .name = "tmr_8x00_Recurrents", .period = 0.3},
    };
    // The awards: the picture in the window, the trophies lit and dark on
    // the shelf with the hotspot that takes a lit one's press, the speech.
    struct Award {
        const char* picture;
        const char* lit;
        const char* dark;
        const char* hotspot;
        const char* speech;
    };
    const Award awards[] = {
        {"img_8x40_img_longest", "img_8x40_trph_longest", "img_8x40gg030all_longestDark", "hsp_8x40_longestRace",
         "snd_8x40sv004"},
        {"img_8x40_img_fastestSpeed", "img_8x40_trph_fastestSpeed", "img_8x40gg031all_fastestSpeedDark",
         "hsp_8x40_fastestSpeed", "snd_8x40sv002"},
        {"img_8x40_img_fastestFinish", "img_8x40_trph_fastestFinish", "img_8x40gg032all_fastestFinishDark",
         "hsp_8x40_fastestFinish", "snd_8x40sv003"},
        {"img_8x40_img_mostCrashes", "img_8x40_trph_mostCrashes", "img_8x40gg033all_mostCrashesDark",
         "hsp_8x40_mostCrashes", "snd_8x40sv005"},
    };
    for (int award = 0; award < 4; ++award) {
        const Award& names = awards[award];
        rows.push_back({.kind = kPicture, .name = names.picture, .rect = kTrophyBoardRect, .layer = 65,
                        .visible = false});
        rows.push_back({.kind = kPicture, .name = names.lit, .rect = TrophyRect(award), .layer = 45,
                        .visible = false});
        rows.push_back({.kind = kPicture, .name = names.dark, .rect = TrophyRect(award), .layer = 46,
                        .visible = false});
        rows.push_back({.kind = kHotspot, .name = names.hotspot, .rect = TrophyRect(award), .layer = 30});
        rows.push_back({.kind = kSound, .name = names.speech, .seconds = kTrophySpeechSeconds});
    }
    rows.push_back({.kind = kSound, .name = "snd_8x40sv007", .seconds = kTrophySpeechSeconds});
    // The top ten's rows, a name and its speed, and the award and headline
    // texts, which the room moves to their places.
    for (int row = 0; row < 5; ++row) {
        const int32_t y = kRowTop + kRowPitch * row;
        rows.push_back({.kind = kText, .name = "text_8x40_name" + std::to_string(row), .rect = {180, y, 200, 34},
                        .layer = 40, .visible = false, .horizontal = text_alignment::kLeft,
                        .vertical = text_alignment::kTop, .max_length = kLongestName});
        rows.push_back({.kind = kText, .name = "text_8x40_mph" + std::to_string(row), .rect = {385, y, 105, 34},
                        .layer = 40, .visible = false, .horizontal = text_alignment::kRight,
                        .vertical = text_alignment::kTop, .max_length = kLongestSpeed});
    }
    for (const char* name : {"text_8x40_font2Name", "text_8x40_font40Name", "text_8x40_font8Name"}) {
        rows.push_back({.kind = kText, .name = name, .rect = kAwardText, .layer = 40, .visible = false,
                        .horizontal = text_alignment::kLeft, .vertical = text_alignment::kTop,
                        .max_length = kLongestName});
    }
    return rows;
}

}  // namespace vardo::sample
