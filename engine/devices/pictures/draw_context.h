#pragma once
// Where actors draw themselves: the display's frame buffer, the printer's
// page, a canvas's bitmap or a camera's picture. A context carries its
// target, the origin of the current drawing level and one clip region per
// nesting level, so a container can restrict its children to its bounds and
// shift them by its position.
//
// A container draws its children through a DrawingLevel:
//
//   DrawingLevel level(context, bounds);
//   if (level.DrawsChildren()) { ...draw each child at its own position... }
//
// A drawer handed an area of its own (the printer, a canvas drawing another
// actor into itself) uses a DrawingArea instead.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/runtime/core/array.h"
#include "engine/runtime/core/dirty_region.h"
#include "engine/runtime/core/geometry.h"
#include "engine/runtime/core/region.h"

namespace vardo {

class Bitmap;

// A growable stack of points (capacity 0 grows to 3, a full one doubles);
// the fill tool also uses it first-in, first-out through PopFront.
class PointStack : public Array<Point> {
public:
    using Array<Point>::Array;

    void Push(Point point) { Append(point); }
};

class DrawContext {
public:
    DrawContext() : origins_(2) {}
    ~DrawContext();
    DrawContext(const DrawContext&) = delete;
    DrawContext& operator=(const DrawContext&) = delete;

    // Not owned. An owner that gives a target of another size calls
    // DropClipsIfResized.
    Bitmap* Target() const { return target_; }
    void SetTarget(Bitmap* target) { target_ = target; }

    // Added to every position drawn at the current level.
    Point Origin() const { return origin_; }
    void SetOrigin(Point origin) { origin_ = origin; }
    // Saves the origin and moves it by delta; PopOrigin puts it back.
    void PushOrigin(Point delta);
    void PopOrigin();
    const PointStack& Origins() const { return origins_; }

    // 0 when no clip level is open.
    uint16_t Depth() const { return depth_; }
    void SetDepth(uint16_t depth) { depth_ = depth; }

    // The clip region of the current depth, made (empty, framed by the
    // target) for every depth not reached before; none at depth 0 or
    // without a target.
    DirtyRegion* GetClip();
    // The region one level below; none at depth 0 or 1.
    DirtyRegion* GetParentClip();
    int32_t ClipRegionCount() const { return static_cast<int32_t>(clips_.size()); }
    // Empties the current depth's region, when it has been made.
    void ClearClip();
    void FreeClips();
    // Frees the regions when they are framed for a target of another size.
    void DropClipsIfResized();

    // Whether the rectangle, moved by the origin, touches the current clip.
    bool IsRectVisible(const Rect& rect);
    // True without a current clip, or when it holds no pixel.
    bool IsClipEmpty();
    // The current clip becomes the region: its rectangles as they are at
    // origin (0, 0), else its bounds moved by the origin.
    void SetClip(const Region& region);
    // The current clip is restricted to the rectangle moved by the origin.
    void IntersectClip(const Rect& rect);

private:
    PointStack origins_;
    Point origin_;
    std::vector<std::unique_ptr<DirtyRegion>> clips_;
    uint16_t depth_ = 0;
    Bitmap* target_ = nullptr;
};

// One drawing level of a container, for as long as it lives: the clip of
// the level above (the whole target at the first level) restricted to the
// container's bounds, in the coordinates of the level above; and, while
// children are drawn, the origin moved by the bounds' position.
class DrawingLevel {
public:
    DrawingLevel(DrawContext& context, const Rect& bounds);
    ~DrawingLevel();
    DrawingLevel(const DrawingLevel&) = delete;
    DrawingLevel& operator=(const DrawingLevel&) = delete;

    // False when the level's clip is empty: nothing inside it can show.
    bool DrawsChildren() const { return draws_children_; }

private:
    DrawContext& context_;
    bool opened_ = false;
    bool draws_children_ = false;
    bool moved_origin_ = false;
};

// One level whose clip is a given area, for as long as it lives.
class DrawingArea {
public:
    DrawingArea(DrawContext& context, const Region& area);
    ~DrawingArea();
    DrawingArea(const DrawingArea&) = delete;
    DrawingArea& operator=(const DrawingArea&) = delete;

private:
    DrawContext& context_;
    bool opened_ = false;
};

}  // namespace vardo
