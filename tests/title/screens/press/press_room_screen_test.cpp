// The press room on the title test host, over a private user-data folder
// and install tree: the pages each player gets, paging through the
// categories, the car, opponent and track browsers, the cars a browse may
// write back, and what a print puts on the print stage.
#include "title/screens/press/press_room_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/actors/media/media_clock_hook.h"
#include "engine/actors/stage/spatial_actor.h"
#include "engine/actors/text/canvas_actor.h"
#include "engine/runtime/events/events.h"
#include "tests/support/fake_picture_files.h"
#include "tests/support/root_actors.h"
#include "tests/support/scoped_path_prefixes.h"
#include "tests/support/temp_root.h"
#include "tests/support/title_test_host.h"
#include "title/framework/base/method_ids.h"
#include "title/framework/screens/root_document.h"
#include "title/framework/screens/screen_factory.h"
#include "title/records/awards.h"
#include "title/screens/press/press_room_screens.h"

namespace vardo {
namespace {

namespace fs = std::filesystem;
using test_support::FakePictureFiles;
using test_support::HostActor;
using test_support::Lines;
using test_support::OneColourPicture;
using test_support::TempRoot;
using test_support::TitleTestHost;
using P = PressRoomScreen;

// These folders are relative to the temporary root. The same places are also reached by Windows
// paths: PlayerPath and the "C:\\install\\models\\..." literals name files that the tests read
// back under drive_c, so a change here must be matched there.
constexpr const char* kUserData = "drive_c/WINDOWS/Pellam/Vardo Speedline/";
constexpr const char* kModels = "drive_c/install/models/";
// The slot appears both in the folder name USER3 and as the U value of an award the player holds.
// Some rows and paths below spell it out as "U=3" and "USER3/mine.car", so changing the number
// means changing those too.
constexpr int16_t kSlot = 3;
constexpr uint16_t kTrophyRoomId = 41;
constexpr uint16_t kPressRoomId = 42;

// The easel is not reached on the host.
void NoEasel(ScriptValue& /*result*/, uint16_t /*count*/, const ScriptValue* /*arguments*/) {}

// Every page picture any player can have.
std::vector<std::string> AllPagePictures() {
    // Holding all four records and owning 50 tracks opens the widest set of news and trophy pages;
    // fifty is also the highest track count in the catalogue test.
    PressConditions all;
    all.held = {true, true, true, true};
    all.own_tracks = 50;
    std::vector<std::string> names;
    // The conditions carry a single record kind, so no one call can give all three result pages of
    // the news. The union over the three kinds does.
    for (const int kind : {kWinAward, kOnlySecondFinishedAward, kFinishedBehindAward}) {
        all.record_kind = kind;
        for (const PressCategory category : {kTrackCategory, kNewsCategory, kBrandCategory, kTrophiesCategory}) {
            for (const PressPageSpec& page : PressPages(category, all)) {
                // Pages that do not depend on the record kind come back on every pass, for example
                // img_8x41_trophy_0 three times. The display name alone decides whether a page is
                // already listed, and its print picture goes in along with it.
                if (std::find(names.begin(), names.end(), page.display) != names.end()) continue;
                names.push_back(page.display);
                names.push_back(page.print);
            }
        }
    }
    return names;
}

// The canvases that load pictures are the engine's own; the rest record.
constexpr const char* kLoadingCanvases[] = {P::kFullCanvasName, P::kFullTrackName, P::kDoubleTrackName};

// World declares these names as recording actors, and NameOfId searches the same list to turn ids
// back into names. An actor missing here has no recorder, and a staged one would be reported as
// "aid N". The three loading canvases are left out because World adds them as real CanvasActors.
std::vector<std::string> RecordedAssets() {
    std::vector<std::string> names = {
        P::kBackgroundName,       P::kDefaultPictureName,    P::kPrintNumberName,       P::kScreenNumberName,
        P::kPrinterName,          P::kPrintStageName,        P::kCarStageName,          P::kCarsPanelName,
        P::kCarsPrintPanelName,   P::kHandleName,            P::kAmbientFirstName,      P::kAmbientSecondName,
        P::kIntroName,            P::kArrowSoundName,        P::kWaitCoverName,         P::kGroupNarrationName,
        P::kRecurrentTimerName,   P::kFullDrawingCanvasName, P::kFullDrawingTrackName,  P::kDoubleDrawingCanvasName,
        P::kDoubleDrawingTrackName, P::kHalfCarName,         P::kHalfCarPrintName,      P::kHalfOpponentName,
        P::kHalfOpponentPrintName, P::kHalfTrackName,        P::kDoubleCanvasName,
    };
    // The name arrays are copied into vectors so that one loop can take lists of different
    // lengths.
    for (const auto& list : {std::vector<const char*>(P::kNameTextNames.begin(), P::kNameTextNames.end()),
                             std::vector<const char*>(P::kStatisticsTextNames.begin(), P::kStatisticsTextNames.end()),
                             std::vector<const char*>(P::kIdleMovieNames.begin(), P::kIdleMovieNames.end()),
                             std::vector<const char*>(P::kArrowHighlightNames.begin(), P::kArrowHighlightNames.end())}) {
        names.insert(names.end(), list.begin(), list.end());
    }
    for (int member = P::kCarsMember; member < P::kMemberCount; ++member) {
        for (const char* name : {P::kMembers[member].hotspot, P::kMembers[member].rollover, P::kMembers[member].clip,
                                 P::kMembers[member].speech}) {
            // A member may leave a name null, and a name may be shared or already listed above, so
            // nulls are skipped and repeats are added once.
            if (name != nullptr && std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
        }
    }
    names.push_back(P::kHelpSpeechName);
    // These include the print pictures, which lets StageCalls report a staged print by name, such
    // as img_8x41_trophy_1.
    const std::vector<std::string> pages = AllPagePictures();
    names.insert(names.end(), pages.begin(), pages.end());
    return names;
}

// An awards file of the default holders but for the records given, each a
// section's text.
std::string AwardsFile(const std::map<std::string, std::string>& changed) {
    // Every default holder has user number -1, so no player slot holds a record until a test
    // replaces a section.
    std::map<std::string, std::string> sections = {
        {"FAS", "T=50\nN=VARDO JOE\nU=-1\n"}, {"FF", "T=600\nN=POPS\nU=-1\n"}, {"LR", "T=3000\nN=THADD\nU=-1\n"},
        {"MC", "C=10\nN=KNOCKS\nU=-1\n"},     {"PW", "N=GRAMMY\nU=-1\n"},
    };
    // A given section replaces the whole default text and is not merged key by key. Passing
    // "U=3\n" for MC therefore leaves no C line at all, which the crash count test relies on.
    for (const auto& [name, text] : changed) sections[name] = text;
    std::string file = "[Top10]\n";
    // The map yields the sections sorted by name, whatever order the caller gave them in, so the
    // file's layout does not depend on the test row.
    for (const auto& [name, text] : sections) file += "[" + name + "]\n" + text;
    return file;
}
// Gives "N=Cy\nU=3\n" without a T or C value, enough for the player to count as the holder. Tests
// that need a crash count write the MC text out themselves.
std::string Held(const char* section) { return std::string("N=Cy\nU=") + std::to_string(kSlot) + "\n"; }

// An own car of the player whose tyres have not been fitted yet: a refresh
// rewrites it.
Car UnfittedCar() {
    Car car;
    const struct {
        CarPartRole role;
        const char* name;
        int32_t index;
    } parts[] = {{kEngine, "e101all", 0},   {kBackBody, "b201all", 27},  {kMiddleBody, "m201all", 17},
                 {kFrontBody, "f201all", 5}, {kBackTyres, "tb101all", 59}, {kFrontTyres, "tf101all", 44}};
    // Name and index are set together for each role. The tests that write this car compare the
    // file's bytes before and after browsing, so it must stay a car that reads and that a refresh
    // changes.
    for (const auto& p : parts) {
        car.body.parts[p.role].model_name = p.name;
        car.body.parts[p.role].model_index = p.index;
    }
    car.body.parts[kEngine].stats = {75, 100, 100, 80, 0};
    return car;
}

// Runs a real document and press room against recording actors. A test writes files first, then
// calls Enter, presses members and reads the outcome from the host's calls. Those reads begin at
// mark_, which Enter and Mark move forward, while host_.Log() holds what was sent since the log
// was last cleared or taken.
class PressRoomScreenTest : public ::testing::Test {
protected:
    // The title's actors, declared before the document binds its own.
    struct World {
        // The canvases parameter refers to the fixture's canvases_, which is filled here, so that
        // map has to be constructed before world_.
        World(TitleTestHost& host, std::map<std::string, vardo::Actor*>& canvases) {
            test_support::DeclareRootActors(host);
            host.DeclareContext(kTrophyRoomId, P::kTrophyRoomScreenName);
            host.DeclareScreen(kPressRoomId, P::kScreenName);
            for (const std::string& name : RecordedAssets()) host.AddActor(name, kPressRoomId);
            // All hotspots report that the mouse is enabled, so no press in these tests depends on
            // which members the room has switched on.
            for (int member = 0; member < P::kMemberCount; ++member) {
                host.Answer(P::kMembers[member].hotspot, method_ids::kIsMouseEnabled, ScriptValue::OfBool(1));
            }
            // A printer is present unless a test overrides this answer, as the test of the second
            // print does.
            host.Answer(P::kPrinterName, method_ids::kPrinterIsAvailable, ScriptValue::OfBool(1));
            // These canvases are real engine actors because the tests read their rectangles after
            // a print, which a call recorder could not supply. The map keeps plain pointers for
            // RectOf and NameOfId and does not own them.
            for (const char* name : kLoadingCanvases) {
                canvases[name] = host.AddEngineActor(name, kPressRoomId, CanvasActor::kTypeId,
                                                     [](uint16_t id, LoadedContext* context) {
                                                         return std::make_unique<CanvasActor>(id, context);
                                                     });
            }
        }
    };

    // The body runs after all members are built, so document_ has already been given factory_
    // while it was still empty. Registering here is early enough because the first screen is made
    // in Enter. The log is cleared last, so that setup calls do not show up in a test.
    PressRoomScreenTest() {
        factory_.Register(P::kScreenName, [this](RootDocument& document) {
            return MakeScreenOrNone<PressRoomScreen>(document, chance_, NoEasel);
        });
        fs::create_directories(root_.Path() / kUserData / ("USER" + std::to_string(kSlot)));
        Awards(AwardsFile({}));
        host_.ClearLog();
    }

    // Overwrites the whole awards file. The tests call it before Enter, so that the room starts
    // from the new records.
    void Awards(std::string_view text) { root_.Write(std::string(kUserData) + "Awards.ini", text); }
    void PlayerFile(const std::string& name, std::string_view text = "") {
        root_.Write(std::string(kUserData) + "USER" + std::to_string(kSlot) + "/" + name, text);
    }
    // The Windows path of the file that PlayerFile would write under the same name, needed where
    // the code under test takes a path itself, as Car::WriteFile does.
    std::string PlayerPath(const std::string& name) const {
        return "C:\\WINDOWS\\Pellam\\Vardo Speedline\\USER" + std::to_string(kSlot) + "\\" + name;
    }
    // Makes empty files 1.map to n.map. It removes nothing, so a test that goes from many tracks
    // to fewer must delete the player's folder first; otherwise the old tracks are still counted.
    void OwnTracks(int count) {
        for (int track = 1; track <= count; ++track) PlayerFile(std::to_string(track) + ".map");
    }
    // Two stock cars, three opponents and one stock track.
    void StockFiles() {
        // The files are empty: their names are enough to fill the catalogues, but a test that
        // needs a car to load must overwrite one with a real car, as two tests do with alpha.car.
        for (const char* name : {"alpha.car", "beta.car", "stock.map"}) root_.Write(std::string(kModels) + name, "");
        for (const char* name : {"o1.car", "o2.car", "o3.car"}) root_.Write(std::string(kModels) + "opponent/" + name, "");
    }

    // The result of the lookup is dereferenced unchecked, so the name must be one that World or
    // the root actors declared.
    HostActor& Actor(std::string_view name) { return *host_.FindActor(name); }
    // Puts the player's state in the document before the entry event, since the room takes its
    // pages from it while entering. The result is null when the current screen is not a press
    // room, so callers assert on it. The document owns the room, and the pointer should not be
    // used after Leave.
    PressRoomScreen* Enter(int32_t record_kind = kNoAward, bool visited = true) {
        document_.current_player_slot = kSlot;
        document_.current_player_name = "Cy";
        document_.player_files.SetPlayerFolder(PlayerFiles::PlayerSlotFolder(kSlot));
        document_.award_results.kind = record_kind;
        document_.press_room_visited = visited;
        // The mark is taken before the entry event but the log is cleared after it. TextOf and
        // Shown can therefore see what entering did, while host_.Log() starts empty for the
        // presses that follow.
        mark_ = host_.Calls().size();
        host_.SendActorEvent(Actor(P::kScreenName), kContextEntered);
        auto* room = dynamic_cast<PressRoomScreen*>(document_.CurrentScreen());
        host_.ClearLog();
        return room;
    }
    // Reads of the calls start here; the log is emptied.
    void Mark() {
        mark_ = host_.Calls().size();
        host_.ClearLog();
    }
    // Fires the document's after-display timer by hand, because no real clock runs here. The
    // introduction test sends it before it looks for the introduction or the idle timer.
    void Display() { host_.MediaClock(Actor(RootDocument::kAfterDisplayTimerName), 0.05, kMediaClockCue); }
    void Leave() { host_.SendActorEvent(Actor(P::kScreenName), kContextLeft); }
    // A press is the mouse going down on the hotspot followed at once by the end of that member's
    // clip, so no clip is left playing between two presses. The member must have a clip name.
    void Press(P::Member member) {
        host_.Mouse(vardo::kMouseDown, &Actor(P::kMembers[member].hotspot));
        host_.SendActorEvent(Actor(P::kMembers[member].clip), kSoundEnded);
    }
    // The next picture file read gives a picture.
    void PictureReads() { pictures_.next_picture = OneColourPicture(64, 48, 5); }

    std::optional<uint16_t> LastOf(std::string_view actor, std::initializer_list<uint16_t> methods) const {
        const auto& calls = host_.Calls();
        // Walks from the newest call back to the mark. With 10 calls and a mark of 6 it visits
        // indices 9, 8, 7 and 6, then stops, so anything older cannot decide the result.
        for (auto call = calls.rbegin(); call != calls.rend() - static_cast<std::ptrdiff_t>(mark_); ++call) {
            if (call->actor != actor) continue;
            if (std::find(methods.begin(), methods.end(), call->method) != methods.end()) return call->method;
        }
        return std::nullopt;
    }
    // The later of show and hide wins. An actor with neither call since the mark counts as not
    // shown, even if it was shown before, so after Mark this tells what the latest step showed and
    // not the whole picture on screen.
    bool Shown(std::string_view actor) const {
        return LastOf(actor, {method_ids::kShow, method_ids::kHide}) == method_ids::kShow;
    }
    // Returns the newest text set since the mark, or "(none)" when there was none, which the tests
    // use to prove that a text was left alone.
    std::string TextOf(std::string_view actor) const {
        const auto& calls = host_.Calls();
        for (auto call = calls.rbegin(); call != calls.rend() - static_cast<std::ptrdiff_t>(mark_); ++call) {
            if (call->actor == actor && call->method == method_ids::kTextSet) {
                return std::string(call->arguments.at(0).GetString().View());
            }
        }
        return "(none)";
    }
    // The display pictures shown now, of all pages.
    std::vector<std::string> ShownPages() const {
        std::vector<std::string> shown;
        // The names come in catalogue order, not in the order they were shown. Print pictures are
        // in the list too, so comparing with a single display name also proves that no print
        // picture was shown.
        for (const std::string& name : AllPagePictures()) {
            if (Shown(name)) shown.push_back(name);
        }
        return shown;
    }
    std::string NameOfId(uint16_t id) const {
        for (const std::string& name : RecordedAssets()) {
            if (const HostActor* actor = host_.FindActor(name); actor != nullptr && actor->Id() == id) return name;
        }
        // The loading canvases are not among the recorded assets, so they need a search of their
        // own.
        for (const auto& [name, actor] : canvases_) {
            if (actor->Id() == id) return name;
        }
        // An unknown id gives a readable string instead of failing, so a wrong actor on the stage
        // shows up in the test's message.
        return "aid " + std::to_string(id);
    }
    // The actors the calls of the method moved onto (368) or off (369) the
    // print stage, from the log since it was cleared.
    std::vector<std::string> StageCalls(uint16_t method) const {
        std::vector<std::string> names;
        const auto& calls = host_.Calls();
        // Runs forward, unlike the searches above, so the names keep the order in which the calls
        // were made. The first argument is the one named.
        for (auto call_at = calls.begin() + static_cast<std::ptrdiff_t>(mark_); call_at != calls.end(); ++call_at) {
            const test_support::RecordedCall& call = *call_at;
            if (call.actor == P::kPrintStageName && call.method == method) {
                names.push_back(NameOfId(call.arguments.at(0).GetActorId()));
            }
        }
        return names;
    }
    // The cast holds because World puts nothing but CanvasActors in the map. A name that is not a
    // loading canvas makes at() throw.
    Rect RectOf(const char* canvas) const { return static_cast<SpatialActor*>(canvases_.at(canvas))->RequestedRect(); }
    static bool Has(const Lines& log, const std::string& line) {
        return std::find(log.begin(), log.end(), line) != log.end();
    }

    // The order of these members matters, as it is the order of construction. host_ and canvases_
    // come before world_, which fills both; world_ and factory_ come before document_, which binds
    // the actors and takes the factory. Destruction runs backwards, so the document goes while its
    // host and factory still exist.
    TitleTestHost host_;
    size_t mark_ = 0;
    TempRoot root_;
    // The second prefix comes back in the expected picture reads, such as
    // C:\install\models\alpha.msp.
    test_support::ScopedPathPrefixes prefixes_{"C:\\cd\\data\\", "C:\\install\\"};
    FakePictureFiles pictures_;
    std::map<std::string, vardo::Actor*> canvases_;
    World world_{host_, canvases_};
    ChanceGenerator chance_{3};
    ScreenFactory factory_;
    RootDocument document_{factory_};
};

TEST_F(PressRoomScreenTest, TheScreenNameBuildsTheRoom) {
    // A fresh factory and document are used so that the room comes from RegisterPressRoomScreens
    // and not from the fixture's own registration.
    ScreenFactory factory;
    RegisterPressRoomScreens(factory);
    RootDocument document(factory);
    host_.SendActorEvent(Actor(P::kScreenName), kContextEntered);
    ASSERT_NE(document.CurrentScreen(), nullptr);
    // typeid compares the exact type, so a screen merely derived from PressRoomScreen would not
    // pass.
    EXPECT_EQ(typeid(*document.CurrentScreen()), typeid(PressRoomScreen));
}

// The news and trophy pages by the records held, the last race's result and
// the tracks built; the brand's and the track's pages are always there.
TEST_F(PressRoomScreenTest, TheCatalogueByCondition) {
    using Names = std::vector<std::string>;
    struct Row {
        const char* what;
        std::map<std::string, std::string> awards;
        int32_t record_kind;
        int own_tracks;
        Names news;      // display pictures
        Names trophies;  // beyond the two every player has
    };
    // Each row changes one condition, apart from the one with all four records. That row pins two
    // different orders: news runs FAS, FF, LR, MC (32, 34, 36, 38), while the trophies put FF last
    // (4, 6, 8, 10). The U=03 row shows that the user number must match as written, since 03 and 3
    // are equal as numbers. For own tracks, 1, 5, 12 and 50 give one, two, three and eight
    // trophies.
    const Row rows[] = {
        {"nothing held", {}, kNoAward, 0, {}, {}},
        {"FAS", {{"FAS", Held("FAS")}}, kNoAward, 0, {"img_8x41_news_32"}, {"img_8x41_trophy_4"}},
        {"FF", {{"FF", Held("FF")}}, kNoAward, 0, {"img_8x41_news_34"}, {"img_8x41_trophy_10"}},
        {"LR", {{"LR", Held("LR")}}, kNoAward, 0, {"img_8x41_news_36"}, {"img_8x41_trophy_6"}},
        {"MC", {{"MC", "C=12\nN=Cy\nU=3\n"}}, kNoAward, 0, {"img_8x41_news_38"}, {"img_8x41_trophy_8"}},
        {"all four, in their order",
         {{"FAS", Held("FAS")}, {"FF", Held("FF")}, {"LR", Held("LR")}, {"MC", Held("MC")}}, kNoAward, 0,
         {"img_8x41_news_32", "img_8x41_news_34", "img_8x41_news_36", "img_8x41_news_38"},
         {"img_8x41_trophy_4", "img_8x41_trophy_6", "img_8x41_trophy_8", "img_8x41_trophy_10"}},
        {"a user number of 03 is no one's", {{"FAS", "N=Cy\nU=03\n"}}, kNoAward, 0, {}, {}},
        {"record kind 6", {}, kWinAward, 0, {"img_8x41_news_40"}, {}},
        {"record kind 7", {}, kOnlySecondFinishedAward, 0, {"img_8x41_news_44"}, {}},
        {"record kind 8", {}, kFinishedBehindAward, 0, {"img_8x41_news_42"}, {}},
        {"one own track", {}, kNoAward, 1, {}, {"img_8x41_trophy_16"}},
        {"five", {}, kNoAward, 5, {}, {"img_8x41_trophy_16", "img_8x41_trophy_18"}},
        {"twelve: not yet 22", {}, kNoAward, 12, {}, {"img_8x41_trophy_16", "img_8x41_trophy_18", "img_8x41_trophy_20"}},
        {"fifty",
         {},
         kNoAward,
         50,
         {},
         {"img_8x41_trophy_16", "img_8x41_trophy_18", "img_8x41_trophy_20", "img_8x41_trophy_22", "img_8x41_trophy_24",
          "img_8x41_trophy_26", "img_8x41_trophy_28", "img_8x41_trophy_30"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Awards(AwardsFile(row.awards));
        // Clears the tracks of the row before. Without this, the rows with fewer tracks would
        // still find the earlier files.
        fs::remove_all(root_.Path() / kUserData / ("USER" + std::to_string(kSlot)));
        OwnTracks(row.own_tracks);
        PressRoomScreen* room = Enter(row.record_kind);
        ASSERT_NE(room, nullptr);
        EXPECT_EQ(room->PageNames(kNewsCategory), row.news);
        Names trophies = {"img_8x41_trophy_0", "img_8x41_trophy_2"};
        trophies.insert(trophies.end(), row.trophies.begin(), row.trophies.end());
        EXPECT_EQ(room->PageNames(kTrophiesCategory), trophies);
        // The brand has 13 stickers on pages 0 to 12, numbered in twos up to 24, then 24 opponent
        // pages from 601 in steps of two: page 36 is 601 + 2 * 23 = 647.
        EXPECT_EQ(room->PageNames(kBrandCategory).size(), 37u);
        EXPECT_EQ(room->PageNames(kBrandCategory)[12], "img_8x41_sticker_24");
        EXPECT_EQ(room->PageNames(kBrandCategory)[13], "img_8x41gg601lang");
        EXPECT_EQ(room->PageNames(kBrandCategory)[36], "img_8x41gg647lang");
        EXPECT_EQ(room->PageNames(kTrackCategory), (Names{"img_8x41_track_0", "img_8x41_track_2"}));
        // A category without pages stands at -1, and one with pages starts at 0.
        EXPECT_EQ(room->PageOf(kNewsCategory), row.news.empty() ? -1 : 0);
        if (row.news.empty()) {
            // The news button shows the default picture and no page.
            Press(P::kNewsMember);
            EXPECT_TRUE(Shown(P::kDefaultPictureName));
            EXPECT_FALSE(room->HasActivePages());
            Mark();
            // With no page active, the right arrow has nothing to step through and print has
            // nothing to stage. Both must leave the print stage untouched.
            Press(P::kRightMember);
            Press(P::kPrintMember);
            EXPECT_TRUE(StageCalls(method_ids::kStageAdoptActors).empty()) << "nothing to page or print";
        }
        Leave();
    }
}

// The crash count is the MC record's C, shown within 9 characters.
TEST_F(PressRoomScreenTest, TheCrashCountIsShownWithinNineCharacters) {
    struct Row {
        const char* mc;
        const char* shown;
    };
    // Without a C line the count reads "1". The twelve digits are cut as text to the first nine,
    // not clamped as a number.
    const Row rows[] = {{"C=12\nU=3\n", "12"}, {"U=3\n", "1"}, {"C=123456789012\nU=3\n", "123456789"}};
    for (const Row& row : rows) {
        Awards(AwardsFile({{"MC", row.mc}}));
        PressRoomScreen* room = Enter();
        ASSERT_NE(room, nullptr);
        EXPECT_EQ(room->CrashCount(), row.shown);
        // Both numbers are set while entering, before any press. They are still visible here
        // because Enter places the mark ahead of the entry event.
        EXPECT_EQ(TextOf(P::kScreenNumberName), row.shown);
        EXPECT_EQ(TextOf(P::kPrintNumberName), row.shown);
        Leave();
    }
}

// Each category wraps both ways and keeps its page while another shows.
TEST_F(PressRoomScreenTest, CategoriesWrapAndKeepTheirPage) {
    // Two held records give two news pages, 32 and 36, and four trophy pages: the two every player
    // has, then 4 and 6.
    Awards(AwardsFile({{"FAS", Held("FAS")}, {"LR", Held("LR")}}));
    PressRoomScreen* room = Enter();
    ASSERT_NE(room, nullptr);
    Press(P::kNewsMember);
    EXPECT_EQ(ShownPages(), (std::vector<std::string>{"img_8x41_news_32"}));
    Press(P::kLeftMember);
    EXPECT_EQ(room->PageOf(kNewsCategory), 1) << "from the first to the last";
    EXPECT_EQ(ShownPages(), (std::vector<std::string>{"img_8x41_news_36"}));
    Press(P::kRightMember);
    EXPECT_EQ(room->PageOf(kNewsCategory), 0) << "from the last to the first";

    Press(P::kTrophiesMember);
    // Five steps over four pages end on 5 mod 4 = 1.
    for (int page = 0; page < 5; ++page) Press(P::kRightMember);
    EXPECT_EQ(room->PageOf(kTrophiesCategory), 1) << "four pages: round once and on by one";
    // Leaves the trophies on page 2, img_8x41_trophy_4, which must still be there when the
    // category is chosen again after the brand has been paged.
    Press(P::kRightMember);
    Press(P::kBrandMember);
    for (int page = 0; page < 5; ++page) Press(P::kRightMember);
    EXPECT_EQ(room->PageOf(kBrandCategory), 5);
    Press(P::kTrophiesMember);
    EXPECT_EQ(ShownPages(), (std::vector<std::string>{"img_8x41_trophy_4"}));
    Press(P::kBrandMember);
    EXPECT_EQ(room->PageOf(kBrandCategory), 5);
    EXPECT_EQ(ShownPages(), (std::vector<std::string>{"img_8x41_sticker_10"}));
    EXPECT_EQ(room->ActiveCategory(), kBrandCategory);
}

// The "?" of the second-place news page stays on that page.
TEST_F(PressRoomScreenTest, TheQuestionMarkStaysOnItsPage) {
    // The held record adds page 32 before the second-place page 44, so there are two news pages
    // sharing one name text. Paging must set that text anew both ways, or the question mark would
    // remain on page 32.
    Awards(AwardsFile({{"FAS", Held("FAS")}}));
    ASSERT_NE(Enter(kOnlySecondFinishedAward), nullptr);
    Press(P::kNewsMember);
    EXPECT_EQ(TextOf("text_8x41_midName4"), "Cy");
    Press(P::kRightMember);
    EXPECT_EQ(ShownPages(), (std::vector<std::string>{"img_8x41_news_44"}));
    EXPECT_EQ(TextOf("text_8x41_midName4"), "Cy?");
    Press(P::kRightMember);
    EXPECT_EQ(TextOf("text_8x41_midName4"), "Cy");
    EXPECT_TRUE(Shown("text_8x41_midName4"));
}

// The brand's opponent pages: the first on page 13, none on page 0, the
// last on page 36.
TEST_F(PressRoomScreenTest, TheBrandPagesShowTheOpponents) {
    StockFiles();
    PressRoomScreen* room = Enter();
    ASSERT_NE(room, nullptr);
    Press(P::kBrandMember);
    // Twelve steps reach page 12, the last sticker, which has no opponent. The next step is the
    // first opponent page.
    for (int page = 0; page < 12; ++page) Press(P::kRightMember);
    EXPECT_FALSE(Shown(P::kHalfOpponentName));
    Press(P::kRightMember);
    EXPECT_EQ(room->PageOf(kBrandCategory), 13);
    EXPECT_EQ(room->CurrentOpponent(), 0);
    EXPECT_TRUE(Shown(P::kHalfOpponentName));
    EXPECT_TRUE(Has(host_.Log(), std::string(P::kHalfOpponentName) + ": 204(float 239, float 216)"));
    Press(P::kRightMember);
    EXPECT_EQ(room->CurrentOpponent(), 1);
    Press(P::kLeftMember);
    Press(P::kLeftMember);
    EXPECT_EQ(room->PageOf(kBrandCategory), 12);
    EXPECT_FALSE(Shown(P::kHalfOpponentName));
    for (int page = 0; page < 12; ++page) Press(P::kLeftMember);
    EXPECT_EQ(room->PageOf(kBrandCategory), 0);
    Press(P::kLeftMember);
    EXPECT_EQ(room->PageOf(kBrandCategory), 36);
    // Wrapping back to page 36 picks the last opponent in the catalogue, index 2. It is not taken
    // from the page number, which would give 36 - 13 = 23 and lie outside three opponents.
    EXPECT_EQ(room->CurrentOpponent(), 2) << "the last of three";
    EXPECT_TRUE(Shown(P::kHalfOpponentName));
    Press(P::kRightMember);
    EXPECT_EQ(room->PageOf(kBrandCategory), 0);
    EXPECT_FALSE(Shown(P::kHalfOpponentName));
}

// Track page 0 steps through the player's own tracks before page 1.
TEST_F(PressRoomScreenTest, TheTrackPagesStepThroughTheOwnTracks) {
    struct Row {
        int own_tracks;
        const char* arrows;  // R right, L left
        std::vector<std::pair<int16_t, int16_t>> expected;  // page and track index after each press
    };
    // One stock track: the own tracks are 1 to n.
    const Row rows[] = {
        {0, "RRL", {{0, 1}, {0, 1}, {0, 1}}},
        {1, "RRL", {{1, 1}, {0, 1}, {1, 1}}},
        {3, "RRRRL", {{0, 2}, {0, 3}, {1, 3}, {0, 1}, {1, 1}}},
        {3, "LL", {{1, 1}, {0, 3}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.own_tracks) + " " + row.arrows);
        // The player's folder is emptied so that the own tracks of the previous row do not add to
        // this one's.
        fs::remove_all(root_.Path() / kUserData / ("USER" + std::to_string(kSlot)));
        StockFiles();
        OwnTracks(row.own_tracks);
        PressRoomScreen* room = Enter();
        ASSERT_NE(room, nullptr);
        Press(P::kTrackMember);
        EXPECT_EQ(room->CurrentTrack(), 1);
        // The loop runs over the expected results, so each row needs as many results as it has
        // arrows.
        for (size_t press = 0; press < row.expected.size(); ++press) {
            Press(row.arrows[press] == 'R' ? P::kRightMember : P::kLeftMember);
            EXPECT_EQ(room->PageOf(kTrackCategory), row.expected[press].first) << "press " << press;
            EXPECT_EQ(room->CurrentTrack(), row.expected[press].second) << "press " << press;
            EXPECT_EQ(ShownPages(), (std::vector<std::string>{row.expected[press].first == 0 ? "img_8x41_track_0"
                                                                                             : "img_8x41_track_2"}));
        }
        Leave();
    }
}

// The browsers' codes, each wrapping round its catalogue.
TEST_F(PressRoomScreenTest, TheBrowseCodes) {
    StockFiles();
    OwnTracks(3);
    PressRoomScreen* room = Enter();
    ASSERT_NE(room, nullptr);
    // Cars: 2 stock, 3 opponents (the catalogue holds them too).
    ASSERT_EQ(document_.player_files.CarCount(), 5);
    struct Step {
        int32_t code;
        int16_t car;
        int16_t opponent;
        int16_t track;
    };
    // All three browsers get the same code in turn. Previous from the start wraps to car 4 of five
    // and opponent 2 of three. Tracks move within the own ones, 1 to 3: previous from 1 gives 3
    // and next from 3 gives 1, passing over the stock track at index 0.
    const Step steps[] = {
        {P::kPrevious, 4, 2, 3}, {P::kNext, 0, 0, 1}, {P::kNext, 1, 1, 2}, {P::kCurrent, 1, 1, 2},
        {P::kPrevious, 0, 0, 1},
    };
    for (const Step& step : steps) {
        room->BrowseCars(step.code);
        room->BrowseOpponents(step.code);
        room->BrowseTracks(step.code);
        EXPECT_EQ(room->CurrentCar(), step.car) << step.code;
        EXPECT_EQ(room->CurrentOpponent(), step.opponent) << step.code;
        EXPECT_EQ(room->CurrentTrack(), step.track) << step.code;
    }
    room->BrowseOpponents(P::kLast);
    EXPECT_EQ(room->CurrentOpponent(), 2);
    room->BrowseOpponents(P::kFirst);
    EXPECT_EQ(room->CurrentOpponent(), 0);
    // The picture read for the first opponent is aliens.msp, not a name made from o1.car.
    EXPECT_EQ(pictures_.log.back(), "read C:\\install\\models\\opponent\\aliens.msp");
}

// No stock files are written, so cars, opponents and tracks are all missing. Every code must then
// return without reading a picture or calling an actor, including first and last, which have no
// entry to go to.
TEST_F(PressRoomScreenTest, AnEmptyCatalogueLoadsNothing) {
    PressRoomScreen* room = Enter();
    ASSERT_NE(room, nullptr);
    pictures_.log.clear();
    for (const int32_t code : {P::kPrevious, P::kNext, P::kCurrent, P::kLast, P::kFirst}) {
        room->BrowseCars(code);
        room->BrowseOpponents(code);
        room->BrowseTracks(code);
    }
    EXPECT_TRUE(pictures_.log.empty());
    EXPECT_TRUE(host_.Log().empty());
}

// A car whose picture does not load leaves the statistics as they were,
// and the browse has moved on.
TEST_F(PressRoomScreenTest, AFailedLoadKeepsTheStatistics) {
    StockFiles();
    // Overwrites the empty alpha.car with a car that reads, while beta.car stays empty.
    Car car = UnfittedCar();
    ASSERT_TRUE(car.WriteFile("C:\\install\\models\\alpha.car"));
    PressRoomScreen* room = Enter();
    ASSERT_NE(room, nullptr);
    // Supplies one picture, used up by the first car. The step to the second car gets none, so
    // that load fails.
    PictureReads();
    Press(P::kCarsMember);
    const std::string durability = TextOf(P::kStatisticsTextNames[0]);
    EXPECT_NE(durability, "(none)");
    EXPECT_TRUE(Shown(P::kHalfCarName));
    // From here the helpers see the second browse alone, so "(none)" below means that the failed
    // load did not touch the statistics.
    Mark();
    Press(P::kRightMember);
    EXPECT_EQ(room->CurrentCar(), 1);
    EXPECT_FALSE(Shown(P::kHalfCarName));
    for (const char* text : P::kStatisticsTextNames) EXPECT_EQ(TextOf(text), "(none)") << text;
}

// Browsing writes back only the player's own cars that read; a stock car
// is shown refreshed but never written.
TEST_F(PressRoomScreenTest, OnlyTheOwnCarsThatReadAreWritten) {
    StockFiles();
    Car stock = UnfittedCar();
    ASSERT_TRUE(stock.WriteFile("C:\\install\\models\\alpha.car"));
    // The bytes are kept before browsing, since a rewritten file with the same meaning would still
    // count as a write.
    const std::string stock_before = TempRoot::Read(root_.Path() / kModels / "alpha.car");
    Car own = UnfittedCar();
    ASSERT_TRUE(own.WriteFile(PlayerPath("mine.car")));
    const std::string own_before = TempRoot::Read(root_.Path() / kUserData / "USER3/mine.car");
    PlayerFile("broken.car", "no car");
    const std::string broken_before = TempRoot::Read(root_.Path() / kUserData / "USER3/broken.car");

    PressRoomScreen* room = Enter();
    ASSERT_NE(room, nullptr);
    // Stock 0 and 1, the player's two in the players' folders, 3 opponents,
    // the player's own two.
    ASSERT_EQ(document_.player_files.CarCount(), 9);
    // Nine steps from car 0 visit 1 to 8 and then wrap to 0, so each entry is loaded once. A
    // picture is supplied before every step because one call serves one read.
    for (int car = 0; car < document_.player_files.CarCount(); ++car) {
        PictureReads();
        room->BrowseCars(P::kNext);
    }
    EXPECT_EQ(TempRoot::Read(root_.Path() / kModels / "alpha.car"), stock_before) << "a stock car";
    EXPECT_EQ(TempRoot::Read(root_.Path() / kUserData / "USER3/broken.car"), broken_before) << "a car that did not read";
    EXPECT_NE(TempRoot::Read(root_.Path() / kUserData / "USER3/mine.car"), own_before) << "the own car, refitted";
}

// What a print of each category's page puts on the print stage.
TEST_F(PressRoomScreenTest, PrintingByCategory) {
    StockFiles();
    Awards(AwardsFile({{"MC", Held("MC")}}));
    using Names = std::vector<std::string>;
    struct Row {
        const char* what;
        P::Member category;
        int right_presses;
        Names staged;
    };
    // The staged picture is the print partner of the page: the displayed 38 prints as 39 and
    // trophy 2 as 3, while the brand's 601 prints as 600. The lists are compared in order, with
    // the picture or car first, then the texts, and the panel or large canvas last.
    const Row rows[] = {
        {"cars", P::kCarsMember, 0,
         {P::kHalfCarPrintName, "text_8x41_durability", "text_8x41_acceleration", "text_8x41_topspeed",
          "text_8x41_handling", P::kCarsPrintPanelName}},
        {"track page 0 without an own track", P::kTrackMember, 0,
         {"img_8x41_track_1", "text_8x41_name3", P::kDoubleTrackName}},
        {"news: the most crashes", P::kNewsMember, 0,
         {"img_8x41_news_39", "text_8x41_bigName4", P::kPrintNumberName, P::kFullCanvasName}},
        {"brand: an opponent", P::kBrandMember, 13, {"img_8x41gg600lang", P::kHalfOpponentPrintName}},
        {"trophies: the second page", P::kTrophiesMember, 1,
         {"img_8x41_trophy_3", "text_8x41_name7", P::kFullCanvasName}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ASSERT_NE(Enter(), nullptr);
        Press(row.category);
        for (int press = 0; press < row.right_presses; ++press) Press(P::kRightMember);
        Mark();
        Press(P::kPrintMember);
        EXPECT_EQ(StageCalls(method_ids::kStageAdoptActors), row.staged);
        // This is the first print since entering, so there is nothing on the stage to give back.
        EXPECT_TRUE(StageCalls(method_ids::kStageReleaseActor).empty());
        const Lines log = host_.Log();
        // A print sets the page to portrait, starts the handle and hands the print stage's id to
        // the printer. The presence of these calls is checked, not their order.
        EXPECT_TRUE(Has(log, std::string(P::kPrinterName) + ": 277(str PORTRAIT)"));
        EXPECT_TRUE(Has(log, std::string(P::kHandleName) + ": 206()"));
        EXPECT_TRUE(Has(log, std::string(P::kPrinterName) + ": 273(aid " +
                                 std::to_string(Actor(P::kPrintStageName).Id()) + ")"));
        Leave();
    }
    // The places of the cars, news and trophy prints.
    ASSERT_NE(Enter(), nullptr);
    Press(P::kCarsMember);
    Mark();
    Press(P::kPrintMember);
    EXPECT_TRUE(Has(host_.Log(), std::string(P::kHalfCarPrintName) + ": 204(float 130, float 330)"));
    Press(P::kNewsMember);
    Press(P::kPrintMember);
    // News and trophy prints share one canvas, so each print has to move it: the trophy print
    // below expects another place for the same actor.
    EXPECT_EQ(RectOf(P::kFullCanvasName).Origin(), Point(136, 320));
    Press(P::kTrophiesMember);
    Press(P::kRightMember);
    Press(P::kPrintMember);
    EXPECT_EQ(RectOf(P::kFullCanvasName).Origin(), Point(240, 24));

    // After the brand's opponents, a news print carries the player's car.
    Press(P::kBrandMember);
    for (int press = 0; press < 13; ++press) Press(P::kRightMember);
    // Makes sure that the last picture read is an opponent's, so the news print cannot pass by
    // using a car picture that was already loaded.
    ASSERT_EQ(pictures_.log.back(), "read C:\\install\\models\\opponent\\aliens.msp");
    Press(P::kNewsMember);
    Press(P::kPrintMember);
    EXPECT_EQ(pictures_.log.back(), "read C:\\install\\models\\alpha.msp");
}

// A second print first gives the earlier actors back; without a printer
// nothing prints and the handle stays.
TEST_F(PressRoomScreenTest, ASecondPrintAndNoPrinter) {
    ASSERT_NE(Enter(), nullptr);
    Press(P::kTrophiesMember);
    Press(P::kPrintMember);
    Mark();
    // The printer is taken away after the first print, whose actors are still on the stage.
    host_.Answer(P::kPrinterName, method_ids::kPrinterIsAvailable, ScriptValue::OfBool(0));
    Press(P::kPrintMember);
    EXPECT_EQ(StageCalls(method_ids::kStageReleaseActor), (std::vector<std::string>{"img_8x41_trophy_1", "text_8x41_name3"}));
    // The page is staged again even without a printer. What is missing is the handle's start and
    // the call that hands the stage to the printer.
    EXPECT_EQ(StageCalls(method_ids::kStageAdoptActors), (std::vector<std::string>{"img_8x41_trophy_1", "text_8x41_name3"}));
    const Lines log = host_.Log();
    EXPECT_FALSE(Has(log, std::string(P::kHandleName) + ": 206()"));
    // Matches on the start of the line, so a print call with any argument would be caught.
    for (const std::string& line : log) EXPECT_FALSE(line.starts_with(std::string(P::kPrinterName) + ": 273")) << line;
}

// Builds a line in the form of the host's log, the actor's name, a colon and the call, so that it
// can be looked up with Has.
std::string Line(std::string_view actor, const char* call) { return std::string(actor) + ": " + call; }
const std::string kCoverOn = Line(RootDocument::kInterruptCoverName, "210()");
const std::string kCoverOff = Line(RootDocument::kInterruptCoverName, "211()");
const std::string kIdleRestart = Line(P::kRecurrentTimerName, "206()");

// The introduction on the first visit of a run, under the interrupt cover,
// which a click cuts short; later visits start the idle movies.
TEST_F(PressRoomScreenTest, TheIntroductionOnTheFirstVisitOnly) {
    ASSERT_NE(Enter(kNoAward, false), nullptr);
    // The introduction is expected after the display cue, so the log is read once that has been
    // sent.
    Display();
    Lines sent = host_.TakeLog();
    EXPECT_TRUE(Has(sent, kCoverOn));
    EXPECT_TRUE(Has(sent, Line(P::kIntroName, "206()")));
    EXPECT_FALSE(Has(sent, kIdleRestart));
    EXPECT_TRUE(document_.press_room_visited);
    // The host does not play sounds, so it must be told that the introduction is playing before
    // the click. The click then has something to stop, and the 207 call can be checked.
    host_.Answer(P::kIntroName, method_ids::kIsPlaying, ScriptValue::OfBool(1));
    host_.Mouse(vardo::kMouseDown, &Actor(RootDocument::kInterruptCoverName));
    sent = host_.TakeLog();
    for (const std::string& line : {Line(P::kIntroName, "207()"), kCoverOff, kIdleRestart}) {
        EXPECT_TRUE(Has(sent, line)) << line;
    }
    // The same host serves the second entry, so the answer is set back before leaving.
    host_.Answer(P::kIntroName, method_ids::kIsPlaying, ScriptValue::OfBool(0));
    Leave();

    // Enter sets the visited flag to true by default, so this half tests an entry with the flag
    // set, apart from the check above that the first visit sets it.
    ASSERT_NE(Enter(), nullptr);
    Display();
    sent = host_.TakeLog();
    EXPECT_FALSE(Has(sent, Line(P::kIntroName, "206()")));
    EXPECT_TRUE(Has(sent, kIdleRestart));
}

// The ends of the room's clips, and the way back.
TEST_F(PressRoomScreenTest, WhatTheClipsEndsDo) {
    struct Row {
        const char* what;
        const char* source;
        uint32_t event;
        Lines expected;  // among the lines sent
    };
    // A clip that cannot start is expected to do the same as one that ends, so the room does not
    // stay under the cover waiting for an end. The speech and narration rows expect the cover to
    // come off and say nothing of the idle timer.
    const Row rows[] = {
        {"the introduction ends", P::kIntroName, kSoundEnded, {kIdleRestart, kCoverOff}},
        {"the print is done", P::kHandleName, kMovieEnded, {kIdleRestart, kCoverOff}},
        {"a button's speech ends the narration", "snd_8x41sv005", kSoundEnded, {kCoverOff}},
        {"the narration stopped ends it", P::kGroupNarrationName, kSoundStopped, {kCoverOff}},
        {"an introduction that cannot start", P::kIntroName, kSoundFailedToStart, {kIdleRestart, kCoverOff}},
        {"a print that cannot start", P::kHandleName, kMovieFailedToStart, {kIdleRestart, kCoverOff}},
        {"the return sprite's end leads to the trophy room", ScreenBase::kReturnSpriteName, kSpriteSegmentEnded,
         {"document: 201(aid " + std::to_string(kTrophyRoomId) + ", ptok 1801)"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        PressRoomScreen* room = Enter();
        ASSERT_NE(room, nullptr);
        // Puts the cover up first, as it would be while a clip plays. The log is then cleared, so
        // the lines found come from the event alone.
        room->EnableInterruptCover();
        host_.ClearLog();
        host_.SendActorEvent(Actor(row.source), row.event);
        const Lines sent = host_.TakeLog();
        for (const std::string& line : row.expected) EXPECT_TRUE(Has(sent, line)) << line;
        Leave();
    }
}

}  // namespace
}  // namespace vardo
