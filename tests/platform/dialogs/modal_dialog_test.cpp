/*
 * Runs ModalDialog and DialogLoop on a headless window system and checks how inputs, timers, mount
 * changes, quits and raise requests reach the dialogs. Run blocks, so a test acts from the loop's
 * idle hook: it queues input for a window, the loop turns that into handler calls on a later turn,
 * and ScriptedHandler logs them and runs the test's callback. A callback may run a child dialog,
 * which nests a second Run on the same loop, and the idle hook goes on being called there. The
 * tests then compare the log, the exit codes and the window records.
 */
#include "platform/dialogs/modal_dialog.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/dialogs/headless_dialogs.h"
#include "platform/message_boxes.h"
#include "platform/session_end.h"
#include "platform/single_instance.h"
#include "tests/support/block_fonts.h"
#include "tests/support/fake_volumes.h"

namespace vardo::platform {
namespace {

namespace fs = std::filesystem;

// A handler whose answers the test writes, and which writes down what came.
class ScriptedHandler final : public DialogHandler {
public:
    explicit ScriptedHandler(std::string name) : name_(std::move(name)) {}

    // Opening is not logged, so the event lists below begin with the first thing that happens
    // afterwards.
    void OnOpen(ModalDialog& dialog) override {
        if (on_open) on_open(dialog);
    }
    void OnCommand(ModalDialog& dialog, const DialogCommand& command) override {
        // The event is logged before the callback runs. A callback that runs a child dialog
        // returns only when the child has ended, so logging afterwards would put the events in the
        // wrong order.
        events.push_back(name_ + " command " + std::to_string(command.id));
        if (on_command) on_command(dialog, command.id);
    }
    void OnTimer(ModalDialog& dialog) override {
        // The time comes from the process's clock, so it can be predicted only where a test has
        // installed a manual one.
        events.push_back(name_ + " timer at " + std::to_string(SystemClock().NowMilliseconds()));
        if (on_timer) on_timer(dialog);
    }
    void OnRaiseRequest(ModalDialog& dialog) override {
        events.push_back(name_ + " raise");
        // The base class still does its part; the raise counts checked in the last test depend on
        // it.
        DialogHandler::OnRaiseRequest(dialog);
    }
    void OnMountsChanged(ModalDialog& dialog) override {
        events.push_back(name_ + " mounts");
        if (on_mounts) on_mounts(dialog);
    }
    void OnQuitRequest(ModalDialog& dialog) override {
        events.push_back(name_ + " quit");
        // Without a callback the base class decides, and the quit tests rely on that to end the
        // dialog with kCancelCommand.
        if (on_quit) {
            on_quit(dialog);
        } else {
            DialogHandler::OnQuitRequest(dialog);
        }
    }

