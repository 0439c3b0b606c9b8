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
#include "engine/runtime/events/events.h"
#include "platform/paths.h"
#include "tests/support/car_frame_set_builder.h"
#include "tests/support/picture_builder.h"
#include "title/framework/proxies/media_proxies.h"
#include "tests/support/race_test_world.h"
#include "tests/support/root_actors.h"
#include "tests/support/screen_contexts.h"
#include "tests/support/temp_root.h"
#include "tests/support/title_test_host.h"
#include "tests/support/track_file_image.h"
#include "title/race/base/race_document.h"
#include "title/race/control/race_controller.h"
#include "title/race/course/race_course.h"
#include "title/race/course/track_tile.h"
#include "title/race/screen/car_frames.h"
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
        ASSERT_TRUE(track.has_value());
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
    for (int i = 0; i < 601; ++i) many.Obstacle(100, 90, 80, 70, static_cast<int16_t>(i % 8));
    const TrackFileImage cut = Track({0, 1, 0}).Obstacle(100, 90, 80, 70, 1).Obstacle(110, 95, 90, 75, 2);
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
        fs::remove(root.Path() / "track.dat");
        const std::string path = bytes ? Write(root, "track.dat", *bytes) : (root.Path() / "track.dat").string();
        EXPECT_FALSE(ReadRaceTrack(path).has_value());
    }
}

TEST(RaceScreenNamesTest, PortraitsAndFrameFiles) {
    EXPECT_EQ(RaceScreen::PortraitName(1), "img_8x10gg905");
    EXPECT_EQ(RaceScreen::PortraitName(11), "img_8x10gg929");
    EXPECT_EQ(RaceScreen::PortraitName(23), "img_8x10gg927");
    EXPECT_EQ(RaceScreen::PortraitName(24), "img_8x10gg904");
    EXPECT_EQ(RaceScreen::PortraitName(0), "img_8x10gg904");
    EXPECT_EQ(SteeringMaskSuffix(16), ".b28");
    EXPECT_EQ(SteeringPictureSuffix(16, 0), ".028");
    EXPECT_EQ(SteeringPictureSuffix(16, 2), ".030");
    EXPECT_EQ(SteeringPictureSuffix(12, 0), ".016");
    EXPECT_EQ(SteeringPictureSuffix(20, 2), ".042");
    EXPECT_EQ(JumpPoseSuffix(0), ".055");
    EXPECT_EQ(JumpPoseSuffix(4), ".059");
    EXPECT_EQ(CrashPoseSuffix(25), ".060");
    EXPECT_EQ(CrashPoseSuffix(40), ".075");
}

// ---- The screen ----

constexpr uint16_t kRaceId = 30;
constexpr ScreenContext kHub{35, "scr_8xn1"};
constexpr uint16_t kFirstTerrainId = 41;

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
        for (const char* name : {"stg_8x10_Stage_1", "stg_8x10_Stage_2", "stg_8x10_Stage", "stg_8x10_Stage2",
                                 "text_8x10_player1", "text_8x10_player2", "img_splitbar", "tmr_8x10_race",
                                 "tmr_8x10_Fade", "pal_8x10_jungle", "overlay_image", "overlay2_image"}) {
            host_.AddActor(name, kRaceId);
        }
        RegisterRaceScreens(factory_);
        player_ = *platform::Paths().ToHost(PlayerFiles::PlayerSlotFolder(0));
        fs::create_directories(player_);
        document_.player_files.SetPlayerFolder(PlayerFiles::PlayerSlotFolder(0));
        document_.race_player_names = {"Ann", "Bob"};
        document_.lap_count = 3;
        host_.ClearLog();
    }
    ~RaceScreenTest() override { document_.OnContextUnloaded(RaceScreen::kScreenName, nullptr); }

    HostActor& Actor(std::string_view name) { return *host_.FindActor(name); }
    // The player's own track 1, chosen.
    void OwnTrack(const std::optional<std::string>& bytes) {
        fs::remove(player_ / "1.dat");
        if (bytes) root_.Write(fs::relative(player_ / "1.dat", root_.Path()), *bytes);
        root_.Write(fs::relative(player_ / "1.map", root_.Path()), "map");
        document_.player_files.ScanTracks();
        document_.current_track_index = 0;
    }
    RaceScreen* Made(int32_t mode) {
        document_.race_mode = mode;
        host_.SendActorEvent(Actor(RaceScreen::kScreenName), kContextEntered);
        return dynamic_cast<RaceScreen*>(document_.CurrentScreen());
    }
    void JungleLoaded() {
        host_.SendActorEvent(Actor(RaceScreen::kScreenName), kContextLoaded, ScriptValue::OfFloat(kFirstTerrainId));
    }
    void Left() { document_.OnContextUnloaded(RaceScreen::kScreenName, nullptr); }
    static bool Has(const Lines& log, const std::string& line) {
        return std::find(log.begin(), log.end(), line) != log.end();
    }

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
        RaceScreen* screen = Made(kTimeTrial);
        ASSERT_NE(screen, nullptr);
        const Lines log = host_.TakeLog();
        EXPECT_TRUE(Has(log, test_support::SwitchTo(kHub)));
        EXPECT_FALSE(screen->TrackOpened());
        EXPECT_EQ(screen->Controller(), nullptr);
        EXPECT_EQ(RaceSoundBank::Current(), nullptr);
        EXPECT_FALSE(std::any_of(log.begin(), log.end(), [](const std::string& line) {
            return line.starts_with("document: 374");
        })) << "no terrain asked for";
        JungleLoaded();
        EXPECT_FALSE(screen->IsReady());
        Left();
        EXPECT_EQ(RaceDocument(), nullptr);
    }
}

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
    const DrivingKeys arrows{37, 39, 38, 40};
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
        Lines log = host_.TakeLog();
        for (const std::string& window : c.windows) EXPECT_TRUE(Has(log, window)) << window;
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
        EXPECT_EQ(screen->Controller()->RacerCount(), c.courses);
        EXPECT_EQ(screen->Hud(2) != nullptr, c.huds == 2);
        for (int number = 1; number <= 2; ++number) {
            SCOPED_TRACE(number);
            RaceCourse* course = screen->Course(number);
            Vehicle* player = screen->Player(number);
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
            EXPECT_EQ(copy->Course(), screen->Course(3 - number));
            EXPECT_EQ(copy->Keys().left, -1);
            EXPECT_EQ(screen->Course(3 - number)->Tiles().ItemAt(1)->OtherVehicle(), copy);
            EXPECT_EQ(player->Opponent(), screen->Player(3 - number));
        }
        EXPECT_EQ(screen->Portrait() != nullptr, c.mode == kVersus);
        Left();
        EXPECT_EQ(RaceSoundBank::Current(), nullptr);
        EXPECT_EQ(RaceDocument(), nullptr);
        host_.ClearLog();
    }
}

