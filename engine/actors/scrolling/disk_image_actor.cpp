/*
 * Builds a strip of cells from parameter records, loads the ones an area needs and draws them from
 * a small cache. LoadArea marks cells as wanted and arms a zero timer; each tick frees a slot if
 * the cache is full, picks the first wanted cell and opens a feed on its stream. The chunk
 * callbacks put the picture into a slot, and the end of the chunk or of the stream closes the feed
 * and either posts completion or arms the next tick. A cell's state and a slot's cell point at
 * each other, and the two must change together. The count, pitch and orientation have to be read
 * before the cell records, which take their layout from them.
 */
#include "engine/actors/scrolling/disk_image_actor.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <span>

#include "engine/actors/stage/method_arguments.h"
#include "engine/actors/stage/opacity.h"
#include "engine/devices/pictures/blit.h"
#include "engine/devices/pictures/draw_context.h"
#include "engine/devices/pictures/picture_header.h"
#include "engine/devices/pictures/pixel_views.h"
#include "engine/devices/pictures/run_length.h"
#include "engine/runtime/events/event_loop.h"
#include "engine/runtime/io/typed_stream.h"
#include "engine/runtime/streams/audio_pump.h"
#include "engine/runtime/streams/stream_copy_service.h"
#include "engine/runtime/streams/stream_feed.h"
#include "engine/runtime/streams/stream_registry.h"
#include "engine/runtime/title/actor_event.h"
#include "platform/clock.h"

