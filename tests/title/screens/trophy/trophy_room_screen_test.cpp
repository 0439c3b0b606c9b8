// The trophy room on the title test host, over a private user-data folder:
// what it reads of Awards.ini, and how texts longer than its own are shown;
// the three boards and the buttons between them; the arrows; the trophies,
// the door, the gears, the opening and the idle movies; and what a click
// cuts short.
#include "title/screens/trophy/trophy_room_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/actors/media/media_clock_hook.h"
#include "engine/runtime/events/events.h"
#include "tests/support/root_actors.h"
#include "tests/support/temp_root.h"
#include "tests/support/title_test_host.h"
#include "tests/support/screen_contexts.h"
#include "title/framework/base/method_ids.h"
#include "title/framework/scene/button_group.h"
#include "title/framework/scene/recurrent_scheduler.h"
#include "title/framework/screens/root_document.h"
#include "title/framework/screens/screen_factory.h"
#include "title/records/awards.h"
#include "title/screens/trophy/trophy_room_screens.h"

namespace vardo {
namespace {

namespace fs = std::filesystem;
using test_support::HostActor;
using test_support::Lines;
using test_support::TempRoot;
using test_support::TitleTestHost;
using T = TrophyRoomScreen;

// The path is relative to the temp root and ends in a slash, because Awards() appends the file
// name to it as plain text.
constexpr const char* kUserData = "drive_c/WINDOWS/Pellam/Vardo Speedline/";

using test_support::ScreenContext;
using test_support::SwitchTo;
// The id and name are used together: the name finds the actor that gets the entered and left
// events, and the id declares the context on the host and owns the room's actors.
constexpr ScreenContext kHub{35, "scr_8xn1"};
constexpr ScreenContext kTrophyRoom{41, "scr_8x40"};
constexpr ScreenContext kPressRoom{42, "scr_8x41"};

// Builds a line in the form the host logs calls, so expectations can be compared with the log as
// text: Line("x", "206()") gives "x: 206()". The call is written as the method's number with its
// arguments.
std::string Line(std::string_view actor, const char* call) { return std::string(actor) + ": " + call; }

// Every asset the room binds.
std::vector<std::string> TrophyRoomAssets() {
    // The fixture declares an actor for each name returned here. An asset newly bound by the room
    // has to be added to this list, or be reachable through one of the name tables below, before
    // the tests can look it up.
    std::vector<std::string> names = {
        T::kBackgroundName, T::kWindowFrameName, T::kArrowPanelName,  T::kTopTenBoardName, T::kHeadlinePictureName,
        T::kOpeningName,    T::kDoorOpenName,    T::kDoorCloseName,   T::kGearsName,       T::kAmbientName,
        T::kHelpSpeechName, T::kArrowSoundName,  T::kWaitCoverName,   T::kDoorName,        T::kRecurrentTimerName,
        T::kFont2TextName,  T::kFont40TextName,  T::kFont8TextName,
    };
    names.insert(names.end(), T::kIdleMovieNames.begin(), T::kIdleMovieNames.end());
    names.insert(names.end(), T::kRowNameTextNames.begin(), T::kRowNameTextNames.end());
    names.insert(names.end(), T::kRowSpeedTextNames.begin(), T::kRowSpeedTextNames.end());
    for (const T::AwardNames& award : T::kAwards) {
        names.insert(names.end(), {award.lit_trophy, award.dark_trophy, award.trophy_hotspot, award.speech,
                                   award.picture});
    }
    // Starts at the first member and stops before kMemberCount, so a button added to the table
    // between them is declared without a change here.
    for (int member = T::kTopTenMember; member < T::kMemberCount; ++member) {
        for (const char* name : {T::kMembers[member].hotspot, T::kMembers[member].rollover,
                                 T::kMembers[member].pressed_image}) {
            // A member may have no rollover or no pressed image, marked by a null name. Skipping
            // it matters because a std::string must not be built from a null pointer.
            if (name != nullptr) names.push_back(name);
        }
    }
    return names;
}

// An awards file of the default holders, with the changes given (each a
// section's whole text in place of the default one).
std::string AwardsFile(std::initializer_list<std::pair<const char*, std::string>> sections) {
    // A vector of pairs rather than a map, so the sections are written in the order listed. MC
    // counts with C where the other records use T, and PW has only a name and a user number. U=-1
    // marks a record that belongs to no player.
    std::vector<std::pair<std::string, std::string>> file = {
        {"Top10",
         "0T=50\n0N=VARDO JOE\n0U=-1\n1T=45\n1N=SUZY\n1U=-1\n2T=40\n2N=MIKO\n2U=-1\n3T=35\n3N=THADD\n3U=-1\n"
         "4T=30\n4N=LUG\n4U=-1\n5T=25\n5N=ROSE\n5U=-1\n6T=20\n6N=KNOCKS\n6U=-1\n7T=15\n7N=RUSTY\n7U=-1\n"
         "8T=10\n8N=RAT BOY\n8U=-1\n9T=5\n9N=POPS\n9U=-1\n"},
        {"FAS", "T=50\nN=VARDO JOE\nU=-1\n"},
        {"FF", "T=600\nN=POPS\nU=-1\n"},
        {"LR", "T=3000\nN=THADD\nU=-1\n"},
        {"MC", "C=10\nN=KNOCKS\nU=-1\n"},
        {"PW", "N=GRAMMY\nU=-1\n"},
    };
    // A replacement takes the place of the section's whole text, so keys it leaves out are absent
    // from the file and do not fall back to the defaults. A name that matches no section changes
    // nothing.
    for (const auto& [name, text] : sections) {
        for (auto& section : file) {
            if (section.first == name) section.second = text;
        }
    }
    std::string all;
    // The next header follows a section's text directly, so the text has to end in a newline.
    // Without one, "U=-1" and "[FF]" would run together on one line and the FF section would be
    // lost.
    for (const auto& [name, text] : file) all += "[" + name + "]\n" + text;
    return all;
}
// Holders for the current player: each listed award's U is the slot's.
std::string AwardsHeldBy(int slot, std::initializer_list<const char*> sections) {
    // These texts stop before the U line, which is added below with the slot's number. Top10 and
    // PW are not among them, so naming either in the list changes nothing.
    const std::pair<const char*, const char*> records[] = {
        {"FAS", "T=50\nN=VARDO JOE\n"}, {"FF", "T=600\nN=POPS\n"}, {"LR", "T=3000\nN=THADD\n"}, {"MC", "C=10\nN=KNOCKS\n"}};
    std::vector<std::pair<const char*, std::string>> changed;
    for (const char* section : sections) {
        for (const auto& [name, text] : records) {
            // For slot 2 and FAS this gives "T=50\nN=VARDO JOE\nU=2\n": the default time and name
            // stay, and only the owner differs.
            if (std::string(name) == section) changed.emplace_back(name, std::string(text) + "U=" + std::to_string(slot) + "\n");
        }
    }
    std::string file = AwardsFile({});
    for (const auto& [name, text] : changed) {
        // The section's text runs from just after its header to the next '['. For FAS that is
        // everything between "[FAS]\n" and "[FF]", so the header itself and the other sections
        // stay as they are. This relies on no name containing a '['.
        const std::string header = "[" + std::string(name) + "]\n";
        const size_t at = file.find(header) + header.size();
        file.replace(at, file.find('[', at) - at, text);
    }
    return file;
}

class TrophyRoomScreenTest : public ::testing::Test {
protected:
    // Declares on the host everything the document and the room look up. It is a member of the
    // fixture so that it is built after the host and before the document.
    struct World {
        explicit World(TitleTestHost& host) {
            test_support::DeclareRootActors(host);
            host.DeclareScreen(kHub.id, kHub.name);
            host.DeclareScreen(kTrophyRoom.id, kTrophyRoom.name);
            // The press room is only a context, with no screen behind it: the tests check that the
            // room switches there, not what happens after.
            host.DeclareContext(kPressRoom.id, kPressRoom.name);
            for (const std::string& name : TrophyRoomAssets()) host.AddActor(name, kTrophyRoom.id);
            // The buttons take the mouse.
            for (const T::MemberNames& member : T::kMembers) {
                // This answer is fixed and does not follow the enable and disable calls the room
                // sends. To learn what the room has made of a button, use TakesMouse(), which
                // reads those calls.
                host.Answer(member.hotspot, method_ids::kIsMouseEnabled, ScriptValue::OfBool(1));
            }
        }
    };

