// The display's palette methods 300 to 310 on the headless screen, on a
// clock that moves 10 ms at every read.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "engine/devices/display/palette_colours.h"
#include "engine/runtime/io/typed_stream.h"
#include "engine/runtime/streams/audio_pump.h"
#include "engine/runtime/title/actor.h"
#include "engine/runtime/title/title_dictionary.h"
#include "tests/engine/devices/display/display_fixture.h"
#include "tests/support/field_writer.h"
#include "tests/support/golden_frames.h"

namespace vardo {
namespace {

using platform::DeviceColour;
using test_support::DisplayFixture;

// A palette whose entry i is (i, 2i, 255 − i).
PaletteBytes Ramp() {
    PaletteBytes palette;
    for (int i = 0; i < kPaletteEntries; ++i) {
        palette[3 * i] = static_cast<uint8_t>(i);
        // Wraps from entry 128 on: entry 200 is (200, 144, 55), as 400 - 256 = 144. The blend test
        // below relies on these numbers.
        palette[3 * i + 1] = static_cast<uint8_t>(2 * i);
        palette[3 * i + 2] = static_cast<uint8_t>(255 - i);
    }
    return palette;
}

// Adds two helpers to the display fixture: one gives the display a target palette, the other reads
// back which entries the latest device palette call covered.
class PaletteMethodsTest : public DisplayFixture {
protected:
    // Hands the palette over as declaration data, the way a title would. This sets the target
    // only; the colours show once a method such as 302 or 301 takes them from there.
    void SetTarget(const PaletteBytes& palette) {
        const std::vector<uint8_t> bytes(palette.begin(), palette.end());
        DataReader reader(bytes.data(), static_cast<uint32_t>(bytes.size()), kOrderLittleEndian);
        display.ReadDeclaration(reader, Display::kTargetPaletteTag);
    }
    // The range of the last device call.
    std::pair<int, int> LastRange() const {
        // No palette call yet: a pair that no clamped range equals, so a comparison fails instead
        // of back() being used on an empty vector.
        if (display.palette_calls.empty()) return {-1, -1};
        return {display.palette_calls.back().first, display.palette_calls.back().count};
    }
};

TEST_F(PaletteMethodsTest, RangesAreClampedToThePalette) {
    struct Case {
        std::vector<ScriptValue> range;
        int first, count;
    };
    // Numbers lose their fraction and keep their low 16 bits, unsigned: -1 becomes 65535 and is
    // then cut to entry 255, and 65543 becomes 7. The count is cut so that the range ends at entry
    // 255, so 250 with 20 leaves 6. With fewer than two numbers the default 1, 254 holds, which
    // spares entries 0 and 255. A count of 0 still reaches the device.
    const Case cases[] = {
        {{Number(250), Number(20)}, 250, 6},   {{Number(300), Number(5)}, 255, 1},
        {{}, 1, 254},                          {{Number(0), Number(256)}, 0, 256},
        {{Number(-1), Number(5)}, 255, 1},     {{Number(10), Number(-1)}, 10, 246},
        {{Number(12.9), Number(3.7)}, 12, 3},  {{Number(65536 + 7), Number(2)}, 7, 2},
        {{Number(5)}, 1, 254},                 {{Number(7), Number(0)}, 7, 0},
    };
    for (const Case& c : cases) {
        ForgetCalls();
        Run(Call(303, c.range));
        EXPECT_EQ(LastRange(), std::make_pair(c.first, c.count)) << "given " << c.range.size() << " arguments";
    }
    EXPECT_EQ(ClampPaletteRange(250, 20), (PaletteRange{250, 6}));
    EXPECT_EQ(ClampPaletteRange(300, 5), (PaletteRange{255, 1}));
}

TEST_F(PaletteMethodsTest, RotateMovesColoursUpTheRangeWrappingInsideIt) {
    SetTarget(Ramp());
    // 302 copies the target into the current palette. The explicit range 0, 256 takes in the two
    // end entries as well, so that the whole ramp is there to compare with.
    Run(Call(302, {Number(0), Number(256)}));
    // The arguments are first entry, count and shift: entries 10 to 14 move up by one and the
    // colour of 14 comes round to 10, while 9 and 15 stay.
    Run(Call(310, {Number(10), Number(5), Number(1)}));
    const PaletteBytes once = display.CurrentPalette();
    EXPECT_EQ(At(once, 11), At(Ramp(), 10));
    EXPECT_EQ(At(once, 14), At(Ramp(), 13));
    EXPECT_EQ(At(once, 10), At(Ramp(), 14));
    EXPECT_EQ(At(once, 9), At(Ramp(), 9));
    EXPECT_EQ(At(once, 15), At(Ramp(), 15));
    EXPECT_TRUE(display.palette_calls.back().animated);
    EXPECT_EQ(screen.Palette()[11], At(Ramp(), 10));

    // A shift of −1 and one of 4 on a range of 5 move alike.
    for (const double shift : {-1.0, 4.0, 65535.0}) {
        // Puts the ramp back, since 310 turns the current palette and the shifts would otherwise
        // add up from round to round.
        Run(Call(302, {Number(0), Number(256)}));
        Run(Call(310, {Number(10), Number(5), Number(shift)}));
        EXPECT_EQ(At(display.CurrentPalette(), 10), At(Ramp(), 11)) << shift;
        EXPECT_EQ(At(display.CurrentPalette(), 14), At(Ramp(), 10)) << shift;
    }
}

TEST_F(PaletteMethodsTest, BlendMovesTheTargetTowardAColourByAFraction) {
    SetTarget(Ramp());
    Run(Call(306, {Number(0.5), Number(255), Number(255), Number(255)}));
    for (const int i : {1, 100, 254}) {
        const DeviceColour target = At(Ramp(), i);
        // k = 512.
        const DeviceColour half{static_cast<uint8_t>(target.red + (255 - target.red) * 512 / 1024),
                                static_cast<uint8_t>(target.green + (255 - target.green) * 512 / 1024),
                                static_cast<uint8_t>(target.blue + (255 - target.blue) * 512 / 1024)};
        EXPECT_EQ(At(display.CurrentPalette(), i), half) << i;
    }
    // The target's entry 0 is (0, 0, 255), so black here shows that the default range left it
    // alone.
    EXPECT_EQ(At(display.CurrentPalette(), 0), DeviceColour{});
    // A fraction above 1 counts as 1. Each 306 starts again from the target, not from the result
    // of the call before.
    Run(Call(306, {Number(1.5), Number(9), Number(8), Number(7)}));
    const PaletteBytes past_one = display.CurrentPalette();
    Run(Call(306, {Number(1.0), Number(9), Number(8), Number(7)}));
    EXPECT_EQ(display.CurrentPalette(), past_one);
    EXPECT_EQ(At(past_one, 50), (DeviceColour{9, 8, 7}));
    // Without a colour: toward black; a negative fraction moves away, cut to 0..255.
    Run(Call(306, {Number(0.5)}));
    // Blue goes from 55 by -55 * 512 / 1024, which integer division cuts toward zero to -27, hence
    // 28 and not 27.
    EXPECT_EQ(At(display.CurrentPalette(), 200), (DeviceColour{100, 72, 28}));
    Run(Call(306, {Number(-1.0), Number(255), Number(0), Number(0)}));
    // With k = -1024, red is 200 - 55 = 145, green 144 + 144 = 288 cut to 255, and blue 55 + 55 =
    // 110.
    EXPECT_EQ(At(display.CurrentPalette(), 200), (DeviceColour{145, 255, 110}));
}

// Counts the pumps a blocking fade gives the sound.
class CountingPump final : public AudioPump {
public:
    void Pump(uint32_t) override { ++pumps; }
    int pumps = 0;
};

TEST_F(PaletteMethodsTest, AFadeLandsOnItsDestinationStepByStepAndKeepsTheSoundFed) {
    SetTarget(Ramp());
    // Nothing passes the pump to the display: the fade has to reach it merely because it exists,
    // so it must be made before the call and outlive it.
    CountingPump pump;
    screen.ClearRecording();
    ForgetCalls();
    Run(Call(301));
    EXPECT_EQ(display.CurrentPalette()[0], 0);
    for (int i = 1; i < 255; ++i) ASSERT_EQ(At(display.CurrentPalette(), i), At(Ramp(), i)) << i;
    EXPECT_EQ(screen.Palette()[0], kSystemBlack);
    EXPECT_EQ(screen.Palette()[255], kSystemWhite);
    EXPECT_EQ(screen.Palette()[128], At(Ramp(), 128));
    // 0.5 s in steps of 10 ms: 50 animated steps, each presented and each
    // pumping the sound, then the destination set and presented.
    const auto animated = std::count_if(display.palette_calls.begin(), display.palette_calls.end(),
                                        [](const auto& call) { return call.animated; });
    EXPECT_EQ(animated, 50);
    EXPECT_EQ(screen.PresentedHashes().size(), 51u);
    EXPECT_EQ(pump.pumps, 50);
    EXPECT_FALSE(display.palette_calls.back().animated);
    EXPECT_EQ(LastRange(), std::make_pair(1, 254));

    // Halfway (step 26, 250 ms in: k = 512) each byte is halfway from black.
    const auto& halfway = display.palette_calls[25];
    // Step 1 falls at 0 ms, so step 26 falls at 250 of 500 ms. The target's entry 100 is (100,
    // 200, 155), and half of 155 is cut to 77.
    EXPECT_EQ(At(halfway.rgb, 100), (DeviceColour{50, 100, 77}));

    // A fade to black leaves entries 0 and 255.
    Run(Call(300, {Seconds(0.1)}));
    EXPECT_EQ(At(display.CurrentPalette(), 100), DeviceColour{});
    EXPECT_EQ(screen.Palette()[255], kSystemWhite);

    // No time: the destination at once.
    ForgetCalls();
    Run(Call(304, {Number(1), Number(2), Number(3), Seconds(0.0)}));
    // A single plain set over the default range, with no animated step before it.
    EXPECT_EQ(display.log, (std::vector<std::string>{"set 1 254"}));
    Run(Call(304, {Number(1), Number(2), Number(3), Seconds(-4.0)}));
    EXPECT_EQ(At(display.CurrentPalette(), 9), (DeviceColour{1, 2, 3}));
}

TEST_F(PaletteMethodsTest, AFadeLastsAtMostTheMaximumFadeTime) {
    // Thousands of steps: only their hashes are kept.
    screen.KeepFrames(false);
    // Counts the frames a fade to black presents: one for each 10 ms step and one more for the
    // destination.
    auto steps_of = [&](double seconds) {
        screen.ClearRecording();
        Run(Call(300, {Seconds(seconds)}));
        return screen.PresentedHashes().size();
    };
    // 8 s is cut to the limit in force before a title sets one, 5 s: 500 steps and the
    // destination.
    EXPECT_EQ(steps_of(8.0), 501u);
    const std::vector<uint8_t> limit = FieldWriter(ByteOrder::LittleEndian).Time(Time(10.0)).Bytes();
    DataReader reader(limit.data(), static_cast<uint32_t>(limit.size()), kOrderLittleEndian);
    display.ReadDeclaration(reader, Display::kMaximumFadeTimeTag);
    EXPECT_EQ(steps_of(8.0), 801u);
    EXPECT_EQ(steps_of(1e300), 1001u);
    // A limit that is no number leaves the limit as it was.
    const std::vector<uint8_t> no_number =
        FieldWriter(ByteOrder::LittleEndian).Time(Time(std::numeric_limits<double>::quiet_NaN())).Bytes();
    DataReader no_number_reader(no_number.data(), static_cast<uint32_t>(no_number.size()), kOrderLittleEndian);
    display.ReadDeclaration(no_number_reader, Display::kMaximumFadeTimeTag);
    // 12 s still gives the 1000 steps of the 10 s limit, so the limit was neither cleared nor
    // replaced.
    EXPECT_EQ(steps_of(12.0), 1001u);
    // An endless limit, or a time that is no number, does not make an endless fade.
    const std::vector<uint8_t> endless =
        FieldWriter(ByteOrder::LittleEndian).Time(Time(std::numeric_limits<double>::infinity())).Bytes();
    DataReader endless_reader(endless.data(), static_cast<uint32_t>(endless.size()), kOrderLittleEndian);
    display.ReadDeclaration(endless_reader, Display::kMaximumFadeTimeTag);
    // 0 and not 1: the destination is set here without presenting a frame, unlike the end of a
    // fade that runs in steps.
    EXPECT_EQ(steps_of(std::numeric_limits<double>::infinity()), 0u);
    EXPECT_EQ(steps_of(std::numeric_limits<double>::quiet_NaN()), 0u);
    EXPECT_EQ(At(display.CurrentPalette(), 1), DeviceColour{}) << "the destination at once";
}

// Actors as the display finds them by id: one palette actor (type 23) and
// one of another type with the same colours.
class ColoursActor final : public Actor, public PaletteColours {
public:
    ColoursActor(uint16_t id, uint16_t type) : Actor(id, nullptr), type_(type) {}
    uint16_t TypeId() const override { return type_; }
    void CopyColors(PaletteBytes& rgb) const override { rgb = Ramp(); }

private:
    uint16_t type_;
};

// A title dictionary that knows two actors and answers null for other ids, such as 42 below. It
// owns both as members, so the pointers it gives out last only as long as it does.
class ActorsById final : public TitleDictionary {
public:
    Actor* GetActor(uint16_t id) override {
        if (id == palette.Id()) return &palette;
        if (id == other.Id()) return &other;
        return nullptr;
    }
    ColoursActor palette{40, kPaletteActorType};
    // It offers its colours just as the palette actor does, so its type alone can be the reason
    // why the display refuses it.
    ColoursActor other{41, 5};
};

TEST_F(PaletteMethodsTest, PaletteActorsOfTheirTypeOnly) {
    // Not handed to the display either; while it lives, the display has to find actors 40 and 41
    // through it.
    ActorsById actors;
    const ScriptValue palette = ScriptValue::OfActorId(40);
    const ScriptValue other = ScriptValue::OfActorId(41);
    const ScriptValue missing = ScriptValue::OfActorId(42);
    ForgetCalls();
    // Runs before the palette actor is used, so the current palette is still all zero and a colour
    // taken from a refused actor would show.
    for (const ScriptValue& actor : {other, missing}) {
        Run(Call(307, {actor, Seconds(0.1)}));
        Run(Call(308, {actor}));
        Run(Call(309, {Number(0.5), actor}));
    }
    EXPECT_TRUE(display.log.empty());
    EXPECT_EQ(display.CurrentPalette(), PaletteBytes{});

    // The range follows the actor and covers entries 100 to 109, so 110 stays black until the fade
    // below fills the default range.
    Run(Call(308, {palette, Number(100), Number(10)}));
    EXPECT_EQ(At(display.CurrentPalette(), 105), At(Ramp(), 105));
    EXPECT_EQ(At(display.CurrentPalette(), 110), DeviceColour{});
    Run(Call(307, {palette, Seconds(0.05)}));
    EXPECT_EQ(At(display.CurrentPalette(), 200), At(Ramp(), 200));
    Run(Call(309, {Number(1.0), palette}));
    EXPECT_EQ(At(display.CurrentPalette(), 3), At(Ramp(), 3));
}

TEST_F(PaletteMethodsTest, CallsWithoutTheirLeadingArgumentsDoNothing) {
    ForgetCalls();
    // Each call stops short of what its method needs: three colour values for 304 and 305, a
    // fraction for 306, an actor for 307 and 308, a fraction and an actor for 309, and first,
    // count and shift for 310.
    const std::vector<std::vector<ScriptValue>> calls = {
        Call(304), Call(304, {Number(1), Number(2)}), Call(305, {Number(1), Number(2)}), Call(306),
        Call(307), Call(308), Call(309, {Number(0.5)}), Call(310), Call(310, {Number(10), Number(5)}),
    };
    for (const auto& call : calls) Run(call);
    EXPECT_TRUE(display.log.empty());
}

// A picture in the frame that shows every colour of the palette: bands of
// entries 0..255 across, 2.5 pixels each.
void DrawBands(test_support::RecordingDisplay& display) {
    for (int y = 0; y < platform::kStageHeight; ++y) {
        // At x = 639 the band is 1278 / 5 = 255; the rows that add 1 or 2 wrap there to entries 0
        // and 1.
        for (int x = 0; x < platform::kStageWidth; ++x) display.Pixel(x, y) = static_cast<uint8_t>(x * 2 / 5 + y % 3);
    }
}

TEST_F(PaletteMethodsTest, GoldenFramesOfAFadeFromBlack) {
    SetTarget(Ramp());
    DrawBands(display);
    // Brings the bands to the screen before the fade, which changes only colours; the recording is
    // cleared next so that this frame is not counted as a step.
    display.Present();
    screen.ClearRecording();
    Run(Call(301, {Seconds(0.5)}));
    // Stops the test here if frames are lacking, because the indices below would run past the end.
    // Frame n - 1 holds step n, and the last frame is the destination.
    ASSERT_EQ(screen.Frames().size(), 51u);
    const test_support::GoldenFrame golden[] = {
        {"fade step 1", 0xaa2621321d1762a6ull},
        {"fade step 25", 0x487069d7dfbab207ull},
        {"fade step 50", 0x2493000938f86b7aull},
    };
    test_support::ExpectGoldenFrame(screen.Frames()[0], golden[0]);
    test_support::ExpectGoldenFrame(screen.Frames()[24], golden[1]);
    test_support::ExpectGoldenFrame(screen.Frames()[49], golden[2]);
}

}  // namespace
}  // namespace vardo
