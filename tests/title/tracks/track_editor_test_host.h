/*
 * Provides the world in which the track editor's tests run: a test host filled with the actors the
 * screen works with, a temporary player folder, and a fixture that drives the screen by events.
 * The name lists feed World, which declares contexts and actors before the document exists. A test
 * goes through Made, TerrainLoaded and Displayed, or Ready for all three, then sends pointer and
 * media events and reads the effects with Sent, which empties the log. Order matters: a stored
 * track is written before the screen is made, and a blocking narration is ended before the next
 * press.
 */
#pragma once
// The track editor on the title test host, over the rural terrain's context
// and a player folder of the test's own: the screen's world, and the
// fixture that makes the screen, loads its terrain and drives it.
#include "title/tracks/track_editor_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "easel/picture_files/picture_file_service.h"
#include "engine/actors/media/media_clock_hook.h"
#include "engine/actors/text/canvas_actor.h"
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

namespace vardo::track_editor_test {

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
// This is the terrain's index, used for names and stored tracks, while kRuralId is the id of its
// context. Adding kFirstTerrainId to the index gives the id: 41 + 1 = 42.
constexpr int kRural = 1;

// The result must match the host's log letter by letter, as the tests compare whole lines: a name
// and 202() give the name, a colon, a space and 202().
inline std::string Line(std::string_view actor, const char* call) { return std::string(actor) + ": " + call; }

// Every asset of the screen's own context.
inline std::vector<std::string> ScreenAssets() {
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
        // A tool may come without a click sound, and a std::string must not be made from a null
        // pointer.
        if (tool.click != nullptr) names.push_back(tool.click);
    }
    for (int kind = 1; kind <= E::kObstacleToolCount; ++kind) names.push_back("hsp_8x13_Obstacle" + std::to_string(kind));
    return names;
}