TEST_F(RaceScreenTest, TheVersusPortraitFollowsTheOpponentsIndex) {
    OwnTrack(Track({0, 1, 0}).AsString());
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
    root_.Write(fs::relative(player_ / "car1.ugd", root_.Path()), record);
    document_.player_car.body.path = PlayerFiles::PlayerSlotFolder(0) + "car1.car";
    document_.player_car.body.stats[kHandling] = 60;
    document_.player_car.body.stats[kAcceleration] = 60;
    document_.player_car.body.stats[kTopSpeed] = 100;
    RaceScreen* screen = Made(kTimeTrial);
    JungleLoaded();
    Vehicle* car = screen->Player(1);
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->CollisionBonus(), 2);
    EXPECT_EQ(car->TireCode(), 41);
    // Tyres 41 on the jungle.
    EXPECT_EQ(car->Handling(), 70);
    EXPECT_EQ(car->TopSpeed(), 110);
}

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
    RaceScreen* Built(RaceMode mode) {
        RaceScreen* screen = Made(mode);
        JungleLoaded();
        return screen;
    }
    // The document's word that the screen is on display.
    void Display() { document_.CurrentScreen()->OnDisplayed(); }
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
        auto at = log.begin();
        for (const std::string& line : want) {
            at = std::find(at, log.end(), line);
            if (at == log.end()) {
                std::string all;
                for (const std::string& l : log) all += "\n  " + l;
                return ::testing::AssertionFailure() << "missing " << line << " in:" << all;
            }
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
    const Steps ok = [prompt](RaceFlowTest& t) { prompt(t); t.Key(13); t.Ended("spr_8x10_ok", kSpriteSegmentEnded); };
    const Steps started = [ok](RaceFlowTest& t) { ok(t); t.Start(); };
    // The controller's finish clears the started flag and shows the winner.
    const Steps finished = [started](RaceFlowTest& t) {
        started(t);
        dynamic_cast<RaceScreen*>(t.document_.CurrentScreen())->ClearRaceStarted();
        dynamic_cast<RaceScreen*>(t.document_.CurrentScreen())->ShowWinner(1);
    };
    const Steps asked = [finished](RaceFlowTest& t) { finished(t); t.Ended("mov_8x10_celeb1", kMovieEnded); };
    const std::string hub = test_support::SwitchTo(kHub);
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
         {"mov_8x10_celeb1: 208()", "img_8x10_LastFrameCeleb1: 203()", "spr_8x10_1flagDweeble: 203()",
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
        document_.keys_explained = {};
        document_.race_exited = false;
        RaceScreen* screen = Built(row.mode);
        ASSERT_NE(screen, nullptr);
        if (row.before) row.before(*this);
        host_.ClearLog();
        row.input(*this);
        const Lines log = host_.TakeLog();
        EXPECT_TRUE(InOrder(log, row.sent));
        for (const std::string& line : row.not_sent) {
            EXPECT_LT(std::count(log.begin(), log.end(), line),
                      std::count(row.sent.begin(), row.sent.end(), line) + 1) << line;
        }
        if (document_.CurrentScreen() == screen) {
            EXPECT_EQ(screen->RaceStarted(), row.started);
            EXPECT_EQ(screen->IsPaused(), row.paused);
        }
        EXPECT_EQ(document_.race_exited, std::string(row.what).starts_with("No way"));
        Left();
        host_.ClearLog();
    }
}

