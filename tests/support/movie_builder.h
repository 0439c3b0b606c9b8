#pragma once
// Movies as a title's data holds them: the records of a stream movie's
// chunks (the frame table 1704, a frame image 1705, picture items 1706 and
// "a frame has arrived" 1707), the stream of a whole movie frame by frame,
// the movie actor's own parameters, and the cel chunks of sprite movies.
//
//   MovieStreamBuilder movie(ByteOrder::LittleEndian, {"mvmn", "mvfr", "mvsd"}, 0.1);
//   movie.Frame().Image({.id = 1, .width = 8, .height = 2, ...}).Items({{.start = 0, .end = 100, .image = 1}});
//   movie.Frame().Items({...});
//   stream.Chunks(movie.Chunks());   // the frame table first, its sizes measured

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/core/geometry.h"
#include "tests/support/byte_order.h"
#include "tests/support/chunk_sequence.h"
#include "tests/support/field_writer.h"

namespace vardo::test_support {

// Record types of the movie's chunks.
inline constexpr int16_t kFrameTableRecord = 1704;
inline constexpr int16_t kFrameImageRecord = 1705;
inline constexpr int16_t kFrameItemsRecord = 1706;
inline constexpr int16_t kFrameArrivedRecord = 1707;

// 1704: the frame count, the frame duration (seconds) and each frame's
// data size in bytes. `count` other than the sizes' count makes a table
// that lies about itself.
std::vector<uint8_t> FrameTableRecord(ByteOrder order, double frame_seconds, std::span<const int32_t> sizes);
std::vector<uint8_t> FrameTableRecord(ByteOrder order, int16_t count, double frame_seconds,
                                      std::span<const int32_t> sizes);
// 1707.
std::vector<uint8_t> FrameArrivedRecord(ByteOrder order);

// One picture of the frame track: its id, its expiry (ms of movie time, 0
// for never) and a picture in one of the codings (picture_builder.h).
struct FrameImageSpec {
    int32_t id = 0;
    int32_t expiry_ms = 0;
    int16_t type = 0;
    int32_t width = 0;
    int32_t height = 0;
    int16_t stride = 0;
    std::vector<uint8_t> pixels;
};
// A raw picture of one colour.
FrameImageSpec SolidFrameImage(int32_t id, int32_t expiry_ms, uint8_t colour, int32_t width, int32_t height);
// 1705: header length (from the start of the body), size, type, stride,
// image id, expiry, then the pixels.
std::vector<uint8_t> FrameImageRecord(ByteOrder order, const FrameImageSpec& image);

// One picture item: shown from start to end (ms, end excluded) at (x, y)
// on a layer (0 is the movie itself), ordered by z (higher in front),
// drawn plainly (kind 1) or through a mask image at the mask offset
// (kinds 2 and 3); a held item outlives its end and the movie's stop.
struct FrameItemSpec {
    int32_t layer = 0;
    int16_t kind = 1;
    int32_t start = 0;
    int32_t end = 0;
    int16_t x = 0;
    int16_t y = 0;
    uint16_t z = 0;
    uint16_t mask_x = 0;
    uint16_t mask_y = 0;
    int32_t image = 0;
    int32_t mask = 0;
    uint8_t held = 0;
};
// 1706: the item count, then each item's fields.
std::vector<uint8_t> FrameItemsRecord(ByteOrder order, std::span<const FrameItemSpec> items);

// The chunk ids a movie reads: its own records, its pictures, its sound.
struct MovieChunkIds {
    std::string main;
    std::string frames;
    std::string sound;
};

// A movie's stream data, frame by frame: each frame's pictures, items and
// sound block, then its arrival record; the frame table first, with each
// frame's size measured from its chunks.
class MovieStreamBuilder {
public:
    MovieStreamBuilder(ByteOrder order, MovieChunkIds ids, double frame_seconds);

    // Starts the next frame; what follows belongs to it.
    MovieStreamBuilder& Frame();
    MovieStreamBuilder& Image(const FrameImageSpec& image);
    MovieStreamBuilder& Items(std::vector<FrameItemSpec> items);
    MovieStreamBuilder& SoundBlock(std::span<const uint8_t> block);

    int16_t FrameCount() const { return static_cast<int16_t>(frames_.size()); }
    std::vector<int32_t> FrameSizes() const;
    ChunkSequence Chunks() const;

private:
    ChunkSequence& Current();

    ByteOrder order_;
    MovieChunkIds ids_;
    double frame_seconds_;
    std::vector<ChunkSequence> frames_;
};

// Parameters of a stream movie actor, each with its id.
void WriteMovieStreamParameter(FieldWriter& out, int16_t stream_id);           // 26
void WriteMovieChunkIdParameters(FieldWriter& out, const MovieChunkIds& ids);  // 27, 1700 and 1701
// 1708: a layer of the movie: its key (the items' layer), its number (the
// scripts') and its z.
void WriteMovieLayerParameter(FieldWriter& out, int32_t key, int16_t number, uint16_t z);

// The body of a sprite movie's cel chunk: header length, size, type,
// stride, the cel's index and its offset, then the pixels.
std::vector<uint8_t> CelChunk(ByteOrder order, int32_t index, Point offset, int16_t type, int32_t width,
                              int32_t height, int16_t stride, std::vector<uint8_t> pixels);

}  // namespace vardo::test_support
