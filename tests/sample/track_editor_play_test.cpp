// The sample's track editor played end to end through the end-to-end kit:
// from the track list's rural floor to a new track in the editor, the
// minimal loop's three pieces dragged in from the tool bar (two of them
// turned with the space bar on the way), the grid lines, a placed straight
// turned, the whole track destroyed, and back to the list. Its frames have
// their golden hashes, and no proxy of the screen is unbound.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/runtime/shell/player_app.h"
#include "platform/paths.h"
#include "tests/support/golden_frames.h"
#include "tests/support/temp_root.h"
#include "tests/support/track_file_image.h"
#include "tests/support/title_run.h"
#include "title/framework/screens/root_document.h"
#include "title/records/player_files.h"
#include "title/tracks/files/track_grid.h"
#include "title/tracks/track_editor_screen.h"

namespace vardo {
namespace {

using platform::RecordedFrame;
using test_support::GoldenFrame;
using test_support::Step;
using Names = std::vector<std::string>;
using E = TrackEditorScreen;
using K = EditorCellKind;

constexpr const char* kLoadTrack = "scr_8x11";
constexpr const char* kEditor = "scr_8x13";
// Landmarks from this seed leave the loop's cells free.
constexpr uint32_t kSeed = 2;

// The minimal loop: a curve turning D, a straight U-D, a curve turning L;
// each by its tool and the space presses that turn it while dragged.
struct LoopPiece {
    int cell;
    K kind;
    int8_t orientation;
    const char* tool;
    // Space presses sent while the piece hangs on the pointer, before the click that drops it: 0
    // for the first curve, 1 for the straight and 1 for the last curve.
    int turns;
};
constexpr LoopPiece kLoop[] = {
    {9, K::kCurve, 0, "hsp_8x13_Curve", 0},
    {16, K::kStraight, 1, "hsp_8x13_Straight", 1},
    {23, K::kCurve, 1, "hsp_8x13_Curve", 1},
};

// Adds the grid's origin on the screen, the cell's place within the grid and half a cell picture,
// so that a click lands inside the cell and not on an edge it shares with a neighbour.
Point CellCentre(int cell) {
    const Point place = CellPicturePosition(cell);
    return Point(kGridOrigin.x + place.x + kCellPictureSize / 2, kGridOrigin.y + place.y + kCellPictureSize / 2);
}

// FNV-1a over a file's bytes: the saved pictures' goldens.
uint64_t BytesHash(const std::string& bytes) {
    uint64_t hash = 0xcbf29ce484222325ull;
    // The cast comes before the xor because char may be signed: a byte 0x80 would otherwise widen
    // to 0xffffffffffffff80 and flip the upper bits too. The product wraps modulo 2^64, as the
    // hash requires.
    for (const char byte : bytes) hash = (hash ^ static_cast<uint8_t>(byte)) * 0x100000001b3ull;
    return hash;
}

class TrackEditorPlayTest : public test_support::TitleRun {
protected:
    // The loop's pieces taken from the tool bar, turned while dragged and
    // dropped on their cells.
    void LayLoop(std::vector<Step>& steps) {
        // Queues four steps a piece, twelve in all, which run later inside Play. The lambdas
        // therefore hold their piece by value and ask for Editor() when they run, as the editor is
        // not up yet while the steps are being built.
        for (const LoopPiece& piece : kLoop) {
            steps.push_back({piece.tool, Quiet(0.5), [this, piece] { Click(piece.tool); }});
            // Moves on once the editor reports a drag of the right kind, since a space sent
            // earlier would have no piece to turn. For the straight, the pointer goes to cell 16
            // and one space follows.
            steps.push_back({"dragging",
                             [this, piece] { return Editor()->DraggedKind() == static_cast<int>(piece.kind); },
                             [this, piece] {
                                 PointAt(CellCentre(piece.cell));
                                 for (int turn = 0; turn < piece.turns; ++turn) Key(' ');
                             }});
            steps.push_back({"turned", SecondsLater(0.3), [this, piece] { ClickAt(CellCentre(piece.cell)); }});
            // Waits for the cell to hold the piece before the next tool is pressed. The kind alone
            // is compared here, not the turn.
            steps.push_back(
                {"dropped", [this, piece] { return Editor()->Layout().Cell(piece.cell).kind == piece.kind; }, [] {}});
        }
    }
    // Null while another screen is up, as the cast then fails. Quiet tests for that; steps that
    // use the result directly have to come after one that waited for the editor.
    E* Editor() const { return dynamic_cast<E*>(DocumentScreen()); }
    // The editor takes presses: no narration holds it and no clip covers it.
    std::function<bool()> Quiet(double seconds) {
        // The timer is made once, with the step, and kept in the lambda, so repeated asking goes
        // on with the same wait. The null test has to stand before IsNarrationBlocking.
        return [this, later = SecondsLater(seconds)] {
            return later() && Editor() != nullptr && !Editor()->IsNarrationBlocking();
        };
    }
};

TEST_F(TrackEditorPlayTest, ANewRuralTrackLaidTurnedDestroyedAndLeft) {
    BootAt(kLoadTrack);
    Seed(kSeed);
    // Starts with a name in it, so that a run which stops before the proxies are looked at fails
    // the comparison with an empty list.
    Names unbound{"not looked at"};
    RecordedFrame faded_in, laid, with_lines, turned;
    EditorGrid after_destroy{};
    EditorGrid landmarks{};
    int32_t mode_after_destroy = -1;
    std::vector<Step> steps;
    steps.push_back({"the introduction", ClipEnded("snd_8x11sv100"), [&] { Click("hsp_8x11_trl_RuralFloor"); }});
    steps.push_back({"rural chosen", ClipEnded("mov_8x11trl_chooseRural"), [&] { Click("hsp_8x11trl_ok"); }});
    steps.push_back({"the editor", ProbeShows(kEditor), [] {}});
    // The grid is copied before the first piece is laid and is the baseline for the checks after
    // the destruction.
    steps.push_back({"faded in", Quiet(1.5), [&] {
                         faded_in = Snapshot();
                         unbound = UnboundProxies();
                         landmarks = Editor()->Layout().Grid();
                     }});
    LayLoop(steps);
    // The frame is taken before the click, so it shows the loop without lines. The same button
    // turns them on for the next frame and off again before the straight is turned.
    steps.push_back({"laid", Quiet(0.5), [&] {
                         laid = Snapshot();
                         Click("hsp_8x13_ToggleGrid");
                     }});
    steps.push_back({"the grid lines", Quiet(0.5), [&] {
                         with_lines = Snapshot();
                         Click("hsp_8x13_ToggleGrid");
                     }});
    steps.push_back({"no lines", Quiet(0.5), [&] { ClickAt(CellCentre(kLoop[1].cell)); }});
    steps.push_back({"the straight turned", Quiet(0.5), [&] {
                         turned = Snapshot();
                         Click("hsp_8x13_DestroyTrack");
                     }});
    steps.push_back({"the destroy panel", ClipEnded(E::kDestroyPanelSoundName), [&] { Click(E::kDestroyOkayName); }});
    // Read while the editor is still up: after the return to the track list Editor() would give
    // null.
    steps.push_back({"destroyed", ClipEnded(E::kHugeExplosionName), [&] {
                         after_destroy = Editor()->Layout().Grid();
                         mode_after_destroy = Document()->editor_mode;
                     }});
    steps.push_back({"back", Quiet(0.5), [&] { Click("hsp_8x00_return"); }});
    steps.push_back({"the track list", Displayed(kLoadTrack), [&] { Quit(); }});
    EXPECT_EQ(Play(std::move(steps)), PlayerApp::kNormalExit);

    EXPECT_EQ(ScreensShown(), (Names{kLoadTrack, kEditor, kLoadTrack}));
    EXPECT_EQ(unbound, Names{});
    for (const LoopPiece& piece : kLoop) {
        SCOPED_TRACE(piece.cell);
        // Checks the seed itself: with a landmark on cell 9, 16 or 23 the pieces would have no
        // free cell to drop on.
        EXPECT_EQ(landmarks[static_cast<size_t>(piece.cell)].kind, K::kEmpty) << "the seed must leave the loop free";
        EXPECT_EQ(after_destroy[static_cast<size_t>(piece.cell)].kind, K::kEmpty);
    }
    EXPECT_EQ(mode_after_destroy, E::kDestroyedMode);
    // The landmarks and the start pieces stay.
    for (int cell = 0; cell < kGridCellCount; ++cell) {
        const K kind = landmarks[static_cast<size_t>(cell)].kind;
        if (IsLandmark(kind) || cell == 1 || cell == 8 || cell == 15) {
            EXPECT_EQ(after_destroy[static_cast<size_t>(cell)].kind, kind) << cell;
        }
    }

    // Picked by index below, in the order the frames were taken. The seed decides where the
    // landmarks stand in these pictures, so another seed needs other hashes.
    const GoldenFrame golden[] = {
        {"editor faded in, landmarks placed", 0xecf47cbe7b3d1166ull},
        {"the minimal loop laid", 0x25271a485e8e409eull},
        {"with the grid lines", 0x295be325f6008023ull},
        {"the straight turned", 0xcf55a9cefeede87bull},
    };
    test_support::ExpectGoldenFrame(faded_in, golden[0]);
    test_support::ExpectGoldenFrame(laid, golden[1]);
    test_support::ExpectGoldenFrame(with_lines, golden[2]);
    test_support::ExpectGoldenFrame(turned, golden[3]);
}

// The minimal loop laid, checked, two trees set on it, and saved as
// "Loop": the player's folder holds the set, its layout the builder's bytes,
// and the race setup comes with the saved track remembered.
TEST_F(TrackEditorPlayTest, TheLoopCheckedGivenObstaclesAndSaved) {
    sample::SampleTitleOptions options;
    options.user_files.push_back({"USER0\\INFO", std::string(PlayerFiles::kUserInfoBytes, '\0')});
    BootAt(kLoadTrack, options);
    Seed(kSeed);
    const Point trees[] = {Point(260, 200), Point(300, 330)};
    Names unbound{"not looked at"};
    RecordedFrame obstacles, panel;
    EditorGrid grid{};
    std::vector<TrackObstacleRecord> placed;
    int32_t mode_in_obstacles = -1;
    std::vector<Step> steps;
    // The folder is set before the first click, because the save at the end writes to it and the
    // test reads 1.dat back from it.
    steps.push_back({"the floor", Displayed(kLoadTrack),
                     [&] { Document()->player_files.SetPlayerFolder(PlayerFiles::PlayerSlotFolder(0)); }});
    steps.push_back({"the introduction", ClipEnded("snd_8x11sv100"), [&] { Click("hsp_8x11_trl_RuralFloor"); }});
    steps.push_back({"rural chosen", ClipEnded("mov_8x11trl_chooseRural"), [&] { Click("hsp_8x11trl_ok"); }});
    steps.push_back({"the editor", ProbeShows(kEditor), [] {}});
    steps.push_back({"faded in", Quiet(1.5), [] {}});
    LayLoop(steps);
    steps.push_back({"laid", Quiet(0.5), [&] { Click("hsp_8x13_CheckTrack"); }});
    steps.push_back({"checked", [&] { return Editor()->IsObstaclePhase() && !Editor()->IsNarrationBlocking(); },
                     [&] {
                         mode_in_obstacles = Document()->editor_mode;
                         Click("hsp_8x13_Obstacle3");
                     }});
    // The tool is pressed once, yet two trees are dropped: the obstacle stays on the pointer after
    // a click. The drag is still on when both are down, so the next step clicks the interface
    // bar's cover to end it.
    for (const Point& tree : trees) {
        steps.push_back({"a tree dragged", SecondsLater(0.3), [this, tree] { PointAt(tree); }});
        steps.push_back({"a tree over the grid", SecondsLater(0.2), [this, tree] { ClickAt(tree); }});
    }
    steps.push_back({"two trees", [&] { return Editor()->Obstacles().size() == 2; },
                     [&] { Click(E::kInterfaceBarCoverName); }});
    steps.push_back({"the drag cancelled", [&] { return !Editor()->IsDragging(); },
                     [&] { PointAt(Point(300, 450)); }});
    steps.push_back({"the obstacle phase", Quiet(0.5), [&] {
                         obstacles = Snapshot();
                         unbound = UnboundProxies();
                         Click("hsp_8x13_Save");
                     }});
    steps.push_back({"the save panel", [&] { return Editor()->IsSavePanelOpen(); }, [&] {}});
    // The frame is taken before the name is typed, so the golden panel has no "Loop" in it. The
    // grid and obstacles are copied now because the editor is gone once the race setup shows.
    steps.push_back({"its preview", Quiet(0.5), [&] {
                         panel = Snapshot();
                         grid = Editor()->Layout().Grid();
                         placed = Editor()->Obstacles();
                         Type("Loop");
                     }});
    steps.push_back({"named", SecondsLater(0.3), [&] { Click("hsp_8x13_ok"); }});
    steps.push_back({"the race setup", ProbeShows(E::kRaceSetupName), [&] { Quit(); }});
    EXPECT_EQ(Play(std::move(steps)), PlayerApp::kNormalExit);

    EXPECT_EQ(unbound, Names{});
    EXPECT_EQ(mode_in_obstacles, E::kObstaclePhaseMode);
    EXPECT_EQ(ScreensShown(), (Names{kLoadTrack, kEditor, E::kRaceSetupName}));
    // Has to stop the test on a mismatch, as the loop below uses the same index for trees, which
    // has two entries.
    ASSERT_EQ(placed.size(), 2u);
    for (size_t i = 0; i < placed.size(); ++i) {
        // The button hsp_8x13_Obstacle3 gives kind 2, one less than the number in its name.
        EXPECT_EQ(placed[i].kind, 2);
        EXPECT_EQ(Point(placed[i].hit_x, placed[i].hit_y), trees[i]) << "the picture's centre, under the pointer";
    }

    const std::filesystem::path folder = *platform::Paths().ToHost(PlayerFiles::PlayerSlotFolder(0));
    test_support::TrackFileImage image;
    image.Name("Loop").Terrain(1).Path({0, 4, 4, 1, 4, 4, 0});
    for (int cell = 0; cell < kGridCellCount; ++cell) {
        const TrackCell& content = grid[static_cast<size_t>(cell)];
        if (IsLandmark(content.kind)) image.Landmark(static_cast<size_t>(cell), static_cast<int32_t>(content.kind));
        // Landmarks go into the expected file with their kind alone, placed pieces with kind and
        // orientation; pieces on fixed cells are left out.
        if (IsPlacedPiece(content.kind) && !IsFixedCell(cell)) {
            image.Piece(static_cast<size_t>(cell), static_cast<int32_t>(content.kind), content.orientation);
        }
    }
    for (const TrackObstacleRecord& o : placed) image.Obstacle(o.hit_x, o.hit_y, o.draw_x, o.draw_y, o.kind);
    EXPECT_EQ(test_support::TempRoot::Read(folder / "1.dat"), image.AsString());
    const PlayerFiles& files = Document()->player_files;
    EXPECT_EQ(files.TrackFilePath(files.TrackIndex(), ".dat"), PlayerFiles::PlayerSlotFolder(0) + "1.dat");

    test_support::ExpectGoldenFrame(obstacles, {"the obstacle phase with two trees", 0x2961b04222eced38ull});
    test_support::ExpectGoldenFrame(panel, {"the save panel with its preview", 0xf5e860e6e1377c7dull});
    // Hashes of the whole files as written, so a change of the file format breaks them as much as
    // a change of the picture.
    EXPECT_EQ(BytesHash(test_support::TempRoot::Read(folder / "1.map")), 12086485335542222740ull) << "the quarter picture";
    EXPECT_EQ(BytesHash(test_support::TempRoot::Read(folder / "1.ma2")), 11519256990270364253ull) << "the half picture";
}

}  // namespace
}  // namespace vardo
