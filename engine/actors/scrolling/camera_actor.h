#pragma once
// The camera actor (class 28): a window onto its parent stage. Once attached,
// the stage draws and hit-tests its children through the camera: shifted so
// that the view origin lands at the camera's top-left, clipped to the
// camera and repeated over the stage's wrap copies. Moves jump, step, centre,
// run at a velocity, over a duration or in steps; a move waits until the
// stage says the new area is ready, prefetches ahead of the motion and stops
// at the edge of a stage that does not wrap. It posts 42 for each step of a
// motion, 43 at its end and 44 at an edge.
//
// A camera may carry a picture (its own chunk, or another camera's): the
// view is then drawn into a keyed bitmap of the camera's size and shown
// through the picture, a run-length overlay that draws its own pixels and
// shows the view where it skips with code 2.

#include <cstdint>
#include <memory>

#include "engine/actors/pictures/picture_chunk_receiver.h"
#include "engine/actors/stage/stage_view.h"
#include "engine/actors/stage/visual_actor.h"
#include "engine/devices/pictures/draw_context.h"
#include "engine/runtime/events/clock.h"
#include "engine/runtime/streams/chunk_handler.h"

namespace vardo {

class CameraActor final : public VisualActor,
                          public StageView,
                          public ClockClient,
                          public ChunkHandler,
                          public SharedBitmapViewer {
public:
    static constexpr uint16_t kClassId = 28;

    // Parameters.
    static constexpr uint16_t kPictureChunkParameter = 27;
    static constexpr uint16_t kPictureOffsetXParameter = 1502;
    static constexpr uint16_t kPictureOffsetYParameter = 1503;
    static constexpr uint16_t kSharedPictureParameter = 1915;
    static constexpr uint16_t kViewOriginParameter = 1903;
    static constexpr uint16_t kAttachAtActivationParameter = 1904;

    // Script methods.
    static constexpr uint16_t kAttachMethod = 346;
    static constexpr uint16_t kDetachMethod = 347;
    static constexpr uint16_t kIsAttachedMethod = 348;
    static constexpr uint16_t kMoveAtVelocityMethod = 349;
    static constexpr uint16_t kStopMethod = 350;
    static constexpr uint16_t kIsMovingMethod = 351;
    static constexpr uint16_t kJumpMethod = 352;
    static constexpr uint16_t kStepMethod = 353;
    static constexpr uint16_t kCentreMethod = 354;
    static constexpr uint16_t kResizeMethod = 355;
    static constexpr uint16_t kViewXMethod = 356;
    static constexpr uint16_t kViewYMethod = 357;
    static constexpr uint16_t kMoveToMethod = 370;

    // Actor events.
    static constexpr uint32_t kMotionStepped = 42;
    static constexpr uint32_t kMotionEnded = 43;
    static constexpr uint32_t kMotionAtEdge = 44;

    enum MotionMode : int32_t { kStill = 0, kVelocity = 1, kTimed = 2, kStepped = 3 };

    CameraActor(uint16_t id, LoadedContext* context);
    // Leaves the stage's views first, so the stage never draws through a
    // camera that has gone; unregisters its chunk handler and lets go of its
    // picture.
    ~CameraActor() override;

    uint16_t TypeId() const override { return kClassId; }
    void ReadParameter(DataReader& reader, uint16_t parameter_id) override;
    void Activate() override;
    // Runs the camera's script handlers for the event.
    void HandleEvent(const ActorEvent& event) override;
    void HandleMethod(uint16_t method_id, ScriptValue& result, uint16_t argument_count,
                      const ScriptValue* arguments) override;
    // A camera is never drawn as a child; what it shows is the whole stage's.
    void Invalidate() override;

    // StageView.
    Coordinate ViewZ() const override { return Z(); }
    Rect ViewBounds() const override { return Bounds(); }
    Point ViewOrigin() const override { return view_origin_; }
    StageActor* ViewStage() const override { return Parent(); }
    void DrawChildren(DrawContext& context, bool all, StageActor& stage) override;
    void DumpChildren(int indent, DrawContext& context, StageActor& stage) override;
    // Adopted by another stage, released to the root, or left behind by a
    // stage that goes: the camera detaches (an attached camera that leaves
    // has what it showed redrawn).
    void LeaveViews(StageActor& stage) override;

    void Attach();
    void Detach();
    void StartVelocityMove(Point step, Time period);
    void StartTimedMove(Point destination, Time duration);
    void StartSteppedMove(Point destination, int16_t steps, Time period);
    void StopMotion();

    // ClockClient: one tick of the motion.
    void TimerExpired(const TimerNotice& notice) override;

    // The picture chunk: the body goes into a buffer of its own, which the
    // picture keeps when the picture record passes the check. A chunk that
    // is abandoned ends the registration.
    int BeginChunk(uint8_t*& body, uint32_t size) override;
    void ChunkComplete(uint8_t* body, uint32_t size, const ChunkInfo& info) override;
    void EndChunk(uint8_t* body, uint32_t size) override;
    // A picture arrived in the holder, by this camera's chunk or a sharer's:
    // an attached camera's view is redrawn.
    void OnSharedPictureArrived() override;

    Bitmap* Picture() const { return picture_.Picture(); }
    const SharedBitmapRef& PictureHolder() const { return picture_.Holder(); }
    Point PictureOffset() const { return Point(picture_offset_x_, picture_offset_y_); }
    bool IsHandlerRegistered() const { return picture_.IsRegistered(); }

    bool IsAttached() const { return attached_; }
    int32_t Mode() const { return mode_; }
    Point Target() const { return target_; }

private:
    // Jumps, steps and centring: at once when detached; attached, as soon as
    // the stage has the area ready.
    void JumpTo(Point target);
    bool TryCommitMove();
    // The stage prepares the area as seen through this camera.
    void PrepareThroughView(const Rect& area);
    Point Wrapped(Point point) const;
    // A timed move whose duration is 0, negative or not a number.
    bool HasNoDuration() const;
    double Progress() const;
    void UpdateTarget();
    bool KeepsInside() const;
    Rect PrefetchRect() const;
    // The direction of a timed or stepped move, a sign on each axis.
    void SetDirection();
    void Rearm();
    void PostEvent(uint32_t event_id);
    static Time Now();
    // The children back to front, each at its home place and its wrap copies
    // that meet the context's clip.
    template <typename Visit>
    void ForEachShownCopy(DrawContext& context, bool all, StageActor& stage, Visit&& visit);
    // The keyed bitmap the view is drawn into for the picture, of the
    // camera's size; false when the camera has none (no picture holder, or
    // a size no bitmap can have).
    bool PrepareIntermediate();

    Point view_origin_;
    Point target_;
    Point step_;
    Time period_;
    bool attached_ = false;
    bool attach_at_activation_ = false;
    TimerBinding timer_;
    Point destination_;
    Point start_;
    Time duration_;
    Time start_time_;
    int16_t step_index_ = 0;
    int16_t step_count_ = 0;
    int32_t mode_ = kStill;

    PictureChunkReceiver picture_{this};
    int16_t picture_offset_x_ = 0;
    int16_t picture_offset_y_ = 0;
    bool chunk_completed_ = false;
    std::unique_ptr<MemoryBitmap> intermediate_;
    // Draws into the intermediate bitmap; goes before it.
    DrawContext own_context_;
};

}  // namespace vardo
