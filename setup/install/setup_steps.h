#pragma once
// What the autorun dialog's Setup button does: the licence dialog; when it
// is agreed, the Setup dialog; when that is accepted, the install run with
// the folder chosen. Each dialog runs over the autorun dialog.

#include <functional>
#include <string>

#include "platform/dialogs/dialog_font.h"
#include "setup/autorun/autorun_dialog.h"
#include "setup/install/drive_space.h"

namespace vardo::setup {

// The install run, given the autorun dialog and the install folder.
using InstallRun = std::function<void(AutorunDialog& autorun, const std::string& install_folder)>;

struct SetupSteps {
    DriveSpaces& spaces;
    InstallRun install;
    platform::DialogFont license_font;
    platform::DialogFont setup_font;
};

// The steps with the system's drives and the dialogs' own fonts.
SetupSteps SystemSetupSteps(InstallRun install);

// Runs the steps from the autorun dialog, which must be running.
void RunSetupSteps(AutorunDialog& autorun, const SetupSteps& steps);

// Gives the autorun dialog's Setup button the steps.
void ConnectSetupButton(AutorunDialog& autorun, SetupSteps steps);

}  // namespace vardo::setup
