// The display compositor on the headless screen: its declaration tags, its
// script method calls run at once or at the end of the frame, gamma, and the
// frames it copies to the screen.
#include "engine/devices/display/display.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/devices/pictures/bitmap.h"
#include "engine/runtime/io/typed_stream.h"
#include "engine/runtime/title/builtin_functions.h"
#include "engine/runtime/title/title_dictionary.h"
#include "tests/engine/devices/display/display_fixture.h"
#include "tests/support/field_writer.h"
#include "tests/support/title_records.h"

namespace vardo {
namespace {

using platform::DeviceColour;
using test_support::DisplayFixture;

constexpr ByteOrder kII = ByteOrder::LittleEndian;

// Typed fields of script values, as tag 1402 holds them.
FieldWriter& PtokField(FieldWriter& out, uint16_t id) { return out.Byte(4).Int16(static_cast<int16_t>(id)); }
// A field is a type byte and then the value: 1 before a double, 4 before a ptok. Both helpers
// return the writer, so calls nest and the innermost is written first: FloatField(FloatField(f,
// 10), 20) writes 10, then 20.
FieldWriter& FloatField(FieldWriter& out, double value) { return out.Byte(1).Double(value); }

// Byte i is 7i modulo 256, so neighbouring entries and the three channels of an entry differ;
// entry 100, from byte 300 on, is (52, 59, 66).
PaletteBytes Ramp() {
    PaletteBytes palette;
    for (int i = 0; i < kPaletteBytes; ++i) palette[i] = static_cast<uint8_t>(i * 7 % 256);
    return palette;
}

class DisplayTest : public DisplayFixture {
protected:
    // Offers one tag with its fields to the display; answers its reply and
    // how many bytes it read.
    int Offer(uint16_t tag, const FieldWriter& fields, uint32_t* read = nullptr) {
        const std::vector<uint8_t> bytes = fields.Bytes();
        DataReader reader(bytes.data(), static_cast<uint32_t>(bytes.size()), OrderCode(kII));
        // The reply is 0 for a tag the display takes, even when its data is short or its call is
        // not run, and 1 for a tag it leaves.
        const int answer = display.ReadDeclaration(reader, tag);
        if (read != nullptr) *read = reader.Stream().Position();
        return answer;
    }
};

TEST_F(DisplayTest, TagsTheDisplayTakes) {
    // 1450: the target palette only; nothing reaches the device.
    ForgetCalls();
    const PaletteBytes ramp = Ramp();
    EXPECT_EQ(Offer(Display::kTargetPaletteTag, FieldWriter(kII).Raw(ramp)), 0);
    EXPECT_EQ(display.TargetPalette(), ramp);
    EXPECT_EQ(display.CurrentPalette(), PaletteBytes{});
    EXPECT_TRUE(display.palette_calls.empty());
    // Too few bytes leave the target as it was.
    EXPECT_EQ(Offer(Display::kTargetPaletteTag, FieldWriter(kII).Raw({1, 2, 3})), 0);
    EXPECT_EQ(display.TargetPalette(), ramp);
    // A palette method then shows it.
    Run(Call(302));
    EXPECT_EQ(At(display.CurrentPalette(), 100), At(ramp, 100));
    EXPECT_EQ(screen.Palette()[100], At(ramp, 100));

    // 1403: the maximum fade time.
    EXPECT_EQ(Offer(Display::kMaximumFadeTimeTag, FieldWriter(kII).Time(Time(8.0))), 0);
    EXPECT_EQ(display.MaximumFadeTime(), 8.0);

    // 1400 and 1401: the stage refresher's redraws.
    EXPECT_EQ(Offer(Display::kRedrawDirtyTag, FieldWriter(kII)), 0);
    EXPECT_EQ(Offer(Display::kRedrawAllTag, FieldWriter(kII)), 0);
    EXPECT_EQ(stage.dirty_redraws, 1);
    EXPECT_EQ(stage.whole_redraws, 1);

    // Any other tag is left, unread.
    for (const uint16_t tag : {1399, 1404, 1449, 1451, 53, 0}) {
        // Starts at a value other than 0, so the 0 expected below has to come from the reader's
        // position.
        uint32_t read = 99;
        EXPECT_EQ(Offer(tag, FieldWriter(kII).Int16(5), &read), 1) << tag;
        EXPECT_EQ(read, 0u) << tag;
    }
}

// Tag 1402 holds a count and then that many typed values, the method's ptok first. The tag counts
// as taken in each case; what differs is whether a palette call reaches the device.
TEST_F(DisplayTest, Tag1402RunsTheCallItHoldsWhateverItsCountSays) {
    struct Case {
        const char* what;
        FieldWriter fields;
        bool runs;
    };
    auto call = [](int16_t count) { return FieldWriter(kII).Int16(count); };
    std::vector<Case> cases;
    {
        // The count includes the ptok, so 3 leaves only two values for a colour.
        FieldWriter f = call(3);
        PtokField(f, 305);
        FloatField(FloatField(f, 10), 20);
        cases.push_back({"a count of 3 and three values", f, false});  // 305 without a full colour
    }
    {
        FieldWriter f = call(4);
        PtokField(f, 305);
        FloatField(FloatField(FloatField(f, 10), 20), 30);
        cases.push_back({"a whole call", f, true});
    }
    {
        FieldWriter f = call(-3);
        // 303 needs no arguments, so it would show in the palette calls if it were run in spite of
        // the count.
        PtokField(f, 303);
        cases.push_back({"a negative count", f, false});
    }
    {
        FieldWriter f = call(0);
        cases.push_back({"a count of 0", f, false});
    }
    {
        // Only one of the 32767 promised values is there. The call is dropped as a whole, although
        // its ptok alone would make a complete 303.
        FieldWriter f = call(32767);
        PtokField(f, 303);
        cases.push_back({"a count the data does not hold", f, false});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ForgetCalls();
        uint32_t read = 0;
        EXPECT_EQ(Offer(Display::kRunMethodTag, c.fields, &read), 0);
        EXPECT_EQ(!display.palette_calls.empty(), c.runs);
        if (std::string(c.what) == "a negative count") EXPECT_EQ(read, 4u) << "only the count is read";
    }
    // Still the colour of the one whole call, so the three cases after it changed nothing.
    EXPECT_EQ(At(display.CurrentPalette(), 1), (DeviceColour{10, 20, 30}));
}

TEST_F(DisplayTest, TheDisplayReadsItsTagsThroughTheTitleDictionary) {
    TitleDictionary dictionary;
    // A second display, made after the dictionary and never passed to it, so it has to make itself
    // known while it is constructed. Being declared later, it is also destroyed before the
    // dictionary.
    test_support::RecordingDisplay registered(&screen, 4);
    FieldWriter list(kII);
    BeginDeclarationList(list);
    list.Int16(static_cast<int16_t>(Display::kTargetPaletteTag)).Raw(Ramp());
    // The list is read in one go, so this tag is found only if the palette before it took up
    // exactly its own bytes.
    list.Int16(static_cast<int16_t>(Display::kMaximumFadeTimeTag)).Time(Time(1.5));
    EndRecords(list);
    const std::vector<uint8_t> bytes = list.Bytes();
    DataReader reader(bytes.data(), static_cast<uint32_t>(bytes.size()), OrderCode(kII));
    dictionary.ReadChunkBody(reader);
    EXPECT_EQ(registered.TargetPalette(), Ramp());
    EXPECT_EQ(registered.MaximumFadeTime(), 1.5);
}

TEST_F(DisplayTest, CallsOutsideTheDisplaysMethodsDoNothing) {
    ForgetCalls();
    // 299 lies just below the palette methods and 329 above the transitions used here. The last
    // call holds 303 as a float: the id counts only when it is a ptok.
    for (const auto& call : {Call(299), Call(329), Call(0), Call(65535), std::vector<ScriptValue>{Number(303)}}) {
        display.CallMethod(static_cast<uint16_t>(call.size()), call.data());
    }
    // With a count of 0 the array must not be looked at, as there is none.
    display.CallMethod(0, nullptr);
    EXPECT_TRUE(display.log.empty());
}

TEST_F(DisplayTest, TransitionCallsTakeTheirDefaultsAndResetAfterwards) {
    Run(Call(316, {Seconds(2.0)}));
    // The arguments are duration, mode as a ptok, colour, and x and y of the centre. Those left
    // out keep their defaults: 0.5 s, mode 0, colour 254 and the centre (320, 240). The calls here
    // show ptok 331 giving mode 1, 333 mode 2 and 334 mode 0.
    Run(Call(327, {Seconds(0.25), ScriptValue::OfPtok(331), Number(300.7), Number(-4.9), Number(17)}));
    Run(Call(311, {Seconds(1.0), ScriptValue::OfPtok(333), Number(3), Number(9)}));
    Run(Call(318, {Seconds(1.0), ScriptValue::OfPtok(334)}));
    Run(Call(320));
    ASSERT_EQ(display.transitions.size(), 5u);
    // The fixture copied these parameters before each transition ran; the display's own are reset
    // by now.
    const Display::Transition& only_duration = display.transitions[0];
    EXPECT_EQ(only_duration.id, 316);
    EXPECT_EQ(only_duration.duration, 2.0);
    EXPECT_EQ(only_duration.mode, 0);
    EXPECT_EQ(only_duration.colour, 254);
    EXPECT_EQ(only_duration.centre, Point(320, 240));
    const Display::Transition& full = display.transitions[1];
    EXPECT_EQ(full.mode, 1);
    EXPECT_EQ(full.colour, 44) << "300 cut to its low 8 bits";
    // -4.9 is cut toward zero to -4, and a centre to the left of the stage is kept as it is.
    EXPECT_EQ(full.centre, Point(-4, 17));
    EXPECT_EQ(display.transitions[2].mode, 2);
    EXPECT_EQ(display.transitions[2].centre, Point(9, 240)) << "x alone";
    EXPECT_EQ(display.transitions[3].mode, 0);
    EXPECT_EQ(display.transitions[4].duration, 0.5);
    EXPECT_EQ(display.TransitionParameters().id, 0) << "reset after the call";
}

TEST_F(DisplayTest, QueuedCallsRunAtTheEndOfTheFrame) {
    // Two palette calls in a frame: only the second runs.
    ForgetCalls();
    // There is one place for a queued palette call, so the next one replaces it; queueing by
    // itself does not touch the device.
    Queue(Call(305, {Number(1), Number(2), Number(3)}));
    Queue(Call(305, {Number(4), Number(5), Number(6)}));
    EXPECT_TRUE(display.log.empty());
    display.BeginFrame();
    display.EndFrame();
    EXPECT_EQ(display.log, (std::vector<std::string>{"set 1 254"}));
    EXPECT_EQ(At(display.CurrentPalette(), 50), (DeviceColour{4, 5, 6}));
    EXPECT_TRUE(display.QueuedPaletteCall().empty());

    // A queued transition: the frame's copy waits for it, and it runs after
    // the palette call.
    ForgetCalls();
    stage.dirty.Append(Rect(0, 0, 10, 10));
    display.Pixel(1, 1) = 33;
    // Queued ahead of the palette call on purpose: the log below must still show the palette
    // first, so the order comes from EndFrame and not from the queueing.
    Queue(Call(318));
    Queue(Call(303));
    EXPECT_EQ(display.TransitionParameters().id, 318) << "set at once";
    display.BeginFrame();
    const size_t presents = screen.PresentedHashes().size();
    display.EndFrame();
    EXPECT_EQ(display.log, (std::vector<std::string>{"set 1 254", "transition 318"}));
    // The pixel drawn above is on the screen although the frame's own copy was held back, so the
    // transition brought it there.
    EXPECT_EQ(screen.IndexAt(1, 1), 33);
    EXPECT_EQ(display.TransitionParameters().id, 0);
    EXPECT_TRUE(display.QueuedTransitionCall().empty());
    EXPECT_GT(screen.PresentedHashes().size(), presents) << "the transition shows its steps";

    // A palette call made at once drops the one queued.
    ForgetCalls();
    Queue(Call(305, {Number(9), Number(9), Number(9)}));
    Run(Call(303));
    // Had the queued 305 survived, it would run here, log a second set and leave entry 50 at (9,
    // 9, 9).
    display.EndFrame();
    EXPECT_EQ(display.log, (std::vector<std::string>{"set 1 254"}));
    EXPECT_EQ(At(display.CurrentPalette(), 50), (DeviceColour{0, 0, 0}));

    // Ids the display does not answer are not kept: queued as a transition
    // they would hold the frame back for ever.
    ForgetCalls();
    Queue(Call(400));
    Queue(Call(299));
    EXPECT_EQ(display.TransitionParameters().id, 0);
    EXPECT_TRUE(display.QueuedTransitionCall().empty());
    EXPECT_TRUE(display.QueuedPaletteCall().empty());
}

// Builtin 13 queues a display call, 12 runs it at once and 18 sets the gamma. They find the
// display through the services bound for this scope, not through an argument.
TEST_F(DisplayTest, TheBuiltinsReachTheDisplay) {
    BuiltinServices services;
    services.display = &display;
    ScopedBuiltinServices bound(services);
    ForgetCalls();
    ScriptValue result;
    const std::vector<ScriptValue> call = Call(305, {Number(7), Number(8), Number(9)});
    FindBuiltin(13)(result, static_cast<uint16_t>(call.size()), call.data());
    // Four values: the method's ptok and the three colour values.
    EXPECT_EQ(display.QueuedPaletteCall().size(), 4u);
    FindBuiltin(12)(result, static_cast<uint16_t>(call.size()), call.data());
    EXPECT_EQ(At(display.CurrentPalette(), 9), (DeviceColour{7, 8, 9}));
    // Empty because the call made at once through builtin 12 dropped the one queued through 13.
    EXPECT_TRUE(display.QueuedPaletteCall().empty());
    const std::vector<ScriptValue> gamma = {Number(1.0), Number(2.0), Number(3.0)};
    FindBuiltin(18)(result, 3, gamma.data());
    double red = 0, green = 0, blue = 0;
    display.GetGamma(red, green, blue);
    EXPECT_EQ(blue, 3.0);
}

TEST_F(DisplayTest, GammaCorrectsWhatGoesToTheDeviceOnly) {
    Run(Call(305, {Number(64), Number(128), Number(200)}));
    ForgetCalls();
    // A 0 leaves a channel as it was, so only green changes.
    display.SetGamma(0, 2.0, 0);
    double red = 0, green = 0, blue = 0;
    display.GetGamma(red, green, blue);
    EXPECT_EQ(red, 1.0);
    EXPECT_EQ(green, 2.0);
    EXPECT_EQ(blue, 1.0);
    EXPECT_EQ(display.log, (std::vector<std::string>{"set 0 256"})) << "the whole palette again";
    EXPECT_EQ(At(display.CurrentPalette(), 7), (DeviceColour{64, 128, 200})) << "the current palette is before gamma";
    // Green is (128 / 255)^(1/2) * 255 = 180.7, and with 0.5 added it is cut to 181. Red and blue
    // have exponent 1 and pass unchanged.
    EXPECT_EQ(screen.Palette()[7], (DeviceColour{64, 181, 200}));

    // The table at a few values: (i / 255)^(1 / g) · 255 + 0.5, truncated.
    struct Case {
        double exponent;
        uint8_t value, corrected;
    };
    // Exponents above 1 brighten and those below 1 darken: 128 becomes 181 with 2.0 and 64 with
    // 0.5. The ends, 0 and 255, stay fixed.
    for (const Case c : {Case{2.0, 64, 128}, Case{2.0, 128, 181}, Case{0.5, 128, 64}, Case{2.2, 100, 167},
                         Case{1.0, 77, 77}, Case{2.0, 0, 0}, Case{2.0, 255, 255}}) {
        GammaTable table;
        table.SetExponents(c.exponent, c.exponent, c.exponent);
        EXPECT_EQ(table.Corrected(1, c.value), c.corrected) << c.exponent << " " << int{c.value};
    }

    // 0, a negative exponent and one that is not a number leave the channel.
    display.SetGamma(-1.0, std::numeric_limits<double>::quiet_NaN(), 0.0);
    display.GetGamma(red, green, blue);
    EXPECT_EQ(red, 1.0);
    EXPECT_EQ(green, 2.0);
    EXPECT_EQ(blue, 1.0);
    double d1 = 0, d2 = 0, d3 = 0;
    display.DefaultGamma(d1, d2, d3);
    EXPECT_EQ(d1 + d2 + d3, 3.0);

    // The palette sent again after a pause: the title's entries, through gamma.
    ForgetCalls();
    // Sends entries 1 to 254 only, where SetGamma sent all 256. The bytes are corrected before
    // they reach SetDeviceEntries, so the recorded call holds 181 while the current palette keeps
    // 128.
    display.ReapplyPalette();
    EXPECT_EQ(display.log, (std::vector<std::string>{"set 1 254"}));
    EXPECT_EQ(At(display.palette_calls.back().rgb, 7), (DeviceColour{64, 181, 200}));
}

// Fills the frame buffer with index 7 while the screen still shows 0, so a screen pixel tells by
// its value whether a frame copied it.
class DisplayFrameTest : public DisplayFixture {
protected:
    void SetUp() override {
        for (int y = 0; y < platform::kStageHeight; ++y) {
            for (int x = 0; x < platform::kStageWidth; ++x) display.Pixel(x, y) = 7;
        }
        // Presents and clears what came before the test, so that changes and recorded frames start
        // from nothing.
        screen.Present();
        screen.ClearRecording();
    }
    void Frame() {
        display.BeginFrame();
        display.EndFrame();
    }
};

TEST_F(DisplayFrameTest, TheFrameBindsTheDrawingContextToTheFrameBuffer) {
    EXPECT_EQ(display.FrameBitmap()->Width(), platform::kStageWidth);
    EXPECT_EQ(display.FrameBitmap()->Info().stride, platform::kStageWidth);
    display.BeginFrame();
    EXPECT_EQ(display.Context().Target(), display.FrameBitmap());
    // Leaves a depth set on purpose; EndFrame has to bring it back to 0 along with letting go of
    // the target.
    display.Context().SetDepth(2);
    display.EndFrame();
    EXPECT_EQ(display.Context().Target(), nullptr);
    EXPECT_EQ(display.Context().Depth(), 0);
}

TEST_F(DisplayFrameTest, EndFrameCopiesTheDirtyBoxCutToTheStage) {
    stage.dirty.Append(Rect(10, 20, 5, 5));
    // Together with the first rectangle this gives the box from (10, 20) to (700, 570). Cut to the
    // 640 by 480 stage it is 630 wide and 460 high.
    stage.dirty.Append(Rect(600, 470, 100, 100));
    Frame();
    EXPECT_EQ(screen.IndexAt(10, 20), 7);
    EXPECT_EQ(screen.IndexAt(639, 479), 7);
    EXPECT_EQ(screen.IndexAt(9, 20), 0);
    EXPECT_EQ(screen.IndexAt(10, 19), 0);
    EXPECT_EQ(screen.IndexAt(300, 300), 7) << "the box, not only the rectangles";
    // EndFrame has only copied the pixels; this present records the frame together with the area
    // that changed.
    screen.Present();
    EXPECT_EQ(screen.Frames().back().changed, (platform::StageArea{10, 20, 630, 460}));
}

TEST_F(DisplayFrameTest, FramesThatCopyNothing) {
    // No dirty rectangle; a dirty rectangle that is empty or off the stage.
    Frame();
    stage.dirty.Append(Rect(5, 5, 0, 0));
    Frame();
    // Empties the list so that the rectangle off the stage is tried by itself.
    stage.dirty.Clear();
    stage.dirty.Append(Rect(700, 10, 20, 20));
    Frame();
    EXPECT_FALSE(screen.HasChanges());
    // A transition waiting to present the frame.
    stage.dirty.Append(Rect(0, 0, 50, 50));
    // Only the id is set and no transition runs, which is enough for EndFrame to hold its copy
    // back.
    display.SetTransitionId(316);
    Frame();
    EXPECT_FALSE(screen.HasChanges());
    EXPECT_EQ(screen.IndexAt(0, 0), 0);
}

TEST_F(DisplayFrameTest, WhileBlankedFramesPaintTheBlankColour) {
    display.SetBlanked(true, 12);
    stage.dirty.Append(Rect(0, 0, 4, 4));
    Frame();
    // The blank colour goes where the frame would have copied, the dirty box alone; Present below
    // covers the whole stage with it.
    EXPECT_EQ(screen.IndexAt(3, 3), 12);
    EXPECT_EQ(screen.IndexAt(4, 4), 0);
    display.Present();
    EXPECT_EQ(screen.IndexAt(639, 479), 12);
    // The 7 comes back without redrawing, so blanking painted the screen and left the frame buffer
    // as it was.
    display.SetBlanked(false, 0);
    display.Present();
    EXPECT_EQ(screen.IndexAt(639, 479), 7);
}

TEST_F(DisplayFrameTest, TheDisplaysEndLeavesABlackScreen) {
    {
        // Lives only in this block, so its destructor has run before the checks below.
        test_support::RecordingDisplay second(&screen, 4);
        for (int x = 0; x < 640; ++x) second.Pixel(x, 240) = 200;
        second.Present();
        screen.Present();
        // Shows that the picture did reach the screen, so the black found afterwards is the work
        // of the display's end.
        EXPECT_EQ(screen.IndexAt(100, 240), 200);
    }
    ASSERT_FALSE(screen.Frames().empty());
    const platform::RecordedFrame& last = screen.Frames().back();
    EXPECT_TRUE(std::all_of(last.indices.begin(), last.indices.end(), [](uint8_t i) { return i == 0; }));
    // Index 0 everywhere is black only if the palette's entry 0 is, so both are checked.
    EXPECT_EQ(last.palette[0], kSystemBlack);
}

}  // namespace
}  // namespace vardo
