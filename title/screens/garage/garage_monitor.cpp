/*
 * Walks the car catalogue in pages of ten from a base car.
 */
#include "title/screens/garage/garage_monitor.h"

namespace vardo {

void MonitorPages::Open(int car, int count) {
    count_ = count > 0 ? count : 0;
    base_ = car >= 0 && car < count_ ? car : 0;
    start_ = 0;
}

bool MonitorPages::Right() {
    if (start_ + kSlots >= count_) return false;
    start_ += kSlots;
    return true;
}

bool MonitorPages::Left() {
    if (start_ < kSlots) return false;
    start_ -= kSlots;
    return true;
}

std::optional<int> MonitorPages::CarAt(int slot) const {
    if (slot < 0 || slot >= kSlots || start_ + slot >= count_) return std::nullopt;
    // With 23 cars, base 20 and start 20, slot 2 shows 42 % 23 = 19 and slot 3 is empty.
    return (base_ + start_ + slot) % count_;
}

}  // namespace vardo
