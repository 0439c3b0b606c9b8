// The track editor on the title test host, over the rural terrain's context
// and a player folder of the test's own: construction for each editor mode,
// the content built when the terrain has come, the introduction, the clip
// table, destroying, landmarks, drops, turning and reading a stored layout.
#include "title/tracks/track_editor_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "engine/actors/media/media_clock_hook.h"
#include "engine/runtime/events/events.h"
#include "engine/runtime/title/context_manager.h"
#include "platform/paths.h"
#include "tests/support/root_actors.h"
#include "tests/support/temp_root.h"
#include "tests/support/title_test_host.h"
#include "tests/support/track_file_image.h"
#include "title/framework/base/method_ids.h"
#include "title/framework/scene/button.h"
#include "title/framework/scene/button_group.h"
#include "title/framework/screens/root_document.h"
#include "title/framework/screens/screen_factory.h"
#include "title/tracks/editor_layout.h"
#include "title/tracks/track_screens.h"

namespace vardo {
namespace {

namespace fs = std::filesystem;
using test_support::HostActor;
using test_support::Lines;
using test_support::TempRoot;
using test_support::TitleTestHost;
using test_support::TrackFileImage;
using E = TrackEditorScreen;

constexpr uint16_t kTrackListId = 38;
constexpr uint16_t kEditorId = 40;
// The terrains' contexts: jungle, rural, tundra, desert; then the layout's.
constexpr uint16_t kFirstTerrainId = 41;
constexpr uint16_t kRuralId = kFirstTerrainId + 1;
constexpr int kRural = 1;

std::string Line(std::string_view actor, const char* call) { return std::string(actor) + ": " + call; }

// ---- The grid's looks, without a screen ----

TEST(EditorLayoutTest, TurningGoesOnFromTheLastLookAndTheWalkReadsTheFirst) {
    struct Row {
        EditorCellKind kind;
        int presses_back;  // presses until the first look shows again
    };
    for (const Row& row : {Row{EditorCellKind::kCurve, 4}, Row{EditorCellKind::kJump, 4},
                           Row{EditorCellKind::kStraight, 2}, Row{EditorCellKind::kSqueeze, 2},
                           Row{EditorCellKind::kSCurve, 2}, Row{EditorCellKind::kCrossing, 2}}) {
        SCOPED_TRACE(static_cast<int>(row.kind));
        EditorLayout layout;
        layout.Place(20, row.kind, 0);
        const uint8_t first = layout.Cell(20).showing;
        std::set<int> orientations;
        for (int press = 1; press <= row.presses_back; ++press) {
            layout.Turn(20);
            orientations.insert(layout.Grid()[20].orientation);
            EXPECT_EQ(layout.Cell(20).showing == first, press == row.presses_back);
        }
        // The walk sees 0 and 1 only for a two-way piece.
        EXPECT_EQ(orientations.size(), static_cast<size_t>(row.presses_back));
        EXPECT_EQ(*orientations.rbegin(), row.presses_back - 1);
    }
}

TEST(EditorLayoutTest, TheGridHasTheStartPiecesShowingNothing) {
    EditorLayout layout;
    EXPECT_EQ(layout.Grid(), StartGrid());
}

// ---- The screen ----

// Every asset of the screen's own context.
std::vector<std::string> ScreenAssets() {
    std::vector<std::string> names = {
        E::kTrackExplosionName, E::kObstacleExplosionName, E::kHugeExplosionName, E::kOkaySpriteName,
        E::kNoWaySpriteName, E::kCursorTimerName, E::kTempCanvasName, E::kLayoutBarName, E::kObstacleBarName,
        E::kDetonatorPictureName, E::kObstacleDetonatorPictureName, E::kGridLinesName, E::kHighlightName,
        E::kDestroyPanelName, E::kSavePanelName, E::kInterfaceBarCoverName, E::kDestroyOkayName,
        E::kDestroyNoWayName, E::kDestroyCoverName, E::kTrackGridName, E::kSaveNameName, E::kLayoutNarrationName,
        E::kIntroductionName, E::kReturnClickName, E::kHelpClickName, E::kObstaclesFullName, E::kCheckFailedName,
        E::kCheckPassedName, E::kFirstTurnName, E::kFifthPieceName, E::kDestroyPanelSoundName};
    for (const char* name : E::kCanvasNames) names.push_back(name);
    for (const char* name : E::kBackgroundNames) names.push_back(name);
    for (const E::ButtonNames& tool : E::kLayoutTools) {
        names.insert(names.end(), {tool.hotspot, tool.rollover, tool.click});
    }
    for (const E::ButtonNames& tool : {E::kObstacleDetonatorTool, E::kSaveTool, E::kOkTool, E::kNoWayTool}) {
        names.insert(names.end(), {tool.hotspot, tool.rollover});
        if (tool.click != nullptr) names.push_back(tool.click);
    }
    for (int kind = 1; kind <= E::kObstacleToolCount; ++kind) names.push_back("hsp_8x13_Obstacle" + std::to_string(kind));
    return names;
}

// The rural context: its pictures in the order they are bound, and its sounds.
std::vector<std::string> RuralPictures() {
    std::vector<std::string> names;
    for (int number = 0; number < E::kPictureNumbers; ++number) {
        for (int bank = 0; bank < E::kBankCount; ++bank) {
            const bool two_way = bank != E::kCurve && bank != E::kJump;
            for (int orientation = 0; orientation < (two_way ? 2 : 4); ++orientation) {
                names.push_back(E::PictureName(kRural, static_cast<E::Bank>(bank), orientation, number));
            }
        }
    }
    for (int number = 0; number < 4; ++number) {
        for (int landmark = 0; landmark < 4; ++landmark) names.push_back(E::LandmarkName(kRural, landmark, number));
    }
    return names;
}
const std::vector<std::string> kRuralSounds = {
    "snd_8x13sa400", "snd_8x13sa401", "snd_8x13su401all_placeTrack1", "snd_8x13su402all_placeTrack2",
    "snd_8x13su403all_placeTrack3", "snd_8x13su404all_placeTrack4", "snd_8x13su405all_placeTrack5",
    "snd_8x13su407all_turnTrack"};

const std::string kScreenCoverOn = Line(RootDocument::kScreenCoverName, "210()");
const std::string kScreenCoverOff = Line(RootDocument::kScreenCoverName, "211()");

class TrackEditorScreenTest : public ::testing::Test {
protected:
    struct World {
        explicit World(TitleTestHost& host) {
            test_support::DeclareRootActors(host);
            host.DeclareScreen(kEditorId, E::kScreenName);
            host.DeclareContext(kTrackListId, E::kTrackListName);
            for (size_t terrain = 0; terrain < E::kTerrainContextNames.size(); ++terrain) {
                host.DeclareContext(static_cast<uint16_t>(kFirstTerrainId + terrain), E::kTerrainContextNames[terrain],
                                    terrain == kRural);
            }
            host.DeclareContext(kFirstTerrainId + 4, E::kLayoutContextName, false);
            for (const std::string& name : ScreenAssets()) host.AddActor(name, kEditorId);
            for (const std::string& name : RuralPictures()) host.AddActor(name, kRuralId);
            for (const std::string& name : kRuralSounds) host.AddActor(name, kRuralId);
        }
    };

