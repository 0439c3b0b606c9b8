// The sample's track editor played end to end through the end-to-end kit:
// from the track list's rural floor to a new track in the editor, the
// minimal loop's three pieces dragged in from the tool bar (two of them
// turned with the space bar on the way), the grid lines, a placed straight
// turned, the whole track destroyed, and back to the list. Its frames have
// their golden hashes, and no proxy of the screen is unbound.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime/shell/player_app.h"
#include "tests/support/golden_frames.h"
#include "tests/support/title_run.h"
#include "title/framework/screens/root_document.h"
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
    int turns;
};
constexpr LoopPiece kLoop[] = {
    {9, K::kCurve, 0, "hsp_8x13_Curve", 0},
    {16, K::kStraight, 1, "hsp_8x13_Straight", 1},
    {23, K::kCurve, 1, "hsp_8x13_Curve", 1},
};

Point CellCentre(int cell) {
    const Point place = CellPicturePosition(cell);
    return Point(kGridOrigin.x + place.x + kCellPictureSize / 2, kGridOrigin.y + place.y + kCellPictureSize / 2);
}

class TrackEditorPlayTest : public test_support::TitleRun {
protected:
    E* Editor() const { return dynamic_cast<E*>(DocumentScreen()); }
    // The editor takes presses: no narration holds it and no clip covers it.
    std::function<bool()> Quiet(double seconds) {
        return [this, later = SecondsLater(seconds)] {
            return later() && Editor() != nullptr && !Editor()->IsNarrationBlocking();
        };
    }
};

TEST_F(TrackEditorPlayTest, ANewRuralTrackLaidTurnedDestroyedAndLeft) {
    BootAt(kLoadTrack);
    Seed(kSeed);
    Names unbound{"not looked at"};
    RecordedFrame faded_in, laid, with_lines, turned;
    EditorGrid after_destroy{};
    EditorGrid landmarks{};
    int32_t mode_after_destroy = -1;
    std::vector<Step> steps;
    steps.push_back({"the introduction", ClipEnded("snd_8x11sv100"), [&] { Click("hsp_8x11_trl_RuralFloor"); }});
    steps.push_back({"rural chosen", ClipEnded("mov_8x11trl_chooseRural"), [&] { Click("hsp_8x11trl_ok"); }});
    steps.push_back({"the editor", ProbeShows(kEditor), [] {}});
    steps.push_back({"faded in", Quiet(1.5), [&] {
                         faded_in = Snapshot();
                         unbound = UnboundProxies();
                         landmarks = Editor()->Layout().Grid();
                     }});
    for (const LoopPiece& piece : kLoop) {
        steps.push_back({piece.tool, Quiet(0.5), [this, piece] { Click(piece.tool); }});
        steps.push_back({"dragging", [this, piece] { return Editor()->DraggedKind() == static_cast<int>(piece.kind); },
                         [this, piece] {
                             PointAt(CellCentre(piece.cell));
                             for (int turn = 0; turn < piece.turns; ++turn) Key(' ');
                         }});
        steps.push_back({"turned", SecondsLater(0.3), [this, piece] { ClickAt(CellCentre(piece.cell)); }});
        steps.push_back(
            {"dropped", [this, piece] { return Editor()->Layout().Cell(piece.cell).kind == piece.kind; }, [] {}});
    }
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

}  // namespace
}  // namespace vardo
