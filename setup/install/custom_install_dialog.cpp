/*
 * Runs a modal dialog in which an install path is typed or picked from two lists, and hands the
 * path back only when the check behind OK passes. OnOpen builds the controls; after that, choices
 * in the lists rewrite the path field, and each rewrite passes through OnPathChanged, which
 * decides whether OK is enabled. The hidden listed-path text remembers which folder the list
 * shows, so that a chosen name can be joined to it. The install folder is replaced only in Ok, so
 * typing, browsing and Cancel leave it as given.
 */
#include "setup/install/custom_install_dialog.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>

#include "platform/beeper.h"
#include "platform/dialogs/edit_field.h"
#include "platform/dialogs/list_box.h"
#include "platform/paths.h"
#include "platform/windows_1252.h"
#include "setup/base/launcher_strings.h"
#include "setup/install/dialog_placing.h"
#include "setup/install/install_path.h"
#include "setup/install/system_error.h"

namespace vardo::setup {
namespace {

namespace control = custom_install_control;

constexpr const char* kParentEntry = "[..]";

// The folder list's path of a drive's root.
std::string RootOf(char letter) {
    // The cast matters because tolower() is undefined for negative char values; 'C' gives "c:\".
    return std::string(1, static_cast<char>(std::tolower(static_cast<unsigned char>(letter)))) + ":\\";
}

// The real sub-folders of a host folder, links left out.
std::optional<std::vector<std::string>> SubFolders(const std::string& host_folder) {
    // A path whose last part is a symbolic link fails to open here, as does one that is not a
    // folder.
    const int fd = ::open(host_folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    DIR* folder = ::fdopendir(fd);
    // Once fdopendir() succeeds the stream owns the descriptor and closedir() closes it; only on
    // failure must it be closed by hand.
    if (folder == nullptr) {
        ::close(fd);
        return std::nullopt;
    }
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(folder)) {
        if (!platform::IsPlainFileName(entry->d_name)) continue;
        struct stat info {};
        // The entry is looked up relative to the open folder, and a link is examined itself, so a
        // link to a folder does not count as one.
        if (::fstatat(::dirfd(folder), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(info.st_mode)) {
            continue;
        }
        names.emplace_back(entry->d_name);
    }
    ::closedir(folder);
    return names;
}

}  // namespace

// The drive letter sits at index 2, where DriveChosen reads it.
std::vector<std::string> InstallDriveEntries() { return {"[-c-]"}; }

std::optional<std::vector<std::string>> ListedFolders(std::string_view path) {
    // The length test comes first because the later ones index the path: "c:\" is the shortest
    // accepted, "c:" is refused.
    if (path.size() < 3 || DriveKindOf(path) != DriveKind::kFixed || path[1] != ':') return std::nullopt;
    const std::optional<std::string> host = platform::Paths().ToHost(path);
    if (!host) return std::nullopt;
    std::optional<std::vector<std::string>> folders = SubFolders(*host);
    if (!folders) return std::nullopt;
    std::vector<std::string> entries;
    // The comparison ignores case, so "C:\" and "c:\" both count as the root and get no parent
    // entry. A root without sub-folders therefore gives an empty list, which differs from nothing,
    // the answer for a folder that cannot be listed.
    if (!platform::NamesEqualIgnoringCase(JoinListedFolder(path, ""), RootOf(path[0]))) entries.emplace_back(kParentEntry);
    for (const std::string& name : *folders) entries.push_back("[" + name + "]");
    return entries;
}

CustomInstallDialog::CustomInstallDialog(const AutorunContext& context, DriveSpaces& spaces,
                                         platform::DialogFont font, std::string install_folder, uint64_t needed_bytes)
    : context_(context), spaces_(spaces), dialog_(kCustomInstallDialogId, std::move(font), "Custom Install"),
      install_folder_(std::move(install_folder)), needed_bytes_(needed_bytes) {}

bool CustomInstallDialog::Run(platform::DialogLoop& loop, platform::ModalDialog* owner) {
    platform::ModalDialog modal(loop, dialog_, *this, owner);
    // OnPathChanged needs the running dialog as owner for its error box. The pointer refers to a
    // local, so it is cleared before Run returns.
    modal_ = &modal;
    const int code = modal.Run();
    modal_ = nullptr;
    return code == kOkCode;
}

void CustomInstallDialog::OnOpen(platform::ModalDialog& dialog) {
    const LauncherTexts& texts = context_.texts;
    const platform::DialogFont& font = dialog_.Font();
    // The size must be set before centring, which reads the width and height of the contents.
    dialog_.SetClientSize(font.UnitsToPixelsX(191), font.UnitsToPixelsY(163));
    CentreDialog(dialog, dialog.Owner());

    dialog_.AddButton(control::kOk, font.UnitsToPixels(36, 140, 50, 14), texts.Block(block_string::kOkButton), true);
    dialog_.AddButton(control::kCancel, font.UnitsToPixels(103, 140, 50, 14), texts.Block(block_string::kCancelButton));
    dialog_.AddStaticText(control::kInstallInLabel, font.UnitsToPixels(8, 9, 111, 9),
                          texts.Block(block_string::kInstallInLabel));
    auto& path = dialog_.Add(std::make_unique<platform::EditField>(control::kPath, font.UnitsToPixels(8, 20, 174, 14),
                                                                   true));
    dialog_.AddStaticText(control::kDirectoriesLabel, font.UnitsToPixels(8, 42, 89, 10),
                          texts.Block(block_string::kDirectoriesLabel));
    dialog_.Add(std::make_unique<platform::ListBox>(control::kFolders, font.UnitsToPixels(8, 54, 90, 78), true));
    dialog_.AddStaticText(control::kDrivesLabel, font.UnitsToPixels(117, 42, 65, 9),
                          texts.Block(block_string::kDrivesLabel));
    auto& drives =
        dialog_.Add(std::make_unique<platform::ListBox>(control::kDrives, font.UnitsToPixels(117, 54, 60, 78), true));
    // FillFolders below replaces this placeholder text with the path being listed.
    dialog_.AddStaticText(control::kListedPath, font.UnitsToPixels(99, 1, 90, 9), "Static").Show(false);

    // The handler is attached before the default folder is set, so that text is checked like a
    // typed one. OnPathChanged looks up the OK button, which must already have been added by then.
    path.on_change = [this](platform::EditField& field) { OnPathChanged(field); };
    path.SetEditText(texts.Block(block_string::kDefaultInstallFolder));
    dialog_.SetCaption(texts.Block(block_string::kCustomInstallCaption));
    for (const std::string& entry : InstallDriveEntries()) drives.AddItem(entry);
    FillFolders(RootOf('c'));
    dialog_.SetFocus(control::kPath);
}

bool CustomInstallDialog::FillFolders(const std::string& path) {
    auto& folders = static_cast<platform::ListBox&>(*dialog_.Find(control::kFolders));
    folders.Clear();
    // The path is recorded before listing is tried, so it names the requested folder even when the
    // list stays empty.
    dialog_.Find(control::kListedPath)->SetText(path);
    const std::optional<std::vector<std::string>> entries = ListedFolders(path);
    if (!entries) return false;
    for (const std::string& entry : *entries) {
        if (entry != kParentEntry) folders.AddItem(entry);
    }
    // "[..]" goes on top once the names are sorted: "[(OLD)]" would sort above it.
    if (!entries->empty() && entries->front() == kParentEntry) folders.InsertItem(0, kParentEntry);
    return true;
}

void CustomInstallDialog::OnPathChanged(platform::EditField& field) {
    // The index counts the field's single-byte Windows-1252 characters, so erasing one byte
    // removes exactly one character; the text is turned into UTF-8 only when it is put back. Each
    // pass removes one character, so text with several invalid ones is worked off by nested calls
    // that end when none is left.
    if (const std::optional<size_t> invalid = FirstInvalidPathCharacter(field.Characters())) {
        platform::SystemBeeper().Beep();
        const int32_t start = field.SelectionStart();
        const int32_t end = field.SelectionEnd();
        std::string shortened = field.Characters();
        shortened.erase(*invalid, 1);
        // The new text comes back here, and is parsed there.
        field.SetEditText(platform::Windows1252ToUtf8(shortened));
        // The positions were read before the text was replaced. With an invalid character at index
        // 4 and the caret behind it at 5, the caret goes to 4; a position of 0 stays 0.
        field.SetSelection(std::max(start - 1, 0), std::max(end - 1, 0));
        return;
    }
    const std::optional<int> error = ParseFileNameError(field.Characters());
    // The text may change while the dialog is still opening, so the error box gets an owner only
    // when there is a running dialog with a window.
    if (error) ShowSystemError(*error, modal_ != nullptr && modal_->Window() != nullptr ? modal_ : nullptr);
    dialog_.Find(control::kOk)->Enable(!error);
}

void CustomInstallDialog::FolderChosen() {
    const auto& folders = static_cast<const platform::ListBox&>(*dialog_.Find(control::kFolders));
    if (folders.Selection() == platform::ListBox::kNoSelection) return;
    const std::string& entry = folders.Items()[static_cast<size_t>(folders.Selection())];
    if (entry.size() < 2) return;
    // Strips the brackets: "[GAMES]" gives "GAMES" and "[..]" gives "..". This must be a copy,
    // since FillFolders clears the list that the entry refers to.
    const std::string name = entry.substr(1, entry.size() - 2);
    const std::string path = JoinListedFolder(dialog_.Find(control::kListedPath)->Text(), name);
    FillFolders(path);
    // Setting the text triggers OnPathChanged, so a chosen folder is parsed like a typed path.
    static_cast<platform::EditField&>(*dialog_.Find(control::kPath)).SetEditText(path);
}

void CustomInstallDialog::DriveChosen() {
    const auto& drives = static_cast<const platform::ListBox&>(*dialog_.Find(control::kDrives));
    if (drives.Selection() == platform::ListBox::kNoSelection) return;
    const std::string& entry = drives.Items()[static_cast<size_t>(drives.Selection())];
    if (entry.size() < 3) return;
    const char letter = entry[2];
    dialog_.Find(control::kListedPath)->SetText(std::string(1, letter) + ":");
    // Everything after the old drive letter is kept: with "C:\GAMES" as install folder the rest is
    // ":\GAMES", and choosing "[-c-]" gives "C:\GAMES". The rest comes from the stored folder, not
    // from the field, so text typed since is replaced.
    const std::string rest = install_folder_.empty() ? std::string() : install_folder_.substr(1);
    static_cast<platform::EditField&>(*dialog_.Find(control::kPath))
        .SetEditText(std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(letter)))) + rest);
    // A drive that cannot be listed leaves the list empty.
    FillFolders(RootOf(letter));
}

