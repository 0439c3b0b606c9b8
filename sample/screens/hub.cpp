// "scr_8xn1", the hub: the blimp across the top left, over its button and
// its light; the track layouts' board at the top right, the race and the
// garage buttons down the left and the press building on the right, each
// with its highlight; the narrator in the middle, where its resting picture,
// its greetings, thanks, record remarks, character movies, idle movies and
// spoken button names play, over the character's hotspot; the idle sprite
// by the press building. The idle movies' timer ticks three times a second
// and the blimp's ten times, each restarted by the screen.
#include <string>

#include "sample/screen_assets.h"
#include "sample/title_builder.h"

namespace vardo::sample {

std::vector<AssetRow> HubAssets() {
    using enum test_support::AssetKind;
    constexpr Rect kIdleSprite(440, 330, 120, 100);
    std::vector<AssetRow> rows = {
        {.kind = kPicture, .name = "img_8xn1_background", .rect = titles::kStageRect, .layer = 100, .visible = false},
        {.kind = kPicture, .name = "img_8xn1_blimp", .rect = kHubBlimpRect, .layer = 80, .visible = false},
        {.kind = kPicture, .name = "img_8xn1_press", .rect = kHubPressRect, .layer = 80, .visible = false},
        {.kind = kPicture, .name = "img_8xn1_hlite_race", .rect = kHubRaceRect, .layer = 65, .visible = false},
        {.kind = kPicture, .name = "img_8xn1_hlite_layout", .rect = kHubLayoutRect, .layer = 65, .visible = false},
        {.kind = kPicture, .name = "img_8xn1_hlite_tech", .rect = kHubTechRect, .layer = 65, .visible = false},
        {.kind = kPicture, .name = "img_8xn1_hlite_press", .rect = kHubPressRect, .layer = 65, .visible = false},
        {.kind = kSprite, .name = "mov_8xn1_BlimpLight", .rect = kHubBlimpButtonRect, .layer = 75, .visible = false},
        {.kind = kSprite, .name = "mov_8xn1_Rec_8", .rect = kIdleSprite, .layer = 60, .visible = false},
        {.kind = kMovie, .name = "mov_8xn1_Layout", .rect = kHubLayoutRect, .layer = 70, .visible = false,
         .seconds = kHubLayoutSeconds},
        // The narrator: the character movies behind its resting picture,
        // everything else it says in front.
        {.kind = kMovie, .name = "mov_8xn1_Opening1", .rect = kHubNarratorRect, .layer = 50, .visible = false,
         .seconds = kHubOpeningSeconds},
        {.kind = kMovie, .name = "mov_8xn1_Opening2", .rect = kHubNarratorRect, .layer = 46, .visible = false,
         .seconds = kHubOpeningSeconds},
        {.kind = kHotspot, .name = "hsp_8xn1_race", .rect = kHubRaceRect, .layer = 30},
        {.kind = kHotspot, .name = "hsp_8xn1_layout", .rect = kHubLayoutRect, .layer = 30},
        {.kind = kHotspot, .name = "hsp_8xn1_tech", .rect = kHubTechRect, .layer = 30},
        {.kind = kHotspot, .name = "hsp_8xn1_press", .rect = kHubPressRect, .layer = 30},
        {.kind = kHotspot, .name = "hsp_8xn1_joe", .rect = kHubNarratorRect, .layer = 30},
        {.kind = kHotspot, .name = "hsp_8xn1_blimp", .rect = kHubBlimpButtonRect, .layer = 30},
        {.kind = kTimer, .name = "tmr_8x00_Recurrents", .period = 0.3},
        {.kind = kTimer, .name = "tmr_8xn1_blimp", .period = 0.1},
        {.kind = kSound, .name = "snd_8xn1sa001all", .seconds = 2.0},
        {.kind = kSound, .name = "snd_8xn1sa002all", .seconds = 2.0},
    };
    const auto narrator = [&rows](const char* name, int16_t layer, double seconds) {
        rows.push_back({.kind = kMovie, .name = name, .rect = kHubNarratorRect, .layer = layer, .visible = false,
                        .seconds = seconds});
    };
    for (const char* name : {"mov_8xn1_thanks1", "mov_8xn1_thanks2", "mov_8xn1_topTen", "mov_8xn1_fastestRace",
                             "mov_8xn1_longestRace", "mov_8xn1_mostCrashes", "mov_8xn1_fastestAvgSpeed"}) {
        narrator(name, 46, 1.5);
    }
    for (const char* name : {"mov_8xn1aa050all_JoeEye", "mov_8xn1aa051all_JoeTap", "mov_8xn1aa052all_JoeFinger",
                             "mov_8xn1aa053all_JoeSpin"}) {
        narrator(name, 52, 1.0);
    }
    for (const int number : {40, 4, 38, 6, 42, 9, 10, 36, 13, 35, 37, 11, 39, 12, 41, 7, 43}) {
        rows.push_back({.kind = kMovie, .name = "mov_8xn1_Rec_" + std::to_string(number), .rect = kHubNarratorRect,
                        .layer = 47, .visible = false, .seconds = 1.0});
    }
    // The spoken button names, and the narration that introduces them.
    for (int speech = 1; speech <= 15; ++speech) {
        std::string name = "mov_8xn1_sv0" + std::string(speech < 10 ? "0" : "") + std::to_string(speech);
        rows.push_back({.kind = kMovie, .name = std::move(name), .rect = kHubNarratorRect, .layer = 45,
                        .visible = false, .seconds = kHubSpeechSeconds});
    }
    for (const char* name : {"snd_sv_020", "snd_sv_021", "snd_sv_022", "snd_sv_023"}) {
        rows.push_back({.kind = kSound, .name = name, .seconds = kHubSpeechSeconds});
    }
    return rows;
}

}  // namespace vardo::sample
