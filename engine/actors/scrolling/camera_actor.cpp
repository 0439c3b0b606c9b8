/*
 * Shows a stage through a movable window, and through a picture when it has one. Attaching makes
 * the camera a view of its parent stage; drawing then shifts the stage's children by the view
 * origin and repeats them where the stage wraps. A move never sets the view origin directly while
 * attached: it computes a target, which is committed once the stage reports that area ready. The
 * clock timer drives moves: each firing commits the last target, computes the next, has the area
 * ahead prepared and arms the timer again.
 */
#include "engine/actors/scrolling/camera_actor.h"

#include <cstring>
#include <new>
#include <vector>

#include "engine/actors/stage/interpolation.h"
#include "engine/actors/stage/method_arguments.h"
#include "engine/devices/pictures/blit.h"
#include "engine/runtime/core/numeric.h"
#include "engine/runtime/core/region.h"
#include "engine/runtime/events/event_loop.h"
#include "engine/runtime/io/typed_stream.h"
#include "engine/runtime/title/actor_event.h"

namespace vardo {

namespace {

constexpr uint32_t kMotionTimerWord = 0;

// Point sums wrap as the coordinates' own differences do.
Point Plus(Point a, Point b) { return a - (Point() - b); }

int32_t Sign(int64_t value) { return value > 0 ? 1 : (value < 0 ? -1 : 0); }

// The wrap copies a camera draws a child at, after its home place.
std::vector<int> DrawCopies(const StageActor& stage) {
    // Copy 0 is the home place. A stage wrapping only sideways gives 0, 1 and 4; one wrapping both
    // ways gives all of 0 to 8, as 3, 6, 7 and 8 need both axes.
    std::vector<int> copies{0};
    if (stage.WrapsHorizontally()) copies.insert(copies.end(), {1, 4});
    if (stage.WrapsVertically()) copies.insert(copies.end(), {2, 5});
    if (stage.WrapsHorizontally() && stage.WrapsVertically()) copies.insert(copies.end(), {3, 6, 7, 8});
    return copies;
}

}  // namespace

CameraActor::CameraActor(uint16_t id, LoadedContext* context)
    : VisualActor(id, context), timer_(this, kMotionTimerWord, 0) {}

CameraActor::~CameraActor() {
    // The clock and the stage were given pointers to this camera and its timer, so both are left
    // before the members go.
    RemoveClockTimer(&timer_);
    if (attached_ && Parent() != nullptr) Parent()->RemoveView(this);
    attached_ = false;
    picture_.Unregister(*this);
    picture_.DropPending();
    // The context lets go of the intermediate bitmap before that bitmap is freed with the members.
    own_context_.SetTarget(nullptr);
    picture_.ReleaseHolder();
}

Time CameraActor::Now() {
    const Clock* clock = Clock::Instance();
    return clock != nullptr ? clock->Now() : Time();
}

void CameraActor::ReadParameter(DataReader& reader, uint16_t parameter_id) {
    switch (parameter_id) {
        case kViewOriginParameter: {
            Point origin;
            reader.ReadPoint(origin);
            // Both are set, so a commit made before any move keeps the camera where the data put
            // it.
            if (!reader.HasError()) view_origin_ = target_ = origin;
            return;
        }
        case kAttachAtActivationParameter: {
            uint8_t flag = 0;
            reader.ReadByte(flag);
            // Only the value 1 asks for attaching; 2 counts as no.
            if (!reader.HasError()) attach_at_activation_ = flag == 1;
            return;
        }
        case kPictureChunkParameter: {
            FourCC id;
            reader.ReadFourCC(id);
            if (!reader.HasError()) picture_.ReceiveChunks(*this, id);
            return;
        }
        case kPictureOffsetXParameter:
        case kPictureOffsetYParameter: {
            int16_t offset = 0;
            reader.ReadInt16(offset);
            if (reader.HasError()) return;
            (parameter_id == kPictureOffsetXParameter ? picture_offset_x_ : picture_offset_y_) = offset;
            return;
        }
        case kSharedPictureParameter: {
            // The cast gives null both for no actor and for an actor that is not a camera, and the
            // parameter is then ignored.
            auto* other = dynamic_cast<CameraActor*>(PictureChunkReceiver::ReadSharer(reader));
            if (other != nullptr) picture_.Share(other->picture_);
            return;
        }
        default: VisualActor::ReadParameter(reader, parameter_id); return;
    }
}

void CameraActor::Activate() {
    VisualActor::Activate();
    if (attach_at_activation_) Attach();
    // Made early when it can be; DrawChildren asks again, which makes up for a failure here or a
    // later resize.
    PrepareIntermediate();
}

// Returns true when a bitmap of the camera's present size is ready to draw into. A holder is
// enough, even an empty one, so the bitmap can be there before the picture arrives.
bool CameraActor::PrepareIntermediate() {
    if (PictureHolder() == nullptr) return false;
    const Size size = Bounds().Extent();
    if (intermediate_ != nullptr && intermediate_->Width() == size.width && intermediate_->Height() == size.height) {
        return true;
    }
    // A resized camera gets a bitmap of its new size.
    own_context_.SetTarget(nullptr);
    // On a failure below no bitmap is left, and DrawChildren then draws the view without the
    // picture.
    intermediate_.reset();
    // Kept in 64 bits, so that a huge height is refused by the size check instead of overflowing
    // the product. The width is checked before the stride is narrowed to 16 bits.
    const int64_t stride = RowStride(size.width);
    if (size.width <= 0 || size.height <= 0 || size.width > kMaxBitmapWidth ||
        stride * size.height > static_cast<int64_t>(kMaxRawCopyBytes)) {
        return false;
    }
    const BitmapInfo info{size.width, size.height, BitmapType::kKeyed, static_cast<int16_t>(stride), nullptr};
    try {
        intermediate_ = std::make_unique<MemoryBitmap>(
            info, std::make_unique<PixelBuffer>(static_cast<size_t>(stride * size.height), 0));
    } catch (const std::bad_alloc&) {
        return false;
    }
    own_context_.SetTarget(intermediate_.get());
    own_context_.DropClipsIfResized();
    return true;
}

void CameraActor::HandleEvent(const ActorEvent& event) {
    Handlers().RunAll(static_cast<uint16_t>(event.EventId()), event.Argument());
}

void CameraActor::HandleMethod(uint16_t method_id, ScriptValue& result, uint16_t argument_count,
                               const ScriptValue* arguments) {
    const MethodArguments args(argument_count, arguments);
    const auto point = [&args](uint16_t first) { return Point(args.Integer(first), args.Integer(first + 1)); };
    switch (method_id) {
        case 204:
        case 205:
        case 230:
            // Invalidated on both sides of the call, so the stage is redrawn for the state before
            // the change and for the one after it.
            Invalidate();
            VisualActor::HandleMethod(method_id, result, argument_count, arguments);
            Invalidate();
            return;
        case kAttachMethod: Attach(); return;
        case kDetachMethod:
            Detach();
            // A move goes on after detaching unless the first argument asks for a stop.
            if (args.Flag(0) && mode_ != kStill) StopMotion();
            return;
        case kIsAttachedMethod: result.SetBool(attached_); return;
        case kMoveAtVelocityMethod: {
            if (argument_count != 3) return;
            const Point step = point(0);
            // The first target is set here because StartVelocityMove computes none. From view
            // origin (100, 0) a step of (30, 0) aims at (130, 0), or at (10, 0) on a stage that
            // wraps at 120; the first tick commits it.
            target_ = Wrapped(Plus(view_origin_, step));
            const Time period = args.Seconds(2);
            StartVelocityMove(step, period.seconds < 0.0 ? Time(0.0) : period);
            return;
        }
        case kStopMethod: StopMotion(); return;
        case kIsMovingMethod: result.SetBool(mode_ != kStill); return;
        case kJumpMethod: JumpTo(point(0)); return;
        // A relative step is wrapped onto the stage; the absolute jump above is taken as given.
        case kStepMethod: JumpTo(Wrapped(Plus(view_origin_, point(0)))); return;
        case kCentreMethod: {
            const Point centre = point(0);
            // A centre of (400, 300) with a camera of 200 by 100 puts the view origin at (300,
            // 250).
            JumpTo(Point(centre.x - Bounds().width / 2, centre.y - Bounds().height / 2));
            return;
        }
        case kResizeMethod:
            Invalidate();
            // The requested origin is kept and only the size changes. The intermediate bitmap
            // follows at the next draw.
            SetRect(Rect(RequestedRect().Origin(), Size(args.Integer(0), args.Integer(1))));
            Invalidate();
            return;
        case kViewXMethod: result.SetFloat(view_origin_.x); return;
        case kViewYMethod: result.SetFloat(view_origin_.y); return;
        case kMoveToMethod:
            // Three arguments are x, y and the time of the whole move; four are x, y, the number
            // of steps and the time between steps. Other counts do nothing.
            if (argument_count == 3) StartTimedMove(point(0), args.Seconds(2));
            if (argument_count == 4) StartSteppedMove(point(0), SaturatingToShort(args.Number(2)), args.Seconds(3));
            return;
        default: VisualActor::HandleMethod(method_id, result, argument_count, arguments); return;
    }
}

void CameraActor::Invalidate() {
    if (Parent() != nullptr) Parent()->Invalidate();
}

// The stage's children are redrawn where they showed before the change
// and where they show after it: through the view or at their own places.
void CameraActor::Attach() {
    if (Parent() == nullptr) return;
    Invalidate();
    Parent()->AddView(this);
    Invalidate();
    attached_ = true;
}

void CameraActor::Detach() {
    if (Parent() == nullptr) return;
    Invalidate();
    Parent()->RemoveView(this);
    Invalidate();
    attached_ = false;
}

void CameraActor::LeaveViews(StageActor& stage) {
    // Detach works on the parent and redraws it, so it is used only when this stage is the parent.
    // Any other stage just loses the view.
    if (attached_ && Parent() == &stage) Detach();
    stage.RemoveView(this);
    attached_ = false;
}

// Shifts by one wrap size at most, and only on an axis that wraps. With a width of 640, 640
// becomes 0, 650 becomes 10 and -10 becomes 630, while 1300 becomes 660.
Point CameraActor::Wrapped(Point point) const {
    const StageActor* stage = Parent();
    if (stage == nullptr) return point;
    const Size wrap = stage->WrapSize();
    if (stage->WrapsHorizontally()) {
        if (point.x >= wrap.width) point.x = WrappingDifference(point.x, wrap.width);
        else if (point.x < 0) point.x = WrappingDifference(point.x, -static_cast<int64_t>(wrap.width));
    }
    if (stage->WrapsVertically()) {
        if (point.y >= wrap.height) point.y = WrappingDifference(point.y, wrap.height);
        else if (point.y < 0) point.y = WrappingDifference(point.y, -static_cast<int64_t>(wrap.height));
    }
    return point;
}

// False means the area at the target is not ready; the view origin is then unchanged and the
// caller has to arrange another try. The stage is asked with this camera as the current view, and
// that scope ends before the redraws. Without a stage it returns true and moves nothing.
bool CameraActor::TryCommitMove() {
    StageActor* stage = Parent();
    if (stage == nullptr) return true;
    bool ready = false;
    {
        CurrentViewScope pass(this);
        ready = stage->IsAreaReady(Rect(target_, Bounds().Extent()));
    }
    if (!ready) return false;
    Invalidate();
    view_origin_ = target_;
    Invalidate();
    return true;
}

void CameraActor::PrepareThroughView(const Rect& area) {
    CurrentViewScope pass(this);
    if (StageActor* stage = Parent()) stage->PrepareArea(area, 0);
}

void CameraActor::JumpTo(Point target) {
    target_ = target;
    if (!attached_) {
        view_origin_ = target_;
        return;
    }
    // A jump that cannot be committed yet becomes a velocity move with no step and no period,
    // replacing any move under way. TimerExpired retries until the commit succeeds, then sees the
    // zero step and ends the move with its events. A jump committed at once posts none.
    if (!TryCommitMove()) StartVelocityMove(Point(), Time(0.0));
}

void CameraActor::Rearm() {
    if (Clock* clock = Clock::Instance()) clock->AddTimer(&timer_, period_);
}

void CameraActor::StartVelocityMove(Point step, Time period) {
    mode_ = kVelocity;
    period_ = period;
    step_ = step;
    Rearm();
}

// For timed and stepped moves the step is only a direction, read by KeepsInside and PrefetchRect:
// from (10, 50) to (200, 50) it is (1, 0). The subtraction is done in 64 bits so that its sign is
// right for far apart points.
void CameraActor::SetDirection() {
    step_ = Point(Sign(static_cast<int64_t>(destination_.x) - start_.x),
                  Sign(static_cast<int64_t>(destination_.y) - start_.y));
}

void CameraActor::StartTimedMove(Point destination, Time duration) {
    mode_ = kTimed;
    destination_ = destination;
    start_ = view_origin_;
    start_time_ = Now();
    duration_ = duration;
    SetDirection();
    // Must follow the assignments above, as Progress reads the mode, start time and duration. With
    // no duration the target is the destination already.
    UpdateTarget();
    Rearm();
}

void CameraActor::StartSteppedMove(Point destination, int16_t steps, Time period) {
    mode_ = kStepped;
    destination_ = destination;
    start_ = view_origin_;
    period_ = period;
    // Starting at 1 makes the first tick move the camera. With 4 steps the targets lie at 0.25,
    // 0.5, 0.75 and 1.0 of the way; the fourth tick commits the last, and the index of 5 gives
    // 1.25, which ends the move.
    step_index_ = 1;
    // Fewer than one step would never reach the end: the camera would post
    // a step on every tick without moving, and a script waiting for the end
    // would wait for ever.
    step_count_ = steps < 1 ? int16_t{1} : steps;
    SetDirection();
    UpdateTarget();
    Rearm();
}

// Posts no event: TimerExpired posts the ended or edge event itself, and a script's stop is
// silent.
void CameraActor::StopMotion() {
    RemoveClockTimer(&timer_);
    mode_ = kStill;
}

// Written as a negation so that a duration that is not a number counts as none too.
bool CameraActor::HasNoDuration() const { return !(duration_.seconds > 0.0); }

double CameraActor::Progress() const {
    double progress = 0.0;
    if (mode_ == kStepped) {
        progress = static_cast<double>(step_index_) / step_count_;
    } else if (mode_ == kTimed) {
        // A move of no time (or less) is the whole way at once.
        if (HasNoDuration()) return 1.0;
        // Started at 100 for 10 seconds, the progress at 104 is 1 - 6 / 10 = 0.4. At 112 it is
        // 1.2; a value above 1 tells TimerExpired that the time is up.
        progress = 1.0 - (start_time_.seconds + duration_.seconds - Now().seconds) / duration_.seconds;
    }
    // A clock behind the start time gives 0, and so does a value that is not a number, since the
    // comparison fails.
    return progress >= 0.0 ? progress : 0.0;
}

void CameraActor::UpdateTarget() {
    if (mode_ == kVelocity) {
        target_ = Plus(view_origin_, step_);
        return;
    }
    // Worked out from the start of the move each time, so rounding does not add up from tick to
    // tick.
    const double p = Progress();
    target_ = Point(InterpolateRounded(start_.x, destination_.x, p), InterpolateRounded(start_.y, destination_.y, p));
}

// Tests the next target, so a move stops before it leaves the stage. Axes that wrap or that the
// step does not touch are skipped: a camera outside on y may still slide along x. On a stage 640
// wide a camera 200 wide may go to x 440 but not 441. The caller must have checked that there is a
// parent.
bool CameraActor::KeepsInside() const {
    const StageActor* stage = Parent();
    const Size wrap = stage->WrapSize();
    const Rect bounds = Bounds();
    if (!stage->WrapsHorizontally() && step_.x != 0) {
        if (target_.x < 0 || static_cast<int64_t>(target_.x) + bounds.width > wrap.width) return false;
    }
    if (!stage->WrapsVertically() && step_.y != 0) {
        if (target_.y < 0 || static_cast<int64_t>(target_.y) + bounds.height > wrap.height) return false;
    }
    return true;
}

// The view grown by a quarter towards where it is heading, so the next places are prepared early.
// A view at x 100 and 200 wide becomes 100 to 350 when moving right and 50 to 300 when moving
// left. Only the origin is wrapped, so the area may reach past the wrap edge.
Rect CameraActor::PrefetchRect() const {
    Rect area = ViewRect();
    const int32_t quarter_width = area.width / 4;
    const int32_t quarter_height = area.height / 4;
    if (step_.x != 0) area.width += quarter_width;
    if (step_.x < 0) area.x -= quarter_width;
    if (step_.y != 0) area.height += quarter_height;
    if (step_.y < 0) area.y -= quarter_height;
    const Point origin = Wrapped(area.Origin());
    area.x = origin.x;
    area.y = origin.y;
    return area;
}

void CameraActor::TimerExpired(const TimerNotice&) {
    StageActor* stage = Parent();
    if (stage == nullptr || mode_ == kStill) return;
    // While the area is not ready the same target is tried again on later ticks, with no event
    // posted and no step counted. A timed move's clock runs on meanwhile, so its next target skips
    // ahead.
    if (!TryCommitMove()) {
        PrepareThroughView(Rect(target_, Bounds().Extent()));
        Rearm();
        return;
    }
    if (mode_ == kStepped) ++step_index_;
    UpdateTarget();
    PostEvent(kMotionStepped);
    // A timed move of no duration would stay at the whole way and post a
    // step on every pass: it ends at once.
    const bool goes_on = mode_ == kVelocity ? step_ != Point()
                                            : Progress() <= 1.0 && !(mode_ == kTimed && HasNoDuration());
    if (goes_on) {
        if (KeepsInside()) {
            target_ = Wrapped(target_);
            PrepareThroughView(PrefetchRect());
            Rearm();
        } else {
            // The target outside is not committed: the camera stays at its last place, and this
            // event is posted instead of the ended one.
            PostEvent(kMotionAtEdge);
            StopMotion();
        }
        return;
    }
    // A tick rarely falls exactly on the end of the time, so the destination is committed on its
    // own here. If its area is not ready, the next tick comes back to this point, as the progress
    // stays past the end. A stepped move has just committed its last step and needs none of this.
    if (mode_ == kTimed) {
        target_ = Wrapped(destination_);
        if (!TryCommitMove()) {
            PrepareThroughView(Rect(target_, Bounds().Extent()));
            Rearm();
            return;
        }
    }
    PostEvent(kMotionEnded);
    StopMotion();
}

// Visits children from the last to the first, and each of them once for every copy that touches
// the visible area. UpdateBounds moves the child's own bounds to the copy, which is what visit
// then works with, so they must be put back to copy 0 before the next child.
template <typename Visit>
void CameraActor::ForEachShownCopy(DrawContext& context, bool all, StageActor& stage, Visit&& visit) {
    const std::vector<int> copies = DrawCopies(stage);
    const std::vector<SpatialActor*> children = stage.Children();
    for (size_t i = children.size(); i-- > 0;) {
        SpatialActor* child = children[i];
        if (!child->IsVisible() && !all) continue;
        for (const int copy : copies) {
            child->UpdateBounds(copy);
            if (context.IsRectVisible(child->GetBounds())) visit(*child);
        }
        child->UpdateBounds(0);
    }
}

void CameraActor::DrawChildren(DrawContext& context, bool all, StageActor& stage) {
    DrawingLevel level(context, Bounds());
    if (!level.DrawsChildren()) return;
    // With a view origin of (300, 0), a child at x 320 shows 20 from the camera's left edge. Both
    // ways out below must pop this origin.
    context.PushOrigin(Point() - view_origin_);
    const Bitmap* picture = Picture();
    if (picture == nullptr || !PrepareIntermediate()) {
        // Without a picture (or before it has arrived) the view shows as it is.
        ForEachShownCopy(context, all, stage, [&context, all](SpatialActor& child) { child.Draw(context, all); });
        context.PopOrigin();
        return;
    }
    // The view into the intermediate bitmap, its top-left at the picture's
    // place: the view origin moved by the picture offset.
    std::memset(intermediate_->Pixels(), 0, intermediate_->DataSize());
    // The intermediate bitmap's first pixel stands for this stage point. With view origin (300, 0)
    // and offset (10, 0), a child at x 320 lands at 10 in the bitmap.
    const Point picture_at = Plus(view_origin_, PictureOffset());
    own_context_.SetOrigin(Point());
    {
        Region whole;
        whole.UniteBounds(Rect(Point(), Bounds().Extent()));
        const DrawingArea area(own_context_, whole);
        own_context_.PushOrigin(Point() - picture_at);
        ForEachShownCopy(own_context_, all, stage, [this, all](SpatialActor& child) { child.Draw(own_context_, all); });
        own_context_.PopOrigin();
    }
    // Drawn before the pop, because the picture's place is in stage coordinates and needs the view
    // origin still pushed.
    DrawBitmapMasked(picture_at, Point(), *intermediate_, *picture, 1.0, &context, nullptr);
    context.PopOrigin();
}

void CameraActor::DumpChildren(int indent, DrawContext& context, StageActor& stage) {
    DrawingLevel level(context, Bounds());
    if (!level.DrawsChildren()) return;
    context.PushOrigin(Point() - view_origin_);
    // Takes the same path as drawing, so the dump lists what shows through the view. Hidden
    // children and cameras are left out, and a nested stage dumps its own children.
    ForEachShownCopy(context, false, stage, [indent, &context, &stage](SpatialActor& child) {
        if (child.TypeId() == kClassId) return;
        if (auto* child_stage = dynamic_cast<StageActor*>(&child)) {
            child_stage->DumpVisible(indent, context);
        } else {
            stage.DumpChild(indent, child);
        }
    });
    context.PopOrigin();
}

// ---- The picture chunk ----

int CameraActor::BeginChunk(uint8_t*& body, uint32_t size) {
    chunk_completed_ = false;
    return picture_.Begin(body, size);
}

void CameraActor::ChunkComplete(uint8_t*, uint32_t, const ChunkInfo& info) {
    // Set even when the record then fails its check: it says that the body arrived whole, not that
    // a picture came of it.
    chunk_completed_ = true;
    picture_.Complete(info.order_code, false);
}

void CameraActor::OnSharedPictureArrived() {
    if (attached_) Invalidate();
}

void CameraActor::EndChunk(uint8_t*, uint32_t) {
    picture_.DropPending();
    // After a whole chunk the handler stays registered, so a later chunk can bring a new picture;
    // a chunk cut short takes it out.
    if (!chunk_completed_) picture_.Unregister(*this);
    chunk_completed_ = false;
}

void CameraActor::PostEvent(uint32_t event_id) {
    // The event goes to the loop instead of running handlers here, so TimerExpired can post first
    // and stop the motion after. Without a loop the event is dropped.
    if (EventLoop* loop = EventLoop::Instance()) loop->PostEvent(ActorEvent(Id(), Serial(), event_id));
}

}  // namespace vardo
