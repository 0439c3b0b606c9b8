// The part table, upgrade records, car statistics and the refit of tyres.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/record_image.h"
#include "tests/support/scoped_path_prefixes.h"
#include "tests/support/temp_root.h"
#include "title/records/car_part_table.h"
#include "title/records/player_files.h"

namespace vardo {
namespace {

namespace fs = std::filesystem;
using test_support::RecordImage;
using test_support::TempRoot;

// Follows a car from the part table to its saved file, with player 2 signed in and real files
// under a temporary root. The front tyres' index decides the default upgrade record, the record is
// added to the weighted sums of the part statistics, and a refresh fits tyres, takes part
// statistics from the table, computes the totals and may save the car. Much of the checking is
// about which files may be read or written: those in the signed-in player's folder, and none
// reached by another route.
constexpr const char* kPlayerOnDisk = "drive_c/WINDOWS/Pellam/Vardo Speedline/USER2/";

TEST(CarPartTableTest, RowsOfBothSets) {
    EXPECT_EQ(kCarPartTable.size(), 150u);
    const struct {
        // The second set starts 75 rows after the first and reuses names: tf101all is at rows 44
        // and 119, and t101all at 74 and 149 with different statistics. A row is therefore known
        // by its index and not by its name.
        int row;
        const char* name;
        // The link is the row of the tyres that go with a body part: f201all points to 47, the
        // front tyres tf201all, and c101all to 59, the back tyres tb101all. -1 means no link.
        int32_t link;
        CarStats stats;
    } rows[] = {
        {0, "e101all", -1, {75, 100, 100, 80, 0}},   {5, "f201all", 47, {80, 80, 80, 40, 25}},
        {36, "c101all", 59, {200, 150, 150, 60, 30}}, {43, "t103all", -1, {30, 50, 50, 40, 0}},
        {44, "tf101all", -1, {}},                     {46, "tf103all", -1, {}},
        {58, "tf503all", -1, {}},                     {59, "tb101all", -1, {}},
        {73, "tb503all", -1, {}},                     {74, "t101all", -1, {40, 45, 50, 30, 0}},
        {78, "df101all", 44, {100, 5, 5, 5, 10}},     {119, "tf101all", -1, {}},
        {148, "tb503all", -1, {}},                    {149, "t101all", -1, {0, 25, 0, 50, 0}},
    };
    for (const auto& r : rows) {
        const CarPartRow* row = CarPartRowAt(r.row);
        // ASSERT, because the next lines read through the pointer.
        ASSERT_NE(row, nullptr) << r.row;
        EXPECT_STREQ(row->model_name, r.name) << r.row;
        EXPECT_EQ(row->tyre_link, r.link) << r.row;
        EXPECT_EQ(row->stats, r.stats) << r.row;
    }
    // One past the end and one before the start both give null, so callers have to check for it.
    EXPECT_EQ(CarPartRowAt(150), nullptr);
    EXPECT_EQ(CarPartRowAt(-1), nullptr);
}

class CarUpgradeTest : public ::testing::Test {
protected:
    CarUpgradeTest() {
        // Both folders must exist before the tests write cars into them. The second lies outside
        // the player's folder and holds files that must not be taken for the player's.
        fs::create_directories(root_.Path() / kPlayerOnDisk);
        fs::create_directories(root_.DriveC() / "elsewhere");
        files_.SetPlayerFolder(PlayerFiles::PlayerSlotFolder(2));
    }

    // Gives the path as the game's code sees it, with a drive letter; WritePlayerFile takes the
    // same name to the place on disk.
    std::string PlayerPath(const std::string& name) const { return files_.PlayerFolder() + name; }
    void WritePlayerFile(const std::string& name, std::string_view contents) const {
        root_.Write(kPlayerOnDisk + name, contents);
    }

    static Car CarWithFrontTyres(int32_t index, const std::string& path) {
        Car car;
        // The other parts can stay empty here, because the default record depends on the front
        // tyres.
        car.body.parts[kFrontTyres].model_index = index;
        car.body.path = path;
        // Comes back as the last value of a default record, which is why the expected defaults end
        // in 3.
        car.catalogue_index = 3;
        return car;
    }

