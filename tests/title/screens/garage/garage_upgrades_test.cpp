// The garage's upgrade panels on the title test host, over a private
// user-data folder and install tree: the purchase rule, the tire sets put on
// the car, the previews and the answers, and what a purchase writes (or,
// when a write fails, leaves as it was).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/record_image.h"
#include "tests/title/screens/garage/garage_test_fixture.h"
#include "title/framework/proxies/cycle_timer.h"
#include "title/framework/scene/button.h"

namespace vardo {
namespace {

using namespace garage_test;
using test_support::RecordImage;
using A = UpgradeAnswer;

// The front body links to tyre rows 47..49, the back body to 59..61.
constexpr int32_t kFrontLink = 47;
// A tyre part's row is the body's link plus the tyre variant, so variant 2 on the back body is row
// 59 + 2 = 61.
constexpr int32_t kBackLink = 59;

// The view, with its camera placements logged.
class PlacingViewer final : public ViewerProxy {
public:
    PlacingViewer(GarageScreen& garage, Lines& log)
        : ViewerProxy(G::kViewerName, &garage, garage, nullptr, 0, 0, 640, 480, G::kViewerLayer, 0, 0), log_(log) {}
    // The coordinates are logged in tenths as whole numbers, so -3.5 becomes -35 and the lines
    // don't depend on how a float is printed. A fraction finer than a tenth is cut off.
    bool SetPosition(float x, float y, float z, const ViewerFrame* /*frame*/) override {
        log_.push_back("place " + std::to_string(static_cast<int>(x * 10)) + " " +
                       std::to_string(static_cast<int>(y * 10)) + " " + std::to_string(static_cast<int>(z * 10)));
        return true;
    }
    // Renders are not logged, so the last line in the log is the last place the camera was put,
    // which the tests read with view_.back().
    int32_t RenderToBitmap(int32_t /*first*/, int32_t /*last*/) override { return 0; }

private:
    Lines& log_;
};
const std::string kLiftPlace = "place -35 -20 -480";
const std::string kNormalPlace = "place -30 50 -480";

// Part meshes loaded, by model file name.
class MeshLog final : public CarViewer {
public:
    std::unique_ptr<Model> LoadModel(const std::string& file_name) override {
        // The text after the last backslash is kept. Without a backslash find_last_of gives npos,
        // and npos + 1 wraps to 0, so the whole name is logged.
        loaded.push_back(file_name.substr(file_name.find_last_of('\\') + 1));
        return std::make_unique<Model>();
    }
    bool SelectMesh(std::string_view /*prefix*/) override { return false; }
    bool SetSelectedMeshColour(float, float, float) override { return false; }
    std::string SelectedMeshName() override { return {}; }
    bool WrapTexture(const TextureImage&, int32_t, int32_t) override { return false; }

