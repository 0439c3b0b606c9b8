// The track list on the title test host, over a player folder and a floppy
// folder of the test's own: the floor chain, the OK result's branches, the
// list's pages and its double click, closing the list, the introduction,
// help, and what the floppy buttons make it say.
#include "title/tracks/load_track_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/actors/media/media_clock_hook.h"
#include "engine/runtime/events/events.h"
#include "platform/paths.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/root_actors.h"
#include "tests/support/temp_root.h"
#include "tests/support/title_test_host.h"
#include "tests/support/track_file_image.h"
#include "tests/support/screen_contexts.h"
#include "title/framework/base/method_ids.h"
#include "title/framework/proxies/cycle_timer.h"
#include "title/framework/scene/button.h"
#include "title/framework/scene/button_group.h"
#include "title/framework/screens/root_document.h"
#include "title/framework/screens/screen_factory.h"
#include "title/tracks/track_screens.h"

namespace vardo {
namespace {

namespace fs = std::filesystem;
using test_support::HostActor;
using test_support::Lines;
using test_support::TempRoot;
using test_support::TitleTestHost;
using test_support::TrackFileImage;
using L = LoadTrackScreen;

using test_support::ScreenContext;
constexpr ScreenContext kHub{35, "scr_8xn1"};
constexpr ScreenContext kLoadTrack{38, "scr_8x11"};
constexpr ScreenContext kEditor{40, "scr_8x13"};

std::string Layout(std::string_view name) { return TrackFileImage().Name(name).Path({0, 4, 4, 0}).AsString(); }

// Every asset the screen binds.
std::vector<std::string> ScreenAssets() {
    std::vector<std::string> names = {L::kBackgroundName,  L::kNoTrackName,         L::kCanvasMaskName,
                                      L::kListPanelName,   L::kOkSpriteName,        L::kAmbientFirstName,
                                      L::kAmbientSecondName, L::kIntroductionName,  L::kFloppyNotOpenedName,
                                      L::kLoadFailedName,  L::kSaveFailedName,      L::kNoTrackChosenName,
                                      L::kGroupNarrationName, L::kReturnClickName,  L::kHelpClickName};
    for (const char* name : L::kWindowHighlightNames) names.push_back(name);
    for (const char* name : L::kNameTextNames) names.push_back(name);
    for (const char* name : L::kWindowNames) names.push_back(name);
    for (const L::FloorNames& floor : L::kFloors) {
        for (const char* name : {floor.button, floor.highlight, floor.narration, floor.choose, floor.put_back,
                                 floor.dump, floor.dump_picture}) {
            if (name != nullptr) names.push_back(name);
        }
    }
    for (const L::ButtonNames& button : L::kButtons) {
        names.push_back(button.hotspot);
        if (std::find(names.begin(), names.end(), button.click) == names.end()) names.push_back(button.click);
    }
    return names;
}

std::string Line(std::string_view actor, const char* call) { return std::string(actor) + ": " + call; }
const std::string kScreenCoverOn = Line(RootDocument::kScreenCoverName, "210()");
const std::string kScreenCoverOff = Line(RootDocument::kScreenCoverName, "211()");
const std::string kInterruptCoverOn = Line(RootDocument::kInterruptCoverName, "210()");
const std::string kInterruptCoverOff = Line(RootDocument::kInterruptCoverName, "211()");

class LoadTrackScreenTest : public ::testing::Test {
protected:
    // The actors, declared before the document binds its own.
    struct World {
        explicit World(TitleTestHost& host) {
            test_support::DeclareRootActors(host);
            host.DeclareScreen(kLoadTrack.id, kLoadTrack.name);
            host.DeclareContext(kHub.id, kHub.name);
            host.DeclareContext(kEditor.id, kEditor.name);
            for (const std::string& name : ScreenAssets()) host.AddActor(name, kLoadTrack.id);
            // The buttons take the mouse.
            std::vector<std::string> buttons = {ScreenBase::kReturnButtonName, ScreenBase::kHelpButtonName};
            for (const L::FloorNames& floor : L::kFloors) buttons.push_back(floor.button);
            for (const L::ButtonNames& button : L::kButtons) buttons.push_back(button.hotspot);
            for (const std::string& name : buttons) {
                host.Answer(name, method_ids::kIsMouseEnabled, ScriptValue::OfBool(1));
            }
        }
    };

