// A disk image's cell records and cell chunks from untrusted bytes: a strip
// of a few cells across a guarded destination, records read from the
// first part of the data, then chunks of any bodies, a later cell count
// when asked; then the strip drawn, its areas tested and loaded tick by
// tick (no streams: nothing more loads), and its cache freed.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/actors/scrolling/disk_image_actor.h"
#include "engine/runtime/io/typed_stream.h"
#include "fuzz/fuzz_input.h"
#include "fuzz/guarded_picture.h"
#include "tests/support/deliver_chunk.h"
#include "tests/support/field_writer.h"
#include "tests/support/title_records.h"

using namespace vardo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::FuzzInput input(data, size);
    const uint16_t order = input.TakeOrderCode();
    const ByteOrder byte_order = order == OrderCode(ByteOrder::BigEndian) ? ByteOrder::BigEndian : ByteOrder::LittleEndian;
    const uint8_t choices = input.TakeByte();
    const uint8_t pitch = input.TakeByte();
    const uint8_t records_length = input.TakeByte();

    DiskImageActor strip(40, nullptr);
    FieldWriter parameters(ByteOrder::LittleEndian);
    parameters.Int16(SpatialActor::kRectParameter).Rect(2, 3, 60, 20);
    parameters.Int16(DiskImageActor::kChunkIdParameter).FourCC("cell");
    parameters.Int16(DiskImageActor::kDecompressParameter).Byte(choices & 1);
    parameters.Int16(DiskImageActor::kOrientationParameter).Byte((choices >> 1) & 1);
    parameters.Int16(DiskImageActor::kCellCountParameter).Int16(static_cast<int16_t>((choices >> 2) & 7));
    parameters.Int16(DiskImageActor::kCellPitchParameter).Int16(pitch);
    parameters.Int16(DiskImageActor::kSlotCountParameter).Int16(static_cast<int16_t>(choices >> 6));
    WriteEndOfParameters(parameters);
    const std::vector<uint8_t> list = parameters.Bytes();
    DataReader list_reader(list.data(), static_cast<uint32_t>(list.size()), OrderCode(ByteOrder::LittleEndian));
    strip.ReadParameters(list_reader);
    strip.Activate();

    // Cell records, typed fields in the data's byte order, until they run out.
    const uint32_t records_size = std::min<uint32_t>(records_length, input.RestSize());
    const std::vector<uint8_t> records(input.Rest(), input.Rest() + records_size);
    for (uint32_t i = 0; i < records_size; ++i) input.TakeByte();
    DataReader records_reader(records.data(), records_size, order);
    for (int record = 0; record < 64 && !records_reader.HasError(); ++record) {
        strip.ReadParameter(records_reader, DiskImageActor::kCellParameter);
    }

    while (input.RestSize() > 0) {
        uint32_t length = static_cast<uint32_t>(input.TakeByte()) << 8;
        length |= input.TakeByte();
        length = std::min(length, input.RestSize());
        const std::vector<uint8_t> body(input.Rest(), input.Rest() + length);
        for (uint32_t i = 0; i < length; ++i) input.TakeByte();
        test_support::DeliverChunk(strip, body, byte_order);
    }
    if ((choices & 0x20) != 0) {
        FieldWriter count(ByteOrder::LittleEndian);
        count.Int16(1);
        const std::vector<uint8_t> bytes = count.Bytes();
        DataReader count_reader(bytes.data(), static_cast<uint32_t>(bytes.size()), OrderCode(ByteOrder::LittleEndian));
        strip.ReadParameter(count_reader, DiskImageActor::kCellCountParameter);
    }

    for (const Point at : {Point(0, 0), Point(-30, 5)}) {
        strip.SetPosition(at);
        fuzz::DrawGuarded([&strip](DrawContext& context) {
            strip.UpdateBounds(0);
            strip.Draw(context, false);
        });
        strip.IsAreaLoaded(Rect(0, 0, 30, 30));
        strip.LoadArea(Rect(at.x + 10, at.y, 40, 20), true);
        for (int tick = 0; tick < 4 && strip.IsLoading(); ++tick) strip.TimerExpired(TimerNotice(&strip, 0));
    }
    strip.FreeCache();
    return 0;
}
