/*
 * Turns arriving chunks into images and timed items, and keeps the items' shown flags and the
 * images' bitmaps in step with the movie time. A chunk passes through BeginChunk, ChunkComplete
 * and EndChunk; an image record takes over the chunk's buffer, while an item record is parsed and
 * its buffer dropped. Items point straight at images, so the user counts must be right before an
 * image is erased. Update, Advance and the readers share next_change_, the earliest time at which
 * a pass over the items is needed. Draw and GetBounds only look at items that Update has marked
 * shown.
 */
#include "engine/actors/media/movie_frame_track.h"

#include <algorithm>

#include "engine/actors/stage/stage_actor.h"
#include "engine/devices/pictures/blit.h"
#include "engine/runtime/io/typed_stream.h"

namespace vardo {

namespace {

Rect ImageRect(int32_t x, int32_t y, const MovieFrameTrack::FrameImage& image, Point origin) {
    return Rect(WrappingSum(x, origin.x), WrappingSum(y, origin.y), image.Width(), image.Height());
}

// What the item covers: its picture and its mask, which a masked draw shows
// beyond the picture.
Rect ItemArea(const MovieFrameTrack::FrameItem& item, Point origin) {
    Rect area;
    if (item.image != nullptr) area.Unite(ImageRect(item.x, item.y, *item.image, origin));
    if (item.mask != nullptr) {
        // The mask's place is relative to the item, not to the movie: with x 10, mask_x 5 and an
        // origin x of 100, the picture starts at 110 and the mask at 115.
        area.Unite(ImageRect(WrappingSum(item.x, item.mask_x), WrappingSum(item.y, item.mask_y), *item.mask, origin));
    }
    return area;
}

}  // namespace

MovieFrameTrack::MovieFrameTrack(Owner& owner) : owner_(owner) {}

MovieFrameTrack::~MovieFrameTrack() = default;

// ---- Chunks ----

int MovieFrameTrack::BeginChunk(uint8_t*& body, uint32_t size) {
    // The track owns the buffer and lends out its address. A failed allocation returns 1 and
    // leaves body untouched.
    pending_ = AllocateChunkBody(size);
    if (pending_ == nullptr) return 1;
    body = pending_->Data();
    return 0;
}

void MovieFrameTrack::ChunkComplete(uint8_t* body, uint32_t size, const ChunkInfo& info) {
    // Only the buffer lent by the last BeginChunk is accepted, and no more bytes than it holds,
    // because ReadImage may take ownership of pending_ as this very body.
    if (pending_ == nullptr || pending_->Data() != body || pending_->Size() < size) return;
    DataReader reader(body, size, info.order_code);
    int16_t record = 0;
    reader.ReadInt16(record);
    if (reader.HasError()) return;
    if (record == kImageRecord) ReadImage(reader, size);
    if (record == kItemsRecord) ReadItems(reader);
}

// After an image record pending_ is already empty, since ReadImage moved it out, so this frees
// only bodies that nobody kept.
void MovieFrameTrack::EndChunk(uint8_t*, uint32_t) { pending_.reset(); }

void MovieFrameTrack::ReadImage(DataReader& reader, uint32_t size) {
    auto image = std::make_unique<FrameImage>();
    if (!ReadPictureHeader(reader, image->header)) return;
    reader.ReadInt32(image->id).ReadInt32(image->expiry);
    // The record is kept beside the body, whose pixels must hold the picture.
    if (reader.HasError() || !IsAcceptablePicture(image->header, size)) return;
    // Moving the pointer leaves the bytes where they are. The header was read out above, but the
    // pixels are needed again each time Decode runs.
    image->body = std::move(pending_);
    images_.push_back(std::move(image));
}

void MovieFrameTrack::ReadItems(DataReader& reader) {
    int16_t count = 0;
    reader.ReadInt16(count);
    // A zero or negative count adds nothing. When the data ends early, the items read before the
    // error stay and the incomplete one is discarded.
    for (int16_t i = 0; i < count && !reader.HasError(); ++i) {
        auto item = std::make_unique<FrameItem>();
        int32_t start = 0;
        int32_t end = 0;
        int32_t image_id = 0;
        int32_t mask_id = 0;
        uint8_t held = 0;
        reader.ReadInt32(item->layer).ReadInt16(item->kind).ReadInt32(start).ReadInt32(end);
        reader.ReadInt16(item->x).ReadInt16(item->y).ReadUInt16(item->z).ReadUInt16(item->mask_x).ReadUInt16(item->mask_y);
        reader.ReadInt32(image_id).ReadInt32(mask_id).ReadByte(held);
        if (reader.HasError()) return;
        // A layer the movie doesn't have falls back to 0, the movie itself.
        if (item->layer != 0 && !owner_.HasLayer(item->layer)) item->layer = 0;
        item->start = start;
        item->end = end;
        item->held = held != 0;
        // The id is resolved once, here. An item that arrives before its image keeps a null
        // pointer and isn't bound later, so the image chunk has to come first.
        item->image = FindImage(image_id);
        item->mask = mask_id != 0 ? FindImage(mask_id) : nullptr;
        // The count keeps the raw pointers valid: an image is erased only at zero users. An image
        // serving as both picture and mask counts twice here and is released twice in DropItem.
        if (item->image != nullptr) ++item->image->users;
        if (item->mask != nullptr) ++item->mask->users;
        NoteChange(item->start);
        last_end_ = std::max(last_end_, item->end);
        const uint16_t z = item->z;
        // The search finds the first item with a greater z, so equal z keeps arrival order. Adding
        // z 3 to 1, 3, 3, 5 puts it just before the 5, in front of the older threes.
        const auto after_equals =
            std::upper_bound(items_.begin(), items_.end(), z, [](uint16_t value, const auto& other) { return value < other->z; });
        items_.insert(after_equals, std::move(item));
    }
}

MovieFrameTrack::FrameImage* MovieFrameTrack::FindImage(int32_t id) const {
    // Searched from the back, so when an id has arrived twice, new items get the later image while
    // older items keep the one they were bound to.
    for (auto it = images_.rbegin(); it != images_.rend(); ++it) {
        if ((*it)->id == id) return it->get();
    }
    return nullptr;
}

// Keeps the earliest time noted: with 500 pending, noting 300 gives 300 and noting 800 changes
// nothing. An empty value takes the time as it is.
void MovieFrameTrack::NoteChange(int64_t t) { next_change_ = next_change_ ? std::min(*next_change_, t) : t; }

// ---- The shown set ----

bool MovieFrameTrack::SetShown(FrameItem& item, bool shown) {
    // Leaving early on an unchanged flag keeps shown_count_ exact and avoids needless
    // invalidation. The flag must be set before RefreshBounds, because GetBounds counts only shown
    // items.
    if (item.shown == shown) return false;
    item.shown = shown;
    shown_count_ += shown ? 1 : -1;
    owner_.RefreshBounds();
    const Rect area = ItemArea(item, owner_.Origin());
    if (area.IsEmpty()) return true;
    if (StageActor* stage = owner_.LayerStage(item.layer)) stage->InvalidateRect(area);
    return true;
}

// Does the bookkeeping only, without invalidating the stage, so callers hide a shown item through
// SetShown first. The users are released before the erase, which destroys the item that the
// reference names.
void MovieFrameTrack::DropItem(size_t index) {
    const FrameItem& item = *items_[index];
    if (item.shown) --shown_count_;
    if (item.image != nullptr) --item.image->users;
    if (item.mask != nullptr) --item.mask->users;
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
}

void MovieFrameTrack::DropImage(size_t index) { images_.erase(images_.begin() + static_cast<std::ptrdiff_t>(index)); }

bool MovieFrameTrack::FreeBitmaps(FrameImage& image) {
    const bool had = image.decoded != nullptr || image.raw_copy != nullptr;
    image.decoded.reset();
    image.raw_copy.reset();
    return had;
}

void MovieFrameTrack::Decode(FrameImage& image) {
    const PictureHeader& header = image.header;
    // The bitmap reads its pixels from body, so body must outlive it. FrameImage declares body
    // ahead of decoded, and members are destroyed in reverse order.
    const BitmapInfo info{header.size.width, header.size.height, header.type, header.stride, nullptr};
    // A view of the body: the image keeps the bytes.
    image.decoded = std::make_unique<MemoryBitmap>(
        info, std::make_unique<MemoryBlockView>(image.body->Data(), image.body->Size()), false,
        static_cast<uint16_t>(header.header_length));
}

bool MovieFrameTrack::Update(int64_t t) {
    if (!next_change_ || t < *next_change_) return false;
    // The pass rebuilds the next change from nothing: waiting items note their start, shown ones
    // their end. If none does either, it stays empty and later calls return at once until
    // something new is noted.
    next_change_.reset();
    for (const auto& image : images_) image->in_use = false;
    // An item shown or hidden changes the picture even when no image had to
    // be decoded or freed for it: the stage's area is redrawn.
    bool changed = false;
    // Runs backward so that erasing item i shifts only items already visited.
    for (size_t i = items_.size(); i-- > 0;) {
        FrameItem& item = *items_[i];
        if (t >= item.end) {
            changed = SetShown(item, false) || changed;
            // A held item past its end is hidden but kept, with its images still counted, so a
            // later pass at an earlier time can show it again.
            if (!item.held) DropItem(i);
        } else if (t < item.start) {
            changed = SetShown(item, false) || changed;
            NoteChange(item.start);
        } else {
            NoteChange(item.end);
            changed = SetShown(item, true) || changed;
            if (item.image != nullptr) item.image->in_use = true;
            if (item.mask != nullptr) item.mask->in_use = true;
        }
    }
    // This loop must follow the item loop, which sets in_use and lowers the user counts by
    // dropping items. An expiry doesn't schedule a pass by itself; the image goes at the first
    // pass that finds it expired, unused and unnamed.
    for (size_t i = images_.size(); i-- > 0;) {
        FrameImage& image = *images_[i];
        if (!image.in_use) {
            changed = FreeBitmaps(image) || changed;
            if (image.expiry != 0 && t >= image.expiry && image.users == 0) DropImage(i);
        } else if (image.decoded == nullptr) {
            Decode(image);
            changed = true;
        }
    }
    return changed;
}

void MovieFrameTrack::Advance(int64_t t) {
    if (!next_change_ || t < *next_change_) return;
    next_change_.reset();
    for (size_t i = items_.size(); i-- > 0;) {
        const FrameItem& item = *items_[i];
        if (t < item.end) {
            // Notes the start even if it has passed, which makes the next Update run. For an item
            // from 1000 to 3000, Advance(2000) leaves 1000 pending, so Update(2000) gets through
            // and shows it.
            NoteChange(item.start);
        } else if (!item.shown && !item.held) {
            DropItem(i);
        }
    }
    for (size_t i = images_.size(); i-- > 0;) {
        const FrameImage& image = *images_[i];
        if (!image.in_use && image.expiry != 0 && t >= image.expiry && image.users == 0) DropImage(i);
    }
}

void MovieFrameTrack::Reset() {
    // Zero lets the next Update at any time from 0 on do a full pass, which the held items left
    // here need.
    next_change_ = 0;
    last_end_ = 0;
    for (size_t i = items_.size(); i-- > 0;) {
        FrameItem& item = *items_[i];
        if (item.held) continue;
        // Hiding comes before dropping, because the area to invalidate is computed from the item
        // and its images.
        SetShown(item, false);
        DropItem(i);
    }
    for (size_t i = images_.size(); i-- > 0;) {
        if (images_[i]->expiry != 0 && images_[i]->users == 0) DropImage(i);
    }
}

void MovieFrameTrack::RecomputeBounds() {
    next_change_ = 0;
    last_end_ = 0;
    // Held items that outlived a Reset count towards the last end again here.
    for (const auto& item : items_) last_end_ = std::max(last_end_, item->end);
}

// ---- Drawing ----

const Bitmap* MovieFrameTrack::RawMask(FrameImage& mask) {
    if (mask.decoded == nullptr) return nullptr;
    if (mask.decoded->Type() == BitmapType::kRaw) return mask.decoded.get();
    // The converted copy is made at the first draw that needs it and reused until FreeBitmaps
    // drops it, when the image is no longer in use.
    if (mask.raw_copy == nullptr) {
        const int32_t stride = RowStride(mask.Width());
        const size_t bytes = static_cast<size_t>(stride) * static_cast<size_t>(mask.Height());
        // A copy above the limit isn't made; Draw then skips the item.
        if (bytes > kMaxRawCopyBytes) return nullptr;
        const BitmapInfo info{mask.Width(), mask.Height(), BitmapType::kRaw, static_cast<int16_t>(stride), nullptr};
        auto copy = std::make_unique<MemoryBitmap>(info, std::make_unique<PixelBuffer>(bytes, 0));
        DrawBitmap(Point(), *mask.decoded, 1.0, nullptr, copy.get());
        mask.raw_copy = std::move(copy);
    }
    return mask.raw_copy.get();
}

void MovieFrameTrack::Draw(DrawContext& context, double opacity, Point origin, int32_t layer) {
    // Ascending z means later items paint over earlier ones. An item whose picture isn't decoded
    // is passed over.
    for (const auto& owned : items_) {
        FrameItem& item = *owned;
        if (!item.shown || item.layer != layer || item.image == nullptr || item.image->decoded == nullptr) continue;
        const Point position(WrappingSum(item.x, origin.x), WrappingSum(item.y, origin.y));
        const Bitmap& picture = *item.image->decoded;
        if (item.kind == kPlain) {
            DrawBitmap(position, picture, opacity, &context, nullptr);
            continue;
        }
        // Masked kinds without a mask, and unknown kinds, draw nothing.
        if (item.mask == nullptr || (item.kind != kMasked && item.kind != kMaskedThroughRawCopy)) continue;
        // The mask is the base, at its offset; the item's picture lies over it.
        const Bitmap* base = item.kind == kMasked ? item.mask->decoded.get() : RawMask(*item.mask);
        if (base == nullptr) continue;
        DrawBitmapMasked(position, Point(item.mask_x, item.mask_y), *base, picture, opacity, &context, nullptr);
    }
}

Rect MovieFrameTrack::GetBounds(Point origin) const {
    Rect bounds;
    for (const auto& item : items_) {
        if (item->shown) bounds.Unite(ItemArea(*item, origin));
    }
    return bounds;
}

}  // namespace vardo
