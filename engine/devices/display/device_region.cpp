/*
 * Builds areas of pixels as sorted lists of horizontal runs and combines them row by row. The
 * factories produce rows from top to bottom, the set operations walk two sorted lists in step, and
 * moving an area rebuilds its list. All of them hand their runs to Append, which compares only
 * with the last run stored, so runs must arrive in (row, left) order. That order lets Contains use
 * a binary search and Bounds read the top and bottom rows off the ends of the list.
 */
#include "engine/devices/display/device_region.h"

#include <algorithm>
#include <cmath>

namespace vardo {

namespace {

using Span = DeviceRegion::Span;

// kPlaneEnd itself is allowed because the results also serve as exclusive ends. An area wholly off
// one side gets two equal edges and so becomes empty.
int64_t ClampToPlane(int64_t value) {
    return std::clamp<int64_t>(value, DeviceRegion::kPlaneMin, DeviceRegion::kPlaneEnd);
}

// C++ division truncates toward zero, which would shift pixels left of the origin. Here −3 / 2
// truncates to −1 with a remainder, the signs differ, and the result is −2.
int64_t FloorDivide(int64_t numerator, int64_t denominator) {
    const int64_t quotient = numerator / denominator;
    return (numerator % denominator != 0 && (numerator < 0) != (denominator < 0)) ? quotient - 1 : quotient;
}

// The largest t ≥ 0 with t² · h² < limit (limit > 0).
int64_t LargestBelow(__int128 limit, int64_t h) {
    // With 32-bit sides the products reach about 2^124, far past 64 bits.
    const __int128 h2 = static_cast<__int128>(h) * h;
    auto fits = [&](int64_t t) { return static_cast<__int128>(t) * t * h2 < limit; };
    // The floating-point root is only an estimate; the two loops step it up, then down, until the
    // integer test holds exactly.
    int64_t t = static_cast<int64_t>(std::sqrt(static_cast<long double>(limit)) / h);
    while (fits(t + 1)) ++t;
    while (t > 0 && !fits(t)) --t;
    return t;
}

// The runs of one row of a region: spans[begin, end) all on row y.
struct Row {
    size_t begin;
    size_t end;
};

Row RowAt(std::span<const Span> spans, size_t begin) {
    size_t end = begin;
    while (end < spans.size() && spans[end].y == spans[begin].y) ++end;
    return {begin, end};
}

}  // namespace

void DeviceRegion::Append(int32_t y, int32_t left, int32_t right) {
    if (left >= right) return;
    // Touching counts as well as overlapping: [2, 5) followed by [5, 9) on one row is stored as
    // [2, 9).
    if (!spans_.empty() && spans_.back().y == y && spans_.back().right >= left) {
        spans_.back().right = std::max(spans_.back().right, right);
        return;
    }
    spans_.push_back({y, left, right});
}

DeviceRegion DeviceRegion::OfRect(const Rect& rect) {
    DeviceRegion region;
    const int64_t left = ClampToPlane(rect.x);
    // The sum is taken in 64 bits, so a rectangle near the 32-bit limit cannot wrap before it is
    // clamped.
    const int64_t right = ClampToPlane(int64_t{rect.x} + rect.width);
    const int64_t top = ClampToPlane(rect.y);
    const int64_t bottom = ClampToPlane(int64_t{rect.y} + rect.height);
    if (left >= right) return region;
    for (int64_t y = top; y < bottom; ++y) {
        region.Append(static_cast<int32_t>(y), static_cast<int32_t>(left), static_cast<int32_t>(right));
    }
    return region;
}

DeviceRegion DeviceRegion::OfEllipse(const Rect& rect) {
    DeviceRegion region;
    const int64_t w = rect.width;
    const int64_t h = rect.height;
    if (w <= 0 || h <= 0) return region;
    // In doubled coordinates, pixel (px, py) has its centre at X = 2px + 1 − cx,
    // Y = 2py + 1 − cy from the ellipse's centre, whose half-axes are w and h:
    // it is inside when X² h² + Y² w² < w² h².
    const int64_t cx = 2 * int64_t{rect.x} + w;
    const int64_t cy = 2 * int64_t{rect.y} + h;
    const int64_t top = ClampToPlane(rect.y);
    const int64_t bottom = ClampToPlane(int64_t{rect.y} + h);
    // For a 4 × 4 rectangle at the origin, cx = cy = 4. Row 0 has y = −3 and rest = 7, so t = 2
    // and the run is [1, 3); row 1 has y = −1 and rest = 15, so t = 3 and the run is [0, 4).
    for (int64_t py = top; py < bottom; ++py) {
        const int64_t y = 2 * py + 1 - cy;
        const __int128 rest = static_cast<__int128>(h) * h - static_cast<__int128>(y) * y;
        // LargestBelow requires a positive limit.
        if (rest <= 0) continue;
        const int64_t t = LargestBelow(static_cast<__int128>(w) * w * rest, h);
        const int64_t left = ClampToPlane(FloorDivide(cx - 1 - t + 1, 2));  // the ceiling of (cx − 1 − t) / 2
        // The floor gives the last pixel inside; adding 1 makes it an exclusive end.
        const int64_t right = ClampToPlane(FloorDivide(cx - 1 + t, 2) + 1);
        region.Append(static_cast<int32_t>(py), static_cast<int32_t>(left), static_cast<int32_t>(right));
    }
    return region;
}

DeviceRegion DeviceRegion::Intersection(const DeviceRegion& a, const DeviceRegion& b) {
    DeviceRegion result;
    size_t i = 0;
    size_t j = 0;
    while (i < a.spans_.size() && j < b.spans_.size()) {
        const int32_t ya = a.spans_[i].y;
        const int32_t yb = b.spans_[j].y;
        if (ya < yb) {
            i = RowAt(a.spans_, i).end;
            continue;
        }
        if (yb < ya) {
            j = RowAt(b.spans_, j).end;
            continue;
        }
        const Row ra = RowAt(a.spans_, i);
        const Row rb = RowAt(b.spans_, j);
        size_t p = ra.begin;
        size_t q = rb.begin;
        while (p < ra.end && q < rb.end) {
            const Span& s = a.spans_[p];
            const Span& t = b.spans_[q];
            // Runs that do not overlap give left >= right, which Append drops. The run ending
            // first is then passed, since it can meet nothing further: [0, 10) against [2, 4) and
            // [6, 12) yields [2, 4) and [6, 10).
            result.Append(ya, std::max(s.left, t.left), std::min(s.right, t.right));
            (s.right < t.right ? p : q)++;
        }
        i = ra.end;
        j = rb.end;
    }
    return result;
}

DeviceRegion DeviceRegion::Difference(const DeviceRegion& a, const DeviceRegion& b) {
    DeviceRegion result;
    size_t j = 0;
    for (size_t i = 0; i < a.spans_.size();) {
        const Row ra = RowAt(a.spans_, i);
        const int32_t y = a.spans_[i].y;
        while (j < b.spans_.size() && b.spans_[j].y < y) ++j;
        // When b has nothing on this row, the empty range {j, j} skips both inner loops and a's
        // runs go through whole.
        const Row rb = j < b.spans_.size() && b.spans_[j].y == y ? RowAt(b.spans_, j) : Row{j, j};
        size_t q = rb.begin;
        for (size_t p = ra.begin; p < ra.end; ++p) {
            int32_t left = a.spans_[p].left;
            const int32_t right = a.spans_[p].right;
            // Runs of b wholly left of what is left of this run take nothing from it.
            while (q < rb.end && b.spans_[q].right <= left) ++q;
            // A separate index is used because one run of b may also cut the next run of a, so q
            // must not move past it. Taking [3, 5) and [8, 12) from [0, 10) leaves [0, 3) and [5,
            // 8); left ends at 12, and the final Append drops the rest.
            for (size_t k = q; k < rb.end && b.spans_[k].left < right; ++k) {
                result.Append(y, left, b.spans_[k].left);
                left = std::max(left, b.spans_[k].right);
            }
            result.Append(y, left, right);
        }
        i = ra.end;
    }
    return result;
}

void DeviceRegion::Offset(int32_t dx, int32_t dy) {
    std::vector<Span> moved;
    // The swap empties spans_ so that Append can rebuild it. A uniform move keeps the runs in
    // order.
    moved.swap(spans_);
    for (const Span& span : moved) {
        const int64_t y = int64_t{span.y} + dy;
        // Rows off the plane are dropped, since clamping would pile them onto the edge row.
        // Columns can be clamped, because a run wholly outside collapses to nothing. Pixels lost
        // this way do not return when the region is moved back.
        if (y < kPlaneMin || y >= kPlaneEnd) continue;
        Append(static_cast<int32_t>(y), static_cast<int32_t>(ClampToPlane(int64_t{span.left} + dx)),
               static_cast<int32_t>(ClampToPlane(int64_t{span.right} + dx)));
    }
}

Rect DeviceRegion::Bounds() const {
    if (spans_.empty()) return Rect();
    int32_t left = spans_.front().left;
    int32_t right = spans_.front().right;
    // Only the sides need a scan; row order already puts the top row first and the bottom row
    // last.
    for (const Span& span : spans_) {
        left = std::min(left, span.left);
        right = std::max(right, span.right);
    }
    return Rect(left, spans_.front().y, right - left, spans_.back().y + 1 - spans_.front().y);
}

bool DeviceRegion::Contains(Point p) const {
    // The first run past the point in (row, left) order; the one before it
    // is the only one that can hold it.
    const auto after = std::upper_bound(spans_.begin(), spans_.end(), p, [](Point q, const Span& s) {
        return q.y < s.y || (q.y == s.y && q.x < s.left);
    });
    if (after == spans_.begin()) return false;
    const Span& s = *(after - 1);
    // The search ensures that s.left <= p.x when the rows match, so only the right end is left to
    // test.
    return s.y == p.y && p.x < s.right;
}

}  // namespace vardo
