/*
 * Builds small sprites of up to four 2 x 2 cels from parameters and cel chunks, drives them
 * through script methods on a manual clock, and checks the result by cel number, posted events,
 * handlers run and pixels on the display. The Sprite helper writes the parameters, places the
 * actor and only then delivers its cels; the tests then alternate method calls with steps of the
 * clock or idle passes. The event and handler logs belong to the fixture, so a test that makes
 * several sprites clears them between cases. Colours and offsets differ from cel to cel, so a
 * single pixel tells which cel was drawn and where.
 */
#include "engine/actors/media/sprite_movie_actor.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/engine/actors/media/media_fixture.h"
#include "tests/support/deliver_chunk.h"
#include "tests/support/movie_builder.h"
#include "tests/support/picture_builder.h"

namespace vardo {
namespace {

namespace bc = bytecode;
using test_support::CelChunk;
using test_support::DeliverChunk;
using test_support::MediaFixture;

constexpr auto kLE = ByteOrder::LittleEndian;
// With four cels, segment 1200 runs from cel 0 to 3 and segment 1201 from 3 to 0; the cel numbers
// expected below rest on this.
constexpr int kCels = 4;

// Cel i: 2 x 2 pixels of colour 10 + i, at offset (i, 0); cel 0's top-left
// pixel is 0.
std::vector<uint8_t> Cel(int32_t index) {
    // Four bytes are two rows of two at a stride of 2. Cel 2, for example, is all 12 and lies two
    // pixels right of the sprite's corner.
    std::vector<uint8_t> pixels(4, static_cast<uint8_t>(10 + index));
    if (index == 0) pixels[0] = 0;
    return CelChunk(kLE, index, Point(index, 0), 0, 2, 2, 2, pixels);
}

class SpriteMovieTest : public MediaFixture {
protected:
    // A shown sprite of four cels at 10 frames a second, on the root stage
    // at (100, 50); more parameters may follow; its cels delivered.
    SpriteMovieActor& Sprite(const std::function<void(FieldWriter&)>& more = {}, bool with_cels = true) {
        SpriteMovieActor& sprite = MakeActor<SpriteMovieActor>(
            SpriteMovieActor::kClassId,
            [&](FieldWriter& out) {
                out.Int16(SpriteMovieActor::kChunkIdParameter).FourCC("cels");
                out.Int16(SpriteMovieActor::kShownParameter).Byte(1);
                out.Int16(SpriteMovieActor::kFrameRateParameter).Double(10.0);
                if (with_cels) out.Int16(SpriteMovieActor::kCelCountParameter).Int16(kCels);
                // The tag equals the segment the handler matches, so the log of handlers shows
                // which segment's end was reported, not just that one ended.
                for (int event : {24}) {
                    for (int segment : {1200, 1201, 7}) {
                        WriteLoggingHandler(out, event, bc::ValueForm::Ptok(segment), segment);
                    }
                }
                // Extra parameters come after the defaults, so a case can replace one: a second
                // frame rate of 0.0 wins over the 10.0 above.
                if (more) more(out);
            },
            false);
        Place(sprite, Rect(100, 50, 20, 20), 0, nullptr);
        // The cels are sent even when no cel count was written; without a table they are refused,
        // and the sprite stays without pictures.
        for (int32_t i = 0; i < kCels; ++i) DeliverChunk(sprite, Cel(i), kLE);
        return sprite;
    }
    // Steps a millisecond at a time, noting each cel the sprite moves to
    // with the milliseconds since the first call.
    std::vector<std::pair<int32_t, uint32_t>> Watch(SpriteMovieActor& sprite, uint32_t ms) {
        std::vector<std::pair<int32_t, uint32_t>> moves;
        int32_t cel = sprite.CurrentCel();
        for (uint32_t t = 0; t <= ms; ++t) {
            // The assignment inside the call updates the remembered cel as the move is recorded,
            // so one move is noted once. The check comes before the step, so a move made by the
            // hundredth step is noted at 100.
            if (sprite.CurrentCel() != cel) moves.emplace_back(cel = sprite.CurrentCel(), t);
            Step(1);
        }
        return moves;
    }
};

TEST_F(SpriteMovieTest, PlayingStepsAtTheFrameRateAndReportsTheSegmentsEnd) {
    SpriteMovieActor& sprite = Sprite();
    EXPECT_EQ(sprite.CurrentSegment().id, 1200);
    RunFor(2000);
    // Idle for longer than a frame: the first step comes at once.
    Call(sprite, SpriteMovieActor::kPlayMethod);
    // Dispatches without moving the manual clock, so the change to cel 1 shows that no frame time
    // had to pass after the long idle.
    DispatchEvents();
    EXPECT_EQ(sprite.CurrentCel(), 1);
    EXPECT_EQ(CallNumber(sprite, SpriteMovieActor::kBusyMethod), 1.0);
    // Cel 1 is already current, so only two moves remain, at 10 frames a second about 100 and 200
    // ms on. The rest of the 400 ms leaves time for the end to be found and its event handled.
    const auto moves = Watch(sprite, 400);
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_EQ(moves[0].first, 2);
    EXPECT_EQ(moves[1].first, 3);
    EXPECT_NEAR(moves[0].second, 100, 2);
    EXPECT_NEAR(moves[1].second, 200, 2);
    EXPECT_EQ(sprite.GetPlayState(), SpriteMovieActor::kStopped);
    ASSERT_EQ(EventsOf(sprite.Id()), (std::vector<uint32_t>{24}));
    EXPECT_EQ(events.back().value, 1200);
    // All three segments have a handler for event 24; just the one whose value matches the event's
    // 1200 runs.
    EXPECT_EQ(ran, (std::vector<double>{1200}));
    EXPECT_EQ(CallNumber(sprite, SpriteMovieActor::kBusyMethod), 0.0);
    EXPECT_EQ(Call(sprite, SpriteMovieActor::kSegmentMethod).GetPtok(), 1200);
}

TEST_F(SpriteMovieTest, SegmentsStepAndWrap) {
    using Action = std::function<void(SpriteMovieTest&, SpriteMovieActor&)>;
    const auto method = [](uint16_t id, std::vector<ScriptValue> arguments = {}) {
        // The id and arguments are captured by value because the action is stored in the case
        // table and runs long after this factory has returned.
        return Action([id, arguments](SpriteMovieTest&, SpriteMovieActor& s) { Call(s, id, arguments); });
    };
    const auto run = [](uint32_t ms) { return Action([ms](SpriteMovieTest& t, SpriteMovieActor&) { t.RunFor(ms); }); };
    const auto segment = [](int id) {
        return Action([id](SpriteMovieTest&, SpriteMovieActor& s) {
            Call(s, SpriteMovieActor::kSetSegmentMethod, {ScriptValue::OfPtok(static_cast<uint16_t>(id))});
        });
    };
    const Action play = method(SpriteMovieActor::kPlayMethod);
    // The events list holds what was delivered for the sprite, while ran holds the tags of
    // handlers that ran. They are kept apart because an event can be delivered without its handler
    // running, as in the case of the late stop.
    struct Case {
        const char* what;
        std::function<void(FieldWriter&)> parameters;
        std::vector<Action> actions;
        int32_t cel;
        std::vector<uint32_t> events;
        std::vector<double> ran;
    };
    // The three numbers are the segment's id, first cel and last cel: segment 7 starts on cel 1
    // and ends on cel 2.
    const auto segment_7 = [](FieldWriter& out) { out.Int16(SpriteMovieActor::kSegmentParameter).Int16(7).Int16(1).Int16(2); };
    // First and last in the case names mean the segment's ends, not the lowest and highest cel. In
    // 1201 the last cel is 0, so stepping forward from there with 1 wraps to cel 3, and without it
    // stays on 0. Likewise, stepping back from cel 3 in 1201 without the flag has nowhere to go.
    // For the unknown segment 99, a step forward first reaches cel 1, so that the return to cel 0
    // can be seen.
    const Case cases[] = {
        {"play on the last cel stops at once and posts nothing",
         {},
         {method(SpriteMovieActor::kStepBackMethod, {Number(1)}), play, run(500)},
         3,
         {},
         {}},
        {"1201 plays the table backwards", {}, {segment(1201), play, run(500)}, 0, {24}, {1201}},
        {"221 with 1 on the last cel goes back to the first",
         {},
         {segment(1201), play, run(500), method(SpriteMovieActor::kStepForwardMethod, {Number(1)})},
         3,
         {24},
         {1201}},
        {"221 without the flag stays on the last cel",
         {},
         {segment(1201), play, run(500), method(SpriteMovieActor::kStepForwardMethod)},
         0,
         {24},
         {1201}},
        {"222 steps back toward the first cel", {}, {segment(1201), method(SpriteMovieActor::kStepBackMethod)}, 3, {}, {}},
        {"a default segment of the data is taken at activation",
         [segment_7](FieldWriter& out) {
             segment_7(out);
             out.Int16(SpriteMovieActor::kDefaultSegmentParameter).Int16(7);
         },
         {play, run(500)},
         2,
         {24},
         {7}},
        {"an unknown segment keeps the current one and goes to its first cel",
         segment_7,
         {method(SpriteMovieActor::kStepForwardMethod), segment(99)},
         0,
         {},
         {}},
        {"220 without a segment takes 1200", segment_7, {segment(7), method(SpriteMovieActor::kSetSegmentMethod)}, 0, {}, {}},
        {"a stop after the last cel, before its 24 is handled, runs no 24 handler",
         {},
         {play, Action([](SpriteMovieTest& t, SpriteMovieActor& s) {
              // Advances a millisecond per dispatch and leaves the loop as soon as playing ends,
              // while the 24 is still waiting. The stop then falls between the posting of the
              // event and its handling.
              while (s.GetPlayState() == SpriteMovieActor::kPlaying) {
                  t.core.manual.AdvanceMicroseconds(1000);
                  t.core.clock.Tick();
                  t.core.loop.DispatchEvents();
              }
              EXPECT_TRUE(s.IsEndPending());
              Call(s, SpriteMovieActor::kStopMethod);
              // The sprite still counts as busy after the stop, since the pending 24 has yet to be
              // delivered.
              EXPECT_EQ(CallNumber(s, SpriteMovieActor::kBusyMethod), 1.0);
          }),
          run(50)},
         3,
         {24},
         {}},
        {"a frame rate of 0 never steps",
         [](FieldWriter& out) { out.Int16(SpriteMovieActor::kFrameRateParameter).Double(0.0); },
         {play, run(1000), Action([](SpriteMovieTest&, SpriteMovieActor& s) { EXPECT_FALSE(s.HasStepTimer()); })},
         0,
         {},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        events.clear();
        // The tags carry no actor id and the whole list is compared, so tags left from the case
        // before would fail the next one.
        ran.clear();
        SpriteMovieActor& sprite = Sprite(c.parameters);
        for (const Action& action : c.actions) action(*this, sprite);
        EXPECT_EQ(sprite.CurrentCel(), c.cel);
        EXPECT_EQ(EventsOf(sprite.Id()), c.events);
        EXPECT_EQ(ran, c.ran);
        Destroy(sprite);
    }
}

TEST_F(SpriteMovieTest, TheMouseEnabledByteCountsOnlyWhenItIs1) {
    // The values 2 and 255 tell a comparison with 1 from a test for non-zero.
    for (const uint8_t byte : {0, 1, 2, 255}) {
        SCOPED_TRACE(int(byte));
        SpriteMovieActor& sprite =
            Sprite([byte](FieldWriter& out) { out.Int16(SpriteMovieActor::kMouseParameter).Byte(byte); });
        EXPECT_EQ(sprite.IsMouseEnabled(), byte == 1);
        Destroy(sprite);
    }
}

TEST_F(SpriteMovieTest, WithoutCelsTheSegmentsRunFromCelZeroToCelZero) {
    SpriteMovieActor& sprite = Sprite({}, false);
    for (const SpriteMovieActor::Segment& segment : sprite.Segments()) {
        EXPECT_EQ(segment.first, 0);
        EXPECT_EQ(segment.last, 0);
    }
    // First and last cel are both 0, so the sprite already stands on its last cel and play stops
    // at once.
    Call(sprite, SpriteMovieActor::kPlayMethod);
    EXPECT_EQ(sprite.GetPlayState(), SpriteMovieActor::kStopped);
    EXPECT_TRUE(sprite.Bounds().IsEmpty());
    // The answer has no value at all, which a script can tell from a pixel whose colour is 0.
    EXPECT_TRUE(Call(sprite, SpriteMovieActor::kPixelMethod, {Number(0), Number(0)}).GetType() == ScriptValueType::kNone);
}

TEST_F(SpriteMovieTest, TheCurrentCelIsDrawnAndHitOnItsNonZeroPixels) {
    refresher.Register();
    AddPainted(Rect(0, 0, 640, 480), 1, 100);
    SpriteMovieActor& sprite = Sprite();
    IdlePass();
    // Cel 0 at (100, 50), raw: its top-left pixel 0 is drawn, but the mouse
    // misses it.
    EXPECT_EQ(sprite.Bounds(), Rect(100, 50, 2, 2));
    EXPECT_EQ(display.PixelAt(100, 50), 0);
    EXPECT_EQ(display.PixelAt(101, 50), 10);
    EXPECT_EQ(display.PixelAt(101, 51), 10);
    EXPECT_FALSE(sprite.ContainsPoint(Point(100, 50), true));
    EXPECT_TRUE(sprite.ContainsPoint(Point(101, 50), true));
    // The right edge is exclusive: a cel two wide at x = 100 covers 100 and 101.
    EXPECT_FALSE(sprite.ContainsPoint(Point(102, 50), true));
    EXPECT_EQ(CallNumber(sprite, SpriteMovieActor::kPixelMethod, {Number(1), Number(1)}), 10);
    // 246 asks the requested rectangle, not the cel.
    EXPECT_TRUE(Call(sprite, SpriteMovieActor::kRectHoldsPointMethod, {Number(115), Number(65)}).IsTrue());

    // Cel 2 lies two pixels to the right; the old place is drawn again.
    Call(sprite, SpriteMovieActor::kStepForwardMethod);
    Call(sprite, SpriteMovieActor::kStepForwardMethod);
    IdlePass();
    EXPECT_EQ(sprite.Bounds(), Rect(102, 50, 2, 2));
    EXPECT_EQ(display.PixelAt(101, 51), 1);
    EXPECT_EQ(display.PixelAt(102, 51), 12);
    // The point is measured from the sprite's corner at (100, 50), not from the cel. Cel 2 starts
    // two pixels in, so (2, 0) is its top-left pixel.
    EXPECT_EQ(CallNumber(sprite, SpriteMovieActor::kPixelMethod, {Number(2), Number(0)}), 12);

    // A negative opacity is clamped to 0, which makes the sprite invisible although it is still
    // set as shown; the next pass brings back the background's 1.
    Call(sprite, SpriteMovieActor::kSetOpacityMethod, {Number(-3)});
    EXPECT_EQ(sprite.Opacity(), 0.0);
    EXPECT_FALSE(sprite.IsVisible());
    IdlePass();
    EXPECT_EQ(display.PixelAt(102, 51), 1);
}

TEST_F(SpriteMovieTest, TwoSpritesShareACelTableAndTheCelsOutliveTheFirst) {
    SpriteMovieActor& first = Sprite();
    SpriteMovieActor& second = MakeActor<SpriteMovieActor>(
        SpriteMovieActor::kClassId,
        [&](FieldWriter& out) {
            out.Int16(SpriteMovieActor::kShownParameter).Byte(1);
            // The second sprite has no cel count and receives no chunks, so its pictures can come
            // only from the table of the actor named here.
            out.Int16(SpriteMovieActor::kShareCelsParameter).Int16(static_cast<int16_t>(first.Id()));
        },
        false);
    Place(second, Rect(300, 50, 20, 20), 0, nullptr);
    EXPECT_EQ(second.Cels(), first.Cels());
    // The first sprite goes before anything is drawn, so the pixels below prove that the second
    // keeps the shared table alive. The reference first must not be used from here on.
    Destroy(first);
    refresher.Register();
    IdlePass();
    EXPECT_EQ(second.Bounds(), Rect(300, 50, 2, 2));
    EXPECT_EQ(display.PixelAt(301, 51), 10);
    Call(second, SpriteMovieActor::kStepForwardMethod);
    IdlePass();
    // Cel 1 is offset by one and covers x = 301 and 302; cel 0 never reached 302, so the 11 shows
    // both the new cel and its place.
    EXPECT_EQ(display.PixelAt(302, 51), 11);
}

// Every refused chunk leaves its cel without a picture: it draws nothing and
// has empty bounds.
TEST_F(SpriteMovieTest, BadCelChunksAreRefused) {
    // A valid body needs a stride no smaller than the width and stride times 2 bytes of pixels.
    // With width and stride 2 that is 4 bytes, so the case with 3 is one short.
    const auto raw = [](int32_t index, int32_t width, int16_t stride, size_t pixels) {
        return CelChunk(kLE, index, Point(), 0, width, 2, stride, std::vector<uint8_t>(pixels, 7));
    };
    struct Case {
        const char* what;
        std::vector<uint8_t> body;
        bool with_table = true;
    };
    std::vector<uint8_t> short_fields = raw(0, 2, 2, 4);
    // Cuts an otherwise valid chunk to 20 bytes, so that it ends before its fields are complete.
    short_fields.resize(20);
    const Case cases[] = {
        {"an index below the table", raw(-1, 2, 2, 4)},
        {"an index past the table", raw(kCels, 2, 2, 4)},
        {"an index far past the table", raw(0x7fffffff, 2, 2, 4)},
        {"no table", raw(0, 2, 2, 4), false},
        {"a stride below the width", raw(0, 4, 2, 8)},
        {"pixels missing", raw(0, 2, 2, 3)},
        {"fields cut short", short_fields},
        {"a header length past the body",
         PictureChunkBuilder(kLE).Picture(0, 2, 2, 2, {}).HeaderLength(500).Trailing(FieldWriter(kLE).Int32(0).Point(Point())).Build()},
        {"an empty body", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SpriteMovieActor& sprite = MakeActor<SpriteMovieActor>(SpriteMovieActor::kClassId, [&](FieldWriter& out) {
            out.Int16(SpriteMovieActor::kShownParameter).Byte(1);
            if (c.with_table) out.Int16(SpriteMovieActor::kCelCountParameter).Int16(kCels);
        });
        DeliverChunk(sprite, c.body, kLE);
        if (sprite.Cels() != nullptr) {
            // Checks the whole table, not just the index sent, so a bad index that landed in
            // another cel would show. The case without a table has nothing to look through.
            for (int32_t i = 0; i < kCels; ++i) EXPECT_EQ(sprite.Cels()->At(i)->bitmap, nullptr);
        }
        sprite.UpdateBounds(0);
        EXPECT_TRUE(sprite.Bounds().IsEmpty());
        Destroy(sprite);
    }
}

}  // namespace
}  // namespace vardo