    Lines loaded;
};

// A car of the title's parts with variant-0 tyres, its statistics those its
// parts give.
Car PlayerCar() {
    Car car;
    // The model index, name and statistics of a part all come from one table row, so they must be
    // set together to agree with each other.
    const auto fit = [&car](CarPartRole role, int32_t row) {
        car.body.parts[role].model_index = row;
        car.body.parts[role].model_name = kCarPartTable[static_cast<size_t>(row)].model_name;
        car.body.parts[role].stats = kCarPartTable[static_cast<size_t>(row)].stats;
    };
    fit(kFrontBody, 5);
    fit(kBackBody, 36);
    fit(kFrontTyres, kFrontLink);
    fit(kBackTyres, kBackLink);
    // A tyre part takes its mesh from the linked row and its statistics from the row of the tyre
    // set. The two calls of fit above filled in the statistics of rows 47 and 59, so those of set
    // 41 have to replace them afterwards, and before the car's totals are computed.
    car.body.parts[kFrontTyres].stats = kCarPartTable[41].stats;
    car.body.parts[kBackTyres].stats = kCarPartTable[41].stats;
    // The record reads as tyre set 41, the four owned flags 0, 0, 1, 0, no shields, injector or
    // chassis level, and origin 0. By the tests below, the flags at 0, 1 and 2 belong to sets 43,
    // 42 and 41.
    PlayerFiles::ComputeCarStats(car, CarUpgradeRecord{41, 0, 0, 1, 0, 0, 0, 0, 0});
    return car;
}

std::string Upgrades(int32_t tyres, std::array<uint8_t, 4> owned, int16_t shields, int16_t injector,
                     int16_t chassis, int16_t origin = 0) {
    // The bytes of a .ugd file in their order on disk: a 32-bit tyre set, four one-byte flags and
    // four 16-bit numbers, 16 bytes in all. Tests both write this as input and compare it with
    // what a purchase wrote, so a change of the order shows on both sides.
    return RecordImage()
        .I32(tyres)
        .U8(owned[0])
        .U8(owned[1])
        .U8(owned[2])
        .U8(owned[3])
        .I16(shields)
        .I16(injector)
        .I16(chassis)
        .I16(origin)
        .AsString();
}

class GarageUpgradesTest : public GarageTest {
protected:
    // The address of meshes_ is handed to the base class before meshes_ is constructed. That works
    // because the base constructor merely stores the pointer for the factory, and it is first used
    // when a garage is made.
    GarageUpgradesTest()
        : GarageTest([](GarageScreen& garage, Lines& view) { return std::make_unique<PlacingViewer>(garage, view); },
                     &meshes_) {
        WriteCar(root_.Path() / kModels / "alpha.car");
        WriteCar(PlayerFolder() / "1.car");
        root_.Write(UserData("INFO"), InfoBytes(0));
    }

    std::string Read(const std::string& name) const { return TempRoot::Read(PlayerFolder() / name); }
    static std::string InfoBytes(int16_t points, int16_t own_cars = 1) {
        // Three 16-bit numbers, 6 bytes, come first: the number of own cars, a zero and the
        // points. Zeros fill the rest up to kUserInfoBytes, so that comparing the whole file also
        // catches a stray write further on.
        return RecordImage().I16(own_cars).I16(0).I16(points).Zeros(PlayerFiles::kUserInfoBytes - 6).AsString();
    }
    static void WriteCar(const fs::path& path) { GarageTest::WriteCar(path, PlayerCar()); }

    // The garage with the player's own car (else the stock car) and the
    // points, its panel open.
    G* Enter(bool own_car, int16_t points, int32_t panel) {
        // The order matters. INFO is written before ReadUserInfo reads it, the folder is set
        // before either read, and the scan comes before StockCarCount(), which gives the index of
        // the first own car.
        root_.Write(UserData("INFO"), InfoBytes(points));
        PlayerFiles& files = document_.player_files;
        files.SetPlayerFolder(PlayerFiles::PlayerSlotFolder(kSlot));
        files.ReadUserInfo();
        files.ScanCars();
        G* garage = EnterGarage(static_cast<int16_t>(own_car ? files.StockCarCount() : 0));
        if (garage == nullptr) return nullptr;
        // A purchase saves the car's picture from the canvas, so one has to be there before a test
        // confirms anything.
        FillTempCanvas();
        garage->OpenPanel(panel);
        // Marking last leaves out the calls made by entering and by opening the panel. A test that
        // wants those calls has to mark and open the panel again itself.
        Mark();
        return garage;
    }
    // This hides the base class's Mark, which isn't virtual. EnterGarage still calls the base one,
    // so the mesh log is emptied by the calls made from this fixture and its tests.
    void Mark() {
        GarageTest::Mark();
        meshes_.loaded.clear();
    }
    std::string LastText(std::string_view actor) const {
        const auto& calls = host_.Calls();
        // The search goes back through all the calls and does not stop at the mark, unlike Shown
        // and Called. A text set while the panel opened can still be read after Enter has marked.
        // With no text set the result is empty.
        for (size_t at = calls.size(); at > 0; --at) {
            const auto& call = calls[at - 1];
            if (call.actor == actor && call.method == method_ids::kTextSet && !call.arguments.empty()) {
                return call.arguments[0].GetString().ToStdString();
            }
        }
        return {};
    }
    std::array<int16_t, 4> ShownStats() const {
        const CarStats& stats = document_.player_car.body.stats;
        // The order is durability, acceleration, top speed, handling, the same as in
        // kPreviewTextNames, so one index serves for both.
        return {stats[kDurability], stats[kAcceleration], stats[kTopSpeed], stats[kHandling]};
    }

