// Glyph chunk bodies from untrusted bytes, as a font receives them: each
// chunk is a 16-bit length and that many bytes (the rest for the last);
// the font takes what the picture check accepts, is activated, and every
// glyph it kept is drawn into a guarded destination and found by its code.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/actors/text/font_actor.h"
#include "engine/devices/pictures/blit.h"
#include "fuzz/fuzz_input.h"
#include "fuzz/guarded_picture.h"

using namespace vardo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::FuzzInput input(data, size);
    const uint16_t order = input.TakeOrderCode();
    FontActor font(1, nullptr);
    while (input.RestSize() > 0) {
        uint32_t length = uint32_t{input.TakeByte()} << 8;
        length |= input.TakeByte();
        if (length > input.RestSize()) length = input.RestSize();
        uint8_t* body = nullptr;
        if (font.BeginChunk(body, length) == 0) {
            if (length > 0) std::memcpy(body, input.Rest(), length);
            font.ChunkComplete(body, length, ChunkInfo{order, 0, 0});
            font.EndChunk(body, length);
        }
        for (uint32_t i = 0; i < length; ++i) input.TakeByte();
    }
    font.Activate();

    fuzz::GuardedPicture destination;
    for (const Glyph& glyph : font.Glyphs()) {
        if (font.FindGlyph(glyph.code) == nullptr) std::abort();
        const Point position(glyph.spacing % 64, 40 - glyph.RowsAboveBaseline() % 64);
        DrawBitmap(position, *glyph.bitmap, 1.0, nullptr, &destination.Target());
    }
    destination.CheckGuards();
    return 0;
}
