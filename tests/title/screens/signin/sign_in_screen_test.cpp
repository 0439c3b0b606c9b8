// The sign-in on the title test host, over a private user-data folder: how
// it starts, what clicks, keys, the green flag, erasing and quitting make it
// send and write, and what erasing a player does to NAMES, the player's
// folder and the awards.
#include "title/screens/signin/sign_in_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "engine/actors/media/media_clock_hook.h"
#include "engine/actors/text/text_actor.h"
#include "engine/runtime/events/events.h"
#include "engine/runtime/io/file_system.h"
#include "tests/support/root_actors.h"
#include "tests/support/temp_root.h"
#include "tests/support/title_test_host.h"
#include "tests/support/screen_contexts.h"
#include "title/framework/base/method_ids.h"
#include "title/framework/screens/root_document.h"
#include "title/framework/screens/screen_factory.h"
#include "title/records/awards.h"
#include "title/records/ini_file.h"
#include "title/screens/signin/sign_in_screens.h"

namespace vardo {
namespace {

namespace fs = std::filesystem;
using test_support::HostActor;
using test_support::Lines;
using test_support::TempRoot;
using test_support::TitleTestHost;
using S = SignInScreen;

constexpr const char* kUserData = "drive_c/WINDOWS/Pellam/Vardo Speedline/";

using test_support::ScreenContext;
using test_support::SwitchTo;
constexpr ScreenContext kCredits{33, "scr_8xc1"};
constexpr ScreenContext kSignIn{34, "scr_8xp1"};
constexpr ScreenContext kHub{35, "scr_8xn1"};


// Every asset the sign-in binds.
std::vector<std::string> SignInAssets() {
    std::vector<std::string> names = {
        S::kBackgroundName,     S::kNameHighlightName,  S::kConfirmPanelName,    S::kYesButtonName,
        S::kNoButtonName,       S::kCreditsButtonName,  S::kCreditsPressedName,  S::kYesRolloverName,
        S::kNoRolloverName,     S::kCreditsRolloverName, S::kGreenFlagName,      S::kEraseMovieName,
        S::kQuitMovieName,      S::kYesMovieName,       S::kNoMovieName,         S::kEraseRolloverName,
        S::kFlagRolloverName,   S::kGreetingName,       S::kFirstPromptName,     S::kPromptName,
        S::kEraseQuestionName,  S::kQuitQuestionName,   S::kFarewellName,        S::kOkClickName,
        S::kNameClickName,      S::kFlagSoundName,      S::kFlagHotspotName,     S::kEraseHotspotName,
        S::kQuitHotspotName,    S::kPanelCoverName,     S::kCreditsHotspotName,  S::kCaretTimerName,
    };
    for (int slot = 0; slot < S::kSlots; ++slot) {
        names.push_back(S::NameHotspotName(slot));
        names.push_back(S::NameTextName(slot));
    }
    return names;
}

// NAMES with the names in their slots.
std::string NamesWith(std::initializer_list<std::pair<int, const char*>> names) {
    std::string lines[S::kSlots];
    for (const auto& [slot, name] : names) lines[slot] = name;
    std::string file;
    for (const std::string& line : lines) file += line + "\r\n";
    return file;
}

// An INFO of the points.
std::string InfoWithPoints(int16_t points) {
    std::string info(PlayerFiles::kUserInfoBytes, '\0');
    info[4] = static_cast<char>(points & 0xFF);
    info[5] = static_cast<char>((points >> 8) & 0xFF);
    return info;
}

class SignInScreenTest : public ::testing::Test {
protected:
    // With `engine_texts` the name texts are the engine's own, which keep
    // what they are set to; the other actors record.
    struct World {
        World(TitleTestHost& host, bool engine_texts) {
            test_support::DeclareRootActors(host);
            for (const ScreenContext& screen : {kCredits, kSignIn, kHub}) host.DeclareScreen(screen.id, screen.name);
            if (engine_texts) {
                host.AddEngineClass(TextActor::kTypeId, [](uint16_t id, LoadedContext* context) {
                    return std::make_unique<TextActor>(id, context);
                });
            }
            for (const std::string& name : SignInAssets()) {
                if (engine_texts && name.rfind("text_", 0) == 0) {
                    host.AddEngineActor(name, kSignIn.id, TextActor::kTypeId);
                } else {
                    host.AddActor(name, kSignIn.id);
                }
            }
            // The texts lie one under the other.
            for (int slot = 0; slot < S::kSlots; ++slot) {
                host.Answer(S::NameTextName(slot), method_ids::kGetX, ScriptValue::OfFloat(200));
                host.Answer(S::NameTextName(slot), method_ids::kGetY, ScriptValue::OfFloat(60 + 30 * slot));
            }
        }
    };

    explicit SignInScreenTest(bool engine_texts = false) : world_(host_, engine_texts) {
        RegisterSignInScreens(factory_);
        host_.ClearLog();
    }

    HostActor& Actor(std::string_view name) { return *host_.FindActor(name); }
    void UserFile(const std::string& relative, std::string_view contents) { root_.Write(kUserData + relative, contents); }
    std::string UserFileText(const std::string& relative) const {
        return TempRoot::Read(root_.Path() / (kUserData + relative));
    }
    fs::path UserPath(const std::string& relative) const { return root_.Path() / (kUserData + relative); }

