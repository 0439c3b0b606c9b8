// Typed fields and the stream form of script values over untrusted bytes:
// a list of reads chosen by the input runs over the rest of the input.

#include <cstddef>
#include <cstdint>

#include "engine/runtime/core/engine_string.h"
#include "engine/runtime/core/four_cc.h"
#include "engine/runtime/core/geometry.h"
#include "engine/runtime/script/script_value.h"
#include "engine/runtime/io/typed_stream.h"
#include "fuzz/fuzz_input.h"

using namespace vardo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::FuzzInput input(data, size);
    const uint16_t order = input.TakeOrderCode();
    uint8_t reads[16];
    const unsigned read_count = input.TakeByte() % (sizeof reads + 1);
    for (unsigned i = 0; i < read_count; ++i) reads[i] = input.TakeByte();

    DataReader reader(input.Rest(), input.RestSize(), order);
    for (unsigned i = 0; i < read_count && !reader.HasError(); ++i) {
        switch (reads[i] % 16) {
        case 0: { uint8_t v; reader.ReadByte(v); break; }
        case 1: { int16_t v; reader.ReadInt16(v); break; }
        case 2: { int32_t v; reader.ReadInt32(v); break; }
        case 3: { uint16_t v; reader.ReadUInt16(v); break; }
        case 4: { uint32_t v; reader.ReadUInt32(v); break; }
        case 5: { double v; reader.ReadDouble(v); break; }
        case 6: { char text[16]; reader.ReadCString(text); break; }
        case 7: { Coordinate v; reader.ReadCoordinate(v); break; }
        case 8: { Point v; reader.ReadPoint(v); break; }
        case 9: { Size v; reader.ReadSize(v); break; }
        case 10: { Rect v; reader.ReadRect(v); break; }
        case 11: { Time v; reader.ReadTime(v); break; }
        case 12: { String v; reader.ReadString(v); break; }
        case 13: { Version v; reader.ReadVersion(v); break; }
        case 14: { FourCC v; reader.ReadFourCC(v); break; }
        default: { ScriptValue v; ReadScriptValue(reader, v); break; }
        }
    }
    // Then script values to the end of the data, as a value file holds them.
    while (!reader.HasError() && reader.Stream().Position() < input.RestSize()) {
        ScriptValue value;
        ReadScriptValue(reader, value);
    }
    return 0;
}
