// The race screen: the track as the race reads it, the race each mode
// builds over the jungle's context, the cars' frame sets, and the teardown
// of a built race and of one left at construction.
#include "title/race/screen/race_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "easel/picture_files/picture_file_service.h"
#include "engine/actors/media/media_clock_hook.h"
#include "engine/actors/view3d/viewer_actor.h"
#include "engine/runtime/events/events.h"
#include "platform/paths.h"
#include "tests/support/car_frame_set_builder.h"
#include "tests/support/picture_builder.h"
#include "tests/support/recording_viewer.h"
#include "tests/support/scoped_path_prefixes.h"
#include "tests/support/x_file_builder.h"
#include "title/framework/proxies/media_proxies.h"
#include "tests/support/race_test_world.h"
#include "tests/support/root_actors.h"
#include "tests/support/screen_contexts.h"
#include "tests/support/temp_root.h"
#include "tests/support/title_test_host.h"
#include "tests/support/track_file_image.h"
#include "title/framework/base/method_ids.h"
#include "title/race/base/race_document.h"
#include "title/race/control/race_controller.h"
#include "title/race/course/race_course.h"
#include "title/race/course/track_tile.h"
#include "title/race/objects/race_object.h"
#include "title/race/screen/car_frames.h"
#include "title/race/screen/race_intro.h"
#include "title/race/screen/race_screens.h"
#include "title/race/sounds/race_sound_bank.h"
#include "title/race/vehicles/computer_driver.h"

namespace vardo {
namespace {

namespace fs = std::filesystem;
using test_support::HostActor;
using test_support::Lines;

using test_support::ScreenContext;
using test_support::TempRoot;
using test_support::TitleTestHost;
using test_support::TrackFileImage;

// A track the reader takes: the start grid with the path given.
TrackFileImage Track(std::initializer_list<int32_t> path) { return TrackFileImage().Name("Test").Path(path); }

// Writes the bytes under the root and hands back the file's host path, so the call can stand
// inside the reader's argument. The loops below call it repeatedly with one name, so a later write
// has to replace the earlier file.
std::string Write(const TempRoot& root, const std::string& name, const std::string& bytes) {
    root.Write(name, bytes);
    return (root.Path() / name).string();
}

// ---- The track ----

TEST(RaceTrackTest, TheRaceTakesTheLeadingPiecesAndTheTerrainsObstacles) {
    TempRoot root;
    struct Case {
        const char* what;
        TrackFileImage image;
        std::vector<PieceKind> pieces;
        std::vector<PlacedObstacle> obstacles;
        Terrain terrain;
    };
    using P = PieceKind;
    // Each row pairs a file image with what the reader must make of it. An obstacle's kind is
    // shifted by its terrain: a jungle 7 becomes 24 + 7 = 31 and a desert 2 becomes 8 + 2 = 10,
    // while the rural track swaps 3 and 4 and leaves 0 alone. Rows that set no terrain are
    // expected as jungle. The third and fourth obstacle numbers, such as 80 and 70, are not
    // compared.
    const Case cases[] = {
        {"codes ending in unused entries", Track({0, 1, 4, 5, 2, 3, 6, 7, 8, 0}),
         {P::kStartFinish, P::kStraight, P::kRightTurn, P::kLeftTurn, P::kJump, P::kSqueeze, P::kBridgeCrossing,
          P::kUnderCrossing, P::kSCurve, P::kStartFinish},
         {},
         Terrain::kJungle},
        {"rural kinds 3 and 4 exchanged",
         Track({0, 1, 0}).Terrain(1).Obstacle(100, 90, 80, 70, 3).Obstacle(110, 95, 90, 75, 4).Obstacle(120, 99, 100, 80, 0),
         {P::kStartFinish, P::kStraight, P::kStartFinish},
         {{100, 90, 4}, {110, 95, 3}, {120, 99, 0}},
         Terrain::kRural},
        {"the jungle's kinds from 24, the desert's from 8",
         Track({0, 0}).Obstacle(100, 90, 80, 70, 7), {P::kStartFinish, P::kStartFinish}, {{100, 90, 31}},
         Terrain::kJungle},
        {"the desert", Track({0, 0}).Terrain(3).Obstacle(100, 90, 80, 70, 2), {P::kStartFinish, P::kStartFinish},
         {{100, 90, 10}}, Terrain::kDesert},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<RaceTrack> track = ReadRaceTrack(Write(root, "track.dat", c.image.AsString()));
        // An assertion and not an expectation, because the lines after it dereference the
        // optional. The size check on the obstacles does the same for the indexing in its loop.
        ASSERT_TRUE(track.has_value());
        // Course() is compared as a whole range, and piece_count apart from it, so the count must
        // agree with the range the race walks. In the first row both come to ten pieces, the
        // closing start piece included.
        EXPECT_EQ(std::vector<PieceKind>(track->Course().begin(), track->Course().end()), c.pieces);
        EXPECT_EQ(track->piece_count, static_cast<int16_t>(c.pieces.size()));
        ASSERT_EQ(track->obstacles.size(), c.obstacles.size());
        for (size_t i = 0; i < c.obstacles.size(); ++i) {
            EXPECT_EQ(track->obstacles[i].x, c.obstacles[i].x);
            EXPECT_EQ(track->obstacles[i].y, c.obstacles[i].y);
            EXPECT_EQ(track->obstacles[i].kind, c.obstacles[i].kind);
        }
        EXPECT_EQ(track->terrain, c.terrain);
    }
}

// The tracks that do not open, for the reader and for the screen.
std::vector<std::pair<const char*, std::optional<std::string>>> UnopenedTracks() {
    TrackFileImage many = Track({0, 1, 0});
    // The kinds cycle through 0 to 7 so that no record is refused for its kind, as the row with
    // kind 8 is. What remains to refuse this file is the number of its records.
    for (int i = 0; i < 601; ++i) many.Obstacle(100, 90, 80, 70, static_cast<int16_t>(i % 8));
    // Two whole obstacle records, cut in the returned list seven bytes past an obstacle's offset,
    // so the file ends part way through a record and not on a boundary between two.
    const TrackFileImage cut = Track({0, 1, 0}).Obstacle(100, 90, 80, 70, 1).Obstacle(110, 95, 90, 75, 2);
    // The five codes fill entries 0 to 4. Setting entry 6 leaves entry 5 unused with a code behind
    // it, which is unlike the accepted track whose unused entries run on to the end.
    TrackFileImage gap = Track({0, 1, 1, 1, 0});
    gap.PathEntry(6, 1);
    return {
        {"a gap after 5 codes", gap.AsString()},
        {"a file cut inside the obstacles", cut.CutAt(test_support::TrackFileLayout::Obstacle(1) + 7)},
        {"601 records", many.AsString()},
        {"an obstacle kind of 8", Track({0, 1, 0}).Obstacle(100, 90, 80, 70, 8).AsString()},
        {"terrain 7", Track({0, 1, 0}).Terrain(7).AsString()},
        {"no piece", TrackFileImage().AsString()},
        {"a missing file", std::nullopt},
    };
}

TEST(RaceTrackTest, ARefusedOrMissingFileIsNoTrack) {
    TempRoot root;
    for (const auto& [what, bytes] : UnopenedTracks()) {
        SCOPED_TRACE(what);
        // The file of the row before has to go first. The last row has no bytes and writes
        // nothing, so without this removal it would read the previous row's file and not a missing
        // one.
        fs::remove(root.Path() / "track.dat");
        const std::string path = bytes ? Write(root, "track.dat", *bytes) : (root.Path() / "track.dat").string();
        EXPECT_FALSE(ReadRaceTrack(path).has_value());
    }
}

TEST(RaceScreenNamesTest, PortraitsAndFrameFiles) {
    EXPECT_EQ(RaceScreen::PortraitName(1), "img_8x10gg905");
    EXPECT_EQ(RaceScreen::PortraitName(11), "img_8x10gg929");
    EXPECT_EQ(RaceScreen::PortraitName(23), "img_8x10gg927");
    // Index 24, one past the 23 above it, and index 0 give the same portrait, so an index outside
    // the named ones still yields a picture name and not an empty one.
    EXPECT_EQ(RaceScreen::PortraitName(24), "img_8x10gg904");
    EXPECT_EQ(RaceScreen::PortraitName(0), "img_8x10gg904");
    // A steering picture's number is 28 + 3 * (frame - 16) + variant, padded to three digits.
    // Frame 12 variant 0 gives 28 - 12 = 16, and frame 20 variant 2 gives 28 + 12 + 2 = 42. The
    // mask of a frame has the number of its variant 0, with a b in front.
    EXPECT_EQ(SteeringMaskSuffix(16), ".b28");
    EXPECT_EQ(SteeringPictureSuffix(16, 0), ".028");
    EXPECT_EQ(SteeringPictureSuffix(16, 2), ".030");
    EXPECT_EQ(SteeringPictureSuffix(12, 0), ".016");
    EXPECT_EQ(SteeringPictureSuffix(20, 2), ".042");
    // The poses carry on where the steering pictures stop: frame 24 variant 2 would be 28 + 24 + 2
    // = 54, the jump poses are 55 + pose, up to 59, and the crash poses are 35 + frame, so 25
    // gives 60 and 40 gives 75.
    EXPECT_EQ(JumpPoseSuffix(0), ".055");
    EXPECT_EQ(JumpPoseSuffix(4), ".059");
    EXPECT_EQ(CrashPoseSuffix(25), ".060");
    EXPECT_EQ(CrashPoseSuffix(40), ".075");
}

// ---- The screen ----

constexpr uint16_t kRaceId = 30;
// The context a race leaves for. Tests turn it into the expected log line with SwitchTo, so the id
// and the name here have to match what the fixture declares to the host.
constexpr ScreenContext kHub{35, "scr_8xn1"};
// Terrain n of kTerrainContextNames is declared with the id 41 + n, so the jungle, at index 0, is
// 41. The same number appears in the expected request for the terrain and in the event
// JungleLoaded sends.
constexpr uint16_t kFirstTerrainId = 41;

// Sets a root document over a recording host and a temporary root. A test picks a track with
// OwnTrack, makes the screen with Made, reports the terrain with JungleLoaded so that the race is
// built, and ends it with Left. In between it reads the host's log, where each call stands as the
// actor's name, the method's number and the arguments.
class RaceScreenTest : public ::testing::Test {
public:
    RaceScreenTest() {
        test_support::DeclareRootActors(host_);
        host_.DeclareScreen(kRaceId, RaceScreen::kScreenName);
        host_.DeclareContext(kHub.id, kHub.name);
        for (size_t terrain = 0; terrain < RaceScreen::kTerrainContextNames.size(); ++terrain) {
            host_.DeclareContext(static_cast<uint16_t>(kFirstTerrainId + terrain), RaceScreen::kTerrainContextNames[terrain],
                                 terrain == 0);
        }
        // The race context's own actors. The screen reaches its stages, texts, timers and palette
        // by these names, and Actor() in the tests can find a name only once it has been added.
        for (const char* name : {"stg_8x10_Stage_1", "stg_8x10_Stage_2", "stg_8x10_Stage", "stg_8x10_Stage2",
                                 "text_8x10_player1", "text_8x10_player2", "img_splitbar", "tmr_8x10_race",
                                 "tmr_8x10_Fade", "pal_8x10_jungle", "overlay_image", "overlay2_image"}) {
            host_.AddActor(name, kRaceId);
        }
        // A car with no frame set is drawn by a viewer of its own.
        host_.AddEngineClass(ViewerActor::kClassId, [](uint16_t id, LoadedContext* context) {
            return std::make_unique<ViewerActor>(id, context);
        });
        // The document makes its screens through this factory, so the race screens must be
        // registered before Made sends the event that enters the context.
        RegisterRaceScreens(factory_);
        // The host path of player slot 0, which lies under root_. That is why the tests can write
        // into it through its path relative to root_.Path(). The members are built before this
        // body runs, so root_ already exists when the path is mapped.
        player_ = *platform::Paths().ToHost(PlayerFiles::PlayerSlotFolder(0));
        fs::create_directories(player_);
        document_.player_files.SetPlayerFolder(PlayerFiles::PlayerSlotFolder(0));
        // These values come back in the tests: the names in the calls to the two player texts, and
        // the three laps from LapTotal().
        document_.race_player_names = {"Ann", "Bob"};
        document_.lap_count = 3;
        // Drops the calls made while setting up, so that a test's first TakeLog holds what the
        // race did.
        host_.ClearLog();
    }
    // Some tests end without calling Left, so the race is unloaded here, while the host and the
    // root it uses still exist. After a test that did call Left this is a second unload, which
    // therefore has to do nothing.
    ~RaceScreenTest() override { document_.OnContextUnloaded(RaceScreen::kScreenName, nullptr); }