// While paused the race's ticks move nothing; P again runs the race again.
// The car stands on the track only where it has a picture: one without any
// is at (0, 0), above the last tile, and laps on every tick.
TEST_F(RaceFlowTest, APausedRaceIgnoresItsTicks) {
    host_.AddEngineClass(CanvasActor::kTypeId, [](uint16_t id, LoadedContext* context) -> std::unique_ptr<vardo::Actor> {
        return std::make_unique<CanvasActor>(id, context);
    });
    auto& picture = static_cast<CanvasActor&>(host_.AddEngineActor("cvs_8x10_1car16_0", kRaceId, CanvasActor::kTypeId));
    picture.SetRect(Rect(0, 0, 180, 180));
    picture.Activate();
    RaceScreen* screen = Built(kTimeTrial);
    HitMaskCanvas canvas("cvs_8x10_1car16_0", nullptr, nullptr);
    screen->Player(1)->Steering().SetCanvas(&canvas, 16);
    screen->Player(1)->Steering().SetFrame(16);
    screen->Course(1)->PlaceAtStart(kFirstPlayer);
    Display();
    FadeIn();
    Key(13);
    Ended("spr_8x10_ok", kSpriteSegmentEnded);
    Start();
    double seconds = 0.0;
    const auto ticks = [&](int count) {
        for (int i = 0; i < count; ++i) {
            seconds += 0.05;
            host_.MediaClock(Actor(RaceScreen::kRaceTimerName), seconds, kMediaClockCue);
        }
    };
    ticks(12);
    RaceController& controller = *screen->Controller();
    EXPECT_EQ(controller.ClockTenths(), 6u);
    EXPECT_TRUE(screen->RaceStarted());
    EXPECT_EQ(screen->Player(1)->Lap(), 1);
    Key('P');
    EXPECT_FALSE(controller.IsRunning());
    ticks(12);
    EXPECT_EQ(controller.ClockTenths(), 6u);
    Key('P');
    EXPECT_TRUE(controller.IsRunning());
    EXPECT_FALSE(screen->IsPaused());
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
    const std::vector<std::vector<Trigger>> orders = {
        {ready, display, fade}, {ready, fade, display}, {display, ready, fade}, {fade, display, ready},
    };
    for (size_t i = 0; i < orders.size(); ++i) {
        SCOPED_TRACE(i);
        document_.keys_explained = {};
        host_.ClearLog();
        Made(kTimeTrial);
        for (const Trigger& trigger : orders[i]) trigger(*this);
        fade(*this);
        display(*this);
        EXPECT_EQ(count(host_.TakeLog(), "snd_chad_keys: 206()"), 1);
        Left();
    }
}

// ---- The cars' frame sets ----

PixelGrid Solid(int32_t width, int32_t height, uint8_t colour) { return PixelGrid(width, height, colour); }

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
        world_.AddStage("stg_8x10_Stage", Rect(0, 0, 1764, 9500));
        course_ = std::make_unique<RaceCourse>(nullptr, "stg_8x10_Stage");
        car_ = std::make_unique<Vehicle>(1, nullptr, course_.get(), nullptr, nullptr, nullptr, nullptr,
                                         VehicleStats{60, 100, 60, 50}, DrivingKeys{});
    }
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
    set.steering = [](int frame, int variant) { return Solid(40 + 3 * (frame - 12) + variant, 10, 9); };
    set.jump = [](int pose) { return Solid(100 + pose, 10, 9); };
    set.crash = [](int frame) { return Solid(100 + frame, 10, 9); };
    for (const bool masks : {true, false}) {
        SCOPED_TRACE(masks);
        set.masks = masks;
        const fs::path base = root_.Path() / (masks ? "with" : "without") / "car";
        test_support::WriteCarFrameSet(base, set);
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
            EXPECT_EQ(car_->Steering().MaskCanvas(f)->MaskBuilds(), masks ? 0 : 1);
        }
        for (int16_t pose = 0; pose < 5; ++pose) EXPECT_EQ(car_->Tilt().Canvas(pose, 0)->GetWidth(), 100 + pose);
        for (int16_t frame = 25; frame <= 40; ++frame) EXPECT_EQ(car_->Crash().Canvas(frame, 0)->GetWidth(), 100 + frame);
    }
}

}  // namespace
}  // namespace vardo
