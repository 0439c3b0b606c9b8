// The awards records: the default file, and a race recorded against it.

#include "title/records/awards.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/temp_root.h"

namespace vardo {
namespace {

namespace fs = std::filesystem;
using test_support::TempRoot;

// Compares awards files byte for byte with expected text that AwardsText builds from the defaults.
// Set, Without and Enter each return a changed copy, so a chain of them reads as the defaults plus
// what one race changed. Text then writes the sections in their stored order, which makes section
// order part of what is checked. The race tests fill a RaceResult, pass it to RecordRaceResults
// with a PlayerFiles over a fresh TempRoot, and read the file back from the folder named here.
constexpr const char* kUserDataOnDisk = "drive_c/WINDOWS/Pellam/Vardo Speedline/";

// The text of an awards file, section by section, as it stands after Close.
class AwardsText {
public:
    using Pairs = std::vector<std::pair<std::string, std::string>>;

    // Rows go in as T, N, U triples, so row r starts at pair 3 * r; Enter relies on that layout.
    static AwardsText Defaults() {
        AwardsText text;
        const char* names[] = {"VARDO JOE", "SUZY", "MIKO", "THADD", "LUG", "ROSE", "KNOCKS", "RUSTY", "RAT BOY", "POPS"};
        Pairs top10;
        for (int r = 0; r < 10; ++r) {
            const std::string row = std::to_string(r);
            // The values fall by 5 a row, from 50 in row 0 to 5 in row 9. Row 8 therefore holds
            // 10, and a 12 enters there.
            top10.push_back({row + "T", std::to_string(50 - 5 * r)});
            top10.push_back({row + "N", names[r]});
            top10.push_back({row + "U", "-1"});
        }
        // This is the order in the file. Top10 has to stay first, because Enter takes sections_[0]
        // without looking at the name.
        text.sections_ = {
            {"Top10", top10},
            {"FAS", {{"T", "50"}, {"N", "VARDO JOE"}, {"U", "-1"}}},
            {"FF", {{"T", "600"}, {"N", "POPS"}, {"U", "-1"}}},
            {"LR", {{"T", "3000"}, {"N", "THADD"}, {"U", "-1"}}},
            {"MC", {{"C", "10"}, {"N", "KNOCKS"}, {"U", "-1"}}},
            {"PW", {{"N", "GRAMMY"}, {"U", "-1"}}},
        };
        return text;
    }

    // Sets a record's values; a section not yet there goes at the end.
    AwardsText Set(const std::string& section, const Pairs& values) const {
        // The change is made on a copy, so one set of defaults can serve every case and calls can
        // be chained.
        AwardsText text = *this;
        for (auto& [name, pairs] : text.sections_) {
            if (name != section) continue;
            // In a section that exists, a key it lacks is passed over, and keys not named keep
            // their values. Setting just C in MC leaves KNOCKS as the holder.
            for (const auto& [key, value] : values) {
                for (auto& pair : pairs) {
                    if (pair.first == key) pair.second = value;
                }
            }
            return text;
        }
        // A new section keeps the order of the values given. Once FF has been taken out, setting
        // it again puts it after PW.
        text.sections_.push_back({section, values});
        return text;
    }
    AwardsText Without(const std::string& section) const {
        AwardsText text = *this;
        std::erase_if(text.sections_, [&](const auto& s) { return s.first == section; });
        return text;
    }
    // Enters a row of the Top10 at `row`, moving the rows below down.
    AwardsText Enter(int row, const std::string& value, const std::string& name, const std::string& user) const {
        AwardsText text = *this;
        // Needs the full thirty pairs in the first section, as Defaults lays them out.
        Pairs& top10 = text.sections_[0].second;
        // Works from the bottom up so that a row is copied before it is overwritten. Entering at
        // row 8 moves RAT BOY's 10 to row 9, and the old row 9, POPS with 5, drops out. At row 9
        // nothing moves.
        for (int r = 9; r > row; --r) {
            // Values move but keys stay, so the row numbers in the keys remain in order.
            for (int field = 0; field < 3; ++field) top10[3 * r + field].second = top10[3 * (r - 1) + field].second;
        }
        top10[3 * row].second = value;
        top10[3 * row + 1].second = name;
        top10[3 * row + 2].second = user;
        return text;
    }

