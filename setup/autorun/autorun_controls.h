#pragma once
// The autorun dialog's controls: their ids, and how the setup state sets
// them when the dialog opens.
//
// | state | status line                        | Play     | Setup    | Uninstall | focus |
// | 0     | empty, hidden                      | enabled  | hidden   | hidden    | none  |
// | 1, 2  | block 50 "Setup must be performed" | disabled | enabled  | disabled  | Setup |
// | 3     | block 53 "Ready to Play!"          | enabled  | disabled | enabled   | Play  |
// | 4     | block 51 "Existing setup is ..."   | disabled | enabled  | disabled  | Setup |
//
// With no focus in state 0, Enter still presses Play, the default button.

#include <cstdint>
#include <optional>

#include "setup/autorun/setup_state.h"

namespace vardo::setup {

inline constexpr int32_t kAutorunDialogId = 101;

namespace autorun_control {
inline constexpr int32_t kPlay = 1;
inline constexpr int32_t kExit = 2;
inline constexpr int32_t kSetup = 1011;
inline constexpr int32_t kStatus = 1013;
inline constexpr int32_t kHelp = 3000;
inline constexpr int32_t kUninstall = 3006;
// The area the title picture is painted in (no control of the template's).
inline constexpr int32_t kTitlePicture = 108;
}  // namespace autorun_control

struct AutorunControlStates {
    // The status line's block string; none for an empty, hidden line.
    std::optional<uint32_t> status_block_string;
    bool play_enabled = true;
    bool setup_shown = true;
    bool setup_enabled = true;
    bool uninstall_shown = true;
    bool uninstall_enabled = true;
    // kNoFocus (platform/dialogs/dialog.h): none.
    int32_t focus = 0;

    friend bool operator==(const AutorunControlStates&, const AutorunControlStates&) = default;
};

AutorunControlStates ControlStatesFor(SetupState state);

}  // namespace vardo::setup
