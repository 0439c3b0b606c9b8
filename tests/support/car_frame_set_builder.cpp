/*
 * Turns the pictures a car's callbacks draw into file images, each paired with a suffix, and
 * writes them to disk beside a base path. CarFrameSetFiles builds the whole list in memory, so a
 * test can change or drop entries before WriteCarFrameFiles writes them; WriteCarFrameSet does
 * both steps at once. MaskFileOf also works alone, for one picture.
 */
#include "tests/support/car_frame_set_builder.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>

#include "tests/support/hit_mask_file_builder.h"
#include "tests/support/picture_file_builder.h"

namespace vardo::test_support {
namespace {

std::string Suffix(const char* format, int number) {
    char text[16];
    std::snprintf(text, sizeof text, format, number);
    return text;
}

void WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace

std::vector<uint8_t> MaskFileOf(const PixelGrid& picture) {
    // Rounded up to whole 32-pixel words: width 32 gives 1 word, width 33 gives 2.
    const int32_t words_per_row = (picture.width + 31) / 32;
    std::vector<uint32_t> words(static_cast<size_t>(words_per_row) * static_cast<size_t>(picture.height), 0);
    int16_t widest = 0;
    for (int32_t y = 0; y < picture.height; ++y) {
        for (int32_t x = 0; x < picture.width; ++x) {
            if (picture.At(x, y) == 0) continue;
            // The leftmost pixel of a word is its top bit: x = 33 sets 0x40000000 in word 1 of its
            // row.
            words[static_cast<size_t>(y * words_per_row + x / 32)] |= 0x80000000u >> (x % 32);
            // An index, not a count: the last word that holds a solid pixel in any row. It stays 0
            // for an empty picture too.
            widest = std::max<int16_t>(widest, static_cast<int16_t>(x / 32));
        }
    }
    return HitMaskFileBuilder()
        .Header(0, 0, picture.height, picture.width, static_cast<int16_t>(words_per_row), widest)
        .Words(words)
        .Build();
}

// All three callbacks must be set, since calling an empty std::function throws
// std::bad_function_call.
CarFrameFiles CarFrameSetFiles(const CarFrameSet& set) {
    const auto picture_file = [&set](const PixelGrid& grid) {
        constexpr uint16_t kKeyedRows = 7;
        return RawPictureFile(grid, (grid.width + 3) & ~3, set.keyed ? kKeyedRows : 0);
    };
    CarFrameFiles files;
    for (int frame = 12; frame <= 20; ++frame) {
        // Three numbers a frame leave room for the variants: frame 13, variant 2 is 19 + 2 = 21.
        // Frame 20 ends at 42, below the jump poses' 55.
        const int number = 16 + 3 * (frame - 12);
        for (int variant = 0; variant < 3; ++variant) {
            const PixelGrid picture = set.steering(frame, variant);
            files.emplace_back(Suffix(".%03d", number + variant), picture_file(picture));
            if (variant == 0 && set.masks) files.emplace_back(Suffix(".b%02d", number), MaskFileOf(picture));
        }
    }
    for (int pose = 0; pose < 5; ++pose) files.emplace_back(Suffix(".%03d", 55 + pose), picture_file(set.jump(pose)));
    for (int frame = 25; frame <= 40; ++frame) {
        files.emplace_back(Suffix(".%03d", 60 + frame - 25), picture_file(set.crash(frame)));
    }
    return files;
}

void WriteCarFrameFiles(const std::filesystem::path& base, const CarFrameFiles& files) {
    if (base.has_parent_path()) std::filesystem::create_directories(base.parent_path());
    // The suffix is joined as text, so a dot already in the base name stays: "car.a" gives
    // "car.a.016".
    for (const auto& [suffix, bytes] : files) WriteFile(std::filesystem::path(base.string() + suffix), bytes);
}

void WriteCarFrameSet(const std::filesystem::path& base, const CarFrameSet& set) {
    WriteCarFrameFiles(base, CarFrameSetFiles(set));
}

}  // namespace vardo::test_support