    MeshLog meshes_;
};

TEST_F(GarageUpgradesTest, TheLevelsAreBoughtInOrderOnceEachWithFourPoints) {
    // By the kind's counter (rows) and the level chosen (columns), with 4
    // points; with 3 an accepted choice is short of points instead.
    const A answers[4][3] = {
        {A::kAccepted, A::kOutOfOrder, A::kOutOfOrder},
        {A::kAlreadyOwned, A::kAccepted, A::kOutOfOrder},
        {A::kAlreadyOwned, A::kAlreadyOwned, A::kAccepted},
        {A::kAlreadyOwned, A::kAlreadyOwned, A::kAlreadyOwned},
    };
    // Each refusal has its own sound. An accepted choice is not in the table, so the loop below
    // expects none of the three for it.
    const struct {
        A answer;
        const char* sound;
    } sounds[] = {{A::kAlreadyOwned, G::kAlreadyOwnedName},
                  {A::kOutOfOrder, G::kOutOfOrderName},
                  {A::kShortOfPoints, G::kShortOfPointsName}};
    // The kind is also passed to Enter as the panel to open, so this loop relies on the codes
    // running in sequence and matching the panel numbers.
    for (int16_t kind = kFuelInjectorCode; kind <= kShieldsCode; ++kind) {
        for (int16_t points : {3, 4}) {
            G* garage = Enter(true, points, kind);
            ASSERT_NE(garage, nullptr);
            for (int16_t counter = 0; counter <= 3; ++counter) {
                const int16_t shields = kind == kShieldsCode ? counter : 0;
                const int16_t injector = kind == kFuelInjectorCode ? counter : 0;
                const int16_t chassis = kind == kChassisCode ? counter : 0;
                // The record is rewritten while the panel is already open, so the answers can be
                // right only if ChooseUpgrade goes by the file as it is at the time of the choice.
                // The counter is set for the kind under test and is 0 for the other two.
                root_.Write(UserData("1.ugd"), Upgrades(41, {0, 0, 1, 0}, shields, injector, chassis));
                for (int16_t level = 1; level <= 3; ++level) {
                    SCOPED_TRACE("kind " + std::to_string(kind) + ", points " + std::to_string(points) +
                                 ", counter " + std::to_string(counter) + ", level " + std::to_string(level));
                    A expected = answers[counter][level - 1];
                    // Owning a level or skipping one is answered before the points are looked at.
                    // With counter 1 and 3 points, level 1 is already owned, level 3 is out of
                    // order, and level 2 alone is short of points.
                    if (expected == A::kAccepted && points < kUpgradeCost) expected = A::kShortOfPoints;
                    Mark();
                    EXPECT_EQ(garage->ChooseUpgrade(kind, level), expected);
                    EXPECT_EQ(garage->Choice().accepted, expected == A::kAccepted);
                    EXPECT_EQ(Called(G::kOkName, method_ids::kEnableMouse), expected == A::kAccepted);
                    for (const auto& sound : sounds) EXPECT_EQ(Played(sound.sound), sound.answer == expected);
                    // An accepted choice stays pending until it is answered. Rejecting it here
                    // lets the next level be judged without one still open.
                    if (expected == A::kAccepted) garage->RejectUpgrade();
                }
            }
            Leave();
        }
    }
}

TEST_F(GarageUpgradesTest, AnOwnedTireSetIsFreeAndTheCurrentOneIsOwned) {
    // The car runs on 41 and owns 42 too.
    const struct {
        int32_t code;
        int16_t points;
        A answer;
    } rows[] = {
        {41, 4, A::kAlreadyOwned},
        {43, 0, A::kShortOfPoints},
        {43, 4, A::kAccepted},
        {42, 0, A::kAccepted},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.code) + " with " + std::to_string(row.points));
        // The flags 0, 1, 1, 0 say that sets 42 and 41 are owned. Set 42 is therefore accepted
        // with no points, while 43, not owned, needs four. The level passed below is 0, as tyre
        // sets have none.
        root_.Write(UserData("1.ugd"), Upgrades(41, {0, 1, 1, 0}, 0, 0, 0));
        G* garage = Enter(true, row.points, G::kTiresPanel);
        ASSERT_NE(garage, nullptr);
        EXPECT_EQ(garage->ChooseUpgrade(static_cast<int16_t>(row.code), 0), row.answer);
        if (row.answer == A::kAccepted) {
            EXPECT_EQ(garage->Upgrades().tyre_kind, row.code) << "current until confirmed or rejected";
            EXPECT_EQ(garage->Choice().previous_tire, 41);
        }
        Leave();
    }
}

