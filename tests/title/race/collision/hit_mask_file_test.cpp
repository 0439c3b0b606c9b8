// Mask files and the masks of pictures: a file made by hand reads back as
// its words, a written mask reads back as it was with the text form's extra
// bytes, a damaged record is refused before its announced size is
// allocated, the canvas takes a file's mask, adopts another's and rebuilds
// after a picture, and an image's mask comes from its own picture.
#include "title/race/collision/hit_mask_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "engine/actors/pictures/image_actor.h"
#include "engine/actors/text/canvas_actor.h"
#include "engine/runtime/io/typed_stream.h"
#include "tests/support/deliver_chunk.h"
#include "tests/support/fake_picture_files.h"
#include "tests/support/field_writer.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/hit_mask_file_builder.h"
#include "tests/support/picture_builder.h"
#include "tests/support/race_test_world.h"
#include "tests/support/temp_root.h"
#include "tests/support/title_records.h"
#include "title/race/collision/hit_mask_canvas.h"
#include "title/race/collision/hit_mask_image.h"

// The largest single allocation while armed: a refused record must not
// have asked for its announced size.
namespace {
// Both stay at namespace scope because the replaced operator new has no other way to reach them.
// One test uses them: it zeroes the peak, arms just before the read and disarms right after.
bool armed = false;
size_t largest = 0;

// Takes its memory from malloc, since a new in here would call itself again. A size of zero asks
// for one byte: malloc(0) may answer null, which would be thrown as a lack of memory. The peak is
// noted before the attempt, so a huge request that fails still counts.
void* Allocate(size_t size) {
    if (armed && size > largest) largest = size;
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
}  // namespace

// These replace the allocation functions for the whole test program, not just this suite. The
// throwing forms go through Allocate and are measured; the nothrow forms answer null on failure
// and leave the peak alone.
void* operator new(size_t size) { return Allocate(size); }
void* operator new[](size_t size) { return Allocate(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept { return std::malloc(size == 0 ? 1 : size); }
void* operator new[](size_t size, const std::nothrow_t&) noexcept { return std::malloc(size == 0 ? 1 : size); }
// Every form of new above gets its block from malloc, so every form of delete must end in free.
// Replace or drop them together, or a block could go back to the wrong allocator.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace vardo {
namespace {

using test_support::FakePictureFiles;
using test_support::HitMaskFileBuilder;
using test_support::RaceTestWorld;
using test_support::TempRoot;

// Built from the iterator pair, so zero bytes in a record do not cut the text short.
std::string AsText(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// The height follows from the number of words: two words at width 40, which takes two words a row,
// make one row. Give whole rows, as the division drops a remainder. The y of 10 is itself a line
// feed byte, which counts in the stored size.
HitMask MaskOf(int32_t width, std::vector<uint32_t> words) {
    HitMask mask;
    mask.x = -3;
    mask.y = 10;
    mask.width = width;
    mask.words_per_row = HitMask::WordsPerRow(width);
    mask.height = static_cast<int32_t>(words.size()) / mask.words_per_row;
    mask.widest_word = 1;
    // The move comes last because the height above still needs the size of the words.
    mask.bits = std::make_shared<std::vector<uint32_t>>(std::move(words));
    return mask;
}

class HitMaskFileTest : public ::testing::Test {
protected:
    HitMaskFileTest() { std::filesystem::create_directories(root_.DriveC()); }
    // Writes under the root's drive_c folder and answers the same file's name in the title's form,
    // ready for ReadHitMaskFile.
    std::string Put(const char* name, const std::vector<uint8_t>& bytes) {
        root_.Write(std::string("drive_c/") + name, AsText(bytes));
        return std::string("C:\\") + name;
    }
    // Reads the bytes as they lie on the disk, past ReadHitMaskFile, so the extra bytes of the
    // text form can be counted.
    std::vector<uint8_t> Stored(const char* name) {
        const std::string text = TempRoot::Read(root_.DriveC() / name);
        return std::vector<uint8_t>(text.begin(), text.end());
    }

    TempRoot root_;
};

TEST_F(HitMaskFileTest, AFileMadeByHandReadsBackAsItsWords) {
    // Line feeds in the header (x 10, width 33's row of 0x0A) and in the words.
    const std::vector<uint32_t> words = {0x0A0B0C0D, 0x80000000, 0x0000000A, 0x0D0A1A0A};
    // The header takes x, y, height, width, words per row and widest word, with the height before
    // the width. A width of 33 needs a second word for its last pixel, so two rows make the four
    // words.
    const std::vector<uint8_t> file = HitMaskFileBuilder().Header(10, -2, 2, 33, 2, 1).Words(words).Build();
    const std::optional<HitMask> mask = ReadHitMaskFile(Put("car.b16", file));
    ASSERT_TRUE(mask);
    EXPECT_EQ(mask->x, 10);
    EXPECT_EQ(mask->y, -2);
    EXPECT_EQ(mask->height, 2);
    EXPECT_EQ(mask->width, 33);
    EXPECT_EQ(mask->words_per_row, 2);
    EXPECT_EQ(mask->widest_word, 1);
    ASSERT_TRUE(mask->HasBits());
    EXPECT_EQ(*mask->bits, words);
    // Bytes after the words are not read.
    std::vector<uint8_t> longer = file;
    longer.insert(longer.end(), {1, 2, 3});
    EXPECT_TRUE(ParseHitMaskFile(longer));
}

TEST_F(HitMaskFileTest, AWrittenMaskReadsBackAsItWasOneByteLongerForEachLineFeed) {
    struct Case {
        const char* what;
        std::vector<uint32_t> words;
        // In the first case the words hold one 0x0A byte, and x and y add one each, which makes 3.
        // The third case has none in its words, which leaves 2.
        size_t line_feeds;  // in the record, x and y (10) among them
    };
    const Case cases[] = {
        {"a line feed", {0x0000000A, 0}, 3},
        {"a return and a line feed", {0x00000A0D, 0x0D000000}, 3},
        {"a lone return and the end-of-file byte", {0x1A0D001A, 0x0D0D0D0D}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HitMask mask = MaskOf(40, c.words);
        mask.x = 10;
        ASSERT_TRUE(WriteHitMaskFile("C:\\written.b16", mask));
        const std::vector<uint8_t> stored = Stored("written.b16");
        EXPECT_EQ(stored.size(), kHitMaskHeaderBytes + 4 * c.words.size() + c.line_feeds);
        // Compared with bytes the builder made apart from the writer: a mistake shared by writer
        // and reader would still pass the round trip below.
        EXPECT_EQ(stored, HitMaskFileBuilder().Header(10, 10, 1, 40, 2, 1).Words(c.words).Build());
        const std::optional<HitMask> read = ReadHitMaskFile("C:\\written.b16");
        ASSERT_TRUE(read);
        EXPECT_EQ(*read->bits, c.words);
        EXPECT_EQ(read->x, 10);
        EXPECT_EQ(read->width, 40);
    }
    // Nothing to write, or nowhere to write it.
    EXPECT_FALSE(WriteHitMaskFile("C:\\empty.b16", HitMask()));
    EXPECT_FALSE(WriteHitMaskFile("C:\\no folder\\car.b16", MaskOf(40, {1, 2})));
}

TEST_F(HitMaskFileTest, AWriteThatFailsAnswersFalse) {
    const HitMask mask = MaskOf(32, std::vector<uint32_t>(64, 0xFFFFFFFF));
    // The 64 words alone take 256 bytes, so the record cannot fit in the 100 allowed.
    const test_support::FileSizeLimit limit(100);
    EXPECT_FALSE(WriteHitMaskFile("C:\\full.b16", mask));
}

TEST_F(HitMaskFileTest, ADamagedRecordIsRefusedBeforeItsSizeIsAllocated) {
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
        // Height × words per row × 4. For the height of -1 the product wraps to 500 below the top
        // of size_t, the request a reader would make if it took the height as unsigned.
        size_t announced;  // bytes of the words the header announces
    };
    // 500 words, 2000 bytes. Neither they nor the header hold a line feed, so the last stored byte
    // belongs to a word and cutting it leaves the words one byte short.
    const std::vector<uint32_t> words(4 * 125, 0x01020304);
    const std::vector<uint8_t> whole = HitMaskFileBuilder().Header(0, 0, 4, 4000, 125, 0).Words(words).Build();
    const Case cases[] = {
        {"a negative height", HitMaskFileBuilder().Header(0, 0, -1, 4000, 125, 0).Words(words).Build(),
         static_cast<size_t>(-1) * 125 * 4},
        {"words per row of width / 32 + 2", HitMaskFileBuilder().Header(0, 0, 4, 4000, 127, 0).Words(words).Build(),
         4 * 127 * 4},
        {"words one byte short", std::vector<uint8_t>(whole.begin(), whole.end() - 1), words.size() * 4},
        {"a side of 70,000", HitMaskFileBuilder().Header(0, 0, 70000, 32, 1, 0).Words(words).Build(), 70000 * 4},
        {"a side of 70,000 across", HitMaskFileBuilder().Header(0, 0, 4, 70000, 2188, 0).Words(words).Build(),
         4 * 2188 * 4},
        {"no header", HitMaskFileBuilder().BuildCut(0), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The file is written and its path made before arming, so their allocations are not
        // measured. The checks come after disarming for the same reason.
        const std::string path = Put("damaged.b16", c.file);
        largest = 0;
        armed = true;
        const bool read = ReadHitMaskFile(path).has_value();
        armed = false;
        EXPECT_FALSE(read);
        // The bound also covers how the file is read: the words one byte short announce 2000
        // bytes, and the file is the header plus 1999, so one block from the throwing new for the
        // whole file would fail here. The case without a header announces nothing, and no size is
        // below 0.
        if (c.announced > 0) EXPECT_LT(largest, c.announced);
    }
    // The undamaged record is accepted, so the cut case above is refused for its missing byte and
    // not for something in the record it came from.
    EXPECT_TRUE(ReadHitMaskFile(Put("whole.b16", whole)));
    EXPECT_FALSE(ReadHitMaskFile("C:\\missing.b16"));
}

class HitMaskPictureTest : public ::testing::Test {
protected:
    // The picture run-length coded, at the offset, as the image's stream
    // brings it.
    static void GivePicture(ImageActor& image, const PixelGrid& grid, int16_t x, int16_t y) {
        FieldWriter list(ByteOrder::LittleEndian);
        list.Int16(ImageActor::kChunkIdParameter).FourCC("pict");
        list.Int16(ImageActor::kOffsetXParameter).Int16(x);
        list.Int16(ImageActor::kOffsetYParameter).Int16(y);
        WriteEndOfParameters(list);
        const std::vector<uint8_t> parameters = list.Bytes();
        // The reader is given a pointer into the parameters, so they are kept in a named vector
        // while it is used. The list, the reader, the chunk and its delivery must all agree on the
        // byte order.
        DataReader reader(parameters.data(), static_cast<uint32_t>(parameters.size()),
                          OrderCode(ByteOrder::LittleEndian));
        image.ReadParameters(reader);
        const std::vector<uint8_t> chunk = PictureChunkBuilder(ByteOrder::LittleEndian)
                                               .Picture(1, grid.width, grid.height, int16_t(grid.width),
                                                        EncodeRunLength(grid))
                                               .Build();
        // A failed ASSERT here leaves this helper but not the test that called it, so the caller
        // checks the picture again.
        ASSERT_TRUE(test_support::DeliverChunk(image, chunk, ByteOrder::LittleEndian));
    }
    static void Paint(CanvasActor& canvas, int32_t x, int32_t y, uint8_t colour) {
        // Rows lie stride bytes apart, which need not be the width. The point must lie inside the
        // picture, as nothing here checks it.
        canvas.Picture()->Pixels()[y * canvas.Picture()->Info().stride + x] = colour;
    }

    // The world has a folder of its own; the test's is the one in use.
    RaceTestWorld world_;
    TempRoot root_;
    // A member, so that the folder is made while the fixture is built. It must stay declared after
    // root_, because members are initialised in the order of declaration.
    bool drive_ = std::filesystem::create_directories(root_.DriveC());
};

TEST_F(HitMaskPictureTest, TheCanvasTakesAFilesMaskOnlyWhenTheFileIsRead) {
    CanvasActor& actor = world_.AddCanvas("cvs_8x10_1car16_0", Rect(0, 0, 40, 2));
    Paint(actor, 0, 0, 3);
    HitMaskCanvas canvas("cvs_8x10_1car16_0", nullptr, nullptr);
    canvas.BuildMask();
    root_.Write("drive_c/bad.b16", "short");
    EXPECT_FALSE(canvas.ReadMaskFile("C:\\bad.b16"));
    EXPECT_EQ(canvas.GetMask().Word(0, 0), 0x80000000u) << "the built mask stays";

    // Saves the built mask before good.b16 replaces it, so that reading car.b16 back further down
    // has to bring the width from 33 to 40 again.
    ASSERT_TRUE(canvas.WriteMaskFile("C:\\car.b16"));
    const std::vector<uint8_t> file = HitMaskFileBuilder().Header(7, 8, 1, 33, 2, 1).Words({5, 6}).Build();
    root_.Write("drive_c/good.b16", AsText(file));
    ASSERT_TRUE(canvas.ReadMaskFile("C:\\good.b16"));
    EXPECT_EQ(canvas.GetMask().width, 33);
    EXPECT_EQ(canvas.GetMask().Word(0, 1), 6u);
    ASSERT_TRUE(canvas.ReadMaskFile("C:\\car.b16"));
    EXPECT_EQ(canvas.GetMask().width, 40);
    EXPECT_EQ(canvas.GetMask().Word(0, 0), 0x80000000u);

    HitMaskCanvas unbound("cvs_none", nullptr, nullptr);
    EXPECT_FALSE(unbound.WriteMaskFile("C:\\none.b16")) << "no mask built";
}

TEST_F(HitMaskPictureTest, AnAdoptedMaskOutlivesTheCanvasItCameFrom) {
    CanvasActor& actor = world_.AddCanvas("cvs_8x10_1car12_0", Rect(5, 6, 33, 1));
    Paint(actor, 32, 0, 1);
    // Another place and size than the source's, so the 5, 6 and 33 checked below can have come
    // only from the adopted mask.
    world_.AddCanvas("cvs_8x10_3car12_0", Rect(0, 0, 180, 180));
    HitMaskCanvas copy("cvs_8x10_3car12_0", nullptr, nullptr);
    {
        // The source is gone at the end of this block, before the checks. The words are held by a
        // shared pointer, which lets the copy keep them.
        HitMaskCanvas source("cvs_8x10_1car12_0", nullptr, nullptr);
        source.BuildMask();
        copy.AdoptMask(source.GetMask());
    }
    const HitMask& mask = copy.GetMask();
    EXPECT_EQ(mask.x, 5);
    EXPECT_EQ(mask.y, 6);
    EXPECT_EQ(mask.width, 33);
    ASSERT_TRUE(mask.HasBits());
    // Pixel 32 is the first of the second word, and the leftmost pixel of a word is its highest
    // bit.
    EXPECT_EQ(mask.Word(0, 1), 0x80000000u);
}

TEST_F(HitMaskPictureTest, APictureLoadedOrSavedRebuildsTheMaskOnlyWhenAsked) {
    FakePictureFiles files;
    world_.AddCanvas("cvs_8x10_1car16_0", Rect(0, 0, 8, 8));
    HitMaskCanvas canvas("cvs_8x10_1car16_0", nullptr, nullptr);
    canvas.BuildMask();
    files.next_picture = test_support::OneColourPicture(34, 2, 9);
    EXPECT_TRUE(canvas.LoadPicture("C:\\car.016", false));
    EXPECT_EQ(canvas.GetMask().width, 8) << "the mask of the picture before";
    files.next_picture = test_support::OneColourPicture(34, 2, 9);
    EXPECT_TRUE(canvas.LoadPicture("C:\\car.016", true));
    EXPECT_EQ(canvas.GetMask().width, 34);
    // Of the 34 pixels in a row the second word holds numbers 32 and 33, its two highest bits:
    // 0x80000000 + 0x40000000.
    EXPECT_EQ(canvas.GetMask().Word(1, 1), 0xC0000000u);
    EXPECT_FALSE(canvas.LoadPicture("C:\\missing.016", false));

    files.writes_whole = false;
    EXPECT_FALSE(canvas.SavePicture("C:\\car.016", false));
    files.writes_whole = true;
    EXPECT_TRUE(canvas.SavePicture("C:\\car.016", true));
    // The failed read and the failed write are in the log too: both calls got as far as the files
    // before they answered false.
    EXPECT_EQ(files.log, (std::vector<std::string>{"read C:\\car.016", "read C:\\car.016", "read C:\\missing.016",
                                                   "write C:\\car.016 34x2", "write C:\\car.016 34x2"}));
}

TEST_F(HitMaskPictureTest, AnImagesMaskComesFromItsOwnPictureOrIsShared) {
    // A run-length picture of 3 x 2 at the image's offset (2, 1).
    ImageActor& actor = world_.AddImage("img_junglePalmTree1_0", Rect(100, 50, 40, 3));
    // At offset (2, 1) the picture reaches 2 + 3 = 5 across and 1 + 2 = 3 down. The mask starts at
    // the image's own corner, so its first row and first two columns are empty.
    GivePicture(actor, PixelGrid::FromRows({{0, 4, 4}, {7, 0, 0}}), 2, 1);
    ASSERT_EQ(actor.Picture()->Type(), BitmapType::kRunLength);

    HitMaskImage image("img_junglePalmTree1_0", nullptr, nullptr);
    const HitMask& mask = image.GetMask();
    EXPECT_EQ(mask.x, 100);
    EXPECT_EQ(mask.y, 50);
    EXPECT_EQ(mask.width, 5) << "to the picture's right edge";
    EXPECT_EQ(mask.height, 3);
    ASSERT_TRUE(mask.HasBits());
    for (int32_t y = 0; y < 3; ++y) {
        for (int32_t x = 0; x < 5; ++x) {
            const bool solid = (mask.Word(y, 0) & (0x80000000u >> x)) != 0;
            EXPECT_EQ(solid, image.GetPixel(x, y) > 0) << x << ", " << y;
        }
    }
    // Row 1 shows the picture's {0, 4, 4} from column 2 on: columns 3 and 4 are solid, 0x10000000
    // + 0x08000000. In row 2 only the 7 in column 2 is, which gives 0x20000000.
    EXPECT_EQ(mask.Word(1, 0), 0x18000000u);
    EXPECT_EQ(mask.Word(2, 0), 0x20000000u);

    world_.AddImage("img_junglePalmTree1_1", Rect(300, 70, 40, 3));
    HitMaskImage second("img_junglePalmTree1_1", nullptr, nullptr, &image.GetMask());
    // Compares the pointers, not the words: the second image must hold the same block, while each
    // image keeps its own x.
    EXPECT_EQ(second.GetMask().bits, image.GetMask().bits);
    EXPECT_EQ(second.GetMask().x, 300);
    EXPECT_EQ(image.GetMask().x, 100);
}

}  // namespace
}  // namespace vardo
