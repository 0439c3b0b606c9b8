#pragma once
// The hotspots' and the root stage's cursor calls bound to the cursor
// manager, for as long as this binding lives.

#include "engine/actors/stage/cursor_control.h"

namespace vardo {

class CursorManager;

class CursorManagerControl final : public CursorControl {
public:
    // Binds itself; the manager must outlive it.
    explicit CursorManagerControl(CursorManager& manager);
    // Unbinds itself, when it is still the bound control.
    ~CursorManagerControl() override;
    CursorManagerControl(const CursorManagerControl&) = delete;
    CursorManagerControl& operator=(const CursorManagerControl&) = delete;

    void SetCurrent(uint16_t cursor_id) override;
    void RestoreDefault() override;

private:
    CursorManager& manager_;
};

}  // namespace vardo