    // The lookup's result is dereferenced unchecked, so the name must already have been declared
    // or added to the host.
    HostActor& Actor(std::string_view name) { return *host_.FindActor(name); }
    // The player's own track 1, chosen.
    void OwnTrack(const std::optional<std::string>& bytes) {
        // Removing first makes a call without bytes mean that the track file is missing. The map
        // file is written in both cases, so such a track still has its map beside it. The scan
        // comes after the writes, and index 0 then chooses from the list it has just made.
        fs::remove(player_ / "1.dat");
        if (bytes) root_.Write(fs::relative(player_ / "1.dat", root_.Path()), *bytes);
        root_.Write(fs::relative(player_ / "1.map", root_.Path()), "map");
        document_.player_files.ScanTracks();
        document_.current_track_index = 0;
    }
    // Stores the mode first, because the screen is made while the entered event is handled and
    // takes its mode from the document then. The cast gives null where the current screen is not a
    // race, so callers assert on the result before using it. The race itself is not yet built:
    // that waits for the terrain.
    RaceScreen* Made(int32_t mode) {
        document_.race_mode = mode;
        host_.SendActorEvent(Actor(RaceScreen::kScreenName), kContextEntered);
        return dynamic_cast<RaceScreen*>(document_.CurrentScreen());
    }
    // Tells the screen that the terrain's context has loaded, which makes it build courses and
    // cars. The id travels as a float in the event's argument. Nothing checks that the terrain was
    // asked for, so a test can also send it to a race that is leaving.
    void JungleLoaded() {
        host_.SendActorEvent(Actor(RaceScreen::kScreenName), kContextLoaded, ScriptValue::OfFloat(kFirstTerrainId));
    }
    void Left() { document_.OnContextUnloaded(RaceScreen::kScreenName, nullptr); }
    // Compares whole lines, so a call with other arguments does not count as found.
    static bool Has(const Lines& log, const std::string& line) {
        return std::find(log.begin(), log.end(), line) != log.end();
    }
    // A race that left for the hub as it was entered (its log given):
    // nothing built and no terrain asked for, nor built once the terrain
    // loads all the same, and nothing left behind.
    void ExpectLeftForTheHubWithNothingBuilt(RaceScreen& screen, const Lines& log) {
        EXPECT_TRUE(Has(log, test_support::SwitchTo(kHub)));
        EXPECT_FALSE(screen.TrackOpened());
        EXPECT_EQ(screen.Controller(), nullptr);
        EXPECT_EQ(RaceSoundBank::Current(), nullptr);
        // Searches by the start of the line, so a request for a terrain is caught whatever id it
        // carries.
        EXPECT_FALSE(std::any_of(log.begin(), log.end(), [](const std::string& line) {
            return line.starts_with("document: 374");
        })) << "no terrain asked for";
        // The terrain's load is sent although nobody asked for it. A screen on its way to the hub
        // has to ignore it, which IsReady shows by staying false.
        JungleLoaded();
        EXPECT_FALSE(screen.IsReady());
        Left();
        EXPECT_EQ(RaceDocument(), nullptr);
    }