namespace vardo {

namespace {

// The last use of a slot, on the system clock.
double SystemNow() { return platform::SystemClock().NowSeconds(); }

// Parameter 50 makes room for a decoded cell and this much more.
constexpr int64_t kDecodedSlotMargin = 50;

}  // namespace

DiskImageActor::DiskImageActor(uint16_t id, LoadedContext* context) : VisualActor(id, context) {}

DiskImageActor::~DiskImageActor() {
    // While the cells still say what the actor covers.
    LeaveStage();
    CloseFeed();
    // Goes through Reset, which also takes a pending tick off the clock before the timer binding
    // is destroyed.
    FreeCache();
}

// ---- Parameters ----

void DiskImageActor::ReadParameter(DataReader& reader, uint16_t parameter_id) {
    switch (parameter_id) {
        case kStreamIdParameter:
        case kCellCountParameter:
        case kCellPitchParameter:
        case kSlotCountParameter: {
            int16_t value = 0;
            reader.ReadInt16(value);
            if (reader.HasError()) return;
            // The reader gives a signed value; its bits are taken as unsigned, so a stored -25536
            // counts as 40000.
            const auto number = static_cast<uint16_t>(value);
            if (parameter_id == kStreamIdParameter) stream_id_ = number;
            if (parameter_id == kCellCountParameter) SetCellCount(number != 0 ? number : 1);
            // Zero falls back to 640: a pitch of 0 would lay every cell on the same spot.
            if (parameter_id == kCellPitchParameter) pitch_ = number != 0 ? number : kDefaultPitch;
            if (parameter_id == kSlotCountParameter) slot_count_ = number != 0 ? number : 1;
            return;
        }
        case kChunkIdParameter: {
            FourCC id;
            reader.ReadFourCC(id);
            if (reader.HasError()) return;
            SetChunkId(id);
            // While no feed of the actor's own is open, ChunkComplete takes a picture for
            // whichever cell it names. The CloseFeed in Activate ends this registration, and
            // LoadCell registers again.
            RegisterHandler();
            return;
        }
        case kVisibleParameter:
        case kKeptFlagParameter:
        case kIgnoredFlagParameter:
        case kDecompressParameter:
        case kIgnoredInstallParameter:
        case kOrientationParameter: {
            uint8_t flag = 0;
            // The ignored parameters are read as well, so that the reader moves past their byte.
            reader.ReadByte(flag);
            if (reader.HasError()) return;
            if (parameter_id == kVisibleParameter) visible_ = flag != 0 ? 1 : 0;
            if (parameter_id == kKeptFlagParameter) kept_flag_ = flag;
            // Stored files rely on the sense: 1 lays the cells left to right.
            if (parameter_id == kOrientationParameter) vertical_ = flag == 1 ? 0 : 1;
            if (parameter_id == kDecompressParameter) {
                decompress_ = flag != 0 ? 1 : 0;
                if (flag == 1) {
                    slot_buffer_size_ = 0;
                    GrowSlotBufferSize(int64_t{RowStride(pitch_)} * CrossExtent() + kDecodedSlotMargin);
                }
            }
            return;
        }
        case kOpacityParameter: {
            double opacity = 1.0;
            reader.ReadDouble(opacity);
            if (!reader.HasError()) SetOpacity(opacity);
            return;
        }
        case kCellParameter: {
            int16_t index = 0;
            int16_t stream_id = 0;
            int32_t size = 0;
            reader.ReadInt16(index).ReadInt16(stream_id).ReadInt32(size);
            if (!reader.HasError()) ReadCellRecord(index, static_cast<uint16_t>(stream_id), size);
            return;
        }
        case kIgnoredRectParameter: {
            Rect ignored;
            reader.ReadRect(ignored);
            return;
        }
        default: VisualActor::ReadParameter(reader, parameter_id); return;
    }
}

// The first record makes the table at the count known by then. Without a count the table is empty
// and the record is refused; a count that comes later resizes the table through SetCellCount.
void DiskImageActor::ReadCellRecord(int16_t index, uint16_t stream_id, int32_t size) {
    if (!cells_made_) {
        cells_.assign(cell_count_, Cell{});
        cells_made_ = true;
        // Sizing starts afresh with the records: what parameter 50 set before the first one is
        // dropped.
        slot_buffer_size_ = 0;
    }
    // An index outside the strip refuses the record.
    if (!IsCellIndex(index)) return;
    Cell& cell = cells_[index];
    // A second record for a cell replaces the first, so the picture of the old stream must not
    // stay linked. The slot goes before the state is overwritten, because ReleaseSlot finds the
    // link through it.
    if (cell.state >= 0) ReleaseSlot(cell.state);
    cell.state = kNotLoaded;
    cell.stream_id = stream_id;
    cell.copied = false;
    cell.size = size;
    // The layout is provisional: UpdateBounds later moves only the origin, and the size holds
    // until ChunkComplete puts the picture's own in its place.
    const Rect& requested = RequestedRect();
    cell.rect = vertical_ != 0 ? Rect(CellOrigin(index, requested.Origin()), Size(requested.width, pitch_))
                               : Rect(CellOrigin(index, requested.Origin()), Size(pitch_, requested.height));
    // Room for the larger of a decoded cell (rows padded to 4 bytes) and the
    // record's data; a chunk that needs more grows its slot.
    if (decompress_ != 0) GrowSlotBufferSize(int64_t{RowStride(pitch_)} * CrossExtent());
    GrowSlotBufferSize(size);
}

void DiskImageActor::SetCellCount(uint16_t count) {
    cell_count_ = count;
    if (!cells_made_) return;
    // Cells read so far are kept; those past the new end let their slots go.
    for (size_t slot = 0; slot < slots_.size(); ++slot) {
        if (slots_[slot].cell >= count) ReleaseSlot(static_cast<int>(slot));
    }
    // A feed that is open stays open with no cell to fill: ChunkComplete passes over its pictures,
    // and the end of the stream leads through FinishCell to the next wanted cell.
    if (cell_being_loaded_ >= count) cell_being_loaded_ = kNotLoaded;
    cells_.resize(count);
    // A next_copy_ equal to the count means that no cell is left to copy, so it may not lie beyond
    // the new end.
    next_copy_ = std::min(next_copy_, count);
}

void DiskImageActor::GrowSlotBufferSize(int64_t size) {
    // A record can claim any size: the buffers made ahead stay within the
    // largest picture copy the engine makes.
    const int64_t bounded = std::clamp<int64_t>(size, 0, static_cast<int64_t>(kMaxRawCopyBytes));
    // A running maximum: with decoding off, records of 1000, 5000 and 3000 bytes leave 5000, as
    // long as the limit allows it. A negative size counts as 0.
    slot_buffer_size_ = std::max(slot_buffer_size_, static_cast<size_t>(bounded));
}

int32_t DiskImageActor::CrossExtent() const {
    return vertical_ != 0 ? RequestedRect().width : RequestedRect().height;
}

Point DiskImageActor::CellOrigin(int index, Point start) const {
    // The product is taken in 64 bits, since a pitch of 65535 passes the 32-bit range well before
    // the highest index. With a pitch of 640, cell 3 of a strip at (100, 50) starts at (2020, 50)
    // when horizontal and at (100, 1970) when vertical.
    const int64_t along = int64_t{pitch_} * index;
    return vertical_ != 0 ? Point(start.x, WrappingSum(start.y, along)) : Point(WrappingSum(start.x, along), start.y);
}

// ---- Methods ----

void DiskImageActor::HandleMethod(uint16_t method_id, ScriptValue& result, uint16_t argument_count,
                                  const ScriptValue* arguments) {
    // Before activation, methods do nothing and leave the result as it was.
    if (!IsActive()) return;
    const MethodArguments args(argument_count, arguments);
    const auto rect_argument = [&args](Point shift) {
        return Rect(WrappingSum(args.Integer(0), shift.x), WrappingSum(args.Integer(1), shift.y), args.Integer(2),
                    args.Integer(3));
    };
    switch (method_id) {
        case kShowMethod: ChangeShown(visible_, 1); return;
        case kHideMethod: ChangeShown(visible_, 0); return;
        case kSetOpacityMethod:
            if (args.Has(1)) SetOpacity(args.Number(0));
            return;
        case kRequestCopyMethod: RequestCellCopy(); return;
        case kCopyAvailableMethod: result.SetBool(Data().IsCopyAvailable() ? 1 : 0); return;
        // The script gives the area from the strip's own origin: with the strip at x 100, an
        // argument of 640 means 740 on the stage.
        case kLoadAreaMethod: LoadArea(rect_argument(Bounds().Origin()), true); return;
        case kFreeCacheMethod:
            visible_ = 0;
            Invalidate();
            FreeCache();
            return;
        case kResetMethod: Reset(); return;
        case kIsLoadingMethod: result.SetBool(loading_ ? 1 : 0); return;
        // Not shifted, unlike the area to load: these arguments are compared with the cells in
        // stage coordinates.
        case kIsAreaLoadedMethod: result.SetBool(IsAreaLoaded(rect_argument(Point())) ? 1 : 0); return;
        default: VisualActor::HandleMethod(method_id, result, argument_count, arguments); return;
    }
}

void DiskImageActor::SetOpacity(double opacity) { ChangeShown(opacity_, ClampedOpacity(opacity)); }

void DiskImageActor::Activate() {
    VisualActor::Activate();
    // Also unregisters the chunk handler and releases the channel, so the actor starts its active
    // life with none of the three in hand.
    CloseFeed();
}

// ---- Place and drawing ----

void DiskImageActor::UpdateBounds(int copy) {
    // The base class places Bounds() first; the cell rectangles, on which the area and visibility
    // tests rest, then follow it.
    VisualActor::UpdateBounds(copy);
    for (size_t i = 0; i < cells_.size(); ++i) {
        const Point origin = CellOrigin(static_cast<int>(i), Bounds().Origin());
        cells_[i].rect.x = origin.x;
        cells_[i].rect.y = origin.y;
    }
}

bool DiskImageActor::IsAreaLoaded(const Rect& rect) const {
    // A negative state covers both not loaded and wanted. A strip without cells, or a rectangle
    // that meets none, counts as loaded.
    return std::none_of(cells_.begin(), cells_.end(),
                        [&rect](const Cell& cell) { return cell.state < 0 && cell.rect.Intersects(rect); });
}

bool DiskImageActor::IsVisibleAreaLoaded(DrawContext& context) const {
    return std::none_of(cells_.begin(), cells_.end(),
                        [&context](const Cell& cell) { return cell.state < 0 && context.IsRectVisible(cell.rect); });
}

void DiskImageActor::Draw(DrawContext& context, bool) {
    // A strip with a hole in view shows nothing rather than the hole.
    if (!IsVisibleAreaLoaded(context)) return;
    // Being drawn counts as a use. The cells of one pass share one time, and among equal times
    // eviction takes the lowest slot.
    const double now = SystemNow();
    for (const Cell& cell : cells_) {
        if (cell.state < 0 || !context.IsRectVisible(cell.rect)) continue;
        Slot& slot = slots_[cell.state];
        slot.last_use = now;
        DrawBitmap(cell.rect.Origin(), slot.bitmap, opacity_, &context, nullptr);
    }
}

// ---- Loading an area ----

void DiskImageActor::LoadArea(const Rect& rect, bool post_events) {
    Rect area = rect;
    area.Intersect(Bounds());
    // An area that is already complete leaves a load under way as it stands, with its own area and
    // its own choice about events.
    if (IsAreaLoaded(area)) {
        if (post_events) PostEvent(kAreaLoaded);
        return;
    }
    for (Cell& cell : cells_) {
        // Cells marked by an earlier call stay marked, although the new area replaces the old one.
        // A cell that was given up is marked again here and so gets another try.
        if (cell.state == kNotLoaded && cell.rect.Intersects(area)) cell.state = kWanted;
    }
    loading_ = true;
    post_events_ = post_events;
    // Kept from the strip's origin: a stage tests and draws it at its wrap
    // copies, and the cells move with it.
    area_ = Rect(WrappingDifference(area.x, Bounds().x), WrappingDifference(area.y, Bounds().y), area.width,
                 area.height);
    ArmTimer();
}

void DiskImageActor::TimerExpired(const TimerNotice&) {
    // The cell in hand arms the next tick when it is done.
    if (!loading_ || feed_ != nullptr) return;
    const Rect area = Area();
    // Before the cache is made, the capacity is the slot count from the parameters. If none was
    // read it is 0, no victim is found and the load ends at once.
    if (static_cast<size_t>(SlotsUsed()) >= SlotCapacity()) {
        int victim = -1;
        for (size_t i = 0; i < slots_.size(); ++i) {
            const Slot& slot = slots_[i];
            // Free slots are passed over, and so are cells the area needs: evicting one of those
            // would undo the load's own work. Among the rest, last uses of 5.0, 2.0 and 9.0 make
            // the second slot the victim.
            if (!IsCellIndex(slot.cell) || cells_[slot.cell].rect.Intersects(area)) continue;
            if (victim < 0 || slot.last_use < slots_[victim].last_use) victim = static_cast<int>(i);
        }
        // The area needs more cells than there are slots. With 4 slots and an area that meets 6
        // cells, four are loaded, then the next tick ends here; the four stay in the cache and can
        // be drawn where no missing cell is visible.
        if (victim < 0) {
            StopLoad();
            return;
        }
        ReleaseSlot(victim);
    }
    const auto wanted =
        std::find_if(cells_.begin(), cells_.end(), [](const Cell& cell) { return cell.state == kWanted; });
    // The area is incomplete, yet nothing is marked: the cells still missing were given up by
    // FinishCell.
    if (wanted == cells_.end()) {
        StopLoad();
        return;
    }
    LoadCell(static_cast<int>(wanted - cells_.begin()));
}

void DiskImageActor::LoadCell(int index) {
    // Opening may seek the CD: the sound output is filled up first.
    PumpAudio(AudioPump::kEngineMilliseconds);
    // CloseFeed unregisters the handler after every cell, so each new feed needs it registered
    // again.
    RegisterHandler();
    StreamRegistry* registry = StreamRegistry::Instance();
    if (registry == nullptr || !channels_.Claim(kFeedChannel)) {
        // Scripts waiting for 40 or 41 are not left waiting.
        CloseFeed();
        StopLoad();
        return;
    }
    try {
        feed_ = registry->OpenFeed(cells_[index].stream_id, 0, kFeedBlockSize);
    } catch (...) {
        // The handler and the channel are given back and 41 goes out before the exception travels
        // on, so a failed open leaves no load half started.
        CloseFeed();
        StopLoad();
        throw;
    }
    feed_->Listeners().Subscribe(this);
    // Set before the feed starts, because ChunkComplete drops each picture that is not for this
    // cell.
    cell_being_loaded_ = static_cast<int16_t>(index);
    feed_->Start();
}

// Reached from EndChunk with the picture in its slot, or from StreamEnded, perhaps without it. In
// both cases the feed is closed, as a tick does nothing while one is open.
void DiskImageActor::FinishCell() {
    // A feed that ended without the cell's picture gives its cell up, so
    // the load moves on instead of reading it again at every tick.
    if (IsCellIndex(cell_being_loaded_) && cells_[cell_being_loaded_].state < 0) {
        cells_[cell_being_loaded_].state = kNotLoaded;
    }
    if (IsAreaLoaded(Area())) {
        // Posted before Reset, which clears the flag tested here.
        if (post_events_) PostEvent(kAreaLoaded);
        Reset();
        return;
    }
    ArmTimer();
    CloseFeed();
}

Rect DiskImageActor::Area() const {
    // Undoes the shift LoadArea made: an area at 740 on a strip at 100 is kept as 640, and when
    // the strip moves to -540 it is found at 100.
    return Rect(WrappingSum(area_.x, Bounds().x), WrappingSum(area_.y, Bounds().y), area_.width, area_.height);
}

// Leaves the feed to the caller and the wanted marks in place, so a later load also picks up the
// cells this one did not reach.
void DiskImageActor::StopLoad() {
    if (post_events_) PostEvent(kAreaIncomplete);
    loading_ = false;
}

void DiskImageActor::ArmTimer() {
    if (Clock* clock = Clock::Instance()) clock->AddTimer(&timer_, Time(0.0));
}

void DiskImageActor::Reset() {
    loading_ = false;
    post_events_ = false;
    area_ = Rect();
    CloseFeed();
    RemoveClockTimer(&timer_);
}

void DiskImageActor::FreeCache() {
    // The feed has to close first, since its chunks are read into the load buffer freed below.
    Reset();
    slots_.clear();
    // The capacity now comes from slot_count_ again and the next chunk makes new slots; this is
    // how a slot count changed after the cache was made takes effect.
    cache_made_ = false;
    // Clears the wanted marks too, which Reset alone does not.
    for (Cell& cell : cells_) cell.state = kNotLoaded;
    load_buffer_.reset();
}

// May be called with nothing open: each part checks for itself or has no feed to close, so error
// paths and Reset use it freely.
void DiskImageActor::CloseFeed() {
    UnregisterHandler();
    cell_being_loaded_ = kNotLoaded;
    if (feed_ != nullptr) {
        StreamFeed* feed = feed_;
        // Cleared before the calls below, so a StreamEnded that arrives during the close finds no
        // feed and does not run FinishCell.
        feed_ = nullptr;
        feed->Listeners().Unsubscribe(this);
        // The registry resumes the stream file cache by the stream the feed
        // was opened on.
        if (StreamRegistry* registry = StreamRegistry::Instance()) registry->CloseFeed(feed);
    }
    // Released even without a feed, because LoadCell claims the channel before it tries to open
    // one.
    channels_.Release(kFeedChannel);
}

void DiskImageActor::StreamEnded(uint16_t) {
    if (feed_ != nullptr) FinishCell();
}

int DiskImageActor::YieldChannel(int channel) {
    // Only an open feed ends the load. Between two cells CloseFeed has already released the
    // channel, and the load goes on at its next tick.
    if (channel == kFeedChannel && feed_ != nullptr) {
        CloseFeed();
        RemoveClockTimer(&timer_);
        StopLoad();
    }
    channels_.Release(channel);
    return 0;
}

void DiskImageActor::RegisterHandler() {
    // The flag keeps registering and unregistering paired, however often the callers ask.
    if (handler_registered_) return;
    RegisterChunkHandler(this);
    handler_registered_ = true;
}

void DiskImageActor::UnregisterHandler() {
    if (!handler_registered_) return;
    UnregisterChunkHandler(this);
    handler_registered_ = false;
}

// ---- The cache ----

int DiskImageActor::SlotsUsed() const {
    return static_cast<int>(
        std::count_if(slots_.begin(), slots_.end(), [](const Slot& slot) { return slot.cell >= 0; }));
}

int DiskImageActor::SlotCell(int slot) const {
    return slot >= 0 && static_cast<size_t>(slot) < slots_.size() ? slots_[slot].cell : kNotLoaded;
}

// During a load the tick has already made room, so a free slot is found. The oldest slot is taken
// only for pictures that come without a feed, and then even if its cell lies in the area.
int DiskImageActor::TakeSlot() {
    int oldest = -1;
    for (size_t i = 0; i < slots_.size(); ++i) {
        if (slots_[i].cell < 0) return static_cast<int>(i);
        if (oldest < 0 || slots_[i].last_use < slots_[oldest].last_use) oldest = static_cast<int>(i);
    }
    // No two cells ever share a slot: the oldest one's cell lets it go.
    if (oldest >= 0) ReleaseSlot(oldest);
    return oldest;
}

void DiskImageActor::ReleaseSlot(int slot) {
    Slot& freed = slots_[slot];
    // The cell is changed only if it still points back at this slot. The slot keeps its buffer,
    // which EnsureSlotBuffer reuses for the next picture.
    if (IsCellIndex(freed.cell) && cells_[freed.cell].state == slot) cells_[freed.cell].state = kNotLoaded;
    freed.cell = kNotLoaded;
}

bool DiskImageActor::EnsureSlotBuffer(Slot& slot, size_t size) {
    if (slot.buffer != nullptr && slot.buffer->Size() >= size) return true;
    try {
        // Made at least as large as the biggest size the records announced, so that later cells
        // seldom need a new one: with 5000 announced, a picture of 3000 bytes gets 5000, and one
        // of 6000 later replaces the buffer.
        slot.buffer = std::make_unique<PixelBuffer>(std::max({slot_buffer_size_, size, size_t{1}}));
    } catch (const std::bad_alloc&) {
        // The smaller old buffer goes too, so the caller must release the slot before anything
        // draws from it.
        slot.buffer.reset();
        return false;
    }
    return true;
}

// ---- The cell chunks ----

int DiskImageActor::BeginChunk(uint8_t*& body, uint32_t size) {
    // One load buffer serves all chunks and is replaced only when a larger body comes.
    if (load_buffer_ == nullptr || load_buffer_->Size() < size) {
        load_buffer_ = AllocateChunkBody(size);
        if (load_buffer_ == nullptr) return 1;
    }
    // The slots are made with the first chunk, so a strip that never loads anything holds none.
    if (!cache_made_) {
        slots_ = std::vector<Slot>(slot_count_);
        cache_made_ = true;
    }
    body = load_buffer_->Data();
    return 0;
}

void DiskImageActor::ChunkComplete(uint8_t* body, uint32_t size, const ChunkInfo& info) {
    // Accepts only the body that BeginChunk handed out, and no more bytes than it holds.
    if (load_buffer_ == nullptr || body != load_buffer_->Data() || size > load_buffer_->Size()) return;
    DataReader reader(body, size, info.order_code);
    int16_t index = 0;
    PictureHeader header;
    reader.ReadInt16(index);
    if (!ReadPictureHeader(reader, header) || !IsCellIndex(index) || !IsAcceptablePicture(header, size)) return;
    // A cell's feed reads its stream from the start: the pictures of the
    // cells before it in a stream they share are passed over, so they never
    // take a slot from a cell the area holds.
    if (feed_ != nullptr && index != cell_being_loaded_) return;
    const int32_t width = header.size.width;
    const int32_t height = header.size.height;
    // Only run-length pictures are decoded; any other type is stored as it came, even with
    // decompression on.
    const bool decode = decompress_ != 0 && header.type == BitmapType::kRunLength;
    const int32_t decoded_stride = RowStride(width);
    const size_t decoded_size = static_cast<size_t>(decoded_stride) * static_cast<size_t>(height);
    // The header alone decides the decoded size, so it is held to the copy limit before memory is
    // asked for.
    if (decode && decoded_size > kMaxRawCopyBytes) return;
    const size_t needed = decode ? decoded_size : size;

    Cell& cell = cells_[index];
    // A cell loaded again keeps its slot.
    const int slot_index = cell.state >= 0 ? cell.state : TakeSlot();
    if (slot_index < 0) return;
    Slot& slot = slots_[slot_index];
    if (!EnsureSlotBuffer(slot, needed)) {
        // If the cell was being loaded again, its old picture went with the buffer, so the link
        // between cell and slot must go as well.
        ReleaseSlot(slot_index);
        return;
    }
    uint8_t* const data = slot.buffer->Data();
    if (decode) {
        // A reused buffer still holds another cell's pixels. Cleared first, the pixels that the
        // codes skip come out as 0.
        std::memset(data, 0, slot.buffer->Size());
        const BitmapInfo coded{width, height, BitmapType::kRunLength, header.stride, nullptr};
        const std::span<const uint8_t> codes(body + header.header_length, size - header.header_length);
        DecodeRunLength(PixelTarget::Over(width, height, decoded_stride, std::span<uint8_t>(data, decoded_size)),
                        Point(0, 0), PictureSource::Over(coded, codes), Rect(0, 0, width, height));
        slot.bitmap.Assign(BitmapInfo{width, height, BitmapType::kRaw, static_cast<int16_t>(decoded_stride), nullptr},
                           slot.buffer.get(), false, 0, false);
    } else {
        // The whole body is kept, cell index and header included; the header length passed below
        // tells the bitmap where its data starts.
        std::memcpy(data, body, size);
        slot.bitmap.Assign(BitmapInfo{width, height, header.type, header.stride, nullptr}, slot.buffer.get(), false,
                           static_cast<uint16_t>(header.header_length), false);
    }
    // Both halves of the link are set only now that the bitmap is ready, so the returns above
    // never leave a cell pointing at a slot without its picture. EndChunk takes this state as the
    // sign of success.
    cell.state = static_cast<int16_t>(slot_index);
    slot.cell = index;
    // The picture's own size replaces the pitch: at a pitch of 640, a cell 3 that is 200 wide
    // covers 1920 to 2120 on a horizontal strip at x 0, and areas beyond that do not wait for it.
    cell.rect = Rect(CellOrigin(index, Bounds().Origin()), header.size);
    // Loading counts as a use, so a cell not yet drawn is not the first to be evicted.
    slot.last_use = SystemNow();
}

void DiskImageActor::EndChunk(uint8_t*, uint32_t) {
    // The feed reads on to the cell's own picture; its stream's end gives
    // the cell up.
    if (feed_ != nullptr && IsCellIndex(cell_being_loaded_) && cells_[cell_being_loaded_].state >= 0) FinishCell();
}

// ---- Copies to disk and events ----

void DiskImageActor::RequestCellCopy() {
    if (next_copy_ >= cells_.size()) return;
    // The cache posts the failure of a request it refuses; with no cache
    // nothing would, and a script waiting for the outcome would wait for ever.
    const bool refused = RequestData(cells_[next_copy_].stream_id);
    if (refused && CurrentStreamCopyService() == nullptr) PostEvent(kDataCopyFailedEvent);
}

void DiskImageActor::HandleEvent(const ActorEvent& event) {
    const auto event_id = static_cast<uint16_t>(event.EventId());
    switch (event_id) {
        case kDataCopyCompleteEvent: {
            const uint16_t source = Data().SourceStreamId();
            const uint16_t copy = Data().TakeCopyStreamId();
            if (next_copy_ < cells_.size()) {
                cells_[next_copy_].stream_id = copy;
                cells_[next_copy_].copied = true;
            }
            // The cache copies a source once and refuses it again: the cells
            // that share the stream share its copy.
            for (size_t i = next_copy_; i < cells_.size(); ++i) {
                // With streams 7, 9 and 7 and a copy of 7 numbered 50, the cells become 50, 9 and
                // 50. Once 9 is copied, the third cell is passed over and the strip is done.
                if (!cells_[i].copied && cells_[i].stream_id == source) {
                    cells_[i].stream_id = copy;
                    cells_[i].copied = true;
                }
            }
            ++next_copy_;
            while (next_copy_ < cells_.size() && cells_[next_copy_].copied) ++next_copy_;
            if (next_copy_ < cells_.size()) {
                // The request in hand would refuse the next one.
                Data().Reset();
                RequestCellCopy();
                // Scripts are not told of single cells: their handlers run for the completion that
                // leaves nothing to copy.
                return;
            }
            break;
        }
        // next_copy_ stays where it is, so a new request from the script tries the same cell
        // again.
        case kDataCopyFailedEvent: Data().Reset(); break;
        case kDataCopyStartedEvent:
            // Only the start of the first cell's copy reaches the scripts; the later ones belong
            // to the same request.
            if (next_copy_ != 0) return;
            break;
        default: break;
    }
    Handlers().Run(event_id, ScriptValue());
}

void DiskImageActor::PostEvent(uint32_t event_id) {
    if (EventLoop* loop = EventLoop::Instance()) loop->PostEvent(ActorEvent(Id(), Serial(), event_id));
}

}  // namespace vardo
