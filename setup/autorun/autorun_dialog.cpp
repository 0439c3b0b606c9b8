/*
 * Builds the launcher's main window in OnOpen and then answers its events until one of them ends
 * the modal loop. OnOpen fills in the setup state, the pictures and the layout that the later
 * handlers read, so it has to run before them. Button states go through ApplyControlStates, except
 * in BackToSetupNeeded, which sets them itself. busy_ and disc_gone_ together put off closing on a
 * lost disc: OnMountsChanged records the loss, and EndIfDiscGone acts on it once the running
 * command is done.
 */
#include "setup/autorun/autorun_dialog.h"

#include <algorithm>

#include "setup/base/launcher_strings.h"
#include "setup/base/window_placement.h"

namespace vardo::setup {
namespace {

namespace control = autorun_control;

constexpr int32_t kDialogFontPoints = 9;

WindowRect ToWindowRect(const platform::PixelRect& rect) { return {rect.x, rect.y, rect.width, rect.height}; }

// Both the mount point and the source must match, so another device mounted at the same place
// counts as the old one having gone.
bool SameVolume(const platform::MountedVolume& a, const platform::MountedVolume& b) {
    return a.mount_point == b.mount_point && a.source == b.source;
}

}  // namespace

platform::DialogFont AutorunDialogFont() { return platform::DialogFont::Open("MS Sans Serif", kDialogFontPoints); }

AutorunDialog::AutorunDialog(AutorunContext context, platform::DialogFont font)
    : context_(context), dialog_(kAutorunDialogId, std::move(font), "Title") {}

int AutorunDialog::Run(platform::DialogLoop& loop) {
    platform::ModalDialog modal(loop, dialog_, *this);
    // modal_ points at a local of this function. It is cleared before that local goes, and the
    // other methods test it for null before they use it.
    modal_ = &modal;
    const int code = modal.Run();
    modal_ = nullptr;
    return code;
}

void AutorunDialog::OnOpen(platform::ModalDialog& dialog) {
    const LauncherTexts& texts = context_.texts;
    const SetupStateAnswer setup = GetSetupState(texts);
    state_ = setup.state;
    installed_stream_path_ = setup.installed_stream_path;
    progress_ = 100;
    busy_ = false;
    disc_gone_ = false;
    // The baseline OnMountsChanged compares the next list of volumes with.
    mounts_ = context_.discs.Mounts().Volumes();

    title_picture_ = DrawTitlePicture(texts.TitleName(), dialog_.Font().Face()).ToTrueColour();
    // The empty picture only serves an install, which state 0 has none of.
    if (state_ != SetupState::kNoSetup) empty_picture_ = DrawEmptyPicture().ToTrueColour();

    help_shown_ = FindHelpFile(context_).has_value();
    // Needs the picture's size, the state and help_shown_, so it comes after all three are set.
    layout_ = LayoutAutorunDialog(title_picture_.Width(), title_picture_.Height(), dialog_.Font().TextHeight(), state_,
                                  help_shown_);
    dialog_.SetClientSize(layout_.client_width, layout_.client_height);
    dialog_.SetCaption(texts.Block(block_string::kDialogCaption));

    dialog_.AddPictureArea(control::kTitlePicture, layout_.picture,
                           [this](platform::TrueColourPicture& picture, const platform::PixelRect& area) {
                               PaintPicture(picture, area);
                           });
    dialog_.AddButton(control::kPlay, layout_.play, texts.Block(block_string::kPlayButton), true);
    // The Help button is added even without a help file, with an empty rectangle and hidden, so
    // its id exists either way.
    dialog_.AddButton(control::kHelp, layout_.help, texts.Block(block_string::kHelpButton)).Show(help_shown_);
    dialog_.AddStaticText(control::kStatus, layout_.status, {}, true);
    dialog_.AddButton(control::kSetup, layout_.setup, texts.Block(block_string::kSetupButton));
    dialog_.AddButton(control::kUninstall, layout_.uninstall, texts.Block(block_string::kUninstallButton));
    dialog_.AddButton(control::kExit, layout_.exit, texts.Block(block_string::kExitButton));

    // Must follow the adding of the controls: ApplyControlStates uses what Find returns without
    // testing it.
    ApplyControlStates(state_);

    const platform::DesktopGeometry desktop = dialog.Desktop();
    const WindowRect place = CentreWindow(WindowSize{layout_.client_width, layout_.client_height}, std::nullopt,
                                          DesktopArea{ToWindowRect(desktop.screen), ToWindowRect(desktop.work_area)});
    dialog.MoveTo(place.x, place.y);
}

void AutorunDialog::ApplyControlStates(SetupState state) {
    const AutorunControlStates states = ControlStatesFor(state);
    platform::Control& status = *dialog_.Find(control::kStatus);
    status.Show(states.status_block_string.has_value());
    if (states.status_block_string) status.SetText(context_.texts.Block(*states.status_block_string));
    dialog_.Find(control::kPlay)->Enable(states.play_enabled);
    dialog_.Find(control::kSetup)->Show(states.setup_shown);
    dialog_.Find(control::kSetup)->Enable(states.setup_enabled);
    dialog_.Find(control::kUninstall)->Show(states.uninstall_shown);
    dialog_.Find(control::kUninstall)->Enable(states.uninstall_enabled);
    if (states.focus != platform::kNoFocus) dialog_.SetFocus(states.focus);
}

// The layout is not worked out again: states 1 to 4 share one, so going from "setup needed" to
// "installed" changes only the controls.
void AutorunDialog::ShowInstalled(std::string installed_stream_path) {
    state_ = SetupState::kInstalled;
    installed_stream_path_ = std::move(installed_stream_path);
    ApplyControlStates(state_);
}

// Not to be nested: busy_ is a flag and not a count, so an inner call would clear it while the
// outer work still runs.
void AutorunDialog::WhileBusy(const std::function<void()>& work) {
    busy_ = true;
    work();
    busy_ = false;
    EndIfDiscGone();
}

void AutorunDialog::PaintPicture(platform::TrueColourPicture& picture, const platform::PixelRect& area) const {
    const int32_t height = title_picture_.Height();
    const int percent = std::clamp(progress_, 0, 100);
    // The empty picture is there whenever an install can send progress.
    const int32_t title_rows = percent == 100 || empty_picture_.Width() == 0 ? height : percent * height / 100;
    // Both pictures have the same size, so the join needs no scaling. With 360 rows, 25 percent
    // copies title rows 0 to 89 and then rows 90 to 359 of the empty picture below them.
    picture.Copy(title_picture_, {0, 0, title_picture_.Width(), title_rows}, area.x, area.y);
    if (title_rows < height) {
        picture.Copy(empty_picture_, {0, title_rows, empty_picture_.Width(), height - title_rows}, area.x,
                     area.y + title_rows);
    }
}

void AutorunDialog::SetProgress(int percent) {
    if (percent == progress_) return;
    // Kept as given, even outside 0 to 100; PaintPicture clamps it when it draws.
    progress_ = percent;
    dialog_.Invalidate();
    if (modal_ != nullptr) modal_->PresentNow();
}

void AutorunDialog::BackToSetupNeeded() {
    platform::Control& status = *dialog_.Find(control::kStatus);
    status.SetText(context_.texts.Block(block_string::kSetupNeeded));
    // The layout dates from the opening. If that was state 0, the status line has no room and
    // stays hidden.
    status.Show(!layout_.status.IsEmpty());
    dialog_.Find(control::kPlay)->Enable(false);
    dialog_.Find(control::kUninstall)->Enable(false);
    dialog_.Find(control::kSetup)->Enable(true);
    dialog_.SetFocus(control::kSetup);
    BringForward();
}

void AutorunDialog::BringForward() {
    if (modal_ == nullptr) return;
    modal_->Raise();
    // The second show and raise comes from the timer: the loop goes on meanwhile.
    modal_->SetTimer(kSecondRaiseDelayMs);
}

// Raises directly and not through BringForward, which would set the timer again and so keep
// raising the window.
void AutorunDialog::OnTimer(platform::ModalDialog& dialog) { dialog.Raise(); }

void AutorunDialog::OnRaiseRequest(platform::ModalDialog& /*dialog*/) { BringForward(); }

platform::MessageBoxAnswer AutorunDialog::AskForCd() {
    const std::string caption = context_.texts.TitleName();
    const std::string text = InsertDiscText(context_.texts);
    if (modal_ != nullptr) return modal_->ShowMessageBox(platform::MessageBoxKind::kRetryCancel, caption, text);
    // Without a running dialog to own the box, the system's message boxes show it.
    return platform::SystemMessageBoxes().Show(platform::MessageBoxKind::kRetryCancel, false, caption, text);
}

void AutorunDialog::OnCommand(platform::ModalDialog& dialog, const platform::DialogCommand& command) {
    switch (command.id) {
        case control::kPlay: Play(); break;
        case control::kExit: dialog.End(kClosedCode); break;
        case control::kHelp: Help(); break;
        case control::kSetup:
            // Calling an empty std::function throws, hence the test. busy_ is not set here: a
            // handler that takes a while has to use WhileBusy itself.
            if (on_setup) on_setup(*this);
            break;
        case control::kUninstall:
            if (on_uninstall) on_uninstall(*this);
            break;
        default: break;
    }
}

// Does not use WhileBusy, because that would first end the dialog with kClosedCode if the disc
// went meanwhile. A started program has to end it with kPlayedCode.
void AutorunDialog::Play() {
    busy_ = true;
    const bool started = PlayEntry(context_, [this] { return AskForCd(); });
    busy_ = false;
    if (started && modal_ != nullptr) {
        modal_->End(kPlayedCode);
        return;
    }
    EndIfDiscGone();
}

void AutorunDialog::Help() {
    WhileBusy([this] { ShowHelp(context_, [this] { return AskForCd(); }); });
}

void AutorunDialog::EndIfDiscGone() {
    if (disc_gone_ && modal_ != nullptr) modal_->End(kClosedCode);
}

void AutorunDialog::OnMountsChanged(platform::ModalDialog& dialog) {
    std::vector<platform::MountedVolume> now = context_.discs.Mounts().Volumes();
    // True when a volume of the old list is missing from the new one. Volumes that were only added
    // do not count.
    const bool removed = std::any_of(mounts_.begin(), mounts_.end(), [&](const platform::MountedVolume& before) {
        return std::none_of(now.begin(), now.end(),
                            [&](const platform::MountedVolume& after) { return SameVolume(before, after); });
    });
    mounts_ = std::move(now);
    // Only a removal is the notice the disc may have gone with; any other
    // change clears what the last one said.
    disc_gone_ = removed && !FindTitleDisc(context_).has_value();
    // While a command runs the flag is only kept. If the disc is put back before the command
    // returns, the next notice clears the flag and the dialog stays open.
    if (disc_gone_ && !busy_) dialog.End(kClosedCode);
}

void AutorunDialog::OnQuitRequest(platform::ModalDialog& dialog) { dialog.End(kClosedCode); }

}  // namespace vardo::setup
