#pragma once
// The display's gamma correction: an exponent per channel (red, green, blue;
// 1.0 at start) and the table every palette passes through on its way to the
// device: for each value i and each channel of exponent g, the integer part
// of (i / 255)^(1 / g) · 255 + 0.5.

#include <array>
#include <cstdint>

#include "engine/devices/display/palette.h"

namespace vardo {

class GammaTable {
public:
    GammaTable() { Build(); }

    // Each exponent above 0 replaces its channel's; 0, a negative exponent or
    // one that is not a number leaves the channel as it was. The table is
    // built again.
    void SetExponents(double red, double green, double blue);
    void Exponents(double& red, double& green, double& blue) const;

    uint8_t Corrected(int channel, uint8_t value) const { return table_[value][channel]; }
    // The palette with every byte corrected.
    PaletteBytes Apply(const PaletteBytes& palette) const;

private:
    void Build();

    std::array<double, 3> exponents_{1.0, 1.0, 1.0};
    std::array<std::array<uint8_t, 3>, 256> table_{};
};

}  // namespace vardo
