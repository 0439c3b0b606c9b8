// Mask files over untrusted bytes: the input is read as a mask file from a
// file and from memory, which must agree; a mask read has the words its
// sides need, within the largest side, and written and read again it comes
// back word for word.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <span>

#include "platform/paths.h"
#include "tests/support/temp_root.h"
#include "title/race/collision/hit_mask_file.h"

using namespace vardo;

namespace {

test_support::TempRoot& Root() {
    static test_support::TempRoot root;
    return root;
}

constexpr const char* kInput = "C:\\fuzz\\car.b16";
constexpr const char* kAgain = "C:\\fuzz\\again.b16";

bool Same(const HitMask& a, const HitMask& b) {
    return a.x == b.x && a.y == b.y && a.height == b.height && a.width == b.width &&
           a.words_per_row == b.words_per_row && a.widest_word == b.widest_word &&
           (a.bits == nullptr ? b.bits == nullptr || b.bits->empty() : b.bits != nullptr && *a.bits == *b.bits);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Root();
    const std::filesystem::path input = *platform::Paths().ToHost(kInput);
    std::filesystem::create_directories(input.parent_path());
    std::ofstream(input, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    const std::optional<HitMask> read = ReadHitMaskFile(kInput);
    const std::optional<HitMask> from_memory = ParseHitMaskFile(std::span<const uint8_t>(data, size));
    if (read.has_value() != from_memory.has_value()) std::abort();
    if (!read) return 0;
    if (!Same(*read, *from_memory)) std::abort();
    if (read->height < 0 || read->height > kMaxHitMaskSide || read->width < 0 || read->width > kMaxHitMaskSide ||
        read->words_per_row != HitMask::WordsPerRow(read->width) || read->bits == nullptr ||
        read->bits->size() != static_cast<size_t>(read->height) * static_cast<size_t>(read->words_per_row)) {
        std::abort();
    }
    if (!read->HasBits()) return 0;

    if (!WriteHitMaskFile(kAgain, *read)) std::abort();
    const std::optional<HitMask> again = ReadHitMaskFile(kAgain);
    if (!again || !Same(*read, *again)) std::abort();
    return 0;
}
