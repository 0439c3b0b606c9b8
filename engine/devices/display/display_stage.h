#pragma once
// What the display needs of the stage: the root stage's dirty region, which
// the display copies at the start of a frame and a transition empties, and
// the stage refresher's redraws that declaration tags 1400 and 1401 ask for.
// The stage side implements it and hands it to the display.

#include "engine/runtime/core/region.h"

namespace vardo {

class DisplayStage {
public:
    virtual ~DisplayStage() = default;

    // The rectangles of the root stage's dirty region, in stage coordinates.
    virtual RectList DirtyRects() const = 0;
    // Empties the root stage's dirty region.
    virtual void ClearDirty() = 0;
    // The stage refresher redraws the dirty region now.
    virtual void RedrawDirty() = 0;
    // The stage refresher redraws the whole stage now.
    virtual void RedrawAll() = 0;
};

}  // namespace vardo
