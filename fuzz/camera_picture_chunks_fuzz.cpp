// Camera picture chunks over untrusted bytes, through a camera's chunk
// handler as the chunk parser hands them over; the camera, of a size and a
// picture offset the input picks, is attached to a stage with an image in
// view, and the stage is drawn through it (and so through the picture) into
// a guarded destination.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/actors/scrolling/camera_actor.h"
#include "engine/actors/pictures/image_actor.h"
#include "engine/actors/stage/stage_actor.h"
#include "engine/devices/pictures/draw_context.h"
#include "engine/runtime/io/typed_stream.h"
#include "engine/runtime/streams/chunk_handler.h"
#include "fuzz/fuzz_input.h"
#include "fuzz/guarded_picture.h"
#include "tests/support/deliver_chunk.h"
#include "tests/support/field_writer.h"
#include "tests/support/picture_builder.h"

using namespace vardo;

namespace {

void ReadParameters(Actor& actor, FieldWriter& parameters) {
    parameters.Int16(0);
    const std::vector<uint8_t> bytes = parameters.Bytes();
    DataReader reader(bytes.data(), static_cast<uint32_t>(bytes.size()), kOrderLittleEndian);
    actor.ReadParameters(reader);
}

// Something in view for the camera to draw into its intermediate bitmap.
void AddScenery(ImageActor& image, StageActor& stage) {
    FieldWriter parameters(ByteOrder::LittleEndian);
    parameters.Int16(ImageActor::kChunkIdParameter).FourCC("scen");
    ReadParameters(image, parameters);
    PixelGrid grid(24, 20, 0);
    for (int32_t y = 0; y < grid.height; ++y) {
        for (int32_t x = 0; x < grid.width; ++x) grid.At(x, y) = static_cast<uint8_t>((x * 3 + y) % 5);
    }
    test_support::DeliverChunk(
        image, PictureChunkBuilder(ByteOrder::LittleEndian).Picture(0, 24, 20, 24, EncodeRawRows(grid, 24)).Build(),
        ByteOrder::LittleEndian);
    image.SetRect(Rect(4, 2, 24, 20));
    stage.AddChild(&image);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::FuzzInput input(data, size);
    const uint16_t order = input.TakeOrderCode();
    const int32_t width = input.TakeByte() % 80;
    const int32_t height = input.TakeByte() % 60;
    const auto offset_x = static_cast<int8_t>(input.TakeByte());
    const auto offset_y = static_cast<int8_t>(input.TakeByte());
    const auto view_x = static_cast<int8_t>(input.TakeByte());
    const auto view_y = static_cast<int8_t>(input.TakeByte());

    StageActor stage(41, nullptr);
    stage.SetRect(Rect(0, 0, fuzz::GuardedPicture::kWidth, fuzz::GuardedPicture::kHeight));
    ImageActor scenery(42, nullptr);
    AddScenery(scenery, stage);
    CameraActor camera(40, nullptr);
    FieldWriter parameters(ByteOrder::LittleEndian);
    parameters.Int16(CameraActor::kPictureChunkParameter).FourCC("cpic");
    parameters.Int16(CameraActor::kPictureOffsetXParameter).Int16(offset_x);
    parameters.Int16(CameraActor::kPictureOffsetYParameter).Int16(offset_y);
    ReadParameters(camera, parameters);
    camera.SetRect(Rect(3, 2, width, height));
    stage.AddChild(&camera);
    camera.Activate();
    camera.Attach();
    ScriptValue result;
    const ScriptValue view[] = {ScriptValue::OfFloat(view_x), ScriptValue::OfFloat(view_y), ScriptValue()};
    camera.HandleMethod(CameraActor::kJumpMethod, result, 2, view);

    uint8_t* body = nullptr;
    if (camera.BeginChunk(body, input.RestSize()) == 0) {
        if (input.RestSize() > 0) std::copy(input.Rest(), input.Rest() + input.RestSize(), body);
        camera.ChunkComplete(body, input.RestSize(), ChunkInfo{order, 0, input.RestSize() + 8});
        camera.EndChunk(body, input.RestSize());
    }

    fuzz::DrawGuarded([&stage](DrawContext& context) { stage.Draw(context, false); });
    // A resized camera draws through a bitmap of its new size.
    const ScriptValue resize[] = {ScriptValue::OfFloat(height), ScriptValue::OfFloat(width), ScriptValue()};
    camera.HandleMethod(CameraActor::kResizeMethod, result, 2, resize);
    fuzz::DrawGuarded([&stage](DrawContext& context) { stage.Draw(context, true); });

    camera.Detach();
    stage.RemoveChild(&camera);
    stage.RemoveChild(&scenery);
    return 0;
}
