#pragma once
// The box that shows the system's text for an error: captioned
// "GetLastError:", with the information icon.

#include <string>

#include "platform/dialogs/modal_dialog.h"

namespace vardo::setup {

inline constexpr const char* kSystemErrorCaption = "GetLastError:";

// The system's text for an error number.
std::string SystemErrorText(int error_number);

// Shows the box. It goes over the dialog that runs, when one is given, so
// that nothing reaches that dialog while the box is up; else it is the
// process's own box.
void ShowSystemError(int error_number, platform::ModalDialog* over = nullptr);

}  // namespace vardo::setup
