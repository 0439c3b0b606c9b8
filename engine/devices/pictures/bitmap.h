#pragma once
// Pictures. Every picture the engine holds or draws into is an 8-bit Bitmap
// (a pixel is an index into the 256-entry palette) whose pixels are held in
// one of several codings; the drawing routines (blit.h) read them all.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/runtime/core/geometry.h"
#include "engine/runtime/core/memory_block.h"

namespace vardo {

// The coding of a picture's pixels. Any other code is drawn as kRaw.
enum class BitmapType : int32_t {
    kRaw = 0,           // rows of stride bytes, drawn opaquely
    kRunLength = 1,     // a run-length stream; pixels it skips are transparent
    kBlocks = 5,        // two-colour 4 x 4 blocks, every block present
    kSparseBlocks = 6,  // two-colour 4 x 4 blocks in runs, with skips and a key colour
    kKeyed = 7,         // raw rows, colour 0 transparent
    kAddRaw = 8,        // raw rows added to the destination, modulo 256
    kAddRunLength = 9,  // a run-length stream added to the destination
};

// The record every bitmap carries, copied by value.
struct BitmapInfo {
    int32_t width = 0;
    int32_t height = 0;
    BitmapType type = BitmapType::kRaw;
    // From one row of the raw view to the next; negative for bottom-up rows.
    int16_t stride = 0;
    // None, or 256 entries: drawn with remapping, colour c becomes the low
    // byte of entry c. Not owned.
    const uint16_t* remap = nullptr;
};

// The stride of every raw bitmap the engine makes: the width raised to the
// next multiple of 4. The caller checks that it fits a stride's 16 bits.
constexpr int32_t RowStride(int32_t width) { return (width + 3) & ~3; }
// The widest picture whose RowStride fits the 16-bit stride.
inline constexpr int32_t kMaxBitmapWidth = 32764;
// The largest raw copy made of a coded picture (by `GetPixel` or `Decompress`):
// a record of a few bytes may claim 32764 x 32767 pixels, and its copy would
// take a gigabyte. The title's largest pictures are far below this.
inline constexpr size_t kMaxRawCopyBytes = size_t{64} << 20;

// Bytes the buffer allocates itself and frees when destroyed.
class PixelBuffer final : public MemoryBlock {
public:
    // Not cleared; size 0 allocates nothing. Throws std::bad_alloc.
    explicit PixelBuffer(size_t size);
    PixelBuffer(size_t size, uint8_t fill);
    ~PixelBuffer() override;
    PixelBuffer(const PixelBuffer&) = delete;
    PixelBuffer& operator=(const PixelBuffer&) = delete;
};

class Bitmap {
public:
    // An all-zero record.
    Bitmap() = default;
    explicit Bitmap(const BitmapInfo& info) : info_(info) {}
    virtual ~Bitmap();
    Bitmap(const Bitmap&) = delete;
    Bitmap& operator=(const Bitmap&) = delete;

    const BitmapInfo& Info() const { return info_; }
    void SetInfo(const BitmapInfo& info) { info_ = info; }
    void SetRemap(const uint16_t* remap) { info_.remap = remap; }
    int32_t Width() const { return info_.width; }
    int32_t Height() const { return info_.height; }
    BitmapType Type() const { return info_.type; }

    // The stored colour at p, for hit tests; 0 outside the picture or its
    // data. A coding without a raw view is drawn once, unremapped, into a
    // raw copy that is kept until DropRawCopy or MemoryBitmap::Assign; its
    // pixels are fixed from then on, so it serves pictures that nobody draws
    // into.
    uint8_t GetPixel(Point p);
    bool HasRawCopy() const { return raw_copy_ != nullptr; }
    void DropRawCopy() { raw_copy_.reset(); }

    // Bytes of the buffer the data lives in; 0 without one.
    virtual size_t DataSize() const { return 0; }
    // Turns a compressed coding into raw pixels in place.
    virtual void Decompress() {}
    // The first byte of the coded data, or none.
    virtual uint8_t* Data() const { return nullptr; }
    // The top-left pixel of the raw view (row y at Pixels() + y * stride), or
    // none for codings that have no raw view.
    virtual uint8_t* Pixels() const { return nullptr; }
    // Bytes from Data() to the end of the buffer: every read of the coded
    // data stays inside them.
    virtual size_t CodedSize() const { return 0; }

private:
    BitmapInfo info_;
    std::unique_ptr<Bitmap> raw_copy_;
};

// Pixel data in a buffer, at an offset (a record's header can sit in front of
// the pixels in the same buffer).
class MemoryBitmap : public Bitmap {
public:
    MemoryBitmap() = default;
    // Owns the buffer. With decompress_now a compressed coding becomes raw at once.
    MemoryBitmap(const BitmapInfo& info, std::unique_ptr<MemoryBlock> buffer, bool decompress_now = false,
                 uint16_t offset = 0);
    ~MemoryBitmap() override;

    // Replaces the record, the buffer, the offset and the ownership, then
    // decompresses when asked. The previous buffer is not freed here: when
    // the bitmap owned it, and it is not the buffer assigned, it is handed
    // back to the caller.
    std::unique_ptr<MemoryBlock> Assign(const BitmapInfo& info, MemoryBlock* buffer, bool decompress, uint16_t offset,
                                        bool owns);

    MemoryBlock* Buffer() const { return buffer_; }
    uint16_t Offset() const { return offset_; }
    bool OwnsBuffer() const { return owns_; }

    size_t DataSize() const override;
    // Only the run-length coding is turned into raw rows; the others stay.
    void Decompress() override;
    uint8_t* Data() const override;
    uint8_t* Pixels() const override;
    size_t CodedSize() const override;

private:
    void FreeBuffer();

    MemoryBlock* buffer_ = nullptr;
    uint16_t offset_ = 0;
    bool owns_ = false;
};

// Pixel data in device-independent bitmap memory, whose rows may lie
// bottom-up: then the stride is negative and the raw view starts at the last
// row in memory.
class DibBitmap final : public MemoryBitmap {
public:
    using MemoryBitmap::MemoryBitmap;

    bool IsTopDown() const { return top_down_; }
    void SetTopDown(bool top_down) { top_down_ = top_down; }

    uint8_t* Pixels() const override;

private:
    bool top_down_ = true;
};

// Device-independent bitmap memory: a 40-byte header, a colour table of 256
// four-byte entries, then the rows, each padded to a multiple of 4 bytes.
inline constexpr size_t kDibHeaderBytes = 40;
inline constexpr size_t kDibPixelOffset = kDibHeaderBytes + 256 * 4;

struct DibMemory {
    std::unique_ptr<uint8_t[]> block;
    size_t size = 0;

    uint8_t* Pixels() const { return block.get() + kDibPixelOffset; }
    size_t PixelBytes() const { return size - kDibPixelOffset; }
};

// Bytes of one row of a device-independent bitmap.
int64_t DibRowBytes(int bit_count, int32_t width);

// Zeroed memory with its header (the height as passed) and the sixteen
// standard colours, repeated, in the first colours-used entries of its table
// (16 for 4 bits a pixel, 256 for 8). No block when the memory cannot be had.
DibMemory AllocateDib(int bit_count, int32_t width, int32_t height);

}  // namespace vardo
