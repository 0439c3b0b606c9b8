#pragma once
// The pointer as the engine sees it: in stage coordinates, read and moved on
// request, and announced back in the window when the program returns. One
// object, reached through Instance(), which the constructor sets and the
// destructor clears.

#include "engine/runtime/core/geometry.h"

namespace vardo {

class PointerControl {
public:
    PointerControl();
    virtual ~PointerControl();
    PointerControl(const PointerControl&) = delete;
    PointerControl& operator=(const PointerControl&) = delete;

    static PointerControl* Instance();

    // Posts a mouse event of subtype 11 (the pointer is back in the window)
    // at the stage's last pointer position, with button code 0.
    virtual void PostPointerBack() = 0;
    // The pointer's position on the stage; outside the stage's rectangle when
    // the pointer is not over the stage.
    virtual Point GetPointerPosition() = 0;
    // Moves the pointer to a stage position.
    virtual void SetPointerPosition(Point position) = 0;
};

}  // namespace vardo
