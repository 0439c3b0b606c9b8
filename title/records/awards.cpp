/*
 * Enters a race into the shared awards file and picks the one award to report for it.
 * RecordRaceResults drives the work: it opens the file, fills in default holders if it was just
 * created, updates the records, and then settles the award and the margin. AwardsFile does its
 * reading and writing through a borrowed IniFile, whose selected section is shared state, so its
 * methods select their section first. Numbers come back from the file as text and go through
 * ParseUnsigned before they are compared.
 */
#include "title/records/awards.h"

#include <array>
#include <initializer_list>
#include <limits>
#include <string_view>
#include <utility>

#include "engine/runtime/io/file_system.h"

namespace vardo {

namespace {

constexpr int kTop10Rows = 10;
// IsRecordOfSlot matches this with no slot, since slots start at 0.
constexpr const char* kNotAPlayer = "-1";
constexpr uint32_t kCloseMarginLimit = 50;
// Reaching the floor is not enough where a record stands: against the default of 10, a race needs
// 11 crashes.
constexpr int32_t kMostCrashesFloor = 10;

struct Holder {
    const char* name;
    const char* value;
};

// Must run from highest to lowest, because EnterTop10 stops at the first row it can take.
constexpr std::array<Holder, kTop10Rows> kDefaultTop10 = {{{"VARDO JOE", "50"},
                                                          {"SUZY", "45"},
                                                          {"MIKO", "40"},
                                                          {"THADD", "35"},
                                                          {"LUG", "30"},
                                                          {"ROSE", "25"},
                                                          {"KNOCKS", "20"},
                                                          {"RUSTY", "15"},
                                                          {"RAT BOY", "10"},
                                                          {"POPS", "5"}}};

// A number of the file, as the C library's strtoul reads it in base 10 on
// the title's 32-bit system: leading white space and a sign are taken, a
// value too large gives the largest one, a negative one wraps, and a text
// that is no number counts as 0.
uint32_t ParseUnsigned(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    uint64_t value = 0;
    bool overflow = false;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + static_cast<uint64_t>(text[i] - '0');
        if (value > std::numeric_limits<uint32_t>::max()) {
            overflow = true;
            // Holding the value at the 32-bit limit keeps the next step, at most ten times that
            // plus 9, well within 64 bits however many digits follow.
            value = std::numeric_limits<uint32_t>::max();
        }
    }
    // Comes before the sign is applied, so an overflowing negative text gives the largest value
    // too.
    if (overflow) return std::numeric_limits<uint32_t>::max();
    const auto result = static_cast<uint32_t>(value);
    // "-1" becomes 4294967295.
    return negative ? 0u - result : result;
}

// The integer average, 0 for no samples.
uint32_t Average(const std::vector<int16_t>& samples) {
    if (samples.empty()) return 0;
    int64_t sum = 0;
    for (const int16_t sample : samples) sum += sample;
    // The size is cast to a signed type so that a negative sum divides as a negative number. The
    // fraction is dropped: samples 10 and 11 average 10.
    const int64_t average = sum / static_cast<int64_t>(samples.size());
    // A negative average would turn into a huge unsigned speed and beat every record, so it counts
    // as 0.
    return average > 0 ? static_cast<uint32_t>(average) : 0;
}

int32_t MarginOf(uint32_t t1, uint32_t t2) {
    // The smaller is taken from the larger because an unsigned difference below zero would wrap.
    // Times 1200 and 1250 differ by 50 and are still close; 1251 is not.
    const uint32_t difference = t1 > t2 ? t1 - t2 : t2 - t1;
    return difference <= kCloseMarginLimit ? kCloseMargin : kClearMargin;
}

// A thin layer over an IniFile it does not own, which must outlive it.
class AwardsFile {
public:
    explicit AwardsFile(IniFile& ini) : ini_(ini) {}

    std::string Text(const char* section, const char* key, const char* default_text) {
        ini_.SelectSection(section);
        std::string text;
        ini_.GetValue(key, text, default_text);
        return text;
    }
    // A missing value reads as 0. That suits records where the highest wins, as any positive
    // number beats it, but not the lowest time, for which IsEmpty is asked first.
    uint32_t Number(const char* section, const char* key) { return ParseUnsigned(Text(section, key, "0")); }
    // No value, or an empty one.
    bool IsEmpty(const char* section, const char* key) {
        ini_.SelectSection(section);
        std::string text;
        return !ini_.GetValue(key, text, "") || text.empty();
    }

