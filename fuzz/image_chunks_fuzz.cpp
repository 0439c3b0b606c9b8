// Picture chunks over untrusted bytes, through an image actor's chunk
// handler as the chunk parser hands them over; a picture the check accepts
// is drawn into a guarded destination at the image's offset and opacity, and
// its pixels are read back by the pixel method and hit-tested on a stage.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/actors/pictures/image_actor.h"
#include "engine/actors/stage/stage_actor.h"
#include "engine/devices/pictures/draw_context.h"
#include "engine/runtime/io/typed_stream.h"
#include "engine/runtime/streams/chunk_handler.h"
#include "fuzz/fuzz_input.h"
#include "fuzz/guarded_picture.h"
#include "tests/support/field_writer.h"

using namespace vardo;

// The first bytes of the input choose byte order, decompression, offsets and opacity, and the rest
// is the chunk body. Drawing and point reads run even when the chunk is refused, so an image
// without a picture is exercised too.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::FuzzInput input(data, size);
    const uint16_t order = input.TakeOrderCode();
    const uint8_t mode = input.TakeByte();
    // Signed, so offsets run from -128 to 127 and can push the picture partly or wholly off the
    // destination.
    const auto offset_x = static_cast<int8_t>(input.TakeByte());
    const auto offset_y = static_cast<int8_t>(input.TakeByte());
    // A byte of 200 gives 1.0 and 255 gives 1.275, so opacities above full are tried as well.
    const double opacity = input.TakeByte() / 200.0;

    StageActor stage(41, nullptr);
    stage.SetRect(Rect(0, 0, fuzz::GuardedPicture::kWidth, fuzz::GuardedPicture::kHeight));
    ImageActor image(40, nullptr);
    // The parameters are little-endian whatever the input says; its order code applies to the
    // chunk alone.
    FieldWriter parameters(ByteOrder::LittleEndian);
    parameters.Int16(ImageActor::kChunkIdParameter).FourCC("pict");
    parameters.Int16(ImageActor::kDecompressParameter).Byte(mode & 1);
    parameters.Int16(ImageActor::kMouseEnabledParameter).Byte(1);
    parameters.Int16(ImageActor::kOffsetXParameter).Int16(offset_x);
    parameters.Int16(ImageActor::kOffsetYParameter).Int16(offset_y);
    parameters.Int16(ImageActor::kOpacityParameter).Double(opacity);
    parameters.Int16(0);
    const std::vector<uint8_t> bytes = parameters.Bytes();
    DataReader reader(bytes.data(), static_cast<uint32_t>(bytes.size()), kOrderLittleEndian);
    image.ReadParameters(reader);
    image.SetRect(Rect(2, 3, 10, 10));

    uint8_t* body = nullptr;
    if (image.BeginChunk(body, input.RestSize()) == 0) {
        if (input.RestSize() > 0) std::copy(input.Rest(), input.Rest() + input.RestSize(), body);
        image.ChunkComplete(body, input.RestSize(), ChunkInfo{order, 0, input.RestSize() + 8});
        image.EndChunk(body, input.RestSize());
    }
    stage.AddChild(&image);

    fuzz::GuardedPicture destination;
    DrawContext context;
    context.SetTarget(&destination.Target());
    {
        // The level ends with this block, so anything its destructor writes lands before the
        // guards are checked.
        DrawingLevel level(context, Rect(0, 0, fuzz::GuardedPicture::kWidth, fuzz::GuardedPicture::kHeight));
        if (level.DrawsChildren()) image.Draw(context, true);
    }
    destination.CheckGuards();

    // Reads of large pictures stop at a corner of them.
    const Bitmap* picture = image.Picture();
    // With no picture, 4 by 4 still gives four points: x of -1 and 4, y of -1 and 2.
    const int32_t width = picture != nullptr ? std::min(picture->Width(), 200) : 4;
    const int32_t height = picture != nullptr ? std::min(picture->Height(), 200) : 4;
    for (int32_t y = -1; y <= height; y += 3) {
        for (int32_t x = -1; x <= width; x += 5) {
            ScriptValue result;
            const ScriptValue point[] = {ScriptValue::OfFloat(x + offset_x), ScriptValue::OfFloat(y + offset_y)};
            image.HandleMethod(ImageActor::kPixelMethod, result, 2, point);
            // The hit test adds the rect's corner (2, 3), the pixel call does not: x = 4 with
            // offset 5 asks for pixel 9 and hits at 11.
            image.ContainsPoint(Point(x + 2 + offset_x, y + 3 + offset_y), true);
        }
    }
    // The image is declared after the stage and so destroyed first; it must leave before the stage
    // is left with a dangling child.
    stage.RemoveChild(&image);
    return 0;
}
