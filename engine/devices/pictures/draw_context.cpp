/*
 * Tracks where drawing lands and what it may touch as containers nest. A saved-origin stack holds
 * the shifts, and a list of clip regions, indexed by depth, holds the limits; regions are made on
 * first use and kept for later levels at the same depth. DrawingLevel and DrawingArea open a depth
 * when constructed and close it when destroyed, so they must end in the reverse order of their
 * start.
 */
#include "engine/devices/pictures/draw_context.h"

#include "engine/devices/pictures/bitmap.h"

namespace vardo {
namespace {

Rect Moved(const Rect& rect, Point by) { return Rect(rect.x + by.x, rect.y + by.y, rect.width, rect.height); }

// A level opens only with a target; it closes only when it opened, so one
// that could not open leaves the level around it as it was.
bool OpenLevel(DrawContext& context) {
    if (context.Target() == nullptr) return false;
    context.SetDepth(static_cast<uint16_t>(context.Depth() + 1));
    return true;
}

void CloseLevel(DrawContext& context, bool opened) {
    if (!opened || context.Depth() == 0) return;
    // Clearing acts on the current depth, so it must come before the depth drops, or the outer
    // level would lose its clip.
    context.ClearClip();
    context.SetDepth(static_cast<uint16_t>(context.Depth() - 1));
}

}  // namespace

DrawContext::~DrawContext() = default;

void DrawContext::PushOrigin(Point delta) {
    origins_.Push(origin_);
    origin_ = Point(origin_.x + delta.x, origin_.y + delta.y);
}

void DrawContext::PopOrigin() {
    if (origins_.IsEmpty()) return;
    origin_ = origins_.PopBack();
}

DirtyRegion* DrawContext::GetClip() {
    if (depth_ == 0 || target_ == nullptr) return nullptr;
    const Rect frame(0, 0, target_->Width(), target_->Height());
    while (clips_.size() < depth_) clips_.push_back(std::make_unique<DirtyRegion>(frame));
    // Depth counts from 1 and the list from 0. The regions sit behind pointers, so one handed out
    // earlier stays put when the list grows.
    return clips_[depth_ - 1].get();
}

DirtyRegion* DrawContext::GetParentClip() {
    // Calling GetClip also fills the list up to the current depth, which makes the index below
    // valid.
    if (depth_ <= 1 || GetClip() == nullptr) return nullptr;
    return clips_[depth_ - 2].get();
}

void DrawContext::ClearClip() {
    if (depth_ >= 1 && depth_ <= clips_.size()) clips_[depth_ - 1]->Clear();
}

void DrawContext::FreeClips() { clips_.clear(); }

void DrawContext::DropClipsIfResized() {
    if (target_ == nullptr || clips_.empty()) return;
    // The first region's frame stands for all of them, since regions are made with the target's
    // size.
    const Rect& frame = clips_.front()->Frame();
    if (frame.width != target_->Width() || frame.height != target_->Height()) FreeClips();
}

bool DrawContext::IsRectVisible(const Rect& rect) {
    DirtyRegion* const clip = GetClip();
    return clip != nullptr && clip->Intersects(Moved(rect, origin_));
}

bool DrawContext::IsClipEmpty() {
    // A clip that missed its container keeps one empty rectangle: no pixel either.
    DirtyRegion* const clip = GetClip();
    return clip == nullptr || clip->Bounds().IsEmpty();
}

void DrawContext::SetClip(const Region& region) {
    DirtyRegion* const clip = GetClip();
    if (clip == nullptr) return;
    clip->Clear();
    if (origin_ == Point(0, 0)) {
        clip->AddList(region.Rects());
    } else {
        // Rectangles at (0, 0) and (8, 0), each 2 by 2, under origin (5, 5) become one clip at (5,
        // 5), 10 wide and 2 high, gap included.
        clip->AddRect(Moved(region.Bounds(), origin_));
    }
}

void DrawContext::IntersectClip(const Rect& rect) {
    DirtyRegion* const clip = GetClip();
    if (clip != nullptr) clip->ClipTo(Moved(rect, origin_));
}

DrawingLevel::DrawingLevel(DrawContext& context, const Rect& bounds) : context_(context) {
    opened_ = OpenLevel(context_);
    if (!opened_) return;
    DirtyRegion* const clip = context_.GetClip();
    if (DirtyRegion* const parent = context_.GetParentClip()) {
        *clip = *parent;
    } else {
        clip->Clear();
        clip->AddRect(clip->Frame());
    }
    // The bounds are in the outer level's coordinates, so the clip is cut before the origin moves.
    // With origin (10, 10) and bounds at (5, 5), the clip starts at (15, 15), and so does the new
    // origin.
    context_.IntersectClip(bounds);
    draws_children_ = !context_.IsClipEmpty();
    if (draws_children_ && bounds.Origin() != Point(0, 0)) {
        context_.PushOrigin(bounds.Origin());
        moved_origin_ = true;
    }
}

DrawingLevel::~DrawingLevel() {
    // Popping without a matching push would take back the outer level's origin.
    if (moved_origin_) context_.PopOrigin();
    CloseLevel(context_, opened_);
}

DrawingArea::DrawingArea(DrawContext& context, const Region& area) : context_(context) {
    opened_ = OpenLevel(context_);
    if (opened_) context_.SetClip(area);
}

DrawingArea::~DrawingArea() { CloseLevel(context_, opened_); }

}  // namespace vardo
