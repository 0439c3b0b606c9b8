#pragma once
// The cursor as hotspots and the root stage ask for it, bound for the
// fake's lifetime: a log of "show <id>" and "default".

#include <string>
#include <vector>

#include "engine/actors/stage/cursor_control.h"

namespace vardo::test_support {

class FakeCursorControl final : public CursorControl {
public:
    FakeCursorControl() : previous_(CursorControl::Instance()) { CursorControl::Bind(this); }
    ~FakeCursorControl() override { CursorControl::Bind(previous_); }

    void SetCurrent(uint16_t cursor_id) override { log.push_back("show " + std::to_string(cursor_id)); }
    void RestoreDefault() override { log.push_back("default"); }

    std::vector<std::string> log;

private:
    CursorControl* previous_;
};

}  // namespace vardo::test_support
