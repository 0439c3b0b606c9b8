// The race setup on the title test host, over a player folder and cars of
// the test's own: the track pages and their double click, the laps, the
// phases with their buttons, hints and back actions, the first visit's
// narrations, the second player's name, and the start of the race with
// what it leaves in the document.
#include "title/tracks/race_setup_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/actors/media/media_clock_hook.h"
#include "engine/actors/text/canvas_actor.h"
#include "engine/actors/view3d/viewer_actor.h"
#include "engine/runtime/events/events.h"
#include "platform/paths.h"
#include "tests/support/root_actors.h"
#include "tests/support/scoped_path_prefixes.h"
#include "tests/support/screen_contexts.h"
#include "tests/support/temp_root.h"
#include "tests/support/title_test_host.h"
#include "tests/support/track_file_image.h"
#include "title/framework/base/method_ids.h"
#include "title/framework/proxies/media_proxies.h"
#include "title/framework/scene/button.h"
#include "title/framework/scene/button_group.h"
#include "title/framework/screens/root_document.h"
#include "title/framework/screens/screen_factory.h"
#include "title/race/base/race_kinds.h"
#include "title/records/car.h"
#include "title/tracks/track_screens.h"

namespace vardo {
namespace {

namespace fs = std::filesystem;
using test_support::HostActor;
using test_support::Lines;
using test_support::ScreenContext;
using test_support::TempRoot;
using test_support::TitleTestHost;
using test_support::TrackFileImage;
using S = RaceSetupScreen;
using Back = S::BackAction;

// The id and name pairs that World registers. The setup is declared as a screen and owns the
// actors, while the hub and the race are plain contexts the screen can switch to or name as the
// next one.
constexpr ScreenContext kHub{35, "scr_8xn1"};
constexpr ScreenContext kSetup{36, "scr_8x12"};
constexpr ScreenContext kRace{34, "scr_8x10"};

// Builds a log line as the host writes it, actor, colon, method number and arguments. Expectations
// compare the whole text, so an argument needs the log's own spelling, such as "204(float 178,
// float 73)".
std::string Line(std::string_view actor, const char* call) { return std::string(actor) + ": " + call; }
// A 210 gives an actor the mouse and a 211 takes it away, which is also how Sent reads the
// hotspots. With this call a back action shuts the player's clicks out before it changes the
// screen.
const std::string kScreenCoverOn = Line(RootDocument::kScreenCoverName, "210()");

// The names World turns into actors of the setup context. A name the screen binds or a test
// addresses has to be in here, because Actor dereferences what the host finds for it.
std::vector<std::string> ScreenAssets() {
    std::vector<std::string> names = {
        S::kBackgroundName, S::kLapClickName, S::kLapBuzzName, S::kAmbientFirstName, S::kAmbientSecondName,
        S::kTrackClickName, S::kOkClickName, S::kSignUpName, S::kSignDownName, S::kArrowClickName, S::kWelcomeName,
        S::kTrackIntroName, S::kRacersIntroName, S::kNamePromptName, S::kNameMissingName, S::kTrackHintName,
        S::kRacersHintName, S::kModeIntroName, S::kNoTrackChosenName, S::kReturnClickName, S::kHelpClickName,
        S::kRenderStartName, S::kRenderEndName, S::kOkSpriteName, S::kTrackSignName, S::kModeSignName,
        S::kOneRacerBoxName, S::kTwoRacerBoxName, S::kLeftOverlayName, S::kBlackBackgroundName, S::kNoTrackName,
        S::kFourArrowsName, S::kTwoArrowsName, S::kNamePromptPictureName, S::kOkSignName, S::kFirstSignName,
        S::kNameFieldName, S::kLapTextName, S::kCursorTimerName};
    // The four lists need one and the same type, length included, or the braced list does not
    // compile. A list of another length needs an insert of its own, as below.
    for (const auto* list : {&S::kTrackHighlightNames, &S::kArchNames, &S::kTrackNameNames, &S::kWindowNames}) {
        names.insert(names.end(), list->begin(), list->end());
    }
    names.insert(names.end(), S::kUnplayedSoundNames.begin(), S::kUnplayedSoundNames.end());
    names.insert(names.end(), S::kPortraitNames.begin(), S::kPortraitNames.end());
    names.insert(names.end(), std::begin(RacerChoiceActors::kCarWindowNames), std::end(RacerChoiceActors::kCarWindowNames));
    for (const auto& column : RacerChoiceActors::kStatNames) names.insert(names.end(), std::begin(column), std::end(column));
    // Not every button has a highlight, and a null pointer must not reach the string constructor,
    // so the null is checked before the name is added.
    for (const S::ButtonNames& button : S::kButtons) {
        names.push_back(button.hotspot);
        if (button.highlight != nullptr) names.push_back(button.highlight);
    }
    return names;
}

// The fixture plays the title around one real screen. Displayed enters it, the phase helpers drive
// it through its public calls, Ends and SpriteEnds report media that finished, and Sent returns
// the calls the screen made to its actors as text. Expectations are set on those lines and on the
// fields of the document.
class RaceSetupScreenTest : public ::testing::Test {
protected:
    // A struct rather than lines in the fixture's constructor, because its work has to happen
    // between two members: after host_ exists and before document_ is built and looks for its
    // actors.
    struct World {
        explicit World(TitleTestHost& host) {
            test_support::DeclareRootActors(host);
            host.DeclareScreen(kSetup.id, kSetup.name);
            host.DeclareContext(kHub.id, kHub.name);
            host.DeclareContext(kRace.id, kRace.name);
            // The viewer and canvas actors are the engine's real classes, so the host gets a maker
            // for each under its class id.
            host.AddEngineClass(ViewerActor::kClassId, [](uint16_t id, LoadedContext* context) {
                return std::make_unique<ViewerActor>(id, context);
            });
            host.AddEngineClass(CanvasActor::kTypeId, [](uint16_t id, LoadedContext* context) {
                return std::make_unique<CanvasActor>(id, context);
            });
            for (const std::string& name : ScreenAssets()) host.AddActor(name, kSetup.id);
            // This answer is set once and does not follow the 210 and 211 calls of the screen.
            // Whether a button really takes the mouse is therefore read from the log, through
            // enabled_.
            for (const S::ButtonNames& button : S::kButtons) {
                host.Answer(button.hotspot, method_ids::kIsMouseEnabled, ScriptValue::OfBool(1));
            }
        }
    };