    TempRoot root_;
    // Declared after root_, so it is destroyed first, while the folders are still there.
    PlayerFiles files_{nullptr, "C:\\program\\"};
};

TEST_F(CarUpgradeTest, TheRecordIs16BytesBesideTheCar) {
    const Car car = CarWithFrontTyres(44, PlayerPath("fast.car"));
    EXPECT_EQ(PlayerFiles::UpgradeFilePath(car), PlayerPath("fast.ugd"));
    // One 32-bit value, four single bytes and four 16-bit values make 4 + 4 + 8 = 16 bytes. The
    // values differ enough for swapped neighbours to show in most places.
    const CarUpgradeRecord record{43, 1, 0, 1, 1, 2, 3, 1, 7};
    ASSERT_TRUE(files_.WriteUpgradeFile(car, record));
    EXPECT_EQ(TempRoot::Read(root_.Path() / kPlayerOnDisk / "fast.ugd"),
              RecordImage().I32(43).U8(1).U8(0).U8(1).U8(1).I16(2).I16(3).I16(1).I16(7).AsString());
    EXPECT_EQ(files_.ReadUpgradeFile(car), record);
}

TEST_F(CarUpgradeTest, TheDefaultRecordFollowsTheTyreVariant) {
    const struct {
        int32_t front_tyres;
        // Rows 44, 45 and 46 give tyre kinds 41, 42 and 43, each with its own flag set. Row 119,
        // the twin of 44 in the second set, gives 41 again. Row 43 is not a front tyre row, so the
        // kind stays 0.
        CarUpgradeRecord expected;
    } cases[] = {
        {44, {41, 0, 0, 1, 0, 0, 0, 0, 3}},
        {45, {42, 0, 1, 0, 0, 0, 0, 0, 3}},
        {46, {43, 1, 0, 0, 0, 0, 0, 0, 3}},
        {119, {41, 0, 0, 1, 0, 0, 0, 0, 3}},
        {43, {0, 0, 0, 0, 0, 0, 0, 0, 3}},  // no variant
    };
    for (const auto& c : cases) {
        // There is no new.ugd, so the answer is the default record.
        EXPECT_EQ(files_.ReadUpgradeFile(CarWithFrontTyres(c.front_tyres, PlayerPath("new.car"))), c.expected)
            << c.front_tyres;
    }
}

TEST_F(CarUpgradeTest, OnlyAWholeRecordInThePlayersFolderIsRead) {
    // Holds kind 42 while the defaults for row 46 have 43, so the result shows which of the two
    // was used.
    const std::string record = RecordImage().I32(42).U8(0).U8(1).U8(0).U8(0).I16(3).I16(3).I16(3).I16(9).AsString();
    root_.Write("drive_c/elsewhere/fast.ugd", record);
    const CarUpgradeRecord defaults{43, 1, 0, 0, 0, 0, 0, 0, 3};
    EXPECT_EQ(files_.ReadUpgradeFile(CarWithFrontTyres(46, "C:\\elsewhere\\fast.car")), defaults);
    // Four steps up from the USER2 folder lead to the root of the drive. The path begins with the
    // player's folder, so comparing beginnings alone would accept it.
    EXPECT_EQ(files_.ReadUpgradeFile(CarWithFrontTyres(46, PlayerPath("..\\..\\..\\..\\elsewhere\\fast.car"))),
              defaults)
        << "a path through the player's folder that leads out of it";

    // One byte short of a record; the 15 bytes that are there must not be used in part.
    WritePlayerFile("fast.ugd", record.substr(0, 15));
    EXPECT_EQ(files_.ReadUpgradeFile(CarWithFrontTyres(46, PlayerPath("fast.car"))), defaults);

    WritePlayerFile("fast.ugd", record);
    EXPECT_EQ(files_.ReadUpgradeFile(CarWithFrontTyres(46, PlayerPath("fast.car"))),
              (CarUpgradeRecord{42, 0, 1, 0, 0, 3, 3, 3, 9}));

    files_.SetPlayerFolder("");
    EXPECT_EQ(files_.ReadUpgradeFile(CarWithFrontTyres(46, PlayerPath("fast.car"))), defaults)
        << "with nobody signed in no folder is the player's";
}

TEST_F(CarUpgradeTest, StatisticsFromThePartsAndTheUpgrades) {
    // The four flag bytes are left at zero, so these cases turn on the tyre kind and the three
    // counts.
    const auto upgrades = [](int32_t tyres, int16_t shields, int16_t injector, int16_t chassis) {
        return RecordImage().I32(tyres).Zeros(4).I16(shields).I16(injector).I16(chassis).I16(0).AsString();
    };
    // The first values add up to 315, and 0.4 of that is 126. The next three columns are weighted
    // by 0.2: 335 gives 67, 345 gives 69 and 220 gives 44. The fifth takes a quarter of 90, which
    // is 22.5, cut to 22.
    const std::array<CarStats, kCarPartCount> parts = {{
        {75, 100, 100, 80, 0},
        {100, 80, 80, 40, 25},
        {80, 80, 80, 40, 25},
        {60, 75, 85, 60, 40},
        {0, 0, 0, 0, 0},
        {0, 0, 0, 0, 99},  // the tyres' fifth value does not count
    }};
    const struct {
        const char* what;
        std::array<CarStats, kCarPartCount> parts;
        // -1 takes the middle body out of the sum: 315 - 80 = 235, and 0.4 of that is 94.
        int32_t middle_index;
        std::string upgrade_file;  // empty: none
        // Upgrades can lower a value too: chassis 2 with tyres 42 takes the first from 126 to 146
        // but the third from 69 to 59. Fractions are cut toward zero, so -7 gives -1.4 and then
        // -1, where rounding down would give -2.
        CarStats expected;
    } cases[] = {
        {"0.4 x 315", parts, 17, "", {126, 67, 69, 44, 22}},
        {"chassis 2 and tyres 42", parts, 17, upgrades(42, 0, 0, 2), {146, 67, 59, 44, 22}},
        {"shields 1, injector 3, tyres 41", parts, 17, upgrades(41, 1, 3, 0), {136, 82, 79, 44, 22}},
        {"tyres 74 add nothing", parts, 17, upgrades(74, 0, 0, 0), {126, 67, 69, 44, 22}},
        {"no middle body", parts, -1, "", {94, 51, 53, 36, 16}},
        {"truncation toward zero", {{{0, -7, 0, 0, 0}}}, 17, "", {0, -1, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        // The cases share one file name, so a record left by the case before would change the
        // result of one that has none.
        fs::remove(root_.Path() / kPlayerOnDisk / "car.ugd");
        if (!c.upgrade_file.empty()) WritePlayerFile("car.ugd", c.upgrade_file);
        Car car = CarWithFrontTyres(46, PlayerPath("car.car"));  // variant 2: tyres 43 add nothing
        for (size_t i = 0; i < kCarPartCount; ++i) {
            // Index 0 marks the other parts as present. The front tyres keep 46, which the default
            // record depends on.
            if (i != kFrontTyres) car.body.parts[i].model_index = 0;
            car.body.parts[i].stats = c.parts[i];
        }
        // Has to come after the loop, which has just set the middle body to 0 as well.
        car.body.parts[kMiddleBody].model_index = c.middle_index;
        files_.ComputeCarStats(car);
        EXPECT_EQ(car.body.stats, c.expected) << c.what;
        if (c.middle_index == -1) {
            // The missing part's own statistics are cleared too, not just left out of the sum.
            EXPECT_EQ(car.body.parts[kMiddleBody].stats, CarStats{}) << c.what;
        }
    }
}

class RefreshCarTest : public CarUpgradeTest {
protected:
    // An own car of the player: front f201all, middle m201all, back b201all,
    // tyres of variant 0 that have not been fitted yet.
    static Car Racer() {
        // Just the engine gets statistics; the zeros in the tyres are what marks them as not
        // fitted.
        Car car;
        const struct {
            CarPartRole role;
            const char* name;
            int32_t index;
        } parts[] = {{kEngine, "e101all", 0},   {kBackBody, "b201all", 27}, {kMiddleBody, "m201all", 17},
                     {kFrontBody, "f201all", 5}, {kBackTyres, "tb101all", 59}, {kFrontTyres, "tf101all", 44}};
        for (const auto& p : parts) {
            car.body.parts[p.role].model_name = p.name;
            car.body.parts[p.role].model_index = p.index;
        }
        car.body.parts[kEngine].stats = {75, 100, 100, 80, 0};
        // A colour other than the default, so the fit can be seen to replace it.
        car.body.parts[kFrontTyres].colours[0] = {1, 0, 0};
        return car;
    }

    // The catalogue then holds the car twice: index 0 among the players'
    // folders and index 1 among the player's own cars.
    void GivenOwnCar(const Car& car) {
        // A copy, because WriteFile sets the path of the car it is called on.
        Car stored = car;
        ASSERT_TRUE(stored.WriteFile(PlayerPath("racer.car")));
        // The scan has to follow the write, or the catalogue would not list the car.
        files_.ScanCars();
        // The tests pass 1 as the index, so they stop here if it does not lead to this file.
        ASSERT_EQ(files_.CarFilePath(1, ".car"), PlayerPath("racer.car"));
    }
};

TEST_F(RefreshCarTest, FitsTheTyresAndSavesTheCarOverItsOwnFile) {
    GivenOwnCar(Racer());
    Car car;
    // Reading from disk gives the car the path of the player's own file, which the save depends
    // on.
    ASSERT_TRUE(car.ReadFile(PlayerPath("racer.car")));
    files_.RefreshCarParts(car, 1, false);

    const CarPart& front_tyres = car.body.parts[kFrontTyres];
    // Row 47 is the link of the front body f201all, and variant 0 adds nothing to it. The back
    // tyres get 62 in the same way from the back body.
    EXPECT_EQ(front_tyres.model_index, 47);
    EXPECT_EQ(front_tyres.model_name, "tf201all");
    // The same statistics as row 74 of the part table; the tf and tb rows have none of their own.
    EXPECT_EQ(front_tyres.stats, (CarStats{40, 45, 50, 30, 0}));
    EXPECT_EQ(front_tyres.colours[0], Rgb{}) << "fitted tyres take the default colours";
    EXPECT_EQ(car.body.parts[kBackTyres].model_index, 62);
    EXPECT_EQ(car.body.parts[kBackTyres].model_name, "tb201all");
    EXPECT_EQ(car.body.parts[kFrontBody].stats, (CarStats{80, 80, 80, 40, 25}));
    EXPECT_EQ(car.body.stats, (CarStats{163, 86, 88, 52, 18})) << "with 5 for the tyres of kind 41";

    Car saved;
    ASSERT_TRUE(saved.ReadFile(PlayerPath("racer.car")));
    EXPECT_EQ(saved, car);

    // The second time the tyres already carry their durability.
    fs::remove(root_.Path() / kPlayerOnDisk / "racer.car");
    const Car refreshed = car;
    files_.RefreshCarParts(car, 1, false);
    EXPECT_EQ(car, refreshed);
    EXPECT_FALSE(fs::exists(root_.Path() / kPlayerOnDisk / "racer.car")) << "and nothing is written";
}

TEST_F(RefreshCarTest, ACarFromAnotherFileIsNeverWrittenOverTheIndexedOne) {
    GivenOwnCar(Racer());
    const std::string own_before = TempRoot::Read(root_.Path() / kPlayerOnDisk / "racer.car");
    Car other = Racer();
    // Other engine values make the two files differ, so writing one over the other would change
    // its bytes.
    other.body.parts[kEngine].stats = {1, 2, 3, 4, 5};
    ASSERT_TRUE(other.WriteFile("C:\\elsewhere\\racer.car"));
    const std::string other_before = TempRoot::Read(root_.DriveC() / "elsewhere/racer.car");

    Car car;
    ASSERT_TRUE(car.ReadFile("C:\\elsewhere\\racer.car"));
    // Index 1 leads to the racer.car in the player's folder, while this car was read from a file
    // of the same name elsewhere. Since the two paths differ, the refresh may change the car but
    // neither file.
    files_.RefreshCarParts(car, 1, false);
    EXPECT_EQ(car.body.parts[kFrontTyres].model_index, 47) << "refreshed in memory";
    files_.RefreshCarParts(other, 0, true);  // no opponents: no path at all
    EXPECT_EQ(TempRoot::Read(root_.Path() / kPlayerOnDisk / "racer.car"), own_before);
    EXPECT_EQ(TempRoot::Read(root_.DriveC() / "elsewhere/racer.car"), other_before);
}

TEST_F(RefreshCarTest, TheTitlesCarsAndOtherPlayersCarsAreRefreshedInMemoryOnly) {
    const test_support::ScopedPathPrefixes prefixes("C:\\data\\", "C:\\install\\");
    const struct {
        const char* what;
        const char* file;
        bool opponent;
    } cases[] = {
        {"a stock car", "C:\\install\\models\\stock.car", false},
        {"an opponent", "C:\\install\\models\\opponent\\aliens.car", true},
        {"another player's car", "C:\\WINDOWS\\Pellam\\Vardo Speedline\\USER3\\theirs.car", false},
    };
    for (const auto& c : cases) {
        // Writing a car does not make its folder, so the folder is made first, at the place on
        // disk that the path stands for.
        fs::create_directories(fs::path(platform::Paths().ToHost(c.file).value()).parent_path());
        Car stored = Racer();
        ASSERT_TRUE(stored.WriteFile(c.file)) << c.what;
    }
    // One scan after all three are written, so the catalogue knows them all before an index is
    // looked up.
    files_.ScanCars();
    for (const auto& c : cases) {
        Car car;
        ASSERT_TRUE(car.ReadFile(c.file)) << c.what;
        car.FindCatalogueIndex(files_);
        // Opponents are numbered in a list of their own, where the single one written here is 0.
        const int index = c.opponent ? 0 : car.catalogue_index;
        // Makes sure that the index leads back to the very file the car came from. If the file
        // then stays unchanged, the reason is whose car it is and not a path that fails to match.
        ASSERT_EQ(c.opponent ? files_.OpponentCarPath(index, ".car") : files_.CarFilePath(index, ".car"), c.file);
        const std::string before = TempRoot::Read(platform::Paths().ToHost(c.file).value());
        files_.RefreshCarParts(car, index, c.opponent);
        EXPECT_EQ(car.body.parts[kFrontTyres].model_index, 47) << c.what << ": refreshed in memory";
        EXPECT_EQ(TempRoot::Read(platform::Paths().ToHost(c.file).value()), before) << c.what << ": not written";
    }
}

}  // namespace
}  // namespace vardo
