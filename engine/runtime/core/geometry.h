#pragma once
// Pixel geometry and time values. Plain values, copied by value, no failure path.
//
// Coordinates come from title data and scripts, so they may lie anywhere in
// 32 bits: sums and differences wrap around as 32-bit arithmetic does
// (worked out in 64 bits, the low 32 bits kept), never undefined.

#include <cstdint>
#include <string>

namespace vardo {

constexpr int32_t Low32Bits(int64_t value) { return static_cast<int32_t>(static_cast<uint32_t>(value)); }
constexpr int32_t WrappingSum(int64_t a, int64_t b) { return Low32Bits(a + b); }
constexpr int32_t WrappingDifference(int64_t a, int64_t b) { return Low32Bits(a - b); }

// One position on an axis, or a length, in whole pixels.
struct Coordinate {
    int32_t value = 0;

    constexpr Coordinate() = default;
    constexpr Coordinate(int v) : value(v) {}  // NOLINT: implicit on purpose, coordinates mix freely with ints
    constexpr operator int32_t() const { return value; }

    constexpr Coordinate operator+(Coordinate o) const { return Coordinate(WrappingSum(value, o.value)); }
    constexpr Coordinate operator-(Coordinate o) const { return Coordinate(WrappingDifference(value, o.value)); }
    constexpr Coordinate operator-() const { return Coordinate(WrappingDifference(0, value)); }

    // "%f" of the value as a double, for dumps.
    std::string DebugText() const;
};

// A position; y grows downwards.
struct Point {
    int32_t x = 0;
    int32_t y = 0;

    constexpr Point() = default;
    constexpr Point(int32_t px, int32_t py) : x(px), y(py) {}

    constexpr Point& operator-=(const Point& o) {
        x = WrappingDifference(x, o.x);
        y = WrappingDifference(y, o.y);
        return *this;
    }
    constexpr Point operator-(const Point& o) const {
        return Point(WrappingDifference(x, o.x), WrappingDifference(y, o.y));
    }
    constexpr bool operator==(const Point&) const = default;
};

struct Size {
    int32_t width = 0;
    int32_t height = 0;

    constexpr Size() = default;
    constexpr Size(int32_t w, int32_t h) : width(w), height(h) {}
    constexpr bool operator==(const Size&) const = default;
};

// A rectangle held as origin plus extent. Right and bottom edges are exclusive.
// Built from parts or set with Set, it is normalised at once, so its size is
// never negative; a copy keeps what the original had.
struct Rect {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;

    constexpr Rect() = default;
    constexpr Rect(Point origin, Size size)
        : x(origin.x), y(origin.y), width(size.width), height(size.height) {
        Normalise();
    }
    constexpr Rect(int32_t px, int32_t py, int32_t w, int32_t h) : x(px), y(py), width(w), height(h) {
        Normalise();
    }

    constexpr void Set(int32_t px, int32_t py, int32_t w, int32_t h) {
        x = px;
        y = py;
        width = w;
        height = h;
        Normalise();
    }
    constexpr void SetEmpty() { x = y = width = height = 0; }

    constexpr Point Origin() const { return Point(x, y); }
    constexpr Size Extent() const { return Size(width, height); }
    constexpr Coordinate Right() const { return Coordinate(WrappingSum(x, width)); }
    constexpr Coordinate Bottom() const { return Coordinate(WrappingSum(y, height)); }
    constexpr bool IsEmpty() const { return width == 0 || height == 0; }

    // Half-open on both axes.
    constexpr bool Contains(Point p) const {
        return x <= p.x && p.x < Right() && y <= p.y && p.y < Bottom();
    }
    // Edges may coincide.
    constexpr bool Contains(const Rect& r) const {
        return r.x >= x && Right() >= r.Right() && r.y >= y && Bottom() >= r.Bottom();
    }
    // Rectangles that only touch along an edge do not intersect; an empty one intersects nothing.
    constexpr bool Intersects(const Rect& r) const {
        return x < r.Right() && r.x < Right() && y < r.Bottom() && r.y < Bottom();
    }

    void Intersect(const Rect& r);
    void Unite(const Rect& r);
    // Shrinks each axis by twice the given amount; an axis that would vanish
    // collapses to zero at its centre. A negative amount grows the rectangle.
    void Inset(Size d);
    // Moves p into the rectangle, right edge first, then left, top, bottom.
    void ClampPoint(Point& p) const;

    constexpr void Normalise() {
        if (width < 0) {
            x = WrappingSum(x, width);
            width = WrappingDifference(0, width);
        }
        if (height < 0) {
            y = WrappingSum(y, height);
            height = WrappingDifference(0, height);
        }
    }

    constexpr bool operator==(const Rect&) const = default;
};

// Seconds, as an instant on a clock or a duration.
struct Time {
    double seconds = 0.0;

    constexpr Time() = default;
    constexpr Time(double s) : seconds(s) {}  // NOLINT: implicit on purpose

    constexpr Time operator-(const Time& o) const { return Time(seconds - o.seconds); }
    constexpr Time operator+(const Time& o) const { return Time(seconds + o.seconds); }
    constexpr auto operator<=>(const Time&) const = default;

    // Seconds since local midnight, in [0, 86400). The calendar is read once
    // per process; later readings advance with the platform clock, so a change
    // of the system clock does not move the result.
    void SetToTimeOfDay();

    // "hours:minutes:seconds", each printed with "%f".
    std::string DebugText() const;
};

}  // namespace vardo
