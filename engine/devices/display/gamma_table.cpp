/*
 * Bakes one exponent per channel into a table of 256 values by 3 channels, so that correcting a
 * palette costs one lookup per byte. The table matches the exponents only because the setter
 * builds it again after changing them.
 */
#include "engine/devices/display/gamma_table.h"

#include <cmath>

#include "engine/runtime/core/numeric.h"

namespace vardo {

void GammaTable::SetExponents(double red, double green, double blue) {
    const double given[3] = {red, green, blue};
    for (int channel = 0; channel < 3; ++channel) {
        // pow(0, −x) is infinite: only positive exponents are taken.
        if (given[channel] > 0.0) exponents_[channel] = given[channel];
    }
    Build();
}

void GammaTable::Exponents(double& red, double& green, double& blue) const {
    red = exponents_[0];
    green = exponents_[1];
    blue = exponents_[2];
}

PaletteBytes GammaTable::Apply(const PaletteBytes& palette) const {
    PaletteBytes corrected;
    // Byte 7 has 7 % 3 = 1: the green of entry 2.
    for (size_t i = 0; i < palette.size(); ++i) corrected[i] = Corrected(static_cast<int>(i % 3), palette[i]);
    return corrected;
}

void GammaTable::Build() {
    for (int value = 0; value < 256; ++value) {
        for (int channel = 0; channel < 3; ++channel) {
            // With exponent 2, value 64 gives sqrt(64 / 255) · 255 = 127.7, plus 0.5 is 128.2,
            // stored as 128.
            const double corrected = std::pow(value / 255.0, 1.0 / exponents_[channel]) * 255.0 + 0.5;
            table_[value][channel] = static_cast<uint8_t>(SaturatingCast<int32_t>(corrected));
        }
    }
}

}  // namespace vardo
