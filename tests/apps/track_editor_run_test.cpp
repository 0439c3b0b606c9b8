// The track editor played by the real player in a window on an X server of
// the test's own: from a boot at the track list through its rural floor to
// a new track in the editor, where a straight taken
// from the tool bar is laid on the grid (a press on the tool, a move, a
// press on the cell), and the return button leads back to the list.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <iterator>
#include <string_view>
#include <thread>
#include <vector>

#include "sample/screen_assets.h"
#include "sample/title_builder.h"
#include "tests/support/placeholder_screen.h"
#include "tests/support/player_black_box.h"
#include "title/tracks/files/track_grid.h"

namespace vardo {
namespace {

using test_support::PlayerRun;
using test_support::XColour;
using test_support::XStage;

constexpr const char* kLoadTrack = "scr_8x11";
constexpr const char* kEditor = "scr_8x13";
// The straight, the fifth of the layout tools.
constexpr int kStraightSlot = 4;
// Cells far apart: the new track's landmarks may take some of them.
constexpr int kCells[] = {40, 20, 64, 33, 47};
// Below the grid, clear of the tool bar and the buttons.
constexpr Point kOffTheGrid(300, 450);

Point CentreOf(const Rect& rect) { return Point(rect.x + rect.width / 2, rect.y + rect.height / 2); }
Point Inside(const Rect& rect) { return Point(rect.x + 8, rect.y + 8); }
Point CellCentre(int cell) {
    const Point place = CellPicturePosition(cell);
    return Point(kGridOrigin.x + place.x + kCellPictureSize / 2, kGridOrigin.y + place.y + kCellPictureSize / 2);
}

XColour ColourOf(std::string_view name) {
    static const std::vector<uint8_t> colours = test_support::PlaceholderColours();
    const size_t entry = test_support::PlaceholderColourEntry(name);
    return XColour{colours[3 * entry], colours[3 * entry + 1], colours[3 * entry + 2]};
}

class TrackEditorRunTest : public test_support::PlayerBlackBox {
protected:
    // Does `act`, then again each time `shown` has not come true within
    // `patience`: a click may meet a spoken hint, or a movie under the
    // screen's cover.
    static bool Repeat(const std::function<void()>& act, const std::function<bool()>& shown,
                       std::chrono::milliseconds patience = std::chrono::milliseconds(600)) {
        return test_support::WaitUntil([&] {
            act();
            return test_support::WaitUntil(shown, patience);
        });
    }
    static bool Until(std::string_view screen, XStage& stage, PlayerRun& run, const std::function<void()>& act,
                      std::chrono::milliseconds patience = std::chrono::milliseconds(1500),
                      std::chrono::steady_clock::duration limit = test_support::kProgramTimeLimit) {
        return test_support::WaitUntil(
            [&] {
                if (stage.ProbedScreen() == screen || run.HasEnded()) return true;
                act();
                return stage.WaitForProbe(screen, run, patience);
            },
            limit);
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
    ASSERT_TRUE(Repeat([&] { stage.ClickAt(CentreOf(rural)); },
                       [&] { return stage.ColourAt(Inside(rural)) == ColourOf("mov_8x11trl_chooseRural"); }))
        << "the player said:\n" << run.Output();
    // The editor builds its terrain's pieces before its probe shows, which
    // takes a busy machine a good while; the limit only stops a hang.
    ASSERT_TRUE(Until(kEditor, stage, run, [&] { stage.ClickAt(CentreOf(sample::kLoadTrackOkRect)); },
                      std::chrono::milliseconds(1500), 3 * test_support::kProgramTimeLimit))
        << "the player said:\n" << run.Output();

    // The introduction takes the first press. A dragged piece follows the
    // pointer, so the pointer moves off the grid before the cell is read: a
    // straight lies on a cell once the road's colour shows at its centre
    // then. A cell a landmark holds (they fall at random) refuses it, and
    // the drag goes on to the next.
    const XColour road = ColourOf("road");
    bool laid = false;
    for (size_t tries = 0; tries < 3 * std::size(kCells) && !laid; ++tries) {
        const int cell = kCells[tries % std::size(kCells)];
        stage.ClickAt(CentreOf(sample::TrackEditorToolRect(kStraightSlot)));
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
    ASSERT_TRUE(Until(kLoadTrack, stage, run, [&] { stage.ClickAt(CentreOf(titles::kReturnSpriteRect)); }))
        << "the player said:\n" << run.Output();
    ASSERT_TRUE(stage.CloseWindow());
    ASSERT_TRUE(run.Wait()) << run.Output();
    EXPECT_EQ(run.ExitCode(), 0) << run.Output();
}

}  // namespace
}  // namespace vardo
