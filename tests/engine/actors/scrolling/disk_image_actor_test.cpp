/*
 * Drives a strip of picture cells that are read from streams into a small set of slots, and checks
 * what it loads, evicts, draws and reports. The fixture stores one stream for each cell, Strip()
 * builds the actor from a parameter list that names those streams, and LoadArea() calls its script
 * method. Nothing arrives until the clock and event loop run, so tests follow a load with RunFor()
 * and then read `ran`, where the event handlers log their numbers. Cells and slots point at each
 * other: a cell's state of 0 or more is its slot number, and SlotCell() gives the way back. Later
 * tests add stream copying and a camera that waits for cells.
 */
#include "engine/actors/scrolling/disk_image_actor.h"

#include "engine/actors/scrolling/camera_actor.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

#include "engine/devices/pictures/draw_context.h"
#include "engine/runtime/title/device_channels.h"
#include "tests/engine/actors/media/media_fixture.h"
#include "tests/support/deliver_chunk.h"
#include "tests/support/fake_stream_copy_service.h"
#include "tests/support/picture_builder.h"
#include "tests/support/stream_file_builder.h"

namespace vardo {
namespace {

using test_support::MediaFixture;

// The strip is 4 × 20 = 80 wide and Strip() gives it 2 slots, so half of it fits in the cache at
// once. Many expected results rest on that ratio.
constexpr int16_t kCells = 4;
constexpr int16_t kPitch = 20;
constexpr int32_t kHeight = 10;
constexpr uint16_t kFirstCellStream = 100;
constexpr char kCellTag[] = "cell";
// Must differ from the cell colours, 10 to 13, so that a pixel the strip left alone can be told
// from a drawn one.
constexpr uint8_t kBackground = 0xEE;

// The colour of a cell's picture.
uint8_t CellColour(int index) { return static_cast<uint8_t>(10 + index); }

// The body of a cell chunk: the cell index, then a picture of raw rows of
// one colour (or the codes given, in their coding).
std::vector<uint8_t> CellChunk(int16_t index, int32_t width = kPitch, int32_t height = kHeight,
                               ByteOrder order = ByteOrder::LittleEndian) {
    FieldWriter leading(order);
    leading.Int16(index);
    // The colour follows the index, cell 2 being filled with 12, so a drawn pixel shows which cell
    // it came from.
    const PixelGrid grid(width, height, CellColour(index));
    return PictureChunkBuilder(order).Leading(leading).Picture(0, width, height, static_cast<int16_t>(width),
                                                               EncodeRawRows(grid, width)).Build();
}

// Answers 1 whenever it is asked to yield, which keeps the channel in its hands and makes another
// claimant's request fail.
class ChannelKeeper final : public ChannelHolder {
public:
    int YieldChannel(int) override { return 1; }
};

class DiskImageTest : public MediaFixture {
public:
    // Streams 100 to 103 exist before a test makes its strip. A test that needs other contents
    // calls AddCellStream again with the same id.
    DiskImageTest() {
        for (int16_t i = 0; i < kCells; ++i) AddCellStream(kFirstCellStream + i, {CellChunk(i)});
    }

    // Writes the chunks in the order given, all under the tag the strip looks for. An empty list
    // makes a stream that exists but holds no cell picture.
    void AddCellStream(uint16_t stream_id, const std::vector<std::vector<uint8_t>>& chunks) {
        StreamFileBuilder stream(ByteOrder::LittleEndian);
        for (const std::vector<uint8_t>& body : chunks) stream.Chunk(kCellTag, body);
        core.AddStream(stream_id, stream);
    }

    // A strip of 4 cells of 20 × 10 left to right from `at`, each in a
    // stream of its own, with 2 slots, on the root stage; its 40 and 41
    // handlers log 40 and 41. With `one_stream` every cell lies in the first
    // cell's stream.
    DiskImageActor& Strip(Point at = Point(0, 0), const std::function<void(FieldWriter&)>& more = {},
                          bool activate = true, StageActor* stage = nullptr, bool one_stream = false) {
        return MakeActor<DiskImageActor>(
            DiskImageActor::kTypeId,
            [&](FieldWriter& list) {
                list.Int16(VisualActor::kStageParameter)
                    .Int16(static_cast<int16_t>(stage != nullptr ? stage->Id() : Root().Id()));
                list.Int16(SpatialActor::kRectParameter).Rect(at.x, at.y, kCells * kPitch, kHeight);
                list.Int16(DiskImageActor::kChunkIdParameter).FourCC(kCellTag);
                list.Int16(DiskImageActor::kOrientationParameter).Byte(1);
                list.Int16(DiskImageActor::kCellCountParameter).Int16(kCells);
                list.Int16(DiskImageActor::kCellPitchParameter).Int16(kPitch);
                list.Int16(DiskImageActor::kSlotCountParameter).Int16(2);
                // Extra parameters come after the fixed ones and before the cell records, so they
                // are already read when the first record arrives.
                if (more) more(list);
                for (int16_t i = 0; i < kCells; ++i) {
                    // Each record gives the index, the stream and a size, here 20 × 10 + 16 = 216.
                    // With `one_stream` the records differ only in their index, so only the index
                    // inside a chunk tells the cells apart.
                    list.Int16(DiskImageActor::kCellParameter)
                        .Int16(i)
                        .Int16(static_cast<int16_t>(kFirstCellStream + (one_stream ? 0 : i)))
                        .Int32(kPitch * kHeight + 16);
                }
                WriteLoggingHandler(list, DiskImageActor::kAreaLoaded, bytecode::ValueForm::None(), 40);
                WriteLoggingHandler(list, DiskImageActor::kAreaIncomplete, bytecode::ValueForm::None(), 41);
            },
            activate);
    }

