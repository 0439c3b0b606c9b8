// A title of two screens made by the builders, end to end on the headless
// screen: pictures in the run-length and the keyed coding, palette actors,
// cursors declared by the boot stream, a hotspot whose mouse-up handler
// queues a transition into black and asks the document actor for the other
// screen, and screen actors whose entered handlers queue a palette call and
// a transition in. The pointer over the hotspot shows the hand; a click
// switches screens through the transitions; the frames before the click, half
// way through the transition in and after it match their golden hashes.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/actors/pictures/image_actor.h"
#include "engine/actors/pictures/palette_actor.h"
#include "engine/actors/pictures/screen_actor.h"
#include "platform/headless_cursors.h"
#include "tests/engine/actors/title_fixture.h"
#include "tests/support/bytecode_builder.h"
#include "tests/support/golden_frames.h"
#include "tests/support/picture_builder.h"

namespace vardo {
namespace {

namespace bc = bytecode;
using test_support::TitleFixture;
using platform::CursorShape;

constexpr int16_t kFirstScreen = 60;
constexpr int16_t kPaletteA = 51;
constexpr int16_t kBackdropA = 52;
constexpr int16_t kButton = 53;
constexpr int16_t kButtonHotspot = 54;
constexpr int16_t kSecondScreen = 61;
constexpr int16_t kPaletteB = 62;
constexpr int16_t kBackdropB = 63;
constexpr int16_t kLogo = 64;

constexpr int16_t kArrowCursor = 1;
constexpr int16_t kHandCursor = 2;

constexpr Rect kButtonRect(480, 360, 120, 80);

std::vector<uint8_t> Palette(int r, int g, int b) {
    std::vector<uint8_t> colours(768);
    for (int i = 0; i < 256; ++i) {
        colours[3 * i] = static_cast<uint8_t>(i * r);
        colours[3 * i + 1] = static_cast<uint8_t>(255 - i * g);
        colours[3 * i + 2] = static_cast<uint8_t>(i * b + 40);
    }
    return colours;
}

// A backdrop of bands: across (rows of colours from 1) or down (columns from 20).
PixelGrid Bands(bool across) {
    PixelGrid grid(640, 480);
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) grid.At(x, y) = static_cast<uint8_t>(across ? 1 + y / 32 : 20 + x / 40);
    }
    return grid;
}

constexpr ByteOrder kLE = ByteOrder::LittleEndian;

// A disc (or a diamond) of one colour on colour 0.
PixelGrid Shape(int width, int height, uint8_t colour, bool diamond) {
    PixelGrid grid(width, height);
    const int cx = width / 2;
    const int cy = height / 2;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int dx = x - cx;
            const int dy = y - cy;
            const bool inside = diamond ? std::abs(dx) + std::abs(dy) < cy : dx * dx + dy * dy < cy * cy;
            if (inside) grid.At(x, y) = colour;
        }
    }
    return grid;
}

void Placed(FieldWriter& list, const Rect& rect, int16_t z) {
    list.Int16(VisualActor::kStageParameter).Int16(2);
    list.Int16(SpatialActor::kRectParameter).Rect(rect);
    list.Int16(SpatialActor::kZParameter).Coordinate(z);
}

void Image(FieldWriter& list, int16_t context, int16_t id, const char* chunk, const Rect& rect, int16_t z,
           bool visible = true) {
    WriteCreateActor(list, context, ImageActor::kTypeId, id);
    Placed(list, rect, z);
    list.Int16(ImageActor::kChunkIdParameter).FourCC(chunk);
    list.Int16(ImageActor::kVisibleParameter).Byte(visible ? 1 : 0);
    WriteEndOfParameters(list);
}

void PaletteOf(FieldWriter& list, int16_t context, int16_t id, const std::vector<uint8_t>& colours) {
    WriteCreateActor(list, context, PaletteActor::kTypeId, id);
    list.Int16(PaletteActor::kColoursParameter).Raw(colours);
    WriteEndOfParameters(list);
}

constexpr int kQueuedDisplayCall = 13;

