// The hub on the title test host: what the narrator says on arrival and
// which picture it rests on, one table of what the screen's media and timers
// make it send, the click callbacks, the blink after help, the spoken
// names' companion, the blimp's bobbing, and what the hub sets while it
// lives.
#include "title/screens/hub/hub_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/actors/media/media_clock_hook.h"
#include "engine/runtime/core/chance_generator.h"
#include "engine/runtime/events/events.h"
#include "engine/runtime/title/context_manager.h"
#include "tests/support/root_actors.h"
#include "tests/support/title_test_host.h"
#include "tests/support/screen_contexts.h"
#include "title/framework/base/method_ids.h"
#include "title/framework/proxies/cycle_timer.h"
#include "title/framework/scene/button.h"
#include "title/framework/scene/button_group.h"
#include "title/framework/screens/root_document.h"
#include "title/framework/screens/screen_factory.h"
#include "title/screens/hub/hub_screens.h"
#include "title/screens/hub/interstitial_screen.h"

namespace vardo {
namespace {

using test_support::HostActor;
using test_support::Lines;
using test_support::TitleTestHost;
using H = HubScreen;

using test_support::ScreenContext;
using test_support::SwitchTo;
// Id and actor name of each context used here. World declares the first four as screens, since
// tests enter or leave them, and the last four as bare contexts, since they appear here just as
// targets of a switch.
constexpr ScreenContext kSignIn{34, "scr_8xp1"};
constexpr ScreenContext kHub{35, "scr_8xn1"};
constexpr ScreenContext kRace{36, "scr_8x10"};
constexpr ScreenContext kInterlude{37, "scr_8x50"};
constexpr ScreenContext kLoadTrack{38, "scr_8x11"};
constexpr ScreenContext kRaceSetup{39, "scr_8x12"};
constexpr ScreenContext kGarage{40, "scr_8x21"};
constexpr ScreenContext kTrophyRoom{41, "scr_8x40"};


// Every asset the hub binds.
std::vector<std::string> HubAssets() {
    std::vector<std::string> names = {
        H::kBackgroundName,     H::kOpening1Name,      H::kOpening2Name,      H::kThanks1Name,
        H::kThanks2Name,        H::kLayoutMovieName,   H::kIdleSpriteName,    H::kRecurrentTimerName,
        H::kBlimpTimerName,     H::kBlimpImageName,    H::kPressImageName,    H::kNarrationName,
        H::kAmbientFirstName,   H::kAmbientSecondName, H::kBlimpRemarkName,   H::kCloseFinishName,
        H::kClearFinishName,    H::kUnplayedRemarkName,
    };
    // The name arrays are appended whole, so a movie added to one of them in the hub's header is
    // declared on the host without a change here.
    names.insert(names.end(), H::kRecordMovieNames.begin(), H::kRecordMovieNames.end());
    names.insert(names.end(), H::kCharacterMovieNames.begin(), H::kCharacterMovieNames.end());
    names.insert(names.end(), H::kIdleMovieNames.begin(), H::kIdleMovieNames.end());
    for (const H::MemberNames& member : H::kMembers) {
        for (const char* name : {member.hotspot, member.rollover, member.first_speech, member.later_speech}) {
            // A member may lack a hotspot, a rollover or a speech. Its null entry must be skipped,
            // because building a std::string from a null pointer is undefined.
            if (name != nullptr) names.push_back(name);
        }
    }
    return names;
}

// Builds one log line as the host writes it, the actor's name and then the numbered call:
// Line("a", "206()") gives "a: 206()". In the expectations below 202 shows, 203 hides, 206 plays
// or starts, 207 stops, and 210 and 211 turn an actor on and off.
std::string Line(std::string_view actor, const char* call) { return std::string(actor) + ": " + call; }

class HubScreenTest : public ::testing::Test {
protected:
    // Does its work in the constructor, so that as a member placed between host_ and document_ it
    // fills the host before the document is built on it.
    struct World {
        explicit World(TitleTestHost& host) {
            test_support::DeclareRootActors(host);
            for (const ScreenContext& screen : {kSignIn, kHub, kRace, kInterlude}) {
                host.DeclareScreen(screen.id, screen.name);
            }
            for (const ScreenContext& context : {kLoadTrack, kRaceSetup, kGarage, kTrophyRoom}) {
                host.DeclareContext(context.id, context.name);
            }
            for (const std::string& name : HubAssets()) host.AddActor(name, kHub.id);
            // The buttons take the mouse.
            for (const H::MemberNames& member : H::kMembers) {
                // A member without a hotspot has no actor to answer for.
                if (member.hotspot == nullptr) continue;
                host.Answer(member.hotspot, method_ids::kIsMouseEnabled, ScriptValue::OfBool(1));
            }
            // Return and help are named by the screen base and not by kMembers, so the loop above
            // misses them.
            for (const char* name : {ScreenBase::kReturnButtonName, ScreenBase::kHelpButtonName}) {
                host.Answer(name, method_ids::kIsMouseEnabled, ScriptValue::OfBool(1));
            }
        }
    };