TEST_F(GarageUpgradesTest, ATireSetFitsItsVariantsRowsAndItsOwnStatistics) {
    G* garage = Enter(true, 0, G::kTiresPanel);
    ASSERT_NE(garage, nullptr);
    const Car& car = document_.player_car;
    const struct {
        int32_t code;
        int32_t variant;
        size_t meshes;  // loaded by the fit: only when the rows change
    } rows[] = {
        {41, 0, 0}, {42, 1, 2}, {43, 2, 2}, {74, 0, 2}, {41, 0, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.code);
        meshes_.loaded.clear();
        garage->FitTires(row.code);
        EXPECT_EQ(car.body.tyre_choice, row.variant);
        EXPECT_EQ(car.body.parts[kFrontTyres].model_index, kFrontLink + row.variant);
        EXPECT_EQ(car.body.parts[kBackTyres].model_index, kBackLink + row.variant);
        EXPECT_EQ(car.body.parts[kFrontTyres].model_name, kCarPartTable[kFrontLink + row.variant].model_name);
        for (const CarPartRole tyres : {kFrontTyres, kBackTyres}) {
            // The statistics come from the row numbered by the set's own code, not from the row
            // that gives the mesh. Sets 41 and 74 share rows 47 and 59 and still differ here.
            EXPECT_EQ(car.body.parts[tyres].stats, kCarPartTable[static_cast<size_t>(row.code)].stats);
        }
        EXPECT_EQ(meshes_.loaded.size(), row.meshes);
    }
    Leave();
}

TEST_F(GarageUpgradesTest, EachPanelPreviewsItsStatsAndANoPutsTheTiresBack) {
    const Car plain = PlayerCar();
    const CarStats& p = plain.body.stats;
    const std::array<int16_t, 4> before = {p[kDurability], p[kAcceleration], p[kTopSpeed], p[kHandling]};
    Car on_43 = PlayerCar();
    for (const CarPartRole tyres : {kFrontTyres, kBackTyres}) on_43.body.parts[tyres].stats = kCarPartTable[43].stats;
    // The expected preview for set 43 is worked out on a second car with that set's statistics and
    // a record naming it as current and owned. Its mesh rows stay at variant 0, since this
    // comparison uses the totals alone.
    PlayerFiles::ComputeCarStats(on_43, CarUpgradeRecord{43, 1, 0, 1, 0, 0, 0, 0, 0});
    const CarStats& t = on_43.body.stats;
    const struct {
        int32_t panel;
        int16_t code;
        int16_t level;
        std::array<int16_t, 4> previewed;
    } rows[] = {
        {G::kFuelPanel, kFuelInjectorCode, 1,
         {before[0], static_cast<int16_t>(before[1] + 5), static_cast<int16_t>(before[2] + 5), before[3]}},
        {G::kChassisPanel, kChassisCode, 1,
         {static_cast<int16_t>(before[0] + 5), before[1], static_cast<int16_t>(before[2] - 5), before[3]}},
        {G::kShieldsPanel, kShieldsCode, 1,
         {static_cast<int16_t>(before[0] + 5), before[1], static_cast<int16_t>(before[2] - 5), before[3]}},
        {G::kTiresPanel, 43, 0, {t[kDurability], t[kAcceleration], t[kTopSpeed], t[kHandling]}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.panel);
        G* garage = Enter(true, 4, row.panel);
        ASSERT_NE(garage, nullptr);
        // A full copy taken before the choice, because choosing a tyre set already changes the
        // player's car. The comparison after the rejection then covers the tyre parts and the
        // totals together.
        const Car car_before = document_.player_car;
        ASSERT_EQ(ShownStats(), before);
        ASSERT_EQ(garage->ChooseUpgrade(row.code, row.level), A::kAccepted);
        for (size_t stat = 0; stat < 4; ++stat) {
            EXPECT_EQ(LastText(G::kPreviewTextNames[stat]), std::to_string(row.previewed[stat])) << stat;
            // All four preview texts are set, but one is shown only where the value differs. Fuel
            // level 1 adds 5 to acceleration and top speed, so durability and handling stay hidden
            // there.
            const bool changed = row.previewed[stat] != before[stat];
            EXPECT_EQ(Shown(G::kPreviewTextNames[stat]), changed) << stat;
        }
        Mark();
        garage->RejectUpgrade();
        EXPECT_TRUE(Played(G::kNoWaySoundName));
        EXPECT_EQ(document_.player_car, car_before) << "the tire parts and the stats as they were";
        for (const char* name : G::kPreviewTextNames) EXPECT_FALSE(Shown(name));
        EXPECT_FALSE(garage->Choice().choosing);
        Leave();
    }
}

