#pragma once
// The autorun dialog (dialog 101), the launcher's main window: the title
// picture, a status line that says whether setup is needed, and the buttons
// Play, Help, Setup, Uninstall and Exit.
//
// When it opens it works out the setup state and sets its controls by it
// (autorun_controls.h), takes the caption, lays itself out
// (autorun_layout.h; Help shows only when there is a help file) and centres
// itself on the desktop. It ends:
// - with 1 when Play started a program;
// - with 0 on Exit, Esc, the window's close button or a quit request;
// - with 0 when the title disc goes away: at once while idle, else when
//   Play or Help returns.
// A second start of the launcher brings it forward: shown and raised, and
// again a second later from its timer, while it goes on answering.

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/dialogs/modal_dialog.h"
#include "platform/mounted_volumes.h"
#include "setup/autorun/autorun_controls.h"
#include "setup/autorun/autorun_layout.h"
#include "setup/autorun/autorun_pictures.h"
#include "setup/autorun/autorun_play.h"
#include "setup/autorun/setup_state.h"

namespace vardo::setup {

// The dialog's font: "MS Sans Serif" 9 pt.
platform::DialogFont AutorunDialogFont();

class AutorunDialog final : public platform::DialogHandler {
public:
    static constexpr int kPlayedCode = 1;
    static constexpr int kClosedCode = 0;
    static constexpr uint32_t kSecondRaiseDelayMs = 1000;

    // The context's parts must outlive the dialog.
    AutorunDialog(AutorunContext context, platform::DialogFont font);

    // Runs the dialog until it ends (once: the set-up adds its controls);
    // answers the code it ended with.
    int Run(platform::DialogLoop& loop);

    // The progress the picture shows, in percent (message 1046): the title
    // picture fills the empty one from the top. A progress equal to the
    // current one changes nothing; otherwise the picture is presented at once.
    void SetProgress(int percent);
    int Progress() const { return progress_; }

    // Back to the state in which setup is needed (message 1047), then
    // brought forward.
    void BackToSetupNeeded();
    // Shown normally and raised, and again a second later (message 1048).
    void BringForward();
    // The state a finished install leaves: "Ready to Play!", Play and
    // Uninstall enabled, Setup disabled, the focus on Play.
    void ShowInstalled(std::string installed_stream_path);

    // Runs work that takes a while inside a command (Play, Help, the
    // install): the title disc going away meanwhile ends the dialog only
    // once the work is done.
    void WhileBusy(const std::function<void()>& work);

    // What the Setup and Uninstall buttons do; nothing until they are given.
    std::function<void(AutorunDialog&)> on_setup;
    std::function<void(AutorunDialog&)> on_uninstall;

    // Set when the dialog opened.
    SetupState State() const { return state_; }
    const std::string& InstalledStreamPath() const { return installed_stream_path_; }
    const AutorunLayout& Layout() const { return layout_; }
    bool HelpShown() const { return help_shown_; }

    platform::Dialog& Contents() { return dialog_; }
    // Null while the dialog does not run.
    platform::ModalDialog* Modal() { return modal_; }
    const AutorunContext& Context() const { return context_; }

    // The box that asks for the disc, owned by the dialog.
    platform::MessageBoxAnswer AskForCd();

    void OnOpen(platform::ModalDialog& dialog) override;
    void OnCommand(platform::ModalDialog& dialog, const platform::DialogCommand& command) override;
    void OnTimer(platform::ModalDialog& dialog) override;
    void OnRaiseRequest(platform::ModalDialog& dialog) override;
    void OnMountsChanged(platform::ModalDialog& dialog) override;
    void OnQuitRequest(platform::ModalDialog& dialog) override;

private:
    void Play();
    void Help();
    // The status line and the buttons as the state sets them.
    void ApplyControlStates(SetupState state);
    void PaintPicture(platform::TrueColourPicture& picture, const platform::PixelRect& area) const;
    // Ends the dialog when the disc went while it was busy.
    void EndIfDiscGone();

    AutorunContext context_;
    platform::Dialog dialog_;
    platform::ModalDialog* modal_ = nullptr;
    platform::TrueColourPicture title_picture_;
    platform::TrueColourPicture empty_picture_;
    SetupState state_ = SetupState::kNoSetup;
    std::string installed_stream_path_;
    AutorunLayout layout_;
    bool help_shown_ = false;
    int progress_ = 100;
    bool busy_ = false;
    bool disc_gone_ = false;
    std::vector<platform::MountedVolume> mounts_;
};

}  // namespace vardo::setup
