// A sprite movie's cel chunks from untrusted bytes: a table of a few cels
// (or none), chunks of any bodies, then every cel drawn into a guarded
// destination, its pixels read back and the sprite stepped through its
// segments.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/actors/media/sprite_movie_actor.h"
#include "engine/runtime/io/typed_stream.h"
#include "fuzz/fuzz_input.h"
#include "fuzz/guarded_picture.h"
#include "tests/support/deliver_chunk.h"
#include "tests/support/field_writer.h"
#include "tests/support/title_records.h"

using namespace vardo;

// Turns one input into a sprite's setup and a run of chunks: the first byte picks the chunks' byte
// order, the second the parameters, and the rest is split into length-prefixed bodies. The sprite
// reads its parameters and is activated before a chunk reaches it, and playback starts once the
// input is used up.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::FuzzInput input(data, size);
    const uint16_t order = input.TakeOrderCode();
    const ByteOrder byte_order = order == OrderCode(ByteOrder::BigEndian) ? ByteOrder::BigEndian : ByteOrder::LittleEndian;
    const uint8_t choices = input.TakeByte();

    SpriteMovieActor sprite(40, nullptr);
    FieldWriter parameters(ByteOrder::LittleEndian);
    parameters.Int16(SpriteMovieActor::kShownParameter).Byte(1);
    parameters.Int16(SpriteMovieActor::kDecompressParameter).Byte(choices & 1);
    // The cel count is the top four bits, 0 to 15: choices 0xA2 declares 10 cels.
    if ((choices & 2) != 0) parameters.Int16(SpriteMovieActor::kCelCountParameter).Int16(static_cast<int16_t>(choices >> 4));
    parameters.Int16(SpriteMovieActor::kSegmentParameter).Int16(5).Int16(static_cast<int16_t>(choices >> 2)).Int16(-3);
    WriteEndOfParameters(parameters);
    const std::vector<uint8_t> list = parameters.Bytes();
    // The harness wrote this list itself, so it stays little-endian whatever order the input
    // picked for the chunks.
    DataReader reader(list.data(), static_cast<uint32_t>(list.size()), OrderCode(ByteOrder::LittleEndian));
    sprite.ReadParameters(reader);
    sprite.Activate();

    while (input.RestSize() > 0) {
        // The length is high byte first in either order: 01 02 means 258.
        uint32_t length = static_cast<uint32_t>(input.TakeByte()) << 8;
        length |= input.TakeByte();
        // Cut to what is left, so a lone last byte delivers an empty body.
        length = std::min(length, input.RestSize());
        const std::vector<uint8_t> body(input.Rest(), input.Rest() + length);
        for (uint32_t i = 0; i < length; ++i) input.TakeByte();
        test_support::DeliverChunk(sprite, body, byte_order);
    }

    for (const uint16_t segment : {uint16_t{5}, SpriteMovieActor::kForwardSegment, SpriteMovieActor::kBackwardSegment}) {
        sprite.SetSegment(segment);
        for (int step = 0; step < 40; ++step) {
            fuzz::DrawGuarded([&sprite](DrawContext& context) {
                sprite.UpdateBounds(0);
                sprite.Draw(context, false);
            });
            ScriptValue pixel;
            // x runs from -1 to 5 and y from -1 to 3, so step 0 asks for (-1, -1), outside the
            // cel.
            const ScriptValue at[] = {ScriptValue::OfFloat(step % 7 - 1), ScriptValue::OfFloat(step % 5 - 1), ScriptValue()};
            sprite.HandleMethod(SpriteMovieActor::kPixelMethod, pixel, 2, at);
            if (!sprite.StepForward()) break;
        }
    }
    return 0;
}
