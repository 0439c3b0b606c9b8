#pragma once
// A dialog's font and the dialog units measured in it. The dialog fonts the
// launcher's templates name ("MS Sans Serif", "System") are DejaVu Sans;
// a size in points is points × 96 / 72 pixels (9 pt is 12 px).
//
// A dialog unit is a quarter of the font's average character width across
// and an eighth of its character height down. The average width is taken as
// the system takes it: the advances of "A" to "Z" and "a" to "z", over 26,
// halved and rounded up. Units become pixels rounded to the nearest, halves
// away from zero.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/fonts/font.h"
#include "platform/true_colour_picture.h"

namespace vardo::platform {

inline constexpr const char* kDialogFontFamily = "DejaVu Sans";

int32_t PointsToPixels(int32_t points);

// The average width over the 52 letters, as the system measures it.
int32_t AverageCharacterWidth(const Font& font);

// value × numerator / denominator, rounded to the nearest (halves away from
// zero), in 64 bits; 0 for a denominator of 0.
int32_t MulDiv(int32_t value, int32_t numerator, int32_t denominator);

class DialogFont {
public:
    // The font of a template's face name and size, from the process's fonts
    // (SystemFonts()); a machine without any font gives a dialog with no
    // text, measured as if its characters were half as wide as high.
    static DialogFont Open(std::string_view face_name, int32_t points);

    // A font already open (tests).
    explicit DialogFont(std::shared_ptr<const Font> font);

    // Null when the machine has no font.
    const Font* Face() const { return font_.get(); }
    // The height of a line of text: the font's cell.
    int32_t TextHeight() const { return text_height_; }
    int32_t AverageWidth() const { return average_width_; }

    int32_t UnitsToPixelsX(int32_t units) const { return MulDiv(units, average_width_, 4); }
    int32_t UnitsToPixelsY(int32_t units) const { return MulDiv(units, text_height_, 8); }
    // A template's rectangle in dialog units, in pixels.
    PixelRect UnitsToPixels(int32_t x, int32_t y, int32_t width, int32_t height) const;

private:
    DialogFont(std::shared_ptr<const Font> font, int32_t pixel_size);

    std::shared_ptr<const Font> font_;
    int32_t text_height_ = 0;
    int32_t average_width_ = 0;
};

}  // namespace vardo::platform