    // Goes through the script call and not a direct member call, so the checks the actor makes on
    // script methods, such as being active, apply here too.
    static void LoadArea(DiskImageActor& strip, const Rect& rect) {
        Call(strip, DiskImageActor::kLoadAreaMethod, {Number(rect.x), Number(rect.y), Number(rect.width), Number(rect.height)});
    }
    static std::vector<int> States(const DiskImageActor& strip) {
        std::vector<int> states;
        // A state of 0 or more is the slot that holds the cell; a negative one means it is in no
        // slot. {-1, 1, 0, -1} reads as cell 1 in slot 1 and cell 2 in slot 0.
        for (const DiskImageActor::Cell& cell : strip.Cells()) states.push_back(cell.state);
        return states;
    }
    static std::vector<int> SlotCells(const DiskImageActor& strip) {
        // Reads exactly two slots, so it suits strips made with a slot count of 2. An empty slot
        // reads as -1.
        return {strip.SlotCell(0), strip.SlotCell(1)};
    }
    // The cells that are in a slot.
    static std::vector<int> LoadedCells(const DiskImageActor& strip) {
        std::vector<int> loaded;
        for (size_t i = 0; i < strip.Cells().size(); ++i) {
            if (strip.Cells()[i].state >= 0) loaded.push_back(static_cast<int>(i));
        }
        return loaded;
    }

