// Image actors: clicks by their pixels, opacity, pictures shared between
// images, the pixel method, decompression at load, the raw copy the hit test
// keeps, picture chunks the check refuses, holders replaced by later
// parameters, and the pictures drawn in several codings (a golden frame).
#include "engine/actors/pictures/image_actor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "engine/devices/pictures/bitmap.h"
#include "tests/engine/actors/actor_fixture.h"
#include "tests/support/golden_frames.h"
#include "tests/support/picture_builder.h"
#include "tests/support/script_value_printer.h"

namespace vardo {
namespace {

using test_support::FrameFixture;
namespace bc = bytecode;
using Bytes = std::vector<uint8_t>;

constexpr ByteOrder kBig = ByteOrder::BigEndian;

// A 4 × 3 picture with a hole of colour 0 at (1, 1).
PixelGrid Holed() {
    // Apart from the hole every cell has its own value, so a read from the wrong cell shows up:
    // (0, 0) holds 5, (2, 1) holds 11 and (3, 2) holds 16.
    return PixelGrid::FromRows({{5, 6, 7, 8}, {9, 0, 11, 12}, {13, 14, 15, 16}});
}

// The grid's width is also the row length, given both to the chunk's header and to the row
// encoder. The two must agree, or the rows would be read at the wrong places.
Bytes RawChunk(const PixelGrid& grid, ByteOrder order = kBig) {
    return PictureChunkBuilder(order).Picture(0, grid.width, grid.height, int16_t(grid.width),
                                              EncodeRawRows(grid, grid.width)).Build();
}

class ImageActorTest : public FrameFixture {
protected:
    // An image on the root stage, mouse enabled, with the parameters the
    // caller adds; unless told otherwise its chunk handler takes "pict".
    ImageActor* AddImage(const Rect& rect, int z = 0, const std::function<void(FieldWriter&)>& more = {},
                         bool own_picture = true) {
        ImageActor* image = Make<ImageActor>(ImageActor::kTypeId);
        FieldWriter list(test_support::kOrder);
        // Written ahead of the caller's parameters. A test that shares another image's picture
        // passes false, so the image never gets a holder of its own first.
        if (own_picture) list.Int16(ImageActor::kChunkIdParameter).FourCC("pict");
        list.Int16(ImageActor::kMouseEnabledParameter).Byte(1);
        if (more) more(list);
        test_support::ReadParameterList(*image, list);
        Place(*image, rect, z, nullptr);
        return image;
    }
    // The chunk as the parser hands it over.
    static void Feed(ImageActor& image, const Bytes& body, ByteOrder order = kBig) {
        uint8_t* buffer = nullptr;
        const auto size = static_cast<uint32_t>(body.size());
        // A fatal assertion leaves only this helper, not the test that called it, so after a
        // failure here the test runs on with an image that was never fed.
        ASSERT_EQ(image.BeginChunk(buffer, size), 0);
        std::copy(body.begin(), body.end(), buffer);
        // The order passed here must be the one the chunk was built with. Completion comes after
        // the copy, since the image reads its picture from the filled buffer, and EndChunk comes
        // last.
        image.ChunkComplete(buffer, size, ChunkInfo{OrderCode(order), 0, size + 8});
        image.EndChunk(buffer, size);
    }
    // Goes through a delivered destroy record, as a title would do it. The actor is gone when this
    // returns, so callers must not use their pointer to it again.
    void Destroy(const Actor& actor) {
        FieldWriter list = Declarations();
        WriteDestroyActor(list, static_cast<int16_t>(actor.Id()));
        EndRecords(list);
        Deliver(list);
    }
    void Click(Point point) {
        router->HandleEvent(MouseEvent(kMouseDown, point, kLeftDown));
        router->HandleEvent(MouseEvent(kMouseUp, point, kLeftUp));
    }
    // The handler adds 1 to the given global at each mouse-down. Giving two overlapping actors
    // different globals shows which of them a click reached.
    static void CountPresses(Actor& actor, uint16_t global) {
        test_support::AddHandler(actor, kMouseDown, bc::ValueForm::None(),
                                 bc::Block{bc::Assign(bc::Global(global), bc::Sum(bc::Global(global), bc::Float(1)))});
    }
};

TEST_F(ImageActorTest, ClicksFollowThePicturesPixels) {
    // Covers all three points clicked below. The lower z lies in front, so this hotspot at 10 gets
    // a press only when the image at 0 lets it through.
    HotspotActor* below = AddHotspot(Rect(90, 90, 40, 40), 10);
    CountPresses(*below, 2);
    ImageActor* image = AddImage(Rect(100, 100, 50, 50));
    CountPresses(*image, 1);
    Feed(*image, RawChunk(Holed()));
    EXPECT_EQ(image->GetBounds(), Rect(100, 100, 4, 3)) << "the picture's rectangle, not the requested one";

    Click(Point(101, 101));  // colour 0
    EXPECT_EQ(Global(1), 0);
    EXPECT_EQ(Global(2), 1) << "the actor below got it";
    // Point (102, 101) is cell (2, 1) of the picture, colour 11, so the image takes the press and
    // the hotspot's count stays at 1.
    Click(Point(102, 101));
    EXPECT_EQ(Global(1), 1);
    Click(Point(110, 110));  // in the requested rectangle, off the picture
    EXPECT_EQ(Global(2), 2);
    EXPECT_EQ(Call(*image, ImageActor::kPointInRectMethod, {Number(110), Number(110)}), ScriptValue::OfBool(1))
        << "246 tests the requested rectangle";
    // A key-down test reports no hits for an image. The temporary that owns the results lives
    // until the whole expression ends, so the reference stays valid during the call.
    EXPECT_EQ(image->KeyTest(65, hit_bits::kKeyDown, *std::make_unique<HitResults>()), 0u);

    // Hidden or without opacity, the image is not drawn, yet it stays mouse-sensitive as a hotspot.
    Call(*image, ImageActor::kHideMethod);
    EXPECT_FALSE(image->IsVisible());
    Call(*image, ImageActor::kShowMethod);
    EXPECT_TRUE(image->IsVisible());
}

TEST_F(ImageActorTest, AWrapCopyOfTheImageIsHitByItsOwnPixels) {
    ImageActor* image = AddImage(Rect(100, 100, 50, 50));
    Feed(*image, RawChunk(Holed()));
    StageActor& stage = *image->Parent();
    stage.SetWrap(true, false);
    stage.SetWrapSize(Size(200, 200));
    // With a wrap width of 200, x = 302 falls back to 102, which is cell (2, 1) with colour 11.
    // One pixel to the left, 301 falls back to 101 and so to the hole.
    EXPECT_TRUE(image->ContainsPoint(Point(302, 101), false)) << "the copy one wrap to the right";
    EXPECT_FALSE(image->ContainsPoint(Point(301, 101), false)) << "colour 0 in the copy";
    EXPECT_TRUE(image->ContainsPoint(Point(102, 101), false));
}

TEST_F(ImageActorTest, TheRawCopyOfTheHitTestGoesWhenThePointerLeaves) {
    ImageActor* image = AddImage(Rect(0, 0, 10, 10));
    const PixelGrid grid = Holed();
    // Run-length rows can't be indexed by pixel directly, so the hit test works on a raw copy that
    // the bitmap keeps. The image sits at (0, 0), which makes the pointer positions below picture
    // cells as well.
    Feed(*image, PictureChunkBuilder(kBig).Picture(1, grid.width, grid.height, 4, EncodeRunLength(grid)).Build());
    ASSERT_NE(image->Picture(), nullptr);
    EXPECT_EQ(image->Picture()->Type(), BitmapType::kRunLength);
    router->HandleEvent(MouseEvent(kMouseMove, Point(2, 1), kNoButton));
    EXPECT_EQ(MouseRouter::HoveredActor(), image);
    EXPECT_TRUE(image->Picture()->HasRawCopy());
    // Far outside the 4 × 3 picture, so the image stops being the hovered actor and the copy is
    // released. The compressed picture itself stays, which lets the next move build the copy
    // again.
    router->HandleEvent(MouseEvent(kMouseMove, Point(300, 300), kNoButton));
    EXPECT_NE(MouseRouter::HoveredActor(), image);
    EXPECT_FALSE(image->Picture()->HasRawCopy());
    router->HandleEvent(MouseEvent(kMouseMove, Point(3, 2), kNoButton));
    EXPECT_TRUE(image->Picture()->HasRawCopy()) << "built again";
}

TEST_F(ImageActorTest, OpacityIsClampedAndAChangeInvalidatesOnce) {
    ImageActor* image = AddImage(Rect(20, 30, 50, 50));
    Feed(*image, RawChunk(Holed()));
    // The rows depend on their order, as each starts from the opacity the one before left. For
    // example -0.2 is stored as 0.0 and invalidates because 0.4 was set, while the NaN after it
    // also becomes 0.0 but changes nothing.
    const struct {
        double set;
        double stored;
        bool visible;
        bool invalidated;
    } cases[] = {
        {1.7, 1.0, true, false},  // 1.0 already
        {0.4, 0.4, true, true},   {0.4, 0.4, true, false},  {-0.2, 0.0, false, true},
        {0.0, 0.0, false, false}, {std::nan(""), 0.0, false, false}, {1.0, 1.0, true, true},
    };
    for (const auto& c : cases) {
        // Clears what earlier rows marked, so that the dirty area read below comes from this one
        // call.
        Root().ClearDirty();
        Call(*image, ImageActor::kSetOpacityMethod, {Number(c.set)});
        EXPECT_EQ(image->Opacity(), c.stored) << c.set;
        EXPECT_EQ(image->IsVisible(), c.visible) << c.set;
        EXPECT_EQ(!Root().Dirty().Bounds().IsEmpty(), c.invalidated) << c.set;
        // The area is the 4 × 3 picture at the image's corner, not the 50 × 50 rectangle asked
        // for. This holds as well when the change makes the image invisible, since its old pixels
        // have to go.
        if (c.invalidated) EXPECT_EQ(Root().Dirty().Bounds(), Rect(20, 30, 4, 3)) << c.set;
    }
    Call(*image, ImageActor::kSetOpacityMethod);  // no argument: nothing
    EXPECT_EQ(image->Opacity(), 1.0);
    // The parameter clamps the same way.
    ImageActor* faint = AddImage(Rect(0, 0, 5, 5), 0, [](FieldWriter& list) {
        list.Int16(ImageActor::kOpacityParameter).Double(1.7);
    });
    EXPECT_EQ(faint->Opacity(), 1.0);
}

TEST_F(ImageActorTest, ImagesSharingAPictureKeepItUntilTheLastGoes) {
    ImageActor* first = AddImage(Rect(0, 0, 10, 10));
    const uint16_t first_id = first->Id();
    // Shared before the picture came: the holder fills when it does.
    ImageActor* second = AddImage(
        Rect(50, 50, 10, 10), 0,
        [first_id](FieldWriter& list) {
            // The parameter names the other image by its actor id, so that image must exist before
            // this list is read.
            list.Int16(ImageActor::kSharedPictureParameter).Int16(static_cast<int16_t>(first_id));
        },
        false);
    EXPECT_EQ(second->PictureHolder(), first->PictureHolder());
    // Without a picture the image keeps its position but has no size.
    EXPECT_EQ(second->GetBounds(), Rect(50, 50, 0, 0));
    Feed(*first, RawChunk(Holed()));
    EXPECT_EQ(second->GetBounds(), Rect(50, 50, 4, 3));
    ASSERT_NE(second->Picture(), nullptr);
    EXPECT_EQ(second->Picture(), first->Picture());
    // A weak pointer watches the holder without owning it. A shared one would keep it alive and
    // the last expectation could not hold.
    const std::weak_ptr<SharedBitmap> holder = first->PictureHolder();

    Destroy(*first);
    ASSERT_FALSE(holder.expired());
    EXPECT_NE(second->Picture(), nullptr);
    // Cell (0, 0) still reads 5 after the image that loaded the picture is gone, so the pixels
    // belong to the holder and not to the first image.
    EXPECT_EQ(Call(*second, ImageActor::kPixelMethod, {Number(0), Number(0)}), Number(5));
    Destroy(*second);
    EXPECT_TRUE(holder.expired());
}

TEST_F(ImageActorTest, ALaterPictureParameterLetsGoOfTheHolderItReplaces) {
    ImageActor* source = AddImage(Rect(0, 0, 10, 10));
    Feed(*source, RawChunk(Holed()));
    ImageActor* image = AddImage(Rect(0, 0, 10, 10));
    // Until the first share this image is the only owner of its holder, so the weak pointer
    // expires as soon as the holder is replaced.
    std::weak_ptr<SharedBitmap> own = image->PictureHolder();
    const auto share = [&](uint16_t id) {
        FieldWriter list(test_support::kOrder);
        list.Int16(ImageActor::kSharedPictureParameter).Int16(static_cast<int16_t>(id));
        test_support::ReadParameterList(*image, list);
    };
    share(source->Id());  // 27 then 1915
    EXPECT_TRUE(own.expired());
    EXPECT_EQ(image->PictureHolder(), source->PictureHolder());
    share(source->Id());  // 1915 twice
    // Exactly the two actors own the holder: naming the same picture twice must not leave an extra
    // reference behind.
    EXPECT_EQ(source->PictureHolder().use_count(), 2);
    FieldWriter again(test_support::kOrder);
    again.Int16(ImageActor::kChunkIdParameter).FourCC("pic2");  // then 27 again
    test_support::ReadParameterList(*image, again);
    // Reading the chunk id again gives the image a new, empty holder. That drops its share,
    // leaving the source as sole owner, and explains why the picture is null below.
    EXPECT_EQ(source->PictureHolder().use_count(), 1);
    EXPECT_EQ(image->Picture(), nullptr);
    share(999);  // no such image: the holder stays
    EXPECT_NE(image->PictureHolder(), nullptr);
}

// The method takes coordinates from the corner of the requested rectangle and subtracts the offset
// (3, 2). So (3, 2) reads cell (0, 0), which is 5, and (6, 4) reads cell (3, 2), which is 16.
TEST_F(ImageActorTest, ThePixelMethodReadsFromTheOffsetOn) {
    ImageActor* image = AddImage(Rect(200, 100, 30, 30), 0, [](FieldWriter& list) {
        list.Int16(ImageActor::kOffsetXParameter).Int16(3);
        list.Int16(ImageActor::kOffsetYParameter).Int16(2);
    });
    EXPECT_EQ(Call(*image, ImageActor::kPixelMethod, {Number(3), Number(2)}), ScriptValue()) << "no picture yet";
    Feed(*image, RawChunk(Holed()));
    EXPECT_EQ(image->GetBounds(), Rect(203, 102, 4, 3));
    EXPECT_EQ(Call(*image, ImageActor::kPixelMethod, {Number(3), Number(2)}), Number(5));
    EXPECT_EQ(Call(*image, ImageActor::kPixelMethod, {Number(6), Number(4)}), Number(16));
    // This is cell (-3, -2). Off the picture the answer is the number 0, whereas an image with no
    // picture answers with an empty value.
    EXPECT_EQ(Call(*image, ImageActor::kPixelMethod, {Number(0), Number(0)}), Number(0)) << "off the picture";
}

TEST_F(ImageActorTest, ARunLengthPictureDecompressedAtLoadIsStoredRaw) {
    // Has to be read before the chunk arrives, because the choice to decompress is made while the
    // picture loads.
    ImageActor* image = AddImage(Rect(0, 0, 10, 10), 0, [](FieldWriter& list) {
        list.Int16(ImageActor::kDecompressParameter).Byte(1);
    });
    const PixelGrid grid = Holed();
    Feed(*image, PictureChunkBuilder(ByteOrder::LittleEndian)
                     .Picture(1, grid.width, grid.height, 4, EncodeRunLength(grid))
                     .Build(),
         ByteOrder::LittleEndian);
    ASSERT_NE(image->Picture(), nullptr);
    EXPECT_EQ(image->Picture()->Type(), BitmapType::kRaw);
    ASSERT_NE(image->Picture()->Pixels(), nullptr);
    // The last cell of the last row, so the run-length data was decoded right to its end.
    EXPECT_EQ(Call(*image, ImageActor::kPixelMethod, {Number(3), Number(2)}), Number(16));
}

TEST_F(ImageActorTest, PictureChunksTheCheckRefusesLeaveTheImageWithoutAPicture) {
    const PixelGrid grid(8, 8, 3);
    // An 8 × 8 picture needs 64 bytes of rows. The second case supplies 10, and the first claims a
    // header of 400 bytes, longer than its whole body.
    const struct {
        const char* what;
        Bytes body;
    } cases[] = {
        {"a header past the body",
         PictureChunkBuilder(kBig).Picture(0, 8, 8, 8, EncodeRawRows(grid, 8)).HeaderLength(400).Build()},
        {"rows past the data", PictureChunkBuilder(kBig).Picture(0, 8, 8, 8, Bytes(10, 3)).Build()},
        {"a negative size", PictureChunkBuilder(kBig).Picture(0, -4, 8, 8, EncodeRawRows(grid, 8)).Build()},
        {"no header at all", Bytes{0, 3}},
        {"an empty body", Bytes{}},
    };
    for (const auto& c : cases) {
        HotspotActor* below = AddHotspot(Rect(300, 300, 20, 20), 10);
        ImageActor* image = AddImage(Rect(300, 300, 20, 20));
        CountPresses(*below, 3);
        Feed(*image, c.body);
        EXPECT_EQ(image->Picture(), nullptr) << c.what;
        // A refused chunk also leaves the image without a registered handler, rather than waiting
        // for another chunk.
        EXPECT_FALSE(image->IsHandlerRegistered()) << c.what;
        EXPECT_EQ(image->GetBounds(), Rect(300, 300, 0, 0)) << c.what;
        EXPECT_EQ(Call(*image, ImageActor::kPixelMethod, {Number(0), Number(0)}), ScriptValue()) << c.what;
        // The global keeps counting across the cases, so each compares with the value just before
        // its own click.
        const double before = Global(3);
        Click(Point(305, 305));
        EXPECT_EQ(Global(3), before + 1) << "an image without a picture hits nothing: " << c.what;
        // Both actors go before the next case, which places new ones on the same spot; leftovers
        // could take its click.
        Destroy(*image);
        Destroy(*below);
    }
}

TEST_F(ImageActorTest, APictureThatArrivesAndADestroyedImageHaveTheirAreasRedrawn) {
    ImageActor* image = AddImage(Rect(40, 50, 10, 10));
    // Forgets what creating and placing the image marked, so the area below is due to the
    // picture's arrival alone.
    Root().ClearDirty();
    Feed(*image, RawChunk(Holed()));
    EXPECT_EQ(Root().Dirty().Bounds(), Rect(40, 50, 4, 3)) << "on its stage already";
    Root().ClearDirty();
    Destroy(*image);
    EXPECT_EQ(Root().Dirty().Bounds(), Rect(40, 50, 4, 3));
}

TEST_F(ImageActorTest, APictureThatArrivesRedrawsEveryImageShowingIt) {
    ImageActor* owner = AddImage(Rect(40, 50, 10, 10));
    const auto sharer = [this, owner](const Rect& rect, uint8_t visible) {
        return AddImage(rect, 0, [owner, visible](FieldWriter& list) {
            list.Int16(ImageActor::kSharedPictureParameter).Int16(static_cast<int16_t>(owner->Id()));
            list.Int16(ImageActor::kVisibleParameter).Byte(visible);
        }, false);
    };
    sharer(Rect(100, 120, 10, 10), 1);
    sharer(Rect(300, 300, 10, 10), 0);  // hidden: nothing of it shows
    refresher.RedrawAll();
    Root().ClearDirty();
    Feed(*owner, RawChunk(Holed()));
    // The union of (40, 50, 4, 3) and (100, 120, 4, 3): it runs to x = 104 and y = 123, hence 64
    // by 73. Had the hidden sharer at (300, 300) counted, it would reach much further.
    EXPECT_EQ(Root().Dirty().Bounds(), Rect(40, 50, 64, 73)) << "the owner's picture and the shown sharer's";
    refresher.RedrawDirty();
    EXPECT_EQ(display.PixelAt(40, 50), 5);
    EXPECT_EQ(display.PixelAt(103, 122), 16) << "the sharer shows the picture";
}

TEST_F(ImageActorTest, TheVisibleAndMouseEnabledBytesCountOnlyWhenTheyAre1) {
    for (const uint8_t byte : {0, 1, 2, 255}) {
        SCOPED_TRACE(int(byte));
        ImageActor* image = AddImage(Rect(0, 0, 10, 10), 0, [byte](FieldWriter& list) {
            list.Int16(ImageActor::kVisibleParameter).Byte(byte);
            // AddImage has already written a 1 for this parameter. The later byte wins, so 2 and
            // 255 turn the mouse off instead of leaving the earlier setting.
            list.Int16(ImageActor::kMouseEnabledParameter).Byte(byte);
        });
        EXPECT_EQ(image->IsShown(), byte == 1);
        EXPECT_EQ(image->IsVisible(), byte == 1);
        EXPECT_EQ(image->IsMouseEnabled(), byte == 1);
        Destroy(*image);
    }
}

TEST_F(ImageActorTest, PicturesOfSeveralCodingsDrawnWithRemapAndOpacity) {
    AddPainted(Rect(0, 0, 640, 480), 2, 100);
    PixelGrid disc(64, 64);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            const int dx = x - 32;
            const int dy = y - 32;
            // A circle of radius 30, with colour 0 outside it. Inside, x + y runs from 22 to 106,
            // which gives diagonal bands of the colours 22 to 33.
            if (dx * dx + dy * dy < 900) disc.At(x, y) = static_cast<uint8_t>(20 + (x + y) / 8);
        }
    }
    PixelGrid blocks(64, 64, 40);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            // Every second 4 × 4 tile, as on a chessboard, has its two left columns in 41; no tile
            // holds more than two colours.
            if ((x / 4 + y / 4) % 2 == 0 && (x % 4 < 2)) blocks.At(x, y) = 41;
        }
    }
    struct Picture {
        Rect rect;
        Bytes body;
        double opacity;
        bool remapped;
    };
    // The images stand 100 pixels apart and are 64 wide, so none overlaps another and each blends
    // with the painted background only.
    const Picture pictures[] = {
        {Rect(40, 40, 64, 64), RawChunk(disc), 1.0, false},
        {Rect(140, 40, 64, 64), PictureChunkBuilder(kBig).Picture(1, 64, 64, 64, EncodeRunLength(disc)).Build(), 1.0,
         true},
        {Rect(240, 40, 64, 64), PictureChunkBuilder(kBig).Picture(7, 64, 64, 64, EncodeRawRows(disc, 64)).Build(),
         0.5, false},
        {Rect(340, 40, 64, 64), PictureChunkBuilder(kBig).Picture(5, 64, 64, 64, EncodeBlocks(blocks)).Build(), 1.0,
         false},
        {Rect(440, 40, 64, 64), PictureChunkBuilder(kBig).Picture(1, 64, 64, 64, EncodeRunLength(disc)).Build(), 0.25,
         false},
    };
    for (const Picture& picture : pictures) {
        ImageActor* image = AddImage(picture.rect);
        Feed(*image, picture.body);
        ASSERT_NE(image->Picture(), nullptr);
        image->SetOpacity(picture.opacity);
        if (picture.remapped) {
            // Maps 20 to 29 onto 120 to 129. The disc's bands from 30 to 33 are left alone, so the
            // frame shows remapped and unchanged colours side by side.
            for (int colour = 20; colour < 30; ++colour) {
                Call(*image, 418, {Number(colour), Number(colour + 100)});
            }
        }
    }
    screen.ClearRecording();
    refresher.RedrawAll();
    screen.PresentIfChanged();
    // Taking the last frame of an empty recording would be undefined, so the test stops here if
    // nothing was presented.
    ASSERT_FALSE(screen.Frames().empty());
    const platform::RecordedFrame& frame = screen.Frames().back();
    EXPECT_EQ(frame.IndexAt(40 + 32, 40 + 32), disc.At(32, 32));
    // The disc's corner has colour 0. The raw coding writes it over the background, while the
    // keyed picture at (240, 40) lets the background's 2 show through.
    EXPECT_EQ(frame.IndexAt(40, 40), 0) << "a raw picture is opaque";
    EXPECT_EQ(frame.IndexAt(240, 40), 2) << "a keyed one is not";
    // The centre is 20 + 64 / 8 = 28, drawn as 128.
    EXPECT_EQ(frame.IndexAt(140 + 32, 40 + 32), disc.At(32, 32) + 100) << "remapped";
    test_support::ExpectGoldenFrame(frame, {"five images", 0x306d1d9e5ecc5111ull});
}

}  // namespace
}  // namespace vardo
