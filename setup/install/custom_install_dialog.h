#pragma once
// The Custom Install dialog (dialog 119), which Browse opens: the path
// field, the folders of drive C: and the drive list, OK and Cancel. It
// opens centred over its owner with the default folder (block string 4) in
// the path field, the drive list holding drive C: alone, and the folder
// list showing the sub-folders of C:\.
//
// The path field takes capitals only. A change that brings an invalid
// character beeps and takes the first such character out again, the
// selection one place back; every change is parsed as a file name, and
// one that does not parse shows the system's error (ShowSystemError) and
// disables OK until the path parses again.
//
// Choosing a folder walks into it ("[..]" one up) and puts its path in the
// field; choosing the drive puts its letter before the install folder's
// rest. OK accepts the path that CheckInstallPath accepts; Cancel changes
// nothing.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/dialogs/modal_dialog.h"
#include "setup/autorun/autorun_play.h"
#include "setup/install/drive_space.h"

namespace vardo::platform {
class EditField;
}

namespace vardo::setup {

inline constexpr int32_t kCustomInstallDialogId = 119;

namespace custom_install_control {
inline constexpr int32_t kOk = 1;
inline constexpr int32_t kCancel = 2;
inline constexpr int32_t kInstallInLabel = 1017;
inline constexpr int32_t kPath = 1018;
inline constexpr int32_t kFolders = 1019;
inline constexpr int32_t kDirectoriesLabel = 1020;
inline constexpr int32_t kDrivesLabel = 1021;
inline constexpr int32_t kDrives = 1022;
inline constexpr int32_t kListedPath = 1023;  // hidden: the folder list's path
}  // namespace custom_install_control

// The entries of the drive list: drive C: alone.
std::vector<std::string> InstallDriveEntries();

// The folder list's entries for a path on drive C: ("c:\PELLAM\"): "[..]"
// first below the root, then its real sub-folders as "[name]" (no symbolic
// links); none when the folder cannot be listed.
std::optional<std::vector<std::string>> ListedFolders(std::string_view path);

class CustomInstallDialog final : public platform::DialogHandler {
public:
    static constexpr int kOkCode = 1;

    // The context and the drives must outlive the dialog.
    CustomInstallDialog(const AutorunContext& context, DriveSpaces& spaces, platform::DialogFont font,
                        std::string install_folder, uint64_t needed_bytes);

    // Runs it over its owner; answers whether OK took a path.
    bool Run(platform::DialogLoop& loop, platform::ModalDialog* owner);

    // The folder OK took; before that, the one it was given.
    const std::string& InstallFolder() const { return install_folder_; }
    platform::Dialog& Contents() { return dialog_; }

    void OnOpen(platform::ModalDialog& dialog) override;
    void OnCommand(platform::ModalDialog& dialog, const platform::DialogCommand& command) override;

private:
    void OnPathChanged(platform::EditField& field);
    // Fills the folder list from the path; false when it cannot be listed.
    bool FillFolders(const std::string& path);
    void FolderChosen();
    void DriveChosen();
    void Ok(platform::ModalDialog& dialog);

    const AutorunContext& context_;
    DriveSpaces& spaces_;
    platform::Dialog dialog_;
    std::string install_folder_;
    uint64_t needed_bytes_;
    platform::ModalDialog* modal_ = nullptr;
};

}  // namespace vardo::setup
