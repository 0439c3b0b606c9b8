// The race setup's choice of racers on the title test host, over the
// stand-in screen of the race setup and car files of the test's own:
// stepping through cars and opponents, the driver's bonus, the arrow flash,
// the refresh as the disk sees it, and the search for a car's pictures.
#include "title/tracks/racer_choice.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/events/events.h"
#include "platform/paths.h"
#include "tests/support/root_actors.h"
#include "tests/support/scoped_path_prefixes.h"
#include "tests/support/temp_root.h"
#include "tests/support/title_test_host.h"
#include "title/framework/proxies/cycle_timer.h"
#include "title/framework/proxies/text_proxy.h"
#include "title/framework/proxies/visual_proxies.h"
#include "title/framework/screens/root_document.h"
#include "title/framework/screens/screen_base.h"
#include "title/framework/screens/screen_factory.h"

namespace vardo {
namespace {

namespace fs = std::filesystem;
using test_support::Lines;
using test_support::TempRoot;
using test_support::TitleTestHost;
using A = RacerChoiceActors;

// Screen id the test declares with the host; the stat texts, windows, arrows and portraits are all
// added as actors of this same screen.
constexpr uint16_t kSetupId = 36;
constexpr const char* kSetupName = "scr_8x12";
constexpr const char* kHighlightNames[] = {"img_arrow9", "img_arrow10", "img_arrow11", "img_arrow12"};
// The cover lines are compared as whole log entries. A portrait step is expected to log 210 first
// and 211 last, while a player's step logs just the closing 211.
constexpr const char* kScreenCoverOn = "hsp_8x00_screenCover: 210()";
constexpr const char* kScreenCoverOff = "hsp_8x00_screenCover: 211()";
// Each player's cars sit in a USER folder below this path: the tests run as slot 7, so USER7 is
// the player's own and USER1 belongs to somebody else.
constexpr const char* kUserData = "C:\\WINDOWS\\Pellam\\Vardo Speedline\\";

// The canvas's picture loads are noted in the log.
class RecordingCanvas final : public CanvasProxy {
public:
    // Keeps a reference to the host, so the host has to outlive the canvas; the fixture sees to
    // that by declaring host_ before canvases_.
    RecordingCanvas(std::string_view name, TitleTestHost& host) : CanvasProxy(name, nullptr, nullptr), host_(host) {}
    bool LoadPicture(const std::string& path) override {
        // The path goes into the same log as the actor calls, which lets a test check where the
        // load falls between them. The load then reports failure, and the expected lines still
        // have the window moved and shown after it.
        host_.Note("load " + path);
        return false;
    }

private:
    TitleTestHost& host_;
};

// A car with these statistics whose tyres are of no variant, so that a
// refresh leaves it as it is.
Car CarWithStats(CarStats stats) {
    // Parts other than the front tyres keep their defaults.
    Car car;
    car.body.parts[kFrontTyres].model_index = 43;
    car.body.stats = stats;
    return car;
}

// A car whose tyres have not been fitted yet: a refresh changes it.
Car UnfittedCar() {
    Car car;
    const struct {
        CarPartRole role;
        const char* name;
        int32_t index;
    } parts[] = {{kBackBody, "b201all", 27}, {kMiddleBody, "m201all", 17}, {kFrontBody, "f201all", 5},
                 {kBackTyres, "tb101all", 59}, {kFrontTyres, "tf101all", 44}};
    // Name and index are set together for all five roles, so a stored file holds a complete but
    // unfitted car. The disk test relies on this: any fitting that gets written back shows up as
    // changed bytes.
    for (const auto& p : parts) {
        car.body.parts[p.role].model_name = p.name;
        car.body.parts[p.role].model_index = p.index;
    }
    return car;
}

// The stat texts of a column, each set to its value and shown.
Lines StatLines(int column, std::array<int, 4> values) {
    // Four stats give eight lines, value before show for each. The bonus test counts on this when
    // it compares the first eight lines of a log.
    Lines lines;
    for (size_t i = 0; i < 4; ++i) {
        lines.push_back(std::string(A::kStatNames[column][i]) + ": 291(str " + std::to_string(values[i]) + ")");
        lines.push_back(std::string(A::kStatNames[column][i]) + ": 202()");
    }
    return lines;
}

// A car window filled, loaded with the picture, moved and shown.
Lines WindowLines(int column, const std::string& picture) {
    const std::string window = A::kCarWindowNames[column];
    // The four lines must appear in this order. The x position is 64 for column 0 and 320 for
    // column 1, and y is 211 for both.
    return {window + ": 379(float 0)", "load " + picture,
            window + ": 204(float " + std::to_string(column == 0 ? 64 : 320) + ", float 211)", window + ": 202()"};
}

// Appends the parts in the order given, so one comparison checks the order of whole groups of
// calls as well as the calls themselves.
Lines Joined(std::initializer_list<Lines> parts) {
    Lines all;
    for (const Lines& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

class RacerChoiceTest : public ::testing::Test {
protected:
    // The actors, declared before the document binds its own.
    struct World {
        // Works through its constructor alone: as a member placed before document_, it gets every
        // actor into the host before the document is built.
        explicit World(TitleTestHost& host) {
            test_support::DeclareRootActors(host);
            host.DeclareScreen(kSetupId, kSetupName);
            for (const auto& column : A::kStatNames) {
                for (const char* name : column) host.AddActor(name, kSetupId);
            }
            for (const char* name : A::kCarWindowNames) host.AddActor(name, kSetupId);
            for (const char* name : kHighlightNames) host.AddActor(name, kSetupId);
            for (int i = 0; i < 24; ++i) host.AddActor("img_portrait" + std::to_string(i), kSetupId);
        }
    };

    RacerChoiceTest() {
        // Entering the setup screen's context is what gives the document its current screen, so
        // this event has to come before CurrentScreen is read.
        host_.SendActorEvent(*host_.FindActor(kSetupName), kContextEntered);
        screen_ = document_.CurrentScreen();
        for (int column = 0; column < 2; ++column) {
            canvases_.push_back(std::make_unique<RecordingCanvas>(A::kCarWindowNames[column], host_));
            // actors_ takes bare pointers while the vectors of unique_ptr keep ownership. The
            // proxies sit on the heap, so these pointers stay good when a vector grows.
            actors_.car_windows[column] = canvases_.back().get();
            for (int i = 0; i < 4; ++i) {
                texts_.push_back(std::make_unique<TextProxy>(A::kStatNames[column][i], nullptr, nullptr));
                actors_.stats[column][i] = texts_.back().get();
            }
        }
        for (int i = 0; i < 4; ++i) {
            highlights_.push_back(std::make_unique<ImageProxy>(kHighlightNames[i], nullptr, nullptr));
            actors_.arrow_highlights[i] = highlights_.back().get();
        }
        // Ownership is handed to the list before the loop appends portraits made with a bare new;
        // nothing else in the fixture holds them for deletion.
        portraits_.SetOwnsItems(true);
        for (int i = 0; i < 24; ++i) portraits_.Append(new ImageProxy("img_portrait" + std::to_string(i), nullptr, nullptr));
        // Starts the walk at the first portrait: one step left from here lands on portrait 23, one
        // step right on portrait 1.
        portraits_.ResetCursor();
        actors_.portraits = &portraits_;
        actors_.arrow_flash = &flash_;
        // Makes slot 7 the player's folder before any scan, so cars under USER7 count as the
        // player's own.
        document_.player_files.SetPlayerFolder(PlayerFiles::PlayerSlotFolder(7));
        fs::create_directories(*platform::Paths().ToHost(PlayerFiles::PlayerSlotFolder(7)));
        // Drops whatever the set-up above has logged, so a test's first TakeLog starts with its
        // own calls.
        host_.ClearLog();
    }

    static std::string Host(const std::string& path) { return *platform::Paths().ToHost(path); }
    // Creates the folders on the way and then writes the car. The assertion ends Store alone, not
    // the test that called it, so a failed write is reported while the test runs on.
    static void Store(Car car, const std::string& path) {
        fs::create_directories(fs::path(Host(path)).parent_path());
        ASSERT_TRUE(car.WriteFile(path)) << path;
    }
    // Call this after the files are stored and before a choice is stepped, as the catalogue
    // indices the tests use come from the scan. Rewriting a car already listed needs no second
    // scan.
    void Scan() { document_.player_files.ScanCars(); }
    PlayerFiles& Files() { return document_.player_files; }
    // Gives a new choice on each call, but the racer cars belong to the document. A catalogue
    // index set on a car is therefore still there for the next choice to pick up with step -1.
    RacerChoice Choice() { return RacerChoice(*screen_, actors_); }

    // Members are built from here downwards and destroyed in reverse. The folder and path prefixes
    // must exist before the host and document, and the actors of world_ before document_ binds to
    // them.
    TempRoot root_;
    test_support::ScopedPathPrefixes prefixes_{"C:\\data\\", "C:\\install\\"};
    TitleTestHost host_;
    World world_{host_};
    ScreenFactory factory_;
    RootDocument document_{factory_};
    ScreenBase* screen_ = nullptr;
    std::vector<std::unique_ptr<CanvasProxy>> canvases_;
    std::vector<std::unique_ptr<TextProxy>> texts_;
    std::vector<std::unique_ptr<ImageProxy>> highlights_;
    ShortPtrList<ImageProxy> portraits_;
    CycleTimer flash_{std::vector<double>{0.5, 1.0}, nullptr, nullptr};
    RacerChoiceActors actors_;
};

TEST_F(RacerChoiceTest, PlayersStepThroughTheCatalogueAndWrapAtBothEnds) {
    // Five stock cars, a to e, each with statistics of its own.
    const std::string names = "abcde";
    for (int i = 0; i < 5; ++i) {
        Store(CarWithStats({static_cast<int16_t>(10 + i), 20, 30, static_cast<int16_t>(-i), 0}),
              std::string("C:\\install\\models\\") + names[i] + ".car");
    }
    Scan();
    ASSERT_EQ(Files().CarCount(), 5);
    // Step 0 goes left, 1 goes right, and -1 shows the car the racer car already names. With five
    // cars, left from 0 gives 4, right from 4 gives 0, and an index of -1 is shown as 0.
    const struct {
        int step;
        int racer;
        int16_t from;  // the racer car's catalogue index before the initial step
        int16_t at;    // the racer's index before the step
        int16_t to;
    } cases[] = {
        {-1, 0, -1, -1, 0},
        {0, 0, 0, 0, 4},
        {1, 0, 4, 4, 0},
        {1, 1, 4, 4, 0},
        {0, 1, 2, 2, 1},
        {-1, 1, 3, 3, 3},
    };
    for (const auto& c : cases) {
        RacerChoice choice = Choice();
        Car& car = choice.RacerCar(c.racer);
        car.catalogue_index = c.from;
        if (c.step != -1) {
            // Brings the choice's own index in line with the racer car before the real step;
            // without it the step would not start from the index of the case.
            choice.StepPlayerCar(-1, c.racer);
            ASSERT_EQ(choice.CarIndex(c.racer), c.at);
        }
        // Removes the lines of the preparing step, so the log compared below holds the tested step
        // alone.
        host_.ClearLog();
        choice.StepPlayerCar(c.step, c.racer);

        EXPECT_EQ(choice.CarIndex(c.racer), c.to) << c.step << " from " << c.at;
        EXPECT_EQ(car.catalogue_index, c.to);
        const std::string file = std::string("C:\\install\\models\\") + names[c.to];
        EXPECT_EQ(car.body.path, file + ".car") << "the car read";
        // The player's statistics appear as stored, with no bonus, and a negative one keeps its
        // sign: car e at index 4 shows 14, 20, 30 and -4.
        EXPECT_EQ(host_.TakeLog(), Joined({WindowLines(c.racer, file + ".msp"),
                                           StatLines(c.racer, {10 + c.to, 20, 30, -c.to}), {kScreenCoverOff}}))
            << c.step << " from " << c.at;
    }
    EXPECT_EQ(&Choice().RacerCar(0), &document_.player_car);
    EXPECT_EQ(&Choice().RacerCar(1), &document_.second_car);
}

TEST_F(RacerChoiceTest, OpponentsStepWithTheirPortraits) {
    for (const char* name : PlayerFiles::kDriverRoster) {
        Store(CarWithStats({100, 50, 60, 70, 0}), std::string("C:\\install\\models\\opponent\\") + name + ".car");
    }
    Scan();
    ASSERT_EQ(Files().OpponentCarCount(), 24);
    RacerChoice choice = Choice();
    choice.StepOpponent(-1);
    EXPECT_EQ(choice.DriverIndex(), 0);
    host_.ClearLog();

    // Left across the wrap, then right across it back.
    choice.StepOpponentPortrait(0);
    EXPECT_EQ(choice.DriverIndex(), 23);
    EXPECT_EQ(choice.CurrentPortrait(), portraits_.ItemAt(23));
    const std::string tweed = "C:\\install\\models\\opponent\\tweed";
    EXPECT_EQ(document_.second_car.body.path, tweed + ".car");
    EXPECT_EQ(document_.second_car.catalogue_index, 23) << "the driver index";
    // The expected bonus is 10, 0, 0 and 10 on the stored 100, 50, 60 and 70. Unlike a player's
    // step, the statistics come before the window here, and no portrait is hidden on this first
    // step.
    EXPECT_EQ(host_.TakeLog(), Joined({{kScreenCoverOn, "img_portrait23: 202()"},
                                       StatLines(1, {110, 50, 60, 80}),  // tweed's bonus
                                       WindowLines(1, tweed + ".msp"),
                                       {kScreenCoverOff}}));
    for (const int expected : {0, 1}) {
        choice.StepOpponentPortrait(1);
        EXPECT_EQ(choice.DriverIndex(), expected);
        EXPECT_EQ(choice.CurrentPortrait(), portraits_.ItemAt(static_cast<int16_t>(expected)));
    }
    // The log covers both steps to the right. Entry 0 belongs to the cover, so entry 1 is the
    // hiding done by the step from 23 to 0.
    EXPECT_EQ(host_.TakeLog().at(1), "img_portrait23: 203()") << "the portrait before is hidden";
    choice.StepOpponentPortrait(0);
    choice.StepOpponentPortrait(0);
    EXPECT_EQ(choice.DriverIndex(), 23);
    EXPECT_EQ(choice.CurrentPortrait(), portraits_.ItemAt(23));

    // An index outside the opponents starts again at 0.
    choice.SetDriverIndex(30);
    choice.StepOpponent(-1);
    EXPECT_EQ(choice.DriverIndex(), 0);
    EXPECT_EQ(document_.second_car.body.path, "C:\\install\\models\\opponent\\aliens.car");
}

TEST_F(RacerChoiceTest, WithThreeOpponentsThePortraitsWrapApart) {
    for (const char* name : {"aliens", "bernie", "booch"}) {
        Store(CarWithStats({}), std::string("C:\\install\\models\\opponent\\") + name + ".car");
    }
    Scan();
    RacerChoice choice = Choice();
    choice.StepOpponent(-1);
    // The index goes 0, 1, 2, 0, while the portrait goes 0, 1, 2, 3. From here on the two no
    // longer match.
    for (int i = 0; i < 3; ++i) choice.StepOpponentPortrait(1);
    EXPECT_EQ(choice.DriverIndex(), 0) << "the index wraps at 3";
    EXPECT_EQ(choice.CurrentPortrait(), portraits_.ItemAt(3)) << "the portrait at 24";
    // Going left four times takes the index through 2, 1, 0 to 2, and the portrait from 3 through
    // 2, 1, 0 to 23.
    for (int i = 0; i < 4; ++i) choice.StepOpponentPortrait(0);
    EXPECT_EQ(choice.DriverIndex(), 2);
    EXPECT_EQ(choice.CurrentPortrait(), portraits_.ItemAt(23));
}

TEST_F(RacerChoiceTest, TheDriversBonusRaisesTheOpponentsStatistics) {
    for (const char* name : PlayerFiles::kDriverRoster) {
        Store(CarWithStats({100, 50, 60, 70, 0}), std::string("C:\\install\\models\\opponent\\") + name + ".car");
    }
    Scan();
    // The stored statistics are the same for every driver, so the difference from 100, 50, 60 and
    // 70 is the bonus. Driver 13 gets 20, 10, 10 and 10.
    const struct {
        int16_t driver;
        std::array<int, 4> shown;
    } cases[] = {
        {3, {120, 70, 80, 70}},  // chad: all but handling raised by 20
        {5, {100, 50, 60, 70}},  // dirk: no bonus
        {13, {120, 60, 70, 80}},
    };
    for (const auto& c : cases) {
        RacerChoice choice = Choice();
        // Step -1 keeps an index within range, so setting it first picks the driver directly
        // without walking through the roster.
        choice.SetDriverIndex(c.driver);
        choice.StepOpponent(-1);
        const Lines log = host_.TakeLog();
        // StepOpponent logs the four statistics first, two lines each; the later lines concern the
        // car window and are left out here.
        EXPECT_EQ(Lines(log.begin(), log.begin() + 8), StatLines(1, c.shown)) << c.driver;
    }
    // The roster ends at index 23, so 24 is the first index past it. Both that and -1 yield four
    // zeros.
    EXPECT_EQ(RacerChoice::CharacterBonus(24), (std::array<int16_t, 4>{}));
    EXPECT_EQ(RacerChoice::CharacterBonus(-1), (std::array<int16_t, 4>{}));
}

TEST_F(RacerChoiceTest, TheArrowsFlashUntilTheLastStep) {
    // The range is half open: from 0 to 2 gives the first two arrows.
    const auto shown = [](int from, int to) {
        Lines lines;
        for (int i = from; i < to; ++i) lines.push_back(std::string(kHighlightNames[i]) + ": 202()");
        return lines;
    };
    const auto hidden = [](int from, int to) {
        Lines lines;
        for (int i = from; i < to; ++i) lines.push_back(std::string(kHighlightNames[i]) + ": 203()");
        return lines;
    };
    for (const bool time_trial : {false, true}) {
        document_.race_mode = time_trial ? 2 : 0;
        // Race mode 2 is the time trial, where only the first two arrows flash; otherwise all four
        // do.
        const int arrows = time_trial ? 2 : 4;
        RacerChoice choice = Choice();
        flash_.Play();
        for (int step = 1; step <= 10; ++step) {
            choice.FlashArrows(step);
            // Odd steps show the arrows and even ones hide them, and the timer has to keep running
            // through step 10.
            EXPECT_EQ(host_.TakeLog(), step % 2 == 1 ? shown(0, arrows) : hidden(0, arrows))
                << "step " << step << (time_trial ? " of a time trial" : "");
            EXPECT_TRUE(flash_.IsPlaying());
        }
        // Step 11 is odd but hides the arrows, as the end of the flash takes precedence over the
        // alternation.
        choice.FlashArrows(11);
        EXPECT_EQ(host_.TakeLog(), hidden(0, arrows));
        EXPECT_FALSE(flash_.IsPlaying()) << "the last step stops the flash";
        // Started again because step 11 stopped it; otherwise the check after step 0 would pass
        // without step 0 doing anything.
        flash_.Play();
        choice.FlashArrows(0);
        EXPECT_EQ(host_.TakeLog(), hidden(0, arrows));
        EXPECT_FALSE(flash_.IsPlaying());
    }
}

TEST_F(RacerChoiceTest, OnlyThePlayersOwnCarsThatReadAreWritten) {
    const std::string mine = std::string(kUserData) + "USER7\\mine.car";
    // The name sorts after mine.car, which puts the unreadable file last among the player's own
    // cars, right behind it.
    const std::string broken = std::string(kUserData) + "USER7\\zbroken.car";
    const std::string theirs = std::string(kUserData) + "USER1\\theirs.car";
    const std::string stock = "C:\\install\\models\\stock.car";
    const std::string opponent = "C:\\install\\models\\opponent\\aliens.car";
    for (const std::string& file : {mine, theirs, stock, opponent}) Store(UnfittedCar(), file);
    // Write takes a path relative to the temporary root, hence the conversion from the full host
    // path.
    root_.Write(fs::relative(Host(broken), root_.Path()), "not a car");
    Scan();
    // Returns the first entry with this path, or -1 if there is none. That does for the stock car
    // and the other player's car, but a USER7 car is listed twice and the first entry is not the
    // own one.
    const auto index_of = [&](const std::string& file) {
        for (int i = 0; i < Files().CarCount(); ++i) {
            if (Files().CarFilePath(i, ".car") == file) return static_cast<int16_t>(i);
        }
        return static_cast<int16_t>(-1);
    };
    // The own cars close the catalogue, so with two of them mine.car is second from the end.
    // Counting from the end avoids its earlier entry under the players' folders.
    const int16_t own_mine = static_cast<int16_t>(Files().CarCount() - 2);
    ASSERT_EQ(Files().CarFilePath(own_mine, ".car"), mine);

    const struct {
        const char* what;
        std::string file;
        int16_t index;  // -2: the opponent
        bool written;
    } cases[] = {
        {"the player's own car", mine, own_mine, true},
        {"the player's own car that does not read", broken, static_cast<int16_t>(own_mine + 1), false},
        {"a stock car", stock, index_of(stock), false},
        {"another player's car", theirs, index_of(theirs), false},
        {"an opponent", opponent, -2, false},
    };
    for (const auto& c : cases) {
        for (const bool refresh : {false, true}) {
            // Shown after the player's own car, which the racer car then holds.
            Store(UnfittedCar(), mine);
            RacerChoice choice = Choice();
            document_.player_car.catalogue_index = own_mine;
            choice.StepPlayerCar(-1, 0);
            // Showing the own car has just fitted and rewritten it, so the unfitted file is put
            // back for the case to start from.
            Store(UnfittedCar(), mine);
            if (c.file != broken) Store(UnfittedCar(), c.file);
            // Taken once the unfitted file is in place, so any later difference means the choice
            // wrote to it.
            const std::string before = TempRoot::Read(Host(c.file));

            if (c.index == -2) {
                choice.StepOpponent(-1);
                if (refresh) {
                    // The file is made equal to the earlier snapshot again, so a difference at the
                    // end can come from the refresh alone and not from the step before it.
                    Store(UnfittedCar(), c.file);
                    choice.RefreshRacerCar(RacerChoice::kOpponentRacer);
                }
            } else {
                document_.player_car.catalogue_index = c.index;
                choice.StepPlayerCar(-1, 0);
                // The racer car still holds mine.car while the index points at the broken file.
                // The comparison below shows that the held car is not written over that file.
                if (c.file == broken) {
                    EXPECT_EQ(document_.player_car.body.path, mine) << "the car before stays in the racer car";
                }
                if (refresh) {
                    if (c.file != broken) Store(UnfittedCar(), c.file);
                    choice.RefreshRacerCar(0);
                }
            }
            EXPECT_EQ(TempRoot::Read(Host(c.file)) != before, c.written)
                << c.what << (refresh ? ", refreshed" : ", shown");
        }
    }
}

TEST_F(RacerChoiceTest, TheCheckLooksForTheLastPictureOfPlayersCars) {
    // Catalogue: stock 0; the players' folders 1 (USER1\other) and 2 to 4
    // (USER7: a, b, c); the opponent 5; the player's own cars 6 to 8.
    const std::string user7 = std::string(kUserData) + "USER7\\";
    Store(CarWithStats({}), "C:\\install\\models\\stock.car");
    Store(CarWithStats({}), std::string(kUserData) + "USER1\\other.car");
    for (const char* name : {"a", "b", "c"}) Store(CarWithStats({}), user7 + name + ".car");
    Store(CarWithStats({}), "C:\\install\\models\\opponent\\aliens.car");
    Scan();
    // One stock car, one of USER1, three of USER7, one opponent, and the three of USER7 again as
    // the player's own make nine.
    ASSERT_EQ(Files().CarCount(), 9);
    // Writes the upgrade record of one of the player's cars, with origin as the catalogue index it
    // came from. Just the path is filled in on the car passed along.
    const auto own_record = [&](const char* name, int16_t origin) {
        Car car;
        car.body.path = user7 + name + ".car";
        CarUpgradeRecord record;
        record.catalogue_index = origin;
        ASSERT_TRUE(Files().WriteUpgradeFile(car, record));
    };
    const auto last_picture = [&](const std::string& folder, const char* name) {
        // Creates an empty file such as USER7\a\a.075. Its presence is enough for the check to
        // count the pictures as there.
        root_.Write(fs::relative(Host(folder + name + "\\" + name + ".075"), root_.Path()), "");
    };
    // Clears the three picture folders the cases may fill, so no case sees another's files.
    // Removing a folder that does not exist is no error.
    const auto no_pictures = [&] {
        fs::remove_all(Host(user7 + "a"));
        fs::remove_all(Host(user7 + "b"));
        fs::remove_all(Host(std::string(kUserData) + "USER1\\other"));
    };

    const struct {
        const char* what;
        int16_t index;
        // Kept as a function so that it runs in the case's turn, after the clean-up, and not while
        // the table is being built.
        std::function<void()> given;
        bool pending;
    } cases[] = {
        {"a stock car", 0, [] {}, false},
        {"an opponent", 5, [] {}, false},
        {"another player's car without its pictures", 1, [] {}, true},
        {"another player's car with them", 1, [&] { last_picture(std::string(kUserData) + "USER1\\", "other"); },
         false},
        {"an own car of origin -1 without its pictures", 6, [&] { own_record("a", -1); }, true},
        {"an own car of origin -1 with them",
         6,
         [&] {
             own_record("a", -1);
             last_picture(user7, "a");
         },
         false},
        {"an own car without a record, with its pictures", 6, [&] { last_picture(user7, "a"); }, false},
        // The race shows an own car of an own origin with its own pictures.
        {"an own car of origin b, with its own pictures and not b's",
         6,
         [&] {
             // Own cars take 6 to 8, so 7 is b as the player's own car and not its entry 3 under
             // the players' folders.
             own_record("a", 7);
             last_picture(user7, "a");
         },
         false},
        {"an own car of origin b, with b's pictures and not its own",
         6,
         [&] {
             own_record("a", 7);
             last_picture(user7, "b");
         },
         true},
        {"an own car of origin another player's car, with its pictures",
         6,
         [&] {
             own_record("a", 1);
             last_picture(std::string(kUserData) + "USER1\\", "other");
         },
         false},
        {"an own car of an origin past the catalogue", 6, [&] { own_record("a", 9); }, false},
        {"an own car of origin -7", 6, [&] { own_record("a", -7); }, false},
    };
    for (const auto& c : cases) {
        no_pictures();
        // A record left from an earlier case would give the car an origin, which would spoil the
        // case that has none.
        fs::remove(Host(user7 + "a.ugd"));
        c.given();
        RacerChoice choice = Choice();
        document_.player_car.catalogue_index = c.index;
        // The step sets the index the check works from, so it has to come first; the assertion
        // after it makes sure the intended car is the one checked.
        choice.StepPlayerCar(-1, 0);
        ASSERT_EQ(choice.CarIndex(0), c.index);
        choice.CheckCarPictures(0);
        EXPECT_EQ(choice.RenderPending(0), c.pending) << c.what;
        if (c.pending) {
            // Ties the answer to the disk: the last picture the race would use for this car is
            // truly absent whenever one is reported pending.
            EXPECT_FALSE(fs::exists(Host(Files().RaceCarPicturePath(c.index, ".075")))) << c.what;
        }
        // Racer 0 alone was checked, so nothing may be pending for the second racer.
        EXPECT_FALSE(choice.RenderPending(1)) << c.what;
    }
}

}  // namespace
}  // namespace vardo
