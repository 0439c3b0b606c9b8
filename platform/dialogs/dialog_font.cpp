/*
 * Turns point sizes and a template's dialog units into pixels. MulDiv does the rounding for both,
 * and the two measurements a DialogFont takes once, in its constructor, are the factors for the
 * units.
 */
#include "platform/dialogs/dialog_font.h"

#include <algorithm>
#include <cstdlib>

#include "platform/fonts/wrapped_text.h"

namespace vardo::platform {
namespace {

constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

}  // namespace

int32_t PointsToPixels(int32_t points) { return MulDiv(points, 96, 72); }

// Adding 1 before halving rounds the width up: 350 pixels over the letters give 13, then 7.
int32_t AverageCharacterWidth(const Font& font) { return (MeasureLine(font, kLetters) / 26 + 1) / 2; }

int32_t MulDiv(int32_t value, int32_t numerator, int32_t denominator) {
    if (denominator == 0) return 0;
    const int64_t product = int64_t{value} * numerator;
    // Half the divisor is added to magnitudes, so both signs round alike: 5 units at width 7 are
    // (35 + 2) / 4 = 9, and -5 units give -9.
    const int64_t magnitude = (std::abs(product) + std::abs(int64_t{denominator}) / 2) / std::abs(int64_t{denominator});
    const bool negative = (product < 0) != (denominator < 0);
    const int64_t result = negative ? -magnitude : magnitude;
    return static_cast<int32_t>(std::clamp<int64_t>(result, INT32_MIN, INT32_MAX));
}

DialogFont DialogFont::Open(std::string_view /*face_name*/, int32_t points) {
    // Every face a template names is the one dialog family here.
    FontRequest request;
    request.face_name = kDialogFontFamily;
    request.pixel_size = PointsToPixels(points);
    return DialogFont(SystemFonts().Open(request), request.pixel_size);
}

DialogFont::DialogFont(std::shared_ptr<const Font> font) : DialogFont(std::move(font), 0) {}

DialogFont::DialogFont(std::shared_ptr<const Font> font, int32_t pixel_size) : font_(std::move(font)) {
    if (font_ != nullptr) {
        text_height_ = font_->Metrics().CellHeight();
        average_width_ = AverageCharacterWidth(*font_);
    } else {
        // Without a font the requested size stands in, at least 1 so that units do not all become
        // zero; a null font given without a size measures 1 by 1.
        text_height_ = std::max(pixel_size, 1);
        average_width_ = std::max(pixel_size / 2, 1);
    }
}

PixelRect DialogFont::UnitsToPixels(int32_t x, int32_t y, int32_t width, int32_t height) const {
    return PixelRect{UnitsToPixelsX(x), UnitsToPixelsY(y), UnitsToPixelsX(width), UnitsToPixelsY(height)};
}

}  // namespace vardo::platform