    void Set(const char* section, std::initializer_list<std::pair<const char*, std::string>> pairs) {
        ini_.SelectSection(section);
        for (const auto& [key, value] : pairs) ini_.SetValue(key, value);
        ini_.FlushSection();
    }

    // Enters the value at the first row whose value is not greater; the
    // rows below move down and the last drops out. False when the value is
    // below all ten.
    bool EnterTop10(uint32_t value, const std::string& name, const std::string& user) {
        ini_.SelectSection("Top10");
        struct Row {
            std::string value, name, user;
        };
        std::array<Row, kTop10Rows> rows;
        int place = -1;
        for (int r = 0; r < kTop10Rows; ++r) {
            ini_.GetValue(Key(r, 'T'), rows[r].value, "0");
            ini_.GetValue(Key(r, 'N'), rows[r].name, "");
            ini_.GetValue(Key(r, 'U'), rows[r].user, "");
            // The loop reads on after the place is found, since the lower rows are needed for the
            // shift.
            if (place < 0 && ParseUnsigned(rows[r].value) <= value) place = r;
        }
        if (place < 0) return false;
        // Runs from the bottom up so that each row is copied before it is overwritten.
        for (int r = kTop10Rows - 1; r > place; --r) rows[r] = rows[r - 1];
        rows[place] = {std::to_string(value), name, user};
        for (int r = place; r < kTop10Rows; ++r) {
            ini_.SetValue(Key(r, 'T'), rows[r].value);
            ini_.SetValue(Key(r, 'N'), rows[r].name);
            ini_.SetValue(Key(r, 'U'), rows[r].user);
        }
        ini_.FlushSection();
        return true;
    }

    static std::string Key(int row, char field) { return std::to_string(row) + field; }

private:
    IniFile& ini_;
};

// A typed name that the file could not hold is recorded as no name, so that
// a record never keeps the former holder's name beside the new value. The
// longest key a name is stored under is a Top10 row's ("9N").
std::string StorableName(const std::string& name) {
    const std::string longest_key = AwardsFile::Key(kTop10Rows - 1, 'N');
    // The key "9N" and one more character take three places, so a name may have up to
    // kMaxLineLength - 3.
    return IniFile::IsStorablePair(longest_key, name) && longest_key.size() + 1 + name.size() <= IniFile::kMaxLineLength
               ? name
               : std::string();
}

// Runs at most once a race: its two callers test t1 <= t2 and t2 < t1, which exclude each other.
void AddPoints(PlayerFiles& files, int points) {
    files.Info().points = static_cast<int16_t>(files.Info().points + points);
    files.WriteUserInfo();
}

}  // namespace

bool IsRecordOfSlot(std::string_view user, int32_t slot) {
    // The lower bound matters: without it, slot -1 would match the "-1" of holders who are not
    // players.
    return slot >= 0 && slot < PlayerFiles::kPlayerSlots && user == std::to_string(slot);
}

void WriteDefaultAwards(IniFile& ini) {
    AwardsFile awards(ini);
    ini.SelectSection("Top10");
    for (int r = 0; r < kTop10Rows; ++r) {
        ini.SetValue(AwardsFile::Key(r, 'T'), kDefaultTop10[r].value);
        ini.SetValue(AwardsFile::Key(r, 'N'), kDefaultTop10[r].name);
        ini.SetValue(AwardsFile::Key(r, 'U'), kNotAPlayer);
    }
    ini.FlushSection();
    awards.Set("FAS", {{"T", "50"}, {"N", "VARDO JOE"}, {"U", kNotAPlayer}});
    awards.Set("FF", {{"T", "600"}, {"N", "POPS"}, {"U", kNotAPlayer}});
    awards.Set("LR", {{"T", "3000"}, {"N", "THADD"}, {"U", kNotAPlayer}});
    awards.Set("MC", {{"C", "10"}, {"N", "KNOCKS"}, {"U", kNotAPlayer}});
    awards.Set("PW", {{"N", "GRAMMY"}, {"U", kNotAPlayer}});
}