    // The order of these members matters. document_ is made from factory_ and so stands after it,
    // and as members are destroyed in reverse the document goes first, while the factory, the root
    // and the host are still there.
    TitleTestHost host_;
    TempRoot root_;
    fs::path player_;
    ScreenFactory factory_;
    RootDocument document_{factory_};
};

TEST_F(RaceScreenTest, ATrackThatDoesNotOpenLeavesForTheHubWithNothingBuilt) {
    for (const auto& [what, bytes] : UnopenedTracks()) {
        SCOPED_TRACE(what);
        OwnTrack(bytes);
        // The screen still exists when the track is refused: leaving is a switch requested from
        // the host, and the document keeps its screen until the context is unloaded. The helper
        // can therefore question it, and its closing Left makes room for the next row.
        RaceScreen* screen = Made(kTimeTrial);
        ASSERT_NE(screen, nullptr);
        ExpectLeftForTheHubWithNothingBuilt(*screen, host_.TakeLog());
    }
}

// Checks each mode in two stages. After Made come the windows, the names, the split bar and the
// request for the terrain, with IsReady still false. After JungleLoaded come the courses, cars,
// keys, sounds and copies.
TEST_F(RaceScreenTest, EachModeBuildsItsCoursesWindowsRacersAndKeys) {
    struct Case {
        RaceMode mode;
        std::vector<std::string> windows;
        int courses;
        DrivingKeys first_keys;
        std::optional<DrivingKeys> second_keys;
        int huds;
        bool split_bar;
        bool player1_moved;
    };
    // These are the Windows key codes of the left, right, up and down arrows, in the order left,
    // right, accelerate, brake. With two players the arrows pass to player 2, and player 1 gets
    // 65, 68, 87 and 83, the letters A, D, W and S.
    const DrivingKeys arrows{37, 39, 38, 40};
    // Two players share 640 by 480 side by side, the second window starting at 320. In versus the
    // first window takes the full 640 and the second starts at 800, beyond its right edge, so the
    // opponent's course has a window without taking room from the player's. A time trial sets no
    // window.
    const Case cases[] = {
        {kTimeTrial, {}, 1, arrows, std::nullopt, 1, false, true},
        {kVersus,
         {"stg_8x10_Stage_1: 287(float 0, float 0, float 640, float 480)",
          "stg_8x10_Stage_2: 287(float 800, float 0, float 320, float 480)"},
         2, arrows, arrows, 1, false, true},
        {kTwoPlayers,
         {"stg_8x10_Stage_1: 287(float 0, float 0, float 320, float 480)",
          "stg_8x10_Stage_2: 287(float 320, float 0, float 320, float 480)"},
         2, DrivingKeys{65, 68, 87, 83}, arrows, 2, true, false},
    };
    // Five codes, which is the tile count expected of each course below.
    OwnTrack(Track({0, 1, 4, 1, 0}).Obstacle(100, 90, 80, 70, 1).AsString());
    // In versus the opponent's car carries its driver's place in the roster.
    document_.second_car.catalogue_index = 5;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        RaceScreen* screen = Made(c.mode);
        ASSERT_NE(screen, nullptr);
        ASSERT_NE(screen->Controller(), nullptr);
        EXPECT_EQ(screen->Mode(), c.mode);
        EXPECT_EQ(screen->LapTotal(), 3);
        // Takes the log of the construction alone. It is taken again after the jungle has loaded,
        // so calls from the build cannot satisfy the checks made here.
        Lines log = host_.TakeLog();
        for (const std::string& window : c.windows) EXPECT_TRUE(Has(log, window)) << window;
        // Counts the window calls so that an extra one fails too. The closing underscore in the
        // prefix keeps stg_8x10_Stage and stg_8x10_Stage2, the courses' own stages, out of the
        // count, and for a time trial the count must be 0.
        EXPECT_EQ(std::count_if(log.begin(), log.end(),
                                [](const std::string& line) { return line.find(": 287(") != std::string::npos &&
                                                                     line.starts_with("stg_8x10_Stage_"); }),
                  static_cast<long>(c.windows.size()));
        EXPECT_TRUE(Has(log, "text_8x10_player1: 291(str Ann)"));
        EXPECT_EQ(Has(log, "text_8x10_player2: 291(str Bob)"), c.mode == kTwoPlayers);
        EXPECT_EQ(Has(log, "text_8x10_player1: 204(float 246, float 62)"), c.player1_moved);
        EXPECT_EQ(Has(log, "img_splitbar: 202()"), c.split_bar);
        EXPECT_TRUE(Has(log, "document: 374(aid 41, ptok 1801)")) << "the jungle asked for";
        EXPECT_FALSE(screen->IsReady());

        JungleLoaded();
        ASSERT_TRUE(screen->IsReady());
        log = host_.TakeLog();
        EXPECT_NE(screen->TerrainPalette(), nullptr);
        // One racer for each course. The copies described further down are not counted: versus has
        // two players' cars and two copies, yet the controller holds 2.
        EXPECT_EQ(screen->Controller()->RacerCount(), c.courses);
        EXPECT_EQ(screen->Hud(2) != nullptr, c.huds == 2);
        for (int number = 1; number <= 2; ++number) {
            SCOPED_TRACE(number);
            RaceCourse* course = screen->Course(number);
            Vehicle* player = screen->Player(number);
            // A time trial has no second course or player, and both lookups must answer null for
            // number 2. The loop then moves on, since everything below dereferences them.
            if (number > c.courses) {
                EXPECT_EQ(course, nullptr);
                EXPECT_EQ(player, nullptr);
                continue;
            }
            ASSERT_NE(course, nullptr);
            ASSERT_NE(player, nullptr);
            EXPECT_EQ(course->Tiles().Count(), 5);
            EXPECT_EQ(course->DrivingVehicle(), player);
            EXPECT_EQ(player->Course(), course);
            EXPECT_EQ(player->PlayerNumber(), number);
            // Reading second_keys without a check is sound here because number 2 gets this far
            // only in rows with two courses, and those rows set it.
            const DrivingKeys keys = number == 1 ? c.first_keys : *c.second_keys;
            EXPECT_EQ(player->Keys().left, keys.left);
            EXPECT_EQ(player->Keys().right, keys.right);
            EXPECT_EQ(player->Keys().accelerate, keys.accelerate);
            EXPECT_EQ(player->Keys().brake, keys.brake);
            // The computer drives player 2 in versus, silent at its start
            // and stop.
            const auto* computer = dynamic_cast<const ComputerDriver*>(player);
            const bool human = number == 1 || c.mode == kTwoPlayers;
            EXPECT_EQ(computer == nullptr, human);
            if (human) {
                ASSERT_NE(player->StartSound(), nullptr);
                ASSERT_NE(player->StopSound(), nullptr);
                EXPECT_EQ(player->StartSound()->Name(), "snd_starting");
                EXPECT_EQ(player->StopSound()->Name(), "snd_stopping");
            } else {
                ASSERT_NE(computer, nullptr);
                // The 5 is the catalogue index given to the second car before the loop. It passes
                // through the car to the computer driver.
                EXPECT_EQ(computer->Driver(), 5);
                EXPECT_EQ(player->StartSound(), nullptr);
                EXPECT_EQ(player->StopSound(), nullptr);
            }
            ASSERT_NE(player->CrashMovie(), nullptr);
            EXPECT_EQ(player->CrashMovie()->Name(), number == 1 ? "fixit1" : "fixit2");
            EXPECT_EQ(player->WrapMovie()->Name(), number == 1 ? "pitstop1" : "pitstop2");
            // The copy: on the other course, numbered 3 or 4, the other
            // course's tiles taking it as their other car.
            Vehicle* copy = player->Copy();
            if (c.courses == 1) {
                EXPECT_EQ(copy, nullptr);
                continue;
            }
            ASSERT_NE(copy, nullptr);
            EXPECT_EQ(copy->PlayerNumber(), number + 2);
            EXPECT_EQ(copy->Primary(), player);
            // 3 - number exchanges 1 and 2, so player 1's copy is number 3 and stands on course 2,
            // and player 2's is number 4 and stands on course 1.
            EXPECT_EQ(copy->Course(), screen->Course(3 - number));
            // The copy is not steered from the keyboard: its left key is -1, which equals none of
            // the key codes above.
            EXPECT_EQ(copy->Keys().left, -1);
            EXPECT_EQ(screen->Course(3 - number)->Tiles().ItemAt(1)->OtherVehicle(), copy);
            EXPECT_EQ(player->Opponent(), screen->Player(3 - number));
        }
        EXPECT_EQ(screen->Portrait() != nullptr, c.mode == kVersus);
        // Ends this mode's race before the next row enters the context again. The sound bank and
        // the race document can be reached globally, so one left behind would show up in the
        // following row.
        Left();
        EXPECT_EQ(RaceSoundBank::Current(), nullptr);
        EXPECT_EQ(RaceDocument(), nullptr);
        host_.ClearLog();
    }
}

TEST_F(RaceScreenTest, TheVersusPortraitFollowsTheOpponentsIndex) {
    OwnTrack(Track({0, 1, 0}).AsString());
    // 11 is one of the indexes checked for PortraitName, which gives the picture ending in 929 for
    // it. The index must be set before Made for the screen to see it.
    document_.second_car.catalogue_index = 11;
    RaceScreen* screen = Made(kVersus);
    JungleLoaded();
    ASSERT_NE(screen->Portrait(), nullptr);
    EXPECT_EQ(screen->Portrait()->Name(), "img_8x10gg929");
}

TEST_F(RaceScreenTest, PlayerOnesUpgradesGiveTheCollisionBonusAndTheTyres) {
    OwnTrack(Track({0, 1, 0}).AsString());
    // The upgrade record: tyres 41, the shields' level 2 at offset 8, and
    // the index of the car's frame set -1 (none) at offset 14.
    const std::string record("\x29\0\0\0" "\0\0\1\0" "\x02\0" "\0\0" "\0\0" "\xff\xff", 16);
    // The record lies beside car1.car under the same stem, and the body's path set next is what
    // leads to it. Without that path the car would have no record to be matched with.
    root_.Write(fs::relative(player_ / "car1.ugd", root_.Path()), record);
    document_.player_car.body.path = PlayerFiles::PlayerSlotFolder(0) + "car1.car";
    document_.player_car.body.stats[kHandling] = 60;
    document_.player_car.body.stats[kAcceleration] = 60;
    document_.player_car.body.stats[kTopSpeed] = 100;
    RaceScreen* screen = Made(kTimeTrial);
    JungleLoaded();
    Vehicle* car = screen->Player(1);
    ASSERT_NE(car, nullptr);
    // The level 2 from offset 8 of the record comes through unchanged as the bonus, and the 41
    // from its first bytes as the tyre code.
    EXPECT_EQ(car->CollisionBonus(), 2);
    EXPECT_EQ(car->TireCode(), 41);
    // Tyres 41 on the jungle.
    EXPECT_EQ(car->Handling(), 70);
    // Both figures end up 10 above the car's own stats: handling 60 becomes 70 and top speed 100
    // becomes 110.
    EXPECT_EQ(car->TopSpeed(), 110);
}

// Unloads the screen in both states it can be in, built by the terrain's load and left before it.
// The sound bank already exists at construction, so both ways have to release it.
TEST_F(RaceScreenTest, ABuiltRaceAndOneLeftAtConstructionTearDownClean) {
    OwnTrack(Track({0, 1, 4, 1, 0}).Obstacle(100, 90, 80, 70, 1).AsString());
    for (const bool built : {true, false}) {
        SCOPED_TRACE(built);
        RaceScreen* screen = Made(kVersus);
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(RaceSoundBank::Current() != nullptr, true);
        if (built) JungleLoaded();
        EXPECT_EQ(screen->IsReady(), built);
        Left();
        EXPECT_EQ(RaceSoundBank::Current(), nullptr);
        EXPECT_EQ(RaceDocument(), nullptr);
    }
}

// ---- The flow of a race ----

// The race built over the jungle, with the flow's own actors; Display and
// FadeIn are the two ticks the start prompt waits for.
class RaceFlowTest : public RaceScreenTest {
public:
    // Adds the actors that the prompt, the start, the pause and the finish call on. The base
    // fixture's constructor has run by then, so this only adds to its context. The track chosen
    // here has no obstacle records, and a test that wants another calls OwnTrack again before
    // Made.
    RaceFlowTest() {
        for (const char* name :
             {"img_8x10_keys1", "img_8x10_keys2", "spr_8x10_ok", "hsp_8x10_ok", "img_paused", "img_8x10_checkFlag",
              "img_8x10_raceAgain", "spr_8x10_raceAgainOk", "spr_8x10_raceAgainNoWay", "hsp_8x10_raceAgainOk",
              "hsp_8x10_raceAgainNoWay", "mov_8x10_celeb1", "mov_8x10_celeb2", "img_8x10_LastFrameCeleb1",
              "img_8x10_LastFrameCeleb2", "snd_opening", "snd_chad_keys", "snd_chad_Player1Won",
              "snd_chad_Player2Won", "snd_chad_VersusWon1", "snd_chad_VersusWon2", "snd_chad_VersusWon3",
              "snd_chad_raceAgain", "snd_8x00_okClick", "snd_jungle_ambient_nofx", "mov_8x10_finishArch1",
              "mov_8x10_finishArch3", "spr_8x10_1flagDweeble", "spr_8x10_2flagDweeble", "img_winner_p1",
              "img_winner_p2", "img_winner_tt"}) {
            host_.AddActor(name, kRaceId);
        }
        OwnTrack(Track({0, 1, 4, 1, 0}).AsString());
        host_.ClearLog();
    }
    // Makes the screen and reports the terrain in one go, which is the usual order. Tests that
    // need another order call Made and JungleLoaded themselves.
    RaceScreen* Built(RaceMode mode) {
        RaceScreen* screen = Made(mode);
        JungleLoaded();
        return screen;
    }
    // The document's word that the screen is on display.
    void Display() { document_.CurrentScreen()->OnDisplayed(); }
    // Stands for the fade timer's cue. The event goes straight to the timer's actor, so no time
    // has to pass in the host.
    void FadeIn() { host_.MediaClock(Actor(RaceScreen::kFadeTimerName), 0.5, kMediaClockCue); }
    void Ended(const char* name, uint32_t id) { host_.SendActorEvent(Actor(name), id); }
    void Press(const char* name) { host_.Mouse(vardo::kMouseDown, &Actor(name)); }
    void Key(uint16_t key, bool repeat = false) { host_.Key(vardo::kKeyDown, key, repeat); }
    // The opening sound's end, then the start timer's 2.0 s.
    void Start() {
        Ended("snd_opening", kSoundEnded);
        host_.Pass(2.0);
        host_.Pass(0.0);
    }
    // Every line of want, in its order, among the log's.
    static ::testing::AssertionResult InOrder(const Lines& log, const Lines& want) {
        // Walks the log once. Each line is searched for from just behind the one before it, so
        // other calls may lie between them, but B before A fails for a want of A then B. On a
        // failure the whole log goes into the message.
        auto at = log.begin();
        for (const std::string& line : want) {
            at = std::find(at, log.end(), line);
            if (at == log.end()) {
                std::string all;
                for (const std::string& l : log) all += "\n  " + l;
                return ::testing::AssertionFailure() << "missing " << line << " in:" << all;
            }
            // Steps past the match, so a line wanted twice must have been sent twice.
            ++at;
        }
        return ::testing::AssertionSuccess();
    }
};

// Each input of the race, from the state the steps before it leave: the
// calls it sends (in their order, among others) and the flags after.
TEST_F(RaceFlowTest, EachInputSendsItsCallsAndLeavesItsFlags) {
    using Steps = std::function<void(RaceFlowTest&)>;
    const Steps prompt = [](RaceFlowTest& t) { t.Display(); t.FadeIn(); };
    // Each of these steps holds a copy of the one before it and runs it first, so a row names just
    // the state it starts from. Key 13 is Enter, which presses OK, and the sprite's end then
    // closes the prompt.
    const Steps ok = [prompt](RaceFlowTest& t) { prompt(t); t.Key(13); t.Ended("spr_8x10_ok", kSpriteSegmentEnded); };
    const Steps started = [ok](RaceFlowTest& t) { ok(t); t.Start(); };
    // The controller's finish clears the started flag and shows the winner.
    const Steps finished = [started](RaceFlowTest& t) {
        started(t);
        dynamic_cast<RaceScreen*>(t.document_.CurrentScreen())->ClearRaceStarted();
        dynamic_cast<RaceScreen*>(t.document_.CurrentScreen())->ShowWinner(1);
    };
    // Ends the celebration movie. In a time trial that brings up the question of racing again
    // without a saying before it.
    const Steps asked = [finished](RaceFlowTest& t) { finished(t); t.Ended("mov_8x10_celeb1", kMovieEnded); };
    const std::string hub = test_support::SwitchTo(kHub);
    // One input and its effect. The flags are read after the input. not_sent bounds how often a
    // line may appear, beyond what sent already allows.
    struct Row {
        const char* what;
        RaceMode mode;
        Steps before;
        Steps input;
        Lines sent;
        bool started;
        bool paused;
        Lines not_sent = {};
    };
    const Row rows[] = {
        {"the first prompt explains the keys", kTimeTrial, {}, prompt,
         {"img_8x10_keys1: 202()", "snd_chad_keys: 206()", "hsp_8x10_ok: 210()", "text_8x10_player1: 202()",
          "spr_8x10_ok: 202()"},
         false, false, {"snd_opening: 206()"}},
        {"two players explain on their own picture with both names", kTwoPlayers, {}, prompt,
         {"img_8x10_keys2: 202()", "text_8x10_player2: 202()", "snd_chad_keys: 206()"}, false, false,
         {"img_8x10_keys1: 202()"}},
        {"a click on OK", kTimeTrial, prompt, [](RaceFlowTest& t) { t.Press("hsp_8x10_ok"); },
         {"snd_8x00_okClick: 206()", "spr_8x10_ok: 206()", "snd_chad_keys: 207()", "hsp_8x10_ok: 211()"}, false,
         false},
        {"Enter presses OK", kTimeTrial, prompt, [](RaceFlowTest& t) { t.Key(13); },
         {"snd_8x00_okClick: 206()", "spr_8x10_ok: 206()", "hsp_8x10_ok: 211()"}, false, false},
        {"Enter once OK is pressed does nothing more", kTimeTrial, prompt,
         [](RaceFlowTest& t) { t.Key(13); t.Key(13, true); t.Key(13); },
         {"spr_8x10_ok: 206()"}, false, false, {"spr_8x10_ok: 206()", "spr_8x10_ok: 206()"}},
        {"OK's end hides the explanation and plays the opening", kTimeTrial, prompt,
         [](RaceFlowTest& t) { t.Key(13); t.Ended("spr_8x10_ok", kSpriteSegmentEnded); },
         {"spr_8x10_ok: 203()", "img_8x10_keys1: 203()", "text_8x10_player1: 203()", "snd_opening: 206()"}, false,
         false},
        {"the opening's end: ambient, the arch, then 2.0 s to the start", kTimeTrial, ok,
         [](RaceFlowTest& t) { t.Start(); },
         {"snd_jungle_ambient_nofx: 206()", "mov_8x10_finishArch1: 206()", "tmr_8x10_race: 206()"}, true, false,
         {"mov_8x10_finishArch3: 206()"}},
        {"two players open both arches", kTwoPlayers, ok, [](RaceFlowTest& t) { t.Start(); },
         {"mov_8x10_finishArch1: 206()", "mov_8x10_finishArch3: 206()", "tmr_8x10_race: 206()"}, true, false},
        {"before 2.0 s nothing starts", kTimeTrial, ok,
         [](RaceFlowTest& t) { t.Ended("snd_opening", kSoundEnded); t.host_.Pass(1.9); },
         {"mov_8x10_finishArch1: 206()"}, false, false, {"tmr_8x10_race: 206()"}},
        {"P pauses", kTimeTrial, started, [](RaceFlowTest& t) { t.Key('P'); },
         {"tmr_8x10_race: 207()", "img_paused: 202()", "snd_jungle_ambient_nofx: 207()"}, true, true},
        {"p again resumes", kTimeTrial, started, [](RaceFlowTest& t) { t.Key('P'); t.Key('p'); },
         {"img_paused: 202()", "tmr_8x10_race: 206()", "img_paused: 203()", "snd_jungle_ambient_nofx: 206()"}, true,
         false},
        {"a held P's repeat does nothing", kTimeTrial, started, [](RaceFlowTest& t) { t.Key('P', true); }, {}, true,
         false, {"img_paused: 202()"}},
        {"P before the start does nothing", kTimeTrial, ok, [](RaceFlowTest& t) { t.Key('P'); }, {}, false, false,
         {"img_paused: 202()"}},
        {"P after the finish does nothing", kTimeTrial, finished, [](RaceFlowTest& t) { t.Key('P'); }, {}, false,
         false, {"img_paused: 202()"}},
        {"Esc leaves for the hub", kTimeTrial, started, [](RaceFlowTest& t) { t.Key(27); }, {hub}, true, false},
        {"a held Esc's repeat leaves too", kTimeTrial, started, [](RaceFlowTest& t) { t.Key(27, true); }, {hub}, true,
         false},
        {"Esc before the start stays", kTimeTrial, ok, [](RaceFlowTest& t) { t.Key(27); }, {}, false, false, {hub}},
        {"Esc after the finish stays", kTimeTrial, finished, [](RaceFlowTest& t) { t.Key(27); }, {}, false, false,
         {hub}},
        {"the winner: the flag and the celebration", kTimeTrial, started,
         [](RaceFlowTest& t) { dynamic_cast<RaceScreen*>(t.document_.CurrentScreen())->ShowWinner(1); },
         {"img_8x10_checkFlag: 202()", "mov_8x10_celeb1: 202()", "mov_8x10_celeb1: 206()"}, true, false},
        {"a time trial's celebration asks at once", kTimeTrial, finished,
         [](RaceFlowTest& t) { t.Ended("mov_8x10_celeb1", kMovieEnded); },
         {"mov_8x10_celeb1: 208()", "img_8x10_LastFrameCeleb1: 202()", "img_8x10_LastFrameCeleb1: 203()", "spr_8x10_1flagDweeble: 203()",
          "spr_8x10_1flagDweeble: 207()", "img_8x10_checkFlag: 203()", "img_winner_tt: 203()",
          "snd_chad_raceAgain: 206()", "hsp_8x10_raceAgainOk: 210()", "hsp_8x10_raceAgainNoWay: 210()",
          "spr_8x10_raceAgainOk: 202()", "spr_8x10_raceAgainNoWay: 202()", "img_8x10_raceAgain: 202()"},
         false, false, {"snd_chad_Player1Won: 206()"}},
        {"versus: player 1's win is announced", kVersus, finished,
         [](RaceFlowTest& t) { t.Ended("mov_8x10_celeb1", kMovieEnded); },
         {"mov_8x10_celeb1: 208()", "img_8x10_LastFrameCeleb1: 202()", "snd_chad_Player1Won: 206()"}, false, false,
         {"snd_chad_raceAgain: 206()"}},
        {"two players: player 2's win is announced", kTwoPlayers, finished,
         [](RaceFlowTest& t) { t.Ended("mov_8x10_celeb2", kMovieEnded); },
         {"mov_8x10_celeb2: 208()", "img_8x10_LastFrameCeleb2: 202()", "snd_chad_Player2Won: 206()"}, false, false},
        {"the saying's end asks", kVersus, finished,
         [](RaceFlowTest& t) { t.Ended("snd_chad_VersusWon2", kSoundEnded); },
         {"img_8x10_LastFrameCeleb1: 203()", "img_8x10_LastFrameCeleb2: 203()", "spr_8x10_1flagDweeble: 207()",
          "spr_8x10_2flagDweeble: 207()", "snd_chad_raceAgain: 206()", "img_8x10_raceAgain: 202()"},
         false, false},
        {"a flag waver loops", kTimeTrial, started,
         [](RaceFlowTest& t) { t.Ended("spr_8x10_1flagDweeble", kSpriteSegmentEnded); },
         {"spr_8x10_1flagDweeble: 219()", "spr_8x10_1flagDweeble: 206()"}, true, false},
        {"an answer pressed", kTimeTrial, asked, [](RaceFlowTest& t) { t.Press("hsp_8x10_raceAgainNoWay"); },
         {"hsp_8x10_raceAgainOk: 211()", "hsp_8x10_raceAgainNoWay: 211()", "spr_8x10_raceAgainNoWay: 206()",
          "snd_8x00_okClick: 206()"},
         false, false},
        {"Ok's end races again, straight to the opening", kTimeTrial, asked,
         [](RaceFlowTest& t) { t.Ended("spr_8x10_raceAgainOk", kSpriteSegmentEnded); },
         {"snd_chad_raceAgain: 207()", "spr_8x10_raceAgainOk: 219()", "spr_8x10_raceAgainOk: 203()",
          "spr_8x10_raceAgainNoWay: 203()", "img_8x10_raceAgain: 203()", "tmr_8x10_race: 207()",
          "snd_jungle_ambient_nofx: 207()", "snd_opening: 206()"},
         false, false, {"snd_chad_keys: 206()"}},
        {"No way's end leaves for the hub", kTimeTrial, asked,
         [](RaceFlowTest& t) { t.Ended("spr_8x10_raceAgainNoWay", kSpriteSegmentEnded); }, {hub}, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // The document outlives the rows. Without this reset the first row's explanation would
        // count for its mode from then on, and later rows would go straight to the opening sound.
        // The exit flag is cleared for the same reason.
        document_.keys_explained = {};
        document_.race_exited = false;
        RaceScreen* screen = Built(row.mode);
        ASSERT_NE(screen, nullptr);
        // An empty std::function converts to false, and calling it would throw, so rows without
        // earlier steps skip the call.
        if (row.before) row.before(*this);
        // Drops what the earlier steps sent, so a line in the log can come only from the row's
        // input.
        host_.ClearLog();
        row.input(*this);
        const Lines log = host_.TakeLog();
        EXPECT_TRUE(InOrder(log, row.sent));
        for (const std::string& line : row.not_sent) {
            // Passes while the log holds the line no more often than sent does. For a line missing
            // from sent that means 0 < 0 + 1, so one call already fails. For the OK sprite, which
            // sent lists once, a single start passes as 1 < 2 and a second start from the repeated
            // Enter fails.
            EXPECT_LT(std::count(log.begin(), log.end(), line),
                      std::count(row.sent.begin(), row.sent.end(), line) + 1) << line;
        }
        // The pointer is compared before it is used. An input that leaves the race may have ended
        // the screen, and reading its flags would then reach into a destroyed object.
        if (document_.CurrentScreen() == screen) {
            EXPECT_EQ(screen->RaceStarted(), row.started);
            EXPECT_EQ(screen->IsPaused(), row.paused);
        }
        // The exit flag rises for the row that declines another race and for no other. The rows
        // that leave with Esc reach the same hub without it.
        EXPECT_EQ(document_.race_exited, std::string(row.what).starts_with("No way"));
        Left();
        host_.ClearLog();
    }
}

// While paused the race's ticks move nothing; P again runs the race again.
// The car stands on the track only where it has a picture: one without any
// is at (0, 0), above the last tile, and laps on every tick.
TEST_F(RaceFlowTest, APausedRaceIgnoresItsTicks) {
    // Makes the host build a real CanvasActor for this type, which the cast two statements further
    // on relies on.
    host_.AddEngineClass(CanvasActor::kTypeId, [](uint16_t id, LoadedContext* context) -> std::unique_ptr<vardo::Actor> {
        return std::make_unique<CanvasActor>(id, context);
    });
    auto& picture = static_cast<CanvasActor&>(host_.AddEngineActor("cvs_8x10_1car16_0", kRaceId, CanvasActor::kTypeId));
    picture.SetRect(Rect(0, 0, 180, 180));
    picture.Activate();
    RaceScreen* screen = Built(kTimeTrial);
    // The canvas is owned by this test and only lent to the car, which keeps a pointer to it. Left
    // must therefore run before the function returns.
    HitMaskCanvas canvas("cvs_8x10_1car16_0", nullptr, nullptr);
    screen->Player(1)->Steering().SetCanvas(&canvas, 16);
    screen->Player(1)->Steering().SetFrame(16);
    // Placed again after the picture has been set. The build had already put the car on the track,
    // but at that time it had no picture to be placed by.
    screen->Course(1)->PlaceAtStart(kFirstPlayer);
    Display();
    FadeIn();
    Key(13);
    Ended("spr_8x10_ok", kSpriteSegmentEnded);
    Start();
    double seconds = 0.0;
    // Sends cues to the race timer 0.05 s apart. The time is kept outside the lambda, so it goes
    // on growing from one call to the next, through the pause as well.
    const auto ticks = [&](int count) {
        for (int i = 0; i < count; ++i) {
            seconds += 0.05;
            host_.MediaClock(Actor(RaceScreen::kRaceTimerName), seconds, kMediaClockCue);
        }
    };
    // The clock moves one tenth for every two ticks, so 12 ticks make 6 tenths.
    ticks(12);
    RaceController& controller = *screen->Controller();
    EXPECT_EQ(controller.ClockTenths(), 6u);
    EXPECT_TRUE(screen->RaceStarted());
    EXPECT_EQ(screen->Player(1)->Lap(), 1);
    Key('P');
    EXPECT_FALSE(controller.IsRunning());
    // Twelve cues arrive while the race is paused, and the clock must stay at 6.
    ticks(12);
    EXPECT_EQ(controller.ClockTenths(), 6u);
    Key('P');
    EXPECT_TRUE(controller.IsRunning());
    EXPECT_FALSE(screen->IsPaused());
    // Two more ticks bring the clock from 6 to 7, although the cues by now carry 26 * 0.05 = 1.3
    // s. The paused stretch is not made up after resuming.
    ticks(2);
    EXPECT_EQ(controller.ClockTenths(), 7u);
    // The lent canvas outlives the race.
    Left();
}

// The keys are explained the first time each mode runs, and whichever of
// displayed, ready and faded in comes last shows the prompt, once.
TEST_F(RaceFlowTest, TheKeysAreExplainedOncePerModeWhateverOrderThePromptsTriggersCome) {
    const auto count = [](const Lines& log, const std::string& line) { return std::count(log.begin(), log.end(), line); };
    // Three races of a time trial, then a versus.
    RaceScreen* screen = Built(kTimeTrial);
    Display();
    FadeIn();
    Lines log = host_.TakeLog();
    EXPECT_EQ(count(log, "snd_chad_keys: 206()"), 1);
    Key(13);
    Ended("spr_8x10_ok", kSpriteSegmentEnded);
    // Takes the same screen through a start, a finish and the answer Ok, twice. The log is cleared
    // right before the answer takes effect, so the counts show what racing again plays: the
    // opening once and no explanation.
    for (int race = 2; race <= 3; ++race) {
        SCOPED_TRACE(race);
        Start();
        screen->ClearRaceStarted();
        screen->ShowWinner(1);
        Ended("mov_8x10_celeb1", kMovieEnded);
        host_.ClearLog();
        Ended("spr_8x10_raceAgainOk", kSpriteSegmentEnded);
        log = host_.TakeLog();
        EXPECT_EQ(count(log, "snd_chad_keys: 206()"), 0);
        EXPECT_EQ(count(log, "snd_opening: 206()"), 1);
    }
    Left();
    // A new screen in the mode already explained must not explain it again, so the memory lies in
    // the document and not in the screen. Versus, not yet run, still explains its keys, and its
    // opening sound has to wait for OK.
    for (const RaceMode mode : {kTimeTrial, kVersus}) {
        SCOPED_TRACE(mode);
        host_.ClearLog();
        Built(mode);
        Display();
        FadeIn();
        log = host_.TakeLog();
        EXPECT_EQ(count(log, "snd_chad_keys: 206()"), mode == kVersus ? 1 : 0);
        EXPECT_EQ(count(log, "snd_opening: 206()"), mode == kVersus ? 0 : 1);
        Left();
    }

    // The orders of the three: the jungle's build readies the racers.
    using Trigger = std::function<void(RaceFlowTest&)>;
    const Trigger display = [](RaceFlowTest& t) { t.Display(); };
    const Trigger ready = [](RaceFlowTest& t) { t.JungleLoaded(); };
    const Trigger fade = [](RaceFlowTest& t) { t.FadeIn(); };
    // Each of the three triggers comes last in at least one of the orders, so none of them can be
    // the only one that checks whether the prompt is due.
    const std::vector<std::vector<Trigger>> orders = {
        {ready, display, fade}, {ready, fade, display}, {display, ready, fade}, {fade, display, ready},
    };
    for (size_t i = 0; i < orders.size(); ++i) {
        SCOPED_TRACE(i);
        document_.keys_explained = {};
        host_.ClearLog();
        // Made and not Built, because the terrain's load is itself one of the steps being ordered.
        Made(kTimeTrial);
        for (const Trigger& trigger : orders[i]) trigger(*this);
        // Both triggers are repeated after the prompt has been shown, and the count of 1 fails if
        // either shows it again.
        fade(*this);
        display(*this);
        EXPECT_EQ(count(host_.TakeLog(), "snd_chad_keys: 206()"), 1);
        Left();
    }
}

// ---- A race saved on its final lap, and resumed ----

// Each player's car in a state of its own: turned, slowed, damaged, on lap
// 2 + k, its flags up, busy in the pit stop.
void Shape(Vehicle& car, int k) {
    // The pit stop first: it clears what a bounce and a push left.
    car.StartLapWrap();
    car.Start();
    // Adding k gives the two players different values, so a record written to or read from the
    // wrong player shows up: the headings are 13 and 14, the speeds 60 and 61, the damage 10 and
    // 11.
    car.SetHeading(13 + k);
    car.SetSpeed(60 + k);
    car.AddDamage(10 + k);
    // Counts k + 1 laps from a start on lap 1, so player 1 ends on lap 2 and player 2 on lap 3.
    for (int lap = 0; lap <= k; ++lap) car.CountLap();
    car.SetTurning();
    car.SetJumpPending();
    car.SetPushedBack();
    // The argument 0 is the bounce that the snapshot reports as both bounced and bounce_right.
    car.SetBounce(0);
}

// Saved in each mode, then resumed by a second screen in mode 3, which
// saves the same record again; only busy is cleared. Block B and course 2
// are written only with two racers.
TEST_F(RaceFlowTest, ASavedRaceResumesInItsModeAsItWasSaved) {
    // With the keys already explained in each mode, no prompt stands between the resumed race and
    // its start.
    document_.keys_explained = {true, true, true};
    // The damage that Shape adds, 10 and 11, stays well below this durability.
    for (Car* car : {&document_.player_car, &document_.second_car}) car->body.stats[kDurability] = 100;
    for (const RaceMode mode : {kTimeTrial, kVersus, kTwoPlayers}) {
        SCOPED_TRACE(mode);
        // Empties the saved tile states, so that a count of 0 for course 2 after a time trial
        // shows that nothing was written there and is not left from another mode.
        document_.ClearPlayerLists();
        document_.race_snapshot = {};
        // Marks in the second player's blocks. A time trial has to leave the 99 and the 7
        // standing, while the modes with two racers write over both.
        document_.race_snapshot.racers[1].speed = 99;
        document_.race_snapshot.courses[1].stage_x = 7;
        RaceScreen* screen = Built(mode);
        // Sets what the host replies when the race asks a stage for its position. The snapshot
        // gets its stage coordinates from these replies, so they appear unchanged in the expected
        // CourseSnapshot, followed by the tile cursor.
        host_.Answer("stg_8x10_Stage", method_ids::kGetX, ScriptValue::OfFloat(-494));
        host_.Answer("stg_8x10_Stage", method_ids::kGetY, ScriptValue::OfFloat(-3000));
        host_.Answer("stg_8x10_Stage2", method_ids::kGetX, ScriptValue::OfFloat(-654));
        host_.Answer("stg_8x10_Stage2", method_ids::kGetY, ScriptValue::OfFloat(-2100));
        screen->Course(1)->Tiles().SetCursor(3);
        Shape(*screen->Player(1), 0);
        if (mode != kTimeTrial) {
            screen->Course(2)->Tiles().SetCursor(1);
            Shape(*screen->Player(2), 1);
        }
        // The tick parity comes first and the clock in tenths second, as the checks of tick_parity
        // and clock below show.
        screen->Controller()->RestoreClock(1, 4321);
        document_.player_files.SetRotation(2);
        screen->SaveSnapshot();
        // A copy and not a reference, since the resumed race saves into the same document later
        // and would change the values to compare with.
        const RaceSnapshot saved = document_.race_snapshot;
        EXPECT_EQ(saved.saved_mode, mode);
        EXPECT_EQ(saved.rotation, 2);
        EXPECT_EQ(saved.clock, 4321);
        EXPECT_EQ(saved.tick_parity, 1);
        EXPECT_EQ(saved.courses[0], (CourseSnapshot{-494, -3000, 3, 0}));
        const RacerSnapshot& a = saved.racers[0];
        EXPECT_EQ(a.heading, 13);
        EXPECT_EQ(a.speed, 60);
        EXPECT_EQ(a.damage, 10);
        EXPECT_EQ(a.lap, 2);
        EXPECT_TRUE(a.running && a.busy && a.lap_wrap && a.turning && a.jump_pending && a.pushed_back && a.bounced &&
                    a.bounce_right);
        EXPECT_GT(document_.tile_states[0].Count(), 0);
        if (mode == kTimeTrial) {
            EXPECT_EQ(saved.racers[1].speed, 99);
            EXPECT_EQ(saved.courses[1].stage_x, 7);
            EXPECT_EQ(document_.tile_states[1].Count(), 0);
        } else {
            EXPECT_EQ(saved.courses[1], (CourseSnapshot{-654, -2100, 1, 0}));
            EXPECT_EQ(saved.racers[1].heading, 14);
            EXPECT_EQ(saved.racers[1].lap, 3);
            EXPECT_GT(document_.tile_states[1].Count(), 0);
        }
        Left();

        host_.ClearLog();
        RaceScreen* resumed = Made(kResumedRace);
        ASSERT_NE(resumed, nullptr);
        EXPECT_TRUE(resumed->IsResuming());
        // The document's mode is 3 at this point, but the screen answers with the mode stored in
        // the snapshot, so everything that depends on the mode is built as in the saved race.
        EXPECT_EQ(resumed->Mode(), mode);
        JungleLoaded();
        ASSERT_TRUE(resumed->IsReady());
        const Lines log = host_.TakeLog();
        // The stages are moved back to the coordinates saved from the first screen. The second
        // stage is moved only if the saved race had a second course.
        EXPECT_TRUE(Has(log, "stg_8x10_Stage: 204(float -494, float -3000)"));
        EXPECT_EQ(Has(log, "stg_8x10_Stage2: 204(float -654, float -2100)"), mode != kTimeTrial);
        EXPECT_EQ(resumed->Controller()->ClockTenths(), 4321u);
        EXPECT_EQ(resumed->Controller()->TickParity(), 1);
        EXPECT_EQ(document_.player_files.Rotation(), 2);
        EXPECT_FALSE(resumed->Player(1)->IsBusy());
        if (mode != kTimeTrial) {
            // The copies from their players' blocks.
            EXPECT_EQ(resumed->Player(1)->Copy()->Heading(), 13);
            EXPECT_EQ(resumed->Player(2)->Copy()->Lap(), 3);
        }
        // Saving straight after the resume compares the whole state at once: anything not
        // restored, or not written back, makes the two records differ.
        resumed->SaveSnapshot();
        RaceSnapshot expected = saved;
        // Busy is the one thing a resume drops, so it is cleared in the expected record for both
        // racers. After a time trial the second racer's block is not written again, and the next
        // statement puts its old value back.
        for (RacerSnapshot& racer : expected.racers) racer.busy = false;
        if (mode == kTimeTrial) expected.racers[1].busy = saved.racers[1].busy;
        EXPECT_EQ(document_.race_snapshot, expected);

        // Started at once, without the start timer or the started flag.
        host_.ClearLog();
        Display();
        FadeIn();
        const Lines started = host_.TakeLog();
        EXPECT_TRUE(Has(started, "tmr_8x10_race: 206()"));
        EXPECT_FALSE(Has(started, "snd_opening: 206()"));
        EXPECT_TRUE(resumed->Controller()->IsRunning());
        // The controller runs, yet the started flag stays down. That is why Esc, which is heeded
        // only in a started race, sends no switch to the hub below.
        EXPECT_FALSE(resumed->RaceStarted());
        Key(27);
        EXPECT_FALSE(Has(host_.TakeLog(), test_support::SwitchTo(kHub))) << "Esc does nothing";
        Left();
    }
}

// A race run again saves over the states of the race before: the resume
// reads the second race's.
TEST_F(RaceFlowTest, ARaceRunAgainSavesOverTheRaceBefore) {
    document_.ClearPlayerLists();
    RaceScreen* screen = Built(kTimeTrial);
    screen->SaveSnapshot();
    // The count of the first save is the yardstick. A second save that added its states to the old
    // ones would give a larger count, and the assertion above 0 keeps the comparison from passing
    // on two empty lists.
    const int16_t count = document_.tile_states[0].Count();
    ASSERT_GT(count, 0);
    screen->RaceAgain();
    // Marks one object between the two saves, so that the states of the first race and the second
    // can be told apart. The resumed race must show this object as hit.
    screen->Course(1)->Tiles().ItemAt(1)->RaceObjects().ItemAt(0)->SetHitState(RaceObject::kHit);
    screen->SaveSnapshot();
    EXPECT_EQ(document_.tile_states[0].Count(), count);
    Left();
    RaceScreen* resumed = Made(kResumedRace);
    JungleLoaded();
    ASSERT_TRUE(resumed->IsReady());
    EXPECT_EQ(resumed->Course(1)->Tiles().ItemAt(1)->RaceObjects().ItemAt(0)->GetHitState(), RaceObject::kHit);
    Left();
}

// Without a saved race mode 3 leaves for the hub at once, builds nothing,
// and tears down clean.
TEST_F(RaceFlowTest, ModeThreeWithoutASavedRaceLeavesForTheHubWithNothingBuilt) {
    // Clears the lists so that no saved race remains, and the raised resume flag then has nothing
    // to resume. The screen must lower the flag itself as it turns away.
    document_.ClearPlayerLists();
    document_.resume = 1;
    RaceScreen* screen = Made(kResumedRace);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(document_.resume, 0);
    EXPECT_EQ(screen->Course(1), nullptr);
    ExpectLeftForTheHubWithNothingBuilt(*screen, host_.TakeLog());
}

// ---- The intro the interlude plays over the race ----

constexpr uint16_t kInterludeId = 60;

// Adds a second context, the interlude's, on top of the race. Its actors are found by name like
// the race's own, and the race screen hears of its load and its release through the same events as
// for a terrain, told apart by the id in the argument.
class RaceIntroTest : public RaceFlowTest {
public:
    using I = RaceIntro;
    RaceIntroTest() {
        host_.DeclareContext(kInterludeId, "cxt_8x10_50");
        for (const char* name : {I::kMovieName, I::kFirstImageName, I::kSnowName, I::kRuralName, I::kDesertName,
                                 I::kLastFrameName, I::kSoundFirstName, I::kSoundSecondName, I::kBackgroundTimerName,
                                 "pal_8x10_50"}) {
            host_.AddActor(name, kInterludeId);
        }
        host_.ClearLog();
    }
    // The race built, then the interlude's context loaded over it.
    RaceScreen* Interlude() {
        // The race is built first, so the intro runs over a finished race. Tests that want the
        // interlude before the build send the event themselves.
        RaceScreen* screen = Built(kTimeTrial);
        host_.SendActorEvent(Actor(RaceScreen::kScreenName), kContextLoaded, ScriptValue::OfFloat(kInterludeId));
        return screen;
    }
    // Reads the second argument of the picture's latest move, its top. A picture that was never
    // moved gives INT32_MIN, which matches none of the expected positions.
    int32_t LastMove(std::string_view picture) const {
        const test_support::RecordedCall* move = host_.LastCall(picture, method_ids::kMoveTo);
        return move != nullptr ? static_cast<int32_t>(move->arguments.at(1).GetFloat()) : INT32_MIN;
    }
};

TEST_F(RaceIntroTest, EachInterludeTerrainShowsItsBackground) {
    // Terrain 2 has the snow and 3 the desert. Both 0 and 7 show the rural picture, so a value
    // without a background of its own still gets one.
    const std::pair<int32_t, const char*> rows[] = {
        {2, I::kSnowName}, {3, I::kDesertName}, {0, I::kRuralName}, {7, I::kRuralName}};
    for (const auto& [terrain, picture] : rows) {
        SCOPED_TRACE(terrain);
        document_.interlude_terrain = terrain;
        RaceScreen* screen = Interlude();
        ASSERT_NE(screen->Intro(), nullptr);
        EXPECT_EQ(screen->Intro()->Background()->Name(), picture);
        const Lines log = host_.TakeLog();
        for (const char* name : {I::kSnowName, I::kRuralName, I::kDesertName}) {
            // Checks all three pictures, so the ones not chosen must stay unshown.
            EXPECT_EQ(Has(log, std::string(name) + ": 202()"), name == std::string(picture)) << name;
        }
        EXPECT_TRUE(InOrder(log, {"mov_8x10_50_opening: 216(float -22000)", "img_8x10_50gb001all: 202()",
                                  "tmr_8x10_50_background: 206()", "mov_8x10_50_opening: 202()",
                                  "snd_8x10_50sa001all: 206()", "mov_8x10_50_opening: 206()"}));
        Left();
    }
}

TEST_F(RaceIntroTest, TheBackgroundSeeSawsBetweenItsEnds) {
    // The expected tops, one pixel a step: 50 steps down to -50, 50 back up to 0, then 20 down
    // again to reach 120 entries. Neither end is repeated at the turn: -50 is followed by -49, and
    // 0 by -1.
    std::vector<int32_t> from_zero;
    for (int32_t y = -1; y >= -50; --y) from_zero.push_back(y);
    for (int32_t y = -49; y <= 0; ++y) from_zero.push_back(y);
    for (int32_t y = -1; from_zero.size() < 120; --y) from_zero.push_back(y);
    const std::tuple<const char*, int32_t, std::vector<int32_t>> rows[] = {
        {"from 0", 0, from_zero},
        // Authored outside the range, it is first brought to the nearer end.
        {"from 12", 12, {0, -1}},
        {"from -60", -60, {-50, -49}},
    };
    for (const auto& [what, authored, want] : rows) {
        SCOPED_TRACE(what);
        Interlude();
        std::vector<int32_t> tops;
        int32_t y = authored;
        for (size_t step = 0; step < want.size(); ++step) {
            // The recording host does not move anything, so the test plays the picture: it reports
            // the last top as the current one before each tick. In the first step that is the
            // authored place, which lets 12 be brought to 0 and -60 to -50 before the movement
            // begins.
            host_.Answer(I::kRuralName, method_ids::kGetY, ScriptValue::OfFloat(y));
            host_.MediaClock(Actor(I::kBackgroundTimerName), 0.02, kMediaClockCue);
            y = LastMove(I::kRuralName);
            tops.push_back(y);
        }
        EXPECT_EQ(tops, want);
        Left();
    }
}

// A click while the movie plays stops it, whether the interrupt cover
// brings it to the screen or it lands on the movie; the stop leaves the
// last frame, fades out, and sets the race-exit flag and mode 3. A click
// after that does nothing. The intro goes a clock pass after its end
// timer's tick has returned.
TEST_F(RaceIntroTest, AClickEndsTheIntroWhichGoesAfterItsTick) {
    for (const bool through_cover : {true, false}) {
        SCOPED_TRACE(through_cover);
        document_.race_exited = false;
        document_.race_mode = kTimeTrial;
        RaceScreen* screen = Interlude();
        // The interrupt cover's press comes to the screen's filter.
        const auto click = [&] {
            // The cover's press reaches the screen's filter with no actor, while a press on the
            // movie goes through the host's mouse handling. Both have to end in the same stop
            // call.
            if (through_cover) {
                screen->FilterInput(TitleEvent::kMouseDown, nullptr, EventArgument(0));
            } else {
                host_.Mouse(vardo::kMouseDown, &Actor(I::kMovieName));
            }
        };
        // The intro stops the movie only while the movie says it is playing, so the host is told
        // to answer yes. After the click the test answers no and sends the stopped event itself,
        // because the recording host does not carry out the stop.
        host_.Answer(I::kMovieName, method_ids::kIsPlaying, ScriptValue::OfBool(1));
        host_.ClearLog();
        click();
        EXPECT_TRUE(Has(host_.TakeLog(), "mov_8x10_50_opening: 207()"));
        host_.Answer(I::kMovieName, method_ids::kIsPlaying, ScriptValue::OfBool(0));
        host_.SendActorEvent(Actor(I::kMovieName), kMovieStoppedOnRequest);
        const Lines ended = host_.TakeLog();
        EXPECT_TRUE(InOrder(ended, {"mov_8x10_50_opening: 203()", "img_8x10_50gg005all_lastFrame: 202()",
                                    "tmr_8x10_50_background: 207()", "snd_8x10_50sa001all: 207()"}));
        // The intro has ended but still exists. Its end timer has yet to tick, and dropping it
        // inside that tick would destroy it while its own code is running.
        ASSERT_NE(screen->Intro(), nullptr);
        EXPECT_TRUE(screen->Intro()->HasEnded());
        EXPECT_TRUE(document_.race_exited);
        EXPECT_EQ(document_.race_mode, kResumedRace);

        // The intro is still there to receive this click. The movie no longer plays, so no second
        // stop may be sent.
        click();
        EXPECT_FALSE(Has(host_.TakeLog(), "mov_8x10_50_opening: 207()"));
        // The end timer's tick asks for the drop; the intro goes on the
        // next pass.
        host_.Pass(0.0);
        ASSERT_NE(screen->Intro(), nullptr);
        host_.Pass(0.0);
        EXPECT_EQ(screen->Intro(), nullptr);
        // The background is hidden when the intro goes, not when the movie stops: the log was
        // emptied after the second click, so this call belongs to the two passes.
        EXPECT_TRUE(Has(host_.TakeLog(), "img_8x10_50_Rural: 203()"));
        Left();
    }
}

// The interlude's context released puts the saved clock back, on the race
// in progress too.
TEST_F(RaceIntroTest, TheInterludeReleasedRestoresTheSavedClock) {
    // Values a new race could not have by itself. They are set before the interlude and must reach
    // the controller only through its release.
    document_.race_snapshot.clock = 77;
    document_.race_snapshot.tick_parity = 1;
    document_.race_snapshot.rotation = 3;
    RaceScreen* screen = Interlude();
    host_.SendActorEvent(Actor(RaceScreen::kScreenName), kContextReleased, ScriptValue::OfFloat(kInterludeId));
    EXPECT_EQ(screen->Controller()->ClockTenths(), 77u);
    EXPECT_EQ(screen->Controller()->TickParity(), 1);
    // 77 tenths read as minutes, seconds and tenths: 0 minutes, 7 seconds and 7 tenths.
    EXPECT_EQ(screen->Controller()->GetClock(), (RaceClock{0, 7, 7}));
    EXPECT_EQ(document_.player_files.Rotation(), 3);
    Left();
}

// However the prompt's three triggers, the interlude and the intro's end
// and drop fall, and however often the document reports the display, a
// race starts once: a resumed one at once, a new one through its opening
// sound and start timer.
TEST_F(RaceIntroTest, ARaceStartsOnceAroundTheIntro) {
    const auto count = [](const Lines& log, const std::string& line) { return std::count(log.begin(), log.end(), line); };
    using Step = std::function<void(RaceIntroTest&)>;
    const Step display = [](RaceIntroTest& t) { t.Display(); };
    const Step ready = [](RaceIntroTest& t) { t.JungleLoaded(); };
    const Step fade = [](RaceIntroTest& t) { t.FadeIn(); };
    const Step interlude = [](RaceIntroTest& t) {
        t.host_.SendActorEvent(t.Actor(RaceScreen::kScreenName), kContextLoaded, ScriptValue::OfFloat(kInterludeId));
    };
    // A click stops the movie; the end timer's tick and the drop's pass.
    const Step intro_ends = [](RaceIntroTest& t) {
        // The same sequence as in the click test: the movie answers that it plays, is pressed,
        // answers that it has stopped and reports it. The first pass then runs the end timer's
        // tick and the second drops the intro.
        t.host_.Answer(I::kMovieName, method_ids::kIsPlaying, ScriptValue::OfBool(1));
        t.Press(I::kMovieName);
        t.host_.Answer(I::kMovieName, method_ids::kIsPlaying, ScriptValue::OfBool(0));
        t.host_.SendActorEvent(t.Actor(I::kMovieName), kMovieStoppedOnRequest);
        t.host_.Pass(0.0);
        t.host_.Pass(0.0);
    };
    const Step released = [](RaceIntroTest& t) {
        t.host_.SendActorEvent(t.Actor(RaceScreen::kScreenName), kContextReleased, ScriptValue::OfFloat(kInterludeId));
    };
    const Step opening = [](RaceIntroTest& t) { t.Start(); };
    struct Row {
        const char* what;
        bool resumed;
        std::vector<Step> steps;
    };
    // The rows place the intro after the start, before it and before the race is even built. Each
    // resumed or early row also repeats the display, which on its own must not start the race a
    // second time.
    const Row rows[] = {
        {"resumed, the intro after the start", true, {ready, display, fade, interlude, intro_ends, released, display}},
        {"resumed, the intro before the start", true, {ready, interlude, display, intro_ends, fade, display}},
        {"resumed, the intro before the build", true, {interlude, intro_ends, ready, fade, display, display}},
        {"new, the intro mid-race", false, {ready, display, fade, opening, interlude, intro_ends, released, display}},
        {"new, the intro before the start", false, {ready, display, interlude, fade, intro_ends, display, opening}},
    };
    // No explanation is shown in these rows, so the prompt leads straight to the start of a
    // resumed race or the opening sound of a new one.
    document_.keys_explained = {true, true, true};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        document_.ClearPlayerLists();
        // Leaves a saved time trial in the document for the rows that resume. The new races get
        // one as well, which must not turn them into resumed ones.
        Built(kTimeTrial)->SaveSnapshot();
        Left();
        host_.ClearLog();
        RaceScreen* screen = Made(row.resumed ? kResumedRace : kTimeTrial);
        ASSERT_EQ(screen->IsResuming(), row.resumed);
        for (const Step& step : row.steps) step(*this);
        // Anything still pending.
        host_.Pass(2.0);
        host_.Pass(0.0);
        const Lines log = host_.TakeLog();
        // Both missing and doubled starts fail here. The two passes before it let a start timer
        // still waiting run out, so a late second start would be counted too.
        EXPECT_EQ(count(log, "tmr_8x10_race: 206()"), 1) << "the race timer started once";
        EXPECT_EQ(count(log, "snd_opening: 206()"), row.resumed ? 0 : 1);
        EXPECT_TRUE(screen->Controller()->IsRunning());
        EXPECT_EQ(screen->RaceStarted(), !row.resumed);
        EXPECT_EQ(screen->Intro(), nullptr);
        Left();
    }
}

// ---- The cars' frame sets ----

PixelGrid Solid(int32_t width, int32_t height, uint8_t colour) { return PixelGrid(width, height, colour); }

// Loads frame sets into a single car without a race screen or a document. The world holds the
// canvases by the names the car looks up: 27 for steering, 5 for the tilts of a jump and 16 for a
// crash.
class CarFramesTest : public ::testing::Test {
protected:
    CarFramesTest() {
        const Rect frame(0, 0, 180, 180);
        for (int16_t f = 12; f <= 20; ++f) {
            for (int s = 0; s < 3; ++s) world_.AddCanvas("cvs_8x10_1car" + std::to_string(f) + "_" + std::to_string(s), frame);
        }
        for (const char* tilt : {"up1", "up2", "down1", "down2", "level"}) {
            world_.AddCanvas(std::string("cvs_8x10_1") + tilt, frame);
        }
        for (int k = 0; k < 16; ++k) world_.AddCanvas("cvs_8x10_1crash_" + std::to_string(k), frame);
        // The stage has to exist before the course that is built over its name, and the course
        // before the car that is given a pointer to it.
        world_.AddStage("stg_8x10_Stage", Rect(0, 0, 1764, 9500));
        course_ = std::make_unique<RaceCourse>(nullptr, "stg_8x10_Stage");
        car_ = std::make_unique<Vehicle>(1, nullptr, course_.get(), nullptr, nullptr, nullptr, nullptr,
                                         VehicleStats{60, 100, 60, 50}, DrivingKeys{});
    }
    // Returns a function that appends a picture's suffix to the base, so a base ending in car with
    // .028 gives car.028. The base is captured by copy because the function outlives the argument.
    CarPicturePath PathsUnder(const fs::path& base) const {
        return [base](std::string_view suffix) { return base.string() + std::string(suffix); };
    }

