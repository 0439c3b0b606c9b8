/*
 * Turns the bytes of a picture file held in memory into a texture of 0xRRGGBB texels, stored row
 * by row from the top. DecodeTextureFile chooses a decoder by the first two bytes, and either
 * decoder can also be called directly because it tests them again. Each one reads its header,
 * bounds the sides and compares the size of the pixel data with the bytes left before it allocates
 * any texels, so the copying loops index without further checks. A null texture reports a rejected
 * header or missing data.
 */
#include "platform/scene/image_files.h"

#include <utility>
#include <vector>

namespace vardo::platform::scene {

namespace {

// Puts the lowest byte first, so the bytes 28 01 give 0x0128 = 296. The range is not checked here:
// the caller makes sure that at + count lies within the bytes, and a count above 4 would not fit
// the result.
uint32_t Le(std::span<const uint8_t> bytes, size_t at, int count) {
    uint32_t value = 0;
    for (int i = 0; i < count; ++i) value |= uint32_t{bytes[at + static_cast<size_t>(i)]} << (8 * i);
    return value;
}

constexpr size_t kFileHeaderBytes = 14;
constexpr size_t kInfoHeaderBytes = 40;

}  // namespace

Ref<Texture> DecodeBmp(std::span<const uint8_t> bytes) {
    if (bytes.size() < kFileHeaderBytes + kInfoHeaderBytes || bytes[0] != 'B' || bytes[1] != 'M') return nullptr;
    const uint32_t pixel_offset = Le(bytes, 10, 4);
    const uint32_t info_size = Le(bytes, 14, 4);
    const auto width = static_cast<int32_t>(Le(bytes, 18, 4));
    const auto signed_height = static_cast<int32_t>(Le(bytes, 22, 4));
    const uint32_t bit_count = Le(bytes, 28, 2);
    const uint32_t compression = Le(bytes, 30, 4);
    const uint32_t colours_used = Le(bytes, 46, 4);
    if (info_size < kInfoHeaderBytes || compression != 0 || (bit_count != 8 && bit_count != 24)) return nullptr;
    // INT32_MIN has no positive counterpart, so it is refused before the negation below.
    if (signed_height == INT32_MIN || width < 1 || width > kMaxTextureSide) return nullptr;
    const bool top_down = signed_height < 0;
    const int32_t height = top_down ? -signed_height : signed_height;
    if (height < 1 || height > kMaxTextureSide) return nullptr;

    // The colour table follows the info header: 4 bytes an entry, blue first.
    std::vector<uint32_t> colours;
    if (bit_count == 8) {
        const size_t entries = colours_used == 0 || colours_used > 256 ? 256 : colours_used;
        const size_t table = kFileHeaderBytes + info_size;
        // Bounding info_size on its own first keeps a huge value from passing through a wrapped
        // sum where size_t is 32 bits.
        if (info_size > bytes.size() || table + 4 * entries > bytes.size()) return nullptr;
        for (size_t i = 0; i < entries; ++i) {
            const size_t at = table + 4 * i;
            colours.push_back(uint32_t{bytes[at + 2]} << 16 | uint32_t{bytes[at + 1]} << 8 | bytes[at]);
        }
        // A pixel byte can be anything from 0 to 255 whatever the table's length, so the missing
        // entries become black and the lookup below stays in range.
        colours.resize(256, 0);
    }

    // Stored rows are padded to a multiple of 4 bytes: 5 pixels of 24 bits take 15 bytes, and (15
    // + 3) & ~3 gives 16.
    const size_t row_bytes = ((static_cast<size_t>(width) * (bit_count / 8)) + 3) & ~size_t{3};
    // The offset is tested first because the subtraction would wrap if it lay past the end.
    if (pixel_offset > bytes.size() || row_bytes * static_cast<size_t>(height) > bytes.size() - pixel_offset) {
        return nullptr;
    }
    std::vector<uint32_t> texels(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int32_t y = 0; y < height; ++y) {
        // A positive height means the bottom row is stored first: with height 4, output row 0
        // comes from stored row 3.
        const int32_t stored_row = top_down ? y : height - 1 - y;
        const uint8_t* row = bytes.data() + pixel_offset + row_bytes * static_cast<size_t>(stored_row);
        uint32_t* out = texels.data() + static_cast<size_t>(width) * static_cast<size_t>(y);
        for (int32_t x = 0; x < width; ++x) {
            if (bit_count == 8) {
                out[x] = colours[row[x]];
            } else {
                const uint8_t* pixel = row + 3 * static_cast<size_t>(x);
                out[x] = uint32_t{pixel[2]} << 16 | uint32_t{pixel[1]} << 8 | pixel[0];
            }
        }
    }
    return Texture::FromTexels(width, height, std::move(texels));
}

namespace {

// The header's numbers: whitespace and "#" comments between them.
class PpmHeader {
public:
    explicit PpmHeader(std::span<const uint8_t> bytes) : bytes_(bytes), at_(2) {}

