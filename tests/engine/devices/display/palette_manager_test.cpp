/*
 * Checks how palette changes travel from a caller's bytes into the manager's palette and on to the
 * screen. A ramp of recognisable colours is written over a range, and the entries that took it are
 * read back to show where the range was cut. The fixture tests add a frame buffer, to tell a
 * change of colours from a copy of pixels, and a spell of being inactive. The last test searches a
 * plain palette for the nearest colour and needs no manager.
 */
#include "engine/devices/display/palette_manager.h"

#include <gtest/gtest.h>

#include "tests/engine/devices/display/display_fixture.h"

namespace vardo {
namespace {

using platform::DeviceColour;

// A palette whose entry i is (i, 255 − i, 7).
PaletteBytes Ramp() {
    PaletteBytes palette;
    for (int i = 0; i < kPaletteEntries; ++i) {
        palette[3 * i] = static_cast<uint8_t>(i);
        palette[3 * i + 1] = static_cast<uint8_t>(255 - i);
        palette[3 * i + 2] = 7;
    }
    return palette;
}

// The first and one past the last entry that took the ramp's colours.
std::pair<int, int> ChangedEntries(const PaletteBytes& palette) {
    // Both stay -1 when no entry matches. Only the outer bounds are kept, so a gap between them
    // would not show. Entries 0 and 255 of the ramp are (0, 255, 7) and (255, 0, 7), neither black
    // nor white, so untouched system colours are not counted.
    int first = -1, end = -1;
    for (int i = 0; i < kPaletteEntries; ++i) {
        if (EntryOf(palette, i) == EntryOf(Ramp(), i) && EntryOf(palette, i) != DeviceColour{0, 0, 4}) {
            if (first < 0) first = i;
            end = i + 1;
        }
    }
    return {first, end};
}

TEST(PaletteManagerTest, StartsWithTheSystemColoursAndTheTitlesEntriesDark) {
    platform::HeadlessStageScreen screen;
    PaletteManager palettes(&screen);
    EXPECT_EQ(PaletteManager::Instance(), &palettes);
    EXPECT_TRUE(palettes.IsPaletteDevice());
    EXPECT_EQ(EntryOf(palettes.ReadPalette(), 0), kSystemBlack);
    EXPECT_EQ(EntryOf(palettes.ReadPalette(), 255), kSystemWhite);
    EXPECT_EQ(EntryOf(palettes.ReadPalette(), 1), (DeviceColour{0, 0, 4}));
    EXPECT_EQ(screen.Palette()[255], kSystemWhite) << "the screen has the palette too";
}

TEST(PaletteManagerTest, RangesOfAnimateAndSetEntries) {
    struct Case {
        int first, count;
        bool set;
        int changed_first, changed_end;
    };
    // Entries 0 and 255 keep the system colours, so 0 + 256 is cut to 1..254, with end 255. A
    // count past the table is cut as well: 200 + 100 would reach 300 and ends at 255.
    const Case cases[] = {
        {0, 256, false, 1, 255},   {200, 100, false, 200, 255}, {0, 256, true, 1, 255},
        {200, 100, true, 200, 255}, {1, 254, true, 1, 255},      {0, 10, false, 1, 10},
        {0, 10, true, 1, 10},      {250, 3, false, 250, 253},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << (c.set ? "SetEntries(" : "AnimateEntries(") << c.first << ", "
                                          << c.count << ")");
        // A new screen and manager for each case, because ramp colours left by the case before
        // would widen the range found.
        platform::HeadlessStageScreen screen;
        PaletteManager palettes(&screen);
        if (c.set) {
            palettes.SetEntries(c.first, c.count, Ramp());
        } else {
            EXPECT_EQ(palettes.AnimateEntries(c.first, c.count, Ramp()), 0);
        }
        EXPECT_EQ(ChangedEntries(palettes.ReadPalette()), std::make_pair(c.changed_first, c.changed_end));
        EXPECT_EQ(EntryOf(palettes.ReadPalette(), 0), kSystemBlack);
        EXPECT_EQ(EntryOf(palettes.ReadPalette(), 255), kSystemWhite);
        for (int i = 0; i < kPaletteEntries; ++i) EXPECT_EQ(screen.Palette()[i], EntryOf(palettes.ReadPalette(), i));
    }
}

class PaletteManagerWithDisplayTest : public test_support::DisplayFixture {};

TEST_F(PaletteManagerWithDisplayTest, AnimatingRecoloursTheScreenWhileSettingAlsoCopiesTheFrame) {
    display.Pixel(5, 5) = 9;
    palettes.AnimateEntries(1, 254, Ramp());
    // The pixel written above is so far only in the frame buffer; the screen still holds index 0
    // there, although its entry 9 already has the new colour.
    EXPECT_EQ(screen.IndexAt(5, 5), 0) << "the frame is not copied";
    EXPECT_EQ(screen.Palette()[9], EntryOf(Ramp(), 9));
    palettes.SetEntries(1, 254, Ramp());
    EXPECT_EQ(screen.IndexAt(5, 5), 9);
}

TEST_F(PaletteManagerWithDisplayTest, APaletteKeptAsideWhileAwayComesBack) {
    palettes.SetEntries(1, 254, Ramp());
    palettes.Deactivate();
    PaletteBytes black{};
    // Overwrites the ramp while the manager is inactive, so the loop below passes only if
    // Reactivate puts the kept palette back.
    palettes.AnimateEntries(1, 254, black);
    palettes.Reactivate();
    for (int i = 1; i < 255; ++i) EXPECT_EQ(EntryOf(palettes.ReadPalette(), i), EntryOf(Ramp(), i));
    // Once only: a second return puts nothing back.
    palettes.AnimateEntries(1, 254, black);
    palettes.Reactivate();
    EXPECT_EQ(EntryOf(palettes.ReadPalette(), 100), kSystemBlack);
}

TEST(NearestColourTest, TiesGoLowAnExactMatchStopsAnEmptyRangeAnswersNone) {
    PaletteBytes palette{};
    auto put = [&](int i, DeviceColour c) {
        palette[3 * i] = c.red;
        palette[3 * i + 1] = c.green;
        palette[3 * i + 2] = c.blue;
    };
    put(3, {10, 10, 10});
    put(4, {30, 30, 30});  // as near to 20 as entry 3
    put(6, {200, 0, 0});
    put(7, {200, 0, 0});
    struct Case {
        int red, green, blue, first, last, answer;
    };
    // Both ends of the range are inclusive and are cut to the table: -5..2 starts at entry 0, and
    // 7..300 stops at 255. A range that is reversed or lies wholly past the table gives -1. For
    // (29, 29, 29) entry 4 is 1 away in each channel and entry 3 is 19 away, so 4 wins.
    const Case cases[] = {
        {20, 20, 20, 3, 4, 3},     {20, 20, 20, 4, 3, -1},  {200, 0, 0, 0, 255, 6}, {200, 0, 0, 7, 300, 7},
        {0, 0, 0, -5, 2, 0},       {199, 1, 0, 5, 255, 6},  {0, 0, 0, 256, 300, -1}, {29, 29, 29, 3, 4, 4},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NearestColour(palette, c.red, c.green, c.blue, c.first, c.last), c.answer)
            << c.red << "," << c.green << "," << c.blue << " in " << c.first << ".." << c.last;
    }
}

}  // namespace
}  // namespace vardo
