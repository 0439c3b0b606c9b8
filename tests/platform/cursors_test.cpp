// The stage window's cursors: the shapes of system numbers and of the
// program's cursor names, the pictures of our hands, the headless device's
// record, and the SDL device on SDL's dummy video driver.
#include "platform/cursors.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/headless_cursors.h"
#include "platform/sdl/sdl_cursors.h"

namespace vardo::platform {
namespace {

// The two lookups treat an unknown input differently: a number without a shape, such as 0 or
// 65535, gives the arrow, while an unknown name gives no shape at all.
TEST(CursorsTest, SystemNumbersAndProgramNamesHaveTheirShapes) {
    const struct {
        uint16_t id;
        CursorShape shape;
    } systems[] = {
        {32512, CursorShape::kArrow},     {32513, CursorShape::kIBeam},
        {32514, CursorShape::kWait},      {32515, CursorShape::kCrosshair},
        {32642, CursorShape::kSizeNorthwestSoutheast}, {32643, CursorShape::kSizeNortheastSouthwest},
        {32644, CursorShape::kSizeWestEast},           {32645, CursorShape::kSizeNorthSouth},
        {32646, CursorShape::kMove},      {32648, CursorShape::kNo},
        {32649, CursorShape::kHand},      {32650, CursorShape::kArrowWait},
        {32516, CursorShape::kArrow},     {0, CursorShape::kArrow},
        {65535, CursorShape::kArrow},
    };
    for (const auto& c : systems) EXPECT_EQ(SystemCursorShape(c.id), c.shape) << c.id;

    EXPECT_EQ(ProgramCursorShape("QP_HANDOPEN_INA"), CursorShape::kOpenHand);
    EXPECT_EQ(ProgramCursorShape("QP_HANDPOINT_INA"), CursorShape::kPointingHand);
    EXPECT_EQ(ProgramCursorShape("NOCURSOR"), CursorShape::kHidden);
    EXPECT_EQ(ProgramCursorShape("qp_handopen_ina"), CursorShape::kOpenHand) << "names are found in any case";
    // Near misses: one letter too many, a bare prefix and the empty string find nothing, so a name
    // has to match as a whole.
    for (const char* unknown : {"", "NOCURSORS", "QP_HAND", "IDC_ARROW"}) {
        EXPECT_EQ(ProgramCursorShape(unknown), std::nullopt) << unknown;
    }
}

TEST(CursorsTest, OurHandsArePicturesWithTheirPointOnThem) {
    for (const CursorShape shape : {CursorShape::kOpenHand, CursorShape::kPointingHand}) {
        // Asserted rather than expected, since the rows are read through this pointer.
        const CursorPicture* picture = OwnCursorPicture(shape);
        ASSERT_NE(picture, nullptr) << CursorShapeName(shape);
        ASSERT_GT(picture->Height(), 8);
        for (const std::string_view row : picture->rows) {
            // Equal row widths are what let one check of hot_x against Width() hold for whichever
            // row hot_y picks.
            ASSERT_EQ(static_cast<int>(row.size()), picture->Width()) << CursorShapeName(shape);
            EXPECT_EQ(row.find_first_not_of(" #."), std::string_view::npos) << row;
        }
        ASSERT_LT(picture->hot_x, picture->Width());
        ASSERT_LT(picture->hot_y, picture->Height());
        // A space is a cell outside the hand, so the hot spot has to land on a '#' or a '.'.
        EXPECT_NE(picture->rows[size_t(picture->hot_y)][size_t(picture->hot_x)], ' ') << CursorShapeName(shape);
    }
    EXPECT_EQ(OwnCursorPicture(CursorShape::kHand), nullptr);
    EXPECT_EQ(OwnCursorPicture(CursorShape::kHidden), nullptr);
}

TEST(CursorsTest, TheHeadlessDeviceRecordsWhatShows) {
    HeadlessCursorDevice device;
    std::unique_ptr<PlatformCursor> hand = device.MakeCursor(CursorShape::kHand);
    std::unique_ptr<PlatformCursor> hidden = device.MakeCursor(CursorShape::kHidden);
    // Making a cursor counts it as live but shows nothing, so there is no current shape until the
    // first Show().
    EXPECT_EQ(device.LiveCursors(), 2u);
    EXPECT_EQ(device.Current(), std::nullopt);
    hand->Show();
    hidden->Show();
    hand->Show();
    // Repeats are kept in order: the hand shown again is a third entry, not a merged one.
    EXPECT_EQ(device.Shown(), (std::vector<CursorShape>{CursorShape::kHand, CursorShape::kHidden, CursorShape::kHand}));
    EXPECT_EQ(device.Current(), CursorShape::kHand);
    // Destroying a cursor that is not the one showing leaves the current shape alone; destroying
    // the one showing clears it.
    hidden.reset();
    EXPECT_EQ(device.Current(), CursorShape::kHand);
    hand.reset();
    EXPECT_EQ(device.Current(), std::nullopt) << "the cursor shown went";
    EXPECT_EQ(device.LiveCursors(), 0u);
}

TEST(CursorsTest, TheSdlDeviceMakesAndShowsEveryShape) {
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    // SDL picks its video driver during this call, so the variable has to be set before it.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "SDL video cannot start: " << SDL_GetError();
    {
        // The block ends the cursors and then the device while SDL video is still running.
        SdlCursorDevice device;
        std::vector<std::unique_ptr<PlatformCursor>> cursors;
        // Counts on kHidden being the last enumerator: a shape added after it would go untested,
        // and the check below needs the hidden cursor shown last.
        for (int shape = 0; shape <= static_cast<int>(CursorShape::kHidden); ++shape) {
            cursors.push_back(device.MakeCursor(static_cast<CursorShape>(shape)));
            EXPECT_EQ(cursors.back()->Shape(), static_cast<CursorShape>(shape));
            cursors.back()->Show();
        }
        // SDL_QUERY reads the visibility without changing it.
        EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE) << "the hidden cursor shown last";
        // Showing an ordinary shape after the hidden one has to turn visibility back on, not just
        // swap the picture.
        cursors.front()->Show();
        EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
        // Destroyed while shown: SDL's own cursor comes back.
        cursors.clear();
    }
    // Pairs with the SDL_InitSubSystem above, which counts its callers; SDL_Quit then shuts down
    // whatever is left.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_Quit();
}

}  // namespace
}  // namespace vardo::platform
