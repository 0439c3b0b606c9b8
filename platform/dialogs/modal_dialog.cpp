/*
 * Runs modal dialogs as nested loops: Run puts a dialog on the loop's open list and makes passes
 * until the dialog or an owner has ended. A pass pumps the system, delivers quit, raise, mount,
 * timer and input events to the handlers, presents what changed, and waits only when nothing came.
 * Ending merely sets a flag and a code, so a handler can end any dialog and the nested loops then
 * return one after another. The open list and the quit flag are shared by all dialogs of the loop.
 */
#include "platform/dialogs/modal_dialog.h"

#include <algorithm>

#include "platform/clock.h"
#include "platform/mount_watch.h"
#include "platform/session_end.h"
#include "platform/single_instance.h"

namespace vardo::platform {

void DialogHandler::OnRaiseRequest(ModalDialog& dialog) { dialog.Raise(); }

void DialogHandler::OnQuitRequest(ModalDialog& dialog) { dialog.End(kCancelCommand); }

void PollDescriptors(std::vector<pollfd>& descriptors, uint32_t timeout_ms) {
    // Cleared first, so that a failed poll() leaves no old events for the caller to read.
    for (pollfd& descriptor : descriptors) descriptor.revents = 0;
    if (descriptors.empty()) return;
    // A descriptor of -1 is passed over by poll() itself.
    ::poll(descriptors.data(), descriptors.size(), static_cast<int>(std::min<uint32_t>(timeout_ms, INT32_MAX)));
}

DialogLoop::DialogLoop(DialogSystem& system, DialogLoopSources sources) : system_(system), sources_(sources) {}

void DialogLoop::RunPass(ModalDialog& running) {
    system_.Pump();
    bool did_work = TakeQuitRequest(running);
    // With |= every source is asked in each pass, even when an earlier one already had work.
    did_work |= TakeRaiseRequests();
    did_work |= TakeMountChange();
    did_work |= TakeDueTimers();
    did_work |= TakeInput(running);
    for (ModalDialog* dialog : open_) dialog->PresentNow();
    // A pass with work skips the wait, so whatever a handler set off is looked at straight away.
    if (did_work || running.IsEnding()) return;
    if (idle_hook_) {
        idle_hook_(*this);
        // The hook may have changed or ended dialogs, so they are presented and the end is checked
        // again before waiting.
        for (ModalDialog* dialog : open_) dialog->PresentNow();
        if (running.IsEnding()) return;
    }
    Wait();
}

void DialogLoop::PumpWithoutInput(ModalDialog& running) {
    system_.Pump();
    TakeQuitRequest(running);
    TakeRaiseRequests();
    // No Wait comes between these passes to poll the mount descriptor, so it is polled here.
    TakeMountChangeNow();
    TakeDueTimers();
    for (ModalDialog* dialog : open_) {
        if (DialogWindow* window = dialog->Window()) {
            // Emptied now, or clicks made during the work would be acted on once it is over.
            while (window->TakeInput()) {
            }
        }
    }
    for (ModalDialog* dialog : open_) dialog->PresentNow();
}

void DialogLoop::NoteQuitRequest() {
    // Both sources are asked by taking the request from them, so it is kept in quit_requested_,
    // which stays set for the owners still to be told.
    if (system_.TakeQuitRequest()) quit_requested_ = true;
    if (sources_.session_end != nullptr && sources_.session_end->TakeNotice()) quit_requested_ = true;
}

bool DialogLoop::TakeQuitRequest(ModalDialog& running) {
    NoteQuitRequest();
    if (!quit_requested_ || running.quit_delivered_) return false;
    // Set before the handler runs, so that a PumpWithoutInput inside it does not deliver the same
    // request again. Each dialog has its own flag: once the top one has ended, its owner's loop
    // finds the request still there and delivers it to the owner.
    running.quit_delivered_ = true;
    running.handler_.OnQuitRequest(running);
    return true;
}

bool DialogLoop::TakeRaiseRequests() {
    if (sources_.instance_lock == nullptr || sources_.instance_lock->TakeRaiseRequests() == 0) return false;
    // A copy of the list: a handler may end its dialog.
    const std::vector<ModalDialog*> open = open_;
    for (ModalDialog* dialog : open) {
        if (!dialog->IsEnding()) dialog->handler_.OnRaiseRequest(*dialog);
    }
    return true;
}

bool DialogLoop::TakeMountChange() {
    if (sources_.mounts == nullptr || !sources_.mounts->TakeChange()) return false;
    // Copied because a handler may run a dialog of its own, which adds to and removes from open_.
    // IsEnding is asked for each in turn, since an earlier handler may have ended a later dialog.
    const std::vector<ModalDialog*> open = open_;
    for (ModalDialog* dialog : open) {
        if (!dialog->IsEnding()) dialog->handler_.OnMountsChanged(*dialog);
    }
    return true;
}

bool DialogLoop::TakeDueTimers() {
    bool fired = false;
    const std::vector<ModalDialog*> open = open_;
    for (ModalDialog* dialog : open) {
        if (!dialog->timer_due_ms_ || dialog->IsEnding()) continue;
        if (SystemClock().NowMilliseconds() < *dialog->timer_due_ms_) continue;
        // Cleared before the call, so that a handler can set the timer again from OnTimer without
        // losing the new time.
        dialog->timer_due_ms_.reset();
        dialog->handler_.OnTimer(*dialog);
        fired = true;
    }
    return fired;
}

bool DialogLoop::TakeInput(ModalDialog& running) {
    bool took = false;
    for (ModalDialog* dialog : open_) {
        DialogWindow* window = dialog->Window();
        if (window == nullptr) continue;
        while (std::optional<DialogInput> input = window->TakeInput()) {
            // Input that is dropped below counts as work too.
            took = true;
            // An owner's window takes no input while a dialog of its own runs.
            if (dialog != &running || running.IsEnding()) continue;
            if (const std::optional<DialogCommand> command = running.dialog_.HandleInput(*input)) {
                running.handler_.OnCommand(running, *command);
            }
        }
    }
    return took;
}

void DialogLoop::TakeMountChangeNow() {
    if (sources_.mounts == nullptr) return;
    const int descriptor = sources_.mounts->PollDescriptor();
    if (descriptor >= 0) {
        std::vector<pollfd> ready{pollfd{descriptor, POLLPRI, 0}};
        // A timeout of 0 only looks. The result goes to NoteReady before TakeMountChange asks for
        // the change.
        PollDescriptors(ready, 0);
        sources_.mounts->NoteReady(ready.front().revents);
    }
    TakeMountChange();
}

void DialogLoop::Wait() {
    std::vector<pollfd> descriptors;
    const int lock_descriptor = sources_.instance_lock != nullptr ? sources_.instance_lock->PollDescriptor() : -1;
    const int mount_descriptor = sources_.mounts != nullptr ? sources_.mounts->PollDescriptor() : -1;
    if (lock_descriptor >= 0) descriptors.push_back(pollfd{lock_descriptor, POLLIN, 0});
    if (mount_descriptor >= 0) descriptors.push_back(pollfd{mount_descriptor, POLLPRI, 0});

    // The session-end watch puts no descriptor in the list, so this limit also bounds how long its
    // notice may lie unseen.
    uint64_t wait_ms = kLongestWaitMs;
    const uint64_t now = SystemClock().NowMilliseconds();
    for (const ModalDialog* dialog : open_) {
        // At 1000 a timer due at 1030 cuts the wait to 30 ms. One due at 990 gives 0, as the
        // unsigned difference would wrap to a huge number.
        if (dialog->timer_due_ms_) wait_ms = std::min<uint64_t>(wait_ms, *dialog->timer_due_ms_ > now ? *dialog->timer_due_ms_ - now : 0);
    }
    if (wait_ms == 0) return;
    system_.Wait(descriptors, static_cast<uint32_t>(wait_ms));
    if (sources_.mounts != nullptr) {
        for (const pollfd& descriptor : descriptors) {
            // The events are only noted here; the next pass takes the change. The lock's
            // descriptor just ends the wait, as the next pass asks the lock itself.
            if (descriptor.fd == mount_descriptor) sources_.mounts->NoteReady(descriptor.revents);
        }
    }
}

ModalDialog::ModalDialog(DialogLoop& loop, Dialog& dialog, DialogHandler& handler, ModalDialog* owner)
    : loop_(loop), dialog_(dialog), handler_(handler), owner_(owner) {}

ModalDialog::~ModalDialog() {
    auto& open = loop_.open_;
    // Run has already taken the dialog off the list when it returns; removing one that is not
    // there changes nothing.
    open.erase(std::remove(open.begin(), open.end(), this), open.end());
}

// Owners count because a nested loop has to return before the ended owner's own loop can.
bool ModalDialog::IsEnding() const {
    for (const ModalDialog* dialog = this; dialog != nullptr; dialog = dialog->owner_) {
        if (dialog->ended_) return true;
    }
    return false;
}

int ModalDialog::Run() {
    // Reset so that the same object can be run again.
    ended_ = false;
    code_ = 0;
    quit_delivered_ = false;
    loop_.open_.push_back(this);
    // Whatever way the loop is left, the dialog leaves the list and its
    // owner takes input again.
    struct Closing {
        ModalDialog& dialog;
        ~Closing() {
            // The owner is enabled before this window goes, so a window that can take input
            // remains.
            if (dialog.owner_ != nullptr) dialog.owner_->EnableWindow(true);
            dialog.window_.reset();
            auto& open = dialog.loop_.open_;
            open.erase(std::remove(open.begin(), open.end(), &dialog), open.end());
        }
    } closing{*this};

    // Comes before the window is made, since caption and size are read from the dialog afterwards.
    // A MoveTo made here is kept in frame_ and applied once there is a window.
    handler_.OnOpen(*this);
    window_ = loop_.System().OpenWindow(dialog_.Caption(), dialog_.Width(), dialog_.Height());
    if (window_ == nullptr) return kCancelCommand;  // the system could make no window
    window_enabled_ = true;
    // Recorded as the window was made, so that SyncWindow acts only on later changes.
    shown_caption_ = dialog_.Caption();
    window_width_ = dialog_.Width();
    window_height_ = dialog_.Height();
    if (loop_.icon_.Width() > 0) window_->SetIcon(loop_.icon_);
    if (frame_) window_->MoveTo(frame_->x, frame_->y);
    if (owner_ != nullptr) owner_->EnableWindow(false);
    dialog_.Invalidate();
    // Painted before Show, so the window appears with its contents. If OnOpen has already ended
    // the dialog, the window is not shown and no pass runs.
    PresentNow();
    if (!ended_) window_->Show();

    while (!IsEnding()) loop_.RunPass(*this);
    if (!ended_) code_ = kCancelCommand;  // an owner ended
    return code_;
}

void ModalDialog::End(int code) {
    // The first code stands: a quit request after an OK does not turn it into a cancel.
    if (ended_) return;
    ended_ = true;
    code_ = code;
}

void ModalDialog::MoveTo(int32_t x, int32_t y) {
    frame_ = PixelRect{x, y, dialog_.Width(), dialog_.Height()};
    if (window_ != nullptr) window_->MoveTo(x, y);
}

PixelRect ModalDialog::Frame() const {
    const int32_t x = frame_ ? frame_->x : 0;
    const int32_t y = frame_ ? frame_->y : 0;
    // The size is the dialog's present one, as it may have changed since MoveTo stored the frame.
    return PixelRect{x, y, dialog_.Width(), dialog_.Height()};
}

// Needs a window; PresentNow checks for one. It runs before painting so that the client area fits
// the new picture, and even when nothing needs paint, as the caption may have changed alone.
void ModalDialog::SyncWindow() {
    if (dialog_.Caption() != shown_caption_) {
        shown_caption_ = dialog_.Caption();
        window_->SetCaption(shown_caption_);
    }
    if (dialog_.Width() != window_width_ || dialog_.Height() != window_height_) {
        window_width_ = dialog_.Width();
        window_height_ = dialog_.Height();
        window_->SetClientSize(window_width_, window_height_);
    }
}

void ModalDialog::EnableWindow(bool enabled) {
    window_enabled_ = enabled;
    if (window_ != nullptr) window_->SetEnabled(enabled);
}

void ModalDialog::PresentNow() {
    if (window_ == nullptr) return;
    SyncWindow();
    if (!dialog_.NeedsPaint()) return;
    dialog_.Paint(picture_);
    window_->Present(picture_);
}

void ModalDialog::Show() {
    if (window_ != nullptr) window_->Show();
}

void ModalDialog::Hide() {
    if (window_ != nullptr) window_->Hide();
}

void ModalDialog::Minimise() {
    if (window_ != nullptr) window_->Minimise();
}

void ModalDialog::Raise() {
    if (window_ != nullptr) window_->Raise();
}

void ModalDialog::SetWaitCursor(bool waiting) {
    if (window_ != nullptr) window_->SetWaitCursor(waiting);
}

void ModalDialog::SetTimer(uint32_t delay_ms) { timer_due_ms_ = SystemClock().NowMilliseconds() + delay_ms; }

MessageBoxAnswer ModalDialog::ShowMessageBox(MessageBoxKind kind, std::string_view caption, std::string_view text) {
    if (window_ == nullptr) return SystemMessageBoxes().Show(kind, false, caption, text);
    // The box's owner takes no input while it is up (SDL's boxes leave it
    // clickable): a click on Play meanwhile would start Play again.
    const bool was_enabled = window_enabled_;
    EnableWindow(false);
    MessageBoxAnswer answer = window_->ShowMessageBox(kind, caption, text);
    // Brings in clicks still waiting in the system, so that the loop below drops them before the
    // window is enabled again.
    loop_.System().Pump();
    while (window_->TakeInput()) {
    }
    // Goes back to the earlier state, since the box may be shown while the dialog is disabled for
    // some work.
    EnableWindow(was_enabled);
    // A box's own loop passes the mount table's changes on while it is up,
    // so the code that showed it sees them when it goes on.
    loop_.TakeMountChangeNow();
    loop_.NoteQuitRequest();
    if (loop_.QuitRequested() && kind == MessageBoxKind::kRetryCancel) answer = MessageBoxAnswer::kCancel;
    return answer;
}

}  // namespace vardo::platform