    // NAMES with the names, which the slots' texts then hold (the host's
    // texts keep no text of their own).
    void GivenNames(std::initializer_list<std::pair<int, const char*>> names) {
        UserFile("NAMES", NamesWith(names));
        for (const auto& [slot, name] : names) Typed(slot, name);
    }
    // What the text of a slot answers it holds.
    void Typed(int slot, const char* text) {
        host_.Answer(S::NameTextName(slot), method_ids::kTextGet, ScriptValue::OfString(String(text)));
    }
    void Answer(std::string_view actor, uint16_t method, bool yes) {
        host_.Answer(actor, method, ScriptValue::OfBool(yes ? 1 : 0));
    }

    void Enter(const ScreenContext& context) { host_.SendActorEvent(Actor(context.name), kContextEntered); }
    void Leave(const ScreenContext& context) { host_.SendActorEvent(Actor(context.name), kContextLeft); }
    // The sign-in made, from the screen given (none: from the boot).
    SignInScreen* EnterSignIn(std::optional<ScreenContext> from = std::nullopt) {
        if (from) {
            Enter(*from);
            Leave(*from);
        }
        Enter(kSignIn);
        return dynamic_cast<SignInScreen*>(document_.CurrentScreen());
    }
    void Display() { host_.MediaClock(Actor(RootDocument::kAfterDisplayTimerName), 0.05, kMediaClockCue); }
    // Made and displayed, the log emptied.
    SignInScreen* Displayed(std::optional<ScreenContext> from = std::nullopt) {
        SignInScreen* screen = EnterSignIn(from);
        Display();
        host_.ClearLog();
        return screen;
    }

    void Press(std::string_view actor) { host_.Mouse(vardo::kMouseDown, &Actor(actor)); }
    void Release(std::string_view actor) { host_.Mouse(vardo::kMouseUp, &Actor(actor)); }
    void Key(uint16_t key, std::string_view taken_by = {}) {
        host_.Key(vardo::kKeyDown, key, false, taken_by.empty() ? nullptr : &Actor(taken_by));
    }
    void SoundEnds(std::string_view sound) { host_.SendActorEvent(Actor(sound), kSoundEnded); }
    void SoundFails(std::string_view sound) { host_.SendActorEvent(Actor(sound), kSoundFailedToStart); }
    void SpriteEnds(std::string_view sprite) { host_.SendActorEvent(Actor(sprite), kSpriteSegmentEnded); }

    // The lines of the log that play sounds or switch screens.
    static Lines Heard(const Lines& log) {
        Lines heard;
        for (const std::string& line : log) {
            if ((line.rfind("snd_", 0) == 0 && line.find(": 206()") != std::string::npos) ||
                line.rfind("document: 2", 0) == 0) {
                heard.push_back(line);
            }
        }
        return heard;
    }
    static bool Has(const Lines& log, const std::string& line) {
        return std::find(log.begin(), log.end(), line) != log.end();
    }

