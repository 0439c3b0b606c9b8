#pragma once
// A disk image (type 29): a long picture made of cells laid side by side in
// a horizontal or vertical strip, each cell's picture in a stream of its
// own. A script (or a camera, through its stage) names an area; the actor
// loads every cell that meets it, one per clock tick, into a small cache of
// slots, evicting the least recently used cells outside the area, and posts
// 40 when the area is complete or 41 when nothing more can be loaded. It
// draws nothing while a cell visible in the context is missing. It can
// also have the stream file cache copy its cells' streams to disk, one
// after another. It takes no mouse or key input.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/actors/media/channel_claims.h"
#include "engine/actors/stage/visual_actor.h"
#include "engine/devices/pictures/bitmap.h"
#include "engine/runtime/events/clock.h"
#include "engine/runtime/streams/chunk_handler.h"
#include "engine/runtime/streams/feed_listener.h"
#include "engine/runtime/title/device_channels.h"

namespace vardo {

class StreamFeed;

class DiskImageActor final : public VisualActor,
                             public ChunkHandler,
                             public ChannelHolder,
                             public ClockClient,
                             public FeedListener {
public:
    static constexpr uint16_t kTypeId = 29;

    // Parameters.
    static constexpr uint16_t kStreamIdParameter = 26;
    static constexpr uint16_t kChunkIdParameter = 27;
    static constexpr uint16_t kVisibleParameter = 31;
    static constexpr uint16_t kKeptFlagParameter = 32;
    static constexpr uint16_t kIgnoredFlagParameter = 33;
    static constexpr uint16_t kDecompressParameter = 50;
    static constexpr uint16_t kIgnoredInstallParameter = 55;
    static constexpr uint16_t kOpacityParameter = 1500;
    static constexpr uint16_t kCellCountParameter = 1908;
    static constexpr uint16_t kCellPitchParameter = 1909;
    static constexpr uint16_t kOrientationParameter = 1910;
    static constexpr uint16_t kSlotCountParameter = 1911;
    static constexpr uint16_t kCellParameter = 1912;
    static constexpr uint16_t kIgnoredRectParameter = 1913;

    // Script methods.
    static constexpr uint16_t kShowMethod = 202;
    static constexpr uint16_t kHideMethod = 203;
    static constexpr uint16_t kSetOpacityMethod = 241;
    static constexpr uint16_t kRequestCopyMethod = 275;
    static constexpr uint16_t kCopyAvailableMethod = 276;
    static constexpr uint16_t kLoadAreaMethod = 358;
    static constexpr uint16_t kFreeCacheMethod = 359;
    static constexpr uint16_t kResetMethod = 360;
    static constexpr uint16_t kIsLoadingMethod = 361;
    static constexpr uint16_t kIsAreaLoadedMethod = 362;

    // Actor events.
    static constexpr uint32_t kAreaLoaded = 40;
    static constexpr uint32_t kAreaIncomplete = 41;

    static constexpr int kFeedChannel = 1;
    static constexpr uint32_t kFeedBlockSize = 32768;
    static constexpr uint16_t kDefaultPitch = 640;

    // A cell's state: one of these, or the slot holding its picture.
    static constexpr int16_t kNotLoaded = -1;
    static constexpr int16_t kWanted = -2;

    struct Cell {
        int16_t state = kNotLoaded;
        Rect rect;  // in the parent stage's coordinates
        uint16_t stream_id = 0;
        int32_t size = 0;  // bytes of its picture data, from its record
        bool copied = false;  // its stream id is a copy on disk
    };

    DiskImageActor(uint16_t id, LoadedContext* context);
    // Leaves its stage (its area is redrawn), closes the feed and frees the cache.
    ~DiskImageActor() override;

    void HandleMethod(uint16_t method_id, ScriptValue& result, uint16_t argument_count,
                      const ScriptValue* arguments) override;
    uint16_t TypeId() const override { return kTypeId; }
    void ReadParameter(DataReader& reader, uint16_t parameter_id) override;
    // Joins the stage, and closes any feed left open.
    void Activate() override;
    void HandleEvent(const ActorEvent& event) override;

    bool IsVisible() const override { return visible_ != 0 && opacity_ != 0.0; }
    void Draw(DrawContext& context, bool all) override;
    // The spatial update, then the cells laid out again from the new origin.
    void UpdateBounds(int copy) override;
    bool IsReadyToDraw(DrawContext& context) override { return IsVisibleAreaLoaded(context); }
    bool IsAreaReady(const Rect& rect) override { return IsAreaLoaded(rect); }
    void PrepareArea(const Rect& rect, int notify) override { LoadArea(rect, notify != 0); }
    bool IsPreparing() const override { return loading_; }

    // The cell pictures: each body goes into the load buffer; a picture
    // that passes the checks is copied (or decoded) into a cache slot.
    // While a cell's feed runs, only that cell's picture is taken, and the
    // feed reads on until it comes.
    int BeginChunk(uint8_t*& body, uint32_t size) override;
    void ChunkComplete(uint8_t* body, uint32_t size, const ChunkInfo& info) override;
    void EndChunk(uint8_t* body, uint32_t size) override;
    // Gives channel 1 up: the feed closes and the load ends as when nothing
    // more can be loaded.
    int YieldChannel(int channel) override;
    // One cell per tick.
    void TimerExpired(const TimerNotice& notice) override;
    // The cell's feed reached its end: a cell that got no picture from it
    // is given up.
    void StreamOpened(uint16_t, uint32_t, uint32_t) override {}
    void BlockStarted(uint16_t, uint32_t) override {}
    void StreamEnded(uint16_t stream_id) override;
    void StreamClosed(uint16_t) override {}

    // No cell that is not loaded meets the rectangle.
    bool IsAreaLoaded(const Rect& rect) const;
    // No cell that is not loaded is visible in the context.
    bool IsVisibleAreaLoaded(DrawContext& context) const;
    // Starts loading the cells that meet the rectangle (within the bounds);
    // 40 at once when they are all there and `post_events`.
    void LoadArea(const Rect& rect, bool post_events);
    // Ends the load under way, without an event.
    void Reset();
    // Reset, then every slot and the load buffer go; every cell is not loaded.
    void FreeCache();
    // Clamped into [0, 1]; a change invalidates.
    void SetOpacity(double opacity);

    const std::vector<Cell>& Cells() const { return cells_; }
    uint16_t CellCount() const { return cell_count_; }
    uint16_t CellPitch() const { return pitch_; }
    bool IsVertical() const { return vertical_ != 0; }
    uint16_t SlotCount() const { return slot_count_; }
    int SlotsUsed() const;
    // The cell a slot holds, -1 when free or when the cache is not made.
    int SlotCell(int slot) const;
    size_t SlotBufferSize() const { return slot_buffer_size_; }
    bool IsLoading() const { return loading_; }
    bool IsFeedOpen() const { return feed_ != nullptr; }
    bool IsHandlerRegistered() const { return handler_registered_; }
    // The area being loaded, where the strip lies now.
    Rect Area() const;
    double Opacity() const { return opacity_; }
    bool IsShown() const { return visible_ != 0; }
    uint8_t KeptFlag() const { return kept_flag_; }
    uint16_t StreamId() const { return stream_id_; }
    uint16_t NextCellToCopy() const { return next_copy_; }

private:
    struct Slot {
        int16_t cell = kNotLoaded;
        MemoryBitmap bitmap;  // over the buffer, not owning it
        std::unique_ptr<PixelBuffer> buffer;
        double last_use = 0.0;
    };

    void ReadCellRecord(int16_t index, uint16_t stream_id, int32_t size);
    void SetCellCount(uint16_t count);
    void GrowSlotBufferSize(int64_t size);
    // The origin of the cell at the index along the strip from `start`.
    Point CellOrigin(int index, Point start) const;
    // The requested rectangle's extent across the strip.
    int32_t CrossExtent() const;
    bool IsCellIndex(int index) const { return index >= 0 && static_cast<size_t>(index) < cells_.size(); }
    size_t SlotCapacity() const { return cache_made_ ? slots_.size() : slot_count_; }

    void LoadCell(int index);
    // The cell in hand is done with (its picture came or the feed ended):
    // 40 and the end when the area is complete, else the next tick.
    void FinishCell();
    // Nothing more can be loaded: 41 when posting.
    void StopLoad();
    void ArmTimer();
    void CloseFeed();
    void RegisterHandler();
    void UnregisterHandler();
    // A free slot, freeing the least recently used one when none is; -1 without slots.
    int TakeSlot();
    void ReleaseSlot(int slot);
    // False when the memory cannot be had.
    bool EnsureSlotBuffer(Slot& slot, size_t size);
    void RequestCellCopy();
    void PostEvent(uint32_t event_id);

    std::vector<Cell> cells_;
    bool cells_made_ = false;
    std::vector<Slot> slots_;
    bool cache_made_ = false;
    std::unique_ptr<PixelBuffer> load_buffer_;
    double opacity_ = 1.0;
    uint8_t kept_flag_ = 1;
    int32_t visible_ = 1;
    int32_t decompress_ = 0;
    bool handler_registered_ = false;
    StreamFeed* feed_ = nullptr;
    ChannelClaims channels_{*this};
    uint16_t stream_id_ = 0;
    uint16_t cell_count_ = 0;
    int32_t vertical_ = 0;
    uint16_t slot_count_ = 0;
    uint16_t pitch_ = kDefaultPitch;
    bool loading_ = false;
    bool post_events_ = false;
    Rect area_;  // from the strip's origin
    TimerBinding timer_{this, 0, 0};
    uint16_t next_copy_ = 0;
    size_t slot_buffer_size_ = 0;
    int16_t cell_being_loaded_ = kNotLoaded;
};

}  // namespace vardo
