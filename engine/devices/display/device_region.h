#pragma once
// An area of the screen as the display's region operations make it: the
// pixels of a rectangle or of an ellipse, and what intersections, differences
// and moves of such areas leave. It is held as runs of pixels, row by row
// (top to bottom, each row's runs left to right, apart and not touching), the
// form the screen fills and clips with.
//
// Regions live on a device plane of 16-bit coordinates (−32768 to 32767 on
// each axis); what lies outside it is dropped.

#include <cstdint>
#include <span>
#include <vector>

#include "engine/runtime/core/geometry.h"
#include "platform/stage_geometry.h"

namespace vardo {

class DeviceRegion {
public:
    using Span = platform::ScreenSpan;

    static constexpr int32_t kPlaneMin = -32768;
    static constexpr int32_t kPlaneEnd = 32768;  // one past the last coordinate

    // Empty.
    DeviceRegion() = default;
    static DeviceRegion OfRect(const Rect& rect);
    // The pixels whose centres lie strictly inside the ellipse inscribed in
    // the rectangle.
    static DeviceRegion OfEllipse(const Rect& rect);

    static DeviceRegion Intersection(const DeviceRegion& a, const DeviceRegion& b);
    // a without b.
    static DeviceRegion Difference(const DeviceRegion& a, const DeviceRegion& b);
    // Moves every pixel by (dx, dy).
    void Offset(int32_t dx, int32_t dy);

    bool IsEmpty() const { return spans_.empty(); }
    std::span<const Span> Spans() const { return spans_; }
    // The smallest rectangle holding every pixel; empty for an empty region.
    Rect Bounds() const;
    bool Contains(Point p) const;

    bool operator==(const DeviceRegion&) const = default;

private:
    // Appends a run, joining it to the last one when they touch on one row.
    void Append(int32_t y, int32_t left, int32_t right);

    std::vector<Span> spans_;
};

}  // namespace vardo
