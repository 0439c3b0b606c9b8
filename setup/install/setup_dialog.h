#pragma once
// The Setup dialog (dialog 116): what Setup does, the install folder with
// Browse, the space available on its drive and the space the install
// needs. It opens with the default folder (block string 4), measures the
// source (on the title's disc when it is found, else in the launcher's
// folder) and is centred on the desktop. Setup is disabled, with block
// string 57 after the needed line, while the drive has fewer free clusters
// than the install needs and a margin of kSpareClusters. Browse hides it
// for Custom Install and, after OK there, shows the folder chosen and
// writes both lines again.

#include <cstdint>
#include <string>

#include "platform/dialogs/modal_dialog.h"
#include "setup/autorun/autorun_play.h"
#include "setup/install/drive_space.h"

namespace vardo::setup {

inline constexpr int32_t kSetupDialogId = 116;
inline constexpr uint64_t kSpareClusters = 12;
// What the needed line adds to the needed size before it shows it.
inline constexpr uint64_t kShownNeededMarginBytes = 500'000;

namespace setup_control {
inline constexpr int32_t kSetup = 1;
inline constexpr int32_t kCancel = 2;
inline constexpr int32_t kBrowse = 3;
inline constexpr int32_t kAvailable = 1014;
inline constexpr int32_t kNeeded = 1015;
inline constexpr int32_t kFolder = 1016;
inline constexpr int32_t kExplainsSetup = 1017;
inline constexpr int32_t kExplainsBrowse = 1018;
inline constexpr int32_t kExplainsCancel = 1019;
inline constexpr int32_t kFolderGroup = -1;  // the group box, which has no id of its own
}  // namespace setup_control

// The font of the Setup and Custom Install dialogs: "System" 10 pt.
platform::DialogFont SetupDialogFont();

// "Space available on drive C: 123 KB": the free bytes in kilobytes.
std::string AvailableLine(const LauncherTexts& texts, std::string_view install_folder, const DriveSpace& space);
// The needed line: the needed size and the shown margin in kilobytes, and
// block string 57 after it when the drive has too few free clusters.
std::string NeededLine(const LauncherTexts& texts, std::string_view install_folder, uint64_t needed_bytes,
                       const DriveSpace& space);
// Whether the drive's free clusters hold the needed size and the spare clusters.
bool HasRoomFor(uint64_t needed_bytes, const DriveSpace& space);

class SetupDialog final : public platform::DialogHandler {
public:
    static constexpr int kAccepted = 1;

    // The context and the drives must outlive the dialog.
    SetupDialog(const AutorunContext& context, DriveSpaces& spaces, platform::DialogFont font);

    // Runs it over its owner; answers whether Setup was pressed.
    bool Run(platform::DialogLoop& loop, platform::ModalDialog* owner);

    const std::string& InstallFolder() const { return install_folder_; }
    uint64_t NeededBytes() const { return needed_bytes_; }
    platform::Dialog& Contents() { return dialog_; }

    void OnOpen(platform::ModalDialog& dialog) override;
    void OnCommand(platform::ModalDialog& dialog, const platform::DialogCommand& command) override;

private:
    void WriteSpaceLines();
    void Browse(platform::ModalDialog& dialog);

    const AutorunContext& context_;
    DriveSpaces& spaces_;
    platform::Dialog dialog_;
    std::string install_folder_;
    uint64_t needed_bytes_ = 0;
};

}  // namespace vardo::setup