// The steps depend on their order: the single records come first, the Top10 is tried only if none
// of them gave an award, and the plain result is used only if that fails too. For example, with
// the default records, times of 590 and 620 and both racers finished, player 1 gets two points and
// the FF record, and the margin of 30 is close.
RaceAward RecordRaceResults(const RaceResult& race, int32_t& crash_count, PlayerFiles& files) {
    RaceAward award;
    const uint32_t average1 = Average(race.player1_speeds);
    const uint32_t average2 = race.race_mode != 2 ? Average(race.second_speeds) : 0;
    const bool finished1 = race.player1_finished;
    const bool finished2 = race.second_finished;
    const uint32_t t1 = race.player1_time;
    const uint32_t t2 = race.second_time;
    const bool two_players = race.race_mode == 1;
    const std::string name1 = StorableName(race.player1_name);
    const std::string name2 = StorableName(race.player2_name);
    const std::string user1 = std::to_string(race.player1_user_number);

    String path;
    MakeUserFilePath(path, String(kAwardsFileName), false);
    IniFile ini(path.View());
    // Must come before any comparison, so that a new file is judged against the default holders.
    if (ini.WasCreated()) WriteDefaultAwards(ini);
    AwardsFile awards(ini);

    // A tie goes to player 1. Player 2 is considered at equal times only when player 1 did not
    // finish, and a computer opponent's win leaves PW as it was.
    if (finished1 && t1 <= t2) {
        awards.Set("PW", {{"N", name1}, {"U", user1}});
        AddPoints(files, 2);
    } else if (finished2 && t1 >= t2 && two_players) {
        awards.Set("PW", {{"N", name2}, {"U", kNotAPlayer}});
    }

    if (finished1) {
        if (t2 < t1) AddPoints(files, 1);
        // The chain sets at most one of FF, FAS and LR a race, in that order of preference. FF
        // also needs player 1 not to be slower than the second racer; against the default 600, a
        // time of 599 takes it and 600 does not.
        if (t1 <= t2 && (awards.IsEmpty("FF", "T") || t1 < awards.Number("FF", "T"))) {
            awards.Set("FF", {{"T", std::to_string(t1)}, {"N", name1}, {"U", user1}});
            award.kind = kFastestFinishAward;
        } else if (average1 > awards.Number("FAS", "T")) {
            awards.Set("FAS", {{"T", std::to_string(average1)}, {"N", name1}, {"U", user1}});
            // Entered here because the Top10 step below is skipped once an award is set.
            awards.EnterTop10(average1, name1, user1);
            award.kind = kFastestAverageAward;
        } else if (t1 > awards.Number("LR", "T")) {
            awards.Set("LR", {{"T", std::to_string(t1)}, {"N", name1}, {"U", user1}});
            award.kind = kLongestRaceAward;
        }
    }
    // The crash record goes to player 1's name even when player 1 did not finish.
    if (crash_count >= kMostCrashesFloor && static_cast<uint32_t>(crash_count) > awards.Number("MC", "C")) {
        awards.Set("MC", {{"C", std::to_string(crash_count)}, {"N", name1}, {"U", user1}});
        award.kind = kMostCrashesAward;
    }

    if (award.kind == kNoAward) {
        const bool second_may_enter = two_players && finished2;
        if (finished1 && awards.EnterTop10(average1, name1, user1)) {
            award.kind = kTop10Award;
            // Player 2's entry does not change the award, which player 1 has already earned.
            if (second_may_enter) awards.EnterTop10(average2, name2, kNotAPlayer);
        } else if (second_may_enter && awards.EnterTop10(average2, name2, kNotAPlayer)) {
            award.kind = kTop10Award;
        }
    }

    if (award.kind == kNoAward) {
        if (finished1 && t1 <= t2) {
            award.kind = kWinAward;
        } else if (!finished2 || t2 >= t1) {
            award.margin_class = kNoMargin;
        } else if (!finished1) {
            award.kind = kOnlySecondFinishedAward;
            award.margin_class = kSecondDidNotFinish;
        } else {
            award.kind = kFinishedBehindAward;
            award.margin_class = MarginOf(t1, t2);
        }
    }
    // Relies on the enum's numbering: kinds 1 to 6 are the records and the win. A new kind placed
    // among them would get a margin here as well.
    if (award.kind >= kTop10Award && award.kind <= kWinAward) {
        award.margin_class = finished2 ? MarginOf(t1, t2) : kSecondDidNotFinish;
    }

    ini.Close();
    // Cleared only after the MC comparison has used it, so the next race counts from 0.
    crash_count = 0;
    return award;
}

}  // namespace vardo
