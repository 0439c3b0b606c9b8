#pragma once
// The press room's pages: for each category, the pages that exist for the
// player (by the records held, the last race's result and the number of
// tracks built), each a picture for the screen, a picture for the printer
// and where the name, the number and the car or track picture go on them.
// It knows no proxy: the screen binds the names.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace vardo {

enum PressCategory : int32_t {
    kNoPressCategory = 0,
    kCarsCategory = 2,
    kTrackCategory = 3,
    kNewsCategory = 4,
    kBrandCategory = 5,
    kTrophiesCategory = 6,
};

// The records a player may hold, in the order the room reads them.
enum PressRecord : int { kFastestAverageRecord = 0, kFastestFinishRecord = 1, kLongestRaceRecord = 2, kMostCrashesRecord = 3 };
inline constexpr int kPressRecordCount = 4;

// What decides which news and trophy pages exist.
struct PressConditions {
    std::array<bool, kPressRecordCount> held{};  // by PressRecord
    int32_t record_kind = 0;                     // the last race's (AwardKind)
    int32_t own_tracks = 0;
};

struct PressPlace {
    int32_t x = 0;
    int32_t y = 0;

    friend bool operator==(const PressPlace&, const PressPlace&) = default;
};

// One page; flags not set are false and places not used are (0, 0).
struct PressPageSpec {
    std::string display;  // the picture on screen
    std::string print;    // the picture printed
    bool name = false;
    bool picture = false;
    bool question = false;  // the name is followed by one "?"
    bool number = false;    // the crash count shows
    bool left_aligned = false;
    const char* print_name_text = nullptr;
    const char* screen_name_text = nullptr;
    PressPlace picture_print;
    PressPlace picture_screen;
    PressPlace name_print;
    PressPlace name_screen;
};

// The brand's pages: 13 of stickers, then one for each opponent.
inline constexpr int kStickerPages = 13;
inline constexpr int kOpponentPages = 24;
inline constexpr int kBrandPages = kStickerPages + kOpponentPages;

// The pages of a category with layouts (track, news, brand, trophies), in
// list order; the cars' one page is the screen's own canvases.
std::vector<PressPageSpec> PressPages(PressCategory category, const PressConditions& conditions);

}  // namespace vardo
