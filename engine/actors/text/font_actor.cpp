/*
 * Collects glyph pictures from stream chunks and answers lookups by character code. The chunk id
 * parameter registers the actor as a handler; BeginChunk then lends out a buffer, ChunkComplete
 * turns the filled buffer into a bitmap for AddGlyph, and EndChunk frees what was not used.
 * AddGlyph keeps running sums and line metrics. Activate ends the intake and derives the averages,
 * so a glyph added later does not change them.
 */
#include "engine/actors/text/font_actor.h"

#include <algorithm>
#include <new>

#include "engine/devices/pictures/picture_header.h"
#include "engine/runtime/core/numeric.h"
#include "engine/runtime/io/typed_stream.h"
#include "engine/runtime/streams/stream_registry.h"

namespace vardo {

uint16_t Glyph::Advance() const {
    const int32_t width = bitmap != nullptr ? bitmap->Width() : 0;
    // Width 10 and spacing -2 advance by 8. A negative sum wraps in 16 bits: -1 becomes 65535.
    return static_cast<uint16_t>(spacing + width);
}

int32_t Glyph::RowsAboveBaseline() const {
    if (baseline != 0) return baseline;
    return bitmap != nullptr ? bitmap->Height() : 0;
}

FontActor::FontActor(uint16_t id, LoadedContext* context) : Actor(id, context) {}

FontActor::~FontActor() { StopTakingChunks(); }

void FontActor::ReadParameter(DataReader& reader, uint16_t parameter_id) {
    if (parameter_id != kChunkIdParameter) {
        Actor::ReadParameter(reader, parameter_id);
        return;
    }
    FourCC tag;
    reader.ReadFourCC(tag);
    if (reader.HasError()) return;
    SetChunkId(tag);
    // A second chunk id parameter changes the id without registering the object twice.
    if (!handler_registered_) {
        RegisterChunkHandler(this);
        handler_registered_ = true;
    }
}

void FontActor::StopTakingChunks() {
    if (handler_registered_) {
        UnregisterChunkHandler(this);
        handler_registered_ = false;
    }
    pending_.reset();
}

void FontActor::Activate() {
    StopTakingChunks();
    if (!glyphs_.empty()) {
        // The division drops the fraction: heights 10 and 11 average to 10.
        const auto count = static_cast<uint32_t>(glyphs_.size());
        average_height_ = static_cast<uint16_t>(sum_of_heights_ / count);
        average_width_ = static_cast<uint16_t>(sum_of_widths_ / count);
    }
    Actor::Activate();
}

int FontActor::BeginChunk(uint8_t*& body, uint32_t size) {
    try {
        pending_ = std::make_unique<PixelBuffer>(size);
    } catch (const std::bad_alloc&) {
        pending_.reset();
        return 1;  // declined: the chunk is skipped
    }
    body = pending_->Data();
    return 0;
}

void FontActor::ChunkComplete(uint8_t* body, uint32_t size, const ChunkInfo& info) {
    // Takes nothing but the buffer that BeginChunk handed out, matched by address and size.
    if (pending_ == nullptr || pending_->Data() != body || pending_->Size() != size) return;
    DataReader reader(body, size, info.order_code);
    int16_t code = 0;
    int16_t spacing = 0;
    int16_t baseline = 0;
    reader.ReadInt16(code).ReadInt16(spacing).ReadInt16(baseline);
    PictureHeader header;
    if (!ReadPictureHeader(reader, header)) {
        pending_.reset();
        return;
    }
    // The buffer moves on with this call, so pending_ is empty afterwards and EndChunk has nothing
    // left to free.
    std::unique_ptr<MemoryBitmap> picture = MakePictureBitmap(header, std::move(pending_), false);
    if (picture != nullptr) AddGlyph(static_cast<uint16_t>(code), spacing, baseline, std::move(picture));
}

void FontActor::EndChunk(uint8_t*, uint32_t) { pending_.reset(); }

void FontActor::AddGlyph(uint16_t code, int16_t spacing, int16_t baseline, std::unique_ptr<Bitmap> bitmap) {
    const int32_t width = bitmap != nullptr ? bitmap->Width() : 0;
    const int32_t height = bitmap != nullptr ? bitmap->Height() : 0;
    sum_of_widths_ += static_cast<uint32_t>(width);
    sum_of_heights_ += static_cast<uint32_t>(height);
    const int32_t above = baseline != 0 ? baseline : height;
    // For a height of 12, baseline 9 gives 9 rows above and 3 below, baseline 0 gives 12 and 0,
    // and baseline 15 gives 15 and 0.
    const int32_t below = baseline > 0 && baseline < height ? height - baseline : 0;
    // Line metrics are 16-bit; a picture may be taller.
    ascent_ = SaturatingToShort(std::max<int32_t>(ascent_, above));
    descent_ = SaturatingToShort(std::max<int32_t>(descent_, below));
    // The size before the push is the new glyph's index. An entry already there stays, so a
    // repeated code still finds its first glyph.
    first_of_code_.try_emplace(code, glyphs_.size());
    glyphs_.push_back(Glyph{code, spacing, baseline, std::move(bitmap)});
}

const Glyph* FontActor::FindGlyph(uint16_t code) const {
    const auto found = first_of_code_.find(code);
    // The pointer can go stale once AddGlyph makes the vector grow.
    return found != first_of_code_.end() ? &glyphs_[found->second] : nullptr;
}

}  // namespace vardo