    LoadTrackScreenTest() {
        RegisterTrackScreens(factory_);
        player_ = *platform::Paths().ToHost(PlayerFiles::PlayerSlotFolder(0));
        fs::create_directories(player_);
        fs::create_directories(root_.Path() / "drive_a");
        document_.player_files.SetPlayerFolder(PlayerFiles::PlayerSlotFolder(0));
        host_.ClearLog();
    }

    void Answer(std::string_view actor, uint16_t method, bool yes) {
        host_.Answer(actor, method, ScriptValue::OfBool(yes ? 1 : 0));
    }
    HostActor& Actor(std::string_view name) { return *host_.FindActor(name); }
    void Write(const fs::path& path, std::string_view bytes) const {
        root_.Write(fs::relative(path, root_.Path()), bytes);
    }
    // The player's own tracks 1 to n, named "Track 1" and on.
    void OwnTracks(int count) {
        for (int number = 1; number <= count; ++number) {
            const std::string base = std::to_string(number);
            Write(player_ / (base + ".dat"), Layout("Track " + base));
            Write(player_ / (base + ".map"), "map");
            Write(player_ / (base + ".ma2"), "ma2");
        }
    }
    void FloppyTrack() {
        Write(root_.Path() / "drive_a/floppy.dat", Layout("Friend"));
        Write(root_.Path() / "drive_a/floppy.map", "map of Friend");
        Write(root_.Path() / "drive_a/floppy.ma2", "ma2 of Friend");
    }

    // The screen made and displayed, its introduction heard before, the
    // log emptied.
    LoadTrackScreen* Displayed() {
        document_.load_track_visited = true;
        host_.SendActorEvent(Actor(kLoadTrack.name), kContextEntered);
        host_.MediaClock(Actor(RootDocument::kAfterDisplayTimerName), 0.05, kMediaClockCue);
        host_.ClearLog();
        return dynamic_cast<LoadTrackScreen*>(document_.CurrentScreen());
    }
    void Leave() { host_.SendActorEvent(Actor(kLoadTrack.name), kContextLeft); }
    void Press(std::string_view actor) { host_.Mouse(vardo::kMouseDown, &Actor(actor)); }
    void Ends(std::string_view actor, uint32_t event) { host_.SendActorEvent(Actor(actor), event); }
    // The OK sprite run to its end.
    void OkToItsEnd(LoadTrackScreen& screen) {
        screen.Ok();
        Ends(L::kOkSpriteName, kSpriteSegmentEnded);
    }
    // The edit floor chosen and its chain run, then OK: the list opens.
    void OpenTheList(LoadTrackScreen& screen) {
        screen.ChooseFloor(L::kEditFloor);
        Ends(L::kFloors[0].put_back, kMovieEnded);
        Ends(L::kFloors[L::kEditFloor].choose, kMovieEnded);
        OkToItsEnd(screen);
    }

    // The log without the questions whether a hotspot takes the mouse or a
    // clip plays, and the cursor's place the interrupt cover keeps.
    Lines Sent() {
        Lines sent;
        for (std::string& line : host_.TakeLog()) {
            if (line.ends_with(": 371()") || line.ends_with(": 372()") ||
                line.starts_with(ScreenBase::kDragItemName)) {
                continue;
            }
            sent.push_back(std::move(line));
        }
        return sent;
    }
    static bool Has(const Lines& log, const std::string& line) {
        return std::find(log.begin(), log.end(), line) != log.end();
    }

