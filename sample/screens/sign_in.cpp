// "scr_8xp1", the sign-in: the ten name texts one under the other in the
// middle, each over its hotspot, the highlight behind the selected one; the
// quit button at the top left, the erase button at the bottom left and the
// green flag at the bottom right, each a sprite under its hotspot with its
// roll-over; the question panel in front of everything, with its yes, no
// and credits buttons, over the panel's cover, which takes the clicks
// meant for what lies behind it. The caret's timer ticks four times a
// second, the screen restarting it at each second's end. The name texts take
// the backspace, so a child can mend a name.
#include <string>

#include "engine/actors/text/text_layout.h"
#include "sample/screen_assets.h"
#include "sample/title_builder.h"

namespace vardo::sample {

std::vector<AssetRow> SignInAssets() {
    using enum test_support::AssetKind;
    constexpr uint16_t kSignInBackspace = 8;
    constexpr Rect kQuit(30, 30, 110, 80);
    constexpr Rect kErase(30, 360, 120, 90);
    constexpr Rect kFlag(490, 340, 120, 110);
    constexpr Rect kPanel(170, 130, 300, 220);
    constexpr Rect kCredits(255, 200, 130, 44);
    constexpr Rect kYes(190, 270, 110, 56);
    constexpr Rect kNo(340, 270, 110, 56);
    std::vector<AssetRow> rows = {
        {.kind = kPicture, .name = "img_8xp1_background", .rect = titles::kStageRect, .layer = 100, .visible = false},
        {.kind = kPicture, .name = "img_8xp1_nameHilite", .rect = {kSignInNameX, kSignInFirstNameY, kSignInNameWidth,
                                                                   kSignInNameHeight},
         .layer = 60, .visible = false},
        {.kind = kPicture, .name = "img_8xp1_confirmBackground", .rect = kPanel, .layer = 15, .visible = false},
        {.kind = kPicture, .name = "img_8xp1_ok", .rect = kYes, .layer = 10, .visible = false},
        {.kind = kPicture, .name = "img_8xp1_noWay", .rect = kNo, .layer = 10, .visible = false},
        {.kind = kPicture, .name = "img_8xp1_credits", .rect = kCredits, .layer = 10, .visible = false},
        {.kind = kPicture, .name = "img_8xp1_creditsDepressed", .rect = kCredits, .layer = 9, .visible = false},
        {.kind = kPicture, .name = "img_8xp1gg011all_okayHigh", .rect = kYes, .layer = 8, .visible = false},
        {.kind = kPicture, .name = "img_8xp1gg010all_NoWayHigh", .rect = kNo, .layer = 8, .visible = false},
        {.kind = kPicture, .name = "img_8xp1gg014all_creditsHigh", .rect = kCredits, .layer = 8, .visible = false},
        {.kind = kSprite, .name = "mov_8xp1_greenFlag", .rect = kFlag, .layer = 40, .visible = false},
        {.kind = kSprite, .name = "mov_8xp1_delete", .rect = kErase, .layer = 40, .visible = false},
        {.kind = kSprite, .name = "mov_8xp1_quit", .rect = kQuit, .layer = 40, .visible = false},
        {.kind = kSprite, .name = "mov_8xp1_ok", .rect = kYes, .layer = 9, .visible = false},
        {.kind = kSprite, .name = "mov_8xp1_noWay", .rect = kNo, .layer = 9, .visible = false},
        {.kind = kSprite, .name = "mov_8xp1_eraseHlite", .rect = kErase, .layer = 35, .visible = false},
        {.kind = kSprite, .name = "mov_8xp1_flagHlite", .rect = kFlag, .layer = 35, .visible = false},
        {.kind = kSound, .name = "snd_8xp1_Hello", .seconds = kSignInSpeechSeconds},
        {.kind = kSound, .name = "snd_8xp1_JustTypeInYourName", .seconds = kSignInSpeechSeconds},
        {.kind = kSound, .name = "snd_8xp1_ToggleThe", .seconds = kSignInSpeechSeconds},
        {.kind = kSound, .name = "snd_8xp1_AreYouSure", .seconds = kSignInSpeechSeconds},
        {.kind = kSound, .name = "snd_8x00_AreYouSureGottaGo", .seconds = kSignInSpeechSeconds},
        {.kind = kSound, .name = "snd_8x00_YouDidAGreat", .seconds = kSignInSpeechSeconds},
        {.kind = kSound, .name = "snd_8x00_okClick", .seconds = 0.2},
        {.kind = kSound, .name = "snd_8xp1_NameClick", .seconds = 0.2},
        {.kind = kSound, .name = "snd_8xp1_Flag", .seconds = 0.6},
        {.kind = kHotspot, .name = "hsp_8xp1_greenFlag", .rect = kFlag, .layer = 30},
        {.kind = kHotspot, .name = "hsp_8xp1_Delete", .rect = kErase, .layer = 30},
        {.kind = kHotspot, .name = "hsp_8xp1_quit", .rect = kQuit, .layer = 30},
        {.kind = kHotspot, .name = "hsp_8xp1_ScreenCover", .rect = titles::kStageRect, .layer = 20},
        {.kind = kHotspot, .name = "hsp_8xp1_credits", .rect = kCredits, .layer = 7},
    };
    for (int slot = 0; slot < kSignInSlots; ++slot) {
        rows.push_back({.kind = kHotspot, .name = "hsp_8xp1_Name" + std::to_string(slot),
                        .rect = SignInNameRect(slot), .layer = 50});
    }
    for (int slot = 0; slot < kSignInSlots; ++slot) {
        rows.push_back({.kind = kText, .name = "text_8xp1_Name" + std::to_string(slot), .rect = SignInNameRect(slot),
                        .layer = 45, .visible = false, .horizontal = text_alignment::kLeft,
                        .vertical = text_alignment::kTop, .max_length = kSignInLongestName,
                        .keys = {kSignInBackspace}});
    }
    rows.push_back({.kind = kTimer, .name = "tmr_8xp1_Cursor", .period = 0.25, .ticks = 4});
    return rows;
}

}  // namespace vardo::sample