    // Registers after document_ has been built, which works because the document is given factory_
    // itself and no screen has been entered yet. The maker captures this for chance_, so it must
    // not outlive the fixture.
    HubScreenTest() {
        // The hub alone, with the test's chance draws; the other screens
        // stand in.
        factory_.Register(H::kScreenName,
                          [this](RootDocument& document) { return MakeScreenOrNone<HubScreen>(document, chance_); });
        // Drops what building the document sent, so that a test's first look at the log starts
        // empty.
        host_.ClearLog();
    }

    // The name must be one that World declared, since the lookup's result is dereferenced
    // unchecked.
    HostActor& Actor(std::string_view name) { return *host_.FindActor(name); }
    void Enter(const ScreenContext& context) { host_.SendActorEvent(Actor(context.name), kContextEntered); }
    void Leave(const ScreenContext& context) { host_.SendActorEvent(Actor(context.name), kContextLeft); }
    // The hub made, coming from the screen given (none: from the boot).
    HubScreen* EnterHub(std::optional<ScreenContext> from = std::nullopt) {
        // The earlier screen is entered and left first, so that the document has it as the screen
        // the hub is reached from. The arrival clip and the narrator's picture both depend on it.
        if (from) {
            Enter(*from);
            Leave(*from);
        }
        Enter(kHub);
        // Gives null when the current screen is missing or is of another type, so callers assert
        // on the result before they use it.
        return dynamic_cast<HubScreen*>(document_.CurrentScreen());
    }
    // Cues the after-display timer by hand. Entering the hub makes it, but the arrival clip waits
    // for this cue, so a test that needs the narrator speaking must call both, in that order.
    void Display() { host_.MediaClock(Actor(RootDocument::kAfterDisplayTimerName), 0.05, kMediaClockCue); }
    // Made and displayed with nothing to say on arrival, the log emptied.
    HubScreen* Resting() {
        // Has to be set before the hub is entered, or one of the openings would play. The race
        // fields are left as they are: a test that wants other values for them sets them before
        // calling this.
        document_.hub_intro_played = true;
        HubScreen* hub = EnterHub();
        Display();
        host_.ClearLog();
        return hub;
    }
    void Press(std::string_view actor) { host_.Mouse(vardo::kMouseDown, &Actor(actor)); }
    void Ends(std::string_view actor, uint32_t event) { host_.SendActorEvent(Actor(actor), event); }
    void BlimpAt(int32_t y) { host_.Answer(H::kBlimpImageName, method_ids::kGetY, ScriptValue::OfFloat(y)); }
    // The height the blimp was moved to last.
    int32_t LastBlimpMove() const {
        // Argument 0 is x and argument 1 is y. With no move logged the result is INT32_MIN, a
        // height no row expects, so a missing move fails the comparison instead of passing for 0.
        const test_support::RecordedCall* move = host_.LastCall(H::kBlimpImageName, method_ids::kMoveTo);
        return move != nullptr ? static_cast<int32_t>(move->arguments.at(1).GetFloat()) : INT32_MIN;
    }

    // The log without the buttons' questions whether they take the mouse
    // and the cursor's place the interrupt cover keeps.
    Lines Sent() {
        Lines sent;
        // Taking the log empties it, so a second call returns just what was sent in between. A
        // test that checks several lines of one step must keep the result in a variable.
        for (std::string& line : host_.TakeLog()) {
            // 371 is the mouse question. Both kinds of line would otherwise turn up in the exact
            // comparisons without telling anything about the hub.
            if (line.ends_with(": 371()") || line.starts_with(ScreenBase::kDragItemName)) continue;
            sent.push_back(std::move(line));
        }
        return sent;
    }
    // Matches a whole line, not a part of one, so the call's arguments have to be written out too.
    static bool Has(const Lines& log, const std::string& line) {
        return std::find(log.begin(), log.end(), line) != log.end();
    }

