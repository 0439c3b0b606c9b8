#pragma once
// The cels of sprite movies: one picture per cel, each with its offset from
// the sprite's position. Several sprite movies may share one table (they
// hold it together; the last one to let go deletes it with its pictures).
// A cel has no picture until its chunk has arrived.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/devices/pictures/bitmap.h"
#include "engine/runtime/core/geometry.h"

namespace vardo {

class SharedCelTable {
public:
    struct Cel {
        std::unique_ptr<Bitmap> bitmap;
        Point offset;
    };

    // `count` cels without pictures; a negative count makes none.
    explicit SharedCelTable(int32_t count) : cels_(count > 0 ? static_cast<size_t>(count) : 0) {}

    int32_t Count() const { return static_cast<int32_t>(cels_.size()); }
    bool IsCel(int32_t index) const { return index >= 0 && index < Count(); }
    // The cel of the index; none outside the table.
    Cel* At(int32_t index) { return IsCel(index) ? &cels_[static_cast<size_t>(index)] : nullptr; }
    const Cel* At(int32_t index) const { return IsCel(index) ? &cels_[static_cast<size_t>(index)] : nullptr; }
    // The picture of a cel in the table replaces the one it had.
    void Set(int32_t index, std::unique_ptr<Bitmap> bitmap, Point offset) {
        if (Cel* cel = At(index)) *cel = Cel{std::move(bitmap), offset};
    }

private:
    std::vector<Cel> cels_;
};

}  // namespace vardo
