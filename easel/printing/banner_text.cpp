#include "easel/printing/banner_text.h"

#include <algorithm>
#include <limits>
#include <memory>

#include "engine/devices/pictures/pixel_views.h"
#include "platform/fonts/font.h"
#include "platform/fonts/one_bit_image.h"
#include "platform/fonts/wrapped_text.h"

namespace vardo {
namespace {

// A face name holds 32 characters.
constexpr size_t kLongestFaceName = 32;

int32_t Held(int64_t value) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

int64_t RaisedToMultipleOf32(int64_t value) { return (value + 31) / 32 * 32; }

std::shared_ptr<const platform::Font> OpenFont(const BannerFont& font) {
    platform::FontRequest request;
    request.face_name = font.name.substr(0, std::min(font.name.size(), kLongestFaceName));
    request.pixel_size = font.size;
    request.weight = font.bold ? platform::kBoldWeight : platform::kNormalWeight;
    request.italic = font.italic;
    request.underline = font.underline;
    return platform::SystemFonts().Open(request);
}

// Paints the part of the image area `part` (in image coordinates) that the
// window shows: `draw` draws that part into a picture of its size, whose
// top-left is the part's. Only the image's own area is drawn, as text
// drawn into a picture of the image's size would be.
template <typename Draw>
void PaintPart(const PixelTarget& target, Point window, Rect part, uint8_t colour, Draw&& draw) {
    part.Intersect(Rect(window, Size(target.width, target.height)));
    if (part.IsEmpty()) return;
    platform::OneBitImage bits(part.width, part.height);
    draw(bits, part.Origin());
    for (int32_t y = 0; y < part.height; ++y) {
        uint8_t* row = target.Row(part.y + y - window.y) + (part.x - window.x);
        const uint8_t* set = bits.Row(y);
        for (int32_t x = 0; x < part.width; ++x) {
            if (set[x] != 0) row[x] = colour;
        }
    }
}

PixelTarget TargetOf(Bitmap* target, bool measure_only) {
    return measure_only || target == nullptr ? PixelTarget() : PixelTarget::Of(*target);
}

}  // namespace

Rect RenderBannerText(Bitmap* target, Point window, std::string_view text, const BannerFont& font, uint8_t colour,
                      bool measure_only) {
    if (text.empty()) return Rect();
    const std::shared_ptr<const platform::Font> face = OpenFont(font);
    if (face == nullptr) return Rect();
    const int64_t width = RaisedToMultipleOf32(int64_t{platform::MeasureLine(*face, text)} + 4);
    const Rect image(0, 0, Held(width), face->Metrics().CellHeight());
    const PixelTarget pixels = TargetOf(target, measure_only);
    if (pixels.IsEmpty()) return image;
    // The image is one line high: the line centred in it stands at its top.
    PaintPart(pixels, window, image, colour, [&](platform::OneBitImage& bits, Point at) {
        platform::DrawTextLine(*face, text, bits, -at.x, -at.y);
    });
    return image;
}

Rect RenderBannerTextStacked(Bitmap* target, Point window, std::string_view text, const BannerFont& font,
                             uint8_t colour, bool measure_only) {
    if (text.empty()) return Rect();
    const std::shared_ptr<const platform::Font> face = OpenFont(font);
    if (face == nullptr) return Rect();
    const int32_t line = face->Metrics().CellHeight();
    const int64_t width = RaisedToMultipleOf32(int64_t{face->Metrics().widest_character} + 2);
    const Rect image(0, 0, Held(width), Held(static_cast<int64_t>(text.size()) * line));
    const PixelTarget pixels = TargetOf(target, measure_only);
    if (pixels.IsEmpty() || line <= 0) return image;
    // Only the lines the window reaches are drawn.
    const int64_t first = std::max<int64_t>(0, int64_t{window.y} / line);
    const int64_t last = std::min<int64_t>(static_cast<int64_t>(text.size()) - 1,
                                           (int64_t{window.y} + pixels.height) / line);
    for (int64_t i = first; i <= last; ++i) {
        const std::string_view character = text.substr(static_cast<size_t>(i), 1);
        const int32_t left = Held((int64_t{image.width} - face->Advance(static_cast<uint8_t>(character[0]))) / 2);
        const Rect row(0, Held(i * line), image.width, line);
        PaintPart(pixels, window, row, colour, [&](platform::OneBitImage& bits, Point at) {
            platform::DrawTextLine(*face, character, bits, left - at.x, row.y - at.y);
        });
    }
    return image;
}

}  // namespace vardo
