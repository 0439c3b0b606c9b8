#pragma once
// The monitor's pages over the car catalogue: ten slots a page, counted from
// a base car and wrapping past the end of the catalogue to its start. The
// pages start 0, 10, 20, … cars after the base; slot k of a page shows car
// (base + start + k) mod N while start + k < N, so every car shows once
// whatever the base, and the slots after the last car are empty.

#include <cstdint>
#include <optional>

namespace vardo {

class MonitorPages {
public:
    static constexpr int kSlots = 10;

    // The first page from the car; a car outside the catalogue (none, or a
    // stale index) counts as car 0.
    void Open(int car, int count);
    // A page on; false, with the page kept, on the last page.
    bool Right();
    // A page back; false on the first page.
    bool Left();

    // The catalogue index slot k shows; none for an empty slot.
    std::optional<int> CarAt(int slot) const;
    int Base() const { return base_; }
    int Start() const { return start_; }
    int Count() const { return count_; }

private:
    int base_ = 0;
    int start_ = 0;
    int count_ = 0;
};

}  // namespace vardo
