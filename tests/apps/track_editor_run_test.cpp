// The track editor played by the real player in a window on an X server of
// the test's own: from a boot at the track list through its rural floor to
// a new track in the editor, where a straight taken
// from the tool bar is laid on the grid (a press on the tool, a move, a
// press on the cell), and the return button leads back to the list; and
// from a boot at the sign-in, a new track whose loop is laid, checked and
// saved, which leads to the race setup.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <iterator>
#include <string_view>
#include <thread>
#include <vector>

#include "sample/screen_assets.h"
#include "sample/title_builder.h"
#include "tests/support/player_route.h"
#include "title/tracks/files/track_grid.h"

namespace vardo {
namespace {

using test_support::ActUntilProbe;
using test_support::RepeatUntil;
using test_support::PlayerRun;
using test_support::XColour;
using test_support::XStage;
using test_support::CentreOfRect;
using test_support::InsideRect;
using test_support::PlaceholderColour;

constexpr const char* kLoadTrack = "scr_8x11";
constexpr const char* kEditor = "scr_8x13";
constexpr const char* kSignIn = test_support::kSignInScreen;
constexpr const char* kRaceSetup = "scr_8x12";
// The minimal loop: its cells, the tool slots of its pieces (the curve, the
// straight) and the space presses that turn each while dragged.
// Its look is told by the roads at its sides: the two it joins, and one
// it must not reach (points of the cell's picture near each side).
constexpr Point kLeftLeg(20, 20), kUpLeg(44, 20), kDownLeg(20, 44);
struct LoopPiece {
    int cell;
    int slot;
    int turns;
    Point joined[2];
    Point not_reached;
};
constexpr LoopPiece kLoop[] = {{9, 2, 0, {kLeftLeg, kDownLeg}, kUpLeg},
                               {16, 4, 1, {kUpLeg, kDownLeg}, kLeftLeg},
                               {23, 2, 1, {kLeftLeg, kUpLeg}, kDownLeg}};
// The straight, the fifth of the layout tools.
constexpr int kStraightSlot = 4;
// Cells far apart: the new track's landmarks may take some of them.
constexpr int kCells[] = {40, 20, 64, 33, 47};
// Below the grid, clear of the tool bar and the buttons.
constexpr Point kOffTheGrid(300, 450);

Point CellCentre(int cell) {
    const Point place = CellPicturePosition(cell);
    return Point(kGridOrigin.x + place.x + kCellPictureSize / 2, kGridOrigin.y + place.y + kCellPictureSize / 2);
}

class TrackEditorRunTest : public test_support::PlayerBlackBox {
protected:
    std::filesystem::path UserData() const {
        return folders_.UserRoot() / "drive_c/WINDOWS/Pellam/Vardo Speedline";
    }
    // The player folder that holds a whole first set; none while none does.
    std::optional<std::filesystem::path> FolderWithANewSet() const {
        for (int slot = 0; slot < 10; ++slot) {
            const std::filesystem::path folder = UserData() / ("USER" + std::to_string(slot));
            if (std::filesystem::exists(folder / "1.dat") && std::filesystem::exists(folder / "1.map") &&
                std::filesystem::exists(folder / "1.ma2")) {
                return folder;
            }
        }
        return std::nullopt;
    }
};

TEST_F(TrackEditorRunTest, AStraightLaidOnTheGridAndBackToTheList) {
    test_support::XvfbServer server(800, 600);
    if (!server.Started()) GTEST_SKIP() << server.WhyNot();
    // The title boots at the track list: the sign-in and the hub are runs
    // of their own.
    sample::SampleTitleOptions options;
    options.first_screen_name = kLoadTrack;
    WriteSampleTitle(options);
    SetWindowed();
    PlayerRun run({BootStream()}, Environment(server.DisplayName()));
    ASSERT_TRUE(run.Started());
    XStage stage(server.DisplayName());
    ASSERT_TRUE(stage.IsOpen());
    ASSERT_TRUE(stage.WaitForProbe(kLoadTrack, run)) << run.Output();
    // Rural chosen: its movie shows on its floor; then OK and the trailer.
    const Rect rural = sample::kLoadTrackFloorRects[1];
    ASSERT_TRUE(RepeatUntil([&] { stage.ClickAt(CentreOfRect(rural)); },
                            [&] { return stage.ColourAt(InsideRect(rural)) == PlaceholderColour("mov_8x11trl_chooseRural"); }))
        << "the player said:\n" << run.Output();
    // The editor builds its terrain's pieces before its probe shows, which
    // takes a busy machine a good while; the limit only stops a hang.
    ASSERT_TRUE(ActUntilProbe(kEditor, stage, run, [&] { stage.ClickAt(CentreOfRect(sample::kLoadTrackOkRect)); },
                              std::chrono::milliseconds(1500), 3 * test_support::kProgramTimeLimit))
        << "the player said:\n" << run.Output();

    // The introduction takes the first press. A dragged piece follows the
    // pointer, so the pointer moves off the grid before the cell is read: a
    // straight lies on a cell once the road's colour shows at its centre
    // then. A cell a landmark holds (they fall at random) refuses it, and
    // the drag goes on to the next.
    const XColour road = PlaceholderColour("road");
    bool laid = false;
    for (size_t tries = 0; tries < 3 * std::size(kCells) && !laid; ++tries) {
        const int cell = kCells[tries % std::size(kCells)];
        stage.ClickAt(CentreOfRect(sample::TrackEditorToolRect(kStraightSlot)));
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        stage.ClickAt(CellCentre(cell));
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        stage.MovePointerTo(kOffTheGrid);
        laid = test_support::WaitUntil([&] { return stage.ColourAt(CellCentre(cell)) == road; },
                                       std::chrono::milliseconds(600));
    }
    EXPECT_TRUE(laid) << "the player said:\n" << run.Output();

    // The interface bar takes every press while a piece is dragged; a right
    // press ends a drag still going, so the return button can act.
    stage.RightClickAt(kOffTheGrid);
    ASSERT_TRUE(ActUntilProbe(kLoadTrack, stage, run, [&] { stage.ClickAt(CentreOfRect(titles::kReturnSpriteRect)); }))
        << "the player said:\n" << run.Output();
    ASSERT_TRUE(test_support::ClosingEndsThePlayer(stage, run));
}

TEST_F(TrackEditorRunTest, ALoopLaidCheckedAndSavedLeadsToTheRaceSetup) {
    test_support::XvfbServer server(800, 600);
    if (!server.Started()) GTEST_SKIP() << server.WhyNot();
    // A player signs in, so that the track has a folder to go to.
    sample::SampleTitleOptions options;
    options.first_screen_name = kSignIn;
    WriteSampleTitle(options);
    SetWindowed();
    PlayerRun run({BootStream()}, Environment(server.DisplayName()));
    ASSERT_TRUE(run.Started());
    XStage stage(server.DisplayName());
    ASSERT_TRUE(stage.IsOpen());
    ASSERT_TRUE(test_support::SignInToTheHub(stage, run));
    ASSERT_TRUE(
        test_support::EnterFromTheHub(stage, run, kLoadTrack, sample::kHubLayoutRect, std::chrono::milliseconds(600)));
    const Rect rural = sample::kLoadTrackFloorRects[1];
    ASSERT_TRUE(RepeatUntil([&] { stage.ClickAt(CentreOfRect(rural)); },
                            [&] { return stage.ColourAt(InsideRect(rural)) == PlaceholderColour("mov_8x11trl_chooseRural"); }))
        << "the player said:\n" << run.Output();
    ASSERT_TRUE(ActUntilProbe(kEditor, stage, run, [&] { stage.ClickAt(CentreOfRect(sample::kLoadTrackOkRect)); },
                              std::chrono::milliseconds(1500), 3 * test_support::kProgramTimeLimit))
        << "the player said:\n" << run.Output();
    // A press off the grid stops the introduction, if it plays yet.
    stage.ClickAt(kOffTheGrid);

    // Each piece turned to its look with the space bar while it is
    // dragged, then dropped on its cell; read with the pointer off the grid,
    // since a dragged piece follows it. A landmark on the loop's cell (they
    // fall at random) is blown away first. A press that only stopped a
    // spoken hint leaves the piece unlaid, and it is tried again.
    const XColour road = PlaceholderColour("road");
    const XColour ground = PlaceholderColour("img_8x13gb400all_ruralBkgnd");
    const auto colour_at = [&](int cell, Point in_picture) {
        const Point place = CellPicturePosition(cell);
        return stage.ColourAt(Point(kGridOrigin.x + place.x + in_picture.x, kGridOrigin.y + place.y + in_picture.y));
    };
    const auto road_at = [&](int cell, Point in_picture) { return colour_at(cell, in_picture) == road; };
    const Point middle(kCellPictureSize / 2, kCellPictureSize / 2);
    for (const LoopPiece& piece : kLoop) {
        const auto looks_right = [&] {
            return road_at(piece.cell, piece.joined[0]) && road_at(piece.cell, piece.joined[1]) &&
                   !road_at(piece.cell, piece.not_reached);
        };
        bool laid = false;
        for (int tries = 0; tries < 5 && !laid; ++tries) {
            if (const XColour landmark = colour_at(piece.cell, middle); landmark != ground) {
                stage.ClickAt(CentreOfRect(sample::TrackEditorToolRect(sample::kTrackEditorDetonatorSlot)));
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                stage.ClickAt(CellCentre(piece.cell));
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                stage.MovePointerTo(kOffTheGrid);
                // The landmark goes at once, the explosion over it when it
                // ends; a press that only stopped a hint changed nothing.
                if (!test_support::WaitUntil([&] { return colour_at(piece.cell, middle) != landmark; },
                                             std::chrono::milliseconds(600))) {
                    stage.RightClickAt(kOffTheGrid);
                    continue;
                }
                test_support::WaitUntil([&] { return colour_at(piece.cell, middle) == ground; },
                                        std::chrono::seconds(3));
            }
            stage.ClickAt(CentreOfRect(sample::TrackEditorToolRect(piece.slot)));
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            stage.MovePointerTo(CellCentre(piece.cell));
            for (int turn = 0; turn < piece.turns; ++turn) stage.PressKey("space");
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            stage.ClickAt(CellCentre(piece.cell));
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            stage.MovePointerTo(kOffTheGrid);
            laid = test_support::WaitUntil(looks_right, std::chrono::milliseconds(600));
            // A drag still going (a drop that only stopped a hint) ends
            // before the next try, which blows away a piece in a wrong look.
            if (!laid) stage.RightClickAt(kOffTheGrid);
        }
        ASSERT_TRUE(laid) << "cell " << piece.cell << "; the player said:\n" << run.Output();
    }

    // The check, then the save panel (a press may first stop a spoken hint),
    // a name, and OK.
    const XColour board = PlaceholderColour("img_8x13gg201all_RuralObstacles");
    const Point on_the_board(600, 290);
    const Point on_the_check = CentreOfRect(sample::TrackEditorToolRect(sample::kTrackEditorCheckSlot));
    ASSERT_TRUE(RepeatUntil([&] { stage.ClickAt(on_the_check); },
                            [&] { return stage.ColourAt(on_the_board) == board; }, std::chrono::milliseconds(1500)))
        << "the player said:\n" << run.Output();
    const XColour panel = PlaceholderColour("img_8x13gg802lang_SaveTrack");
    const Point on_the_panel(InsideRect(sample::kTrackEditorSavePanelRect).x, 360);
    // Once the panel is open the save button takes no press.
    ASSERT_TRUE(RepeatUntil([&] { stage.ClickAt(CentreOfRect(sample::TrackEditorToolRect(sample::kTrackEditorSaveSlot))); },
                            [&] { return stage.ColourAt(on_the_panel) == panel; }))
        << "the player said:\n" << run.Output();
    stage.Type("Loop");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_TRUE(ActUntilProbe(kRaceSetup, stage, run, [&] { stage.ClickAt(CentreOfRect(sample::kTrackEditorSaveOkRect)); }))
        << "the player said:\n" << run.Output();
    EXPECT_TRUE(FolderWithANewSet().has_value());

    ASSERT_TRUE(test_support::ClosingEndsThePlayer(stage, run));
}

}  // namespace
}  // namespace vardo