    // The screen is registered after the document is built, which works because the document gets
    // the factory by reference and makes the room only when its context is entered. The maker
    // passes the fixture's own chance generator, whose fixed seed makes random choices repeat from
    // run to run.
    TrophyRoomScreenTest() {
        factory_.Register(T::kScreenName, [this](RootDocument& document) {
            return MakeScreenOrNone<TrophyRoomScreen>(document, chance_);
        });
        // Drops what was logged while the fixture was being built, so a test starts from an empty
        // log.
        host_.ClearLog();
    }

    // The result is dereferenced without a check, so the name must be that of a declared actor.
    HostActor& Actor(std::string_view name) { return *host_.FindActor(name); }
    // Has to be called before the room is entered, since the room reads the file while it is being
    // built. A later write is seen only by the next room.
    void Awards(std::string_view text) { root_.Write(std::string(kUserData) + "Awards.ini", text); }
    fs::path AwardsPath() const { return root_.Path() / kUserData / "Awards.ini"; }

    void Enter(const ScreenContext& context) { host_.SendActorEvent(Actor(context.name), kContextEntered); }
    void Leave(const ScreenContext& context) { host_.SendActorEvent(Actor(context.name), kContextLeft); }
    // The room made for the player of the slot.
    TrophyRoomScreen* EnterRoom(int16_t slot = 0) {
        // Set before entering, because the room works out which awards the player holds as it is
        // built.
        document_.current_player_slot = slot;
        Enter(kTrophyRoom);
        // Gives null when no screen was made or when it is of another type, so the tests assert on
        // the result before using it.
        return dynamic_cast<TrophyRoomScreen*>(document_.CurrentScreen());
    }
    // Sends the cue of the after-display timer, standing in for the moment the screen has been
    // displayed. Entering alone does not start the opening or the ambient sound; they wait for
    // this cue.
    void Display() { host_.MediaClock(Actor(RootDocument::kAfterDisplayTimerName), 0.05, kMediaClockCue); }
    // Made on a later visit and displayed, the log emptied.
    TrophyRoomScreen* Resting(int16_t slot = 0) {
        // Marking the room as visited keeps the opening from playing, so the tests begin with the
        // room idle and the interrupt cover off.
        document_.trophy_room_visited = true;
        TrophyRoomScreen* room = EnterRoom(slot);
        Display();
        host_.ClearLog();
        return room;
    }
    void Press(std::string_view actor) { host_.Mouse(vardo::kMouseDown, &Actor(actor)); }
    // The host does not end media by itself: a test sends the ending, the stop or the failure as
    // an event from the actor. The event need not follow a start, which lets a test try an ending
    // alone.
    void Ends(std::string_view actor, uint32_t event) { host_.SendActorEvent(Actor(actor), event); }
    // A window or arrow button pressed: it acts when its clip has played.
    void PressMember(T::Member member) {
        // The press only lights the button and starts the clip. The board or the award changes
        // when the clip's end arrives, so both steps are needed before the result can be checked.
        Press(T::kMembers[member].hotspot);
        Ends(T::kArrowSoundName, kSoundEnded);
    }
    // The answer stays until it is set again, also for a room made later, so a test that sets it
    // to true has to set it back.
    void Playing(std::string_view actor, bool yes) {
        host_.Answer(actor, method_ids::kIsPlaying, ScriptValue::OfBool(yes ? 1 : 0));
    }

