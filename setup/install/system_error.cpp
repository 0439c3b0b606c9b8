/*
 * Turns an error number into text and shows it, over a given dialog or on its own.
 */
#include "setup/install/system_error.h"

#include <system_error>

namespace vardo::setup {

// The generic category reads the number as an errno value such as ENOENT.
std::string SystemErrorText(int error_number) { return std::generic_category().message(error_number); }

void ShowSystemError(int error_number, platform::ModalDialog* over) {
    const std::string text = SystemErrorText(error_number);
    if (over != nullptr) {
        over->ShowMessageBox(platform::MessageBoxKind::kInformation, kSystemErrorCaption, text);
        return;
    }
    platform::SystemMessageBoxes().Show(platform::MessageBoxKind::kInformation, false, kSystemErrorCaption, text);
}

}  // namespace vardo::setup
