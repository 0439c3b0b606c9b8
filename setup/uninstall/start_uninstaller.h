#pragma once
// The autorun dialog's Uninstall button: the uninstaller beside the
// installed stream that the dialog's settings value names, started with no
// arguments when it is an executable regular file there (nothing happens
// otherwise; a start that fails shows the system's text for it). The dialog
// hides while it runs and, once it has ended, works the setup state out
// again: with the install still there it is shown as it was (message 1048),
// else it is back at "Setup must be performed before playing." (1047).

#include "setup/autorun/autorun_dialog.h"

namespace vardo::setup {

// Answers whether the uninstaller started.
bool StartUninstaller(AutorunDialog& autorun);

// The dialog as the uninstaller left the install.
void ComeBackAfterUninstaller(AutorunDialog& autorun);

void ConnectUninstallButton(AutorunDialog& autorun);

}  // namespace vardo::setup
