/*
 * Plays a run of pictures taken from a cel table that several sprites may hold at once. Parameters
 * supply the table, the segments and the rate, chunks put one bitmap each into the table, and
 * Activate picks the first segment. While playing, a clock timer moves the current cel one step
 * and is set again after each step until the segment's last cel is reached. Arriving there posts
 * an event through the event loop, and the script's handlers run only when that event comes back.
 * Scripts, the timer and activation all change the cel through one setter, so the stage is told of
 * both the old and the new picture.
 */
#include "engine/actors/media/sprite_movie_actor.h"

#include "engine/actors/stage/method_arguments.h"
#include "engine/actors/stage/opacity.h"
#include "engine/devices/pictures/blit.h"
#include "engine/devices/pictures/picture_header.h"
#include "engine/runtime/events/event_loop.h"
#include "engine/runtime/io/typed_stream.h"
#include "engine/runtime/streams/stream_registry.h"
#include "engine/runtime/title/actor_event.h"
#include "engine/runtime/title/title_dictionary.h"
#include "platform/clock.h"

namespace vardo {

namespace {

constexpr uint32_t kStepTimerWord = 0;

double SystemNow() { return platform::SystemClock().NowSeconds(); }

// Adds per axis with wrapping, as the pixel method subtracts with wrapping, so extreme offsets
// behave the same in both directions.
Point Sum(Point a, Point b) { return Point(WrappingSum(a.x, b.x), WrappingSum(a.y, b.y)); }

}  // namespace

// The timer binding carries this object's address but stays off the clock until ScheduleStep adds
// it.
SpriteMovieActor::SpriteMovieActor(uint16_t id, LoadedContext* context)
    : HotspotActor(id, context), step_timer_(this, kStepTimerWord, 0) {}

SpriteMovieActor::~SpriteMovieActor() {
    // While it can still say what it covers.
    LeaveStage();
    // The chunk registry and the clock were both given pointers to this object, so both must let
    // go of it before its members are destroyed.
    UnregisterHandler();
    RemoveClockTimer(&step_timer_);
}

// ---- Parameters ----

void SpriteMovieActor::ReadParameter(DataReader& reader, uint16_t parameter_id) {
    // Each case reads into locals and checks the reader before it stores anything, so a parameter
    // that is cut short leaves the earlier value in place.
    switch (parameter_id) {
        case kChunkIdParameter: {
            FourCC id;
            reader.ReadFourCC(id);
            if (reader.HasError()) return;
            // The id is set before the handler registers, so the registry does not meet this
            // handler without one.
            SetChunkId(id);
            RegisterHandler();
            return;
        }
        case kShownParameter:
        case kKeptParameter:
        case kDecompressParameter:
        case kMouseParameter: {
            uint8_t byte = 0;
            reader.ReadByte(byte);
            if (reader.HasError()) return;
            if (parameter_id == kShownParameter) shown_ = byte != 0;
            if (parameter_id == kKeptParameter) kept_byte_ = byte;
            if (parameter_id == kDecompressParameter) decompress_ = byte != 0;
            // The hotspot's mouse-enabled byte: set only by a 1.
            if (parameter_id == kMouseParameter) SetMouseFlag(byte == 1);
            return;
        }
        case kFrameRateParameter: {
            double rate = 0.0;
            reader.ReadDouble(rate);
            if (reader.HasError()) return;
            // A rate of 0 or less (or not a number) would make a frame last
            // for ever: the sprite does not step.
            if (rate > 0.0) {
                // A rate of 12.5 frames a second gives 0.08 seconds a frame.
                frame_interval_ = 1.0 / rate;
            } else {
                frame_interval_.reset();
            }
            return;
        }
        case kCelCountParameter: {
            int16_t count = 0;
            reader.ReadInt16(count);
            // A count makes a new, separate table, and kShareCelsParameter replaces the pointer in
            // turn, so whichever of the two comes later decides the table in use.
            if (!reader.HasError()) cels_ = std::make_shared<SharedCelTable>(count);
            return;
        }
        case kSegmentParameter: {
            int16_t id = 0;
            Segment segment;
            reader.ReadInt16(id).ReadInt16(segment.first).ReadInt16(segment.last);
            if (reader.HasError()) return;
            // Ids are read as signed and kept as unsigned: -1 in the data becomes 65535.
            segment.id = static_cast<uint16_t>(id);
            segments_.push_back(segment);
            return;
        }
        case kDefaultSegmentParameter: {
            int16_t id = 0;
            reader.ReadInt16(id);
            if (!reader.HasError()) default_segment_ = static_cast<uint16_t>(id);
            return;
        }
        case kOpacityParameter: {
            double opacity = 1.0;
            reader.ReadDouble(opacity);
            if (!reader.HasError()) SetOpacity(opacity);
            return;
        }
        case kShareCelsParameter: {
            int16_t id = 0;
            reader.ReadInt16(id);
            if (reader.HasError()) return;
            TitleDictionary* dictionary = TitleDictionary::Instance();
            Actor* actor = dictionary != nullptr ? dictionary->GetActor(static_cast<uint16_t>(id)) : nullptr;
            const auto* other = dynamic_cast<const SpriteMovieActor*>(actor);
            // Sharing copies the pointer, not the cels, so a picture that arrives for one sprite
            // is there for the other. The other sprite must already be in the dictionary with its
            // table made; otherwise this sprite keeps the table it has.
            if (other != nullptr && other->cels_ != nullptr) cels_ = other->cels_;
            return;
        }
        default: HotspotActor::ReadParameter(reader, parameter_id); return;
    }
}

// Both built-in segments must be in the list before SetSegment searches it. A table of 10 cels
// gives 1200 as 0 to 9 and 1201 as 9 to 0. A default segment of 0 means that none was named, and
// the forward one is taken.
void SpriteMovieActor::Activate() {
    // Without cels both run from cel 0 to cel 0: playing stops at once.
    const int32_t last = cels_ != nullptr && cels_->Count() > 0 ? cels_->Count() - 1 : 0;
    segments_.push_back({kForwardSegment, 0, static_cast<int16_t>(last)});
    segments_.push_back({kBackwardSegment, static_cast<int16_t>(last), 0});
    SetSegment(default_segment_ != 0 ? default_segment_ : kForwardSegment);
    HotspotActor::Activate();
}

// ---- Methods ----

void SpriteMovieActor::HandleMethod(uint16_t method_id, ScriptValue& result, uint16_t argument_count,
                                    const ScriptValue* arguments) {
    const MethodArguments args(argument_count, arguments);
    switch (method_id) {
        case kShowMethod: SetShown(true); return;
        case kHideMethod: SetShown(false); return;
        case kPlayMethod: Play(); return;
        case kStopMethod:
            // The sprite has already come to its last cel but its end event is still queued. The
            // flag makes HandleEvent drop that event, so no end is reported after the script's
            // stop.
            if (end_pending_) stop_while_pending_ = true;
            Stop();
            return;
        case kFirstCelMethod: GoToFirst(); return;
        case kSetSegmentMethod:
            SetSegment(args.Has(1) ? static_cast<uint16_t>(args.Id(0)) : kForwardSegment);
            return;
        case kStepForwardMethod:
            // Stepping fails only at the end of the segment, and a true first argument then wraps
            // round: in segment 2 to 5, a step from 5 goes to 2.
            if (!StepForward() && args.Flag(0)) GoToFirst();
            return;
        case kStepBackMethod:
            if (!StepBack() && args.Flag(0)) GoToLast();
            return;
        case kSegmentMethod: result.SetPtok(segment_.id); return;
        case kSetOpacityMethod:
            if (args.Has(1)) SetOpacity(args.Number(0));
            return;
        // Goes straight to SpatialActor and so passes over the hotspot's own handling of this
        // method.
        case kRectHoldsPointMethod: SpatialActor::HandleMethod(method_id, result, argument_count, arguments); return;
        // Reaching the last cel stops the sprite before its end event is handled. Counting the
        // pending event keeps the sprite busy until then, so a polling script does not run ahead
        // of the handlers.
        case kBusyMethod: result.SetFloat(play_state_ == kPlaying || end_pending_ ? 1.0 : 0.0); return;
        case kPixelMethod: {
            const SharedCelTable::Cel* cel = CurrentCelEntry();
            if (cel == nullptr || cel->bitmap == nullptr) return;
            // The arguments are relative to the actor's position, the bitmap's pixels to the cel's
            // offset from it. With an offset of (10, 5), the point (12, 9) reads pixel (2, 4).
            const Point at(WrappingDifference(args.Integer(0), cel->offset.x),
                           WrappingDifference(args.Integer(1), cel->offset.y));
            result.SetFloat(cel->bitmap->GetPixel(at));
            return;
        }
        default: HotspotActor::HandleMethod(method_id, result, argument_count, arguments); return;
    }
}

void SpriteMovieActor::SetShown(bool shown) { ChangeShown(shown_, shown); }

void SpriteMovieActor::SetOpacity(double opacity) { ChangeShown(opacity_, ClampedOpacity(opacity)); }

// ---- Segments and cels ----

void SpriteMovieActor::SetSegment(uint16_t segment_id) {
    // Asking for the current segment does not rewind it. A change of segment leaves the play state
    // and the timer alone, so a playing sprite goes on from the new first cel.
    if (segment_id == segment_.id) return;
    // The search runs from the back, so of two segments with one id the later wins. Activate
    // appends 1200 and 1201 last, so they win over segments read with those ids.
    for (auto it = segments_.rbegin(); it != segments_.rend(); ++it) {
        if (it->id != segment_id) continue;
        segment_ = *it;
        break;
    }
    GoToFirst();
}

void SpriteMovieActor::SetCel(int32_t cel) {
    if (cel == current_cel_) return;
    // The bounds come from the current cel's size and offset, so the area of the old cel has to be
    // invalidated before the index changes and that of the new one after.
    if (shown_) Invalidate();
    current_cel_ = cel;
    if (shown_) Invalidate();
}

void SpriteMovieActor::GoToFirst() { SetCel(segment_.first); }

void SpriteMovieActor::GoToLast() { SetCel(segment_.last); }

// The order of first and last gives the direction: in segment 9 to 0 a step forward goes from 9 to
// 8. A segment of one cel answers false at once. The current cel stays between the two ends,
// because SetSegment goes to the first cel and both steps stop at the limits.
bool SpriteMovieActor::StepForward() {
    if (segment_.last >= segment_.first) {
        if (current_cel_ >= segment_.last) return false;
        SetCel(current_cel_ + 1);
    } else {
        if (current_cel_ <= segment_.last) return false;
        SetCel(current_cel_ - 1);
    }
    return true;
}

bool SpriteMovieActor::StepBack() {
    if (segment_.last >= segment_.first) {
        if (current_cel_ <= segment_.first) return false;
        SetCel(current_cel_ - 1);
    } else {
        if (current_cel_ >= segment_.first) return false;
        SetCel(current_cel_ + 1);
    }
    return true;
}

// The entry can exist while its bitmap is still null, so callers that use the entry test both.
const SharedCelTable::Cel* SpriteMovieActor::CurrentCelEntry() const {
    return cels_ != nullptr ? cels_->At(current_cel_) : nullptr;
}

Bitmap* SpriteMovieActor::CurrentBitmap() const {
    const SharedCelTable::Cel* cel = CurrentCelEntry();
    return cel != nullptr ? cel->bitmap.get() : nullptr;
}

// ---- Playing ----

bool SpriteMovieActor::HasStepTimer() const {
    const Clock* clock = Clock::Instance();
    return clock != nullptr && clock->TimerOf(&step_timer_) != nullptr;
}

// Playing does not rewind. On the segment's last cel ScheduleStep stops at once and no end event
// is posted, so a script that wants a replay goes to the first cel beforehand.
void SpriteMovieActor::Play() {
    play_state_ = kPlaying;
    ScheduleStep();
}

void SpriteMovieActor::ScheduleStep() {
    if (play_state_ != kPlaying) return;
    if (current_cel_ == segment_.last) {
        Stop();
        return;
    }
    Clock* clock = Clock::Instance();
    // Without a frame interval no timer is set but the state stays kPlaying, so the sprite counts
    // as busy until it is stopped.
    if (!frame_interval_ || clock == nullptr) return;
    // The due time grows from the last due time and not from now, so small delays do not add up.
    // With 0.1 seconds a frame, a step due at 5.0 that runs at 5.03 puts the next at 5.1, a wait
    // of 0.07.
    next_due_ += *frame_interval_;
    const double now = SystemNow();
    // After an idle spell the next step comes at once.
    if (now > next_due_) next_due_ = now;
    clock->AddTimer(&step_timer_, Time(next_due_ - now));
}

void SpriteMovieActor::Stop() {
    RemoveClockTimer(&step_timer_);
    play_state_ = kStopped;
}

void SpriteMovieActor::TimerExpired(const TimerNotice&) {
    if (play_state_ != kPlaying) return;
    // A script can step to the last cel while the timer runs; playing then ends here without an
    // event.
    if (!StepForward()) {
        Stop();
        return;
    }
    if (current_cel_ == segment_.last) {
        // The end is announced on arriving at the last cel, not one frame later, and ScheduleStep
        // below then finds the last cel and stops.
        end_pending_ = true;
        if (EventLoop* loop = EventLoop::Instance()) {
            loop->PostEvent(ActorEventWithId(Id(), Serial(), kSpriteSegmentEnded, segment_.id));
        }
    }
    ScheduleStep();
}

void SpriteMovieActor::HandleEvent(const ActorEvent& event) {
    if (event.EventId() != kSpriteSegmentEnded) return;
    // Cleared before the handlers run, so a handler that asks whether the sprite is busy, or plays
    // it again, does not meet the old end.
    end_pending_ = false;
    if (stop_while_pending_) {
        stop_while_pending_ = false;
        return;
    }
    const auto* with_id = dynamic_cast<const ActorEventWithId*>(&event);
    // The id posted with the event is used because the segment may have changed while the event
    // was queued.
    const uint16_t segment = with_id != nullptr ? with_id->Value() : segment_.id;
    Handlers().RunAll(kSpriteSegmentEnded, ScriptValue::OfPtok(segment));
}

// ---- Drawing and the mouse ----

void SpriteMovieActor::UpdateBounds(int copy) {
    HotspotActor::UpdateBounds(copy);
    const SharedCelTable::Cel* cel = CurrentCelEntry();
    // The origin is read after the base class has set the bounds. A position of (100, 50) and a
    // cel offset of (4, -2) put the picture at (104, 48).
    const Point position = Bounds().Origin();
    if (cel == nullptr || cel->bitmap == nullptr) {
        SetBounds(Rect(position, Size()));
        return;
    }
    SetBounds(Rect(Sum(position, cel->offset), Size(cel->bitmap->Width(), cel->bitmap->Height())));
}

void SpriteMovieActor::Draw(DrawContext& context, bool) {
    Bitmap* bitmap = CurrentBitmap();
    if (bitmap == nullptr) return;
    // The table may be shared: each sprite draws through its own colours.
    bitmap->SetRemap(Remap() != nullptr ? Remap()->data() : nullptr);
    DrawBitmap(Bounds().Origin(), *bitmap, opacity_, &context, nullptr);
}

bool SpriteMovieActor::ContainsPoint(Point point, bool) {
    Bitmap* bitmap = CurrentBitmap();
    if (Parent() == nullptr || bitmap == nullptr) return false;
    return Parent()->ChildContainsPointWhere(point, Bounds(),
                                             [bitmap](Point local) { return bitmap->GetPixel(local) != 0; });
}

void SpriteMovieActor::OnMouseLeave(const MouseEvent& event) {
    if (Bitmap* bitmap = CurrentBitmap()) bitmap->DropRawCopy();
    HotspotActor::OnMouseLeave(event);
}

// ---- Cel chunks ----

void SpriteMovieActor::RegisterHandler() {
    // The flag pairs each registration with one removal, however often the chunk id parameter or
    // the destructor asks.
    if (handler_registered_) return;
    RegisterChunkHandler(this);
    handler_registered_ = true;
}

void SpriteMovieActor::UnregisterHandler() {
    if (!handler_registered_) return;
    UnregisterChunkHandler(this);
    handler_registered_ = false;
}

// The buffer stays owned by pending_cel_, and the caller only fills it through body. An answer of
// 1 means that there was no memory.
int SpriteMovieActor::BeginChunk(uint8_t*& body, uint32_t size) {
    pending_cel_ = AllocateChunkBody(size);
    if (pending_cel_ == nullptr) return 1;
    body = pending_cel_->Data();
    return 0;
}

void SpriteMovieActor::ChunkComplete(uint8_t* body, uint32_t size, const ChunkInfo& info) {
    if (pending_cel_ == nullptr || pending_cel_->Data() != body || pending_cel_->Size() != size) return;
    DataReader reader(body, size, info.order_code);
    PictureHeader header;
    int32_t index = 0;
    Point offset;
    if (!ReadPictureHeader(reader, header)) return;
    reader.ReadInt32(index).ReadPoint(offset);
    // A cel the table does not have, or any cel with no table, is refused.
    if (reader.HasError() || cels_ == nullptr || !cels_->IsCel(index)) return;
    // The buffer itself moves to the bitmap maker, so EndChunk frees it only for a chunk refused
    // before this point.
    std::unique_ptr<MemoryBitmap> bitmap = MakePictureBitmap(header, std::move(pending_cel_), decompress_);
    if (bitmap == nullptr) return;
    const bool shows = shown_ && index == current_cel_;
    // The new picture may differ from the old in offset and size, so both areas are invalidated.
    if (shows) Invalidate();
    cels_->Set(index, std::move(bitmap), offset);
    if (shows) Invalidate();
}

void SpriteMovieActor::EndChunk(uint8_t*, uint32_t) { pending_cel_.reset(); }

}  // namespace vardo