    // The members are built by now, so the path prefixes are in force when ToHost is asked and
    // document_ already refers to the factory filled here. Clearing the log keeps the calls of
    // construction out of the first expectations.
    RaceSetupScreenTest() {
        RegisterTrackScreens(factory_);
        player_ = *platform::Paths().ToHost(PlayerFiles::PlayerSlotFolder(0));
        fs::create_directories(player_);
        document_.player_files.SetPlayerFolder(PlayerFiles::PlayerSlotFolder(0));
        host_.ClearLog();
    }

    HostActor& Actor(std::string_view name) { return *host_.FindActor(name); }
    // The temp root takes paths below itself, so the full path is made relative first. It has to
    // lie inside that root.
    void Write(const fs::path& path, std::string_view bytes) const { root_.Write(fs::relative(path, root_.Path()), bytes); }
    // Replaces the whole player folder with tracks 1 to count, where zero leaves it empty. It
    // deletes mine.car as well, so a test that needs both calls OwnTracks before Cars. The scan
    // comes last, so that the document lists what is now on the disk.
    void OwnTracks(int count) {
        fs::remove_all(player_);
        fs::create_directories(player_);
        for (int number = 1; number <= count; ++number) {
            const std::string base = std::to_string(number);
            Write(player_ / (base + ".dat"), TrackFileImage().Name("Track " + base).Path({0, 4, 4, 0}).AsString());
            Write(player_ / (base + ".map"), "map");
            Write(player_ / (base + ".ma2"), "ma2");
        }
        document_.player_files.ScanTracks();
    }
    // A stock car, with its pictures shipped, and a player's own car without
    // any.
    void Cars() {
        // One car is written to all the paths, so the files differ by place and name and not by
        // content.
        Car car;
        car.body.parts[kFrontTyres].model_index = 43;
        // A failed assertion returns from this lambda and not from Cars, so the remaining files
        // are still written and each failure names its path.
        const auto store = [&car](const std::string& path) {
            fs::create_directories(fs::path(*platform::Paths().ToHost(path)).parent_path());
            ASSERT_TRUE(car.WriteFile(path)) << path;
        };
        store("C:\\install\\models\\stock.car");
        store(PlayerFiles::PlayerSlotFolder(0) + "mine.car");
        // The first two names of the roster get a file, which covers driver index 1, the one
        // TheStartOfTheRace steps to.
        for (int driver = 0; driver < 2; ++driver) {
            store(std::string("C:\\install\\models\\opponent\\") + PlayerFiles::kDriverRoster[static_cast<size_t>(driver)] +
                  ".car");
        }
    }

