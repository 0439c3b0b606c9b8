#pragma once
// The stage window's cursors on SDL2: the host's system cursors for the
// system shapes, colour cursors drawn from our pictures for the two hands,
// and the pointer switched off for the hidden cursor. Needs SDL's video
// running while cursors are made, shown and destroyed; without cursor support
// (SDL's dummy video driver) a cursor is made all the same and shows nothing.

#include "platform/cursors.h"

namespace vardo::platform {

class SdlCursorDevice final : public CursorDevice {
public:
    std::unique_ptr<PlatformCursor> MakeCursor(CursorShape shape) override;
};

}  // namespace vardo::platform
