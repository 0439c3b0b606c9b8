/*
 * Encodes movie records as bytes and strings them together into a whole stream. The free functions
 * each build one record or parameter in the given byte order. MovieStreamBuilder wraps such
 * records in chunks and keeps one chunk sequence per frame. The frame table and the arrival
 * records are not stored with the frames: Chunks adds them when asked, once the frames can be
 * measured.
 */
#include "tests/support/movie_builder.h"

#include <utility>

#include "tests/support/picture_builder.h"

namespace vardo::test_support {

// Takes the count from the sizes, so this table is consistent with itself as long as the count
// fits 16 bits.
std::vector<uint8_t> FrameTableRecord(ByteOrder order, double frame_seconds, std::span<const int32_t> sizes) {
    return FrameTableRecord(order, static_cast<int16_t>(sizes.size()), frame_seconds, sizes);
}

// The loop follows the sizes and not the count: a count of 5 with two sizes writes 5 but only two
// entries.
std::vector<uint8_t> FrameTableRecord(ByteOrder order, int16_t count, double frame_seconds,
                                      std::span<const int32_t> sizes) {
    FieldWriter out(order);
    out.Int16(kFrameTableRecord).Int16(count).Double(frame_seconds);
    for (int32_t size : sizes) out.Int32(size);
    return out.Bytes();
}

std::vector<uint8_t> FrameArrivedRecord(ByteOrder order) { return FieldWriter(order).Int16(kFrameArrivedRecord).Bytes(); }

// The stride equals the width, so rows follow each other without padding: 8 × 2 gives 16 pixel
// bytes.
FrameImageSpec SolidFrameImage(int32_t id, int32_t expiry_ms, uint8_t colour, int32_t width, int32_t height) {
    return {id, expiry_ms, 0, width, height, static_cast<int16_t>(width),
            std::vector<uint8_t>(static_cast<size_t>(width) * static_cast<size_t>(height), colour)};
}

// The record type goes in as a leading field, ahead of the picture's own header; id and expiry are
// trailing fields, which end that header before the pixels.
std::vector<uint8_t> FrameImageRecord(ByteOrder order, const FrameImageSpec& image) {
    FieldWriter leading(order);
    leading.Int16(kFrameImageRecord);
    FieldWriter trailing(order);
    trailing.Int32(image.id).Int32(image.expiry_ms);
    return PictureChunkBuilder(order)
        .Leading(leading)
        .Picture(image.type, image.width, image.height, image.stride, image.pixels)
        .Trailing(trailing)
        .Build();
}

// The order and width of the fields are the record format, so they have to stay as they are even
// if FrameItemSpec is rearranged.
std::vector<uint8_t> FrameItemsRecord(ByteOrder order, std::span<const FrameItemSpec> items) {
    FieldWriter out(order);
    out.Int16(kFrameItemsRecord).Int16(static_cast<int16_t>(items.size()));
    for (const FrameItemSpec& item : items) {
        out.Int32(item.layer).Int16(item.kind).Int32(item.start).Int32(item.end).Int16(item.x).Int16(item.y);
        out.UInt16(item.z).UInt16(item.mask_x).UInt16(item.mask_y).Int32(item.image).Int32(item.mask).Byte(item.held);
    }
    return out.Bytes();
}

MovieStreamBuilder::MovieStreamBuilder(ByteOrder order, MovieChunkIds ids, double frame_seconds)
    : order_(order), ids_(std::move(ids)), frame_seconds_(frame_seconds) {}

MovieStreamBuilder& MovieStreamBuilder::Frame() {
    frames_.emplace_back(order_);
    return *this;
}

// Content added before any call to Frame opens the first frame by itself. The reference holds only
// until the next Frame call, which may move the sequences.
ChunkSequence& MovieStreamBuilder::Current() {
    if (frames_.empty()) Frame();
    return frames_.back();
}

MovieStreamBuilder& MovieStreamBuilder::Image(const FrameImageSpec& image) {
    Current().Chunk(ids_.frames, FrameImageRecord(order_, image));
    return *this;
}

MovieStreamBuilder& MovieStreamBuilder::Items(std::vector<FrameItemSpec> items) {
    Current().Chunk(ids_.frames, FrameItemsRecord(order_, items));
    return *this;
}

MovieStreamBuilder& MovieStreamBuilder::SoundBlock(std::span<const uint8_t> block) {
    Current().Chunk(ids_.sound, block);
    return *this;
}

// Each frame's size includes its closing arrival chunk, measured here on a throwaway sequence. If
// a frame's own chunks took 100 bytes and the arrival chunk 10, the entry would be 110. The frame
// table's own chunk is counted in no frame.
std::vector<int32_t> MovieStreamBuilder::FrameSizes() const {
    const size_t arrival = ChunkSequence(order_).Chunk(ids_.main, FrameArrivedRecord(order_)).ByteCount();
    std::vector<int32_t> sizes;
    for (const ChunkSequence& frame : frames_) sizes.push_back(static_cast<int32_t>(frame.ByteCount() + arrival));
    return sizes;
}

// The table goes first although its sizes depend on everything after it, which is why frames are
// kept apart until now. Nothing is changed here, so a test can call this, add more and call it
// again.
ChunkSequence MovieStreamBuilder::Chunks() const {
    ChunkSequence chunks(order_);
    chunks.Chunk(ids_.main, FrameTableRecord(order_, frame_seconds_, FrameSizes()));
    for (const ChunkSequence& frame : frames_) {
        chunks.Chunks(frame);
        // Closes the frame after its pictures, items and sound, matching the size that FrameSizes
        // gave it.
        chunks.Chunk(ids_.main, FrameArrivedRecord(order_));
    }
    return chunks;
}

void WriteMovieStreamParameter(FieldWriter& out, int16_t stream_id) { out.Int16(26).Int16(stream_id); }

void WriteMovieChunkIdParameters(FieldWriter& out, const MovieChunkIds& ids) {
    out.Int16(27).FourCC(ids.main);
    out.Int16(1700).FourCC(ids.frames);
    out.Int16(1701).FourCC(ids.sound);
}

void WriteMovieLayerParameter(FieldWriter& out, int32_t key, int16_t number, uint16_t z) {
    out.Int16(1708).Int32(key).Int16(number).UInt16(z);
}

// Unlike a frame image, a cel has no leading record type; its index and offset take the trailing
// place that id and expiry have there.
std::vector<uint8_t> CelChunk(ByteOrder order, int32_t index, Point offset, int16_t type, int32_t width,
                              int32_t height, int16_t stride, std::vector<uint8_t> pixels) {
    FieldWriter trailing(order);
    trailing.Int32(index).Point(offset);
    return PictureChunkBuilder(order).Picture(type, width, height, stride, std::move(pixels)).Trailing(trailing).Build();
}

}  // namespace vardo::test_support
