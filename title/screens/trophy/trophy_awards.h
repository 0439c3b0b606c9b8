#pragma once
// What the trophy room shows of the awards file (awards.h): the top ten's
// names and speed texts, the holders' names of the four awards and of the
// last race's winner (the headline), and which awards the current player
// holds. The file may have been edited by hand, so the texts are kept
// whole as read; the room cuts them to its texts' bounds only as it shows
// them.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vardo {

class IniFile;

// The awards in the room's order: its award pictures, trophies and
// speeches all follow it.
enum TrophyAward : int {
    kLongestRaceTrophy = 0,    // LR
    kFastestSpeedTrophy = 1,   // FAS
    kFastestFinishTrophy = 2,  // FF
    kMostCrashesTrophy = 3,    // MC
};
inline constexpr int kTrophyAwardCount = 4;

struct TopTenRow {
    std::string name;
    // The value followed by the unit; empty for an empty value.
    std::string speed;
};

struct TrophyAwards {
    static constexpr int kTopTenRows = 10;
    // The unit a speed is shown with, right after the number.
    static constexpr std::string_view kSpeedUnit = "MPH";
    // The longest texts the room shows.
    static constexpr size_t kLongestShownName = 19;
    static constexpr size_t kLongestShownSpeed = 255;

    std::array<TopTenRow, kTopTenRows> top_ten;
    // By TrophyAward.
    std::array<std::string, kTrophyAwardCount> holder_names;
    std::array<bool, kTrophyAwardCount> held{};
    // The last race's winner.
    std::string headline_name;

    // A name as the room shows it: its first 19 characters.
    static std::string ShownName(std::string_view name);
    // A speed text as the room shows it: within 255 characters, the unit
    // kept at its end.
    static std::string ShownSpeed(std::string_view speed);
};

// Reads the room's awards from the open file, for the player of the slot
// (-1 for none, who holds nothing). Missing keys give empty texts and no
// holder.
TrophyAwards ReadTrophyAwards(IniFile& ini, int32_t current_slot);
// The same from the file at the path, created with the default holders
// when it is missing, and closed again.
TrophyAwards ReadTrophyAwards(std::string_view path, int32_t current_slot);

}  // namespace vardo
