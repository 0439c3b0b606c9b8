/*
 * Turns the awards file into texts and flags, and cuts the texts for showing. The path overload
 * opens the file, fills a newly created one with defaults and hands it to the IniFile overload,
 * which selects each section before reading its keys. ShownName and ShownSpeed keep no state; they
 * work on texts already read.
 */
#include "title/screens/trophy/trophy_awards.h"

#include "title/records/awards.h"
#include "title/records/ini_file.h"

namespace vardo {
namespace {

struct AwardSection {
    TrophyAward award;
    const char* section;
};
// In the order the file's records are read.
constexpr AwardSection kAwardSections[] = {
    {kFastestSpeedTrophy, "FAS"},
    {kFastestFinishTrophy, "FF"},
    {kLongestRaceTrophy, "LR"},
    {kMostCrashesTrophy, "MC"},
};

std::string ValueOf(const IniFile& ini, const std::string& key, std::string_view default_text) {
    std::string text;
    ini.GetValue(key, text, default_text);
    return text;
}

}  // namespace

std::string TrophyAwards::ShownName(std::string_view name) {
    return std::string(name.substr(0, kLongestShownName));
}

// A 300-character text becomes its first 252 characters plus the unit's three, 255 in all.
std::string TrophyAwards::ShownSpeed(std::string_view speed) {
    if (speed.size() <= kLongestShownSpeed) return std::string(speed);
    // Every speed text that is not empty ends in the unit.
    std::string shown(speed.substr(0, kLongestShownSpeed - kSpeedUnit.size()));
    shown += kSpeedUnit;
    return shown;
}

TrophyAwards ReadTrophyAwards(IniFile& ini, int32_t current_slot) {
    TrophyAwards awards;
    ini.SelectSection("Top10");
    for (int row = 0; row < TrophyAwards::kTopTenRows; ++row) {
        TopTenRow& shown = awards.top_ten[static_cast<size_t>(row)];
        // Row 0 has the keys 0T and 0N, row 9 has 9T and 9N. A value of 212 is kept as 212MPH.
        shown.speed = ValueOf(ini, std::to_string(row) + 'T', "");
        if (!shown.speed.empty()) shown.speed += TrophyAwards::kSpeedUnit;
        shown.name = ValueOf(ini, std::to_string(row) + 'N', "");
    }
    for (const AwardSection& record : kAwardSections) {
        ini.SelectSection(record.section);
        // Results are filed by the enum's value, as the table's order differs from the enum's.
        const auto award = static_cast<size_t>(record.award);
        awards.holder_names[award] = ValueOf(ini, "N", "");
        awards.held[award] = IsRecordOfSlot(ValueOf(ini, "U", "-1"), current_slot);
    }
    ini.SelectSection("PW");
    awards.headline_name = ValueOf(ini, "N", "");
    return awards;
}

TrophyAwards ReadTrophyAwards(std::string_view path, int32_t current_slot) {
    IniFile ini(path);
    if (ini.WasCreated()) WriteDefaultAwards(ini);
    TrophyAwards awards = ReadTrophyAwards(ini, current_slot);
    ini.Close();
    return awards;
}

}  // namespace vardo
