#pragma once
// The awards records every player shares, "Awards.ini" in the user-data
// folder: the ten best average speeds ("Top10", keys "<row>T", "<row>N",
// "<row>U" for rows 0 to 9, fastest first) and five single records, each
// with its holder's name and user number ("-1" for a holder who is not a
// signed-in player):
//   "FAS" (T, N, U)  the highest average speed
//   "FF"  (T, N, U)  the lowest finishing time
//   "LR"  (T, N, U)  the highest finishing time
//   "MC"  (C, N, U)  the most crashes in a race, from 10 on
//   "PW"  (N, U)     the winner of the last race
// Times and speeds are unsigned decimal texts, counts and user numbers
// signed ones.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "title/records/ini_file.h"
#include "title/records/player_files.h"

namespace vardo {

inline constexpr const char* kAwardsFileName = "Awards.ini";

// What a race gives to the evaluation.
struct RaceResult {
    bool player1_finished = false;
    bool second_finished = false;  // the second player or the computer opponent
    uint32_t player1_time = 0;     // tenths of a second
    uint32_t second_time = 0;
    // 1: the second racer is a second player, who can win and enter the
    // Top10; 2: the second racer's speeds are not averaged.
    int32_t race_mode = 0;
    std::vector<int16_t> player1_speeds;
    std::vector<int16_t> second_speeds;
    std::string player1_name;
    std::string player2_name;
    int32_t player1_user_number = -1;
};

enum AwardKind : int32_t {
    kNoAward = 0,
    kTop10Award = 1,
    kFastestFinishAward = 2,   // FF
    kLongestRaceAward = 3,     // LR
    kMostCrashesAward = 4,     // MC
    kFastestAverageAward = 5,  // FAS
    kWinAward = 6,             // a win without a record
    kOnlySecondFinishedAward = 7,
    kFinishedBehindAward = 8,
};

// How the two times compare: 1 within 50 tenths, 2 further apart, 3 when
// the second racer did not finish; 0 when no comparison applies.
enum MarginClass : int32_t { kNoMargin = 0, kCloseMargin = 1, kClearMargin = 2, kSecondDidNotFinish = 3 };

struct RaceAward {
    int32_t kind = kNoAward;
    int32_t margin_class = kNoMargin;

    friend bool operator==(const RaceAward&, const RaceAward&) = default;
};

// Records a race against the awards file (created with the default holders
// when missing), gives player 1 two points for a win and one for finishing
// behind (the player's INFO is written), and resets the crash count.
RaceAward RecordRaceResults(const RaceResult& race, int32_t& crash_count, PlayerFiles& files);

// Whether a record's user number (its "U" value) names the player of the
// slot: only the slot written plainly ("2"; never "02", " 2", "2x" or an
// empty value), and only for a slot 0 to 9. Erasing a player clears
// exactly the records that this credits the player with.
bool IsRecordOfSlot(std::string_view user, int32_t slot);

// Fills a new awards file with the default holders, section by section:
// Top10, FAS, FF, LR, MC, PW.
void WriteDefaultAwards(IniFile& ini);

}  // namespace vardo