    // The order of these members matters. They are built from top to bottom, host, actors, chance,
    // factory, document, each ready for the ones after it, and destroyed in reverse, so the
    // document goes before the chance generator and the factory its screens were made with.
    TitleTestHost host_;
    World world_{host_};
    ChanceGenerator chance_{7};
    ScreenFactory factory_;
    RootDocument document_{factory_};
};

const std::string kCoverOn = Line(RootDocument::kInterruptCoverName, "210()");
const std::string kCoverOff = Line(RootDocument::kInterruptCoverName, "211()");
// The recurrent timer is stopped and then started, so its wait begins afresh. This pair marks the
// narrator going back to his idle movies.
const Lines kIdleRestart = {Line(H::kRecurrentTimerName, "207()"), Line(H::kRecurrentTimerName, "206()")};

// Keeps the order of the parts, which counts because the logs are compared as whole sequences.
Lines Concat(std::initializer_list<Lines> parts) {
    Lines all;
    for (const Lines& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

TEST_F(HubScreenTest, EachNameBuildsItsScreen) {
    // The fixture registered the hub alone, with a maker of its own. This runs the title's
    // registration, which the interlude screen needs in order to be made at all.
    RegisterHubScreens(factory_);
    // The pairs hold pointers because std::type_info cannot be copied.
    for (const auto& [context, type] :
         {std::pair{kHub, &typeid(HubScreen)}, std::pair{kInterlude, &typeid(InterstitialScreen)}}) {
        SCOPED_TRACE(context.name);
        Enter(context);
        ASSERT_NE(document_.CurrentScreen(), nullptr);
        // Dereferencing makes typeid give the dynamic type, and a null pointer here would throw,
        // hence the assertion before it. The match is exact: a class derived from the expected one
        // would fail.
        EXPECT_EQ(typeid(*document_.CurrentScreen()), *type);
        Leave(context);
    }
}

// What the narrator says on arrival, and what it leaves set: the flags
// before, the screen before, the race's outcome and record.
TEST_F(HubScreenTest, TheArrivalClip) {
    struct Row {
        const char* what;
        bool name_typed;
        bool intro_played;
        std::optional<ScreenContext> from;
        bool race_exited;
        // Goes into margin_class, while kind goes into the award's kind. In the rows an outcome of
        // 1 brings the close remark and 2 the clear one, when no left race comes first.
        int32_t outcome;
        int32_t kind;
        Lines sent;
        bool race_exited_after;
    };
    const std::string opening1 = H::kOpening1Name, opening2 = H::kOpening2Name;
    const Lines new_player = {Line(opening1, "202()"), Line(opening1, "206()"), kCoverOn};
    // The second opening is expected to be shown twice. The lists are compared line by line, so
    // dropping either call in the hub fails this row.
    const Lines returning = {Line(opening1, "203()"), Line(opening2, "202()"), Line(opening2, "202()"),
                             Line(opening2, "206()"), kCoverOn};
    const auto thanks = [](const char* movie) { return Lines{Line(movie, "202()"), Line(movie, "206()"), kCoverOn}; };
    // A remark is sound alone, so the resting picture is shown with it, after the cover goes on.
    // The idle timer is not restarted here; that is left to the clip's end.
    const auto remark = [&opening1](const char* sound) {
        return Lines{Line(sound, "206()"), kCoverOn, Line(opening1, "202()")};
    };
    // The rows fix an order of precedence: an unplayed intro, then the thanks for a left race,
    // then a remark on the finish. In the third row the intro wins although the race was left with
    // kind 1, and race_exited stays true, so the thanks are still owed. With the intro played, the
    // same race and kind 0 give the plain thanks and clear the flag.
    const Row rows[] = {
        {"a new name's first hub", true, false, kSignIn, false, 0, 0, new_player, false},
        {"a returning player's first hub", false, false, kSignIn, false, 0, 0, returning, false},
        {"the intro before the race's thanks", true, false, kRace, true, 1, 1, new_player, true},
        {"the returning intro after the interlude", false, false, kInterlude, true, 2, 6, returning, true},
        // A second new name in the run: no intro, the idle movies.
        {"a second new name", true, true, kSignIn, false, 0, 0, kIdleRestart, false},
        {"from elsewhere the race exit waits", false, true, kSignIn, true, 2, 1, kIdleRestart, true},
        {"from the race, no record", false, true, kRace, true, 1, 0, thanks(H::kThanks1Name), false},
        {"from the race, a win", false, true, kRace, true, 3, 6, thanks(H::kThanks1Name), false},
        // Back from a race through the interlude with a top-ten time.
        {"from the interlude, a record", false, true, kInterlude, true, 1, 1, thanks(H::kThanks2Name), false},
        {"a new name back from the race", true, true, kRace, true, 2, 1, thanks(H::kThanks2Name), false},
        {"a close finish", false, true, kRace, false, 1, 0, remark(H::kCloseFinishName), false},
        {"a clear finish", false, true, kInterlude, false, 2, 1, remark(H::kClearFinishName), false},
        // The idle movies wait for the next clip's end.
        {"no race yet", false, true, kRace, false, 0, 0, {Line(opening1, "202()")}, false},
        {"another result", true, true, kInterlude, false, 3, 6, {Line(opening1, "202()")}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Each row sets all its inputs before the hub is made, because the row before changed
        // them: playing the clip sets hub_intro_played and may clear race_exited, and leaving the
        // hub clears name_typed.
        document_.name_typed = row.name_typed;
        document_.hub_intro_played = row.intro_played;
        document_.race_exited = row.race_exited;
        document_.award_results = RaceAward{.kind = row.kind, .margin_class = row.outcome};
        HubScreen* hub = EnterHub(row.from);
        ASSERT_NE(hub, nullptr);
        // Cleared after entry, so the expected lists hold the clip's calls without those of making
        // the hub.
        host_.ClearLog();
        // Called directly instead of through Display, which keeps the after-display timer out of
        // the log.
        hub->PlayArrivalClip();
        EXPECT_EQ(Sent(), row.sent);
        EXPECT_TRUE(document_.hub_intro_played);
        EXPECT_EQ(document_.race_exited, row.race_exited_after);
        Leave(kHub);
    }
}

// The picture the narrator shows as the hub is entered: thanks for players
// back from a race they left (the plain one unless they set a record), else
// the resting picture.
TEST_F(HubScreenTest, TheNarratorsPicture) {
    struct Row {
        const char* what;
        bool name_typed;
        bool intro_played;
        std::optional<ScreenContext> from;
        bool race_exited;
        int32_t kind;
        const char* shown;
    };
    // Kinds 1 and 5 count as records and show the second thanks, while 0, 6, 7 and 8 show the
    // plain ones. The last four rows each spoil one condition, a new name, an unplayed intro,
    // another screen before, or no race left, and fall back to the resting picture although kind
    // is 1.
    const Row rows[] = {
        {"no record", false, true, kRace, true, 0, H::kThanks1Name},
        {"a win", false, true, kInterlude, true, 6, H::kThanks1Name},
        {"second behind", false, true, kRace, true, 7, H::kThanks1Name},
        {"finished behind", false, true, kRace, true, 8, H::kThanks1Name},
        {"top ten", false, true, kRace, true, 1, H::kThanks2Name},
        {"fastest average", false, true, kInterlude, true, 5, H::kThanks2Name},
        {"a new name", true, true, kRace, true, 1, H::kOpening1Name},
        {"the intro to come", false, false, kRace, true, 1, H::kOpening1Name},
        {"from the sign-in", false, true, kSignIn, true, 1, H::kOpening1Name},
        {"no race left", false, true, kRace, false, 1, H::kOpening1Name},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        document_.name_typed = row.name_typed;
        document_.hub_intro_played = row.intro_played;
        document_.race_exited = row.race_exited;
        document_.award_results.kind = row.kind;
        if (row.from) {
            Enter(*row.from);
            Leave(*row.from);
        }
        // Cleared between the earlier screen and the hub, since here the calls of entering the hub
        // are the ones under test.
        host_.ClearLog();
        Enter(kHub);
        const Lines made = Sent();
        for (const char* movie : {H::kOpening1Name, H::kThanks1Name, H::kThanks2Name}) {
            // Tests all three pictures in both directions: the expected one must be shown and the
            // other two must not. Wrapping one side in std::string compares the text and not the
            // pointers.
            EXPECT_EQ(Has(made, Line(movie, "202()")), movie == std::string(row.shown)) << movie;
        }
        Leave(kHub);
    }
}

// What the hub's media and timers make it send, the hub resting first. A
// row's events come in turn.
TEST_F(HubScreenTest, TheEventTable) {
    struct Event {
        const char* source;
        uint32_t id;
    };
    struct Row {
        const char* what;
        // The award's kind, which decides the record movie that follows the second thanks. Rows
        // that do not depend on it use 0.
        int32_t kind;
        std::vector<Event> events;
        Lines sent;
    };
    const std::string opening1 = H::kOpening1Name;
    // The narrator back at rest after a stopped clip or a finished record: picture shown, idle
    // timer restarted, cover off. The same calls come in another order when an opening or the
    // plain thanks run to their end, so those rows spell theirs out.
    const Lines rest = Concat({{Line(opening1, "202()")}, kIdleRestart, {kCoverOff}});
    const auto record = [](const char* movie) {
        return Lines{Line(H::kThanks2Name, "203()"), Line(movie, "202()"), Line(movie, "206()")};
    };
    // A clip that fails to start is handled like one that ended. The cover must still come off, or
    // the hub would take no clicks, and a failed layout movie must still lead on to the track.
    // Kinds 1 to 5 each go from the second thanks to their own record movie, while kind 6 just
    // hides the thanks. In the two-event rows the record's own end then hides it and brings the
    // narrator to rest.
    const Row rows[] = {
        {"a character movie ends", 0, {{H::kCharacterMovieNames[2], kMovieEnded}},
         {"hsp_8x00_screenCover: 211()", Line(opening1, "202()")}},
        {"a character movie that cannot start", 0, {{H::kCharacterMovieNames[1], kMovieFailedToStart}},
         {"hsp_8x00_screenCover: 211()", Line(opening1, "202()")}},
        {"the first opening ends", 0, {{H::kOpening1Name, kMovieEnded}},
         Concat({kIdleRestart, {kCoverOff, Line(H::kThanks1Name, "203()"), Line(opening1, "202()")}})},
        {"the plain thanks end", 0, {{H::kThanks1Name, kMovieEnded}},
         Concat({kIdleRestart, {kCoverOff, Line(H::kThanks1Name, "203()"), Line(opening1, "202()")}})},
        {"the second opening ends", 0, {{H::kOpening2Name, kMovieEnded}},
         Concat({kIdleRestart, {kCoverOff, Line(opening1, "202()"), Line(H::kOpening2Name, "203()")}})},
        {"a remark ends", 0, {{H::kCloseFinishName, kSoundEnded}}, {kCoverOff}},
        {"the blimp remark is stopped", 0, {{H::kBlimpRemarkName, kSoundStopped}}, {kCoverOff}},
        {"a remark that cannot start", 0, {{H::kClearFinishName, kSoundFailedToStart}}, {kCoverOff}},
        {"the thanks for a top-ten time", 1, {{H::kThanks2Name, kMovieEnded}}, record("mov_8xn1_topTen")},
        {"the thanks for the fastest race", 2, {{H::kThanks2Name, kMovieEnded}}, record("mov_8xn1_fastestRace")},
        {"the thanks for the longest race", 3, {{H::kThanks2Name, kMovieEnded}}, record("mov_8xn1_longestRace")},
        {"the thanks for the most crashes", 4, {{H::kThanks2Name, kMovieEnded}}, record("mov_8xn1_mostCrashes")},
        {"the thanks for the fastest speed", 5, {{H::kThanks2Name, kMovieEnded}}, record("mov_8xn1_fastestAvgSpeed")},
        {"the thanks for a win", 6, {{H::kThanks2Name, kMovieEnded}}, {Line(H::kThanks2Name, "203()")}},
        {"the record's end", 1, {{H::kThanks2Name, kMovieEnded}, {"mov_8xn1_topTen", kMovieEnded}},
         Concat({record("mov_8xn1_topTen"), {Line("mov_8xn1_topTen", "203()")}, rest})},
        {"the record stopped", 4, {{H::kThanks2Name, kMovieEnded}, {"mov_8xn1_mostCrashes", kMovieStoppedOnRequest}},
         Concat({record("mov_8xn1_mostCrashes"), {Line("mov_8xn1_mostCrashes", "203()")}, rest})},
        {"the first opening stopped", 0, {{H::kOpening1Name, kMovieStoppedOnRequest}}, rest},
        {"the thanks stopped", 0, {{H::kThanks1Name, kMovieStoppedOnRequest}}, rest},
        {"the layout movie ends", 0, {{H::kLayoutMovieName, kMovieEnded}}, {SwitchTo(kLoadTrack)}},
        {"a layout movie that cannot start", 0, {{H::kLayoutMovieName, kMovieFailedToStart}}, {SwitchTo(kLoadTrack)}},
        {"the idle sprite loops", 0, {{H::kIdleSpriteName, kSpriteSegmentEnded}},
         {Line(H::kIdleSpriteName, "219()"), Line(H::kIdleSpriteName, "206()")}},
        {"the return sprite's end leads to the sign-in", 0, {{ScreenBase::kReturnSpriteName, kSpriteSegmentEnded}},
         {Line(ScreenBase::kReturnSpriteName, "219()"), SwitchTo(kSignIn)}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        document_.award_results.kind = row.kind;
        ASSERT_NE(Resting(), nullptr);
        // The log is read once after the last event, so a two-event row expects the calls of both
        // steps joined together.
        for (const Event& event : row.events) Ends(event.source, event.id);
        EXPECT_EQ(Sent(), row.sent);
        Leave(kHub);
    }
    // The blimp's tick moves it.
    ASSERT_NE(Resting(), nullptr);
    // A new hub's blimp starts by moving up, so from 0 one tick asks for -1.
    BlimpAt(0);
    host_.MediaClock(Actor(H::kBlimpTimerName), 0.1, kMediaClockCue);
    // The timer is stopped before the move and started again after it, so one cue gives one step
    // and the next wait begins once the blimp has moved.
    EXPECT_EQ(Sent(), (Lines{Line(H::kBlimpTimerName, "207()"), Line(H::kBlimpImageName, "234()"),
                             Line(H::kBlimpImageName, "204(float 0, float -1)"), Line(H::kBlimpTimerName, "206()")}));
}

// A click cuts an opening short (the second one straight through to the
// screen base); any input cuts a thanks or record movie short, else a
// remark. Each clip plays as the narrator plays it.
TEST_F(HubScreenTest, InputWhileTheNarratorSpeaks) {
    // The ways the narrator can be speaking. Each is reached through the document's flags below
    // and not by starting the clip directly.
    enum class Arrival { kNewName, kReturning, kThanks, kRecord, kRemark };
    struct Row {
        const char* what;
        Arrival arrival;
        // The actor that is made to report itself as playing, and so the one the input has to
        // find.
        const char* playing;
        bool key;
        Lines stopped;
    };
    using enum Arrival;
    const Row rows[] = {
        {"a click on the first opening", kNewName, H::kOpening1Name, false, {Line(H::kOpening1Name, "207()")}},
        {"a key lets the first opening play", kNewName, H::kOpening1Name, true, {}},
        {"a click on the second opening", kReturning, H::kOpening2Name, false, {Line(H::kOpening2Name, "207()")}},
        {"a key on the thanks", kThanks, H::kThanks1Name, true, {Line(H::kThanks1Name, "207()")}},
        {"a click on a record", kRecord, "mov_8xn1_longestRace", false, {Line("mov_8xn1_longestRace", "207()")}},
        {"a key on a remark", kRemark, H::kClearFinishName, true, {Line(H::kClearFinishName, "207()")}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Turns the arrival into the flags that lead to it. A new name and a returning player
        // differ in name_typed, both with the intro unplayed. Thanks and record need a left race,
        // and kind 3 makes it a record. A remark is what remains: intro played, no race left, a
        // clear margin.
        document_.name_typed = row.arrival == kNewName;
        document_.hub_intro_played = row.arrival != kNewName && row.arrival != kReturning;
        document_.race_exited = row.arrival == kThanks || row.arrival == kRecord;
        document_.award_results = RaceAward{.kind = row.arrival == kRecord ? 3 : 0, .margin_class = kClearMargin};
        ASSERT_NE(EnterHub(kRace), nullptr);
        Display();
        // A record movie follows the second thanks, so those must end first. Kind 3 then starts
        // the longest-race movie that the row names.
        if (row.arrival == kRecord) Ends(H::kThanks2Name, kMovieEnded);
        // The test supplies the playing state itself, since the hub has to find the clip running
        // before it can cut it short.
        host_.Answer(row.playing, method_ids::kIsPlaying, ScriptValue::OfBool(1));
        // World gave this answer for the buttons alone. The cover needs it too, or the click below
        // would not reach it.
        host_.Answer(RootDocument::kInterruptCoverName, method_ids::kIsMouseEnabled, ScriptValue::OfBool(1));
        host_.ClearLog();
        if (row.key) {
            host_.Key(vardo::kKeyDown, 'a');
        } else {
            Press(RootDocument::kInterruptCoverName);
        }
        Lines stopped;
        for (const std::string& line : Sent()) {
            // Keeps every stop, not just the expected clip's. Stopping a second clip, or
            // restarting the idle timer, which begins with a stop, would therefore fail the row.
            if (line.ends_with(": 207()")) stopped.push_back(line);
        }
        EXPECT_EQ(stopped, row.stopped);
        // Taken back because the next row may use the same movie, as the first two do, and would
        // start with it already playing.
        host_.Answer(row.playing, method_ids::kIsPlaying, ScriptValue::OfBool(0));
        Leave(kHub);
    }
}

// The buttons' callbacks.
TEST_F(HubScreenTest, TheRaceAndLayoutButtonsSetTheRacePath) {
    ASSERT_NE(Resting(), nullptr);
    Press("hsp_8xn1_race");
    EXPECT_EQ(document_.race_path, 1);
    EXPECT_TRUE(Has(Sent(), SwitchTo(kRaceSetup)));
    Leave(kHub);

    ASSERT_NE(Resting(), nullptr);
    Press("hsp_8xn1_layout");
    // The first half left race_path at 1, so 0 shows that the layout button sets it itself. It is
    // set at the click, before the movie runs.
    EXPECT_EQ(document_.race_path, 0);
    const Lines sent = Sent();
    EXPECT_TRUE(Has(sent, kCoverOn));
    EXPECT_TRUE(Has(sent, Line(H::kLayoutMovieName, "206()")));
    EXPECT_FALSE(Has(sent, SwitchTo(kLoadTrack))) << "the movie's end leads there";
    Leave(kHub);

    for (const auto& [hotspot, screen] :
         {std::pair{"hsp_8xn1_tech", kGarage}, std::pair{"hsp_8xn1_press", kTrophyRoom}}) {
        SCOPED_TRACE(hotspot);
        ASSERT_NE(Resting(), nullptr);
        Press(hotspot);
        EXPECT_TRUE(Has(Sent(), SwitchTo(screen)));
        Leave(kHub);
    }
}

TEST_F(HubScreenTest, TheCharacterMoviesPlayInTurnFromTheirRandomStart) {
    // This answer must be in place before the hub is made, since the starting index is already
    // drawn when Resting returns. An answer of 2 gives index 2.
    host_.AnswerBuiltin(10, ScriptValue::OfFloat(2));
    HubScreen* hub = Resting();
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(hub->CharacterIndex(), 2);
    Lines played;
    // Four clicks go once round the four movies. From 2 the turn runs 2, 3, 0, 1, so the third
    // click tests the wrap from the last movie to the first.
    for (int click = 0; click < 4; ++click) {
        Press("hsp_8xn1_joe");
        for (const std::string& line : Sent()) {
            if (line.ends_with(": 206()")) played.push_back(line);
        }
    }
    const auto play = [](size_t index) { return Line(H::kCharacterMovieNames[index], "206()"); };
    EXPECT_EQ(played, (Lines{play(2), play(3), play(0), play(1)}));
}

TEST_F(HubScreenTest, TheBlimpRemarksBeforeAnyRaceAndLeadsToTheInterludeAfterOne) {
    ASSERT_NE(Resting(), nullptr);
    Press("hsp_8xn1_blimp");
    const Lines before = Sent();
    EXPECT_TRUE(Has(before, Line(H::kBlimpRemarkName, "206()")));
    EXPECT_TRUE(Has(before, kCoverOn));
    EXPECT_FALSE(Has(before, SwitchTo(kInterlude)));
    Leave(kHub);

    // The margin class alone tells the hub that a race was run. In the first half it still has its
    // default and the blimp gets a remark; with a close margin the same click switches screens.
    document_.award_results.margin_class = kCloseMargin;
    ASSERT_NE(Resting(), nullptr);
    Press("hsp_8xn1_blimp");
    const Lines after = Sent();
    EXPECT_TRUE(Has(after, SwitchTo(kInterlude)));
    EXPECT_FALSE(Has(after, Line(H::kBlimpRemarkName, "206()")));
}

// Help: the later speeches, the character button out of the way, the
// group's preview with its narration, and the blink.
TEST_F(HubScreenTest, HelpGivesTheLaterSpeechesAndStartsTheBlink) {
    // Needed for the first-visit speeches that help is expected to replace, and set before the hub
    // is made.
    document_.name_typed = true;
    HubScreen* hub = Resting();
    ASSERT_NE(hub, nullptr);
    ASSERT_TRUE(hub->UsesFirstVisitSpeech());
    Press(ScreenBase::kHelpButtonName);
    const Lines sent = Sent();
    EXPECT_TRUE(Has(sent, Line(ScreenBase::kHelpSpriteName, "206()")));
    EXPECT_TRUE(Has(sent, "hsp_8xn1_joe: 211()")) << "the character button is disabled";
    EXPECT_TRUE(Has(sent, Line(H::kNarrationName, "206()"))) << "the group's help step";
    EXPECT_FALSE(hub->UsesFirstVisitSpeech());
    for (int16_t member = 0; member < H::kMemberCount; ++member) {
        SCOPED_TRACE(member);
        const Button* button = hub->Group().MemberAt(member);
        ASSERT_NE(button, nullptr);
        const char* later = H::kMembers[static_cast<size_t>(member)].later_speech;
        // A member without a later speech has nothing to compare, and its preview state is not
        // checked either.
        if (later == nullptr) continue;
        ASSERT_NE(button->ClickMedia().link, nullptr);
        EXPECT_EQ(button->ClickMedia().link->Name(), later);
        EXPECT_EQ(button->State(), Button::kPreview);
    }
    // Help leaves the highlights lit, so the step due next is the one that turns them off, and
    // that belongs to the second timer. The first timer turns them on again and is started when
    // the second has run out.
    EXPECT_TRUE(hub->SecondBlinkTimer().IsPlaying());
    EXPECT_FALSE(hub->FirstBlinkTimer().IsPlaying());
}

// After help the main buttons' highlights blink half a second on and half
// a second off, until the pointer rests on a member.
TEST_F(HubScreenTest, TheBlinkStopsWhileThePointerIsOnAMember) {
    // Picks out the highlights' lines with one kind of call and keeps their order, so timer and
    // speech traffic in the same log does not disturb the comparison.
    const auto highlights = [](const Lines& sent, const char* call) {
        Lines lines;
        for (const std::string& line : sent) {
            if (line.starts_with("img_8xn1_hlite_") && line.ends_with(call)) lines.push_back(line);
        }
        return lines;
    };
    const Lines on = {"img_8xn1_hlite_layout: 202()", "img_8xn1_hlite_race: 202()", "img_8xn1_hlite_tech: 202()",
                      "img_8xn1_hlite_press: 202()"};
    const Lines off = {"img_8xn1_hlite_layout: 203()", "img_8xn1_hlite_race: 203()", "img_8xn1_hlite_tech: 203()",
                       "img_8xn1_hlite_press: 203()"};
    HubScreen* hub = Resting();
    ASSERT_NE(hub, nullptr);
    Press(ScreenBase::kHelpButtonName);
    // Help sends highlight calls of its own, which must not count as the first blink.
    host_.ClearLog();
    host_.Pass(H::kBlinkSeconds);
    EXPECT_EQ(highlights(Sent(), "203()"), off);
    host_.Pass(H::kBlinkSeconds);
    EXPECT_EQ(highlights(Sent(), "202()"), on);

    // The pointer on the tech button: its highlight stays and the blink
    // waits.
    host_.Mouse(vardo::kMouseEnteredActor, &Actor("hsp_8xn1_tech"));
    host_.ClearLog();
    host_.Pass(H::kBlinkSeconds);
    const Lines resting = Sent();
    // The second timer, already running when the pointer came, still hides all four, and the tech
    // highlight is shown again at once. Because the pointer is on a member the first timer is not
    // started, so the next half second shows nothing.
    EXPECT_EQ(highlights(resting, "203()"), off);
    EXPECT_EQ(highlights(resting, "202()"), Lines{"img_8xn1_hlite_tech: 202()"});
    host_.Pass(H::kBlinkSeconds);
    EXPECT_TRUE(highlights(Sent(), "202()").empty()) << "the first timer was not started again";
}

// The narrator's resting picture goes while a button's name is spoken.
TEST_F(HubScreenTest, TheRestingPictureHidesWhileAButtonsNameIsSpoken) {
    document_.name_typed = true;
    ASSERT_NE(Resting(), nullptr);
    host_.Mouse(vardo::kMouseEnteredActor, &Actor("hsp_8xn1_race"));
    const Lines entered = Sent();
    // The position of a line in the log. An absent line gives the log's size, which would let the
    // order check below pass wrongly, so both lines are asserted present first.
    const auto at = [&entered](const std::string& line) {
        return std::find(entered.begin(), entered.end(), line) - entered.begin();
    };
    ASSERT_TRUE(Has(entered, Line(H::kOpening1Name, "203()")));
    ASSERT_TRUE(Has(entered, "mov_8xn1_sv002: 206()")) << "the first-visit speech, as the pointer enters";
    // The picture must be gone before the speech starts, or two pictures of the narrator would
    // stand on the screen together.
    EXPECT_LT(at(Line(H::kOpening1Name, "203()")), at("mov_8xn1_sv002: 206()"));
    EXPECT_FALSE(Has(entered, Line(H::kOpening1Name, "202()")));
    Ends("mov_8xn1_sv002", kMovieEnded);
    EXPECT_TRUE(Has(Sent(), Line(H::kOpening1Name, "202()")));
}

TEST_F(HubScreenTest, TheBlimpBobsBetweenItsHeights) {
    struct Row {
        const char* what;
        int32_t authored;
        std::vector<int32_t> heights;
    };
    // Up is towards smaller y. From 0 the blimp climbs to -5, turns, sinks to 5 and turns again,
    // so the sixteenth step gives 4. From 9 the first step lands on 5 and the next gives 4; from
    // -12 the first lands on -5, where it turns, and the next gives -4.
    const Row rows[] = {
        {"from 0", 0, {-1, -2, -3, -4, -5, -4, -3, -2, -1, 0, 1, 2, 3, 4, 5, 4}},
        // Placed outside its heights it is brought to the nearer one first:
        // above them and moving up, it would rise for ever.
        {"from 9", 9, {5, 4}},
        {"from -12", -12, {-5, -4}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        HubScreen* hub = Resting();
        ASSERT_NE(hub, nullptr);
        // Each row makes a new hub, so the direction starts as up again and does not carry over
        // from the row before.
        ASSERT_TRUE(hub->BlimpMovingUp());
        std::vector<int32_t> heights;
        int32_t y = row.authored;
        for (size_t step = 0; step < row.heights.size(); ++step) {
            // The height last moved to is fed back as the blimp's place, because the hub reads it
            // anew at every step and the test's answer stays fixed until it is changed.
            BlimpAt(y);
            hub->MoveBlimp();
            y = LastBlimpMove();
            heights.push_back(y);
        }
        EXPECT_EQ(heights, row.heights);
        Leave(kHub);
    }
}

// While the hub shows, streamed movies are read without read-ahead; its
// going puts the read-ahead back and forgets that a name was typed.
TEST_F(HubScreenTest, WhatTheHubSetsWhileItLives) {
    // The feed rate belongs to the one shared manager and not to the hub, so a hub that did not
    // restore it would change how later screens stream.
    ContextManager& contexts = *ContextManager::Instance();
    document_.name_typed = true;
    ASSERT_NE(EnterHub(), nullptr);
    EXPECT_EQ(contexts.PreloadFeedRate(), 0u);
    Leave(kHub);
    EXPECT_EQ(contexts.PreloadFeedRate(), ContextManager::kDefaultPreloadFeedRate);
    // The flag holds for a single visit, which is why tests that need a new name set it again
    // before entering the hub.
    EXPECT_FALSE(document_.name_typed);
}

}  // namespace
}  // namespace vardo
