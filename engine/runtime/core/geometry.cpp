/*
 * Holds the rectangle arithmetic and the time-of-day clock. Rectangles are stored as origin and
 * size, so intersecting and uniting work on edges and turn the result back into a size, with empty
 * rectangles handled before any edge is computed. The time of day reads the local wall clock once,
 * on the first call, and afterwards adds the time elapsed on the platform clock to that shared
 * anchor. Later changes to the wall clock therefore do not show.
 */
#include "engine/runtime/core/geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "engine/runtime/core/numeric.h"
#include "platform/clock.h"

namespace vardo {

std::string Coordinate::DebugText() const {
    char text[64];
    std::snprintf(text, sizeof text, "%f", static_cast<double>(value));
    return text;
}

void Rect::Intersect(const Rect& r) {
    if (!Intersects(r)) {
        SetEmpty();
        return;
    }
    const int32_t left = std::max(x, r.x);
    const int32_t top = std::max(y, r.y);
    const int32_t right = std::min<int32_t>(Right(), r.Right());
    const int32_t bottom = std::min<int32_t>(Bottom(), r.Bottom());
    Set(left, top, WrappingDifference(right, left), WrappingDifference(bottom, top));
}

// The result is the bounding box, so it also covers any gap between the two. An empty rectangle
// adds nothing, whatever its position.
void Rect::Unite(const Rect& r) {
    if (IsEmpty()) {
        if (!r.IsEmpty()) {
            *this = r;
        } else {
            SetEmpty();
        }
        return;
    }
    if (r.IsEmpty()) return;
    const int32_t left = std::min(x, r.x);
    const int32_t top = std::min(y, r.y);
    const int32_t right = std::max<int32_t>(Right(), r.Right());
    const int32_t bottom = std::max<int32_t>(Bottom(), r.Bottom());
    Set(left, top, WrappingDifference(right, left), WrappingDifference(bottom, top));
}

// Each axis is handled alone. Width 10 inset by 3 moves x by 3 and leaves 4; width 5 inset by 3
// would leave -1, so x moves by 5 / 2 = 2 to the middle and the width becomes 0. A negative inset
// grows the rectangle.
void Rect::Inset(Size d) {
    const int32_t inset_width = WrappingDifference(width, WrappingSum(d.width, d.width));
    if (inset_width <= 0) {
        x = WrappingSum(x, width / 2);
        width = 0;
    } else {
        x = WrappingSum(x, d.width);
        width = inset_width;
    }
    const int32_t inset_height = WrappingDifference(height, WrappingSum(d.height, d.height));
    if (inset_height <= 0) {
        y = WrappingSum(y, height / 2);
        height = 0;
    } else {
        y = WrappingSum(y, d.height);
        height = inset_height;
    }
}

void Rect::ClampPoint(Point& p) const {
    // The right edge lies outside the rectangle: with x 0 and width 10, a point at 10 is pulled
    // back to 9.
    if (p.x >= Right()) p.x = WrappingDifference(Right(), 1);
    if (p.x < x) p.x = x;
    if (p.y < y) p.y = y;
    if (p.y >= Bottom()) p.y = WrappingDifference(Bottom(), 1);
}

namespace {

struct TimeOfDayAnchor {
    bool taken = false;
    double seconds_at_anchor = 0.0;
    double clock_at_anchor = 0.0;
};

TimeOfDayAnchor& Anchor() {
    static TimeOfDayAnchor anchor;
    return anchor;
}

}  // namespace

void Time::SetToTimeOfDay() {
    TimeOfDayAnchor& anchor = Anchor();
    if (!anchor.taken) {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        // If the local time cannot be read, the anchor stays at 0 and the day counts from midnight
        // at the first call.
        if (now != static_cast<std::time_t>(-1) && localtime_r(&now, &local) != nullptr) {
            anchor.seconds_at_anchor = local.tm_sec + 60.0 * local.tm_min + 3600.0 * local.tm_hour;
        }
        anchor.clock_at_anchor = platform::SystemClock().NowSeconds();
        anchor.taken = true;
    }
    const double now = platform::SystemClock().NowSeconds();
    // Wraps at midnight: anchored at 86390, 20 seconds later the sum is 86410 and the result 10.
    // fmod keeps the sign of a negative sum, so the next line lifts it back into the day.
    double t = std::fmod(now - anchor.clock_at_anchor + anchor.seconds_at_anchor, 86400.0);
    if (t < 0) t += 86400.0;
    seconds = t;
}

// Peels off whole hours, then whole minutes, and keeps the fraction in the seconds: 3725.5 prints
// as "1.000000:2.000000:5.500000".
std::string Time::DebugText() const {
    const int hours = SaturatingToInt(std::floor(seconds * (1.0 / 3600.0)));
    const double rest = seconds - hours * 3600.0;
    const int minutes = SaturatingToInt(std::floor(rest / 60.0));
    const double secs = rest - minutes * 60.0;
    char text[128];
    std::snprintf(text, sizeof text, "%f:%f:%f", static_cast<double>(hours), static_cast<double>(minutes), secs);
    return text;
}

}  // namespace vardo
