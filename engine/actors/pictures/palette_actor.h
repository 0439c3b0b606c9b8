#pragma once
// A palette (type 23, "pal_" names): 256 colours the title declares, which
// the display's palette methods fade, set or blend to (307, 308, 309). It
// has no picture and no script methods. Without its colours in the data
// (parameter 1450) it is all black.

#include <cstdint>

#include "engine/devices/display/palette.h"
#include "engine/devices/display/palette_colours.h"
#include "engine/runtime/title/actor.h"

namespace vardo {

class PaletteActor final : public Actor, public PaletteColours {
public:
    static constexpr uint16_t kTypeId = kPaletteActorType;
    // 768 bytes of red, green, blue, without a field tag.
    static constexpr uint16_t kColoursParameter = 1450;

    PaletteActor(uint16_t id, LoadedContext* context) : Actor(id, context) {}

    // Every method id is ignored.
    void HandleMethod(uint16_t method_id, ScriptValue& result, uint16_t argument_count,
                      const ScriptValue* arguments) override;
    uint16_t TypeId() const override { return kTypeId; }
    // 1450: colours that are not all there set the reader's error and
    // change nothing.
    void ReadParameter(DataReader& reader, uint16_t parameter_id) override;

    void CopyColors(PaletteBytes& rgb) const override { rgb = colours_; }
    bool IsLoaded() const { return loaded_ != 0; }

private:
    int32_t loaded_ = 0;
    PaletteBytes colours_{};
};

}  // namespace vardo