// The rural context: its pictures in the order they are bound, and its sounds.
inline std::vector<std::string> RuralPictures() {
    std::vector<std::string> names;
    for (int number = 0; number < E::kPictureNumbers; ++number) {
        for (int bank = 0; bank < E::kBankCount; ++bank) {
            // Curves and jumps have four pictures for each number, the other banks two.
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
inline const std::vector<std::string> kRuralSounds = {
    "snd_8x13sa400", "snd_8x13sa401", "snd_8x13su401all_placeTrack1", "snd_8x13su402all_placeTrack2",
    "snd_8x13su403all_placeTrack3", "snd_8x13su404all_placeTrack4", "snd_8x13su405all_placeTrack5",
    "snd_8x13su407all_turnTrack"};

// The rural terrain's obstacle palette.
inline std::vector<std::string> RuralObstacleAssets() {
    std::vector<std::string> names = {E::ObstacleBoardName(kRural)};
    for (int kind = 0; kind < E::kObstacleToolCount; ++kind) {
        const E::ObstacleNames& kind_names = E::ObstacleKindNames(kRural, kind);
        for (const char* name : {kind_names.rollover, kind_names.click, kind_names.placing}) {
            // Obstacle kinds may share a rollover or a sound. A name goes in once only, so that
            // World does not add two actors with the same name.
            if (std::find(names.begin(), names.end(), name) == names.end()) names.emplace_back(name);
        }
        for (int number = 0; number < E::kObstaclePictureNumbers; ++number) {
            names.push_back(E::ObstaclePictureName(kRural, kind, number));
        }
    }
    return names;
}

inline const std::string kScreenCoverOn = Line(RootDocument::kScreenCoverName, "210()");
inline const std::string kScreenCoverOff = Line(RootDocument::kScreenCoverName, "211()");

// Holds the host, the actors and the document for one test. The constructor makes no screen; a
// test first sets the mode or writes a track, then calls Made or Ready.
class TrackEditorScreenTest : public ::testing::Test {
protected:
    // Filling the host is a type of its own so that it happens during member initialization,
    // between the host and the document, and not in the fixture's constructor body, which runs
    // after the document has been made.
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
            // The save and double canvases are the engine's, so that their
            // pictures are written.
            for (const std::string& name : ScreenAssets()) {
                // The two canvases skipped here are added further down as real CanvasActor
                // objects; adding them in both places would give two actors of one name.
                if (name != E::kCanvasNames[1] && name != E::kCanvasNames[2]) host.AddActor(name, kEditorId);
            }
            for (const auto& [name, size] : {std::pair{E::kCanvasNames[1], Size(128, 96)},
                                             std::pair{E::kCanvasNames[2], Size(256, 192)}}) {
                auto* canvas = dynamic_cast<CanvasActor*>(
                    host.AddEngineActor(name, kEditorId, CanvasActor::kTypeId, [](uint16_t id, LoadedContext* context) {
                        return std::make_unique<CanvasActor>(id, context);
                    }));
                canvas->SetRect(Rect(Point(0, 0), size));
                canvas->Activate();
            }
            for (const std::string& name : RuralPictures()) host.AddActor(name, kRuralId);
            for (const std::string& name : kRuralSounds) host.AddActor(name, kRuralId);
            for (const std::string& name : RuralObstacleAssets()) host.AddActor(name, kRuralId);
        }
    };

    TrackEditorScreenTest() {
        RegisterTrackScreens(factory_);
        player_ = *platform::Paths().ToHost(PlayerFiles::PlayerSlotFolder(0));
        fs::create_directories(player_);
        document_.player_files.SetPlayerFolder(PlayerFiles::PlayerSlotFolder(0));
        // Rural for new tracks as well, since no other terrain is given actors here.
        document_.new_track_terrain = kRural;
        // The spoken hints play until they end or are stopped.
        for (const char* name : {E::kIntroductionName, E::kDestroyPanelSoundName, E::kFirstTurnName,
                                 E::kFifthPieceName}) {
            host_.Answer(name, method_ids::kIsPlaying, ScriptValue::OfBool(1));
        }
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
        // The scan has to come after the files are written. Index 0 then means the file with
        // number 1, as the indexes start at 0 and the file names at 1.
        document_.player_files.ScanTracks();
        document_.current_track_index = 0;
        document_.editor_mode = E::kEditTrackMode;
    }
    TrackEditorScreen* Made() {
        host_.SendActorEvent(Actor(E::kScreenName), kContextEntered);
        // Null if there is no current screen or it is of another type. The pointer is good only
        // until the context is left, when the document lets go of the screen.
        return dynamic_cast<TrackEditorScreen*>(document_.CurrentScreen());
    }
    void TerrainLoaded() {
        host_.SendActorEvent(Actor(E::kScreenName), kContextLoaded, ScriptValue::OfFloat(kRuralId));
    }
    void Displayed() { host_.MediaClock(Actor(RootDocument::kAfterDisplayTimerName), 0.05, kMediaClockCue); }
    // Made, the terrain loaded, then displayed; the introduction heard to
    // its end and the log emptied.
    TrackEditorScreen* Ready() {
        // Terrain before display is the order in which the introduction plays. It is then ended,
        // as otherwise the first press of a test would go to stopping it.
        TrackEditorScreen* screen = Made();
        TerrainLoaded();
        Displayed();
        Ends(E::kIntroductionName, kSoundEnded);
        host_.ClearLog();
        return screen;
    }
    void Ends(std::string_view actor, uint32_t event) { host_.SendActorEvent(Actor(actor), event); }
    void PointerAt(int32_t x, int32_t y) {
        // Nothing moves here: the host is told what to answer when the grid is asked for the
        // cursor, so the position has to be set before the event that reads it.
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
        // The press arms the drop and the entering carries it out, so the two events must come in
        // this order.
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
            // Left out are four calls without arguments, from whichever actor, and all lines of
            // the dragged item, so a test cannot check these through Sent().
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
        // Gives log.size() when the line is missing, so check with Has() before comparing two
        // positions.
        return static_cast<size_t>(std::find(log.begin(), log.end(), line) - log.begin());
    }
    std::string Picture(E::Bank bank, int orientation, int number) const {
        return E::PictureName(kRural, bank, orientation, number);
    }

    // Member order matters: the host comes first, World fills it, and the document takes the
    // factory. Destruction runs the other way, so the document goes while the factory and the host
    // still exist.
    TitleTestHost host_;
    World world_{host_};
    PictureFileService picture_files_;
    TempRoot root_;
    fs::path player_;
    ScreenFactory factory_;
    RootDocument document_{factory_};
};

}  // namespace vardo::track_editor_test
