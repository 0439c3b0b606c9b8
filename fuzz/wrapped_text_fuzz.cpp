// The font layer's text laid out over any bytes, sizes 0 to 1000 and boxes
// of any width (none and less included), in the block fonts or the host's:
// every layout must end, its lines must lie in order inside the text and
// inside the box (a word too wide standing alone on its line), and what is
// drawn must stay inside the box and the picture it is drawn into.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "fuzz/fuzz_input.h"
#include "platform/fonts/font.h"
#include "platform/fonts/one_bit_image.h"
#include "platform/fonts/wrapped_text.h"
#include "tests/support/block_fonts.h"

using namespace vardo;
using namespace vardo::platform;

namespace {

int16_t TakeInt16(fuzz::FuzzInput& input) {
    const uint16_t high = input.TakeByte();
    return static_cast<int16_t>(high << 8 | input.TakeByte());
}

// A line wider than the box holds one word: leading spaces, then no space.
bool IsOneWord(std::string_view line) {
    const size_t word = line.find_first_not_of(' ');
    return word != std::string_view::npos && line.find(' ', word) == std::string_view::npos;
}

void Check(bool holds) {
    if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::FuzzInput input(data, size);
    FontRequest request;
    request.face_name = "Arial";
    request.pixel_size = static_cast<uint16_t>(TakeInt16(input)) % 1001;
    const int32_t width = TakeInt16(input);
    const uint8_t choices = input.TakeByte();
    request.weight = (choices & 2) != 0 ? kBoldWeight : kNormalWeight;
    request.underline = (choices & 4) != 0;
    request.italic = (choices & 8) != 0;
    const int32_t left = static_cast<int8_t>(input.TakeByte());
    const int32_t top = static_cast<int8_t>(input.TakeByte());
    const std::string text(reinterpret_cast<const char*>(input.Rest()), input.RestSize());

    static test_support::BlockFonts blocks;
    const bool host = (choices & 1) != 0;
    std::shared_ptr<const Font> font = host ? SystemFonts().Open(request) : nullptr;
    if (font == nullptr) font = blocks.Open(request);

    const WrappedText wrapped = WrapText(*font, text, width);
    size_t end = 0;
    int32_t widest = 0;
    for (const TextLine& line : wrapped.lines) {
        Check(line.start >= end && line.length <= text.size() - line.start);
        const std::string_view characters = std::string_view(text).substr(line.start, line.length);
        Check(characters.find('\n') == std::string_view::npos);
        Check(line.width == MeasureLine(*font, characters));
        Check(line.width <= std::max(width, 0) || IsOneWord(characters));
        widest = std::max(widest, line.width);
        end = line.start + line.length;
    }
    Check(wrapped.width == widest);
    Check(wrapped.lines.empty() == text.empty());
    Check(int64_t{wrapped.height} == std::min<int64_t>(static_cast<int64_t>(wrapped.lines.size()) *
                                                           font->Metrics().CellHeight(),
                                                       INT32_MAX));

    // Block glyphs lie inside their cells, so the drawing stays in the box.
    constexpr int32_t kMargin = 8;
    if (!host && int64_t{wrapped.width} * wrapped.height <= (int64_t{1} << 20)) {
        OneBitImage image(wrapped.width + 2 * kMargin, wrapped.height + 2 * kMargin);
        DrawWrappedText(*font, text, wrapped, image, kMargin, kMargin);
        for (int32_t y = 0; y < image.Height(); ++y) {
            for (int32_t x = 0; x < image.Width(); ++x) {
                const bool in_box = x >= kMargin && x < kMargin + wrapped.width && y >= kMargin &&
                                    y < kMargin + wrapped.height;
                Check(in_box || !image.IsSet(x, y));
            }
        }
    }
    // Any font, anywhere: cut at the picture.
    OneBitImage small(64, 48);
    DrawWrappedText(*font, text, wrapped, small, left, top);
    return 0;
}
