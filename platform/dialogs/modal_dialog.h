#pragma once
// Dialogs run modally, one loop a dialog, on the program's one thread. A
// dialog's loop runs until the dialog ends with a code; while it runs, its
// owner's window is disabled, and the message boxes it shows are owned by
// its window.
//
// Besides the windows' input, each pass of the loop takes, as events for the
// dialogs:
// - a second start's raise requests (platform/single_instance.h), for every
//   open dialog, the first opened first;
// - a change of the mount table (platform/mount_watch.h), for every open
//   dialog in the same order;
// - each dialog's one-shot timer, on the process's clock (platform/clock.h);
// - a quit request (the session's end, SIGTERM, SIGHUP or SIGINT through
//   platform::SessionEndWatch, or the window system's quit), for the dialog
//   whose loop runs, then, as each ends, for its owner in turn.
// A pass that found nothing to do calls the loop's idle hook (the scripted
// user of the tests), then waits for input, a descriptor or the next timer,
// at most kLongestWaitMs.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/dialogs/dialog.h"
#include "platform/dialogs/dialog_window.h"
#include "platform/message_boxes.h"
#include "platform/true_colour_picture.h"

namespace vardo::platform {

class InstanceLock;
class MountWatch;
class SessionEndWatch;
class ModalDialog;

struct DialogLoopSources {
    InstanceLock* instance_lock = nullptr;
    MountWatch* mounts = nullptr;
    SessionEndWatch* session_end = nullptr;
};

// What the code behind a dialog answers.
class DialogHandler {
public:
    virtual ~DialogHandler() = default;
    // Before the window shows: the dialog's set-up (its controls, size and place).
    virtual void OnOpen(ModalDialog& /*dialog*/) {}
    virtual void OnCommand(ModalDialog& dialog, const DialogCommand& command) = 0;
    virtual void OnTimer(ModalDialog& /*dialog*/) {}
    // Raises the window unless the handler does otherwise.
    virtual void OnRaiseRequest(ModalDialog& dialog);
    virtual void OnMountsChanged(ModalDialog& /*dialog*/) {}
    // Ends the dialog with the cancel command's code unless the handler
    // does otherwise.
    virtual void OnQuitRequest(ModalDialog& dialog);
};

class DialogLoop {
public:
    static constexpr uint32_t kLongestWaitMs = 100;

    // The system and the sources must outlive the loop.
    explicit DialogLoop(DialogSystem& system, DialogLoopSources sources = {});
    DialogLoop(const DialogLoop&) = delete;
    DialogLoop& operator=(const DialogLoop&) = delete;

    DialogSystem& System() { return system_; }

    using IdleHook = std::function<void(DialogLoop& loop)>;
    void SetIdleHook(IdleHook hook) { idle_hook_ = std::move(hook); }
    const IdleHook& GetIdleHook() const { return idle_hook_; }

    // For work that runs inside a dialog's handler for a while (a copy): one
    // pass that never waits and calls no idle hook. It delivers a quit
    // request, raise requests, a change of the mount table and due timers,
    // drops the windows' input (the work's dialog is disabled meanwhile),
    // and presents what changed.
    void PumpWithoutInput(ModalDialog& running);

    // The icon of every window the loop opens.
    void SetWindowIcon(TrueColourPicture icon) { icon_ = std::move(icon); }
    const TrueColourPicture& WindowIcon() const { return icon_; }

    // The dialogs whose loops run, the first opened first; the last one's
    // loop is the one running, and its window takes the input.
    const std::vector<ModalDialog*>& OpenDialogs() const { return open_; }
    ModalDialog* Top() const { return open_.empty() ? nullptr : open_.back(); }

    bool QuitRequested() const { return quit_requested_; }

private:
    friend class ModalDialog;

    // One pass for the dialog whose loop runs.
    void RunPass(ModalDialog& running);
    // Whether any event came; delivers it.
    bool TakeQuitRequest(ModalDialog& running);
    // Notes a quit request that is there now, for the next pass to deliver.
    void NoteQuitRequest();
    bool TakeRaiseRequests();
    bool TakeMountChange();
    // Takes a change of the mount table that is there now, never waiting.
    void TakeMountChangeNow();
    bool TakeDueTimers();
    bool TakeInput(ModalDialog& running);
    void Wait();

    DialogSystem& system_;
    DialogLoopSources sources_;
    IdleHook idle_hook_;
    TrueColourPicture icon_;
    std::vector<ModalDialog*> open_;
    bool quit_requested_ = false;
};

class ModalDialog {
public:
    // `owner` is disabled while this dialog runs; null for none. The loop,
    // the dialog, the handler and the owner must outlive it.
    ModalDialog(DialogLoop& loop, Dialog& dialog, DialogHandler& handler, ModalDialog* owner = nullptr);
    ~ModalDialog();
    ModalDialog(const ModalDialog&) = delete;
    ModalDialog& operator=(const ModalDialog&) = delete;

    // Sets the dialog up (the handler's OnOpen), shows it and runs its loop
    // until it ends; answers the code it ended with. A dialog whose owner
    // ended meanwhile, or for which the system could make no window, ends
    // with the cancel command's code. The window goes when the loop ends.
    int Run();
    void End(int code);
    bool HasEnded() const { return ended_; }
    // Whether this dialog or one of its owners has ended.
    bool IsEnding() const;

    Dialog& Contents() { return dialog_; }
    const Dialog& Contents() const { return dialog_; }
    DialogLoop& Loop() { return loop_; }
    ModalDialog* Owner() const { return owner_; }
    // Null while the dialog is not running.
    DialogWindow* Window() const { return window_.get(); }

    // Where the client area goes on the desktop; before Run, where it opens.
    void MoveTo(int32_t x, int32_t y);
    // The client area on the desktop, as last placed.
    PixelRect Frame() const;
    DesktopGeometry Desktop() const { return loop_.System().Desktop(); }

    // Paints and presents now when something changed (else at the end of
    // the pass).
    void PresentNow();

    void Show();
    void Hide();
    void Minimise();
    void Raise();
    void SetWaitCursor(bool waiting);
    // A disabled window takes no input.
    void EnableWindow(bool enabled);

    // One timer a dialog: a new one replaces the one set before.
    void SetTimer(uint32_t delay_ms);
    void KillTimer() { timer_due_ms_.reset(); }
    bool HasTimer() const { return timer_due_ms_.has_value(); }

    // A box owned by the dialog's window (the process's boxes while it has
    // none). While it is up the window takes no input: what the user did to
    // it meanwhile is dropped. A change of the mount table while it was up
    // reaches the dialogs before it answers, and a quit request that came
    // meanwhile answers a Retry/Cancel box with Cancel, so no retry outlasts
    // it.
    MessageBoxAnswer ShowMessageBox(MessageBoxKind kind, std::string_view caption, std::string_view text);

private:
    friend class DialogLoop;

    void SyncWindow();

    DialogLoop& loop_;
    Dialog& dialog_;
    DialogHandler& handler_;
    ModalDialog* owner_;
    std::unique_ptr<DialogWindow> window_;
    bool window_enabled_ = true;
    TrueColourPicture picture_;
    std::string shown_caption_;
    int32_t window_width_ = 0;
    int32_t window_height_ = 0;
    std::optional<PixelRect> frame_;
    std::optional<uint64_t> timer_due_ms_;
    bool ended_ = false;
    int code_ = 0;
    bool quit_delivered_ = false;
};

}  // namespace vardo::platform