    // What the room has left each actor as, from every call sent so far.
    std::optional<uint16_t> LastOf(std::string_view actor, std::initializer_list<uint16_t> methods) const {
        // Goes through the calls from the newest back and stops at the first that is one of the
        // methods asked about. After a show followed by a hide it gives the hide; with neither
        // sent it gives nothing. The calls are kept when the log is cleared, so a state set while
        // the room was built can still be read after Resting().
        const auto& calls = host_.Calls();
        for (auto call = calls.rbegin(); call != calls.rend(); ++call) {
            if (call->actor != actor) continue;
            if (std::find(methods.begin(), methods.end(), call->method) != methods.end()) return call->method;
        }
        return std::nullopt;
    }
    // An actor that was never told to show or hide counts as hidden, since an empty optional is
    // not equal to kShow.
    bool Shown(std::string_view actor) const {
        return LastOf(actor, {method_ids::kShow, method_ids::kHide}) == method_ids::kShow;
    }
    // Follows the same rule as Shown(): with neither call sent, the actor counts as not taking the
    // mouse.
    bool TakesMouse(std::string_view actor) const {
        return LastOf(actor, {method_ids::kEnableMouse, method_ids::kDisableMouse}) == method_ids::kEnableMouse;
    }
    // Gives the text last set, whether or not the actor is shown. "(none)" tells a text that was
    // never set from one that was set to an empty string.
    std::string TextOf(std::string_view actor) const {
        const auto& calls = host_.Calls();
        for (auto call = calls.rbegin(); call != calls.rend(); ++call) {
            if (call->actor == actor && call->method == method_ids::kTextSet) {
                return std::string(call->arguments.at(0).GetString().View());
            }
        }
        return "(none)";
    }
    // The log without the buttons' questions whether they take the mouse
    // and the cursor's place the interrupt cover keeps.
    Lines Sent() {
        // Takes the log as it reads it, so a second call returns only what was sent after the
        // first. Tests that check one step after another rely on this.
        Lines sent;
        for (std::string& line : host_.TakeLog()) {
            // These lines are left out so that the expected lists hold only what the room does and
            // not what it asks. 371 is the question whether an actor takes the mouse.
            if (line.ends_with(": 371()") || line.starts_with(ScreenBase::kDragItemName)) continue;
            sent.push_back(std::move(line));
        }
        return sent;
    }
    static bool Has(const Lines& log, const std::string& line) {
        // Compares whole lines, arguments included, and says nothing of the order or of how often
        // the line occurs.
        return std::find(log.begin(), log.end(), line) != log.end();
    }