    TrackEditorScreenTest() {
        RegisterTrackScreens(factory_);
        player_ = *platform::Paths().ToHost(PlayerFiles::PlayerSlotFolder(0));
        fs::create_directories(player_);
        document_.player_files.SetPlayerFolder(PlayerFiles::PlayerSlotFolder(0));
        document_.new_track_terrain = kRural;
        host_.ClearLog();
    }

    HostActor& Actor(std::string_view name) { return *host_.FindActor(name); }
    void Write(const fs::path& path, std::string_view bytes) const {
        root_.Write(fs::relative(path, root_.Path()), bytes);
    }
    // The player's track 1, and the list's choice of it.
    void OwnTrack(const TrackFileImage& image) {
        Write(player_ / "1.dat", image.AsString());
        Write(player_ / "1.map", "map");
        Write(player_ / "1.ma2", "ma2");
        document_.player_files.ScanTracks();
        document_.current_track_index = 0;
        document_.editor_mode = E::kEditTrackMode;
    }
    TrackEditorScreen* Made() {
        host_.SendActorEvent(Actor(E::kScreenName), kContextEntered);
        return dynamic_cast<TrackEditorScreen*>(document_.CurrentScreen());
    }
    void TerrainLoaded() {
        host_.SendActorEvent(Actor(E::kScreenName), kContextLoaded, ScriptValue::OfFloat(kRuralId));
    }
    void Displayed() { host_.MediaClock(Actor(RootDocument::kAfterDisplayTimerName), 0.05, kMediaClockCue); }
    // Made, the terrain loaded, then displayed; the introduction stopped and
    // the log emptied.
    TrackEditorScreen* Ready() {
        TrackEditorScreen* screen = Made();
        TerrainLoaded();
        Displayed();
        host_.Mouse(vardo::kMouseDown, &Actor(RootDocument::kInterruptCoverName));
        host_.ClearLog();
        return screen;
    }
    void Ends(std::string_view actor, uint32_t event) { host_.SendActorEvent(Actor(actor), event); }
    void PointerAt(int32_t x, int32_t y) {
        host_.Answer(E::kTrackGridName, method_ids::kGetCursorX, ScriptValue::OfFloat(x));
        host_.Answer(E::kTrackGridName, method_ids::kGetCursorY, ScriptValue::OfFloat(y));
    }
    // The centre of a cell, relative to the grid.
    void PointerOnCell(int cell) {
        const Point place = CellPicturePosition(cell);
        PointerAt(place.x + 32, place.y + 32);
    }
    // A press during the drag, then the pointer entering the actor.
    void DropOn(std::string_view actor) {
        host_.Mouse(vardo::kMouseDown, &Actor(ScreenBase::kDragItemName));
        host_.Mouse(vardo::kMouseEnteredActor, &Actor(actor));
    }
    void DropOnCell(int cell) {
        PointerOnCell(cell);
        DropOn(E::kTrackGridName);
    }
    void PressCell(int cell) {
        PointerOnCell(cell);
        host_.Mouse(vardo::kMouseDown, &Actor(E::kTrackGridName));
    }
    Lines Sent() {
        Lines sent;
        for (std::string& line : host_.TakeLog()) {
            if (line.ends_with(": 371()") || line.ends_with(": 372()") || line.ends_with(": 264()") ||
                line.ends_with(": 265()") || line.starts_with(ScreenBase::kDragItemName)) {
                continue;
            }
            sent.push_back(std::move(line));
        }
        return sent;
    }
    static bool Has(const Lines& log, const std::string& line) {
        return std::find(log.begin(), log.end(), line) != log.end();
    }
    static size_t IndexOf(const Lines& log, const std::string& line) {
        return static_cast<size_t>(std::find(log.begin(), log.end(), line) - log.begin());
    }
    std::string Picture(E::Bank bank, int orientation, int number) const {
        return E::PictureName(kRural, bank, orientation, number);
    }