// A screen whose entered handler sets its palette and shows the screen
// through a transition, both at the end of the next frame, and shows the
// image it names (which makes that frame).
void Screen(FieldWriter& list, int16_t context, int16_t id, int16_t palette, int transition, double seconds,
            int16_t shown = 0) {
    WriteCreateActor(list, context, ScreenActor::kTypeId, id);
    list.Int16(ScreenActor::kCursorParameter).Int16(kArrowCursor);
    bc::Block entered{bc::CallFunction(kQueuedDisplayCall, {bc::Ptok(308), bc::Aid(palette)}),
                      bc::CallFunction(kQueuedDisplayCall, {bc::Ptok(transition), bc::Seconds(seconds)})};
    if (shown != 0) entered.Add(bc::CallMethod(ImageActor::kShowMethod, bc::Aid(shown), {}));
    WriteHandlerParameter(list, kContextEntered, bc::ValueForm::None(), entered);
    WriteEndOfParameters(list);
}

class ScreensTitleTest : public TitleFixture {
protected:
    ScreensTitleTest() {
        AddContext({5, {},
                    [](FieldWriter& list) {
                        Screen(list, 5, kFirstScreen, kPaletteA, 322, 0.2);
                        PaletteOf(list, 5, kPaletteA, Palette(3, 1, 5));
                        Image(list, 5, kBackdropA, "bk05", Rect(0, 0, 640, 480), 100);
                        Image(list, 5, kButton, "bt05", kButtonRect, 10);
                        WriteCreateActor(list, 5, HotspotActor::kTypeId, kButtonHotspot);
                        Placed(list, kButtonRect, 0);
                        list.Int16(HotspotActor::kMouseEnabledParameter).Byte(1);
                        list.Int16(HotspotActor::kCursorParameter).Int16(kHandCursor);
                        // The old screen wipes into black as the new one is drawn.
                        WriteHandlerParameter(
                            list, kMouseUp, bc::ValueForm::None(),
                            bc::Block{bc::CallFunction(kQueuedDisplayCall, {bc::Ptok(315), bc::Seconds(0.3),
                                                                            bc::Ptok(332), bc::Float(0)}),
                                      bc::CallMethod(DocumentActor::kSwitchScreen, bc::Aid(1), {bc::Aid(kSecondScreen)})});
                        WriteEndOfParameters(list);
                    },
                    {{"bk05", RunLengthPictureChunk(kLE, Bands(true))},
                     {"bt05", KeyedPictureChunk(kLE, Shape(120, 80, 50, false))}},
                    {kFirstScreen, kBackdropA, kButton, kButtonHotspot}});
        AddContext({6, {},
                    [](FieldWriter& list) {
                        Screen(list, 6, kSecondScreen, kPaletteB, 328, 0.5, kLogo);
                        PaletteOf(list, 6, kPaletteB, Palette(1, 2, 7));
                        Image(list, 6, kBackdropB, "bk06", Rect(0, 0, 640, 480), 100);
                        Image(list, 6, kLogo, "lg06", Rect(200, 100, 240, 200), 10, false);
                    },
                    {{"bk06", RunLengthPictureChunk(kLE, Bands(false))},
                     {"lg06", RunLengthPictureChunk(kLE, Shape(240, 200, 70, true))}},
                    {kSecondScreen, kBackdropB, kLogo}});
        AddScreen(kFirstScreen, 5);
        AddScreen(kSecondScreen, 6);
    }

    void User(uint32_t subtype, Point point, int32_t button = kNoButton) {
        pointer.position = point;
        PostMouseEvent(subtype, point, button);
        for (int pass = 0; pass < 3; ++pass) Pass();
    }
    static uint8_t At(const platform::RecordedFrame& frame, Point point) { return frame.IndexAt(point.x, point.y); }
};

