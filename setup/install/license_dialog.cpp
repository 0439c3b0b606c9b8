/*
 * Shows the licence and turns the way the dialog ends into a yes or no. Run makes a modal with
 * this object as its handler: OnOpen fills the dialog with its controls and reads the text, and
 * OnCommand ends the modal with a result. Run compares that result with kAgreed alone, so another
 * ending counts as a refusal.
 */
#include "setup/install/license_dialog.h"

#include <fcntl.h>
#include <unistd.h>

#include "platform/dialogs/text_view.h"
#include "platform/paths.h"
#include "platform/regular_file.h"
#include "platform/windows_1252.h"
#include "setup/autorun/setup_state.h"
#include "setup/install/dialog_placing.h"

namespace vardo::setup {
namespace {

namespace control = license_control;

constexpr int32_t kFontPoints = 8;

// Fills the buffer piece by piece, since one read may give fewer bytes than asked. An interrupted
// read is tried again; the end of the file or another error stops the loop and keeps what has
// arrived.
std::string ReadAtMost(int fd, size_t limit) {
    std::string bytes(limit, '\0');
    size_t got = 0;
    while (got < limit) {
        const ssize_t read = ::read(fd, bytes.data() + got, limit - got);
        if (read < 0 && errno == EINTR) continue;
        if (read <= 0) break;
        got += static_cast<size_t>(read);
    }
    // The string began at full length to give read a place to write, so the unused zeros are cut
    // off here.
    bytes.resize(got);
    return bytes;
}

}  // namespace

platform::DialogFont LicenseDialogFont() { return platform::DialogFont::Open("MS Sans Serif", kFontPoints); }

std::optional<std::string> ReadLicenseText(const AutorunContext& context) {
    const std::optional<std::string> disc = FindTitleDisc(context);
    const std::string folder = disc ? *disc : InstallFolderOf(context.own_program);
    if (folder.empty()) return std::nullopt;
    const std::optional<std::string> path = platform::Paths().ToHost(platform::JoinPath(folder, kLicenseFileName));
    if (!path) return std::nullopt;
    const int fd = platform::OpenRegularFile(*path, O_RDONLY);
    if (fd < 0) return std::nullopt;
    std::string bytes = ReadAtMost(fd, kLicenseBytes);
    ::close(fd);
    // The system's text ends at a zero byte.
    const size_t zero = bytes.find('\0');
    // The limit and this cut apply to raw bytes. The UTF-8 made afterwards can be longer: the
    // single byte 0xE9 becomes two.
    if (zero != std::string::npos) bytes.resize(zero);
    return platform::Windows1252ToUtf8(bytes);
}

LicenseDialog::LicenseDialog(const AutorunContext& context, platform::DialogFont font)
    : context_(context), dialog_(kLicenseDialogId, std::move(font), "License Agreement") {}

bool LicenseDialog::Run(platform::DialogLoop& loop, platform::ModalDialog* owner) {
    // The modal lives only for this call, while dialog_ belongs to the object, so Contents() can
    // still be used after Run returns.
    platform::ModalDialog modal(loop, dialog_, *this, owner);
    return modal.Run() == kAgreed;
}

void LicenseDialog::OnOpen(platform::ModalDialog& dialog) {
    const platform::DialogFont& font = dialog_.Font();
    // Sizes and places are given in dialog units and turned into pixels by the font, so another
    // font scales the whole layout together.
    dialog_.SetClientSize(font.UnitsToPixelsX(335), font.UnitsToPixelsY(241));
    dialog_.AddButton(control::kAgree, font.UnitsToPixels(109, 220, 50, 14), "Agree", true);
    dialog_.AddButton(control::kDisagree, font.UnitsToPixels(175, 220, 50, 14), "Disagree");
    dialog_.AddStaticText(control::kStatement, font.UnitsToPixels(7, 202, 321, 11),
                          "I have read and understand the licensing information above.", true);
    dialog_.Add(std::make_unique<platform::TextView>(control::kText, font.UnitsToPixels(7, 7, 321, 182),
                                                     ReadLicenseText(context_).value_or(kNoLicenseText)));
    dialog_.SetFocus(control::kAgree);
    CentreDialog(dialog);
}

void LicenseDialog::OnCommand(platform::ModalDialog& dialog, const platform::DialogCommand& command) {
    if (command.id == control::kAgree) dialog.End(kAgreed);
    if (command.id == control::kDisagree) dialog.End(platform::kCancelCommand);
}

}  // namespace vardo::setup