// Whichever way the animation stops (its end, a start that failed, a stop,
// or another movie taking its place), the garage comes back from the lift
// and lets go of the screen.
TEST_F(GarageUpgradesTest, OkPlaysThePanelsWorkshopAnimationFromTheLiftBackToTheTurntable) {
    const struct {
        int32_t panel;
        int16_t code;
        const char* animation;
    } rows[] = {
        {G::kFuelPanel, kFuelInjectorCode, "mov_8x21_engine"},
        {G::kChassisPanel, kChassisCode, "mov_8x21_chassis"},
        {G::kShieldsPanel, kShieldsCode, "mov_8x21_robot"},
        {G::kTiresPanel, 43, G::kLugSpinningName},
    };
    const struct {
        const char* how;
        uint32_t event;
    } ends[] = {
        {"ended", kMovieEnded},
        {"failed to start", kMovieFailedToStart},
        {"stopped", kMovieStoppedOnRequest},
        {"taken over", kMovieStoppedByRestart},
    };
    // The last word the screen cover had since the mark: true while it
    // takes the mouse.
    const auto covered = [this] {
        // The newest enable or disable of the cover decides, so earlier ones don't matter. Without
        // a call since the mark the cover counts as not taking the mouse.
        const auto& calls = host_.Calls();
        for (size_t at = calls.size(); at > mark_; --at) {
            const auto& call = calls[at - 1];
            if (call.actor != RootDocument::kScreenCoverName) continue;
            if (call.method == method_ids::kEnableMouse) return true;
            if (call.method == method_ids::kDisableMouse) return false;
        }
        return false;
    };
    for (const auto& end : ends) {
        for (const auto& row : rows) {
            SCOPED_TRACE(std::string(row.animation) + " " + end.how);
            // A confirmed purchase writes the record, so it is set back before each visit.
            // Otherwise the second round would find level 1 and tyre set 43 already owned and the
            // choice would be refused.
            root_.Write(UserData("1.ugd"), Upgrades(41, {0, 0, 1, 0}, 0, 0, 0));
            G* garage = Enter(true, 4, row.panel);
            ASSERT_NE(garage, nullptr);
            ASSERT_EQ(garage->ChooseUpgrade(row.code, 1), A::kAccepted);
            // The test presses the OK button itself rather than calling ConfirmUpgrade, so the
            // button's own handling is covered too.
            host_.Mouse(kMouseDown, &Actor(G::kOkName));
            EXPECT_TRUE(Played(G::kOkSoundName));
            EXPECT_TRUE(Played(row.animation));
            ASSERT_FALSE(view_.empty());
            // While the animation runs the camera is at the lift, the panel is closed, the
            // turntable stands still and the cover takes the mouse. The cover keeps clicks from
            // reaching the garage until the movie is over.
            EXPECT_EQ(view_.back(), kLiftPlace);
            EXPECT_EQ(garage->OpenPanelId(), G::kNoPanel);
            EXPECT_EQ(garage->Mode(), G::kLeave);
            EXPECT_FALSE(garage->Choice().accepted);
            EXPECT_FALSE(garage->Turntable().IsPlaying());
            EXPECT_TRUE(covered());

            host_.SendActorEvent(Actor(row.animation), end.event);
            EXPECT_EQ(view_.back(), kNormalPlace);
            EXPECT_TRUE(garage->Turntable().IsPlaying());
            // The tyre animation is followed by a second movie, so the cover must stay on through
            // it as well. The second movie is ended in the same way as the first, and the still
            // image takes its place.
            if (row.panel == G::kTiresPanel) {
                // The lug stands up again before the screen is given back.
                EXPECT_TRUE(Played(G::kLugStandingMovieName));
                EXPECT_TRUE(covered());
                host_.SendActorEvent(Actor(G::kLugStandingMovieName), end.event);
                EXPECT_TRUE(Shown(G::kLugStandingImageName));
            }
            EXPECT_FALSE(covered());
            Leave();
        }
    }
}