    TitleTestHost host_;
    World world_{host_};
    // After the host, whose engine maps the paths of its own.
    TempRoot root_;
    fs::path player_;
    ScreenFactory factory_;
    RootDocument document_{factory_};
};

TEST_F(LoadTrackScreenTest, TheNameBuildsTheScreen) {
    LoadTrackScreen* screen = Displayed();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(typeid(*screen), typeid(LoadTrackScreen));
    EXPECT_EQ(screen->Group().MemberCount(), L::kMemberCount);
    EXPECT_TRUE(screen->Group().FirstOption());
    EXPECT_TRUE(screen->Group().SecondOption());
}

// A floor's choice: the flash stopped, the current floor's put-back movie,
// then the new floor in place with its choose movie, its button disabled
// and OK enabled; the choose movie's end makes its put-back movie current.
TEST_F(LoadTrackScreenTest, TheFloorChain) {
    const Lines flash_off = {Line(L::kFloors[1].highlight, "203()"), Line(L::kFloors[2].highlight, "203()"),
                             Line(L::kFloors[3].highlight, "203()"), Line(L::kFloors[4].highlight, "203()")};
    struct Row {
        const char* what;
        int16_t floor;
        Lines put_in_place;  // at the put-back movie's end
    };
    const auto& jungle = L::kFloors[0];
    const auto in_place = [&jungle](int floor) {
        const L::FloorNames& names = L::kFloors[static_cast<size_t>(floor)];
        Lines lines = {Line(jungle.put_back, "203()"), Line(jungle.choose, "202()"), Line(names.choose, "202()"),
                       Line(jungle.dump, "203()"),     Line(jungle.button, "210()")};
        if (names.dump != nullptr) lines.push_back(Line(names.dump, "202()"));
        for (const std::string& line :
             {Line(names.choose, "206()"), kInterruptCoverOff, Line(names.narration, "207()"),
              Line(names.highlight, "203()"), Line(names.button, "211()"), Line("hsp_8x11trl_ok", "210()")}) {
            lines.push_back(line);
        }
        return lines;
    };
    const Row rows[] = {
        {"rural", 1, in_place(1)},
        {"desert", 3, in_place(3)},
        {"the edit floor", L::kEditFloor, in_place(L::kEditFloor)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        LoadTrackScreen* screen = Displayed();
        ASSERT_NE(screen, nullptr);
        EXPECT_TRUE(screen->FloorFlash().IsPlaying());
        Press(L::kFloors[static_cast<size_t>(row.floor)].button);
        // The press stops the button's click media first.
        Lines chosen = {kInterruptCoverOff, Line(L::kFloors[static_cast<size_t>(row.floor)].narration, "207()")};
        chosen.insert(chosen.end(), flash_off.begin(), flash_off.end());
        chosen.push_back(kScreenCoverOn);
        chosen.push_back(Line(jungle.put_back, "206()"));
        EXPECT_EQ(Sent(), chosen);
        EXPECT_FALSE(screen->FloorFlash().IsPlaying());
        EXPECT_EQ(screen->ChosenFloor(), row.floor == L::kEditFloor ? -1 : row.floor);
        Ends(jungle.put_back, kMovieEnded);
        EXPECT_EQ(Sent(), row.put_in_place);
        const L::FloorNames& names = L::kFloors[static_cast<size_t>(row.floor)];
        Ends(names.choose, kMovieEnded);
        EXPECT_EQ(Sent(), (Lines{Line(names.put_back, "202()"), Line(names.choose, "203()"), kScreenCoverOff}));
        Leave();
    }
}

// The OK sprite's end: the editor on the chosen track, the list, the
// screen given back with no track to list, or the terrain's dump movie
// whose end builds a new track.
TEST_F(LoadTrackScreenTest, TheOkResult) {
    enum class Before { kTerrain, kEditFloor, kListWithTrack, kListWithNoTrack, kListWithBadTrack };
    struct Row {
        const char* what;
        Before before;
        int tracks;
        bool list_open_after;
        int32_t editor_mode;
        const char* next_screen;
    };
    using enum Before;
    const Row rows[] = {
        {"a track chosen in the list", kListWithTrack, 3, true, L::kEditTrackMode, L::kEditorScreenName},
        {"a track whose layout does not read", kListWithBadTrack, 3, true, L::kEditTrackMode, ""},
        {"the list with no track chosen opens again", kListWithNoTrack, 3, true, L::kEditTrackMode, ""},
        {"the edit floor with tracks", kEditFloor, 3, true, L::kEditTrackMode, ""},
        {"the edit floor with none", kEditFloor, 0, false, -7, ""},
        {"a terrain", kTerrain, 0, false, L::kNewTrackMode, L::kEditorScreenName},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        fs::remove_all(player_);
        fs::create_directories(player_);
        OwnTracks(row.tracks);
        if (row.before == kListWithBadTrack) Write(player_ / "4.dat", "short");
        document_.editor_mode = -7;
        document_.SetNextScreenName("");
        document_.player_files.SetTrackIndex(0);
        LoadTrackScreen* screen = Displayed();
        ASSERT_NE(screen, nullptr);
        if (row.before == kTerrain) {
            screen->ChooseFloor(2);
            Ends(L::kFloors[0].put_back, kMovieEnded);
            Ends(L::kFloors[2].choose, kMovieEnded);
            Sent();
            OkToItsEnd(*screen);
            EXPECT_TRUE(Has(Sent(), Line(L::kFloors[2].dump, "206()"))) << "the dump movie plays";
            Ends(L::kFloors[2].dump, kMovieEnded);
            EXPECT_TRUE(Has(Sent(), Line(L::kFloors[2].dump_picture, "202()")));
            EXPECT_EQ(document_.new_track_terrain, 2);
            EXPECT_TRUE(document_.load_track_visited);
        } else {
            OpenTheList(*screen);
            if (row.before == kListWithBadTrack) {
                // A fourth track whose layout is cut short.
                Write(player_ / "4.map", "map");
                document_.player_files.ScanTracks();
                screen->ShowTrackPage(L::kLastPage);
                screen->ChooseWindow(1);
            }
            if (row.before == kListWithTrack) {
                screen->ShowTrackPage(L::kPageRight);
                screen->ChooseWindow(0);
            }
            if (row.before != kEditFloor) {
                Sent();
                OkToItsEnd(*screen);
            }
            const Lines sent = Sent();
            if (row.before == kListWithBadTrack) {
                EXPECT_TRUE(Has(sent, Line(L::kLoadFailedName, "206()")));
                EXPECT_EQ(sent.back(), kScreenCoverOff);
            }
            if (row.tracks == 0) EXPECT_EQ(sent.back(), kScreenCoverOff) << "the screen is the player's again";
            if (row.before == kListWithNoTrack) EXPECT_TRUE(Has(sent, Line(L::kListPanelName, "202()")));
        }
        EXPECT_EQ(screen->IsListOpen(), row.list_open_after);
        EXPECT_EQ(document_.editor_mode, row.editor_mode);
        EXPECT_EQ(document_.NextScreenName(), row.next_screen);
        if (*row.next_screen != '\0') EXPECT_EQ(document_.GetTransitionMode(), RootDocument::kTrailer);
        if (row.before == kListWithTrack) {
            EXPECT_EQ(document_.current_track_index, 2);
            EXPECT_EQ(document_.player_files.TrackIndex(), 2) << "the page's start is remembered";
        }
        document_.SetTransitionMode(RootDocument::kNoTransition);
        Leave();
    }
}

// A terrain chosen while the list is open closes it, with editor mode 4;
// the edit floor's put-back movie plays next.
TEST_F(LoadTrackScreenTest, ATerrainClosesTheList) {
    OwnTracks(3);
    LoadTrackScreen* screen = Displayed();
    ASSERT_NE(screen, nullptr);
    OpenTheList(*screen);
    ASSERT_TRUE(screen->IsListOpen());
    Sent();
    screen->ChooseFloor(1);
    const Lines sent = Sent();
    EXPECT_FALSE(screen->IsListOpen());
    EXPECT_EQ(document_.editor_mode, L::kListClosedMode);
    for (const std::string& line :
         {Line(L::kListPanelName, "203()"), Line(L::kWindowNames[0], "203()"), Line(L::kWindowNames[1], "203()"),
          Line(L::kNoTrackName, "203()"), Line(L::kNameTextNames[0], "203()"), Line("hsp_8x11trl_saveDisk", "211()"),
          Line(L::kFloors[L::kEditFloor].put_back, "202()")}) {
        EXPECT_TRUE(Has(sent, line)) << line;
    }
    EXPECT_EQ(sent.back(), Line(L::kFloors[L::kEditFloor].put_back, "206()"));
}

// The list's pages, two tracks a page, from the remembered track index and
// by each command; a name that does not read shows empty.
TEST_F(LoadTrackScreenTest, TheListsPages) {
    OwnTracks(5);
    Write(player_ / "5.dat", "cut");
    struct Row {
        const char* what;
        int remembered;
        std::vector<int16_t> commands;
        int16_t start;
    };
    const Row rows[] = {
        {"first shown, from 0", 0, {}, 0},
        {"first shown, from an odd index", 3, {}, 2},
        {"first shown, from the last", 4, {}, 4},
        {"right", 0, {L::kPageRight}, 2},
        {"right from the last page wraps", 0, {L::kPageRight, L::kPageRight, L::kPageRight}, 0},
        {"left from the first page goes to the last", 0, {L::kPageLeft}, 4},
        {"left", 3, {L::kPageLeft}, 0},
        {"the last page", 0, {L::kLastPage}, 4},
        {"any other command", 0, {6}, 4},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        LoadTrackScreen* screen = Displayed();
        ASSERT_NE(screen, nullptr);
        document_.player_files.SetTrackIndex(row.remembered);
        OpenTheList(*screen);
        for (const int16_t command : row.commands) screen->ShowTrackPage(command);
        EXPECT_EQ(screen->PageStart(), row.start);
        EXPECT_EQ(document_.current_track_index, -1);
        Leave();
    }
    // The last page holds track 5 alone, whose layout is cut short.
    LoadTrackScreen* screen = Displayed();
    ASSERT_NE(screen, nullptr);
    OpenTheList(*screen);
    Sent();
    screen->ShowTrackPage(L::kLastPage);
    const Lines sent = Sent();
    EXPECT_TRUE(Has(sent, Line(L::kNameTextNames[0], "291(str )"))) << "an empty name";
    EXPECT_TRUE(Has(sent, Line(L::kNameTextNames[1], "203()")));
    EXPECT_TRUE(Has(sent, Line(L::kNoTrackName, "202()")));
    EXPECT_TRUE(Has(sent, Line(L::kWindowNames[0], "204(float 269, float 68)")));
    EXPECT_TRUE(Has(sent, Line("hsp_8x11trl_track2", "211()")));
    screen->ShowTrackPage(L::kPageRight);
    EXPECT_TRUE(Has(Sent(), Line(L::kNameTextNames[1], "291(str Track 2)")));
}

// Two clicks on one window within 3,500 ms open the track; a later one, one
// on the other window and the first after a page change only select.
TEST_F(LoadTrackScreenTest, ADoubleClick) {
    OwnTracks(4);
    struct Row {
        const char* what;
        int16_t second_window;
        double seconds_between;
        bool page_change_between;
        bool opens;
    };
    // First, while the clock is still below 3,500 ms: a page change leaves
    // no time to count from.
    const Row rows[] = {
        {"after a page change", 0, 1.0, true, false},
        {"within the time", 0, 1.0, false, true},
        {"just within", 0, 3.49, false, true},
        {"too late", 0, 3.6, false, false},
        {"the other window", 1, 1.0, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        LoadTrackScreen* screen = Displayed();
        ASSERT_NE(screen, nullptr);
        OpenTheList(*screen);
        Press("hsp_8x11trl_track1");
        EXPECT_EQ(document_.current_track_index, 0);
        host_.Pass(row.seconds_between);
        if (row.page_change_between) screen->ShowTrackPage(L::kPageRight);
        Sent();
        Press(row.second_window == 0 ? "hsp_8x11trl_track1" : "hsp_8x11trl_track2");
        EXPECT_EQ(Has(Sent(), Line(L::kOkSpriteName, "206()")), row.opens);
        Leave();
    }
}

// The introduction once a run of the title, and a click that stops it:
// the flash ends and OK takes the mouse.
TEST_F(LoadTrackScreenTest, TheIntroductionAndAClickDuringIt) {
    document_.load_track_visited = false;
    host_.SendActorEvent(Actor(kLoadTrack.name), kContextEntered);
    host_.ClearLog();
    host_.MediaClock(Actor(RootDocument::kAfterDisplayTimerName), 0.05, kMediaClockCue);
    auto* screen = dynamic_cast<LoadTrackScreen*>(document_.CurrentScreen());
    ASSERT_NE(screen, nullptr);
    Lines sent = Sent();
    EXPECT_TRUE(Has(sent, kInterruptCoverOn));
    EXPECT_TRUE(Has(sent, Line(L::kIntroductionName, "206()")));
    EXPECT_TRUE(screen->IsNarrating());
    EXPECT_TRUE(document_.load_track_visited);

    Answer(L::kIntroductionName, method_ids::kIsPlaying, true);
    Answer(RootDocument::kInterruptCoverName, method_ids::kIsMouseEnabled, true);
    Press(RootDocument::kInterruptCoverName);
    EXPECT_EQ(Sent(), (Lines{kInterruptCoverOff, Line(L::kIntroductionName, "207()"),
                             Line(L::kFloors[1].highlight, "203()"), Line(L::kFloors[2].highlight, "203()"),
                             Line(L::kFloors[3].highlight, "203()"), Line(L::kFloors[4].highlight, "203()"),
                             Line("hsp_8x11trl_ok", "210()")}));
    EXPECT_FALSE(screen->IsNarrating());
    EXPECT_FALSE(screen->FloorFlash().IsPlaying());
    Answer(L::kIntroductionName, method_ids::kIsPlaying, false);
    Leave();

    // Heard once a run.
    host_.SendActorEvent(Actor(kLoadTrack.name), kContextEntered);
    host_.MediaClock(Actor(RootDocument::kAfterDisplayTimerName), 0.05, kMediaClockCue);
    EXPECT_FALSE(Has(Sent(), Line(L::kIntroductionName, "206()")));
}

// A clip the screen waits on that cannot play moves the screen on as its
// end would: a hint gives the screen back, a floor's movies run the floor's
// chain to the new track. A hint stopped to start again is still under way.
TEST_F(LoadTrackScreenTest, AClipThatCannotPlayMovesOnAsItsEndDoes) {
    LoadTrackScreen* screen = Displayed();
    ASSERT_NE(screen, nullptr);
    // No track chosen: the hint, then again, which starts it anew.
    screen->SaveToFloppy();
    screen->SaveToFloppy();
    Ends(L::kNoTrackChosenName, kSoundStopped);
    EXPECT_TRUE(screen->IsNarrating()) << "a stopped hint is not its end";
    Sent();
    Ends(L::kNoTrackChosenName, kSoundFailedToStart);
    EXPECT_FALSE(screen->IsNarrating());
    EXPECT_TRUE(Has(Sent(), kInterruptCoverOff));

    const L::FloorNames& rural = L::kFloors[1];
    screen->ChooseFloor(1);
    Ends(L::kFloors[0].put_back, kMovieFailedToStart);
    EXPECT_TRUE(Has(Sent(), Line(rural.choose, "206()"))) << "the floor is put in place";
    Ends(rural.choose, kMovieFailedToStart);
    EXPECT_TRUE(Has(Sent(), kScreenCoverOff));
    OkToItsEnd(*screen);
    Ends(rural.dump, kMovieFailedToStart);
    EXPECT_EQ(document_.editor_mode, L::kNewTrackMode);
    EXPECT_EQ(document_.new_track_terrain, 1);
    Leave();
}

// Help: the flash stops, the help sprite and the group's narration play,
// the list's buttons and OK let go of the mouse, no track is chosen.
TEST_F(LoadTrackScreenTest, Help) {
    OwnTracks(2);
    LoadTrackScreen* screen = Displayed();
    ASSERT_NE(screen, nullptr);
    OpenTheList(*screen);
    screen->ChooseWindow(0);
    Sent();
    Press(ScreenBase::kHelpButtonName);
    const Lines sent = Sent();
    for (const std::string& line :
         {Line(ScreenBase::kHelpSpriteName, "206()"), Line(L::kGroupNarrationName, "206()"),
          Line("hsp_8x11trl_ok", "211()"), Line("hsp_8x11trl_track1", "211()"), Line("hsp_8x11trl_saveDisk", "211()"),
          Line(L::kWindowHighlightNames[0], "203()")}) {
        EXPECT_TRUE(Has(sent, line)) << line;
    }
    EXPECT_EQ(document_.current_track_index, -1);
    EXPECT_EQ(screen->Group().GroupState(), ButtonGroup::kNarrating);
    // The narration stopped gives the list's buttons back.
    Ends(L::kGroupNarrationName, kSoundStopped);
    EXPECT_TRUE(Has(Sent(), Line("hsp_8x11trl_saveDisk", "210()")));
}

// What the floppy buttons make the screen say, and the page it shows after
// an import: the new track's, found by its path.
TEST_F(LoadTrackScreenTest, TheFloppyButtons) {
    struct Row {
        const char* what;
        bool save;
        bool choose_a_track;
        bool floppy_track;
        const char* floppy_dat;  // over the floppy's layout; none keeps it
        const char* said;        // none: nothing said
        bool disk_full = false;  // the chosen track's picture is more than the disk holds
    };
    const Row rows[] = {
        {"a load", false, false, true, nullptr, nullptr},
        {"a load with no layout", false, false, false, nullptr, L::kFloppyNotOpenedName},
        {"a load of a refused layout", false, false, true, "bad", L::kLoadFailedName},
        {"a save", true, true, false, nullptr, nullptr},
        {"a save with no track chosen", true, false, false, nullptr, L::kNoTrackChosenName},
        {"a save with no disk", true, true, false, "", L::kFloppyNotOpenedName},
        {"a save that fails part way", true, true, false, nullptr, L::kSaveFailedName, true},
    };
    constexpr uint64_t kDiskBytes = 8192;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        fs::remove_all(player_);
        fs::remove_all(root_.Path() / "drive_a");
        fs::create_directories(player_);
        OwnTracks(2);
        Write(player_ / "3.map", "lone");
        // A track of a name, which the catalogue lists after the numbered.
        Write(player_ / "zeta.dat", Layout("Zeta"));
        Write(player_ / "zeta.map", "map");
        Write(player_ / "zeta.ma2", "ma2");
        if (row.floppy_track) FloppyTrack();
        if (row.floppy_dat != nullptr && *row.floppy_dat != '\0') Write(root_.Path() / "drive_a/floppy.dat", row.floppy_dat);
        if (row.floppy_dat == nullptr || *row.floppy_dat != '\0') fs::create_directories(root_.Path() / "drive_a");
        LoadTrackScreen* screen = Displayed();
        ASSERT_NE(screen, nullptr);
        OpenTheList(*screen);
        if (row.choose_a_track) screen->ChooseWindow(1);
        if (row.disk_full) Write(player_ / "2.map", std::string(kDiskBytes * 2, 'm'));
        Sent();
        {
            std::optional<test_support::FileSizeLimit> full_disk;
            if (row.disk_full) full_disk.emplace(kDiskBytes);
            Press(row.save ? "hsp_8x11trl_saveDisk" : "hsp_8x11trl_loadDisk");
        }
        const Lines sent = Sent();

        for (const char* sound : {L::kFloppyNotOpenedName, L::kLoadFailedName, L::kSaveFailedName,
                                  L::kNoTrackChosenName}) {
            EXPECT_EQ(Has(sent, Line(sound, "206()")), row.said != nullptr && std::string(row.said) == sound) << sound;
        }
        if (!row.save && row.said == nullptr) {
            // Sets 1 and 2 and the lone picture 3: the new set is 4, on the
            // second page, before "zeta" on the last.
            EXPECT_EQ(document_.player_files.TrackCount(), 5);
            EXPECT_EQ(screen->PageStart(), 2);
            EXPECT_TRUE(Has(sent, Line(L::kNameTextNames[1], "291(str Friend)")));
        }
        if (row.save && row.said == nullptr) {
            EXPECT_EQ(TempRoot::Read(root_.Path() / "drive_a/floppy.dat"), Layout("Track 2"));
            EXPECT_TRUE(Has(sent, Line(L::kWindowHighlightNames[1], "203()")));
        }
        Leave();
    }
}

}  // namespace
}  // namespace vardo