    test_support::RaceTestWorld world_;
    TempRoot root_;
    PictureFileService pictures_;
    std::unique_ptr<RaceCourse> course_;
    std::unique_ptr<Vehicle> car_;
};

TEST_F(CarFramesTest, EveryFrameComesFromItsFileAndAReadMaskIsNotRebuilt) {
    // Each picture's width tells its file: frame f, variant v is 40 + 3 (f -
    // 12) + v wide; poses 100 + their number.
    test_support::CarFrameSet set;
    // Widths are kept apart so that a picture loaded into the wrong place is noticed: steering
    // runs from 40 to 40 + 24 + 2 = 66, the jump poses from 100 to 104 and the crash poses from
    // 125 to 140.
    set.steering = [](int frame, int variant) { return Solid(40 + 3 * (frame - 12) + variant, 10, 9); };
    set.jump = [](int pose) { return Solid(100 + pose, 10, 9); };
    set.crash = [](int frame) { return Solid(100 + frame, 10, 9); };
    for (const bool masks : {true, false}) {
        SCOPED_TRACE(masks);
        set.masks = masks;
        // Each round has a folder of its own. In a shared one the mask files of the first round
        // would still be found in the second, which is meant to have none.
        const fs::path base = root_.Path() / (masks ? "with" : "without") / "car";
        test_support::WriteCarFrameSet(base, set);
        // A fresh car for each round, so that its canvases and their count of mask builds start
        // anew.
        car_ = std::make_unique<Vehicle>(1, nullptr, course_.get(), nullptr, nullptr, nullptr, nullptr,
                                         VehicleStats{60, 100, 60, 50}, DrivingKeys{});
        LoadCarFrameSet(PathsUnder(base), {car_.get()});
        for (int16_t f = 12; f <= 20; ++f) {
            for (int16_t v = 0; v < 3; ++v) {
                HitMaskCanvas* canvas = car_->Steering().Canvas(f, v);
                ASSERT_NE(canvas, nullptr);
                EXPECT_EQ(canvas->GetWidth(), 40 + 3 * (f - 12) + v) << f << " " << v;
            }
            // Frame 16 reads mask 28, whose width is its picture's.
            const HitMask* mask = car_->Steering().GetMask(f);
            ASSERT_NE(mask, nullptr);
            EXPECT_EQ(mask->width, 40 + 3 * (f - 12));
            EXPECT_TRUE(mask->HasBits());
            // A mask read from its file costs no build. Without the file it is built from the
            // picture, and exactly once, even though it has been asked for above.
            EXPECT_EQ(car_->Steering().MaskCanvas(f)->MaskBuilds(), masks ? 0 : 1);
        }
        for (int16_t pose = 0; pose < 5; ++pose) EXPECT_EQ(car_->Tilt().Canvas(pose, 0)->GetWidth(), 100 + pose);
        for (int16_t frame = 25; frame <= 40; ++frame) EXPECT_EQ(car_->Crash().Canvas(frame, 0)->GetWidth(), 100 + frame);
    }
}

// ---- Cars drawn from their models ----

// Over the race screen: each player's car of five part models (player n's
// named "<part><n>"), its upgrade record giving its frame set's index or -1
// for none, and a viewer that notes its calls.
class CarFrameRenderTest : public RaceScreenTest {
protected:
    static constexpr const char* kParts[] = {"f", "m", "b", "tf", "tb"};