TEST_F(GarageUpgradesTest, EveryLevelCostsFourPointsAndTheCarKeepsItsStatsWhenRefreshed) {
    // Twelve points pay for exactly three levels, leaving 8, 4 and then 0.
    G* garage = Enter(true, 12, G::kFuelPanel);
    ASSERT_NE(garage, nullptr);
    const std::array<int16_t, 4> start = ShownStats();
    for (int16_t level = 1; level <= 3; ++level) {
        SCOPED_TRACE(level);
        // Confirming closes the panel, so it is opened again before the next level is chosen.
        garage->OpenPanel(G::kFuelPanel);
        ASSERT_EQ(garage->ChooseUpgrade(kFuelInjectorCode, level), A::kAccepted);
        garage->ConfirmUpgrade();
        EXPECT_EQ(document_.player_files.Info().points, 12 - 4 * level);
        EXPECT_EQ(Read("INFO"), InfoBytes(static_cast<int16_t>(12 - 4 * level)));
        // The record it had none of names the car itself.
        EXPECT_EQ(Read("1.ugd"), Upgrades(41, {0, 0, 1, 0}, 0, level, 0, document_.player_car.catalogue_index));
        // A level adds 5 to acceleration, counted from the start: after level 3 the car has 15
        // more. Adding the whole level's bonus on top of the one before would give 5, 15, 30
        // instead.
        EXPECT_EQ(ShownStats()[1], start[1] + 5 * level);

        // Read back and refreshed, the car has the stats it was saved with.
        Car saved;
        ASSERT_TRUE(saved.ReadFile(document_.player_files.CarFilePath(document_.player_car.catalogue_index, ".car")));
        const CarStats written = saved.body.stats;
        EXPECT_EQ(written, document_.player_car.body.stats);
        // Computing the statistics again from the saved car must change nothing. If the bonus were
        // added to the stored totals instead of worked out from the parts, a refresh would count
        // it twice.
        document_.player_files.ComputeCarStats(saved);
        EXPECT_EQ(saved.body.stats, written);
    }
    // No points are left now, yet the answer is that the level is owned, so ownership is judged
    // before the price here too.
    EXPECT_EQ(garage->ChooseUpgrade(kFuelInjectorCode, 3), A::kAlreadyOwned);
    Leave();
}