    TitleTestHost host_;
    // After the host's own, so the user's files go here.
    TempRoot root_;
    World world_;
    ScreenFactory factory_;
    RootDocument document_{factory_};
};

// Where the sign-in starts, whether it greets, and whose INFO it reads.
TEST_F(SignInScreenTest, StartsOnTheSlotItsCallerLeftAndGreetsOnlyANewArrival) {
    struct Row {
        const char* what;
        std::optional<std::string> names;
        // The slot whose folder holds an INFO (-1: none), with points of
        // ten more than its number.
        int info_slot;
        // The document's player before the screen, and the screen before.
        int16_t signed_in;
        std::optional<ScreenContext> from;
        int16_t selected;
        bool greets;
        // The points of the INFO read (0: none read).
        int16_t points;
    };
    const std::string all_ten = NamesWith({{0, "a"}, {1, "b"}, {2, "c"}, {3, "d"}, {4, "e"}, {5, "f"}, {6, "g"},
                                           {7, "h"}, {8, "i"}, {9, "j"}});
    const Row rows[] = {
        {"the first start", std::nullopt, -1, -1, std::nullopt, 0, true, 0},
        {"two names: the first free slot", NamesWith({{0, "Ana"}, {1, "Bo"}}), 0, -1, std::nullopt, 2, true, 0},
        {"ten names: no free slot", all_ten, 0, -1, std::nullopt, 0, true, 10},
        {"back from the hub", NamesWith({{0, "Ana"}, {3, "Dee"}}), 0, 3, kHub, 0, false, 10},
        {"back from the credits with an empty slot", NamesWith({{0, "Ana"}}), 0, 4, kCredits, 0, false, 10},
        // A damaged NAMES lost the name of slot 1; its INFO is still read.
        {"a free slot that holds an INFO", NamesWith({{0, "Ana"}}), 1, -1, std::nullopt, 1, true, 11},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        fs::remove_all(root_.Path() / kUserData);
        if (row.names) UserFile("NAMES", *row.names);
        if (row.info_slot >= 0) {
            UserFile("USER" + std::to_string(row.info_slot) + "/INFO", InfoWithPoints(static_cast<int16_t>(10 + row.info_slot)));
        }
        document_.current_player_slot = row.signed_in;
        document_.tile_states[1].Append(new int32_t(3));
        SignInScreen* screen = EnterSignIn(row.from);
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(document_.tile_states[1].Count(), 0) << "the player lists are emptied";
        EXPECT_EQ(screen->SelectedSlot(), row.selected);
        EXPECT_EQ(document_.player_files.PlayerFolder(), PlayerFiles::PlayerSlotFolder(row.selected));
        EXPECT_EQ(document_.current_player_slot, -1) << "the player state is reset";
        EXPECT_EQ(document_.player_files.Info().points, row.points);
        host_.ClearLog();
        Display();
        const Lines shown = host_.TakeLog();
        EXPECT_EQ(Has(shown, "snd_8xp1_Hello: 206()"), row.greets);
        EXPECT_EQ(Has(shown, "tmr_8xp1_Cursor: 206()"), !row.greets) << "the caret blinks at once";
        Leave(kSignIn);
    }
}

// What the document forgets of a player: the slot, the cars, INFO's
// counters but the own cars, the catalogues; the track list starts again.
TEST_F(SignInScreenTest, ResettingThePlayerStateForgetsThePlayer) {
    SignInScreen* screen = Displayed();
    ASSERT_NE(screen, nullptr);
    UserFile("USER5/1.map", "");
    document_.player_files.SetPlayerFolder(PlayerFiles::PlayerSlotFolder(5));
    document_.player_files.ScanTracks();
    ASSERT_EQ(document_.player_files.TrackCount(), 1);
    document_.current_player_slot = 5;
    document_.player_car.catalogue_index = 3;
    document_.second_car.catalogue_index = 4;
    document_.player_files.Info() = {.own_car_count = 2, .own_track_count = 3, .points = 4, .value = 5};
    screen->ResetPlayerState();
    EXPECT_EQ(document_.current_player_slot, -1);
    EXPECT_EQ(document_.player_car.catalogue_index, -1);
    EXPECT_EQ(document_.second_car.catalogue_index, -1);
    EXPECT_EQ(document_.player_files.Info(), (UserInfo{.own_car_count = 2}));
    EXPECT_EQ(document_.player_files.TrackCount(), 0);
    EXPECT_EQ(document_.player_files.TrackIndex(), 0);
}

// The greeting, then the prompt that suits the names, then the caret; a
// click cuts the greeting short and goes on, a key during a prompt ends it
// and goes no further.
TEST_F(SignInScreenTest, TheGreetingLeadsToThePromptAndTheCaret) {
    struct Row {
        const char* what;
        std::optional<std::string> names;
        const char* prompt;
    };
    const Row rows[] = {
        {"no names yet", std::nullopt, S::kFirstPromptName},
        {"names saved", NamesWith({{2, "Cy"}}), S::kPromptName},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        fs::remove_all(root_.Path() / kUserData);
        if (row.names) UserFile("NAMES", *row.names);
        ASSERT_NE(Displayed(), nullptr);
        SoundEnds(S::kGreetingName);
        EXPECT_EQ(host_.TakeLog(), (Lines{"snd_8xp1_Hello: 207()", std::string(row.prompt) + ": 206()"}));
        SoundEnds(row.prompt);
        EXPECT_EQ(host_.TakeLog(), (Lines{"hsp_8x00_ScreenInterruptCover: 211()", "tmr_8xp1_Cursor: 206()"}));
        Leave(kSignIn);
    }

    // During the greeting the interrupt cover is up: a key stops it and
    // reaches the screen (a space, swallowed there).
    ASSERT_NE(Displayed(), nullptr);
    Answer(RootDocument::kInterruptCoverName, method_ids::kIsMouseEnabled, true);
    Answer(S::kGreetingName, method_ids::kIsPlaying, true);
    Key(' ');
    EXPECT_EQ(host_.TakeLog(), (Lines{"hsp_8x00_ScreenInterruptCover: 371()", "snd_8xp1_Hello: 372()",
                                      "snd_8xp1_Hello: 207()", "hsp_8x00_ScreenInterruptCover: 211()"}));
    // During a prompt a key stops it and is taken.
    Answer(S::kGreetingName, method_ids::kIsPlaying, false);
    Answer(S::kFirstPromptName, method_ids::kIsPlaying, true);
    Key(259);
    EXPECT_EQ(host_.TakeLog(),
              (Lines{"hsp_8x00_ScreenInterruptCover: 371()", "snd_8xp1_Hello: 372()",
                     "snd_8xp1_JustTypeInYourName: 372()", "snd_8xp1_JustTypeInYourName: 207()",
                     "hsp_8x00_ScreenInterruptCover: 211()"}));
}

// The caret's timer ticks: on in the first half second, off in the second,
// and the timer starts again at the second's end.
TEST_F(SignInScreenTest, TheCaretBlinksOnceASecond) {
    ASSERT_NE(Displayed(kHub), nullptr);
    const struct {
        double seconds;
        Lines sent;
    } ticks[] = {
        {0.25, {"text_8xp1_Name0: 339(bool 1)"}},
        {0.5, {"text_8xp1_Name0: 339(bool 0)"}},
        {0.75, {"text_8xp1_Name0: 339(bool 0)"}},
        {1.0, {"tmr_8xp1_Cursor: 206()"}},
    };
    for (const auto& tick : ticks) {
        SCOPED_TRACE(tick.seconds);
        host_.MediaClock(Actor(S::kCaretTimerName), tick.seconds, kMediaClockCue);
        EXPECT_EQ(host_.TakeLog(), tick.sent);
    }
}

TEST_F(SignInScreenTest, ClicksOnTheNames) {
    GivenNames({{0, "Ana"}, {1, "Bo"}});
    // Pressed at the start's time plus the delay; 3,499 ms and 3,500 ms
    // as the document's clock counts them.
    const double kJustInTime = 3.4990234375;
    const double kTooLate = 3.5;

    // Returning from the hub, slot 0 (Ana) is selected.
    struct Row {
        const char* what;
        const char* first;
        double delay;
        const char* second;
        bool signs_in;
        int16_t selected;
        // The arrows pressed between the clicks.
        std::vector<uint16_t> arrows = {};
    };
    const Row rows[] = {
        {"a second click on the saved name in time", "text_8xp1_Name0", kJustInTime, "text_8xp1_Name0", true, 0},
        {"a second click too late", "text_8xp1_Name0", kTooLate, "text_8xp1_Name0", false, 0},
        {"a first click never signs in", nullptr, 0.0, "text_8xp1_Name0", false, 0},
        {"a click on another slot's text", nullptr, 0.0, "text_8xp1_Name1", false, 0},
        {"a click on another slot's hotspot", nullptr, 0.0, "hsp_8xp1_Name1", false, 1},
        {"the hotspot, then its text in time", "hsp_8xp1_Name1", 1.0, "text_8xp1_Name1", true, 1},
        // A click on the name the arrows moved to is its first.
        {"a text, the down arrow, the next text in time", "text_8xp1_Name0", 1.0, "text_8xp1_Name1", false, 1, {259}},
        {"a text, down and up, the same text in time", "text_8xp1_Name0", 1.0, "text_8xp1_Name0", false, 0, {259, 258}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        document_.current_player_slot = 0;
        SignInScreen* screen = Displayed(kHub);
        ASSERT_NE(screen, nullptr);
        if (row.first != nullptr) {
            Press(row.first);
            host_.Pass(row.delay);
            for (const uint16_t arrow : row.arrows) Key(arrow);
            host_.ClearLog();
        }
        Press(row.second);
        Lines expected;
        if (row.signs_in) expected.push_back(SwitchTo(kHub));
        expected.push_back("snd_8xp1_NameClick: 206()");
        EXPECT_EQ(Heard(host_.TakeLog()), expected);
        EXPECT_EQ(screen->SelectedSlot(), row.selected);
        EXPECT_EQ(document_.current_player_slot, row.signs_in ? row.selected : -1);
        Leave(kSignIn);
    }
}

// A saved name whose text was emptied since is no name to sign in with,
// however quick the second click.
TEST_F(SignInScreenTest, ASecondClickOnANameEmptiedSinceOnlyClicks) {
    GivenNames({{0, "Ana"}});
    document_.current_player_slot = 0;
    SignInScreen* screen = Displayed(kHub);
    ASSERT_NE(screen, nullptr);
    Typed(0, "");
    Press(S::NameTextName(0));
    host_.Pass(1.0);
    host_.ClearLog();
    Press(S::NameTextName(0));
    EXPECT_EQ(Heard(host_.TakeLog()), Lines{"snd_8xp1_NameClick: 206()"});
    EXPECT_EQ(document_.current_player_slot, -1);
}

// A click on another slot's hotspot keeps the points of the player
// selected before when that slot is used.
TEST_F(SignInScreenTest, AClickOnAnotherSlotsHotspotWritesTheUsedPlayersInfo) {
    UserFile("NAMES", NamesWith({{0, "Ana"}}));
    for (const bool used : {true, false}) {
        SCOPED_TRACE(used ? "from a used slot" : "from a free slot");
        fs::remove_all(UserPath("USER0"));
        fs::remove_all(UserPath("USER1"));
        fs::create_directories(UserPath("USER0"));
        fs::create_directories(UserPath("USER1"));
        // Slot 0 for a player back from the hub, or the first free slot, 1.
        document_.current_player_slot = used ? 0 : -1;
        SignInScreen* screen = Displayed(used ? std::optional(kHub) : std::nullopt);
        ASSERT_NE(screen, nullptr);
        const int16_t before = screen->SelectedSlot();
        document_.player_files.Info().points = 7;
        Press(S::NameHotspotName(2));
        EXPECT_EQ(screen->SelectedSlot(), 2);
        EXPECT_EQ(fs::exists(UserPath("USER" + std::to_string(before) + "/INFO")), used);
        if (used) EXPECT_EQ(UserFileText("USER0/INFO"), InfoWithPoints(7));
        Leave(kSignIn);
    }
}

TEST_F(SignInScreenTest, Keys) {
    const std::string ask = "hsp_8x00_ScreenInterruptCover: 371()";
    struct Row {
        const char* what;
        int16_t from_slot;  // selected by its hotspot first
        uint16_t key;
        const char* text;  // what the selected text holds
        bool accepted;     // the text takes the key
        Lines heard;
        int16_t selected;
        bool name_typed;
    };
    const Row rows[] = {
        {"up from slot 0", 0, 258, "", false, {"snd_8xp1_NameClick: 206()"}, 9, false},
        {"down from slot 9", 9, 259, "", false, {"snd_8xp1_NameClick: 206()"}, 0, false},
        {"up from slot 5", 5, 258, "", false, {"snd_8xp1_NameClick: 206()"}, 4, false},
        {"space is swallowed", 0, ' ', "Ana", true, {}, 0, false},
        {"Escape is swallowed", 0, 27, "Ana", false, {}, 0, false},
        {"Enter on an empty text", 0, 13, "", false, {}, 0, false},
        {"Enter on a name", 0, 13, "Ana", false, {"snd_8xp1_Flag: 206()"}, 0, false},
        {"a character the text takes", 0, 'a', "a", true, {}, 0, true},
        {"a character the text refuses", 0, 1, "", false, {}, 0, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        SignInScreen* screen = Displayed(kHub);
        ASSERT_NE(screen, nullptr);
        if (row.from_slot != 0) Press(S::NameHotspotName(row.from_slot));
        Typed(row.from_slot, row.text);
        Answer(S::NameTextName(row.from_slot), method_ids::kTextIsCharacterAccepted, row.accepted);
        document_.name_typed = false;
        host_.ClearLog();
        Key(row.key, row.accepted ? S::NameTextName(row.from_slot) : std::string());
        const Lines sent = host_.TakeLog();
        EXPECT_EQ(sent.front(), ask);
        EXPECT_EQ(Heard(sent), row.heard);
        if (row.key == ' ' || row.key == 27) EXPECT_EQ(sent, Lines{ask}) << "nothing but the cover's question";
        EXPECT_EQ(screen->SelectedSlot(), row.selected);
        EXPECT_EQ(document_.name_typed, row.name_typed);
        Leave(kSignIn);
    }
}

// Enter on a name starts the flag; the flag sound's end writes NAMES with
// every text, makes the ten folders and signs the slot in.
TEST_F(SignInScreenTest, EnterSignsInAtTheFlagSoundsEnd) {
    SignInScreen* screen = Displayed();
    ASSERT_NE(screen, nullptr);
    Typed(0, "Ana");
    Typed(4, "Dee");
    Key(13);
    const Lines flag = host_.TakeLog();
    for (const char* line : {"mov_8xp1_flagHlite: 207()", "mov_8xp1_flagHlite: 203()", "snd_8xp1_Flag: 206()",
                             "mov_8xp1_greenFlag: 202()", "mov_8xp1_greenFlag: 206()",
                             "hsp_8x00_ScreenInterruptCover: 210()", "hsp_8x00_KeyboardAndScreenCover: 210()"}) {
        EXPECT_TRUE(Has(flag, line)) << line;
    }
    EXPECT_FALSE(fs::exists(UserPath("NAMES")));
    SoundEnds(S::kFlagSoundName);
    EXPECT_EQ(Heard(host_.TakeLog()), Lines{SwitchTo(kHub)});
    EXPECT_EQ(UserFileText("NAMES"), NamesWith({{0, "Ana"}, {4, "Dee"}}));
    for (int slot = 0; slot < S::kSlots; ++slot) EXPECT_TRUE(fs::is_directory(UserPath("USER" + std::to_string(slot))));
    EXPECT_EQ(document_.current_player_slot, 0);
    EXPECT_EQ(document_.current_player_name, "Ana");
    EXPECT_EQ(document_.player_files.PlayerFolder(), PlayerFiles::PlayerSlotFolder(0));
}

// With the sound channel taken no sound starts: each failure moves the
// screen on as the sound's end does, so the player can still sign in.
TEST_F(SignInScreenTest, SoundsThatCannotStartDoNotHoldTheSignInUp) {
    SignInScreen* screen = Displayed();
    ASSERT_NE(screen, nullptr);
    SoundFails(S::kGreetingName);
    EXPECT_EQ(host_.TakeLog(), (Lines{"snd_8xp1_Hello: 207()", std::string(S::kFirstPromptName) + ": 206()"}));
    SoundFails(S::kFirstPromptName);
    EXPECT_EQ(host_.TakeLog(), (Lines{"hsp_8x00_ScreenInterruptCover: 211()", "tmr_8xp1_Cursor: 206()"}));
    Typed(0, "Ana");
    Key(13);
    host_.ClearLog();
    SoundFails(S::kFlagSoundName);
    EXPECT_EQ(Heard(host_.TakeLog()), Lines{SwitchTo(kHub)});
}

// A text that holds what would break the file is written clean, and shows
// what was written.
TEST_F(SignInScreenTest, ANameIsWrittenAsStoredAndTheSlotShowsIt) {
    SignInScreen* screen = Displayed();
    ASSERT_NE(screen, nullptr);
    Typed(0, "An\na");
    screen->WriteNames();
    EXPECT_EQ(UserFileText("NAMES"), NamesWith({{0, "Ana"}}));
    EXPECT_TRUE(Has(host_.TakeLog(), "text_8xp1_Name0: 291(str Ana)"));
}

// A NAMES that cannot be read shows free slots and is never written over.
TEST_F(SignInScreenTest, ANamesFileThatCannotBeReadIsLeftAsItIs) {
    fs::create_directories(UserPath("NAMES"));
    fs::create_directories(UserPath("USER3"));
    UserFile("USER3/INFO", InfoWithPoints(30));
    testing::internal::CaptureStderr();
    SignInScreen* screen = Displayed();
    const std::string said = testing::internal::GetCapturedStderr();
    ASSERT_NE(screen, nullptr);
    EXPECT_NE(said.find("NAMES"), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_TRUE(screen->KeepsNamesFile());
    EXPECT_EQ(screen->SelectedSlot(), 0);
    EXPECT_EQ(screen->NameCount(), 0);

    Press(S::NameHotspotName(3));
    EXPECT_EQ(document_.player_files.Info().points, 30) << "the lost player's INFO is read";
    Typed(3, "Cy");
    SoundEnds(S::kFlagSoundName);
    EXPECT_EQ(Heard(host_.TakeLog()).back(), SwitchTo(kHub));
    EXPECT_TRUE(fs::is_directory(UserPath("NAMES")));
    EXPECT_TRUE(fs::is_directory(UserPath("USER9")));
}

TEST_F(SignInScreenTest, TheGreenFlagOnAnEmptySlotDoesNothing) {
    ASSERT_NE(Displayed(), nullptr);
    Typed(0, "");
    Press(S::kFlagHotspotName);
    EXPECT_EQ(host_.TakeLog(), (Lines{"text_8xp1_Name0: 290(float 0)"}));
    Typed(0, "Ana");
    Press(S::kFlagHotspotName);
    const Lines sent = host_.TakeLog();
    EXPECT_TRUE(Has(sent, "mov_8xp1_greenFlag: 206()"));
    EXPECT_EQ(Heard(sent), Lines{"snd_8xp1_Flag: 206()"});
}

TEST_F(SignInScreenTest, Erasing) {
    UserFile("NAMES", NamesWith({{0, "Ana"}}));
    // A slot typed into but never saved: cleared, and no question.
    SignInScreen* screen = Displayed();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->SelectedSlot(), 1);
    Typed(1, "Bob");
    Press(S::kEraseHotspotName);
    EXPECT_EQ(host_.TakeLog(), (Lines{"text_8xp1_Name1: 291(str )", "hsp_8x00_screenCover: 210()",
                                      "snd_8x00_okClick: 206()", "mov_8xp1_delete: 206()"}));
    SpriteEnds(S::kEraseMovieName);
    EXPECT_EQ(host_.TakeLog(), (Lines{"hsp_8x00_screenCover: 211()", "mov_8xp1_delete: 219()"}));
    Leave(kSignIn);
    Typed(1, "");

    // A used slot gets the question.
    document_.current_player_slot = 0;
    screen = Displayed(kHub);
    ASSERT_EQ(screen->SelectedSlot(), 0);
    Press(S::kEraseHotspotName);
    host_.ClearLog();
    SpriteEnds(S::kEraseMovieName);
    EXPECT_EQ(host_.TakeLog(),
              (Lines{"hsp_8x00_screenCover: 211()", "mov_8xp1_delete: 219()", "img_8xp1_confirmBackground: 202()",
                     "img_8xp1_ok: 202()", "img_8xp1_ok: 210()", "img_8xp1_noWay: 202()", "img_8xp1_noWay: 210()",
                     "snd_8xp1_AreYouSure: 206()", "hsp_8xp1_ScreenCover: 210()"}));
    EXPECT_EQ(screen->Panel(), SignInScreen::PanelMode::kErase);

    // No: the panel goes, and the player stays.
    Press(S::kNoButtonName);
    EXPECT_EQ(host_.TakeLog(),
              (Lines{"hsp_8x00_screenCover: 210()", "snd_8xp1_AreYouSure: 207()", "snd_8x00_okClick: 206()",
                     "img_8xp1gg011all_okayHigh: 203()", "img_8xp1gg010all_NoWayHigh: 203()",
                     "img_8xp1gg014all_creditsHigh: 203()", "img_8xp1_noWay: 203()", "img_8xp1_noWay: 211()",
                     "mov_8xp1_noWay: 202()", "mov_8xp1_noWay: 206()"}));
    SpriteEnds(S::kNoMovieName);
    const Lines hidden = {"img_8xp1_confirmBackground: 203()",  "img_8xp1gg011all_okayHigh: 203()",
                          "img_8xp1gg010all_NoWayHigh: 203()",  "img_8xp1gg014all_creditsHigh: 203()",
                          "img_8xp1_ok: 203()",                 "img_8xp1_ok: 211()",
                          "img_8xp1_noWay: 203()",              "img_8xp1_noWay: 211()",
                          "mov_8xp1_ok: 219()",                 "mov_8xp1_ok: 203()",
                          "mov_8xp1_noWay: 219()",              "mov_8xp1_noWay: 203()",
                          "hsp_8xp1_ScreenCover: 211()",        "hsp_8x00_screenCover: 211()"};
    EXPECT_EQ(host_.TakeLog(), hidden);
    EXPECT_TRUE(screen->IsUsed(0));

    // Yes: the panel goes and the player with it.
    Press(S::kEraseHotspotName);
    SpriteEnds(S::kEraseMovieName);
    Press(S::kYesButtonName);
    host_.ClearLog();
    SpriteEnds(S::kYesMovieName);
    const Lines erased = host_.TakeLog();
    EXPECT_TRUE(std::search(erased.begin(), erased.end(), hidden.begin(), hidden.end()) == erased.begin());
    EXPECT_TRUE(Has(erased, "text_8xp1_Name0: 291(str )"));
    EXPECT_FALSE(screen->IsUsed(0));
    EXPECT_EQ(UserFileText("NAMES"), NamesWith({}));
}

// While a question is up, and while its yes or no runs, the arrows and
// Enter do nothing: a yes must erase the player it was asked about, and
// never sign in a player it erased. Once the panel goes they act again.
TEST_F(SignInScreenTest, TheQuestionPanelHoldsTheSelection) {
    struct Row {
        const char* what;
        bool quit;
        const char* answer;  // pressed before the key; none: the panel as shown
        uint16_t key;
    };
    const Row rows[] = {
        {"down on the erase question", false, nullptr, 259},
        {"up on the erase question", false, nullptr, 258},
        {"Enter on the erase question", false, nullptr, 13},
        {"down while the erase's yes runs", false, S::kYesButtonName, 259},
        {"Enter while the erase's yes runs", false, S::kYesButtonName, 13},
        {"down on the quit question", true, nullptr, 259},
        {"Enter while the quit's yes runs", true, S::kYesButtonName, 13},
    };
    GivenNames({{0, "Ana"}, {1, "Bo"}});
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        document_.current_player_slot = 0;
        SignInScreen* screen = Displayed(kHub);
        ASSERT_NE(screen, nullptr);
        if (row.quit) {
            Press(S::kQuitHotspotName);
        } else {
            Press(S::kEraseHotspotName);
            SpriteEnds(S::kEraseMovieName);
        }
        if (row.answer != nullptr) Press(row.answer);
        host_.ClearLog();
        Key(row.key);
        EXPECT_EQ(Heard(host_.TakeLog()), Lines{});
        EXPECT_EQ(screen->SelectedSlot(), 0);
        Leave(kSignIn);
    }

    // No: the panel goes, and the arrows move again.
    document_.current_player_slot = 0;
    SignInScreen* screen = Displayed(kHub);
    ASSERT_NE(screen, nullptr);
    Press(S::kEraseHotspotName);
    SpriteEnds(S::kEraseMovieName);
    Press(S::kNoButtonName);
    SpriteEnds(S::kNoMovieName);
    Key(259);
    EXPECT_EQ(screen->SelectedSlot(), 1);
}

TEST_F(SignInScreenTest, QuittingAsksThenSaysGoodbyeAndEndsTheTitle) {
    SignInScreen* screen = Displayed();
    ASSERT_NE(screen, nullptr);
    Press(S::kQuitHotspotName);
    EXPECT_EQ(host_.TakeLog(),
              (Lines{"snd_8x00_okClick: 206()", "mov_8xp1_quit: 202()", "mov_8xp1_quit: 206()",
                     "img_8xp1_confirmBackground: 202()", "img_8xp1_ok: 202()", "img_8xp1_ok: 210()",
                     "img_8xp1_noWay: 202()", "img_8xp1_noWay: 210()", "img_8xp1_credits: 202()",
                     "hsp_8xp1_credits: 210()", "hsp_8xp1_ScreenCover: 210()", "snd_8xp1_Hello: 207()",
                     "snd_8x00_AreYouSureGottaGo: 206()"}));
    EXPECT_EQ(screen->Panel(), SignInScreen::PanelMode::kQuit);
    Press(S::kYesButtonName);
    host_.ClearLog();
    SpriteEnds(S::kYesMovieName);
    EXPECT_EQ(host_.TakeLog(), (Lines{"hsp_8x00_KeyboardAndScreenCover: 210()", "snd_8x00_YouDidAGreat: 206()"}));
    SoundEnds(S::kFarewellName);
    const Lines ended = host_.TakeLog();
    ASSERT_FALSE(ended.empty());
    EXPECT_TRUE(Has(ended, "built-in 13(ptok 300, time 0.5, float 1, float 254)")) << "the fade out";
    EXPECT_EQ(ended.back(), "document: 217()");
    EXPECT_EQ(document_.KeyboardCover(), nullptr) << "the document's proxies are released first";
}

// The credits button of the quit panel: the pressed picture while the
// button is down, then the credits with the selected slot signed in, even
// an empty one.
TEST_F(SignInScreenTest, TheCreditsButtonLeadsToTheCredits) {
    SignInScreen* screen = Displayed();
    ASSERT_NE(screen, nullptr);
    Press(S::kQuitHotspotName);
    host_.ClearLog();
    Press(S::kCreditsHotspotName);
    EXPECT_EQ(host_.TakeLog(),
              (Lines{"hsp_8x00_screenCover: 210()", "snd_8x00_AreYouSureGottaGo: 207()", "snd_8x00_okClick: 206()",
                     "img_8xp1_credits: 203()", "img_8xp1_creditsDepressed: 202()"}));
    Release(S::kCreditsHotspotName);
    EXPECT_EQ(Heard(host_.TakeLog()), Lines{SwitchTo(kCredits)});
    EXPECT_EQ(document_.current_player_slot, 0);
    EXPECT_EQ(document_.current_player_name, "");
}

// The sign-in over texts that keep their text, for what it writes.
class SignInFilesTest : public SignInScreenTest {
protected:
    SignInFilesTest() : SignInScreenTest(true) {}
};

// Erasing player 2 over awards of players 2 and 12.
TEST_F(SignInFilesTest, DeletingAPlayerEmptiesItsFolderNameAndAwards) {
    UserFile("NAMES", NamesWith({{0, "Ana"}, {2, "Cy"}}));
    UserFile("USER2/INFO", InfoWithPoints(5));
    UserFile("USER2/1.car", "car");
    UserFile("USER2/1/1.001", "picture");
    UserFile("Awards.ini",
             "[Top10]\n"
             "0T=90\n0N=Cy\n0U=2\n"
             "1T=80\n1N=Ana\n1U=0\n"
             "2T=70\n2N=Cy\n2U=2\n"
             "3T=60\n3N=Lu\n3U=12\n"
             "4T=50\n4N=SUZY\n4U=-1\n"
             "5T=45\n5N=Cy\n5U=2\n"
             "6T=40\n6N=MIKO\n6U=-1\n"
             "7T=35\n7N=LUG\n7U=-1\n"
             "8T=30\n8N=ROSE\n8U=-1\n"
             "9T=25\n9N=RUSTY\n9U=-1\n"
             "[FF]\nT=500\nN=Cy\nU=2\n"
             "[FAS]\nT=60\nN=Cy\nU=2\n"
             "[LR]\nT=4000\nN=Lu\nU=12\n"
             "[MC]\nC=12\nN=Cy\nU=2\n"
             "[PW]\nN=Cy\nU=2\n");
    SignInScreen* screen = Displayed();
    ASSERT_NE(screen, nullptr);
    Press(S::NameHotspotName(2));
    ASSERT_EQ(screen->SelectedSlot(), 2);
    screen->DeletePlayer();

    EXPECT_TRUE(fs::is_directory(UserPath("USER2")));
    EXPECT_TRUE(fs::is_empty(UserPath("USER2")));
    EXPECT_EQ(UserFileText("NAMES"), NamesWith({{0, "Ana"}}));
    EXPECT_FALSE(screen->IsUsed(2));

    IniFile ini(TitleFolderPath(kAwardsFileName).View());
    const auto value = [&ini](const char* section, const std::string& key) {
        ini.SelectSection(section);
        std::string text;
        return ini.GetValue(key, text, "") ? text : std::string("(none)");
    };
    const char* expected_rows[][3] = {
        {"80", "Ana", "0"},    {"60", "Lu", "12"},    {"50", "SUZY", "-1"}, {"40", "MIKO", "-1"}, {"35", "LUG", "-1"},
        {"30", "ROSE", "-1"},  {"25", "RUSTY", "-1"}, {"5", "POPS", "-1"},  {"5", "POPS", "-1"},  {"5", "POPS", "-1"},
    };
    for (int r = 0; r < 10; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(value("Top10", std::to_string(r) + "T"), expected_rows[r][0]);
        EXPECT_EQ(value("Top10", std::to_string(r) + "N"), expected_rows[r][1]);
        EXPECT_EQ(value("Top10", std::to_string(r) + "U"), expected_rows[r][2]);
    }
    const std::pair<const char*, const char*> cleared[] = {{"FF", "T"}, {"FF", "N"}, {"FF", "U"},  {"FAS", "T"},
                                                           {"FAS", "N"}, {"FAS", "U"}, {"MC", "C"}, {"MC", "N"},
                                                           {"MC", "U"},  {"PW", "N"},  {"PW", "U"}};
    for (const auto& [section, key] : cleared) {
        EXPECT_EQ(value(section, key), "(none)") << section << " " << key;
    }
    EXPECT_EQ(value("LR", "T"), "4000") << "the record of slot 12 stays";
    EXPECT_EQ(value("LR", "U"), "12");
}

TEST_F(SignInFilesTest, DeletingAPlayerWithoutAwardsWritesTheDefaultsFirst) {
    UserFile("NAMES", NamesWith({{0, "Ana"}}));
    SignInScreen* screen = Displayed();
    ASSERT_NE(screen, nullptr);
    ASSERT_FALSE(fs::exists(UserPath("Awards.ini")));
    screen->DeletePlayer();
    IniFile ini(TitleFolderPath(kAwardsFileName).View());
    ini.SelectSection("Top10");
    std::string text;
    EXPECT_TRUE(ini.GetValue("0N", text, ""));
    EXPECT_EQ(text, "VARDO JOE");
    ini.SelectSection("PW");
    EXPECT_TRUE(ini.GetValue("N", text, ""));
    EXPECT_EQ(text, "GRAMMY");
}

}  // namespace
}  // namespace vardo
