#pragma once
// The sprite movie actor (class 14): a mouse-sensitive picture that shows
// one cel of a cel table at a time, steps through named segments of the
// table at its frame rate on the engine clock, and reports the end of each
// segment as event 24 with the segment's id. Its cels arrive as chunks, one
// cel a chunk; sprites may share one cel table. The mouse meets it on the
// non-zero pixels of its current cel; otherwise it is a hotspot.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/actors/stage/hotspot_actor.h"
#include "engine/actors/media/shared_cel_table.h"
#include "engine/devices/pictures/bitmap.h"
#include "engine/runtime/events/clock.h"
#include "engine/runtime/streams/chunk_handler.h"

namespace vardo {

class SpriteMovieActor final : public HotspotActor, public ChunkHandler, public ClockClient {
public:
    static constexpr uint16_t kClassId = 14;

    // Parameters.
    static constexpr uint16_t kChunkIdParameter = 27;
    static constexpr uint16_t kShownParameter = 31;
    static constexpr uint16_t kKeptParameter = 32;
    static constexpr uint16_t kFrameRateParameter = 36;
    static constexpr uint16_t kDecompressParameter = 50;
    static constexpr uint16_t kCelCountParameter = 1000;
    static constexpr uint16_t kSegmentParameter = 1001;
    static constexpr uint16_t kDefaultSegmentParameter = 1002;
    static constexpr uint16_t kMouseParameter = 1003;
    static constexpr uint16_t kOpacityParameter = 1500;
    static constexpr uint16_t kShareCelsParameter = 1915;

    // Script methods.
    static constexpr uint16_t kShowMethod = 202;
    static constexpr uint16_t kHideMethod = 203;
    static constexpr uint16_t kPlayMethod = 206;
    static constexpr uint16_t kStopMethod = 207;
    static constexpr uint16_t kFirstCelMethod = 219;
    static constexpr uint16_t kSetSegmentMethod = 220;
    static constexpr uint16_t kStepForwardMethod = 221;
    static constexpr uint16_t kStepBackMethod = 222;
    static constexpr uint16_t kSegmentMethod = 240;
    static constexpr uint16_t kSetOpacityMethod = 241;
    static constexpr uint16_t kRectHoldsPointMethod = 246;
    static constexpr uint16_t kBusyMethod = 372;
    static constexpr uint16_t kPixelMethod = 417;

    // The segments every sprite has: all its cels forward, and backward.
    static constexpr uint16_t kForwardSegment = 1200;
    static constexpr uint16_t kBackwardSegment = 1201;

    enum PlayState : int32_t { kStopped = 1, kPlaying = 2 };

    struct Segment {
        uint16_t id = 0;
        int16_t first = 0;
        int16_t last = 0;
    };

    SpriteMovieActor(uint16_t id, LoadedContext* context);
    ~SpriteMovieActor() override;

    void HandleMethod(uint16_t method_id, ScriptValue& result, uint16_t argument_count,
                      const ScriptValue* arguments) override;
    uint16_t TypeId() const override { return kClassId; }
    void ReadParameter(DataReader& reader, uint16_t parameter_id) override;
    // Adds the segments 1200 and 1201 and takes the default segment.
    void Activate() override;
    void HandleEvent(const ActorEvent& event) override;

    bool IsVisible() const override { return shown_ && opacity_ != 0.0; }
    void Draw(DrawContext& context, bool all) override;
    // The bounds are the current cel's rectangle; empty without its picture.
    void UpdateBounds(int copy) override;
    void OnMouseLeave(const MouseEvent& event) override;
    // On the current cel's pixels other than 0.
    bool ContainsPoint(Point point, bool use_polygon) override;

    void SetShown(bool shown);
    void SetOpacity(double opacity);
    // The last segment appended with the id, unless it is current already;
    // an id of no segment keeps the current one. Then the first cel.
    void SetSegment(uint16_t segment_id);
    void GoToFirst();
    void GoToLast();
    // One cel toward the segment's last (first); whether it moved.
    bool StepForward();
    bool StepBack();
    void Play();
    void Stop();

    // ChunkHandler: one cel a chunk.
    int BeginChunk(uint8_t*& body, uint32_t size) override;
    void ChunkComplete(uint8_t* body, uint32_t size, const ChunkInfo& info) override;
    void EndChunk(uint8_t* body, uint32_t size) override;
    // ClockClient: the step timer, on the engine clock.
    void TimerExpired(const TimerNotice& notice) override;

    const std::shared_ptr<SharedCelTable>& Cels() const { return cels_; }
    const std::vector<Segment>& Segments() const { return segments_; }
    const Segment& CurrentSegment() const { return segment_; }
    int32_t CurrentCel() const { return current_cel_; }
    int32_t GetPlayState() const { return play_state_; }
    bool IsEndPending() const { return end_pending_; }
    bool IsShown() const { return shown_; }
    double Opacity() const { return opacity_; }
    bool HasStepTimer() const;

private:
    // The current cel's picture; none outside the table or before its chunk.
    const SharedCelTable::Cel* CurrentCelEntry() const;
    Bitmap* CurrentBitmap() const;
    // Moves to the cel, invalidating before and after while shown.
    void SetCel(int32_t cel);
    void ScheduleStep();
    void RegisterHandler();
    void UnregisterHandler();

    std::unique_ptr<PixelBuffer> pending_cel_;
    // Seconds a frame; none when the rate is not positive (it never steps).
    std::optional<double> frame_interval_;
    // System time at which the last step was due.
    double next_due_ = 0.0;
    TimerBinding step_timer_;
    std::shared_ptr<SharedCelTable> cels_;
    std::vector<Segment> segments_;
    Segment segment_;
    double opacity_ = 1.0;
    int32_t current_cel_ = 0;
    bool shown_ = false;
    uint8_t kept_byte_ = 1;
    bool decompress_ = false;
    bool handler_registered_ = false;
    int32_t play_state_ = kStopped;
    bool end_pending_ = false;
    bool stop_while_pending_ = false;
    uint16_t default_segment_ = 0;
};

}  // namespace vardo