TEST_F(GarageUpgradesTest, AFailedWriteSpendsNothingAndLeavesEveryFileAsItWas) {
    const struct {
        const char* what;
        const char* read_only;  // the file whose write fails, if any
        bool picture_fails;
    } rows[] = {
        {"the car", "1.car", false},
        {"its picture", nullptr, true},
        {"its upgrade record", "1.ugd", false},
        {"INFO", "INFO", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // The car starts at injector level 1, so level 2 is next in order and is accepted with 8
        // points. The failure then comes from the write and not from the choice.
        root_.Write(UserData("1.ugd"), Upgrades(41, {0, 0, 1, 0}, 0, 1, 0));
        root_.Write(UserData("1.msp"), "old picture");
        G* garage = Enter(true, 8, G::kFuelPanel);
        ASSERT_NE(garage, nullptr);
        const std::vector<std::string> files = {"1.car", "1.msp", "1.ugd", "INFO"};
        std::vector<std::string> before;
        // The contents of all four files are kept, since a purchase may have written some of them
        // before the one that fails. Those must get their old bytes back.
        for (const std::string& name : files) before.push_back(Read(name));
        const Car car_before = document_.player_car;
        // With owner read alone the file can still be read for the comparison, but opening it for
        // writing is refused, which is how the save is made to fail at this file.
        if (row.read_only != nullptr) fs::permissions(PlayerFolder() / row.read_only, fs::perms::owner_read);
        pictures_.writes_whole = !row.picture_fails;

        ASSERT_EQ(garage->ChooseUpgrade(kFuelInjectorCode, 2), A::kAccepted);
        // Standard error is captured around ConfirmUpgrade alone, so the message found in it comes
        // from the failed save.
        testing::internal::CaptureStderr();
        garage->ConfirmUpgrade();
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find(G::kSaveFailedText), std::string::npos) << said;

        EXPECT_EQ(document_.player_files.Info().points, 8);
        // Whichever write failed, the files on disk, the points, the car in memory and its
        // injector level must all be as before. The workshop animation must not start either,
        // since nothing was bought.
        for (size_t at = 0; at < files.size(); ++at) EXPECT_EQ(Read(files[at]), before[at]) << files[at];
        EXPECT_EQ(document_.player_car, car_before);
        EXPECT_EQ(garage->Upgrades().injector_level, 1);
        EXPECT_FALSE(Played("mov_8x21_engine"));
        if (row.read_only != nullptr) {
            // Write access is given back before the next row, which writes 1.ugd and INFO anew and
            // would fail on a read-only file.
            fs::permissions(PlayerFolder() / row.read_only, fs::perms::owner_read | fs::perms::owner_write);
        }
        pictures_.writes_whole = true;
        Leave();
    }
}

TEST_F(GarageUpgradesTest, AnUpgradedStockCarBecomesANewCarOfThePlayers) {
    const fs::path stock = root_.Path() / kModels / "alpha.car";
    // The stock file is read before the purchase, so the comparison below proves that the upgrade
    // went to the player's folder and left the install tree alone.
    const std::string stock_before = TempRoot::Read(stock);
    G* garage = Enter(false, 4, G::kShieldsPanel);
    ASSERT_NE(garage, nullptr);
    ASSERT_EQ(garage->ChooseUpgrade(kShieldsCode, 1), A::kAccepted);
    garage->ConfirmUpgrade();

    EXPECT_EQ(TempRoot::Read(stock), stock_before);
    const PlayerFiles& files = document_.player_files;
    const int16_t index = document_.player_car.catalogue_index;
    // The player already has 1.car, so the new car takes number 2, and both the catalogue index
    // and the monitor's base move to it.
    EXPECT_EQ(files.CarFilePath(index, ".car"), PlayerFiles::PlayerSlotFolder(kSlot) + "2.car");
    EXPECT_EQ(garage->Pages().Base(), index);
    // The origin is 0, the default of Upgrades, which is the index of the stock car the new one
    // was made from.
    EXPECT_EQ(Read("2.ugd"), Upgrades(41, {0, 0, 1, 0}, 1, 0, 0));
    // The four points are spent and the number of own cars goes from 1 to 2 in the same file.
    EXPECT_EQ(Read("INFO"), InfoBytes(0, 2));
    Leave();
}

