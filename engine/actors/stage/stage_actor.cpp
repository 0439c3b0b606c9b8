/*
 * Keeps a stage's children sorted front to back and carries drawing, hit tests, mouse positions
 * and invalidations through them. Drawing walks the list from its end, hit tests from its start.
 * On the way down a point loses each stage's origin; on the way up an invalid rectangle gains it,
 * clipped at each stage. When a stage has views, each is made current in turn through
 * CurrentViewScope, and the children's UpdateBounds reads that shared pointer for parallax.
 * AddChild and RemoveChild keep the parent pointer, the list and the views in step.
 */
#include "engine/actors/stage/stage_actor.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/actors/stage/method_arguments.h"
#include "engine/actors/stage/mouse_router.h"
#include "engine/actors/stage/root_stage.h"
#include "engine/actors/stage/stage_view.h"
#include "engine/devices/pictures/draw_context.h"
#include "engine/runtime/io/typed_stream.h"
#include "engine/runtime/script/collection.h"
#include "engine/runtime/title/title_dictionary.h"

namespace vardo {

namespace {

// Script methods.
constexpr uint16_t kAdopt = 210;
constexpr uint16_t kRelease = 211;
constexpr uint16_t kSetStageRect = 287;
constexpr uint16_t kSetWrapSize = 363;
constexpr uint16_t kWrapWidth = 364;
constexpr uint16_t kWrapHeight = 365;
constexpr uint16_t kAdoptAgain = 368;
constexpr uint16_t kReleaseAgain = 369;

// Room reserved at the start, not a limit.
constexpr size_t kInitialChildCapacity = 5;

// The view being drawn, tested or invalidated through, shared by all stages. It is not owned, so
// it is cleared when that view is destroyed or removed from a stage.
StageView* current_view = nullptr;

// The list runs from the frontmost child to the rearmost; the binary search in AddChild and the
// neighbour test in ResortChild depend on it.
bool ChildOrder(const SpatialActor* a, const SpatialActor* b) { return a->OrdersBefore(*b); }

Rect Moved(const Rect& rect, Point by) {
    return Rect(WrappingSum(rect.x, by.x), WrappingSum(rect.y, by.y), rect.width, rect.height);
}

Point Sum(Point a, Point b) { return Point(WrappingSum(a.x, b.x), WrappingSum(a.y, b.y)); }

// The shifts of the wrap copies a stage tries, in its order: the home place
// first, then horizontally, vertically and both ways as it wraps.
std::vector<Point> WrapShifts(const StageActor& stage) {
    // Scripts may set any size: the negated ones wrap as the shifts do.
    const int32_t w = stage.WrapSize().width;
    const int32_t h = stage.WrapSize().height;
    const int32_t minus_w = WrappingDifference(0, w);
    const int32_t minus_h = WrappingDifference(0, h);
    // A stage with wrap size 640 by 480 that wraps only horizontally gives (0, 0), (640, 0) and
    // (-640, 0); one that wraps both ways gives nine shifts.
    std::vector<Point> shifts{Point()};
    if (stage.WrapsHorizontally()) shifts.insert(shifts.end(), {Point(w, 0), Point(minus_w, 0)});
    if (stage.WrapsVertically()) shifts.insert(shifts.end(), {Point(0, h), Point(0, minus_h)});
    if (stage.WrapsHorizontally() && stage.WrapsVertically()) {
        shifts.insert(shifts.end(), {Point(w, h), Point(minus_w, minus_h), Point(minus_w, h), Point(w, minus_h)});
    }
    return shifts;
}

// The copy numbers a hit test tries, in order.
std::vector<int> HitTestCopies(const StageActor& stage) {
    // The numbers are those UpdateBounds takes. Wrapping both ways gives 0, 4, 1, 5, 2, 6, 3, so
    // the home place is asked before any shifted copy.
    std::vector<int> copies{0};
    if (stage.WrapsHorizontally()) copies.insert(copies.end(), {4, 1});
    if (stage.WrapsVertically()) copies.insert(copies.end(), {5, 2});
    if (stage.WrapsHorizontally() && stage.WrapsVertically()) copies.insert(copies.end(), {6, 3});
    return copies;
}

// The copies the area tests visit: every copy a view draws (4, 1, 5, 2,
// 6, 3, 7, 8 as the stage wraps), the far ones first and home (0) last, so
// a child is left at home. A view's origin wraps into the stage, so a view
// across the seam reaches past the wrap size: only the copies after it (1,
// 2, 3) hold what it shows there, and the corners (7, 8) what a view across
// both seams shows. Asking a copy that meets nothing of the area costs a
// test and loads nothing, so the superset of the drawn copies is sound.
std::vector<int> AreaCopies(const StageActor& stage) {
    std::vector<int> copies;
    if (stage.WrapsHorizontally()) copies.insert(copies.end(), {4, 1});
    if (stage.WrapsVertically()) copies.insert(copies.end(), {5, 2});
    if (stage.WrapsHorizontally() && stage.WrapsVertically()) copies.insert(copies.end(), {6, 3, 7, 8});
    copies.push_back(0);
    return copies;
}

std::string Tabs(int count) { return std::string(static_cast<size_t>(std::max(count, 0)), '\t'); }

}  // namespace

// ---- StageLink ----

void StageLink::Name(uint16_t actor_id) {
    // The old link goes first, so a name that finds no stage leaves the link empty rather than
    // pointing at the earlier one.
    Forget();
    TitleDictionary* dictionary = TitleDictionary::Instance();
    auto* stage = dynamic_cast<StageActor*>(dictionary != nullptr ? dictionary->GetActor(actor_id) : nullptr);
    if (stage == nullptr) return;
    actor_id_ = actor_id;
    // The serial number is kept with the id, so that Resolve asks for this very stage and not just
    // for whatever holds the id later.
    serial_ = stage->Serial();
}

StageActor* StageLink::Resolve() const {
    // Id 0 stands for no link.
    if (actor_id_ == 0) return nullptr;
    TitleDictionary* dictionary = TitleDictionary::Instance();
    return dynamic_cast<StageActor*>(dictionary != nullptr ? dictionary->GetActor(actor_id_, serial_) : nullptr);
}

// ---- StageActor ----

StageView::~StageView() {
    // Otherwise UpdateBounds would read a destroyed view at its next call.
    if (current_view == this) current_view = nullptr;
}

void StageView::LeaveViews(StageActor& stage) { stage.RemoveView(this); }

// The view current until now is remembered and put back by the destructor, so scopes nest: a view
// opened while another is current gives way to it again at the end of its block, also on an early
// return.
CurrentViewScope::CurrentViewScope(StageView* view) : enclosing_(StageActor::CurrentView()) {
    StageActor::SetCurrentView(view);
}

CurrentViewScope::~CurrentViewScope() { StageActor::SetCurrentView(enclosing_); }

StageView* StageActor::CurrentView() { return current_view; }

void StageActor::SetCurrentView(StageView* view) { current_view = view; }

// Adopt and Release both ask this before they cast, so an actor of another type is left alone even
// if it is spatial.
bool StageActor::IsPlaceableType(uint16_t type_id) {
    switch (type_id) {
        case 2: case 7: case 11: case 14: case 22: case 26: case 28: case 29: case 30: case 34: return true;
        default: return false;
    }
}

const char* StageActor::DumpName(uint16_t type_id) {
    switch (type_id) {
        case 7: return "Image ";
        case 11: return "Hotspot ";
        case 14: return "sprite movie ";
        case 22: return "Stream movie ";
        case 26: return "text ";
        case 28: return "camera ";
        case 29: return "Disk Image";
        case 30: return "canvas ";
        default: return "Unknown object type ";
    }
}

StageActor::StageActor(uint16_t id, LoadedContext* context) : SpatialActor(id, context) {
    children_.reserve(kInitialChildCapacity);
}

// Children are detached, not destroyed: the stage does not own them. Each loses its parent pointer
// here, so none keeps the address of a stage that is gone.
StageActor::~StageActor() {
    while (!children_.empty()) {
        SpatialActor* child = children_.back();
        child->SetParent(nullptr);
        // A camera left behind is no view of anything any more.
        if (auto* view = dynamic_cast<StageView*>(child)) view->LeaveViews(*this);
        children_.pop_back();
    }
    views_.clear();
    // The child list is empty by now, so if the parent invalidates this stage while removing it,
    // the walk over its children finds none.
    if (Parent() != nullptr) Parent()->RemoveChild(this);
    SetCurrentView(nullptr);
}

void StageActor::ReadParameter(DataReader& reader, uint16_t parameter_id) {
    switch (parameter_id) {
        case kParentStageParameter: {
            int16_t stage_id = 0;
            reader.ReadInt16(stage_id);
            // Only the name is noted; the stage joins its parent in Activate.
            if (!reader.HasError()) parent_stage_.Name(static_cast<uint16_t>(stage_id));
            return;
        }
        case kWrapSizeParameter: {
            Size size;
            reader.ReadSize(size);
            if (!reader.HasError()) wrap_size_ = size;
            return;
        }
        case kWrapHorizontallyParameter:
        case kWrapVerticallyParameter: {
            uint8_t flag = 0;
            reader.ReadByte(flag);
            if (reader.HasError()) return;
            (parameter_id == kWrapHorizontallyParameter ? wrap_horizontally_ : wrap_vertically_) = flag;
            return;
        }
        default:
            SpatialActor::ReadParameter(reader, parameter_id);
    }
}

void StageActor::Activate() {
    SpatialActor::Activate();
    // AddChild makes the same checks as for a script, so a parent that would close a loop or nest
    // too deep is refused.
    if (StageActor* parent = parent_stage_.Resolve()) parent->AddChild(this);
    // The link is used once: a later activation does not move the stage back to the parent it was
    // loaded with.
    parent_stage_.Forget();
    // A zero in either direction replaces both: a wrap size of (640, 0) becomes the whole extent
    // of the bounds.
    if (wrap_size_.width == 0 || wrap_size_.height == 0) wrap_size_ = Bounds().Extent();
}

void StageActor::HandleMethod(uint16_t method_id, ScriptValue& result, uint16_t argument_count,
                              const ScriptValue* arguments) {
    const MethodArguments args(argument_count, arguments);
    switch (method_id) {
        case kAdopt:
        case kAdoptAgain:
        case kRelease:
        case kReleaseAgain: {
            const bool adopt = method_id == kAdopt || method_id == kAdoptAgain;
            // A list of actor ids (as the title's 3D view sends) names each.
            const ScriptValue& named = args.At(0);
            // A single id and a list take the same path from here; an empty list does nothing.
            std::vector<uint16_t> ids;
            if (named.GetType() == ScriptValueType::kColl) {
                const Collection& list = named.GetCollection();
                for (int32_t i = 0; i < list.Count(); ++i) ids.push_back(list.At(i).GetActorId());
            } else {
                ids.push_back(named.GetActorId());
            }
            for (uint16_t id : ids) adopt ? Adopt(id) : Release(id);
            return;
        }
        case kSetStageRect:
            SetRect(Rect(args.Integer(0), args.Integer(1), args.Integer(2), args.Integer(3)));
            return;
        // Stored as given: a zero is replaced by the bounds only in Activate.
        case kSetWrapSize: wrap_size_ = Size(args.Integer(0), args.Integer(1)); return;
        case kWrapWidth: result.SetFloat(wrap_size_.width); return;
        case kWrapHeight: result.SetFloat(wrap_size_.height); return;
        default: SpatialActor::HandleMethod(method_id, result, argument_count, arguments);
    }
}

void StageActor::Adopt(uint16_t actor_id) {
    TitleDictionary* dictionary = TitleDictionary::Instance();
    Actor* actor = dictionary != nullptr ? dictionary->GetActor(actor_id) : nullptr;
    // An id that names no actor, or one of a type that cannot be placed, is passed over without a
    // report.
    if (actor == nullptr || !IsPlaceableType(actor->TypeId())) return;
    auto* child = dynamic_cast<SpatialActor*>(actor);
    // A stage never holds itself or a stage it lies in, and the root stage
    // is nobody's child: the tree would loop.
    if (child == nullptr || dynamic_cast<RootStage*>(child) != nullptr) return;
    AddChild(child);
}

void StageActor::Release(uint16_t actor_id) {
    TitleDictionary* dictionary = TitleDictionary::Instance();
    Actor* actor = dictionary != nullptr ? dictionary->GetActor(actor_id) : nullptr;
    if (actor == nullptr || !IsPlaceableType(actor->TypeId())) return;
    auto* child = dynamic_cast<SpatialActor*>(actor);
    MouseRouter* router = MouseRouter::Instance();
    // Everything is checked before the child is moved: without a router there is no root stage to
    // take it, and it then stays where it is.
    if (child == nullptr || child->Parent() != this || router == nullptr) return;
    RemoveChild(child);
    // A released child goes to the root stage instead of being left without a parent. Released
    // from the root itself, it is taken out and put back in its sorted place.
    router->Root().AddChild(child);
}

// The walk starts at this stage, so handing a stage to itself is caught as well as handing it one
// of its ancestors.
bool StageActor::IsSelfOrAncestor(const SpatialActor* actor) const {
    for (const StageActor* stage = this; stage != nullptr; stage = stage->Parent()) {
        if (stage == actor) return true;
    }
    return false;
}

// A stage without a parent has depth 0.
int StageActor::Depth() const {
    int depth = 0;
    for (const StageActor* stage = Parent(); stage != nullptr; stage = stage->Parent()) ++depth;
    return depth;
}

// Counts levels of stages only: a stage with no stage among its children has height 1, whatever
// else it holds.
int StageActor::Height() const {
    int below = 0;
    for (const SpatialActor* child : children_) {
        if (const auto* stage = dynamic_cast<const StageActor*>(child)) below = std::max(below, stage->Height());
    }
    return below + 1;
}

// All refusals come before the child leaves its old parent, so a refused child stays where it was.
void StageActor::AddChild(SpatialActor* child) {
    if (child == nullptr || child->Parent() == this || IsSelfOrAncestor(child)) return;
    const auto* stage = dynamic_cast<const StageActor*>(child);
    // The sum is the depth the deepest stage would get. Under a parent at depth 2, a stage holding
    // one more stage has height 2: they would lie at depths 3 and 4, and 4 is compared with the
    // limit.
    if (stage != nullptr && Depth() + stage->Height() > kMaxNesting) return;
    // The old parent must let go while the child still points to it, since the area it uncovers is
    // invalidated on that side.
    if (child->Parent() != nullptr) child->Parent()->RemoveChild(child);
    child->SetParent(this);
    // The list is sorted already, so a binary search finds the place and no full sort is needed.
    children_.insert(std::upper_bound(children_.begin(), children_.end(), child, ChildOrder), child);
    // Last, because the invalidation climbs through the parent that was just set.
    if (child->IsVisible()) child->Invalidate();
}

void StageActor::RemoveChild(SpatialActor* child) {
    // An actor that is not in the list is left untouched, its parent pointer included.
    if (std::find(children_.begin(), children_.end(), child) == children_.end()) return;
    // This must come before the parent pointer is cleared: without a parent, the invalidation has
    // no way up to the screen.
    if (child->IsVisible()) child->Invalidate();
    // A camera that leaves is no view of the stage any more: the stage would
    // draw and hit-test through it, and through a freed one once it goes.
    if (auto* view = dynamic_cast<StageView*>(child)) view->LeaveViews(*this);
    child->SetParent(nullptr);
    children_.erase(std::find(children_.begin(), children_.end(), child));
}

void StageActor::SortChildren() { std::sort(children_.begin(), children_.end(), ChildOrder); }

void StageActor::ResortChild(SpatialActor* child) {
    const auto found = std::find(children_.begin(), children_.end(), child);
    if (found == children_.end()) return;
    // Only this child's z changed, so the rest of the list is still in order and the two
    // neighbours tell whether it must move. With z 10, 20, 30, changing the middle one to 25 moves
    // nothing, while 35 breaks the order with its right neighbour.
    const size_t index = static_cast<size_t>(found - children_.begin());
    const bool broken = (index > 0 && !children_[index - 1]->OrdersBefore(*child)) ||
                        (index + 1 < children_.size() && !child->OrdersBefore(*children_[index + 1]));
    if (!broken) return;
    // A hidden child changes no picture, so sorting is enough.
    if (!child->IsVisible()) {
        SortChildren();
        return;
    }
    // The change shows when the child passed a visible child it overlaps:
    // the nearest such child behind it now orders before it, or the nearest
    // in front now orders after it.
    const auto overlaps = [child](const SpatialActor* other) {
        return other->IsVisible() && other->GetBounds().Intersects(child->GetBounds());
    };
    // Both searches run before the sort, while the list still has the old order, and compare it
    // with the order the new z gives. In the example above, the child now at 35 shows the change
    // if it overlaps the visible one at 30, which now lies in front of it.
    bool shows = false;
    for (size_t i = index + 1; i < children_.size(); ++i) {
        if (!overlaps(children_[i])) continue;
        shows = children_[i]->OrdersBefore(*child);
        break;
    }
    if (!shows) {
        // The index is tested and then lowered, which visits index - 1 down to 0 without the
        // unsigned value dropping below 0.
        for (size_t i = index; i-- > 0;) {
            if (!overlaps(children_[i])) continue;
            shows = child->OrdersBefore(*children_[i]);
            break;
        }
    }
    SortChildren();
    if (shows) child->Invalidate();
}

void StageActor::Draw(DrawContext& context, bool all) {
    // The level is set up for the stage's bounds and lasts until the return; when it draws no
    // children, nothing below is visited.
    DrawingLevel level(context, Bounds());
    if (!level.DrawsChildren()) return;
    if (!views_.empty()) {
        // The loop runs over a copy, so a view added or removed while drawing does not invalidate
        // the iteration.
        const std::vector<StageView*> views = views_;
        for (StageView* view : views) {
            CurrentViewScope scope(view);
            view->DrawChildren(context, all, *this);
        }
        return;
    }
    // From the last child to the first, so that those in front are painted over those behind.
    for (size_t i = children_.size(); i-- > 0;) {
        // Drawing a child may have shortened the list; an index now past its end is skipped.
        if (i >= children_.size()) continue;
        SpatialActor* child = children_[i];
        // A hit test, or drawing through another view, may have left other bounds, so they are
        // worked out again before the visibility test reads them. With all set, hidden children
        // are drawn too.
        child->UpdateBounds(0);
        if ((child->IsVisible() || all) && context.IsRectVisible(child->GetBounds())) child->Draw(context, all);
    }
}

uint32_t StageActor::HitTest(Point point, uint32_t wanted, HitResults& results, bool outside) {
    const Point local = point - Bounds().Origin();
    if (views_.empty()) {
        // A point outside does not end the test: the children are still asked, with the flag
        // telling them so.
        if (!Bounds().Contains(point)) outside = true;
        return TestChildren(local, wanted, results, outside);
    }
    uint32_t answered = 0;
    const std::vector<StageView*> views = views_;
    for (StageView* view : views) {
        CurrentViewScope scope(view);
        // The view's offset is taken off to reach the children's coordinates: a local x of 50 with
        // an offset of -200 falls on 250.
        const Point seen = local - view->ViewOffset();
        if (!outside && !view->ViewRect().Contains(seen)) outside = true;
        answered = TestChildren(seen, wanted, results, outside);
    }
    return answered;
}

// Each bit goes to the first child that answers it and is then no longer asked for. With 5 wanted
// (1 and 4), a front child answering 4 leaves 1 for those behind. The copies form the outer loop,
// so every child is tried at home before any is tried at a shifted place.
uint32_t StageActor::TestChildren(Point point, uint32_t wanted, HitResults& results, bool outside) {
    uint32_t answered = 0;
    for (int copy : HitTestCopies(*this)) {
        for (size_t i = 0; i < children_.size() && wanted != 0; ++i) {
            SpatialActor* child = children_[i];
            child->UpdateBounds(copy);
            const uint32_t bits = child->HitTest(point, wanted, results, outside);
            // The child must not keep the bounds of a shifted copy, since later readers of its
            // bounds expect the home place.
            if (copy != 0) child->UpdateBounds(0);
            answered |= bits;
            wanted &= ~bits;
        }
        if (wanted == 0) break;
    }
    return answered;
}

// Keys have no position, so neither copies nor views matter; the frontmost child that answers a
// bit takes it, as in TestChildren.
uint32_t StageActor::KeyTest(uint16_t key, uint32_t wanted, HitResults& results) {
    uint32_t answered = 0;
    for (size_t i = 0; i < children_.size() && wanted != 0; ++i) {
        const uint32_t bits = children_[i]->KeyTest(key, wanted, results);
        answered |= bits;
        wanted &= ~bits;
    }
    return answered;
}

bool StageActor::ChildContainsPoint(Point point, const Rect& bounds, const Polygon* shape) const {
    // Without a shape the whole rectangle counts.
    if (shape == nullptr) return ChildContainsPointWhere(point, bounds, [](Point) { return true; });
    return ChildContainsPointWhere(point, bounds, [shape](Point local) { return shape->Contains(local); });
}

bool StageActor::ChildContainsPointWhere(Point point, const Rect& bounds,
                                         const std::function<bool(Point)>& inside) const {
    // Each copy is tested with the point taken relative to that copy. With a wrap width of 640 and
    // bounds from 600, 100 wide, a point at 20 misses the home place but lies in the copy from
    // -40, at 60 within it.
    for (const Point& shift : WrapShifts(*this)) {
        const Rect placed = Moved(bounds, shift);
        if (placed.Contains(point) && inside(point - placed.Origin())) return true;
    }
    return false;
}

// The rectangle comes in the children's coordinates and goes on in the parent's. In a stage at
// (100, 50) of size 200 by 100, a 50 by 20 area at (180, 10) moves to (280, 60) and is cut to 20
// by 20. The climb ends at the root stage, which overrides this, or without effect at a stage that
// has no parent.
void StageActor::InvalidateRect(const Rect& rect) {
    if (Parent() == nullptr) return;
    Rect moved = Moved(rect, Bounds().Origin());
    if (moved.IsEmpty()) return;
    if (views_.empty()) {
        moved.Intersect(Bounds());
        if (!moved.IsEmpty()) Parent()->InvalidateRect(moved);
        return;
    }
    const std::vector<StageView*> views = views_;
    // The rectangle is passed on unmoved, because InvalidateRectInView adds the stage's origin
    // itself.
    for (StageView* view : views) InvalidateRectInView(rect, *view);
}

void StageActor::InvalidateRectInView(const Rect& rect, const StageView& view) {
    if (Parent() == nullptr) return;
    const Rect moved = Moved(rect, Bounds().Origin());
    if (moved.IsEmpty()) return;
    // The area and the clip must both be in the parent's coordinates: the view's offset moves the
    // area to where the view shows it, and the view's bounds limit it.
    InvalidateThroughView(Moved(moved, view.ViewOffset()), Moved(view.ViewBounds(), Bounds().Origin()));
}

void StageActor::InvalidateChildThroughViews(SpatialActor& child) {
    // The child is placed against the views of the nearest stage that has
    // any, this one or one it lies in, as it is drawn.
    StageActor* viewed = this;
    while (viewed != nullptr && viewed->views_.empty()) viewed = viewed->Parent();
    if (viewed == nullptr) {
        // With no view anywhere above, a view still current from elsewhere must not shift the
        // child, so none is current while the bounds are worked out.
        CurrentViewScope no_view(nullptr);
        child.UpdateBounds(0);
        InvalidateRect(child.GetBounds());
        return;
    }
    const std::vector<StageView*> views = viewed->views_;
    for (StageView* view : views) {
        Rect rect;
        {
            CurrentViewScope scope(view);
            child.UpdateBounds(0);
            // Copied out, because each view can give the child other bounds.
            rect = child.GetBounds();
        }
        // Up through the stages between, which have no views, clipped by each.
        bool shown = true;
        // The loop stops as soon as a stage cuts everything away, since nothing further up can
        // show it. When this stage has the views itself, it does not run at all.
        for (StageActor* stage = this; stage != viewed && shown; stage = stage->Parent()) {
            rect = Moved(rect, stage->Bounds().Origin());
            rect.Intersect(stage->Bounds());
            shown = !rect.IsEmpty();
        }
        if (shown) viewed->InvalidateRectInView(rect, *view);
    }
    // The scopes have ended, so this restores the bounds for the view that was current at the
    // call, such as one being drawn.
    child.UpdateBounds(0);
}

void StageActor::InvalidateThroughView(const Rect& rect, const Rect& clip) {
    // A view across the seam shows a child at a wrapped place, so each copy is clipped to the view
    // and only those that meet it are passed up.
    for (const Point& shift : WrapShifts(*this)) {
        Rect copy = Moved(rect, shift);
        copy.Intersect(clip);
        if (!copy.IsEmpty() && Parent() != nullptr) Parent()->InvalidateRect(copy);
    }
}

// A stage has no picture of its own; what it shows is its visible children, and hidden ones are
// skipped.
void StageActor::Invalidate() {
    for (size_t i = 0; i < children_.size(); ++i) {
        if (children_[i]->IsVisible()) children_[i]->Invalidate();
    }
}

bool StageActor::IsAreaReady(const Rect& rect) {
    const std::vector<int> copies = AreaCopies(*this);
    for (SpatialActor* child : children_) {
        if (!child->IsVisible()) continue;
        for (int copy : copies) {
            child->UpdateBounds(copy);
            if (!child->IsAreaReady(rect)) {
                // Home is the last copy tried, so a complete run ends there by itself; leaving
                // early has to put the child back first.
                child->UpdateBounds(0);
                return false;
            }
        }
    }
    return true;
}

void StageActor::PrepareArea(const Rect& rect, int notify) {
    const std::vector<int> copies = AreaCopies(*this);
    // A copy of the list, since preparing a child may add or remove others.
    const std::vector<SpatialActor*> children = children_;
    for (SpatialActor* child : children) {
        for (int copy : copies) {
            child->UpdateBounds(copy);
            // A child whose content is already on its way is not asked again, though several
            // copies may meet the area. Hidden children are prepared as well, while IsAreaReady
            // passes over them.
            if (!child->IsAreaReady(rect) && !child->IsPreparing()) child->PrepareArea(rect, notify);
        }
    }
}

int StageActor::GetMouse(Point& point) {
    if (Parent() == nullptr) return 1;
    // The position is fetched from the top and loses one origin per level on the way back. With a
    // stage at (100, 50) and another at (10, 10) inside it, a mouse at (200, 100) in the outer
    // one's parent becomes (100, 50) and then (90, 40). A failure further up is handed down
    // unchanged.
    const int error = Parent()->GetMouse(point);
    if (error != 0) return error;
    point -= Bounds().Origin();
    return 0;
}

int StageActor::SetMouse(Point point) {
    if (Parent() == nullptr) return 1;
    // The reverse of GetMouse: each level adds its origin until the root stage moves the pointer.
    return Parent()->SetMouse(Sum(point, Bounds().Origin()));
}

int StageActor::AddView(StageView* view) {
    // The same view twice would draw and invalidate everything twice, so it is refused, as null
    // is.
    if (view == nullptr || std::find(views_.begin(), views_.end(), view) != views_.end()) return 1;
    // Descending z; a view of equal z goes after those there already.
    const auto position = std::find_if(views_.begin(), views_.end(),
                                       [view](const StageView* other) { return other->ViewZ() < view->ViewZ(); });
    // Draw goes through this list from its start, so the view of smallest z is drawn last, over
    // the others. Adding z 20 to 30, 20, 10 puts it third.
    views_.insert(position, view);
    return 0;
}

int StageActor::RemoveView(StageView* view) {
    const auto position = std::find(views_.begin(), views_.end(), view);
    if (position == views_.end()) return 1;
    views_.erase(position);
    // A view that has left must not go on shifting children while a scope that named it is still
    // open.
    if (current_view == view) current_view = nullptr;
    return 0;
}

// ---- Debug dumps ----

void StageActor::Dump(int indent) const {
    std::printf("%sStage ", Tabs(indent).c_str());
    std::fflush(stdout);
    SpatialActor::Dump(indent + 1);
    // From back to front, the order of drawing. A nested stage prints its own heading and
    // children; any other child gets a label by its type.
    for (size_t i = children_.size(); i-- > 0;) {
        const SpatialActor& child = *children_[i];
        if (const auto* stage = dynamic_cast<const StageActor*>(&child)) {
            stage->Dump(indent + 1);
        } else {
            DumpChild(indent + 1, child);
        }
    }
}

void StageActor::DumpChild(int indent, const SpatialActor& child) const {
    // The label ends without a line break, so the child's own dump continues the same line.
    std::printf("%s%s", Tabs(indent).c_str(), DumpName(child.TypeId()));
    std::fflush(stdout);
    child.Dump(indent + 1);
}

void StageActor::DumpHotspots(int indent) const {
    for (size_t i = children_.size(); i-- > 0;) {
        const SpatialActor& child = *children_[i];
        if (const auto* stage = dynamic_cast<const StageActor*>(&child)) {
            // Stages print no heading here; nesting shows only as a deeper indent of the hotspots
            // found inside.
            stage->DumpHotspots(indent + 1);
        } else if (child.TypeId() == 11 && child.IsMouseEnabled()) {
            std::printf("%sHotspot ", Tabs(indent).c_str());
            std::fflush(stdout);
            child.Dump(indent);
        }
    }
}

// Follows Draw with the same level, views and order, so the list matches what the context's clip
// lets through. Unlike Draw, it has no way to include hidden children.
void StageActor::DumpVisible(int indent, DrawContext& context) {
    DrawingLevel level(context, Bounds());
    if (!level.DrawsChildren()) return;
    std::printf("%sStage ", Tabs(indent).c_str());
    std::fflush(stdout);
    SpatialActor::Dump(indent + 1);
    if (!views_.empty()) {
        const std::vector<StageView*> views = views_;
        for (StageView* view : views) {
            CurrentViewScope scope(view);
            view->DumpChildren(indent + 1, context, *this);
        }
        return;
    }
    for (size_t i = children_.size(); i-- > 0;) {
        SpatialActor* child = children_[i];
        // The bounds are brought up to date first for the same reason as in Draw: the clip test
        // below reads them.
        child->UpdateBounds(0);
        if (!child->IsVisible() || !context.IsRectVisible(child->GetBounds())) continue;
        if (auto* stage = dynamic_cast<StageActor*>(child)) {
            stage->DumpVisible(indent + 1, context);
        } else {
            DumpChild(indent + 1, *child);
        }
    }
}

}  // namespace vardo