    TitleTestHost host_;
    World world_{host_};
    TempRoot root_;
    fs::path player_;
    ScreenFactory factory_;
    RootDocument document_{factory_};
};

TEST_F(TrackEditorScreenTest, ConstructionByEditorMode) {
    struct Row {
        int32_t mode;
        int32_t mode_after;
        const char* name;
        bool opened;
    };
    for (const Row& row : {Row{0, E::kLayoutLoadedMode, "Loop", true}, Row{5, 5, "", false}, Row{11, 5, "", false}}) {
        SCOPED_TRACE(row.mode);
        if (row.mode == 0) {
            OwnTrack(TrackFileImage().Name("Loop").Terrain(kRural).Path({0, 4, 4, 0}));
        }
        document_.editor_mode = row.mode;
        if (ContextManager* contexts = ContextManager::Instance()) contexts->SetPreloadFeedRate(1);
        TrackEditorScreen* screen = Made();
        ASSERT_NE(screen, nullptr);
        Lines made = Sent();
        EXPECT_EQ(made, (Lines{Line(E::kSaveNameName, (std::string("291(str ") + row.name + ")").c_str()),
                               "document: 374(aid 42, ptok 1801)", "mov_8x00_Return: 202()", "mov_8x00_Help: 202()",
                               "tmr_8x00_AfterDisplayUpdate: 206()"}));
        EXPECT_EQ(screen->TrackName(), row.name);
        EXPECT_EQ(screen->Opened().has_value(), row.opened);
        if (row.opened) {
            EXPECT_EQ(screen->Opened()->dat, document_.player_files.TrackFilePath(0, ".dat"));
            EXPECT_EQ(screen->Opened()->ma2, document_.player_files.TrackFilePath(0, ".ma2"));
        }
        if (ContextManager* contexts = ContextManager::Instance()) {
            EXPECT_EQ(contexts->PreloadFeedRate(), 0u);
        }
        EXPECT_EQ(std::count(made.begin(), made.end(), "document: 374(aid 42, ptok 1801)"), 1);

        TerrainLoaded();
        EXPECT_TRUE(screen->IsContentBuilt());
        EXPECT_EQ(document_.editor_mode, row.mode_after);
        // Every picture of the banks is bound, the drag's too.
        EXPECT_EQ(screen->Picture(E::kBridge, 0, 0)->Name(), "img_ruralLayoutBridge_0_UD");
        EXPECT_EQ(screen->Picture(E::kStraight, 3, 83)->Name(), "img_ruralLayoutStraight_83_UD");
        EXPECT_EQ(screen->Picture(E::kStraight, 3, 83), screen->Picture(E::kStraight, 1, 83));
        EXPECT_EQ(screen->Picture(E::kCurve, 2, 83)->Name(), "img_ruralLayoutCurved_83_RU");
        EXPECT_EQ(screen->LandmarkPicture(0, 3)->Name(), "img_ruralLayoutFarm_3");
        const Lines built = Sent();
        EXPECT_TRUE(Has(built, Line(E::kLayoutBarName, "202()")));
        EXPECT_TRUE(Has(built, Line(E::kBackgroundNames[kRural], "202()")));
        const int landmarks_shown = static_cast<int>(std::count_if(built.begin(), built.end(), [](const std::string& l) {
            return l.starts_with("img_ruralLayout") && l.ends_with(": 202()") &&
                   (l.find("Farm") != std::string::npos || l.find("Second") != std::string::npos ||
                    l.find("Third") != std::string::npos || l.find("Fourth") != std::string::npos);
        }));
        EXPECT_EQ(landmarks_shown, row.opened ? 0 : 16);

        host_.Answer("document", 376, ScriptValue::OfBool(1));
        host_.SendActorEvent(Actor(E::kScreenName), kContextLeft);
        const Lines left = Sent();
        Lines released;
        std::copy_if(left.begin(), left.end(), std::back_inserter(released),
                     [](const std::string& line) { return line.starts_with("document: 375"); });
        EXPECT_EQ(released, (Lines{"document: 375(aid 41)", "document: 375(aid 42)", "document: 375(aid 43)",
                                   "document: 375(aid 44)", "document: 375(aid 45)"}));
        host_.Answer("document", 376, ScriptValue());
        if (ContextManager* contexts = ContextManager::Instance()) {
            EXPECT_EQ(contexts->PreloadFeedRate(), ContextManager::kDefaultPreloadFeedRate);
        }
    }
}

}  // namespace
}  // namespace vardo