    // The strip drawn into a picture of the size, cleared to kBackground,
    // through the clip when one is given.
    static std::vector<uint8_t> Drawn(DiskImageActor& strip, int32_t width, int32_t height = kHeight,
                                      std::optional<Rect> clip = std::nullopt) {
        // Rows are exactly `width` bytes, so pixel (x, y) is at y * width + x in the result.
        // Drawing is not a pure read: it also marks the cells drawn as used, and the eviction test
        // depends on that.
        MemoryBitmap target(BitmapInfo{width, height, BitmapType::kRaw, static_cast<int16_t>(width), nullptr},
                            std::make_unique<PixelBuffer>(static_cast<size_t>(width) * height, kBackground));
        DrawContext context;
        context.SetTarget(&target);
        {
            // The inner scope closes the drawing level before the pixels are copied out. The clip
            // is narrowed inside the level, so it limits this drawing alone.
            DrawingLevel level(context, Rect(0, 0, width, height));
            if (clip) context.IntersectClip(*clip);
            if (level.DrawsChildren()) strip.Draw(context, true);
        }
        return std::vector<uint8_t>(target.Data(), target.Data() + static_cast<size_t>(width) * height);
    }
    // One pixel in each 20-wide column of a drawn row.
    static std::vector<uint8_t> ColumnColours(const std::vector<uint8_t>& pixels, int columns) {
        std::vector<uint8_t> colours;
        // Samples the first row only, at the middle of each column: x = 10, 30, 50 and 70 for four
        // columns.
        for (int c = 0; c < columns; ++c) colours.push_back(pixels[c * kPitch + kPitch / 2]);
        return colours;
    }
};

TEST_F(DiskImageTest, AnAreaLargerThanTheCacheEndsWith41OnceTheSlotsHoldCellsOfTheArea) {
    DiskImageActor& strip = Strip();
    // The area meets all four cells and there are two slots. Cells 0 and 1 fill them, and since
    // neither may be evicted for another cell of the same area, cells 2 and 3 end at -2 and the
    // load reports 41.
    LoadArea(strip, Rect(0, 0, 80, 10));
    EXPECT_TRUE(strip.IsLoading());
    RunFor(100);
    EXPECT_EQ(ran, (std::vector<double>{41}));
    EXPECT_EQ(States(strip), (std::vector<int>{0, 1, -2, -2}));
    EXPECT_FALSE(strip.IsLoading());
    EXPECT_FALSE(strip.IsFeedOpen());
    EXPECT_FALSE(strip.IsHandlerRegistered());
    core.registry.PurgeFinishedFeeds();
    EXPECT_EQ(core.registry.FeedCount(), 0u) << "every cell's feed was closed";
}

TEST_F(DiskImageTest, AnAreaAlreadyLoadedPosts40AtOnceWithoutATimer) {
    DiskImageActor& strip = Strip();
    LoadArea(strip, Rect(0, 0, 40, 10));
    RunFor(100);
    ASSERT_EQ(ran, (std::vector<double>{40}));
    EXPECT_EQ(LoadedCells(strip), (std::vector<int>{0, 1}));
    EXPECT_EQ(core.clock.TimerCount(), 0u);

    ran.clear();
    // x from 5 to 35 lies wholly within cells 0 and 1, which are loaded. The event is posted
    // during the call itself, so dispatching is enough to see it and the clock need not move.
    LoadArea(strip, Rect(5, 0, 30, 10));
    EXPECT_EQ(core.clock.TimerCount(), 0u);
    EXPECT_FALSE(strip.IsLoading());
    core.loop.DispatchEvents();
    EXPECT_EQ(ran, (std::vector<double>{40}));
}

TEST_F(DiskImageTest, AMissingVisibleCellBlanksTheWholeStrip) {
    DiskImageActor& strip = Strip();
    LoadArea(strip, Rect(0, 0, 40, 10));
    RunFor(100);
    ASSERT_EQ(LoadedCells(strip), (std::vector<int>{0, 1}));
    EXPECT_EQ(ColumnColours(Drawn(strip, 40), 2), (std::vector<uint8_t>{CellColour(0), CellColour(1)}));
    // Cells 0 and 1 are still loaded, yet their columns stay background too: the strip draws
    // either everything in view or nothing.
    EXPECT_EQ(ColumnColours(Drawn(strip, 80), 4), std::vector<uint8_t>(4, kBackground))
        << "cells 2 and 3 are in view and not loaded";
}

TEST_F(DiskImageTest, EvictionTakesTheLeastRecentlyUsedSlotOutsideTheArea) {
    DiskImageActor& strip = Strip();
    LoadArea(strip, Rect(0, 0, 40, 10));
    RunFor(100);
    ASSERT_EQ(SlotCells(strip), (std::vector<int>{0, 1}));
    // Cell 1 is drawn last: cell 0's slot becomes the older one.
    core.manual.AdvanceSeconds(1.0);
    Drawn(strip, 40);
    core.manual.AdvanceSeconds(1.0);
    Drawn(strip, 40, kHeight, Rect(20, 0, 20, kHeight));

    ran.clear();
    // x from 40 to 60 is cell 2. Both slots are taken and neither holds a cell of the area, so the
    // older one, slot 0 with cell 0, is reused and cell 1 stays.
    LoadArea(strip, Rect(40, 0, 20, 10));
    RunFor(100);
    EXPECT_EQ(ran, (std::vector<double>{40}));
    EXPECT_EQ(SlotCells(strip), (std::vector<int>{2, 1}));
    EXPECT_EQ(States(strip), (std::vector<int>{-1, 1, 0, -1}));

    // Inside the area nothing is evicted, however old.
    ran.clear();
    // x from 20 to 80 meets cells 1, 2 and 3. Both slots already hold cells of the area, so cell 3
    // finds no slot and the load ends with 41.
    LoadArea(strip, Rect(20, 0, 60, 10));
    RunFor(100);
    EXPECT_EQ(ran, (std::vector<double>{41}));
    EXPECT_EQ(SlotCells(strip), (std::vector<int>{2, 1}));
}

TEST_F(DiskImageTest, LoadAreaIsMovedByThePositionAndIsAreaLoadedIsNot) {
    DiskImageActor& strip = Strip(Point(100, 20));
    const auto is_loaded = [&strip](const Rect& r) {
        return Call(strip, DiskImageActor::kIsAreaLoadedMethod, {Number(r.x), Number(r.y), Number(r.width), Number(r.height)})
            .IsTrue();
    };
    // An area that meets no cell counts as loaded, as nothing is missing from it. The strip starts
    // at x = 100, so this one misses it.
    EXPECT_TRUE(is_loaded(Rect(0, 0, 20, 10))) << "no cell lies there";
    EXPECT_FALSE(is_loaded(Rect(100, 20, 20, 10)));
    // The strip's position is added to the rectangle, so (0, 0) becomes (100, 20) and cell 0 is
    // fetched. The query takes its rectangle as it stands.
    LoadArea(strip, Rect(0, 0, 20, 10));
    RunFor(100);
    EXPECT_EQ(ran, (std::vector<double>{40}));
    EXPECT_EQ(LoadedCells(strip), (std::vector<int>{0}));
    EXPECT_TRUE(is_loaded(Rect(100, 20, 20, 10)));
    // One pixel wider reaches x = 120, where cell 1 begins, and cell 1 is not loaded.
    EXPECT_FALSE(is_loaded(Rect(100, 20, 21, 10)));
}

TEST_F(DiskImageTest, AnInactiveStripIgnoresEveryMethod) {
    DiskImageActor& strip = Strip(Point(0, 0), {}, false);
    LoadArea(strip, Rect(0, 0, 20, 10));
    // Were this call obeyed, the origin checked below would no longer be (0, 0).
    Call(strip, 204, {Number(30), Number(40)});
    Call(strip, DiskImageActor::kHideMethod);
    EXPECT_FALSE(Call(strip, DiskImageActor::kIsAreaLoadedMethod, {Number(0), Number(0), Number(20), Number(10)}).IsTrue());
    RunFor(50);
    EXPECT_FALSE(strip.IsLoading());
    EXPECT_EQ(strip.RequestedRect().Origin(), Point(0, 0));
    EXPECT_TRUE(strip.IsShown());
    EXPECT_TRUE(ran.empty());
}

TEST_F(DiskImageTest, ParametersAndCellRecords) {
    struct Case {
        const char* what;
        std::function<void(FieldWriter&)> parameters;
        uint16_t count;
        uint16_t pitch;
        bool vertical;
        size_t cells;
        std::vector<Rect> rects;  // of the first cells
    };
    const auto record = [](FieldWriter& list, int16_t index, int32_t size = 8) {
        // The stream number and size are mere fillers, since no case here loads a cell. Only
        // whether the index is accepted, and the rectangle it leads to, matter.
        list.Int16(DiskImageActor::kCellParameter).Int16(index).Int16(7).Int32(size);
    };
    const Case cases[] = {
        {"0 cells and pitch 0 give one cell of 640; byte 0 lays the cells top to bottom", [&](FieldWriter& l) {
             // A count of 0 becomes 1 and a pitch of 0 becomes 640. Index 1 is then outside the
             // strip and its record is dropped. Laid top to bottom, the cell keeps the strip's
             // width of 30 and takes the pitch as its height.
             l.Int16(1908).Int16(0).Int16(1909).Int16(0).Int16(1910).Byte(0);
             record(l, 0);
             record(l, 1);
         }, 1, 640, true, 1, {Rect(5, 6, 30, 640)}},
        {"byte 1 lays the cells left to right; indices outside the strip are refused", [&](FieldWriter& l) {
             // Indices -1 and 2 fall outside 0 to 1. Cell 1 starts at 5 + 1 × 12 = 17, while cell
             // 0, which got no record, keeps an empty rectangle.
             l.Int16(1908).Int16(2).Int16(1909).Int16(12).Int16(1910).Byte(1);
             record(l, -1);
             record(l, 2);
             record(l, 1);
         }, 2, 12, false, 2, {Rect(), Rect(17, 6, 12, 40)}},
        {"a later 1908 resizes the strip and keeps the cells read", [&](FieldWriter& l) {
             // Parameter order matters: index 1 is refused because the count is still 1 when its
             // record is read, and raising the count to 3 later does not bring it back. Cell 2 is
             // accepted and starts at 5 + 2 × 12 = 29.
             l.Int16(1908).Int16(1).Int16(1909).Int16(12).Int16(1910).Byte(1);
             record(l, 0);
             record(l, 1);
             l.Int16(1908).Int16(3);
             record(l, 2);
         }, 3, 12, false, 3, {Rect(5, 6, 12, 40), Rect(), Rect(29, 6, 12, 40)}},
        {"no cell record: no cells", [&](FieldWriter& l) { l.Int16(1908).Int16(3); }, 3, 640, false, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DiskImageActor& strip = MakeActor<DiskImageActor>(DiskImageActor::kTypeId, [&](FieldWriter& list) {
            list.Int16(SpatialActor::kRectParameter).Rect(5, 6, 30, 40);
            c.parameters(list);
        });
        EXPECT_EQ(strip.CellCount(), c.count);
        EXPECT_EQ(strip.CellPitch(), c.pitch);
        EXPECT_EQ(strip.IsVertical(), c.vertical);
        ASSERT_EQ(strip.Cells().size(), c.cells);
        for (size_t i = 0; i < c.rects.size(); ++i) EXPECT_EQ(strip.Cells()[i].rect, c.rects[i]) << i;
        // The count may be 3 while the cell list is empty, because cells come into being with the
        // first record. With no cells every area passes as loaded, and a load has nothing to
        // start.
        if (c.cells == 0) {
            EXPECT_TRUE(strip.IsAreaLoaded(Rect(0, 0, 1000, 1000)));
            LoadArea(strip, Rect(0, 0, 30, 40));
            EXPECT_FALSE(strip.IsLoading());
        }
        Destroy(strip);
    }
}

TEST_F(DiskImageTest, SlotsHoldDecodedCellsWithPaddedRowsAndChunksLargerThanTheirRecords) {
    // A pitch of 21 decodes to rows of 24 bytes; the record claims far less.
    DiskImageActor& strip = MakeActor<DiskImageActor>(DiskImageActor::kTypeId, [](FieldWriter& list) {
        list.Int16(SpatialActor::kRectParameter).Rect(0, 0, 42, 3);
        list.Int16(DiskImageActor::kChunkIdParameter).FourCC(kCellTag);
        list.Int16(DiskImageActor::kCellCountParameter).Int16(2);
        list.Int16(DiskImageActor::kCellPitchParameter).Int16(21);
        list.Int16(DiskImageActor::kOrientationParameter).Byte(1);
        list.Int16(DiskImageActor::kSlotCountParameter).Int16(2);
        list.Int16(DiskImageActor::kDecompressParameter).Byte(1);
        list.Int16(DiskImageActor::kCellParameter).Int16(0).Int16(1).Int32(4);
        list.Int16(DiskImageActor::kCellParameter).Int16(1).Int16(1).Int32(4);
    });
    // The slot size comes from the pitch and the strip's height, not from the record's size: 21
    // rounds up to 24 bytes a row, times 3 rows, is 72, against the 4 bytes the records claim.
    EXPECT_EQ(strip.SlotBufferSize(), 24u * 3);

    PixelGrid grid(21, 3, 9);
    // One odd pixel in the last column of the last row. Were the padding of 3 bytes a row
    // miscounted anywhere, it would be drawn at some other place.
    grid.At(20, 2) = 4;
    FieldWriter index(ByteOrder::LittleEndian);
    index.Int16(0);
    ASSERT_TRUE(test_support::DeliverChunk(
        strip, PictureChunkBuilder(ByteOrder::LittleEndian).Leading(index).Picture(1, 21, 3, 21, EncodeRunLength(grid)).Build(),
        ByteOrder::LittleEndian));
    // Raw rows far larger than the record said.
    ASSERT_TRUE(test_support::DeliverChunk(strip, CellChunk(1, 21, 3), ByteOrder::LittleEndian));
    EXPECT_EQ(LoadedCells(strip), (std::vector<int>{0, 1}));
    const std::vector<uint8_t> pixels = Drawn(strip, 42, 3);
    EXPECT_EQ(pixels[0], 9);
    // In the 42-wide picture, row 2 starts at 84. Offset 104 is cell 0's last pixel, 105 is cell
    // 1's first and 125 its last, so the seam between the cells is checked from both sides.
    EXPECT_EQ(pixels[2 * 42 + 20], 4);
    EXPECT_EQ(pixels[2 * 42 + 21], CellColour(1));
    EXPECT_EQ(pixels[2 * 42 + 41], CellColour(1));
}

TEST_F(DiskImageTest, BadCellChunksAreRefused) {
    DiskImageActor& strip = Strip();
    FieldWriter index(ByteOrder::LittleEndian);
    index.Int16(1);
    const std::vector<std::vector<uint8_t>> refused = {
        CellChunk(-1),
        CellChunk(kCells),
        // Pixels cut short of the rows the header gives.
        [] {
            std::vector<uint8_t> body = CellChunk(0);
            // Leaves 195 of the 200 pixel bytes, while the header still describes 10 rows of 20.
            body.resize(body.size() - 5);
            return body;
        }(),
        PictureChunkBuilder(ByteOrder::LittleEndian).Leading(index).Picture(0, 20, 10, 20, std::vector<uint8_t>(200, 3)).HeaderLength(900).Build(),
        {1, 2, 3},
    };
    for (const std::vector<uint8_t>& body : refused) test_support::DeliverChunk(strip, body, ByteOrder::LittleEndian);
    // A refused chunk must not claim a slot on its way to being refused, or the cache would shrink
    // with each bad chunk.
    EXPECT_EQ(strip.SlotsUsed(), 0);
    EXPECT_TRUE(LoadedCells(strip).empty());

    // With every slot used, a new cell takes the oldest slot: no two cells share one.
    for (int16_t i = 0; i < 3; ++i) {
        // A distinct time for each delivery makes the oldest slot unambiguous. Cells 0 and 1 take
        // slots 0 and 1, then cell 2 takes slot 0, so cell 0 must fall back to -1 rather than go
        // on naming that slot.
        core.manual.AdvanceSeconds(1.0);
        ASSERT_TRUE(test_support::DeliverChunk(strip, CellChunk(i), ByteOrder::LittleEndian));
    }
    EXPECT_EQ(States(strip), (std::vector<int>{-1, 1, 0, -1}));
    EXPECT_EQ(strip.SlotsUsed(), 2);
}

TEST_F(DiskImageTest, AFeedThatEndsWithoutItsCellsPictureGivesTheCellUp) {
    struct Case {
        const char* what;
        std::vector<std::vector<uint8_t>> chunks;  // in cell 1's stream
        std::vector<int> states;
    };
    const Case cases[] = {
        {"another cell's picture, passed over", {CellChunk(0)}, {-1, -1, -1, -1}},
        {"no picture at all", {}, {-1, -1, -1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ran.clear();
        // Takes the place of the good stream the fixture stored for cell 1, and has to be done
        // before the load opens it.
        AddCellStream(kFirstCellStream + 1, c.chunks);
        DiskImageActor& strip = Strip();
        LoadArea(strip, Rect(20, 0, 20, 10));
        RunFor(200);
        EXPECT_EQ(ran, (std::vector<double>{41}));
        // Cell 0 stays unloaded although its picture went by, since this feed was opened for cell
        // 1. Cell 1 itself returns to -1, not to the -2 of a cell that found no slot.
        EXPECT_EQ(States(strip), c.states);
        EXPECT_FALSE(strip.IsLoading());
        EXPECT_FALSE(strip.IsFeedOpen());
        Destroy(strip);
    }
}

TEST_F(DiskImageTest, CellsSharingAStreamEachLoadFromTheirOwnChunk) {
    // Every cell's picture in the first cell's stream, in cell order.
    AddCellStream(kFirstCellStream, {CellChunk(0), CellChunk(1), CellChunk(2), CellChunk(3)});
    struct Case {
        const char* what;
        Rect area;
        std::vector<int> states;
    };
    const Case cases[] = {
        {"a cell in the middle of the stream", Rect(40, 0, 20, 10), {-1, -1, 0, -1}},
        {"the last two, one feed each", Rect(40, 0, 40, 10), {-1, -1, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ran.clear();
        DiskImageActor& strip = Strip(Point(0, 0), {}, true, nullptr, true);
        // A feed passes over the chunks before its own: cell 2 is third in the stream, yet cells 0
        // and 1 stay at -1. Slots are given in load order, so in the second case cells 2 and 3
        // land in slots 0 and 1.
        LoadArea(strip, c.area);
        RunFor(200);
        EXPECT_EQ(ran, (std::vector<double>{40}));
        EXPECT_EQ(States(strip), c.states);
        EXPECT_FALSE(strip.IsFeedOpen());
        Destroy(strip);
    }
}

TEST_F(DiskImageTest, HideAndFreeTheCacheOrResetTheLoad) {
    // Cells 0 and 1 loaded and shown (the strip runs off the screen's right
    // edge from cell 2 on), and a load of cells 2 and 3 under way.
    const auto loading_strip = [this]() -> DiskImageActor& {
        ran.clear();
        AddPainted(Rect(600, 0, 40, 10), 7, 10);  // a backdrop behind it
        DiskImageActor& strip = Strip(Point(600, 0));
        LoadArea(strip, Rect(0, 0, 40, 10));
        RunFor(100);
        EXPECT_EQ(LoadedCells(strip), (std::vector<int>{0, 1}));
        // The full redraw brings the loaded cells to the screen; x = 610 lies within cell 0, which
        // covers 600 to 620.
        refresher.RedrawAll();
        EXPECT_EQ(display.PixelAt(610, 5), CellColour(0));
        ran.clear();
        LoadArea(strip, Rect(40, 0, 40, 10));
        // One step is enough to get the load going and too few to finish it, which is the state
        // both halves of the test start from.
        Step();
        EXPECT_TRUE(strip.IsLoading());
        return strip;
    };
    {
        SCOPED_TRACE("359: hidden, the cache freed");
        DiskImageActor& strip = loading_strip();
        Call(strip, DiskImageActor::kFreeCacheMethod);
        EXPECT_FALSE(strip.IsShown());
        EXPECT_EQ(States(strip), (std::vector<int>{-1, -1, -1, -1}));
        EXPECT_EQ(strip.SlotsUsed(), 0);
        EXPECT_EQ(SlotCells(strip), (std::vector<int>{-1, -1}));
        EXPECT_FALSE(strip.IsLoading());
        EXPECT_FALSE(strip.IsFeedOpen());
        IdlePass();
        EXPECT_EQ(display.PixelAt(610, 5), 7) << "its area redrawn without it";
        // Running on after the cache is freed would bring out a timer or feed left behind, as a
        // late event or a cell filling a slot.
        RunFor(100);
        EXPECT_TRUE(ran.empty()) << "the load ended without an event";
        EXPECT_TRUE(LoadedCells(strip).empty());
        Destroy(strip);
    }
    {
        SCOPED_TRACE("360: the load reset");
        DiskImageActor& strip = loading_strip();
        // Taken once the second load is under way, so the comparison below holds even if that load
        // has already given up a slot of cell 0 or 1.
        const std::vector<int> loaded = LoadedCells(strip);
        Call(strip, DiskImageActor::kResetMethod);
        EXPECT_FALSE(strip.IsLoading());
        EXPECT_FALSE(strip.IsFeedOpen());
        EXPECT_FALSE(strip.IsHandlerRegistered());
        EXPECT_TRUE(strip.IsShown());
        RunFor(100);
        EXPECT_TRUE(ran.empty()) << "the load ended without an event";
        EXPECT_EQ(LoadedCells(strip), loaded) << "what was loaded stays, nothing more loads";
        core.registry.PurgeFinishedFeeds();
        EXPECT_EQ(core.registry.FeedCount(), 0u);
        Destroy(strip);
    }
}

TEST_F(DiskImageTest, ARefusedChannelEndsTheLoadWith41) {
    ChannelTable channels;
    ChannelKeeper keeper;
    // The channel has to be taken before the load starts. The strip's own claim then meets a
    // holder that will not yield, no feed is opened, and the load ends as incomplete instead of
    // waiting.
    ASSERT_EQ(channels.Claim(&keeper, DiskImageActor::kFeedChannel), kClaimGranted);
    DiskImageActor& strip = Strip();
    LoadArea(strip, Rect(0, 0, 20, 10));
    RunFor(50);
    EXPECT_EQ(ran, (std::vector<double>{41}));
    EXPECT_FALSE(strip.IsLoading());
    EXPECT_FALSE(strip.IsHandlerRegistered());
    EXPECT_EQ(core.registry.FeedCount(), 0u);
    EXPECT_EQ(channels.Holder(DiskImageActor::kFeedChannel), &keeper);
}

TEST_F(DiskImageTest, RequestCopyCopiesEveryCellInTurn) {
    // The strip is never handed this service; it finds the one that exists, so the service has to
    // be alive before the copy is requested.
    test_support::FakeStreamCopyService copies;
    DiskImageActor& strip = Strip(Point(0, 0), [](FieldWriter& list) {
        WriteLoggingHandler(list, kDataCopyStartedEvent, bytecode::ValueForm::None(), 37);
        WriteLoggingHandler(list, kDataCopyCompleteEvent, bytecode::ValueForm::None(), 36);
    });
    Call(strip, DiskImageActor::kRequestCopyMethod);
    for (size_t i = 0; i < kCells; ++i) {
        // Requests go out one at a time: the next cell's appears only after the completion event
        // of the one before has been dispatched. A start event comes for each cell, yet the strip
        // passes on only the first.
        ASSERT_EQ(copies.requests.size(), i + 1);
        EXPECT_EQ(copies.requests[i].source_stream_id, kFirstCellStream + i);
        core.loop.PostEvent(*copies.requests[i].start);
        core.loop.PostEvent(*copies.requests[i].completion);
        core.loop.DispatchEvents();
    }
    EXPECT_EQ(copies.requests.size(), size_t{kCells});
    EXPECT_EQ(ran, (std::vector<double>{37, 36})) << "37 for the first cell, 36 after the last";
    for (size_t i = 0; i < kCells; ++i) EXPECT_EQ(strip.Cells()[i].stream_id, copies.requests[i].copy_stream_id);
    EXPECT_TRUE(Call(strip, DiskImageActor::kCopyAvailableMethod).IsTrue());

    // The cells load from their copies.
    for (size_t i = 0; i < kCells; ++i) {
        // The fake service hands out ids without storing any data, so the streams behind the
        // copies must be added before a cell can load from them.
        AddCellStream(copies.requests[i].copy_stream_id, {CellChunk(static_cast<int16_t>(i))});
    }
    LoadArea(strip, Rect(60, 0, 20, 10));
    RunFor(50);
    EXPECT_EQ(LoadedCells(strip), (std::vector<int>{3}));
}

TEST_F(DiskImageTest, CellsSharingAStreamShareItsOneCopy) {
    // The cache copies a source once and refuses it again.
    test_support::FakeStreamCopyService copies;
    DiskImageActor& strip = Strip(Point(0, 0), [](FieldWriter& list) {
        WriteLoggingHandler(list, kDataCopyCompleteEvent, bytecode::ValueForm::None(), 36);
        WriteLoggingHandler(list, kDataCopyFailedEvent, bytecode::ValueForm::None(), 35);
    }, true, nullptr, true);
    Call(strip, DiskImageActor::kRequestCopyMethod);
    ASSERT_EQ(copies.requests.size(), 1u);
    core.loop.PostEvent(*copies.requests[0].completion);
    core.loop.DispatchEvents();
    EXPECT_EQ(copies.requests.size(), 1u);
    EXPECT_EQ(ran, (std::vector<double>{36}));
    // One completion switches all four cells to the copy. The copy position then stands at 4, past
    // the last cell, so no further request is made and no failure is reported.
    for (const DiskImageActor::Cell& cell : strip.Cells()) EXPECT_EQ(cell.stream_id, copies.requests[0].copy_stream_id);
    EXPECT_EQ(strip.NextCellToCopy(), kCells);
}

TEST_F(DiskImageTest, ARefusedCopyRequestIsReportedOnce) {
    for (const bool with_cache : {true, false}) {
        SCOPED_TRACE(with_cache ? "the cache refuses" : "no cache");
        ran.clear();
        std::optional<test_support::FakeStreamCopyService> copies;
        if (with_cache) {
            copies.emplace();
            // With the cache refusing, or with none existing, the request stops at the first cell:
            // one 35, not one for each of the four cells.
            copies->fail = true;
        }
        DiskImageActor& strip = Strip(Point(0, 0), [](FieldWriter& list) {
            WriteLoggingHandler(list, kDataCopyFailedEvent, bytecode::ValueForm::None(), 35);
        });
        Call(strip, DiskImageActor::kRequestCopyMethod);
        DispatchEvents();
        EXPECT_EQ(ran, (std::vector<double>{35}));
        Destroy(strip);
    }
}

TEST_F(DiskImageTest, ACameraWaitsForTheCellsItMovesOntoWhichItsStageHasTheStripLoad) {
    StageActor* stage = AddStage(Rect(0, 0, 80, 10));
    stage->SetWrapSize(Size(80, 10));
    DiskImageActor& strip = Strip(Point(0, 0), {}, true, stage);
    CameraActor* camera = Make<CameraActor>(CameraActor::kClassId);
    Place(*camera, Rect(0, 0, 20, 10), 0, stage);
    Call(*camera, CameraActor::kAttachMethod);
    LoadArea(strip, Rect(0, 0, 20, 10));
    RunFor(50);
    ASSERT_EQ(LoadedCells(strip), (std::vector<int>{0}));
    IdlePass();
    EXPECT_EQ(display.PixelAt(10, 5), CellColour(0));

    // The view would cover x from 40 to 60, which is cell 2. The camera holds its origin at 0
    // until the load its stage asks for is done, then makes the jump and sends its events.
    Call(*camera, CameraActor::kJumpMethod, {Number(40), Number(0)});
    EXPECT_EQ(camera->ViewOrigin(), Point(0, 0)) << "cell 2 is not loaded yet";
    RunFor(100);
    EXPECT_EQ(camera->ViewOrigin(), Point(40, 0));
    // Cell 0 survives because the second slot was still free for cell 2.
    EXPECT_EQ(LoadedCells(strip), (std::vector<int>{0, 2}));
    EXPECT_EQ(EventsOf(camera->Id()), (std::vector<uint32_t>{CameraActor::kMotionStepped, CameraActor::kMotionEnded}));
    IdlePass();
    EXPECT_EQ(display.PixelAt(10, 5), CellColour(2));
    Destroy(*camera);
}

TEST_F(DiskImageTest, AHiddenStripHoldsNoCameraBackYetItsStageHasItLoadTheArea) {
    // Whether the area is ready asks the visible children only; preparing
    // it asks every child.
    StageActor* stage = AddStage(Rect(0, 0, 80, 10));
    stage->SetWrapSize(Size(80, 10));
    DiskImageActor& strip = Strip(Point(0, 0), [](FieldWriter& list) {
        // Byte 0 makes the strip start hidden, which is all that sets this test apart from the one
        // before.
        list.Int16(DiskImageActor::kVisibleParameter).Byte(0);
    }, true, stage);
    CameraActor* camera = Make<CameraActor>(CameraActor::kClassId);
    Place(*camera, Rect(0, 0, 20, 10), 0, stage);
    Call(*camera, CameraActor::kAttachMethod);
    Call(*camera, CameraActor::kJumpMethod, {Number(40), Number(0)});
    EXPECT_EQ(camera->ViewOrigin(), Point(40, 0)) << "the hidden strip's missing cells do not hold the camera";
    EXPECT_EQ(camera->Mode(), CameraActor::kStill);
    // The jump itself loaded nothing: with no visible child missing cells, there was nothing to
    // wait for.
    EXPECT_TRUE(LoadedCells(strip).empty());

    // Moving on, the camera has its stage prepare the area ahead.
    Call(*camera, CameraActor::kMoveAtVelocityMethod, {Number(1), Number(0), ScriptValue::OfTime(Time(0.01))});
    RunFor(100);
    Call(*camera, CameraActor::kStopMethod);
    EXPECT_EQ(LoadedCells(strip), (std::vector<int>{2, 3}));
    EXPECT_TRUE(ran.empty()) << "a load the camera asked for posts nothing";
    Destroy(*camera);
}

}  // namespace
}  // namespace vardo