void CustomInstallDialog::Ok(platform::ModalDialog& dialog) {
    const std::string path = dialog_.Find(control::kPath)->Text();
    const InstallPathCheck check{context_.texts, spaces_, needed_bytes_,
                                 [&dialog](const std::string& caption, const std::string& text) {
                                     // The check reports its refusals through this callback, which
                                     // puts the message box over the dialog. It holds the dialog
                                     // by reference and lives no longer than this call.
                                     dialog.ShowMessageBox(platform::MessageBoxKind::kError, caption, text);
                                 }};
    // A refused path leaves the dialog open and the stored folder unchanged, so the user can
    // correct it.
    if (!CheckInstallPath(path, check)) return;
    install_folder_ = path;
    dialog.End(kOkCode);
}

// The lists act only on a changed selection; their other notifications are ignored.
void CustomInstallDialog::OnCommand(platform::ModalDialog& dialog, const platform::DialogCommand& command) {
    switch (command.id) {
        case control::kOk: Ok(dialog); break;
        case control::kCancel: dialog.End(platform::kCancelCommand); break;
        case control::kFolders:
            if (command.code == platform::kSelectionChanged) FolderChosen();
            break;
        case control::kDrives:
            if (command.code == platform::kSelectionChanged) DriveChosen();
            break;
        default: break;
    }
}

}  // namespace vardo::setup