    CarFrameRenderTest() {
        OwnTrack(Track({0, 1, 0}).AsString());
        // In the same order as kParts, since one index picks both the role and the model's name:
        // kFrontBody goes with f and kBackTyres with tb.
        const CarPartRole roles[] = {kFrontBody, kMiddleBody, kBackBody, kFrontTyres, kBackTyres};
        for (int player = 1; player <= 2; ++player) {
            Car& car = CarOf(player);
            car.body.path = PlayerFiles::PlayerSlotFolder(0) + "car" + std::to_string(player) + ".car";
            for (size_t i = 0; i < std::size(roles); ++i) {
                const std::string name = kParts[i] + std::to_string(player);
                car.body.parts[roles[i]].model_name = name;
                car.body.parts[roles[i]].model_index = 1;
                // The host side of the folder the race names as C:\install\models. Each part is
                // one flat square, enough for the viewer to load something under the part's name.
                root_.Write("drive_c/install/models/" + name + ".x",
                            test_support::XFileText({test_support::XPlane("CF1", {-1, -1, 0}, {1, 1, 0}, {0, 0, -1})}));
            }
        }
    }

    Car& CarOf(int player) { return player == 1 ? document_.player_car : document_.second_car; }
    // The player's record: its frame set's index, and the shields at 3.
    void Record(int player, int16_t frame_set) {
        // The two callers' numbers differ only in the frame set's index. The shields' 3 comes back
        // as CollisionBonus wherever the record is read, which makes it a sign of whether it was.
        CarUpgradeRecord record;
        record.tyre_kind = 41;
        record.shields_level = 3;
        record.catalogue_index = frame_set;
        ASSERT_TRUE(document_.player_files.WriteUpgradeFile(CarOf(player), record));
    }
    // The race of the mode built, its car frames drawn by the recording
    // viewer; the viewer's notes.
    Lines Built(RaceMode mode) {
        screen_ = Made(mode);
        // An expectation followed by a return, because the fatal assertions of the test library
        // cannot be used in a function that returns a value.
        EXPECT_NE(screen_, nullptr);
        if (screen_ == nullptr) return {};
        // Set between the making of the screen and the terrain's load, because the frames are
        // drawn during the build. Any later and the race would already have used its ordinary
        // viewer.
        screen_->SetFrameViewerMaker([this](RaceScreen& race) {
            return std::make_unique<test_support::RecordingViewer>(host_, RaceScreen::kFrameViewerName, &race, race,
                                                                   RaceScreen::kFrameViewerSize);
        });
        host_.ClearLog();
        JungleLoaded();
        EXPECT_TRUE(screen_->IsReady());
        Lines notes;
        for (const std::string& line : host_.TakeLog()) {
            // Keeps the viewer's own notes and drops the race's other calls, so that the tests can
            // compare neighbouring lines by position.
            for (const char* start : {"viewer ", "background", "model ", "light ", "camera frame", "orient ",
                                      "rotate ", "position ", "render ", "delete "}) {
                if (line.starts_with(start)) {
                    notes.push_back(line);
                    break;
                }
            }
        }
        return notes;
    }
    // The lines loading player n's part models.
    static Lines ModelsOf(int player) {
        Lines lines;
        for (const char* part : kParts) {
            lines.push_back("model C:\\install\\models\\" + std::string(part) + std::to_string(player) + ".x");
        }
        return lines;
    }
    static Lines DeletesOf(int player) {
        Lines lines;
        for (const std::string& model : ModelsOf(player)) lines.push_back("delete " + model);
        return lines;
    }
    static long Count(const Lines& lines, const std::string& line) { return std::count(lines.begin(), lines.end(), line); }
    // Gives the index of the first match from the given place on, or the size of the list where
    // there is none. Callers therefore test for less than the size before they index with it.
    static size_t Find(const Lines& lines, const std::string& line, size_t from = 0) {
        return static_cast<size_t>(std::find(lines.begin() + static_cast<long>(from), lines.end(), line) - lines.begin());
    }