    // Enters the context and then fires the cue of the after-display timer, since entering alone
    // does not finish the display. With visited left true, the first visit's narrations stay out
    // of the way. The result is null when the current screen is of another type, which is why
    // callers assert on it.
    S* Displayed(bool visited = true) {
        document_.race_setup_visited = visited;
        // Cleared before the context is entered, so that the buttons of an earlier visit do not
        // count in this one.
        enabled_.clear();
        host_.SendActorEvent(Actor(kSetup.name), kContextEntered);
        host_.MediaClock(Actor(RootDocument::kAfterDisplayTimerName), 0.05, kMediaClockCue);
        // Sent and not ClearLog: the lines are dropped, but the buttons enabled during the display
        // are still noted in enabled_.
        Sent();
        return dynamic_cast<S*>(document_.CurrentScreen());
    }
    void Leave() { host_.SendActorEvent(Actor(kSetup.name), kContextLeft); }
    // Reports to the screen that an actor's media reached the given event. The screen's chains
    // wait for such events, so a test sends them in the order in which the media would finish.
    void Ends(std::string_view actor, uint32_t event) { host_.SendActorEvent(Actor(actor), event); }
    void SpriteEnds(std::string_view sprite) { Ends(sprite, kSpriteSegmentEnded); }
    // Sets what the name field answers when the screen asks for its text. No key events are sent,
    // and the text is to be set before the commit reads it.
    void Typed(const std::string& name) { host_.Answer(S::kNameFieldName, method_ids::kTextGet, ScriptValue::OfString(String(name))); }

    // The mode chosen and committed, the boards run: the track phase.
    void ToTrackPhase(S& screen, int32_t mode, const std::string& name = "Ana") {
        // The mode is one of these three; with any other value OK would be pressed with nothing
        // chosen. The name counts for two players alone, and an empty one would stop the commit
        // and leave the screen in the name entry.
        if (mode == kTimeTrial) screen.ChooseTimeTrial();
        if (mode == kVersus) screen.ChooseVersus();
        if (mode == kTwoPlayers) {
            screen.ChooseTwoPlayers();
            Typed(name);
        }
        // OK only starts its sprite. The sprite's end commits the mode, then the mode sign and the
        // track sign run one after the other, and the buttons of the track phase come on after the
        // last. Another order would report the end of a sign that had not started.
        screen.Ok();
        SpriteEnds(S::kOkSpriteName);
        SpriteEnds(S::kModeSignName);
        SpriteEnds(S::kTrackSignName);
    }
    // A track chosen and committed: the racers phase.
    void ToRacersPhase(S& screen, int32_t mode) {
        // Window 0 has to hold a track, so the test needs at least one in the player folder. After
        // this commit only the track sign runs, unlike the commit of the mode, which runs both
        // signs.
        ToTrackPhase(screen, mode);
        screen.ChooseTrackWindow(0);
        screen.Ok();
        SpriteEnds(S::kOkSpriteName);
        SpriteEnds(S::kTrackSignName);
    }

    // The log without the questions whether a hotspot takes the mouse or a
    // clip plays; each member's mouse noted as it goes.
    Lines Sent() {
        // Taking the log empties it, so a test that checks several things keeps the returned
        // lines. The answers to 269 are left out along with the other questions.
        Lines sent;
        for (std::string& line : host_.TakeLog()) {
            if (line.ends_with(": 371()") || line.ends_with(": 372()") || line.ends_with(": 269()") ||
                line.starts_with(ScreenBase::kDragItemName)) {
                continue;
            }
            // A button's place in kButtons is its member number, so the keys can be compared with
            // kTrack1Member and the rest. The latest call wins: a 210 followed by a 211 leaves the
            // member off.
            for (int16_t member = 0; member < static_cast<int16_t>(S::kButtons.size()); ++member) {
                const std::string hotspot = S::kButtons[static_cast<size_t>(member)].hotspot;
                if (line == hotspot + ": 210()") enabled_[member] = true;
                if (line == hotspot + ": 211()") enabled_[member] = false;
            }
            sent.push_back(std::move(line));
        }
        return sent;
    }
    // Reads the calls still in the log first, so the set is up to date, and drops those lines in
    // doing so. A test that also checks the lines takes them with Sent beforehand.
    std::set<int16_t> Enabled() {
        Sent();
        std::set<int16_t> members;
        for (const auto& [member, on] : enabled_) {
            if (on) members.insert(member);
        }
        return members;
    }
    // Tells whether the line occurs anywhere, without regard to order or number. Where an actor
    // gets several calls and the final one counts, Last is used.
    static bool Has(const Lines& log, const std::string& line) {
        return std::find(log.begin(), log.end(), line) != log.end();
    }
    // The last call made to one actor, without its name: "x: 203()" followed by "x: 202()" gives
    // "202()". No call at all gives an empty string. The colon and space in the search keep a
    // longer name with the same beginning from matching.
    static std::string Last(const Lines& log, std::string_view actor) {
        std::string last;
        for (const std::string& line : log) {
            if (line.starts_with(std::string(actor) + ": ")) last = line.substr(actor.size() + 2);
        }
        return last;
    }