    std::string Text() const {
        std::string out;
        for (const auto& [name, pairs] : sections_) {
            out += "[" + name + "]\n";
            for (const auto& [key, value] : pairs) out += key + "=" + value + "\n";
            // The blank line follows the last section too.
            out += "\n";
        }
        return out;
    }

private:
    // A vector and not a map, since the sections must come out in the order they were put in.
    std::vector<std::pair<std::string, Pairs>> sections_;
};

// The literal is held against AwardsText first and then against the file WriteDefaultAwards makes.
// The other tests can then use AwardsText as their measure.
TEST(AwardsTextTest, TheDefaultsAsTheyAreWritten) {
    const std::string expected =
        "[Top10]\n0T=50\n0N=VARDO JOE\n0U=-1\n1T=45\n1N=SUZY\n1U=-1\n2T=40\n2N=MIKO\n2U=-1\n3T=35\n3N=THADD\n3U=-1\n"
        "4T=30\n4N=LUG\n4U=-1\n5T=25\n5N=ROSE\n5U=-1\n6T=20\n6N=KNOCKS\n6U=-1\n7T=15\n7N=RUSTY\n7U=-1\n"
        "8T=10\n8N=RAT BOY\n8U=-1\n9T=5\n9N=POPS\n9U=-1\n\n"
        "[FAS]\nT=50\nN=VARDO JOE\nU=-1\n\n"
        "[FF]\nT=600\nN=POPS\nU=-1\n\n"
        "[LR]\nT=3000\nN=THADD\nU=-1\n\n"
        "[MC]\nC=10\nN=KNOCKS\nU=-1\n\n"
        "[PW]\nN=GRAMMY\nU=-1\n\n";
    EXPECT_EQ(AwardsText::Defaults().Text(), expected);

    TempRoot root;
    fs::create_directories(root.DriveC());
    {
        // The inner scope ends the IniFile before the file is read back below.
        IniFile ini("C:\\Awards.ini");
        // The root is new and holds no Awards.ini, so opening the file has to create it.
        ASSERT_TRUE(ini.WasCreated());
        WriteDefaultAwards(ini);
    }
    EXPECT_EQ(TempRoot::Read(root.DriveC() / "Awards.ini"), expected);
}

TEST(RecordRaceResultsTest, ResultsAgainstTheRecords) {
    // ANN is player 1 with user number 3, and BOB is the second player, whose records carry -1.
    const AwardsText defaults = AwardsText::Defaults();
    const struct Case {
        const char* what;
        bool finished1, finished2;
        // When both finish, a gap of 40 is a close margin and one of 51 a clear one. The times
        // also decide FF and LR: 590 beats the default 600, and 3500 beats 3000.
        uint32_t t1, t2;
        // In mode 1 the second player's win and average are recorded as well. In mode 2 a second
        // racer who comes in first changes nothing in the file.
        int32_t mode;
        // The average of the samples is what counts: 10 and 14 give 12, which goes above the 10 in
        // row 8. An average equal to a row goes above it, so 35 takes row 3. A lone 1 stays below
        // the lowest row, 5, and leaves the Top10 alone.
        std::vector<int16_t> speeds1, speeds2;
        // 12 beats the default record of 10 even when nobody finished, while 9 sets no record even
        // against a stored count of 0.
        int32_t crashes;
        std::optional<AwardsText> existing;  // none: no file yet
        RaceAward award;
        // The order of the Enter calls matters when both players enter. ANN's 12 goes in at row 8,
        // then BOB's 22 at row 6 pushes it down to row 9.
        AwardsText after;
        // Player 1 gets 2 for winning, 1 for finishing behind and 0 for not finishing.
        int16_t points;
    } cases[] = {
        {"12 enters at row 8", true, true, 1000, 1040, 0, {10, 14}, {}, 0, std::nullopt, {kTop10Award, kCloseMargin},
         defaults.Enter(8, "12", "ANN", "3").Set("PW", {{"N", "ANN"}, {"U", "3"}}), 2},
        {"35 enters at row 3", true, true, 1000, 1051, 0, {35}, {}, 0, std::nullopt, {kTop10Award, kClearMargin},
         defaults.Enter(3, "35", "ANN", "3").Set("PW", {{"N", "ANN"}, {"U", "3"}}), 2},
        {"590 sets FF before FAS", true, true, 590, 700, 0, {60}, {}, 0, std::nullopt,
         {kFastestFinishAward, kClearMargin},
         defaults.Set("FF", {{"T", "590"}, {"N", "ANN"}, {"U", "3"}}).Set("PW", {{"N", "ANN"}, {"U", "3"}}), 2},
        {"FAS enters the Top10 too", true, true, 1000, 1040, 0, {55}, {}, 0, defaults,
         {kFastestAverageAward, kCloseMargin},
         defaults.Set("FAS", {{"T", "55"}, {"N", "ANN"}, {"U", "3"}})
             .Enter(0, "55", "ANN", "3")
             .Set("PW", {{"N", "ANN"}, {"U", "3"}}),
         2},
        {"LR", true, true, 3500, 4000, 0, {1}, {}, 0, defaults, {kLongestRaceAward, kClearMargin},
         defaults.Set("LR", {{"T", "3500"}, {"N", "ANN"}, {"U", "3"}}).Set("PW", {{"N", "ANN"}, {"U", "3"}}), 2},
        {"a count of 9 sets no MC", true, true, 1100, 1000, 0, {1}, {}, 9, defaults.Set("MC", {{"C", "0"}}),
         {kFinishedBehindAward, kClearMargin}, defaults.Set("MC", {{"C", "0"}}), 1},
        {"MC without finishing", false, false, 5000, 5000, 0, {1}, {}, 12, defaults,
         {kMostCrashesAward, kSecondDidNotFinish}, defaults.Set("MC", {{"C", "12"}, {"N", "ANN"}, {"U", "3"}}), 0},
        {"empty sample lists", true, true, 1000, 1040, 0, {}, {}, 0, defaults, {kWinAward, kCloseMargin},
         defaults.Set("PW", {{"N", "ANN"}, {"U", "3"}}), 2},
        {"a file without FF", true, false, 1000, 1040, 0, {1}, {}, 0, defaults.Without("FF"),
         {kFastestFinishAward, kSecondDidNotFinish},
         defaults.Without("FF").Set("PW", {{"N", "ANN"}, {"U", "3"}}).Set("FF", {{"T", "1000"}, {"N", "ANN"}, {"U", "3"}}),
         2},
        {"the second player wins in mode 1", true, true, 1100, 1000, 1, {1}, {42}, 0, defaults,
         {kTop10Award, kClearMargin}, defaults.Set("PW", {{"N", "BOB"}, {"U", "-1"}}).Enter(2, "42", "BOB", "-1"), 1},
        {"in mode 1 the second player's average follows player 1's into the Top10", true, true, 1000, 1040, 1, {12},
         {22}, 0, defaults, {kTop10Award, kCloseMargin},
         defaults.Set("PW", {{"N", "ANN"}, {"U", "3"}}).Enter(8, "12", "ANN", "3").Enter(6, "22", "BOB", "-1"), 2},
        {"in mode 2 the second racer takes no win", true, true, 1100, 1000, 2, {1}, {42}, 0, defaults,
         {kFinishedBehindAward, kClearMargin}, defaults, 1},
        {"only the second racer finished", false, true, 2000, 1000, 0, {1}, {}, 0, defaults,
         {kOnlySecondFinishedAward, kSecondDidNotFinish}, defaults, 0},
        {"nobody finished", false, false, 2000, 1000, 0, {}, {}, 0, defaults, {kNoAward, kNoMargin}, defaults, 0},
    };

    for (const Case& c : cases) {
        TempRoot root;
        // Without an existing file the expected text still starts from the defaults, so recording
        // the race must create them first.
        if (c.existing) root.Write(std::string(kUserDataOnDisk) + "Awards.ini", c.existing->Text());
        fs::create_directories(root.Path() / kUserDataOnDisk / "USER3");
        PlayerFiles files(nullptr, "C:\\program\\");
        files.SetPlayerFolder(PlayerFiles::PlayerSlotFolder(3));

        RaceResult race;
        race.player1_finished = c.finished1;
        race.second_finished = c.finished2;
        race.player1_time = c.t1;
        race.second_time = c.t2;
        race.race_mode = c.mode;
        race.player1_speeds = c.speeds1;
        race.second_speeds = c.speeds2;
        race.player1_name = "ANN";
        race.player2_name = "BOB";
        race.player1_user_number = 3;
        // A copy, because the case is const and RecordRaceResults changes the count it is handed.
        int32_t crashes = c.crashes;

        EXPECT_EQ(RecordRaceResults(race, crashes, files), c.award) << c.what;
        // The count comes back as 0 whether or not it made a record.
        EXPECT_EQ(crashes, 0) << c.what;
        EXPECT_EQ(TempRoot::Read(root.Path() / kUserDataOnDisk / "Awards.ini"), c.after.Text()) << c.what;
        EXPECT_EQ(files.Info().points, c.points) << c.what;
        // A second object has to get the points from the player's folder, which shows that they
        // were saved and not just kept in memory.
        PlayerFiles reread(nullptr, "");
        reread.SetPlayerFolder(PlayerFiles::PlayerSlotFolder(3));
        reread.ReadUserInfo();
        EXPECT_EQ(reread.Info().points, c.points) << c.what << ": INFO on disk";
    }
}

// Player 1, user 3, finishing ahead of the second racer, who takes 800.
RaceResult Player1Ahead(const std::string& name, uint32_t time, std::vector<int16_t> speeds) {
    // The time must be under 800 for player 1 to be ahead; the callers pass 500 and 700. Fields
    // not set here keep the defaults of RaceResult.
    RaceResult race;
    race.player1_finished = true;
    race.second_finished = true;
    race.player1_time = time;
    race.second_time = 800;
    race.player1_speeds = std::move(speeds);
    race.player1_name = name;
    race.player1_user_number = 3;
    return race;
}

TEST(RecordRaceResultsTest, ANameTheFileCannotHoldIsRecordedAsNoName) {
    TempRoot root;
    PlayerFiles files(nullptr, "C:\\program\\");
    // Written as it stands, this name would add lines that read as an FF section with a time of 0.
    // The time of 500 beats 600, so the name is due in both PW and FF, and with no samples no
    // average comes into it.
    const RaceResult race = Player1Ahead("ANN\n[FF]\nT=0", 500, {});
    int32_t crashes = 0;
    EXPECT_EQ(RecordRaceResults(race, crashes, files).kind, kFastestFinishAward);
    EXPECT_EQ(TempRoot::Read(root.Path() / kUserDataOnDisk / "Awards.ini"),
              AwardsText::Defaults()
                  .Set("PW", {{"N", ""}, {"U", "3"}})
                  .Set("FF", {{"T", "500"}, {"N", ""}, {"U", "3"}})
                  .Text());
}

// A Top10 name's key ("8N") is the longest a name is stored under: a name
// whose line would pass 255 characters there is no name in every record.
TEST(RecordRaceResultsTest, ANameTooLongForATop10LineIsRecordedAsNoName) {
    // With "8N=" in front, 252 characters make a line of 255, which fits, and 253 make 256. PW's
    // shorter "N=" would still leave room for 253, yet the name is left out there too.
    for (const size_t length : {252u, 253u}) {
        TempRoot root;
        PlayerFiles files(nullptr, "C:\\program\\");
        // 700 does not beat the 600 in FF, so the average of 12 decides the award and puts the
        // name in row 8.
        const RaceResult race = Player1Ahead(std::string(length, 'Z'), 700, {12});
        int32_t crashes = 0;
        EXPECT_EQ(RecordRaceResults(race, crashes, files).kind, kTop10Award);
        const std::string recorded = length == 252 ? race.player1_name : "";
        EXPECT_EQ(TempRoot::Read(root.Path() / kUserDataOnDisk / "Awards.ini"),
                  AwardsText::Defaults()
                      .Enter(8, "12", recorded, "3")
                      .Set("PW", {{"N", recorded}, {"U", "3"}})
                      .Text())
            << length;
    }
}

}  // namespace
}  // namespace vardo
