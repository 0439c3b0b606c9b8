/*
 * Works out where an actor stands and answers the script methods that move, measure or remap it.
 * The requested rectangle is the source: UpdateBounds derives the bounds from it afresh, adding a
 * wrap copy's shift and, under a current view, a parallax shift. The position setters invalidate
 * the old area, change the rectangle, then invalidate the new area. Order among siblings rests on
 * z and a creation key, so a z change must reach the parent's child list. A shared set of living
 * actors lets held references find out whether their actor is gone.
 */
#include "engine/actors/stage/spatial_actor.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <unordered_set>

#include "engine/actors/stage/method_arguments.h"
#include "engine/actors/stage/stage_actor.h"
#include "engine/actors/stage/stage_view.h"
#include "engine/runtime/core/numeric.h"
#include "engine/runtime/io/typed_stream.h"
#include "engine/runtime/script/collection.h"
#include "engine/runtime/shell/pointer_control.h"

namespace vardo {

namespace {

// Script methods.
constexpr uint16_t kMoveTo = 204;
constexpr uint16_t kMoveBy = 205;
constexpr uint16_t kSetZ = 216;
constexpr uint16_t kCentreOn = 230;
constexpr uint16_t kRectX = 233;
constexpr uint16_t kRectY = 234;
constexpr uint16_t kRectWidth = 235;
constexpr uint16_t kRectHeight = 236;
constexpr uint16_t kRectCentreX = 237;
constexpr uint16_t kRectCentreY = 238;
constexpr uint16_t kGetZ = 239;
constexpr uint16_t kRectHoldsPoint = 246;
constexpr uint16_t kMouseX = 264;
constexpr uint16_t kMouseY = 265;
constexpr uint16_t kGetVisible = 269;
constexpr uint16_t kMoveMouse = 297;
constexpr uint16_t kGetScrollX = 366;
constexpr uint16_t kSetScrollBoth = 367;
constexpr uint16_t kGetScrollXAgain = 382;
constexpr uint16_t kSetScrollX = 383;
constexpr uint16_t kGetScrollY = 384;
constexpr uint16_t kSetScrollY = 385;
constexpr uint16_t kSetRemapEntry = 418;
constexpr uint16_t kSetRemapTable = 419;
constexpr uint16_t kGetRemapEntry = 420;
constexpr uint16_t kGetRemapTable = 421;
constexpr uint16_t kResetRemap = 422;

// The remap table as a text: character i is entry i + 1.
constexpr int32_t kRemapTextLength = 255;

// The addresses of the actors that exist now: the constructor adds one, the destructor erases it.
// As a local static the set is built at its first use, so even an actor made during static
// initialisation finds it ready.
std::unordered_set<const SpatialActor*>& LiveActors() {
    static std::unordered_set<const SpatialActor*> live;
    return live;
}

// Raised before it is handed out, so the first actor gets 1 and later ones larger keys.
uint64_t next_order_key = 0;

// The wrap copy's shift, in units of the wrap size.
Point CopyVector(int copy, Size wrap) {
    // Indexed by the copy number. With a wrap size of 640 by 480, copy 7 is {-1, 1} and shifts by
    // (-640, 480). The products are made in 64 bits and cut to the low 32, so an extreme wrap size
    // wraps around instead of overflowing.
    static constexpr int kSigns[9][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {-1, 0}, {0, -1}, {-1, -1}, {-1, 1}, {1, -1}};
    // A number outside the table counts as the home copy.
    if (copy < 0 || copy > 8) return Point();
    return Point(Low32Bits(int64_t{kSigns[copy][0]} * wrap.width), Low32Bits(int64_t{kSigns[copy][1]} * wrap.height));
}

// The shift of one axis against the view: the offset of the view's centre
// from the actor's, in proportion to the factor, truncated toward 0.
int32_t ParallaxShift(int32_t view_start, int32_t view_length, int32_t start, int32_t length, double factor) {
    // A view from 100, 640 long, has its centre at 420; an actor at 300, 40 long, has its centre
    // at 320. The offset is 100, and a factor of 0.5 gives a shift of 50, which the caller
    // subtracts to place the actor at 250. The 64-bit sum cannot overflow.
    const int64_t offset = int64_t{view_length >> 1} + view_start - start - (length >> 1);
    return SaturatingToInt(static_cast<double>(offset) * factor);
}

void SetIdentity(SpatialActor::RemapTable& table) {
    for (int i = 0; i < SpatialActor::kRemapEntries; ++i) table[i] = static_cast<uint16_t>(i);
}

bool IsRemapIndex(int32_t index) { return index >= 0 && index < SpatialActor::kRemapEntries; }

const char* TrueOrFalse(bool flag) { return flag ? "True" : "False"; }

}  // namespace

// Without a pointer service there is nothing to ask, and the call does nothing.
void PostMouseRecheck() {
    if (PointerControl* pointer = PointerControl::Instance()) pointer->PostPointerBack();
}

SpatialActor::SpatialActor(uint16_t id, LoadedContext* context) : Actor(id, context), order_key_(++next_order_key) {
    LiveActors().insert(this);
}

SpatialActor::~SpatialActor() { LiveActors().erase(this); }

bool SpatialActor::IsLive(const SpatialActor* actor, uint32_t serial) {
    // The address is looked up before it is followed, so a destroyed actor is not touched. A new
    // actor may since have taken the same address, which the serial number tells apart.
    return actor != nullptr && LiveActors().contains(actor) && actor->Serial() == serial;
}

bool SpatialActor::OrdersBefore(const SpatialActor& other) const {
    // The key breaks ties of z, so two different actors never compare as equal and even an
    // unstable sort has one possible result.
    if (z_.value != other.z_.value) return z_.value < other.z_.value;
    return order_key_ < other.order_key_;
}

// Each case reads into a local and stores it only after a read without error, so a failed read
// keeps the earlier value.
void SpatialActor::ReadParameter(DataReader& reader, uint16_t parameter_id) {
    switch (parameter_id) {
        case kRectParameter: {
            Rect rect;
            reader.ReadRect(rect);
            if (reader.HasError()) return;
            rect_ = rect;
            UpdateBounds(0);
            return;
        }
        case kZParameter: {
            Coordinate z;
            reader.ReadCoordinate(z);
            // The z is only stored: no re-sort and no mouse re-check follow, unlike in SetZ.
            if (!reader.HasError()) z_ = z;
            return;
        }
        case kScrollFactorsParameter:
        case kScrollFactorXParameter:
        case kScrollFactorYParameter: {
            double factor = 0.0;
            reader.ReadDouble(factor);
            if (reader.HasError()) return;
            // Parameter 1914 passes both tests and sets both factors; 1916 sets only x and 1917
            // only y.
            if (parameter_id != kScrollFactorYParameter) scroll_x_ = factor;
            if (parameter_id != kScrollFactorXParameter) scroll_y_ = factor;
            return;
        }
        default:
            Actor::ReadParameter(reader, parameter_id);
    }
}

void SpatialActor::HandleMethod(uint16_t method_id, ScriptValue& result, uint16_t argument_count,
                                const ScriptValue* arguments) {
    const MethodArguments args(argument_count, arguments);
    switch (method_id) {
        case kMoveTo: SetPosition(Point(args.Integer(0), args.Integer(1))); return;
        case kMoveBy:
            // The step starts from the current bounds, not from the requested rectangle; the two
            // differ while a parallax shift applies.
            SetPosition(Point(WrappingSum(bounds_.x, args.Integer(0)), WrappingSum(bounds_.y, args.Integer(1))));
            return;
        case kSetZ: SetZ(args.Integer(0)); return;
        case kCentreOn:
            // Halves are whole pixels: a width of 41 centred on 100 puts the left edge at 100 - 20
            // = 80.
            SetPosition(Point(WrappingDifference(args.Integer(0), bounds_.width / 2),
                              WrappingDifference(args.Integer(1), bounds_.height / 2)));
            return;
        case kRectX: result.SetFloat(rect_.x); return;
        case kRectY: result.SetFloat(rect_.y); return;
        case kRectWidth: result.SetFloat(rect_.width); return;
        case kRectHeight: result.SetFloat(rect_.height); return;
        // The half is an integer division here too, so the actor 41 wide at 80 reports 100, the
        // point it was centred on. The sum is made as a double and cannot overflow.
        case kRectCentreX: result.SetFloat(static_cast<double>(rect_.x) + rect_.width / 2); return;
        case kRectCentreY: result.SetFloat(static_cast<double>(rect_.y) + rect_.height / 2); return;
        case kGetZ: result.SetFloat(z_.value); return;
        case kRectHoldsPoint: result.SetBool(rect_.Contains(Point(args.Integer(0), args.Integer(1))) ? 1 : 0); return;
        case kMouseX:
        case kMouseY: {
            Point mouse;
            // When no mouse position can be had, the result stays as the caller passed it.
            if (GetMouse(mouse) != 0) return;
            result.SetFloat(method_id == kMouseX ? static_cast<double>(mouse.x) - rect_.x
                                                 : static_cast<double>(mouse.y) - rect_.y);
            return;
        }
        case kGetVisible: result.SetBool(IsVisible() ? 1 : 0); return;
        case kMoveMouse: SetMouse(Point(args.Integer(0), args.Integer(1))); return;
        case kGetScrollX:
        case kGetScrollXAgain: result.SetFloat(scroll_x_); return;
        case kGetScrollY: result.SetFloat(scroll_y_); return;
        // One argument serves as both factors.
        case kSetScrollBoth: SetScrollFactors(args.Number(0), args.Number(0)); return;
        case kSetScrollX: SetScrollFactors(args.Number(0), scroll_y_); return;
        case kSetScrollY: SetScrollFactors(scroll_x_, args.Number(0)); return;
        case kSetRemapEntry:
        case kSetRemapTable:
        case kGetRemapEntry:
        case kGetRemapTable:
        case kResetRemap: HandleRemapMethod(method_id, result, argument_count, arguments); return;
        default: Actor::HandleMethod(method_id, result, argument_count, arguments);
    }
}

// A factor can move the bounds, so the area shown under the old factors is marked before the
// change and the area under the new ones after it.
void SpatialActor::SetScrollFactors(double x, double y) {
    Invalidate();
    scroll_x_ = x;
    scroll_y_ = y;
    Invalidate();
}

SpatialActor::RemapTable& SpatialActor::EnsureRemap() {
    if (remap_ == nullptr) {
        // A new table holds zeros, so it is filled with the identity first; otherwise setting one
        // entry would send all the others to 0.
        remap_ = std::make_unique<RemapTable>();
        SetIdentity(*remap_);
    }
    return *remap_;
}

void SpatialActor::HandleRemapMethod(uint16_t method_id, ScriptValue& result, uint16_t argument_count,
                                     const ScriptValue* arguments) {
    const MethodArguments args(argument_count, arguments);
    switch (method_id) {
        case kSetRemapEntry: {
            // Scripts pass floats: an index outside the table changes nothing.
            const int32_t index = args.Integer(0);
            // The index is checked before the table is asked for, so a bad one does not create a
            // table either. The value keeps its low 16 bits: 65537 is stored as 1.
            if (IsRemapIndex(index)) EnsureRemap()[index] = static_cast<uint16_t>(args.Integer(1));
            break;
        }
        case kSetRemapTable: {
            RemapTable& table = EnsureRemap();
            // Start from the identity, so entries set earlier do not survive. An argument that is
            // neither a list nor a text of 255 characters leaves just that.
            SetIdentity(table);
            const ScriptValue& source = args.At(0);
            if (source.GetType() == ScriptValueType::kColl) {
                const Collection& pairs = source.GetCollection();
                // The list alternates index and value. An odd last element has no partner and is
                // passed over: of five elements, those at 0 to 3 form two pairs. When an index is
                // repeated, the later pair wins.
                for (int32_t i = 0; i + 1 < pairs.Count(); i += 2) {
                    const int32_t index = SaturatingToInt(pairs.At(i).GetFloat());
                    if (IsRemapIndex(index)) table[index] = static_cast<uint16_t>(SaturatingToInt(pairs.At(i + 1).GetFloat()));
                }
            } else if (source.GetType() == ScriptValueType::kStr && source.GetString().Length() == kRemapTextLength) {
                // The inverse of method 421's text: entries 1 to 255.
                const std::string_view text = source.GetString().View();
                // The cast to an unsigned byte keeps characters above 127 from turning into large
                // 16-bit values where char is signed. Entry 0 has no character and stays 0.
                for (int32_t i = 0; i < kRemapTextLength; ++i) table[i + 1] = static_cast<uint8_t>(text[i]);
            }
            break;
        }
        case kGetRemapEntry: {
            // Without a table every entry maps to itself, so the argument is handed back as it
            // came, without conversion to an integer.
            if (remap_ == nullptr) {
                result = args.At(0);
                return;
            }
            const int32_t index = args.Integer(0);
            // An index outside the table also maps to itself.
            result.SetFloat(IsRemapIndex(index) ? (*remap_)[index] : index);
            return;
        }
        case kGetRemapTable: {
            // The text form is given only for exactly one argument that is true; any other call
            // gets the list of pairs.
            if (args.Count() == 1 && args.At(0).IsTrue()) {
                std::string text(kRemapTextLength, '\0');
                for (int32_t i = 0; i < kRemapTextLength; ++i) {
                    // A character holds only the low 8 bits of an entry, so 300 comes out as 44.
                    // The list form keeps the entry's value.
                    text[i] = static_cast<char>(remap_ != nullptr ? (*remap_)[i + 1] : i + 1);
                }
                result.SetString(String(std::string_view(text)));
                return;
            }
            Collection pairs;
            // Only entries that differ from their index are listed: a table that changes just
            // entry 5 to 9 gives 5, 9. Method 419 takes a list of this form, and no table gives an
            // empty list.
            if (remap_ != nullptr) {
                for (int i = 0; i < kRemapEntries; ++i) {
                    if ((*remap_)[i] == i) continue;
                    pairs.AppendCopy(ScriptValue::OfFloat(i));
                    pairs.AppendCopy(ScriptValue::OfFloat((*remap_)[i]));
                }
            }
            result.SetCollection(&pairs);
            return;
        }
        case kResetRemap:
            // The table is kept and refilled, so Remap() does not go back to null after a reset.
            if (remap_ != nullptr) SetIdentity(*remap_);
            break;
        default: return;
    }
    // The setters always end with an invalidation, also when they changed nothing.
    Invalidate();
}

void SpatialActor::SetPosition(Point point) {
    if (point == rect_.Origin()) return;
    SetRect(Rect(point, rect_.Extent()));
}

void SpatialActor::SetRect(const Rect& rect) {
    if (rect == rect_) return;
    // Invalidation works from the place the actor has now, so this call must come before the
    // rectangle changes, and its counterpart below only after UpdateBounds.
    if (IsVisible()) Invalidate();
    rect_ = rect;
    rect_.Normalise();
    UpdateBounds(0);
    if (IsVisible()) Invalidate();
    if (IsMouseEnabled()) PostMouseRecheck();
}

void SpatialActor::SetZ(Coordinate z) {
    if (z.value == z_.value) return;
    // The new z must be stored before OnZChanged, since the parent's re-sort compares it. The
    // mouse check comes last, so that it meets the children in their new order.
    z_ = z;
    OnZChanged();
    if (IsMouseEnabled()) PostMouseRecheck();
}

void SpatialActor::UpdateBounds(int copy) {
    // Starting again from the requested rectangle keeps the shifts of repeated calls, for other
    // copies or other views, from adding up.
    bounds_ = rect_;
    if (parent_ == nullptr) return;
    const Point shift = CopyVector(copy, parent_->WrapSize());
    bounds_.x = WrappingSum(bounds_.x, shift.x);
    bounds_.y = WrappingSum(bounds_.y, shift.y);

    StageView* const view = StageActor::CurrentView();
    // Parallax needs a factor and a view being drawn or tested; without either, the bounds are the
    // rectangle plus the copy's shift.
    if ((scroll_x_ == 0.0 && scroll_y_ == 0.0) || view == nullptr) return;
    // The view's rectangle into the parent's coordinates: less the origin
    // of every stage from the parent up to the view's own stage. A view
    // outside the actor's tree moves nothing.
    Rect seen = view->ViewRect();
    // A view at x 500 in its own stage, with a parent stage at x 120 inside it, is seen from the
    // children of that parent at x 380.
    const StageActor* stage = parent_;
    while (stage != nullptr && stage != view->ViewStage()) {
        seen.x = WrappingDifference(seen.x, stage->Bounds().x);
        seen.y = WrappingDifference(seen.y, stage->Bounds().y);
        stage = stage->Parent();
    }
    if (stage == nullptr) return;
    seen.Normalise();
    // The test uses the place before parallax, so a copy the view does not meet keeps its plain
    // position.
    if (!seen.Intersects(bounds_)) return;
    if (scroll_x_ != 0.0) {
        // The axes are independent: the shift along x leaves y alone, and a factor of 0 leaves its
        // axis where it was.
        bounds_.x = WrappingDifference(bounds_.x, ParallaxShift(seen.x, seen.width, bounds_.x, bounds_.width, scroll_x_));
    }
    if (scroll_y_ != 0.0) {
        bounds_.y =
            WrappingDifference(bounds_.y, ParallaxShift(seen.y, seen.height, bounds_.y, bounds_.height, scroll_y_));
    }
    bounds_.Normalise();
}

void SpatialActor::Dump(int indent) const {
    // The id goes through %f, so it needs the cast to double; id 7 prints as 7.000000.
    std::printf("(aid): %f Bounds: %s %s %s %s ZCoord: %s\n", static_cast<double>(Id()),
                Coordinate(bounds_.x).DebugText().c_str(), Coordinate(bounds_.y).DebugText().c_str(),
                Coordinate(bounds_.width).DebugText().c_str(), Coordinate(bounds_.height).DebugText().c_str(),
                z_.DebugText().c_str());
    // A negative count cast to size_t would ask for a huge string, hence the lower limit of 0.
    std::printf("%sVisible: %s \tMouse enabled: %s\n", std::string(static_cast<size_t>(std::max(indent + 1, 0)), '\t').c_str(),
                TrueOrFalse(IsVisible()), TrueOrFalse(IsMouseEnabled()));
    std::fflush(stdout);
}

// The defaults from here on suit an actor with nothing to show: it draws nothing, answers no
// request bits and ignores events. Classes with content override what they need.
void SpatialActor::Draw(DrawContext&, bool) {}
uint32_t SpatialActor::HitTest(Point, uint32_t, HitResults&, bool) { return 0; }
uint32_t SpatialActor::KeyTest(uint16_t, uint32_t, HitResults&) { return 0; }
void SpatialActor::OnMouseDown(const MouseEvent&) {}
void SpatialActor::OnMouseUp(const MouseEvent&) {}
void SpatialActor::OnMouseEnter(const MouseEvent&) {}
void SpatialActor::OnMouseLeave(const MouseEvent&) {}
void SpatialActor::OnMouseMove(const MouseEvent&) {}
void SpatialActor::OnMouseOut(const MouseEvent&) {}
void SpatialActor::OnKey(const KeyEvent&) {}
// The 1 reports failure, so methods 264 and 265 give no value on an actor that does not override
// GetMouse.
int SpatialActor::GetMouse(Point&) { return 1; }
int SpatialActor::SetMouse(Point) { return 1; }
void SpatialActor::Invalidate() {}
// With nothing to load, the base is ready at once, and a stage asking its children is not held up
// by it.
bool SpatialActor::IsReadyToDraw(DrawContext&) { return true; }
bool SpatialActor::IsAreaReady(const Rect&) { return true; }
void SpatialActor::PrepareArea(const Rect&, int) {}

void SpatialActor::OnZChanged() {
    // A nested stage's place among its parent's children follows its z as
    // any child's does.
    if (parent_ != nullptr) parent_->ResortChild(this);
}

}  // namespace vardo
