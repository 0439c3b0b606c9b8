/*
 * Turns the setup state into the look of the autorun controls: the status text, which buttons are
 * shown or enabled, and where the focus starts.
 */
#include "setup/autorun/autorun_controls.h"

#include "setup/base/launcher_strings.h"

namespace vardo::setup {

// Each case sets only what departs from the defaults of AutorunControlStates. Where a case sets
// the focus, it picks a button that the case does not disable: Play when installed, Setup
// otherwise.
AutorunControlStates ControlStatesFor(SetupState state) {
    AutorunControlStates states;
    switch (state) {
        case SetupState::kNoSetup:
            states.setup_shown = false;
            states.uninstall_shown = false;
            break;
        case SetupState::kOptionalNotDone:
        case SetupState::kRequiredNotDone:
            states.status_block_string = block_string::kSetupNeeded;
            states.play_enabled = false;
            states.uninstall_enabled = false;
            states.focus = autorun_control::kSetup;
            break;
        case SetupState::kInstalled:
            states.status_block_string = block_string::kReadyToPlay;
            states.setup_enabled = false;
            states.focus = autorun_control::kPlay;
            break;
        case SetupState::kIncomplete:
            states.status_block_string = block_string::kSetupIncomplete;
            states.play_enabled = false;
            states.uninstall_enabled = false;
            states.focus = autorun_control::kSetup;
            break;
    }
    return states;
}

}  // namespace vardo::setup
