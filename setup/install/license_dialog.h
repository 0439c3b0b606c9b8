#pragma once
// The licence dialog (dialog 118): the licence text, and Agree or Disagree.
//
// The text is "license.txt" in the launcher's current folder (the title
// disc's root when the disc is found, else the launcher's own folder), its
// name found without regard to case, read as raw bytes, at most
// kLicenseBytes of them, and shown as Windows-1252 characters (a zero byte
// ends it, as it ends the system's text); without the file the view says
// kNoLicenseText. The dialog is centred on the desktop. Agree ends it
// agreed; Disagree, Esc and the close button not.

#include <cstddef>
#include <string>

#include "platform/dialogs/modal_dialog.h"
#include "setup/autorun/autorun_play.h"

namespace vardo::setup {

inline constexpr int32_t kLicenseDialogId = 118;
inline constexpr size_t kLicenseBytes = 10'239;
inline constexpr const char* kLicenseFileName = "license.txt";
inline constexpr const char* kNoLicenseText = "License Agreement Text";

namespace license_control {
inline constexpr int32_t kAgree = 1;
inline constexpr int32_t kDisagree = 2;
inline constexpr int32_t kText = 1024;
inline constexpr int32_t kStatement = -1;  // the static line, which has no id of its own
}  // namespace license_control

// The dialog's font: "MS Sans Serif" 8 pt.
platform::DialogFont LicenseDialogFont();

// The licence's text in UTF-8; none when there is no file to read.
std::optional<std::string> ReadLicenseText(const AutorunContext& context);

class LicenseDialog final : public platform::DialogHandler {
public:
    static constexpr int kAgreed = 1;

    // The context must outlive the dialog.
    LicenseDialog(const AutorunContext& context, platform::DialogFont font);

    // Runs it over its owner (none: on its own); answers whether the user agreed.
    bool Run(platform::DialogLoop& loop, platform::ModalDialog* owner);

    platform::Dialog& Contents() { return dialog_; }

    void OnOpen(platform::ModalDialog& dialog) override;
    void OnCommand(platform::ModalDialog& dialog, const platform::DialogCommand& command) override;

private:
    const AutorunContext& context_;
    platform::Dialog dialog_;
};

}  // namespace vardo::setup