TEST_F(ScreensTitleTest, AClickOnTheButtonSwitchesScreensThroughTheTransition) {
    Boot(kFirstScreen, [](FieldWriter& list) {
        WriteCursorRange(list, 1, 3);
        WriteSystemCursor(list, kArrowCursor, 32512);
        WriteSystemCursor(list, kHandCursor, 32649);
        WriteProgramCursor(list, 3, "QP_HANDOPEN_INA");
    });
    for (int pass = 0; pass < 3; ++pass) Pass();
    ASSERT_FALSE(screen.Frames().empty());
    const platform::RecordedFrame before = screen.Frames().back();
    EXPECT_EQ(At(before, Point(10, 10)), 1);
    EXPECT_EQ(At(before, Point(10, 470)), 15);
    EXPECT_EQ(At(before, Point(540, 400)), 50) << "the button's disc";
    EXPECT_EQ(At(before, Point(482, 362)), 12) << "the backdrop around it";
    EXPECT_EQ(before.palette[7], (platform::DeviceColour{21, 248, 75})) << "the first screen's palette";
    EXPECT_EQ(cursors.DefaultId(), kArrowCursor);

    User(kMouseMove, Point(540, 400));
    EXPECT_EQ(screen.Cursors()->Current(), CursorShape::kHand);
    User(kMouseMove, Point(100, 100));
    EXPECT_EQ(screen.Cursors()->Current(), CursorShape::kArrow);
    User(kMouseMove, Point(540, 400));
    EXPECT_EQ(screen.Cursors()->Current(), CursorShape::kHand);

    const size_t mark = screen.Frames().size();
    User(kMouseDown, Point(540, 400), kLeftDown);
    User(kMouseUp, Point(540, 400), kLeftUp);
    for (int pass = 0; pass < 4; ++pass) Pass();
    ASSERT_EQ(contexts.CurrentScreen(), kSecondScreen);
    // The wipe of 0.3 s into black: thirty steps and the end; then the iris
    // of 0.5 s: fifty steps and the end.
    const size_t frames = screen.Frames().size();
    ASSERT_GE(frames - mark, 82u);
    const platform::RecordedFrame& wiping = screen.Frames()[frames - 51 - 16];
    EXPECT_EQ(At(wiping, Point(630, 5)), 0) << "black from the right";
    EXPECT_EQ(At(wiping, Point(5, 5)), 1) << "the old screen still";
    const platform::RecordedFrame& black = screen.Frames()[frames - 52];
    EXPECT_EQ(At(black, Point(5, 5)), 0);
    EXPECT_EQ(black.palette[7], (platform::DeviceColour{0, 0, 0})) << "entries 1 to 253 take entry 0's colour";
    const platform::RecordedFrame& halfway = screen.Frames()[frames - 26];
    const platform::RecordedFrame& after = screen.Frames().back();
    EXPECT_EQ(At(halfway, Point(320, 240)), 70) << "the logo, inside the circle";
    EXPECT_EQ(At(halfway, Point(5, 470)), 0) << "black outside it";
    EXPECT_EQ(halfway.palette[7], (platform::DeviceColour{7, 241, 89})) << "the second screen's palette";
    EXPECT_EQ(At(after, Point(5, 470)), 20);
    EXPECT_EQ(At(after, Point(320, 240)), 70);
    EXPECT_EQ(after.palette[7], (platform::DeviceColour{7, 241, 89})) << "the second screen's palette";

    const test_support::GoldenFrame golden[] = {
        {"first screen", 0x7ac50bb8f5e2f713ull},
        {"half way through the iris", 0x1feb58cffdcb7bcfull},
        {"second screen", 0xe023a4db1930d28full},
    };
    test_support::ExpectGoldenFrame(before, golden[0]);
    test_support::ExpectGoldenFrame(halfway, golden[1]);
    test_support::ExpectGoldenFrame(after, golden[2]);

    // The first screen's actors went with its context; the pointer, over
    // nothing now, shows the new screen's cursor.
    EXPECT_FALSE(IsLoaded(5));
    for (const int16_t id : {kFirstScreen, kPaletteA, kBackdropA, kButton, kButtonHotspot}) {
        EXPECT_EQ(dictionary.GetActor(static_cast<uint16_t>(id)), nullptr) << id;
    }
    EXPECT_EQ(screen.Cursors()->Current(), CursorShape::kArrow);
    EXPECT_EQ(router->Root().Children().size(), 2u);
}

}  // namespace
}  // namespace vardo
