/*
 * Lets the user accept or change the install folder while showing whether its drive has room.
 * OnOpen builds the controls, takes the folder from its text line and measures the source;
 * WriteSpaceLines then derives both lines and the state of the Setup button from install_folder_
 * and needed_bytes_. Browse changes only the folder and calls WriteSpaceLines again, so those two
 * fields are what the display rests on. Run reports whether the dialog ended with kAccepted, after
 * which the folder can be read from the object.
 */
#include "setup/install/setup_dialog.h"

#include "platform/dialogs/dialog_controls.h"
#include "setup/base/launcher_strings.h"
#include "setup/install/custom_install_dialog.h"
#include "setup/install/dialog_placing.h"
#include "setup/install/install_source.h"

namespace vardo::setup {
namespace {

namespace control = setup_control;

constexpr int32_t kFontPoints = 10;

std::string DriveOf(std::string_view folder) { return std::string(folder.substr(0, 2)); }

// The shift rounds down to whole units of 1024 bytes: 1,500,000 bytes give " 1464 KB". The leading
// space parts the number from the drive before it.
std::string Kilobytes(uint64_t bytes) { return " " + std::to_string(bytes >> 10) + " KB"; }

// The space of the folder's drive; none counts as a drive with no room.
DriveSpace SpaceFor(DriveSpaces& spaces, std::string_view folder) {
    // The first three characters of "C:\GAMES" are the root "C:\". The default DriveSpace has no
    // free clusters, so HasRoomFor refuses it even when nothing is needed, because of the spare
    // clusters.
    return spaces.SpaceOf(folder.substr(0, 3)).value_or(DriveSpace{});
}

}  // namespace

platform::DialogFont SetupDialogFont() { return platform::DialogFont::Open("System", kFontPoints); }

std::string AvailableLine(const LauncherTexts& texts, std::string_view install_folder, const DriveSpace& space) {
    return texts.Block(block_string::kSpaceAvailable) + DriveOf(install_folder) + Kilobytes(space.free_bytes);
}

bool HasRoomFor(uint64_t needed_bytes, const DriveSpace& space) {
    const uint64_t cluster = space.ClusterSize();
    // A started cluster counts as a whole one: 10,000 bytes in clusters of 4096 take 2 and a
    // remainder, so 3, and with kSpareClusters 15 must be free. Dividing before rounding up avoids
    // the overflow that adding to a huge size first could cause. The test for zero keeps a drive
    // of unknown space from dividing by zero.
    const uint64_t clusters = cluster == 0 ? 0 : needed_bytes / cluster + (needed_bytes % cluster != 0 ? 1 : 0);
    return space.free_clusters >= clusters + kSpareClusters;
}

std::string NeededLine(const LauncherTexts& texts, std::string_view install_folder, uint64_t needed_bytes,
                       const DriveSpace& space) {
    // The margin is only in the figure shown; HasRoomFor below gets the bare size. A need of
    // 10,000,000 bytes is shown as 10253 KB.
    std::string line = texts.Block(block_string::kSpaceNeeded) + DriveOf(install_folder) +
                       Kilobytes(needed_bytes + kShownNeededMarginBytes);
    if (!HasRoomFor(needed_bytes, space)) line += texts.Block(block_string::kInsufficientSpace);
    return line;
}

SetupDialog::SetupDialog(const AutorunContext& context, DriveSpaces& spaces, platform::DialogFont font)
    : context_(context), spaces_(spaces), dialog_(kSetupDialogId, std::move(font), "Setup") {}

bool SetupDialog::Run(platform::DialogLoop& loop, platform::ModalDialog* owner) {
    platform::ModalDialog modal(loop, dialog_, *this, owner);
    return modal.Run() == kAccepted;
}

void SetupDialog::OnOpen(platform::ModalDialog& dialog) {
    const LauncherTexts& texts = context_.texts;
    const platform::DialogFont& font = dialog_.Font();
    dialog_.SetClientSize(font.UnitsToPixelsX(288), font.UnitsToPixelsY(162));
    dialog_.AddButton(control::kSetup, font.UnitsToPixels(155, 144, 60, 14), texts.Block(block_string::kSetupButton),
                      true);
    dialog_.AddButton(control::kCancel, font.UnitsToPixels(221, 144, 60, 14), texts.Block(block_string::kCancelButton));
    dialog_.AddStaticText(control::kExplainsSetup, font.UnitsToPixels(20, 10, 252, 20),
                          texts.Block(block_string::kSetupExplainsInstall), true);
    dialog_.AddStaticText(control::kExplainsBrowse, font.UnitsToPixels(20, 30, 252, 16),
                          texts.Block(block_string::kSetupExplainsBrowse), true);
    dialog_.AddStaticText(control::kExplainsCancel, font.UnitsToPixels(20, 50, 252, 18),
                          texts.Block(block_string::kSetupExplainsCancel), true);
    dialog_.Add(std::make_unique<platform::GroupBox>(control::kFolderGroup, font.UnitsToPixels(15, 67, 255, 34),
                                                     std::string()));
    dialog_.AddStaticText(control::kFolder, font.UnitsToPixels(21, 80, 187, 14),
                          texts.Block(block_string::kDefaultInstallFolder), true);
    dialog_.AddButton(control::kBrowse, font.UnitsToPixels(215, 80, 50, 14), texts.Block(block_string::kBrowseButton));
    // This line and the next start empty because their text depends on the folder and the measured
    // size, which are set further down.
    dialog_.AddStaticText(control::kAvailable, font.UnitsToPixels(17, 130, 255, 11), {}, true);
    dialog_.AddStaticText(control::kNeeded, font.UnitsToPixels(17, 113, 255, 17), {}, true);

    // Read back from the control, so that the field and the text on screen start out the same.
    install_folder_ = dialog_.Find(control::kFolder)->Text();
    // Measured once for each opening; Browse reuses the number, as the choice of target folder
    // does not change the source.
    needed_bytes_ = MeasureInstallSource(SourceStreamPath(context_));
    // Needs the controls, the folder and the size to be in place already, and must come before the
    // focus is chosen, since it enables or disables Setup.
    WriteSpaceLines();
    dialog_.SetCaption(texts.Block(block_string::kSetupButton));
    // The first control that can take the focus has it.
    if (!dialog_.SetFocus(control::kSetup)) dialog_.SetFocus(control::kCancel);
    CentreDialog(dialog);
}

void SetupDialog::WriteSpaceLines() {
    // One reading of the drive serves both lines and the button, so they cannot contradict each
    // other when the free space changes in between.
    const DriveSpace space = SpaceFor(spaces_, install_folder_);
    dialog_.Find(control::kAvailable)->SetText(AvailableLine(context_.texts, install_folder_, space));
    dialog_.Find(control::kNeeded)->SetText(NeededLine(context_.texts, install_folder_, needed_bytes_, space));
    // The same test as in NeededLine, so the button is disabled exactly when the line carries its
    // warning.
    dialog_.Find(control::kSetup)->Enable(HasRoomFor(needed_bytes_, space));
}

void SetupDialog::OnCommand(platform::ModalDialog& dialog, const platform::DialogCommand& command) {
    switch (command.id) {
        case control::kSetup: dialog.End(kAccepted); break;
        case control::kCancel: dialog.End(platform::kCancelCommand); break;
        case control::kBrowse: Browse(dialog); break;
        default: break;
    }
}

void SetupDialog::Browse(platform::ModalDialog& dialog) {
    dialog.Hide();
    CustomInstallDialog custom(context_, spaces_, dialog_.Font(), install_folder_, needed_bytes_);
    // When Custom Install is not accepted, the folder, both lines and the button stay as they
    // were.
    if (custom.Run(dialog.Loop(), &dialog)) {
        install_folder_ = custom.InstallFolder();
        dialog_.Find(control::kFolder)->SetText(install_folder_);
        WriteSpaceLines();
    }
    // This dialog may have been told to end while the nested one ran; showing it then would bring
    // back a dialog that is about to close.
    if (!dialog.IsEnding()) dialog.Show();
}

}  // namespace vardo::setup
