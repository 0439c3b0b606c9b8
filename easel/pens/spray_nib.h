#pragma once
// The spray (pen 0): a square of 3, 9 or 15 pixels by the size code, of
// which each stamp sprays the pixels whose mask byte has the bit of the
// spray's phase, then moves the phase on, so that the pattern changes from
// stamp to stamp and repeats after eight. A sprayed pixel takes the current
// colour, or with glitter on the glitter colour where the glitter table's
// texel has the phase's bit. It stamps only once it is more than half its
// size from the last stamp.

#include "easel/pens/nib.h"

namespace vardo {

class SprayNib final : public Nib {
public:
    Rect Stamp(Point& last, Point point, Bitmap& overlay, Point reference, bool force) override;
    ToolCode Code() const override { return ToolCode::kSpray; }
};

// The phase after this one: the bit moved one place up, back to the
// lowest after the highest.
inline uint8_t NextSprayPhase(uint8_t phase) {
    const auto next = static_cast<uint8_t>(phase << 1);
    return next == 0 ? 1 : next;
}

}  // namespace vardo
