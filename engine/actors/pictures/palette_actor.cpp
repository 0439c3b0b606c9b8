/*
 * Fills a palette's colours from the title's data in one all-or-nothing read; other parameters go
 * to the base class.
 */
#include "engine/actors/pictures/palette_actor.h"

#include "engine/runtime/io/typed_stream.h"

namespace vardo {

void PaletteActor::HandleMethod(uint16_t, ScriptValue&, uint16_t, const ScriptValue*) {}

void PaletteActor::ReadParameter(DataReader& reader, uint16_t parameter_id) {
    if (parameter_id != kColoursParameter) {
        Actor::ReadParameter(reader, parameter_id);
        return;
    }
    DataStream& stream = reader.Stream();
    // Read into a local first, so a read that fails half way leaves the colours held untouched.
    PaletteBytes colours;
    if (!stream.CanRead(colours.size())) {
        stream.SetError();
        return;
    }
    if (!stream.Read(colours.data(), static_cast<uint32_t>(colours.size()))) return;
    colours_ = colours;
    loaded_ = 1;
}

}  // namespace vardo
