#pragma once
// What the title asks of an actor that carries a cursor (the cursor actor):
// the id of the cursor it shows, which a hotspot is given to show in turn.

#include <cstdint>

namespace vardo {

class CursorIdSource {
public:
    virtual ~CursorIdSource() = default;
    virtual uint16_t CursorId() const = 0;
};

}  // namespace vardo
