#pragma once
// The pictures of a stream movie as timed items. Images arrive as chunks
// (record 1705) and stay until they expire; items (record 1706) say which
// image is shown where, from which movie time to which, in which z order
// (higher in front), on which of the movie's layers and through which mask.
// At every idle pass the movie brings the shown set up to its clock
// (Update): the images that became needed are decoded, those no longer
// needed freed, and the area of every item shown or hidden is invalidated
// in its layer's stage. Drawing the movie, or one of its layers, draws the
// shown items of that layer.
//
// An image stays while any item names it, whatever its expiry: the items
// that name an image are counted, and dropping an item lets its images go.
// Movie times are milliseconds.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/devices/pictures/bitmap.h"
#include "engine/devices/pictures/picture_header.h"
#include "engine/runtime/core/geometry.h"
#include "engine/runtime/streams/chunk_handler.h"

namespace vardo {

class DrawContext;
class StageActor;

class MovieFrameTrack final : public ChunkHandler {
public:
    static constexpr int16_t kImageRecord = 1705;
    static constexpr int16_t kItemsRecord = 1706;

    enum DrawKind : int16_t { kPlain = 1, kMasked = 2, kMaskedThroughRawCopy = 3 };

    // What the track asks of its movie.
    class Owner {
    public:
        virtual ~Owner() = default;
        virtual bool HasLayer(int32_t key) const = 0;
        // The stage of the layer (0 is the movie itself); none without one.
        virtual StageActor* LayerStage(int32_t key) = 0;
        // The movie's position in its stage.
        virtual Point Origin() const = 0;
        // The shown set changed: the movie brings its bounds up to date.
        virtual void RefreshBounds() = 0;
    };

    struct FrameImage {
        std::unique_ptr<PixelBuffer> body;  // the chunk's body: header, then pixels
        PictureHeader header;
        int32_t id = 0;
        int32_t expiry = 0;  // ms; 0: never expires
        std::unique_ptr<Bitmap> decoded;
        std::unique_ptr<Bitmap> raw_copy;
        bool in_use = false;
        int32_t users = 0;  // items that name it, as image or mask

        int32_t Width() const { return header.size.width; }
        int32_t Height() const { return header.size.height; }
    };

    struct FrameItem {
        int32_t layer = 0;
        int16_t kind = kPlain;
        int64_t start = 0;  // shown while start <= t < end
        int64_t end = 0;
        int16_t x = 0;
        int16_t y = 0;
        uint16_t z = 0;
        uint16_t mask_x = 0;
        uint16_t mask_y = 0;
        FrameImage* image = nullptr;
        FrameImage* mask = nullptr;
        bool held = false;
        bool shown = false;
    };

    explicit MovieFrameTrack(Owner& owner);
    ~MovieFrameTrack() override;

    int BeginChunk(uint8_t*& body, uint32_t size) override;
    void ChunkComplete(uint8_t* body, uint32_t size, const ChunkInfo& info) override;
    void EndChunk(uint8_t* body, uint32_t size) override;

    // Brings the shown set up to the movie time; true when an item was shown
    // or hidden, or an image decoded or freed. Nothing happens before the
    // next change.
    bool Update(int64_t t);
    // A late movie: drops what has expired at t, without showing, hiding or
    // drawing anything.
    void Advance(int64_t t);
    // A stop: every item that is not held goes (erased when shown), and
    // every image that expires, unless an item still names it.
    void Reset();
    // The next update looks at every item again; the last end is measured.
    void RecomputeBounds();

    // The shown items of the layer, lowest z first, at their places moved
    // by the origin.
    void Draw(DrawContext& context, double opacity, Point origin, int32_t layer);
    // The shown items' rectangles and those of their masks, moved by the origin.
    Rect GetBounds(Point origin) const;

    bool ShowsSomething() const { return shown_count_ > 0; }
    // None when nothing is pending.
    std::optional<int64_t> NextChange() const { return next_change_; }
    int64_t LastEnd() const { return last_end_; }
    const std::vector<std::unique_ptr<FrameImage>>& Images() const { return images_; }
    const std::vector<std::unique_ptr<FrameItem>>& Items() const { return items_; }

private:
    void ReadImage(DataReader& reader, uint32_t size);
    void ReadItems(DataReader& reader);
    // The newest arrived image of the id; none when none has arrived.
    FrameImage* FindImage(int32_t id) const;
    // Whether the item's shown flag changed.
    bool SetShown(FrameItem& item, bool shown);
    // The item leaves the items; its images lose a user.
    void DropItem(size_t index);
    void DropImage(size_t index);
    // Frees the image's bitmaps; whether it had any.
    static bool FreeBitmaps(FrameImage& image);
    static void Decode(FrameImage& image);
    // The mask a kind-3 item draws through: the mask's raw copy unless it is raw.
    static const Bitmap* RawMask(FrameImage& mask);
    void NoteChange(int64_t t);

    Owner& owner_;
    std::unique_ptr<PixelBuffer> pending_;
    std::optional<int64_t> next_change_ = 0;
    std::vector<std::unique_ptr<FrameImage>> images_;  // in arrival order
    std::vector<std::unique_ptr<FrameItem>> items_;    // ascending z, arrival order within a z
    int32_t shown_count_ = 0;
    int64_t last_end_ = 0;
};

}  // namespace vardo
