#pragma once
// What the hotspots and the root stage ask of the cursor: show the cursor of
// an id, or the default one again. The cursor manager is bound here; until
// something is bound the calls do nothing.

#include <cstdint>

namespace vardo {

class DataReader;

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

// The cursor parameter (34) of the cursor and screen actors: a typed int16
// cursor id, which stays as it was when the field is damaged.
inline constexpr uint16_t kCursorIdParameter = 34;
void ReadCursorIdParameter(DataReader& reader, uint16_t& cursor_id);

}  // namespace vardo
