// What the player reads to find the title's disc, over untrusted bytes: ISO
// 9660 descriptor sectors (one, or a descriptor set read through a byte
// reader) and the lines of the system's mount table.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "fuzz/fuzz_input.h"
#include "platform/iso9660_label.h"
#include "platform/mounted_volumes.h"

using namespace vardo::platform;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vardo::fuzz::FuzzInput input(data, size);
    const uint8_t mode = input.TakeByte();
    const std::span<const uint8_t> rest(input.Rest(), input.RestSize());
    switch (mode % 3) {
    case 0:
        (void)PrimaryVolumeLabel(rest);
        break;
    case 1: {
        // The input is the descriptor set: offset 16 sectors in is its first byte.
        const ByteReader read = [rest](uint64_t offset, std::span<uint8_t> into) -> size_t {
            if (offset < kIsoDescriptorsOffset) return 0;
            const uint64_t from = offset - kIsoDescriptorsOffset;
            if (from >= rest.size()) return 0;
            const size_t count = static_cast<size_t>(std::min<uint64_t>(into.size(), rest.size() - from));
            std::copy_n(rest.begin() + static_cast<std::ptrdiff_t>(from), count, into.begin());
            return count;
        };
        (void)ReadIso9660Label(read);
        break;
    }
    default: {
        const std::string_view text(reinterpret_cast<const char*>(rest.data()), rest.size());
        for (const MountedVolume& volume : ParseMountInfo(text)) {
            (void)volume.IsOptical();
            (void)DecodeLabelName(volume.source);
        }
        (void)DecodeLabelName(text);
        break;
    }
    }
    return 0;
}