    test_support::ScopedPathPrefixes prefixes_{"C:\\data\\", "C:\\install\\"};
    RaceScreen* screen_ = nullptr;
};

TEST_F(CarFrameRenderTest, EachCarIsDrawnInEveryPoseInOneSceneAndLeavesItBeforeTheNext) {
    // Player 2 gets no record in this test, and its car must be drawn all the same.
    Record(1, -1);
    const Lines notes = Built(kTwoPlayers);
    const Lines scene = test_support::CarPoseSceneNotes();
    // Two unit vectors at right angles, the car's forward and up. The numbers are the cosine and
    // sine of 3.75 degrees, so the car is tipped by that much before each steering frame is
    // turned.
    const std::string base = "orient car (0, -0.99786, -0.065403; 0, 0.065403, -0.99786)";
    // Frame 8, a quarter turn, and its two variants.
    const Lines first_frame = {base,
                               "rotate car (0, 1, 0) -1.5708",
                               "render 1 85",
                               "rotate car (0, 0, 1) 0.041888",
                               "render 1 85",
                               "rotate car (1, 0, 0) -0.041888",
                               "render 1 85"};
    Lines opening = {"viewer hide"};
    for (const std::string& line : ModelsOf(1)) opening.push_back(line);
    opening.insert(opening.end(), scene.begin(), scene.end());
    opening.insert(opening.end(), first_frame.begin(), first_frame.end());
    ASSERT_GT(notes.size(), opening.size());
    EXPECT_EQ(Lines(notes.begin(), notes.begin() + static_cast<long>(opening.size())), opening);

    // Player 1's models out before player 2's come in; player 2's drawn
    // without another scene.
    const size_t second = Find(notes, ModelsOf(2).front());
    ASSERT_LT(second, notes.size());
    const Lines one(notes.begin(), notes.begin() + static_cast<long>(second));
    const Lines two(notes.begin() + static_cast<long>(second), notes.end());
    EXPECT_EQ(Lines(one.end() - 5, one.end()), DeletesOf(1));
    EXPECT_EQ(Lines(two.begin(), two.begin() + 5), ModelsOf(2));
    // The camera and the scene are set up once for both cars, so none of these notes may occur in
    // player 2's part.
    EXPECT_EQ(Count(two, "camera frame") + Count(two, scene.front()) + Count(two, scene[2]), 0);
    Lines ending = DeletesOf(2);
    // No handle is left: the lights' went at once, the models' and the
    // camera's here.
    ending.insert(ending.end(), {"delete camera", "viewer hide", "viewer deleted (0 handles)"});
    EXPECT_EQ(Lines(two.end() - static_cast<long>(ending.size()), two.end()), ending);

    for (const Lines* player : {&one, &two}) {
        // 17 steering frames of three variants, 5 jump poses, 16 crash poses.
        EXPECT_EQ(Count(*player, "render 1 85"), 17 * 3 + 5 + 16);
        EXPECT_EQ(Count(*player, base), 17 + 1) << "the steering frames and the last jump pose";
        // A frame is turned by (frame - 16) * 0.19635, a sixteenth of a half circle. Frame 8 gives
        // -1.5708 and frame 24 gives 8 * 0.19635 = 1.5708.
        EXPECT_EQ(Count(*player, "rotate car (0, 1, 0) 1.5708"), 1) << "frame 24";
        // Frame 16 is not turned: its base is followed by its render.
        const size_t straight = Find(*player, "rotate car (0, 1, 0) -0.19635") + 6;
        // The search finds frame 15's turn. That note and the five after it, three renders and two
        // variant turns in all, finish the frame, so the sixth place on is frame 16's base.
        EXPECT_EQ(Lines(player->begin() + static_cast<long>(straight), player->begin() + static_cast<long>(straight) + 2),
                  (Lines{base, "render 1 85"}));
        // The last jump pose, then the car back at the centre for the
        // first crash pose.
        const size_t lifted = Find(*player, "position car (0, 0, -5)");
        // The slice below ends at lifted + 4, so this also covers a position that was not found.
        ASSERT_LT(lifted + 4, player->size());
        EXPECT_EQ(Lines(player->begin() + static_cast<long>(lifted) - 1, player->begin() + static_cast<long>(lifted) + 5),
                  (Lines{base, "position car (0, 0, -5)", "render 1 85", "position car (0, 0, 0)",
                         "orient car (-0.064333, -0.87548, -0.47896; 0.21169, 0.45706, -0.86388)", "render 1 85"}));
    }

    // Each car's masks come from its own steering pictures; each copy
    // shares its player's and builds none.
    for (int number = 1; number <= 2; ++number) {
        SCOPED_TRACE(number);
        Vehicle* player = screen_->Player(number);
        ASSERT_NE(player, nullptr);
        Vehicle* copy = player->Copy();
        ASSERT_NE(copy, nullptr);
        // Masks exist for frames 12 to 20, although frames 8 to 24 are drawn. The bits of player
        // and copy must be equal while the copy's own count of builds stays 0.
        for (int16_t f = 12; f <= 20; ++f) {
            EXPECT_EQ(player->Steering().MaskCanvas(f)->MaskBuilds(), 1) << f;
            EXPECT_EQ(copy->Steering().MaskCanvas(f)->MaskBuilds(), 0) << f;
            EXPECT_EQ(copy->Steering().GetMask(f)->bits, player->Steering().GetMask(f)->bits) << f;
        }
    }
    // Player 2's record is not read: no bonus.
    EXPECT_EQ(screen_->Player(2)->CollisionBonus(), 0);
}

TEST_F(CarFrameRenderTest, EachPlayerWithoutAFrameSetIsDrawnAndOnlyThatPlayer) {
    // An index of -1 means no frame set and 0 is a set. In the first row player 2's record holds a
    // set and shields at 3, yet the car is drawn and its bonus is 0: where player 1 has no set,
    // player 2's record is not consulted.
    const struct {
        const char* what;
        RaceMode mode;
        int16_t first, second;
        bool draws_first, draws_second;
        int16_t second_bonus;
    } cases[] = {
        {"player 1 without a set draws both", kTwoPlayers, -1, 0, true, true, 0},
        {"player 2 alone without a set", kTwoPlayers, 0, -1, false, true, 3},
        {"both with sets", kTwoPlayers, 0, 0, false, false, 3},
        {"time trial", kTimeTrial, -1, 0, true, false, 0},
        {"versus: the computer's car drawn too", kVersus, -1, 0, true, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Both records are written anew for each row, as the row before left its own in the
        // player's folder.
        Record(1, c.first);
        Record(2, c.second);
        const Lines notes = Built(c.mode);
        EXPECT_EQ(Find(notes, ModelsOf(1).front()) < notes.size(), c.draws_first);
        EXPECT_EQ(Find(notes, ModelsOf(2).front()) < notes.size(), c.draws_second);
        const long players = (c.draws_first ? 1 : 0) + (c.draws_second ? 1 : 0);
        // A car drawn from its models takes 17 * 3 + 5 + 16 = 72 renders, so two cars take 144 and
        // a race where both have sets takes none. In that last case no viewer is made either, as
        // the next two checks show.
        EXPECT_EQ(Count(notes, "render 1 85"), players * (17 * 3 + 5 + 16));
        EXPECT_EQ(Count(notes, "viewer deleted (0 handles)"), players > 0 ? 1 : 0);
        EXPECT_EQ(Count(notes, "camera frame"), players > 0 ? 1 : 0);
        // Asked with two players only, since a time trial has no player 2 and the call would go
        // through a null pointer.
        if (c.mode == kTwoPlayers) EXPECT_EQ(screen_->Player(2)->CollisionBonus(), c.second_bonus);
        EXPECT_EQ(screen_->Player(1)->CollisionBonus(), 3);
        Left();
    }
}

}  // namespace
}  // namespace vardo