    // The order of these members matters. They are built from top to bottom and destroyed from
    // bottom to top, so the document and the screen it holds go first, while the factory, the
    // chance generator and the host they use still exist.
    TitleTestHost host_;
    // After the host's own, so the user's files go here.
    TempRoot root_;
    World world_{host_};
    ChanceGenerator chance_{7};
    ScreenFactory factory_;
    // Keeps a reference to the factory, so it must stay declared below it.
    RootDocument document_{factory_};
};

const std::string kCoverOn = Line(RootDocument::kInterruptCoverName, "210()");
const std::string kCoverOff = Line(RootDocument::kInterruptCoverName, "211()");
// A stop followed by a start makes the timer count from the beginning, even when it was already
// running.
const Lines kIdleRestart = {Line(T::kRecurrentTimerName, "207()"), Line(T::kRecurrentTimerName, "206()")};
const Lines kAmbient = {Line(T::kAmbientName, "207()"), Line(T::kAmbientName, "206()")};

// Joins lists so that a row of a table can mix single lines with shared sequences such as
// kIdleRestart and still be compared as one list.
Lines Concat(std::initializer_list<Lines> parts) {
    Lines all;
    for (const Lines& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

TEST_F(TrophyRoomScreenTest, TheScreenNameBuildsTheRoom) {
    // Uses the room's real registration instead of relying on the fixture's maker alone. The
    // typeid comparison below asks for exactly this class; a class derived from it would fail.
    RegisterTrophyRoomScreens(factory_);
    Awards(AwardsFile({}));
    Enter(kTrophyRoom);
    ASSERT_NE(document_.CurrentScreen(), nullptr);
    EXPECT_EQ(typeid(*document_.CurrentScreen()), typeid(TrophyRoomScreen));
}

// What the room reads of the file as it is built, for the player of a slot.
TEST_F(TrophyRoomScreenTest, ReadAwards) {
    using Held = std::array<bool, kTrophyAwardCount>;  // LR, FAS, FF, MC
    struct Row {
        const char* what;
        // When empty, no awards file is written before the room is entered, and the room has to
        // make one itself.
        std::optional<std::string> file;
        int16_t slot;
        TopTenRow first_row;
        TopTenRow last_row;
        std::array<std::string, kTrophyAwardCount> names;
        std::string headline;
        Held held;
    };
    // Names stand in the order of TrophyAward (LR, FAS, FF, MC), which differs from the order of
    // the sections in the file.
    const std::array<std::string, kTrophyAwardCount> defaults = {"THADD", "VARDO JOE", "POPS", "KNOCKS"};
    // One record is left and the other nine rows hold the same filler, POPS with 5. Row 0 belongs
    // to user 2, yet the player of slot 2 is expected to hold nothing: the top ten does not count
    // towards the trophies.
    const std::string top10_refilled =
        "0T=90\n0N=Cy\n0U=2\n1T=5\n1N=POPS\n1U=-1\n2T=5\n2N=POPS\n2U=-1\n3T=5\n3N=POPS\n3U=-1\n4T=5\n4N=POPS\n"
        "4U=-1\n5T=5\n5N=POPS\n5U=-1\n6T=5\n6N=POPS\n6U=-1\n7T=5\n7N=POPS\n7U=-1\n8T=5\n8N=POPS\n8U=-1\n"
        "9T=5\n9N=POPS\n9U=-1\n";
    // Two rows mark the limits of the defaults. With no file, the default records are written and
    // read. With a file that lacks keys, the texts stay empty: a speed without a T is "" and not
    // "MPH", and the FAS section with only T=7 has an empty holder name.
    const Row rows[] = {
        {"a missing file is made with the defaults", std::nullopt, 2, {"VARDO JOE", "50MPH"}, {"POPS", "5MPH"},
         defaults, "GRAMMY", {}},
        {"missing keys", "[Top10]\n[FAS]\nT=7\n", 2, {"", ""}, {"", ""}, {"", "", "", ""}, "", {}},
        {"rows refilled by erasing", AwardsFile({{"Top10", top10_refilled}}), 2, {"Cy", "90MPH"}, {"POPS", "5MPH"},
         defaults, "GRAMMY", {}},
        {"the slot's own number holds", AwardsHeldBy(2, {"FAS", "MC"}), 2, {"VARDO JOE", "50MPH"}, {"POPS", "5MPH"},
         defaults, "GRAMMY", {false, true, false, true}},
        {"nothing else is the slot's number",
         AwardsFile({{"FAS", "N=A\nU=02\n"}, {"FF", "N=B\nU=2x\n"}, {"LR", "N=C\nU=-1\n"}, {"MC", "N=D\nU=\n"}}), 2,
         {"VARDO JOE", "50MPH"}, {"POPS", "5MPH"}, {"C", "A", "B", "D"}, "GRAMMY", {}},
        // A user number that is no number reads as no one's, not slot 0's.
        {"no number is slot 0's", AwardsFile({{"FAS", "N=A\nU=x\n"}, {"FF", "N=B\n"}}), 0, {"VARDO JOE", "50MPH"},
         {"POPS", "5MPH"}, {"THADD", "A", "B", "KNOCKS"}, "GRAMMY", {}},
        {"with no one signed in nothing holds", AwardsHeldBy(-1, {"FAS", "FF", "LR", "MC"}), -1,
         {"VARDO JOE", "50MPH"}, {"POPS", "5MPH"}, defaults, "GRAMMY", {}},
        {"the last race's winner", AwardsFile({{"PW", "N=Cy\nU=2\n"}}), 2, {"VARDO JOE", "50MPH"}, {"POPS", "5MPH"},
         defaults, "Cy", {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Removes the file of the row before, so that a row without one really starts with none.
        fs::remove(AwardsPath());
        if (row.file) Awards(*row.file);
        TrophyRoomScreen* room = EnterRoom(row.slot);
        ASSERT_NE(room, nullptr);
        const TrophyAwards& awards = room->Awards();
        EXPECT_EQ(awards.top_ten.front().name, row.first_row.name);
        EXPECT_EQ(awards.top_ten.front().speed, row.first_row.speed);
        EXPECT_EQ(awards.top_ten.back().name, row.last_row.name);
        EXPECT_EQ(awards.top_ten.back().speed, row.last_row.speed);
        EXPECT_EQ(awards.holder_names, row.names);
        EXPECT_EQ(awards.headline_name, row.headline);
        EXPECT_EQ(awards.held, row.held);
        // Matters most for the row that writes no file, where only the room can have made it.
        EXPECT_TRUE(fs::exists(AwardsPath()));
        // Leaves the room so that the next row builds a new one, which reads the file again.
        Leave(kTrophyRoom);
    }
}

// A record counts as the player's only when its user number is the slot
// written plainly, and only for a signed-in player.
TEST_F(TrophyRoomScreenTest, ARecordIsTheSlotsOnlyByItsOwnNumber) {
    struct Row {
        const char* user;
        int32_t slot;
        bool held;
    };
    // The text is compared as written and not as a number: "02", " 2" and "2x" all fail for slot
    // 2, and text without a number does not pass for slot 0. The last two rows show the upper
    // limit: "9" holds for slot 9, but "10" does not for slot 10. Slot -1, no one signed in, holds
    // nothing even when the text matches.
    const Row rows[] = {
        {"2", 2, true},   {"02", 2, false}, {" 2", 2, false}, {"2x", 2, false}, {"-1", 2, false}, {"", 2, false},
        {"0", 0, true},   {"x", 0, false},  {"", 0, false},   {"-1", -1, false}, {"10", 10, false}, {"9", 9, true},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(IsRecordOfSlot(row.user, row.slot), row.held) << '"' << row.user << "\" for slot " << row.slot;
    }
}

// A hand-edited file may hold texts of any length: the speed keeps its
// unit, and the room shows a name of 19 characters and a speed of 255.
TEST_F(TrophyRoomScreenTest, LongTextsAreCutToTheRoomsOwnAsTheyAreShown) {
    const std::string long_name(40, 'N');
    const std::string long_speed(300, '7');
    // The Top10 text has only row 0, so the remaining rows read as empty. The LR name is long as
    // well, because the awards board checked at the end opens on the longest race.
    Awards(AwardsFile({{"Top10", "0T=" + long_speed + "\n0N=" + long_name + "\n"}, {"LR", "N=" + long_name + "\n"}}));
    TrophyRoomScreen* room = Resting();
    ASSERT_NE(room, nullptr);
    // The records keep the full texts, here 300 digits and the unit. The cut is made only when a
    // text is put on the screen.
    EXPECT_EQ(room->Awards().top_ten[0].speed, long_speed + "MPH");
    EXPECT_EQ(room->Awards().top_ten[0].name, long_name);
    EXPECT_EQ(TextOf(T::kRowNameTextNames[0]), std::string(19, 'N'));
    // 252 digits and the three letters of the unit make 255. The digits are shortened to make
    // room, so the unit is not what gets cut off.
    EXPECT_EQ(TextOf(T::kRowSpeedTextNames[0]), std::string(252, '7') + "MPH");
    PressMember(T::kAwardsMember);
    EXPECT_EQ(TextOf(T::kFont2TextName), std::string(19, 'N'));
}

// The window buttons from each board: the board asked for shows, with its
// arrows and frame; the button of the board already shown does nothing.
TEST_F(TrophyRoomScreenTest, TheWindowButtonsFromEachBoard) {
    // What should be visible once the button has been pressed: the pictures listed and no other of
    // the four, and whether the arrows take the mouse and the frame shows.
    struct Board {
        T::Member button;
        int32_t window;
        std::vector<const char*> pictures;
        bool arrows;
        bool frame;
    };
    // The awards row names the picture of the longest race, the award a new room starts on.
    const Board boards[] = {
        {T::kTopTenMember, T::kTopTenWindow, {T::kTopTenBoardName, T::kArrowPanelName}, true, true},
        {T::kHeadlinesMember, T::kHeadlinesWindow, {T::kHeadlinePictureName}, false, false},
        {T::kAwardsMember, T::kAwardsWindow, {"img_8x40_img_longest", T::kArrowPanelName}, true, true},
    };
    const char* all_pictures[] = {T::kTopTenBoardName, T::kArrowPanelName, T::kHeadlinePictureName,
                                  "img_8x40_img_longest"};
    Awards(AwardsFile({}));
    for (const Board& from : boards) {
        for (const Board& to : boards) {
            SCOPED_TRACE(std::string("from ") + std::to_string(from.window) + " to " + std::to_string(to.window));
            TrophyRoomScreen* room = Resting();
            ASSERT_NE(room, nullptr);
            ASSERT_EQ(room->ShownWindow(), T::kTopTenWindow) << "the top ten shows on entering";
            // A new room already shows the top ten, so only the other two boards have to be opened
            // first.
            if (from.window != T::kTopTenWindow) PressMember(from.button);
            ASSERT_EQ(room->ShownWindow(), from.window);
            // Clears the lines of reaching the first board, so that Sent() below holds only what
            // the second press caused.
            host_.ClearLog();
            PressMember(to.button);
            EXPECT_EQ(room->ShownWindow(), to.window);
            // A press on the button of the board already shown still lights it and plays the clip.
            // Any line from another actor would mean the board was drawn again.
            if (from.window == to.window) {
                // Only the button's own media and its clip.
                const T::MemberNames& own = T::kMembers[to.button];
                for (const std::string& line : Sent()) {
                    EXPECT_TRUE(line.starts_with(own.rollover) || line.starts_with(own.pressed_image) ||
                                line.starts_with(T::kArrowSoundName))
                        << line;
                }
            }
            for (const char* picture : all_pictures) {
                // Pictures that do not belong to the board are checked too, so one left over from
                // the board before makes the test fail.
                const bool expected = std::find(to.pictures.begin(), to.pictures.end(), std::string_view(picture)) !=
                                      to.pictures.end();
                EXPECT_EQ(Shown(picture), expected) << picture;
            }
            EXPECT_EQ(TakesMouse(T::kMembers[T::kLeftMember].hotspot), to.arrows);
            EXPECT_EQ(TakesMouse(T::kMembers[T::kRightMember].hotspot), to.arrows);
            EXPECT_EQ(Shown(T::kWindowFrameName), to.frame);
            for (const char* text : T::kRowNameTextNames) EXPECT_EQ(Shown(text), to.window == T::kTopTenWindow);
            Leave(kTrophyRoom);
        }
    }
}

// The headline's text: the last winner's name, centred at its place.
TEST_F(TrophyRoomScreenTest, TheHeadlineShowsTheLastWinner) {
    // The winner is user 2 while the room is entered for slot 0: the headline names the last
    // winner whoever is playing.
    Awards(AwardsFile({{"PW", "N=Cy\nU=2\n"}}));
    ASSERT_NE(Resting(), nullptr);
    PressMember(T::kHeadlinesMember);
    const Lines sent = Sent();
    const std::string text = T::kFont2TextName;
    // The search finds these four lines only when they stand next to each other in this order: the
    // place, the text, the centring, and last the showing.
    const Lines placed = {Line(text, "204(float 197, float 191)"), Line(text, "291(str Cy)"),
                          Line(text, "332(ptok 606)"), Line(text, "202()")};
    EXPECT_NE(std::search(sent.begin(), sent.end(), placed.begin(), placed.end()), sent.end());
}

// In the top ten the arrows switch between its halves.
TEST_F(TrophyRoomScreenTest, TheArrowsFlipTheTopTensHalves) {
    Awards(AwardsFile({}));
    TrophyRoomScreen* room = Resting();
    ASSERT_NE(room, nullptr);
    // Pairs each name with its speed, so a half whose names changed without its speeds would not
    // match.
    const auto shown_rows = [this] {
        Lines rows;
        // The same five text actors serve both halves: text 0 holds VARDO JOE in the first half
        // and ROSE, the record of row 5, in the second.
        for (int row = 0; row < T::kShownRows; ++row) {
            rows.push_back(TextOf(T::kRowNameTextNames[row]) + " " + TextOf(T::kRowSpeedTextNames[row]));
        }
        return rows;
    };
    const Lines first = {"VARDO JOE 50MPH", "SUZY 45MPH", "MIKO 40MPH", "THADD 35MPH", "LUG 30MPH"};
    const Lines second = {"ROSE 25MPH", "KNOCKS 20MPH", "RUSTY 15MPH", "RAT BOY 10MPH", "POPS 5MPH"};
    EXPECT_EQ(shown_rows(), first);
    PressMember(T::kRightMember);
    EXPECT_EQ(room->TopTenHalf(), 1);
    EXPECT_EQ(shown_rows(), second);
    PressMember(T::kLeftMember);
    EXPECT_EQ(room->TopTenHalf(), 0);
    EXPECT_EQ(shown_rows(), first);
    // Called directly this time, with no button pressed or clip played, and flips from the first
    // half to the second just as the right arrow does.
    room->FlipTopTenHalf();
    EXPECT_EQ(shown_rows(), second);
    EXPECT_TRUE(Shown(T::kRowNameTextNames[0])) << "the texts stay shown";

    // Back to the top ten from another board: its first half.
    PressMember(T::kHeadlinesMember);
    // The second half was showing when the top ten was left, so finding half 0 here proves that it
    // is set back on return.
    PressMember(T::kTopTenMember);
    EXPECT_EQ(room->TopTenHalf(), 0);
    EXPECT_EQ(shown_rows(), first);
}

// In the awards the arrows go round the four; each award's name is
// written at its place, and the award shown keeps its place while the
// other boards show.
TEST_F(TrophyRoomScreenTest, TheArrowsGoRoundTheAwards) {
    Awards(AwardsFile({}));
    TrophyRoomScreen* room = Resting();
    ASSERT_NE(room, nullptr);
    PressMember(T::kAwardsMember);
    ASSERT_EQ(room->CurrentAward(), kLongestRaceTrophy);
    // Collects every award picture that is shown. Comparing the result with a single name
    // therefore also proves that the other three are hidden.
    const auto shown_award = [this] {
        std::string shown;
        for (const T::AwardNames& award : T::kAwards) {
            if (Shown(award.picture)) shown += std::string(award.picture) + " ";
        }
        return shown;
    };
    // Starting from the longest race, four presses to the right pass the other three awards and
    // come round to the first again.
    for (const TrophyAward expected :
         {kFastestSpeedTrophy, kFastestFinishTrophy, kMostCrashesTrophy, kLongestRaceTrophy}) {
        PressMember(T::kRightMember);
        EXPECT_EQ(room->CurrentAward(), expected);
        EXPECT_EQ(shown_award(), std::string(T::kAwards[expected].picture) + " ");
    }
    host_.ClearLog();
    PressMember(T::kLeftMember);
    EXPECT_EQ(room->CurrentAward(), kMostCrashesTrophy);
    const std::string text = T::kFont8TextName;
    // The whole exchange in order: the press lights the arrow and starts the clip, and after its
    // end the old picture and name are hidden before the new name is filled in. Two text actors
    // take part, since the longest race and the most crashes use different fonts. Going left from
    // the longest race wraps round to the most crashes.
    EXPECT_EQ(Sent(), (Lines{Line("img_8x40_leftHilite", "202()"), Line(T::kArrowSoundName, "206()"),
                             Line("img_8x40_img_longest", "203()"),
                             Line("img_8x40_img_mostCrashes", "202()"), Line(T::kFont2TextName, "203()"),
                             Line(text, "202()"), Line(text, "204(float 210, float 203)"), Line(text, "332(ptok 606)"),
                             Line(text, "291(str KNOCKS)")}));
    // The longest race's name is left-aligned.
    PressMember(T::kRightMember);
    const Lines longest = Sent();
    EXPECT_TRUE(Has(longest, Line(T::kFont2TextName, "332(ptok 604)")));
    EXPECT_TRUE(Has(longest, Line(T::kFont2TextName, "291(str THADD)")));

    // Moves on from the longest race first. Otherwise the award found on return could as well be
    // the one a new room starts with.
    PressMember(T::kRightMember);
    PressMember(T::kTopTenMember);
    PressMember(T::kAwardsMember);
    EXPECT_EQ(room->CurrentAward(), kFastestSpeedTrophy);
    EXPECT_TRUE(Shown("img_8x40_img_fastestSpeed"));
}

// Each trophy shows lit for the player who holds its award, and only a lit
// one takes the mouse and speaks; its speech holds the interrupt cover on
// until it ends.
TEST_F(TrophyRoomScreenTest, OnlyALitTrophySpeaks) {
    Awards(AwardsHeldBy(0, {"FAS", "MC"}));
    ASSERT_NE(Resting(0), nullptr);
    for (size_t award = 0; award < T::kAwards.size(); ++award) {
        SCOPED_TRACE(T::kAwards[award].lit_trophy);
        // These are the two awards the file gives to slot 0; the other two keep U=-1.
        const bool lit = award == kFastestSpeedTrophy || award == kMostCrashesTrophy;
        EXPECT_EQ(Shown(T::kAwards[award].lit_trophy), lit);
        EXPECT_EQ(Shown(T::kAwards[award].dark_trophy), !lit);
        EXPECT_EQ(TakesMouse(T::kAwards[award].trophy_hotspot), lit);
        // Shown() and TakesMouse() read the kept calls and are not affected by this, while Sent()
        // below then holds only what the press causes.
        host_.ClearLog();
        // The press is sent for a dark trophy as well, and neither a speech nor the interrupt
        // cover may follow.
        Press(T::kAwards[award].trophy_hotspot);
        const Lines sent = Sent();
        EXPECT_EQ(Has(sent, Line(T::kAwards[award].speech, "206()")), lit);
        EXPECT_EQ(Has(sent, kCoverOn), lit);
        if (lit) {
            Ends(T::kAwards[award].speech, kSoundEnded);
            EXPECT_EQ(Sent(), Lines{kCoverOff});
        }
    }
}

// What the room's media make it send, the room resting first. A row's
// events come in turn.
TEST_F(TrophyRoomScreenTest, TheEventTable) {
    // An id of 0 stands for a press on the source; other ids are sent as the events they name.
    struct Event {
        const char* source;
        uint32_t id;
    };
    struct Row {
        const char* what;
        std::vector<Event> events;
        Lines sent;
    };
    const std::string open = T::kDoorOpenName, close = T::kDoorCloseName, gears = T::kGearsName;
    // Closing stops and hides both the opening door and the gears, whichever was active, and then
    // shows and starts the closing movie.
    const Lines door_closes = {Line(open, "207()"),  Line(open, "203()"),  Line(gears, "207()"),
                               Line(gears, "203()"), Line(close, "202()"), Line(close, "206()"),
                               Line(gears, "219()")};
    // The opening has three ways to finish. At its end, or when it cannot start, the room hides
    // it; when it is stopped, the room does not, because the click that stops it hides it too (see
    // FilterInput below). In all three the cover goes off and the idle timer and the ambient sound
    // start, so the player is not left locked out.
    const Row rows[] = {
        {"the pointer on the door opens it", {{T::kDoorName, kMouseEnteredActor}}, {Line(open, "206()")}},
        {"the door open, the gears turn", {{T::kDoorOpenName, kMovieEnded}},
         {Line(open, "203()"), Line(gears, "202()"), Line(gears, "206()")}},
        {"the gears loop", {{T::kGearsName, kSpriteSegmentEnded}}, {Line(gears, "219()"), Line(gears, "206()")}},
        {"the pointer leaving while the door opens closes it",
         {{T::kDoorName, kMouseEnteredActor}, {T::kDoorName, kMouseLeftActor}},
         Concat({{Line(open, "206()")}, door_closes})},
        {"the door closed, it rests open again", {{T::kDoorCloseName, kMovieEnded}},
         {Line(close, "203()"), Line(open, "202()")}},
        {"help's speech ends", {{T::kHelpSpeechName, kSoundEnded}}, {kCoverOff}},
        {"a speech is stopped", {{"snd_8x40sv004", kSoundStopped}}, {kCoverOff}},
        {"a speech that cannot start", {{"snd_8x40sv004", kSoundFailedToStart}}, {kCoverOff}},
        {"the opening ends", {{T::kOpeningName, kMovieEnded}},
         Concat({{Line(T::kOpeningName, "203()"), kCoverOff}, kIdleRestart, kAmbient})},
        {"an opening that cannot start", {{T::kOpeningName, kMovieFailedToStart}},
         Concat({{Line(T::kOpeningName, "203()"), kCoverOff}, kIdleRestart, kAmbient})},
        {"the opening is stopped", {{T::kOpeningName, kMovieStoppedOnRequest}},
         Concat({{kCoverOff}, kIdleRestart, kAmbient})},
        {"the return sprite's end leads to the hub", {{ScreenBase::kReturnSpriteName, kSpriteSegmentEnded}},
         {Line(ScreenBase::kReturnSpriteName, "219()"), SwitchTo(kHub)}},
        {"the door leads to the press room", {{T::kDoorName, 0}}, {SwitchTo(kPressRoom)}},
    };
    Awards(AwardsFile({}));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // A new room for each row, so no state of the door or the gears passes from one row to the
        // next.
        ASSERT_NE(Resting(), nullptr);
        for (const Event& event : row.events) {
            // Pointer moves and presses go through the host's mouse, while endings and failures
            // are sent straight to the actor.
            if (event.id == kMouseEnteredActor || event.id == kMouseLeftActor) {
                host_.Mouse(event.id, &Actor(event.source));
            } else if (event.id == 0) {
                Press(event.source);
            } else {
                Ends(event.source, event.id);
            }
        }
        // Compares the complete list, so a call too many fails just as one left out or out of
        // order does.
        EXPECT_EQ(Sent(), row.sent);
        Leave(kTrophyRoom);
    }
}

// The first visit of a run shows and plays the opening under the interrupt
// cover; a later one starts the ambient sound and the idle movies.
TEST_F(TrophyRoomScreenTest, TheOpeningPlaysOnTheFirstVisitOnly) {
    Awards(AwardsFile({}));
    // Uses EnterRoom() and not Resting(), which would mark the room as visited and skip the
    // opening.
    ASSERT_NE(EnterRoom(), nullptr);
    EXPECT_TRUE(Shown(T::kOpeningName));
    EXPECT_TRUE(Shown(T::kDoorOpenName)) << "the door at rest";
    // Separates what the making of the room sends from what its display sends: the opening is
    // shown in the first and started in the second.
    host_.ClearLog();
    Display();
    const Lines first = Sent();
    EXPECT_TRUE(Has(first, kCoverOn));
    EXPECT_TRUE(Has(first, Line(T::kOpeningName, "206()")));
    EXPECT_FALSE(Has(first, Line(T::kAmbientName, "206()")));
    // The flag lives in the document and not in the room, so it outlasts this room and the next
    // one can read it.
    EXPECT_TRUE(document_.trophy_room_visited);
    Leave(kTrophyRoom);

    ASSERT_NE(EnterRoom(), nullptr);
    // Taken before Display(), so this holds what leaving the first room and making the second
    // sent.
    const Lines made = Sent();
    EXPECT_FALSE(Has(made, Line(T::kOpeningName, "202()")));
    Display();
    const Lines later = Sent();
    EXPECT_FALSE(Has(later, Line(T::kOpeningName, "206()")));
    EXPECT_FALSE(Has(later, kCoverOn));
    EXPECT_TRUE(Has(later, Line(T::kAmbientName, "206()")));
    EXPECT_TRUE(Has(later, Line(T::kRecurrentTimerName, "206()")));
}

// A click cuts the opening short, or else help's speech; then the screen
// base decides.
TEST_F(TrophyRoomScreenTest, FilterInput) {
    struct Row {
        const char* what;
        const char* playing;
        Lines sent;
    };
    // Cutting the opening short restarts the idle timer but not the ambient sound, which follows
    // when the movie reports that it was stopped, an event this test does not send. Stopping
    // help's speech leaves the cover alone here for the same reason: it goes off with the sound's
    // own event.
    const Row rows[] = {
        {"the opening", T::kOpeningName,
         Concat({{Line(T::kOpeningName, "207()"), Line(T::kOpeningName, "203()"), kCoverOff}, kIdleRestart})},
        {"help's speech", T::kHelpSpeechName, {Line(T::kHelpSpeechName, "207()")}},
        {"nothing", nullptr, {}},
    };
    Awards(AwardsFile({}));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        TrophyRoomScreen* room = Resting();
        ASSERT_NE(room, nullptr);
        if (row.playing != nullptr) Playing(row.playing, true);
        EXPECT_FALSE(room->FilterInput(TitleEvent::kMouseDown, nullptr, 0));
        Lines sent;
        for (const std::string& line : Sent()) {
            // 372 is the question whether an actor is playing. It is dropped so that only the
            // room's actions are compared.
            if (!line.ends_with(": 372()")) sent.push_back(line);
        }
        EXPECT_EQ(sent, row.sent);
        // The actor still answers that it is playing, so the silence comes from the event being a
        // key. Sent() has to be wholly empty here: not even the question whether something plays
        // is asked.
        EXPECT_FALSE(room->FilterInput(TitleEvent::kKeyDown, nullptr, 'a'));
        EXPECT_TRUE(Sent().empty()) << "a key cuts nothing short";
        // The answer would otherwise last into the next row, where the opening would still seem to
        // play and be cut in place of help's speech.
        if (row.playing != nullptr) Playing(row.playing, false);
        Leave(kTrophyRoom);
    }
}

// Help plays its sprite and speaks under the interrupt cover.
TEST_F(TrophyRoomScreenTest, HelpSpeaksUnderTheCover) {
    Awards(AwardsFile({}));
    ASSERT_NE(Resting(), nullptr);
    Press(ScreenBase::kHelpButtonName);
    // Checked line by line and not as a whole list, so the order of the sprite, the cover and the
    // speech is left open.
    const Lines sent = Sent();
    EXPECT_TRUE(Has(sent, Line(ScreenBase::kHelpSpriteName, "206()")));
    EXPECT_TRUE(Has(sent, kCoverOn));
    EXPECT_TRUE(Has(sent, Line(T::kHelpSpeechName, "206()")));
}

// The fastest-speed idle movie is the holder's alone.
TEST_F(TrophyRoomScreenTest, TheFastestSpeedMovieIsTheHoldersAlone) {
    // The same slot enters both times and only the owner of the FAS record changes, so the fourth
    // item can come from nothing else.
    for (const bool holder : {false, true}) {
        SCOPED_TRACE(holder ? "the holder" : "another player");
        Awards(holder ? AwardsHeldBy(3, {"FAS"}) : AwardsFile({}));
        TrophyRoomScreen* room = Resting(3);
        ASSERT_NE(room, nullptr);
        // Three idle movies are scheduled for any player, and the holder of the fastest speed gets
        // one more.
        EXPECT_EQ(room->Scheduler().ItemCount(), holder ? 4 : 3);
        EXPECT_EQ(room->Scheduler().Level(), 0);
        Leave(kTrophyRoom);
    }
}

}  // namespace
}  // namespace vardo
