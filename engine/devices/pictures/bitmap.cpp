/*
 * Holds 8-bit pictures in memory, reads single pixels from them and lays out device-independent
 * bitmap memory. Data() and CodedSize() describe the bytes behind the offset, and Pixels() gives
 * the raw view built on them. Raw pixels come about in two ways: Decompress replaces a run-length
 * picture's own buffer, while GetPixel draws a coded picture into a separate cached copy and
 * leaves the original alone. Ownership of the buffer is tracked by a flag, which Assign,
 * Decompress and the destructor consult before giving it up.
 */
#include "engine/devices/pictures/bitmap.h"

#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

#include "engine/devices/pictures/blit.h"
#include "engine/devices/pictures/pixel_views.h"
#include "engine/devices/pictures/run_length.h"

namespace vardo {

PixelBuffer::PixelBuffer(size_t size) {
    if (size > 0) SetBlock(new uint8_t[size], size);
}

PixelBuffer::PixelBuffer(size_t size, uint8_t fill) : PixelBuffer(size) {
    if (Data() != nullptr) std::memset(Data(), fill, size);
}

PixelBuffer::~PixelBuffer() { delete[] Data(); }

Bitmap::~Bitmap() = default;

uint8_t Bitmap::GetPixel(Point p) {
    if (p.x < 0 || p.y < 0 || p.x >= info_.width || p.y >= info_.height) return 0;
    if (info_.type != BitmapType::kRaw && info_.type != BitmapType::kKeyed && raw_copy_ == nullptr) {
        if (info_.width > kMaxBitmapWidth) return 0;
        const int32_t stride = RowStride(info_.width);
        // The bounds test above has already shown width and height to be positive, so the casts
        // cannot turn a negative size into a huge one.
        if (static_cast<size_t>(stride) * info_.height > kMaxRawCopyBytes) return 0;
        const BitmapInfo copy_info{info_.width, info_.height, BitmapType::kRaw, static_cast<int16_t>(stride), nullptr};
        // The copy starts at colour 0, so pixels the coding skips read as 0, and the additive
        // codings, which add to the destination, leave exactly their stored values.
        auto copy = std::make_unique<MemoryBitmap>(
            copy_info, std::make_unique<PixelBuffer>(static_cast<size_t>(stride) * info_.height, 0));
        // The copy holds the stored colours, so the remap table is set aside.
        PictureSource source = PictureSource::Of(*this);
        source.info.remap = nullptr;
        const Rect whole(0, 0, info_.width, info_.height);
        DrawPicture(Point(0, 0), source, 1.0, PixelTarget::Of(*copy), std::span<const Rect>(&whole, 1));
        raw_copy_ = std::move(copy);
    }
    // Each picture is read with its own stride: the copy's is not the record's.
    return PictureSource::Of(raw_copy_ != nullptr ? *raw_copy_ : *this).RawPixelAt(p.x, p.y);
}

MemoryBitmap::MemoryBitmap(const BitmapInfo& info, std::unique_ptr<MemoryBlock> buffer, bool decompress_now,
                           uint16_t offset)
    : Bitmap(info), buffer_(buffer.release()), offset_(offset), owns_(true) {
    if (decompress_now && info.type != BitmapType::kRaw) Decompress();
}

MemoryBitmap::~MemoryBitmap() { FreeBuffer(); }

// Clears the pointer and the flag together, so a second call does nothing; a buffer that is not
// owned is only forgotten.
void MemoryBitmap::FreeBuffer() {
    if (owns_) delete buffer_;
    buffer_ = nullptr;
    owns_ = false;
}

std::unique_ptr<MemoryBlock> MemoryBitmap::Assign(const BitmapInfo& info, MemoryBlock* buffer, bool decompress,
                                                  uint16_t offset, bool owns) {
    // A buffer assigned again stays the bitmap's: it is not handed back.
    std::unique_ptr<MemoryBlock> previous(owns_ && buffer_ != buffer ? buffer_ : nullptr);
    // The raw copy showed the picture being replaced.
    DropRawCopy();
    // The new record, buffer and offset must all be in place before Decompress, which reads its
    // source through them.
    SetInfo(info);
    buffer_ = buffer;
    offset_ = offset;
    owns_ = owns;
    if (decompress && info.type != BitmapType::kRaw) Decompress();
    return previous;
}

size_t MemoryBitmap::DataSize() const { return buffer_ != nullptr ? buffer_->Size() : 0; }

uint8_t* MemoryBitmap::Data() const {
    // An offset equal to the buffer's size passes: the result points just past the end and
    // CodedSize is 0, so there is nothing to read.
    if (buffer_ == nullptr || buffer_->Data() == nullptr || offset_ > buffer_->Size()) return nullptr;
    return buffer_->Data() + offset_;
}

size_t MemoryBitmap::CodedSize() const { return Data() != nullptr ? buffer_->Size() - offset_ : 0; }

uint8_t* MemoryBitmap::Pixels() const {
    if (Type() == BitmapType::kRunLength || Type() == BitmapType::kBlocks) return nullptr;
    return Data();
}

void MemoryBitmap::Decompress() {
    const BitmapInfo info = Info();
    if (info.type != BitmapType::kRunLength || Data() == nullptr) return;
    if (info.width < 0 || info.height < 0 || info.width > kMaxBitmapWidth) return;
    const int32_t stride = RowStride(info.width);
    // Too large a copy: the picture stays coded and draws as it is.
    if (static_cast<size_t>(stride) * info.height > kMaxRawCopyBytes) return;
    auto raw = std::make_unique<PixelBuffer>(static_cast<size_t>(stride) * info.height, 0);
    const PixelTarget target =
        PixelTarget::Over(info.width, info.height, stride, std::span<uint8_t>(raw->Data(), raw->Size()));
    // Decodes the stored colours without the remap table, which stays in the record and is applied
    // at drawing. The fill of 0 is what skipped pixels keep.
    DecodeRunLength(target, Point(0, 0), PictureSource::Of(*this), Rect(0, 0, info.width, info.height));
    // The old buffer can go only now, since the decoder was reading from it. One owned by the
    // caller stays with the caller, while the raw buffer belongs to the bitmap either way.
    FreeBuffer();
    buffer_ = raw.release();
    owns_ = true;
    offset_ = 0;
    SetInfo(BitmapInfo{info.width, info.height, BitmapType::kRaw, static_cast<int16_t>(stride), info.remap});
}

uint8_t* DibBitmap::Pixels() const {
    uint8_t* const data = MemoryBitmap::Pixels();
    if (top_down_ || data == nullptr) return data;
    // The last row in memory; the stride, negative, leads back to the first.
    const int64_t last_row = static_cast<int64_t>(CodedSize()) + Info().stride;
    // With three rows and a stride of -8, CodedSize is 24 and the view starts at byte 16; row 2
    // then lies at 16 - 16 = 0. Data shorter than one row has no view.
    return last_row >= 0 ? data + last_row : nullptr;
}

namespace {

// Writes the low byte first, one byte at a time, so neither the host's byte order nor alignment
// matters: 300 in two bytes becomes 44, 1.
void PutLittleEndian(uint8_t* at, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}

// Blue, green, red of the sixteen standard colours; the dark ones use 128.
constexpr uint8_t kStandardColours[16][3] = {
    {0, 0, 0},       {0, 0, 128},     {0, 128, 0},     {0, 128, 128}, {128, 0, 0},   {128, 0, 128},
    {128, 128, 0},   {192, 192, 192}, {128, 128, 128}, {0, 0, 255},   {0, 255, 0},   {0, 255, 255},
    {255, 0, 0},     {255, 0, 255},   {255, 255, 0},   {255, 255, 255},
};

}  // namespace

int64_t DibRowBytes(int bit_count, int32_t width) {
    return ((static_cast<int64_t>(bit_count) * width) / 8 + 3) & ~int64_t{3};
}

DibMemory AllocateDib(int bit_count, int32_t width, int32_t height) {
    DibMemory memory;
    // On failure the block is null and size stays 0, so callers must test the block first:
    // PixelBytes() would wrap around.
    if (bit_count <= 0 || bit_count > 32 || width < 0) return memory;
    const int64_t row_bytes = DibRowBytes(bit_count, width);
    // A negative height (top-down rows) still holds |height| rows.
    const int64_t rows = height < 0 ? -static_cast<int64_t>(height) : height;
    const int64_t image_bytes = row_bytes * rows;
    if (image_bytes > std::numeric_limits<int32_t>::max() - static_cast<int64_t>(kDibPixelOffset)) return memory;
    const size_t total = static_cast<size_t>(image_bytes) + kDibPixelOffset;
    // The trailing parentheses zero the memory, which the header fields not written below and the
    // fourth byte of each table entry rely on.
    memory.block.reset(new (std::nothrow) uint8_t[total]());
    if (memory.block == nullptr) return memory;
    memory.size = total;

    uint8_t* const header = memory.block.get();
    // Other depths fill no table entries, yet the pixels still start at kDibPixelOffset, so the
    // table's space is there for every depth.
    const uint32_t colours_used = bit_count == 4 ? 16 : bit_count == 8 ? 256 : 0;
    PutLittleEndian(header + 0, kDibHeaderBytes, 4);
    PutLittleEndian(header + 4, static_cast<uint32_t>(width), 4);
    PutLittleEndian(header + 8, static_cast<uint32_t>(height), 4);
    PutLittleEndian(header + 12, 1, 2);  // planes
    PutLittleEndian(header + 14, static_cast<uint32_t>(bit_count), 2);
    // 16: compression 0 (BI_RGB); 24, 28: resolutions 0; 36: important colours 0.
    PutLittleEndian(header + 20, static_cast<uint32_t>(image_bytes), 4);
    PutLittleEndian(header + 32, colours_used, 4);
    uint8_t* const table = header + kDibHeaderBytes;
    for (uint32_t entry = 0; entry < colours_used; ++entry) {
        // With 256 entries the sixteen colours repeat: entry 17 takes colour 1, entry 255 colour
        // 15.
        std::memcpy(table + 4 * entry, kStandardColours[entry % 16], 3);
    }
    return memory;
}

}  // namespace vardo