    std::function<void(ModalDialog&)> on_open, on_timer, on_mounts, on_quit;
    std::function<void(ModalDialog&, int32_t)> on_command;
    std::vector<std::string> events;

private:
    std::string name_;
};

// Button 1 covers x from 5 to 55 and button 2 from 65 to 115, both from y 5 to 35. So the tests'
// click at (10, 10) presses OK and the one at (70, 10) presses Cancel. The caller keeps the
// dialog, which must outlast the ModalDialog built on it.
std::unique_ptr<Dialog> TwoButtonDialog(int32_t template_id, std::string caption) {
    auto dialog = std::make_unique<Dialog>(
        template_id, DialogFont(std::make_shared<test_support::BlockFont>("Block", 12, false, false)),
        std::move(caption));
    dialog->SetClientSize(120, 40);
    dialog->AddButton(1, {5, 5, 50, 30}, "OK", true);
    dialog->AddButton(2, {65, 5, 50, 30}, "Cancel");
    return dialog;
}

// The steps a test's user takes, one an idle pass.
class IdleSteps {
public:
    IdleSteps& Then(std::function<void(DialogLoop&)> step) {
        steps_.push_back(std::move(step));
        return *this;
    }
    void Install(DialogLoop& loop) {
        // The hook holds a pointer to this object, so the steps must stay alive for as long as the
        // loop runs. Passes after the last step do nothing.
        loop.SetIdleHook([this](DialogLoop& running) {
            if (next_ < steps_.size()) steps_[next_++](running);
        });
    }
    // Lets a test notice a loop that ended before its later steps, whose checks would otherwise
    // have been skipped in silence.
    bool AllTaken() const { return next_ == steps_.size(); }

private:
    std::vector<std::function<void(DialogLoop&)>> steps_;
    size_t next_ = 0;
};

// The click goes to whichever dialog is on top at the time of the call. It is only queued here;
// the handler hears of it once the loop takes the input.
void ClickAt(DialogLoop& loop, int32_t x, int32_t y) {
    loop.Top()->Window()->PushUserInput(DialogInput::MouseDown(x, y));
    loop.Top()->Window()->PushUserInput(DialogInput::MouseUp(x, y));
}

// Boxes that answer Retry, and do what the test says while the first is up.
class RetryingBoxes final : public MessageBoxes {
public:
    MessageBoxAnswer Show(MessageBoxKind, bool, std::string_view, std::string_view) override {
        // The count rises before the action runs, and the action belongs to the first box alone,
        // so input pushed by it is not repeated for later boxes.
        if (++shown == 1 && while_first_up) while_first_up();
        // Four Retry answers and then Cancel, so a caller that asks again on Retry shows exactly
        // five boxes and stops.
        return shown < 5 ? MessageBoxAnswer::kRetry : MessageBoxAnswer::kCancel;
    }
    std::function<void()> while_first_up;
    int shown = 0;
};

class ModalDialogTest : public ::testing::Test {
protected:
    HeadlessDialogSystem system_;
    FakeMountWatch mounts_;
    // The loop keeps using the window system and the mount watch, so both are declared before it
    // and destroyed after it. The three sources are the single-instance lock, the mounts and the
    // session's end; null leaves one out.
    DialogLoop loop_{system_, DialogLoopSources{nullptr, &mounts_, nullptr}};
    IdleSteps steps_;
};

TEST_F(ModalDialogTest, ItsLoopShowsTheWindowPresentsEachChangeOnceAndEndsWithTheHandlersCode) {
    const std::unique_ptr<Dialog> dialog = TwoButtonDialog(101, "First");
    ScriptedHandler handler("first");
    handler.on_open = [](ModalDialog& d) { d.MoveTo(30, 40); };
    handler.on_command = [](ModalDialog& d, int32_t id) {
        if (id == 1) d.Contents().Find(1)->SetText("Again");
        if (id == 2) d.End(7);
    };
    loop_.SetWindowIcon(TrueColourPicture(48, 48, Rgb(1, 2, 3)));
    steps_.Then([](DialogLoop& loop) {
              // The record is still there after the window has closed, which is why the checks
              // following Run can read it.
              const HeadlessWindowRecord& window = *static_cast<HeadlessDialogSystem&>(loop.System()).LastWindow();
              EXPECT_TRUE(window.shown);
              EXPECT_EQ(window.presents.size(), 1u) << "the dialog as it opened";
              ClickAt(loop, 10, 10);
          })
        .Then([](DialogLoop& loop) { loop.Top()->Window()->PushUserInput(DialogInput::Key(DialogKey::kEscape)); });
    steps_.Install(loop_);

    ModalDialog modal(loop_, *dialog, handler);
    EXPECT_EQ(modal.Run(), 7);
    EXPECT_TRUE(steps_.AllTaken());
    EXPECT_EQ(handler.events, (std::vector<std::string>{"first command 1", "first command 2"}));
    const HeadlessWindowRecord& window = *system_.LastWindow();
    EXPECT_EQ(window.caption, "First");
    EXPECT_EQ((PixelRect{window.x, window.y, window.width, window.height}), (PixelRect{30, 40, 120, 40}));
    EXPECT_EQ(window.icon.Width(), 48);
    ASSERT_EQ(window.presents.size(), 2u) << "the click's pass changed the label: one present; Esc changed nothing";
    EXPECT_EQ(window.presents.back().picture, dialog->Paint());
    EXPECT_FALSE(window.open) << "the window goes with the loop";
    EXPECT_EQ(modal.Window(), nullptr);
}

TEST_F(ModalDialogTest, ADialogOverItsOwnerDisablesItAndEndsWhenTheOwnerEnds) {
    const std::unique_ptr<Dialog> outer = TwoButtonDialog(101, "Owner");
    const std::unique_ptr<Dialog> inner = TwoButtonDialog(118, "Child");
    ScriptedHandler owner_handler("owner");
    ScriptedHandler child_handler("child");
    ModalDialog owner(loop_, *outer, owner_handler);
    std::vector<int> child_codes;
    owner_handler.on_command = [&](ModalDialog& d, int32_t id) {
        if (id != 1) return;
        // The child lives on the stack of the owner's command callback and is tied to its owner by
        // the last argument. The owner's own Run is further up the same stack and cannot return
        // before this one does.
        ModalDialog child(loop_, *inner, child_handler, &d);
        child_codes.push_back(child.Run());
    };
    owner_handler.on_mounts = [](ModalDialog& d) { d.End(0); };
    child_handler.on_command = [](ModalDialog& d, int32_t id) { d.End(100 + id); };

    const HeadlessWindowRecord* owner_window = nullptr;
    steps_.Then([&](DialogLoop& loop) {
              // Taken now because the last window is still the owner's; once the child opens, it
              // is the child's.
              owner_window = system_.LastWindow();
              ClickAt(loop, 10, 10);
          })
        .Then([&](DialogLoop& loop) {
            EXPECT_EQ(loop.Top()->Contents().TemplateId(), 118);
            EXPECT_EQ(loop.OpenDialogs().size(), 2u);
            EXPECT_FALSE(owner_window->enabled);
            // What the user does to the owner meanwhile is dropped.
            loop.OpenDialogs().front()->Window()->PushUserInput(DialogInput::Key(DialogKey::kEscape));
            ClickAt(loop, 70, 10);
        })
        .Then([&](DialogLoop&) {
            EXPECT_TRUE(owner_window->enabled) << "given back when the child ended";
            EXPECT_TRUE(owner_window->input.empty());
            // Opens a second child, this time to be ended from outside rather than by its own
            // button.
            ClickAt(loop_, 10, 10);
        })
        .Then([&](DialogLoop&) { mounts_.Announce(); });
    steps_.Install(loop_);

    EXPECT_EQ(owner.Run(), 0);
    EXPECT_EQ(child_codes, (std::vector<int>{102, 2})) << "the second child ended with its owner";
    EXPECT_EQ(owner_handler.events,
              (std::vector<std::string>{"owner command 1", "owner command 1", "owner mounts"}));
    EXPECT_EQ(child_handler.events, (std::vector<std::string>{"child command 2"})) << "its owner ended first";
}

TEST_F(ModalDialogTest, ATimerFiresOnceWhenDueOnTheProcesssClock) {
    // The clock starts at 5000 ms, so the 1000 ms timer is due at 6000.
    ManualClock clock(5'000'000);
    ScopedClock installed(clock);
    const std::unique_ptr<Dialog> dialog = TwoButtonDialog(101, "Timed");
    ScriptedHandler handler("timed");
    handler.on_open = [](ModalDialog& d) {
        d.SetTimer(1000);
        d.SetTimer(1000);  // the same timer again
    };
    int idle_passes = 0;
    loop_.SetIdleHook([&](DialogLoop& loop) {
        ++idle_passes;
        // Each pass adds 250 ms, so the ninth reads 7000 and ends the dialog. The second that
        // passes after 6000 gives a repeating timer, or a doubled one, the chance to show up in
        // the log.
        if (clock.NowMilliseconds() >= 7000) loop.Top()->End(1);
        clock.AdvanceMicroseconds(250'000);
    });
    ModalDialog modal(loop_, *dialog, handler);
    EXPECT_EQ(modal.Run(), 1);
    EXPECT_EQ(handler.events, (std::vector<std::string>{"timed timer at 6000"}));
    EXPECT_GE(idle_passes, 8);
}

TEST_F(ModalDialogTest, AQuitRequestEndsTheRunningDialogThenEachOwnerInTurn) {
    // Declared before anything raises SIGTERM, whose default action would end the test process.
    SessionEndWatch session_end;
    for (const bool by_signal : {false, true}) {
        SCOPED_TRACE(by_signal ? "SIGTERM" : "the window system's quit");
        DialogLoop loop(system_, DialogLoopSources{nullptr, nullptr, &session_end});
        const std::unique_ptr<Dialog> outer = TwoButtonDialog(101, "Owner");
        const std::unique_ptr<Dialog> inner = TwoButtonDialog(118, "Child");
        ScriptedHandler owner_handler("owner");
        ScriptedHandler child_handler("child");
        int child_code = -1;
        // A timer of 0 opens the child from inside the running loop instead of from the owner's
        // opening.
        owner_handler.on_open = [&](ModalDialog& d) { d.SetTimer(0); };
        owner_handler.on_timer = [&](ModalDialog& d) {
            ModalDialog child(loop, *inner, child_handler, &d);
            child_code = child.Run();
        };
        owner_handler.on_quit = [](ModalDialog& d) { d.End(0); };
        loop.SetIdleHook([&](DialogLoop&) {
            if (by_signal) {
                ::raise(SIGTERM);
            } else {
                system_.RequestQuit();
            }
        });
        ModalDialog owner(loop, *outer, owner_handler);
        EXPECT_EQ(owner.Run(), 0);
        // The child has no quit callback, so this code comes from the base handler.
        EXPECT_EQ(child_code, kCancelCommand);
        EXPECT_EQ(child_handler.events, (std::vector<std::string>{"child quit"}));
        // The first event carries a real clock time and cannot be compared, so its presence is
        // checked by count.
        ASSERT_EQ(owner_handler.events.size(), 2u);
        EXPECT_EQ(owner_handler.events.back(), "owner quit") << "once the child ended";
        EXPECT_TRUE(loop.QuitRequested());
    }
}

TEST_F(ModalDialogTest, WhileItsBoxIsUpTheDialogTakesNoInputAndAQuitMeanwhileAnswersCancel) {
    SessionEndWatch session_end;
    struct Case {
        const char* what;
        std::function<void(ModalDialog&)> while_up;
        std::vector<std::string> events;
        int boxes;
    };
    const Case cases[] = {
        {"a click on the button that showed the box",
         [](ModalDialog& d) {
             d.Window()->PushUserInput(DialogInput::MouseDown(10, 10));
             d.Window()->PushUserInput(DialogInput::MouseUp(10, 10));
         },
         {"dialog command 1", "dialog command 2"}, 5},
        {"the window system's quit", [this](ModalDialog&) { system_.RequestQuit(); }, {"dialog command 1", "dialog quit"}, 1},
        {"SIGTERM", [](ModalDialog&) { ::raise(SIGTERM); }, {"dialog command 1", "dialog quit"}, 1},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        DialogLoop loop(system_, DialogLoopSources{nullptr, nullptr, &session_end});
        const std::unique_ptr<Dialog> dialog = TwoButtonDialog(101, "Boxed");
        ScriptedHandler handler("dialog");
        ModalDialog modal(loop, *dialog, handler);
        RetryingBoxes boxes;
        ScopedMessageBoxes installed(boxes);
        boxes.while_first_up = [&] { test.while_up(modal); };
        // As Play asks for the disc: again while the answer is Retry.
        handler.on_command = [](ModalDialog& d, int32_t id) {
            if (id == 1) {
                while (d.ShowMessageBox(MessageBoxKind::kRetryCancel, "Boxed", "Again?") == MessageBoxAnswer::kRetry) {
                }
            }
            if (id == 2) d.End(2);
        };
        int passes = 0;
        loop.SetIdleHook([&](DialogLoop& running) {
            // The first pass opens the box and the third presses Esc. The pass between them leaves
            // room for a click that had wrongly survived the box to be handled and logged.
            if (passes++ == 0) ClickAt(running, 10, 10);
            if (passes == 3) running.Top()->Window()->PushUserInput(DialogInput::Key(DialogKey::kEscape));
        });
        EXPECT_EQ(modal.Run(), kCancelCommand);
        EXPECT_EQ(handler.events, test.events);
        EXPECT_EQ(boxes.shown, test.boxes);
    }
}

TEST_F(ModalDialogTest, ASecondStartsRaiseRequestReachesEveryOpenDialogTheFirstOpenedFirst) {
    // mkdtemp overwrites the six X's in place, so this must be a writable array. A new folder
    // keeps the claim apart from that of a running copy or another test.
    char pattern[] = "/tmp/vardo-dlg-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::string folder = pattern;
    {
        InstanceClaim claim = ClaimSingleInstance(folder, kLauncherInstance);
        ASSERT_EQ(claim.outcome, InstanceClaim::Outcome::kFirstCopy) << claim.why_not;
        // The loop waits on this descriptor to learn of a second start; without it the request
        // would not arrive.
        ASSERT_GE(claim.lock->PollDescriptor(), 0) << claim.lock->NotListeningBecause();
        DialogLoop loop(system_, DialogLoopSources{claim.lock.get(), nullptr, nullptr});

        const std::unique_ptr<Dialog> outer = TwoButtonDialog(101, "Owner");
        const std::unique_ptr<Dialog> inner = TwoButtonDialog(118, "Child");
        ScriptedHandler owner_handler("owner");
        ScriptedHandler child_handler("child");
        std::future<bool> second;
        owner_handler.on_open = [&](ModalDialog& d) { d.SetTimer(0); };
        owner_handler.on_timer = [&](ModalDialog& d) {
            ModalDialog child(loop, *inner, child_handler, &d);
            child.Run();
            d.End(0);
        };
        loop.SetIdleHook([&](DialogLoop& running) {
            // Waits for the child to be on top, so the request finds two open dialogs.
            if (running.Top()->Contents().TemplateId() != 118) return;
            if (!second.valid()) {
                // The asker waits for an answer that this thread's loop has to give, so it runs on
                // a thread of its own; called directly, it would hold up the loop it is waiting
                // for.
                second = std::async(std::launch::async,
                                    [&] { return AskRunningInstanceToRaise(folder, kLauncherInstance, 5000); });
            } else if (child_handler.events.size() == 1) {
                // The child ends once the request has reached it, and the owner's timer callback
                // then ends the owner.
                running.Top()->End(1);
            }
        });
        ModalDialog owner(loop, *outer, owner_handler);
        EXPECT_EQ(owner.Run(), 0);
        EXPECT_TRUE(second.get()) << "answered from the loop";
        EXPECT_EQ(owner_handler.events.back(), "owner raise");
        EXPECT_EQ(child_handler.events, (std::vector<std::string>{"child raise"}));
        EXPECT_EQ(system_.Windows()[0]->raise_count, 1);
        EXPECT_EQ(system_.Windows()[1]->raise_count, 1);
    }
    // Comes after the inner block, so the lock is released before its folder goes.
    fs::remove_all(folder);
}

}  // namespace
}  // namespace vardo::platform
