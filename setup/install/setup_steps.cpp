/*
 * Chains the licence, the Setup dialog and the install run behind one callback of the autorun
 * dialog. RunSetupSteps stops at the first refusal, and builds both dialogs anew for each press.
 */
#include "setup/install/setup_steps.h"

#include <memory>

#include "setup/install/license_dialog.h"
#include "setup/install/setup_dialog.h"

namespace vardo::setup {

SetupSteps SystemSetupSteps(InstallRun install) {
    return SetupSteps{SystemSpaces(), std::move(install), LicenseDialogFont(), SetupDialogFont()};
}

void RunSetupSteps(AutorunDialog& autorun, const SetupSteps& steps) {
    platform::ModalDialog* owner = autorun.Modal();
    if (owner == nullptr) return;
    LicenseDialog license(autorun.Context(), steps.license_font);
    // The autorun dialog may begin to end while a nested dialog runs, so agreement alone is not
    // enough to open the next step over it.
    if (!license.Run(owner->Loop(), owner) || owner->IsEnding()) return;
    SetupDialog setup(autorun.Context(), steps.spaces, steps.setup_font);
    if (!setup.Run(owner->Loop(), owner) || owner->IsEnding()) return;
    if (steps.install) steps.install(autorun, setup.InstallFolder());
}

void ConnectSetupButton(AutorunDialog& autorun, SetupSteps steps) {
    // Copies of the callback share one set of steps, kept alive with them; the drives are held by
    // reference and must outlive it.
    autorun.on_setup = [shared = std::make_shared<SetupSteps>(std::move(steps))](AutorunDialog& dialog) {
        RunSetupSteps(dialog, *shared);
    };
}

}  // namespace vardo::setup