TEST_F(GarageUpgradesTest, AStockCarWhoseSaveFailedLeavesNoNewCarBehind) {
    G* garage = Enter(false, 4, G::kShieldsPanel);
    ASSERT_NE(garage, nullptr);
    const int cars = document_.player_files.CarCount();
    // The picture's write is made to fail, so the purchase breaks off at a car that is new to the
    // folder. Here undoing means removing files, not putting old contents back.
    pictures_.writes_whole = false;
    ASSERT_EQ(garage->ChooseUpgrade(kShieldsCode, 1), A::kAccepted);
    testing::internal::CaptureStderr();
    garage->ConfirmUpgrade();
    EXPECT_NE(testing::internal::GetCapturedStderr().find(G::kSaveFailedText), std::string::npos);

    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(PlayerFolder())) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    // Neither 2.car nor 2.ugd may be left behind, or the next scan would list a car the player did
    // not get. The catalogue count and the current index are checked to match.
    EXPECT_EQ(names, (std::vector<std::string>{"1.car", "INFO"}));
    EXPECT_EQ(document_.player_files.CarCount(), cars);
    EXPECT_EQ(document_.player_car.catalogue_index, 0);
    EXPECT_EQ(document_.player_files.Info().points, 4);
    Leave();
}

TEST_F(GarageUpgradesTest, TheReturnButtonClosesThePanelWithoutBuying) {
    // Set 42 is already owned, so choosing it is free and puts it on the car at once. That gives
    // the return button something to undo.
    root_.Write(UserData("1.ugd"), Upgrades(41, {0, 1, 1, 0}, 0, 0, 0));
    G* garage = Enter(true, 4, G::kTiresPanel);
    ASSERT_NE(garage, nullptr);
    EXPECT_EQ(garage->Mode(), G::kClosePanel);
    const Car car_before = document_.player_car;
    ASSERT_EQ(garage->ChooseUpgrade(42, 0), A::kAccepted);
    garage->GoBack();
    EXPECT_EQ(garage->Mode(), G::kLeave);
    EXPECT_EQ(garage->OpenPanelId(), G::kNoPanel);
    // GoBack closes the panel with a choice still pending, so it has to put set 41 back as a
    // rejection would. The comparison of the whole car covers the tyre parts and the statistics.
    EXPECT_EQ(document_.player_car, car_before);
    EXPECT_FALSE(Shown(G::kCreditsTextName));
    EXPECT_TRUE(garage->Turntable().IsPlaying());
    EXPECT_EQ(view_.back(), kNormalPlace);
    EXPECT_EQ(Read("INFO"), InfoBytes(4));
    EXPECT_EQ(document_.CurrentScreen(), garage);
    Leave();
}

TEST_F(GarageUpgradesTest, AnOpenPanelShowsThePointsAndWhatTheCarHas) {
    root_.Write(UserData("1.ugd"), Upgrades(41, {0, 0, 0, 0}, 2, 0, 0));
    G* garage = Enter(true, 7, G::kShieldsPanel);
    ASSERT_NE(garage, nullptr);
    EXPECT_EQ(LastText(G::kCreditsTextName), "7");
    // Enter marks after opening the panel, so its show calls lie before the mark. Closing and
    // reopening makes them again where Shown can see them.
    Mark();
    garage->ClosePanel();
    garage->OpenPanel(G::kShieldsPanel);
    EXPECT_TRUE(Shown(G::kCreditsTextName));
    EXPECT_TRUE(Shown("img_8x21gg101all_ShieldCheck_1"));
    EXPECT_TRUE(Shown("img_8x21gg101all_ShieldCheck_2"));
    // The record has shields at level 2, so the first two check marks show and the third stays
    // hidden.
    EXPECT_FALSE(Shown("img_8x21gg101all_ShieldCheck_3"));
    EXPECT_FALSE(Played(G::kPanelIntroName)) << "only at the visit's first panel";

    // The pointer over a choice shows its sprite, and leaving hides it.
    host_.Mouse(kMouseEnteredActor, &Actor("hsp_8x21_shield3"));
    EXPECT_TRUE(Shown("mov_8x21_shield3"));
    // Shown looks at the latest call, so the hide sent when the pointer leaves outweighs the
    // earlier show without a new mark.
    host_.Mouse(kMouseLeftActor, &Actor("hsp_8x21_shield3"));
    EXPECT_FALSE(Shown("mov_8x21_shield3"));
    Leave();
}

}  // namespace
}  // namespace vardo
