#pragma once
// What the hotspots and the root stage ask of the cursor: show the cursor of
// an id, or the default one again. The cursor manager binds itself here;
// until something is bound the calls do nothing.

#include <cstdint>

namespace vardo {

class CursorControl {
public:
    virtual ~CursorControl() = default;
    virtual void SetCurrent(uint16_t cursor_id) = 0;
    virtual void RestoreDefault() = 0;

    // The bound control, or none. The caller keeps it alive while bound.
    static CursorControl* Instance();
    static void Bind(CursorControl* control);
};

// The calls on the bound control, or nothing without one.
void ShowCursor(uint16_t cursor_id);
void RestoreDefaultCursor();

}  // namespace vardo