    TempRoot root_;
    // Both prefixes have to be mapped before a path is turned into a host path. The stock car and
    // the opponents' cars are stored below "C:\\install\\".
    test_support::ScopedPathPrefixes prefixes_{"C:\\data\\", "C:\\install\\"};
    TitleTestHost host_;
    World world_{host_};
    fs::path player_;
    ScreenFactory factory_;
    RootDocument document_{factory_};
    // By member number, whether its hotspot last got a 210 or a 211. A member that got neither
    // since the display is absent, and reading it with the index operator gives false.
    std::map<int16_t, bool> enabled_;
};

TEST_F(RaceSetupScreenTest, TheNameBuildsTheScreen) {
    S* screen = Displayed();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->Group().MemberCount(), S::kMemberCount);
    EXPECT_EQ(document_.lap_count, 3);
    EXPECT_EQ(screen->CurrentBackAction(), Back::kToHub);
}

// Rows n = 0 to 5 tracks; columns the page first shown from each
// remembered index, and a step left, a step right and the last page from
// the first page. Each cell: the page start, the windows loaded, buttons 2
// and 3, and the empty window's picture.
TEST_F(RaceSetupScreenTest, ThePageRule) {
    struct Cell {
        int16_t command;
        int remembered;
        int16_t start;
    };
    struct Row {
        int tracks;
        std::vector<Cell> cells;
    };
    // Makes eight cells from one line of the table: the first five show the page from remembered
    // index 0 to 4, the other three give one command from the page shown for index 0.
    const auto row = [](int n, std::array<int16_t, 5> from_remembered, int16_t left, int16_t right, int16_t last) {
        Row r{n, {}};
        for (int c = 0; c < 5; ++c) r.cells.push_back({S::kFirstShownPage, c, from_remembered[static_cast<size_t>(c)]});
        r.cells.push_back({S::kPageLeft, 0, left});
        r.cells.push_back({S::kPageRight, 0, right});
        r.cells.push_back({S::kLastPage, 0, last});
        return r;
    };
    // Pages start at even indices. With 5 tracks, remembered index 3 gives start 2 and index 4
    // gives 4; with 3 tracks index 4 has no page of its own and gives the last page, 2. A step
    // left from the first page wraps to the last, so 5 tracks give 4, and with 2 tracks both steps
    // stay at 0.
    const Row rows[] = {
        row(0, {0, 0, 0, 0, 0}, 0, 0, 0),
        row(1, {0, 0, 0, 0, 0}, 0, 0, 0),
        row(2, {0, 0, 0, 0, 0}, 0, 0, 0),
        row(3, {0, 0, 2, 2, 2}, 2, 2, 2),
        row(4, {0, 0, 2, 2, 2}, 2, 2, 2),
        row(5, {0, 0, 2, 2, 4}, 4, 2, 4),
    };
    for (const Row& r : rows) {
        OwnTracks(r.tracks);
        for (const Cell& cell : r.cells) {
            SCOPED_TRACE("n " + std::to_string(r.tracks) + ", command " + std::to_string(cell.command) +
                         ", remembered " + std::to_string(cell.remembered));
            S* screen = Displayed();
            ASSERT_NE(screen, nullptr);
            // Set before the page is shown, because kFirstShownPage is the command that starts
            // from the remembered index.
            document_.player_files.SetTrackIndex(cell.remembered);
            screen->ShowTrackPage(S::kFirstShownPage);
            if (cell.command != S::kFirstShownPage) screen->ShowTrackPage(cell.command);
            // For the three other commands these lines hold the calls of two pages, the first one
            // and the one reached. The names and the empty picture are therefore judged by the
            // last call.
            const Lines sent = Sent();
            EXPECT_EQ(screen->PageStart(), cell.start);
            EXPECT_EQ(document_.current_track_index, -1);
            // With 3 tracks and start 2 the first window holds index 2, as 3 is more than 2, and
            // the second would need index 3, so it stays empty.
            const bool first = r.tracks > cell.start, second = r.tracks > cell.start + 1;
            // Both windows are put in their places whatever the number of tracks, even with none.
            EXPECT_EQ(Has(sent, Line(S::kWindowNames[0], "204(float 178, float 73)")), true);
            EXPECT_EQ(Has(sent, Line(S::kWindowNames[1], "204(float 336, float 73)")), true);
            // A window loads its track, whose name it shows.
            const auto named = [&](int window) {
                // The files are numbered from 1 and the indices from 0, so start 2 and window 1
                // stand for "Track 4".
                return Last(sent, S::kTrackNameNames[static_cast<size_t>(window)]) ==
                       "291(str Track " + std::to_string(cell.start + window + 1) + ")";
            };
            EXPECT_EQ(named(0), first);
            EXPECT_EQ(named(1), second);
            // Enabled brings enabled_ up to date, so the next check can read the map directly.
            EXPECT_EQ(Enabled().contains(S::kTrack1Member), first);
            EXPECT_EQ(enabled_[S::kTrack2Member], second);
            EXPECT_EQ(Last(sent, S::kNoTrackName), second ? "203()" : "202()");
            Leave();
        }
    }
}

// A track whose name does not read shows an empty name, not the name of
// the track that stood in that window before.
TEST_F(RaceSetupScreenTest, ANameThatDoesNotReadShowsEmpty) {
    // Track 3 is index 2, the first window of the second page. The first page puts "Track 1" in
    // that window, so a name left standing would show up as that text.
    OwnTracks(4);
    Write(player_ / "3.dat", "cut");
    S* screen = Displayed();
    ASSERT_NE(screen, nullptr);
    screen->ShowTrackPage(S::kFirstShownPage);
    screen->ShowTrackPage(S::kPageRight);
    EXPECT_EQ(Last(Sent(), S::kTrackNameNames[0]), "291(str )");
}

TEST_F(RaceSetupScreenTest, Laps) {
    S* screen = Displayed();
    ASSERT_NE(screen, nullptr);
    struct Step {
        int16_t command;
        int16_t laps;
        bool buzz;
    };
    // The steps run on one screen, each from the count the last one left, starting at 3. The count
    // stays within 1 and 10: a step past either end changes nothing and buzzes in place of the
    // click.
    const Step steps[] = {{S::kLapsDown, 2, false}, {S::kLapsDown, 1, false}, {S::kLapsDown, 1, true},
                          {S::kLapsUp, 2, false},   {S::kLapsUp, 3, false},   {S::kLapsUp, 4, false},
                          {S::kLapsUp, 5, false},   {S::kLapsUp, 6, false},   {S::kLapsUp, 7, false},
                          {S::kLapsUp, 8, false},   {S::kLapsUp, 9, false},   {S::kLapsUp, 10, false},
                          {S::kLapsUp, 10, true}};
    for (const Step& step : steps) {
        screen->StepLaps(step.command);
        const Lines sent = Sent();
        EXPECT_EQ(document_.lap_count, step.laps);
        EXPECT_EQ(Has(sent, Line(S::kLapBuzzName, "206()")), step.buzz);
        EXPECT_EQ(Has(sent, Line(S::kLapClickName, "206()")), !step.buzz);
        if (!step.buzz) EXPECT_EQ(Last(sent, S::kLapTextName), "291(str " + std::to_string(step.laps) + ")");
    }
    Leave();
    // Every visit starts at 3.
    screen = Displayed();
    // The loop left 10 laps in the document, so a 3 here can only come from the new visit.
    EXPECT_EQ(screen->LapCount(), 3);
    EXPECT_EQ(document_.lap_count, 3);
}

// A second click on the same window within 3,500 ms accepts; any other
// click selects. The first rows run while the clock is below 3,500 ms, so
// that a click remembered as 0 would count.
TEST_F(RaceSetupScreenTest, Acceptance) {
    OwnTracks(4);
    struct Row {
        const char* what;
        bool page_change_between;
        int16_t second_window;
        double seconds_between;
        bool accepts;
    };
    const Row rows[] = {
        {"the first click after a page change", true, 0, 1.0, false},
        {"the same window at 3,499 ms", false, 0, 3.499, true},
        {"the same window at 3,500 ms", false, 0, 3.501, false},
        {"the other window", false, 1, 1.0, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        S* screen = Displayed();
        ASSERT_NE(screen, nullptr);
        screen->ShowTrackPage(S::kFirstShownPage);
        screen->ChooseTrackWindow(0);
        host_.Pass(row.seconds_between);
        // The page changes after the time has passed, so the second click still comes 1.0 s after
        // the first and on the same window. Only the page change can be what keeps it from
        // accepting.
        if (row.page_change_between) screen->ShowTrackPage(S::kPageRight);
        Sent();
        screen->ChooseTrackWindow(row.second_window);
        const Lines sent = Sent();
        // Accepting does what OK does, so it shows as the OK sprite starting to play. A click that
        // only selects sets the index to the page's start plus the window, which is 2 + 0 after
        // the page change.
        EXPECT_EQ(Has(sent, Line(S::kOkSpriteName, "206()")), row.accepts);
        if (!row.accepts) {
            EXPECT_EQ(document_.current_track_index, screen->PageStart() + row.second_window) << "selected";
            EXPECT_TRUE(Has(sent, Line(S::kTrackHighlightNames[static_cast<size_t>(row.second_window)], "202()")));
        }
        Leave();
    }
    // The first click of a visit, late in the clock.
    host_.Pass(5.0);
    S* screen = Displayed();
    screen->ShowTrackPage(S::kFirstShownPage);
    screen->ChooseTrackWindow(0);
    EXPECT_FALSE(Has(Sent(), Line(S::kOkSpriteName, "206()")));
    EXPECT_EQ(document_.current_track_index, 0);
}

// Each situation: the members that take the mouse, the hint and the back
// action.
TEST_F(RaceSetupScreenTest, Phases) {
    OwnTracks(3);
    Cars();
    // The stages in the order a player reaches them. The two committed ones stop right after the
    // OK sprite, while the signs have yet to finish.
    enum class To { kMode, kNameEntry, kModeCommitted, kTrackPhase, kTrackClicked, kTrackCommitted, kRacers, kStart };
    struct Row {
        const char* what;
        int32_t mode;
        To to;
        std::set<int16_t> enabled;
        const char* hint;
        Back back;
    };
    using enum To;
    // The empty sets are the times when signs run or the race starts, and no member may take the
    // mouse. Versus keeps the hint of the mode phase until its track is committed, while the other
    // two modes change it with the mode. Clicking a window adds member 1 to the set of the track
    // phase, and versus adds 11 and 12 to the racers of time trial.
    const Row rows[] = {
        {"the mode phase", kTimeTrial, kMode, {6, 7, 8}, S::kWelcomeName, Back::kToHub},
        {"the name entry", kTwoPlayers, kNameEntry, {0}, S::kModeIntroName, Back::kBackFromNameEntry},
        {"time trial committed", kTimeTrial, kModeCommitted, {}, S::kTrackHintName, Back::kBackToModePhase},
        {"versus committed", kVersus, kModeCommitted, {}, S::kModeIntroName, Back::kBackFromVersus},
        {"two players committed", kTwoPlayers, kModeCommitted, {}, S::kTrackHintName, Back::kBackFromNameEntry},
        {"the track phase", kVersus, kTrackPhase, {2, 3, 4, 5, 13, 14}, S::kModeIntroName, Back::kBackFromTrackPhase},
        {"a window clicked", kVersus, kTrackClicked, {1, 2, 3, 4, 5, 13, 14}, S::kModeIntroName,
         Back::kBackFromTrackPhase},
        {"the track committed", kTimeTrial, kTrackCommitted, {}, S::kRacersHintName, Back::kBackFromRacersPhase},
        {"the racers, time trial", kTimeTrial, kRacers, {9, 10, 15}, S::kRacersHintName, Back::kBackFromRacersPhase},
        {"the racers, versus", kVersus, kRacers, {9, 10, 11, 12, 15}, S::kRacersHintName, Back::kBackFromRacersPhase},
        {"the race start", kTwoPlayers, kStart, {}, S::kRacersHintName, Back::kBackFromRacersPhase},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        S* screen = Displayed();
        ASSERT_NE(screen, nullptr);
        if (row.to == kNameEntry) screen->ChooseTwoPlayers();
        // ToTrackPhase would run the signs to their end and pass this stage, so the choice and the
        // OK sprite's end are given here one by one.
        if (row.to == kModeCommitted) {
            if (row.mode == kTimeTrial) screen->ChooseTimeTrial();
            if (row.mode == kVersus) screen->ChooseVersus();
            if (row.mode == kTwoPlayers) {
                screen->ChooseTwoPlayers();
                Typed("Ana");
            }
            screen->Ok();
            SpriteEnds(S::kOkSpriteName);
        }
        if (row.to == kTrackPhase || row.to == kTrackClicked) ToTrackPhase(*screen, row.mode);
        if (row.to == kTrackClicked) screen->ChooseTrackWindow(1);
        if (row.to == kTrackCommitted) {
            ToTrackPhase(*screen, row.mode);
            screen->ChooseTrackWindow(0);
            screen->Ok();
            SpriteEnds(S::kOkSpriteName);
        }
        if (row.to == kRacers || row.to == kStart) ToRacersPhase(*screen, row.mode);
        if (row.to == kStart) {
            screen->Ok();
            SpriteEnds(S::kOkSpriteName);
        }
        std::set<int16_t> enabled = Enabled();
        EXPECT_EQ(enabled, row.enabled);
        ASSERT_NE(screen->Hint(), nullptr);
        EXPECT_EQ(screen->Hint()->Name(), row.hint);
        EXPECT_EQ(screen->CurrentBackAction(), row.back);
        Leave();
    }
}

// Each back action's calls, and where each leaves the screen.
TEST_F(RaceSetupScreenTest, BackActions) {
    OwnTracks(3);
    Cars();
    struct Row {
        const char* what;
        int32_t mode;
        int stage;  // 0 name entry, 1 mode committed, 2 track phase, 3 racers
        Lines calls;  // in this order, among others
        Back next;
        bool going_back;
    };
    // The next action shows how the steps back follow one another. With two players the track
    // phase goes back to the name entry and that one to the hub, while versus without a track
    // phase yet goes straight to the hub.
    const Row rows[] = {
        {"back from the name entry", kTwoPlayers, 0,
         {kScreenCoverOn, "hsp_8x12stp_timeTrial: 210()", Line(S::kModeSignName, "202()"),
          Line(S::kNamePromptPictureName, "203()"), Line(S::kNameFieldName, "203()"), Line(S::kNameFieldName, "211()"),
          Line(S::kNameFieldName, "291(str )"), Line(S::kCursorTimerName, "207()"),
          Line(RootDocument::kScreenCoverName, "211()"), "hsp_8x12stp_ok: 211()"},
         Back::kToHub, true},
        {"back from versus", kVersus, 1,
         {kScreenCoverOn, "hsp_8x12stp_Versus: 210()", "hsp_8x12stp_ok: 211()", Line(S::kArchNames[0], "203()"),
          Line(S::kNameFieldName, "291(str )"), Line(S::kSignUpName, "206()"), Line(S::kTrackSignName, "220(ptok 1201)"),
          Line(S::kTrackSignName, "206()")},
         Back::kToHub, true},
        {"back to the mode phase", kTimeTrial, 1,
         {kScreenCoverOn, Line(S::kModeSignName, "203()"), "hsp_8x12stp_timeTrial: 210()", Line(S::kModeSignName, "202()"),
          Line(S::kLapTextName, "203()"), "hsp_8x12stp_track1: 211()", Line(S::kTwoArrowsName, "203()"),
          Line(S::kArchNames[0], "203()"), "hsp_8x12stp_lapThumb: 211()"},
         Back::kToHub, true},
        {"back from the track phase", kTwoPlayers, 2,
         {kScreenCoverOn, Line(S::kLapTextName, "203()"), "hsp_8x12stp_track1: 211()", Line(S::kFourArrowsName, "203()"),
          Line(S::kNoTrackName, "203()"), Line(S::kSignUpName, "206()"), Line(S::kTrackSignName, "220(ptok 1201)"),
          Line(S::kTrackSignName, "206()"), "hsp_8x12stp_lapThumb: 211()"},
         Back::kBackFromNameEntry, true},
        {"back from the racers", kVersus, 3,
         {kScreenCoverOn, Line(RacerChoiceActors::kCarWindowNames[0], "203()"), Line(RacerChoiceActors::kStatNames[1][3], "203()"),
          "hsp_8x12stp_1left: 211()", "hsp_8x12stp_2right: 211()", Line(S::kPortraitNames[0], "203()"),
          Line(S::kSignDownName, "206()"), Line(S::kTrackSignName, "220(ptok 1200)"), Line(S::kTrackSignName, "206()"),
          "hsp_8x12stp_lapThumb: 211()"},
         Back::kBackFromTrackPhase, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        S* screen = Displayed();
        ASSERT_NE(screen, nullptr);
        if (row.stage == 0) screen->ChooseTwoPlayers();
        if (row.stage == 1) {
            if (row.mode == kTimeTrial) screen->ChooseTimeTrial();
            if (row.mode == kVersus) screen->ChooseVersus();
            screen->Ok();
            SpriteEnds(S::kOkSpriteName);
        }
        if (row.stage == 2) ToTrackPhase(*screen, row.mode);
        if (row.stage == 3) ToRacersPhase(*screen, row.mode);
        // Drops the calls made on the way to the stage, since many of them also stand in the
        // expected list.
        Sent();
        screen->GoBack();
        const Lines sent = Sent();
        auto at = sent.begin();
        // Each search starts where the last call was found, so the calls must come in this order
        // but may have others between them. After a call that is missing the position is the end
        // of the log, and the rest could only fail too.
        for (const std::string& call : row.calls) {
            at = std::find(at, sent.end(), call);
            EXPECT_NE(at, sent.end()) << call;
            if (at == sent.end()) break;
        }
        EXPECT_EQ(screen->CurrentBackAction(), row.next);
        // No sign's end has been sent since GoBack, so the way back is still under way at this
        // point.
        EXPECT_EQ(screen->IsGoingBack(), row.going_back);
        Leave();
    }
    // To the hub.
    S* screen = Displayed();
    // From the mode phase the back action is kToHub, and the switch happens within the call, with
    // no media to wait for.
    screen->GoBack();
    const Lines sent = Sent();
    EXPECT_TRUE(Has(sent, test_support::SwitchTo(kHub))) << "the switch to the hub";
}

// The first visit's narrations play once a run of the title.
TEST_F(RaceSetupScreenTest, Visits) {
    OwnTracks(2);
    for (const bool first : {true, false}) {
        SCOPED_TRACE(first ? "the first visit" : "a later visit");
        document_.race_setup_visited = !first;
        // Entered by hand and not through Displayed, which would drop the log that holds the
        // welcome's start.
        host_.SendActorEvent(Actor(kSetup.name), kContextEntered);
        host_.MediaClock(Actor(RootDocument::kAfterDisplayTimerName), 0.05, kMediaClockCue);
        auto* screen = dynamic_cast<S*>(document_.CurrentScreen());
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(Has(Sent(), Line(S::kWelcomeName, "206()")), first);
        Ends(S::kWelcomeName, kSoundEnded);
        ToTrackPhase(*screen, kTimeTrial);
        EXPECT_EQ(Has(Sent(), Line(S::kTrackIntroName, "206()")), first);
        EXPECT_TRUE(document_.race_setup_visited);
        Leave();
    }
}

TEST_F(RaceSetupScreenTest, TheSecondPlayersName) {
    struct Row {
        const char* what;
        std::string typed;
        std::string in_document;  // none: asked for again
    };
    // Control characters are dropped, so the five bytes of "An\na\x01" leave "Ana", and a long
    // name is cut to 99 bytes. An empty name is refused.
    const Row rows[] = {
        {"empty", "", ""},
        {"a name", "Ana", "Ana"},
        {"120 bytes", std::string(120, 'x'), std::string(99, 'x')},
        {"a control character", "An\na\x01", "Ana"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // A mark that no row types, so that a name left alone can be told from one that was
        // written.
        document_.race_player_names[1] = "before";
        S* screen = Displayed();
        ASSERT_NE(screen, nullptr);
        screen->ChooseTwoPlayers();
        EXPECT_EQ(document_.race_mode, kTwoPlayers);
        Ends(S::kNamePromptName, kSoundEnded);
        Typed(row.typed);
        screen->Ok();
        EXPECT_EQ(document_.race_player_names[1], "before") << "only a commit writes it";
        Sent();
        SpriteEnds(S::kOkSpriteName);
        const Lines sent = Sent();
        if (row.typed.empty()) {
            EXPECT_TRUE(Has(sent, Line(S::kNameMissingName, "206()")));
            EXPECT_EQ(document_.race_player_names[1], "before");
            // The OK member stays off while the missing-name narration plays, and its end gives it
            // back. The player can then type and press again without leaving the name entry.
            EXPECT_FALSE(Enabled().contains(S::kOkMember));
            Ends(S::kNameMissingName, kSoundEnded);
            EXPECT_TRUE(Enabled().contains(S::kOkMember)) << "its end gives OK back";
        } else {
            EXPECT_EQ(document_.race_player_names[1], row.in_document);
            EXPECT_TRUE(Has(sent, Line(S::kArchNames[1], ("291(str " + row.in_document + ")").c_str())));
        }
        Leave();
    }
    // The tab has to go before the cut. Without control characters the text is still over 200
    // bytes and is cut to exactly 99; a cut made first would lose the tab afterwards and leave at
    // most 98.
    EXPECT_EQ(S::DocumentName("a\tb\x7f" + std::string(200, 'c')).size(), 99u);
}

// The start: with every picture there the screen leaves at once under the
// arch; a player car without its last picture is rendered first.
TEST_F(RaceSetupScreenTest, TheStartOfTheRace) {
    OwnTracks(3);
    Cars();
    for (const bool own_car : {false, true}) {
        SCOPED_TRACE(own_car ? "a car without pictures" : "every picture present");
        // The document outlives the visits, so the fields checked below are set back before each
        // pass. Otherwise the second pass could succeed on what the first one left.
        document_.player_car = Car();
        document_.player_files.ScanCars();
        document_.editor_mode = 0;
        document_.SetNextScreenName("");
        document_.SetTransitionMode(RootDocument::kNoTransition);
        S* screen = Displayed();
        ASSERT_NE(screen, nullptr);
        ToRacersPhase(*screen, kVersus);
        // One step back moves the first racer from the stock car to mine.car, the one that has no
        // pictures.
        if (own_car) screen->StepFirstCar(RacerChoice::kPrevious);
        // Moves the opponent from driver 0 to driver 1, so the index handed to the race below
        // differs from the starting value.
        screen->StepPortrait(RacerChoice::kNext);
        Sent();
        screen->Ok();
        SpriteEnds(S::kOkSpriteName);
        const Lines sent = Sent();
        EXPECT_EQ(document_.editor_mode, 11);
        EXPECT_TRUE(Enabled().empty());
        EXPECT_EQ(Has(sent, Line(S::kRenderStartName, "206()")), own_car);
        if (own_car) {
            // The next screen stays unnamed until the rendering is over. The start sound ends, the
            // clock moves on a little, the black picture and the end sound follow, and the end of
            // that sound names the race.
            EXPECT_EQ(document_.NextScreenName(), "");
            Ends(S::kRenderStartName, kSoundEnded);
            host_.Pass(0.06);
            const Lines rendered = Sent();
            EXPECT_TRUE(Has(rendered, Line(S::kBlackBackgroundName, "202()")));
            EXPECT_TRUE(Has(rendered, Line(S::kRenderEndName, "206()")));
            EXPECT_EQ(document_.NextScreenName(), "");
            Ends(S::kRenderEndName, kSoundEnded);
        }
        // Both ways meet here. With every picture present the end of the OK sprite has already
        // named the race; otherwise the end of the render's last sound has.
        EXPECT_EQ(document_.NextScreenName(), kRace.name);
        EXPECT_EQ(document_.GetTransitionMode(), RootDocument::kArch);
        // What the race is handed.
        EXPECT_EQ(document_.race_mode, kVersus);
        EXPECT_EQ(document_.lap_count, 3);
        EXPECT_EQ(document_.current_track_index, 0);
        EXPECT_EQ(document_.second_car.catalogue_index, screen->Racers().DriverIndex());
        EXPECT_EQ(screen->Racers().DriverIndex(), 1);
        Leave();
    }
}

}  // namespace
}  // namespace vardo