    bool Number(uint32_t& value) {
        SkipSpaceAndComments();
        size_t digits = 0;
        value = 0;
        while (at_ < bytes_.size() && bytes_[at_] >= '0' && bytes_[at_] <= '9') {
            // Tested before each digit is added, so value never exceeds 100000 * 10 + 9 = 1000009
            // and cannot overflow.
            if (value > 100000) return false;
            value = value * 10 + (bytes_[at_] - '0');
            ++at_;
            ++digits;
        }
        return digits > 0;
    }
    // After the last number comes exactly one whitespace byte.
    bool EndOfHeader(size_t& data) const {
        // Nothing more is skipped here, since the first pixel byte may itself equal a space or
        // '#'. The data offset is at most the size, which keeps the caller's subtraction from
        // wrapping.
        if (at_ >= bytes_.size() || !IsSpace(bytes_[at_])) return false;
        data = at_ + 1;
        return true;
    }

private:
    static bool IsSpace(uint8_t c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
    void SkipSpaceAndComments() {
        while (at_ < bytes_.size()) {
            if (IsSpace(bytes_[at_])) {
                ++at_;
            } else if (bytes_[at_] == '#') {
                while (at_ < bytes_.size() && bytes_[at_] != '\n') ++at_;
            } else {
                break;
            }
        }
    }

    std::span<const uint8_t> bytes_;
    size_t at_;
};

}  // namespace

Ref<Texture> DecodePpm(std::span<const uint8_t> bytes) {
    if (bytes.size() < 2 || bytes[0] != 'P' || bytes[1] != '6') return nullptr;
    PpmHeader header(bytes);
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t maximum = 0;
    size_t data = 0;
    if (!header.Number(width) || !header.Number(height) || !header.Number(maximum) || !header.EndOfHeader(data)) {
        return nullptr;
    }
    if (width < 1 || width > kMaxTextureSide || height < 1 || height > kMaxTextureSide || maximum < 1 ||
        maximum > 65535) {
        return nullptr;
    }
    const size_t sample_bytes = maximum > 255 ? 2 : 1;
    const size_t count = static_cast<size_t>(width) * height;
    if (count * 3 * sample_bytes > bytes.size() - data) return nullptr;
    std::vector<uint32_t> texels(count);
    const uint8_t* in = bytes.data() + data;
    for (size_t i = 0; i < count; ++i) {
        uint32_t texel = 0;
        for (int channel = 0; channel < 3; ++channel) {
            uint32_t sample = *in++;
            // Samples of two bytes are stored high byte first.
            if (sample_bytes == 2) sample = sample << 8 | *in++;
            // Scaled to 0..255, rounded.
            const uint32_t scaled = (sample > maximum ? maximum : sample) * 255 + maximum / 2;
            // With maximum 31, a sample of 15 gives (15 * 255 + 15) / 31 = 123. The shifts leave
            // the first channel, red, in bits 16 to 23.
            texel = texel << 8 | (scaled / maximum);
        }
        texels[i] = texel;
    }
    return Texture::FromTexels(static_cast<int32_t>(width), static_cast<int32_t>(height), std::move(texels));
}

Ref<Texture> DecodeTextureFile(std::span<const uint8_t> bytes) {
    if (bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M') return DecodeBmp(bytes);
    if (bytes.size() >= 2 && bytes[0] == 'P' && bytes[1] == '6') return DecodePpm(bytes);
    return nullptr;
}

}  // namespace vardo::platform::scene
