#pragma once
// Where setup's dialogs open: centred on the desktop, or over their owner.

#include "platform/dialogs/modal_dialog.h"

namespace vardo::setup {

// Moves the dialog to the centre of the desktop's work area, or over
// `owner` when one is given, kept inside the work area.
void CentreDialog(platform::ModalDialog& dialog, const platform::ModalDialog* owner = nullptr);

}  // namespace vardo::setup
