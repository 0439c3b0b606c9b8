#pragma once
// A user for the tests of the launcher's dialogs: steps that act on the open
// dialog by control id, through the path a user's input takes (a press and
// a release at the control's centre, keys, typed text, all pushed into the
// window's queue: the headless windows' own, or SDL's on its dummy
// drivers). The steps are fed from the modal loop's idle pass; each waits,
// within a time limit, until its dialog is the one open on top and its
// control is usable. A step that waits too long fails the test, as does a
// dialog still open long after the last step, and the user then closes
// every dialog it finds, so the run ends.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/dialogs/list_box.h"
#include "platform/dialogs/modal_dialog.h"

namespace vardo::test_support {

class ScriptedUser {
public:
    static constexpr std::chrono::seconds kStepTimeLimit{20};

    // A press and a release at the centre of the control.
    ScriptedUser& Press(int32_t dialog, int32_t control) {
        return Add(dialog, control, "press " + std::to_string(control), [control](platform::ModalDialog& open) {
            const platform::PixelRect& rect = open.Contents().Find(control)->Rect();
            open.Window()->PushUserInput(platform::DialogInput::MouseDown(rect.CentreX(), rect.CentreY()));
            open.Window()->PushUserInput(platform::DialogInput::MouseUp(rect.CentreX(), rect.CentreY()));
        });
    }
    // A click on a list box's item, scrolled into view first as a user
    // would scroll to it; fails the test when the list lacks the item.
    ScriptedUser& Choose(int32_t dialog, int32_t list, std::string item) {
        return Add(dialog, list, "choosing " + item, [list, item](platform::ModalDialog& open) {
            auto* box = dynamic_cast<platform::ListBox*>(open.Contents().Find(list));
            const int32_t index = box != nullptr ? box->Find(item) : platform::ListBox::kNoSelection;
            if (index == platform::ListBox::kNoSelection) {
                ADD_FAILURE() << "list " << list << " has no item " << item;
                return;
            }
            box->ScrollIntoView(index);
            const platform::PixelRect rect = box->ItemRect(index);
            open.Window()->PushUserInput(platform::DialogInput::MouseDown(rect.CentreX(), rect.CentreY()));
            open.Window()->PushUserInput(platform::DialogInput::MouseUp(rect.CentreX(), rect.CentreY()));
        });
    }
    ScriptedUser& Key(int32_t dialog, platform::DialogKey key, bool shift = false) {
        return Add(dialog, 0, "a key", [key, shift](platform::ModalDialog& open) {
            open.Window()->PushUserInput(platform::DialogInput::Key(key, shift));
        });
    }
    // Text typed into whichever control has the focus.
    ScriptedUser& Type(int32_t dialog, std::string text) {
        return Add(dialog, 0, "typing", [text = std::move(text)](platform::ModalDialog& open) {
            open.Window()->PushUserInput(platform::DialogInput::Text(text));
        });
    }
    // A look at the dialog (or anything else done there) once it is open.
    ScriptedUser& Check(int32_t dialog, std::function<void(platform::ModalDialog& open)> look) {
        return Add(dialog, 0, "a check", std::move(look));
    }
    // Waits, within the time limit, until the condition holds.
    ScriptedUser& WaitUntil(std::string what, std::function<bool()> condition) {
        Step step;
        step.what = std::move(what);
        step.condition = std::move(condition);
        steps_.push_back(std::move(step));
        return *this;
    }

    // Feeds the user from the loop's idle passes.
    void Attach(platform::DialogLoop& loop) {
        loop.SetIdleHook([this](platform::DialogLoop& running) { OnIdle(running); });
    }

    bool Finished() const { return next_ == steps_.size(); }
    bool GaveUp() const { return gave_up_; }

private:
    struct Step {
        int32_t dialog = 0;
        int32_t control = 0;  // 0: no control to wait for
        std::string what;
        std::function<void(platform::ModalDialog&)> act;
        std::function<bool()> condition;
    };

    ScriptedUser& Add(int32_t dialog, int32_t control, std::string what,
                      std::function<void(platform::ModalDialog&)> act) {
        steps_.push_back(Step{dialog, control, std::move(what), std::move(act), nullptr});
        return *this;
    }

    static bool Ready(const Step& step, platform::DialogLoop& loop) {
        if (step.condition) return step.condition();
        platform::ModalDialog* open = loop.Top();
        if (open == nullptr || open->Window() == nullptr || open->Contents().TemplateId() != step.dialog) return false;
        if (step.control == 0) return true;
        const platform::Control* control = open->Contents().Find(step.control);
        return control != nullptr && control->Usable();
    }

    void OnIdle(platform::DialogLoop& loop) {
        if (gave_up_) {
            for (platform::ModalDialog* open : loop.OpenDialogs()) {
                if (open->Window() != nullptr) open->Window()->PushUserInput(platform::DialogInput::Close());
            }
            return;
        }
        const auto now = std::chrono::steady_clock::now();
        if (!step_started_) step_started_ = now;
        if (Finished()) {
            // The last step should have ended the run; a dialog left open
            // would keep the test waiting for ever.
            if (!loop.OpenDialogs().empty() && now - *step_started_ > kStepTimeLimit) {
                ADD_FAILURE() << "a dialog stayed open after the scripted user's last step";
                gave_up_ = true;
            }
            return;
        }
        const Step& step = steps_[next_];
        if (!Ready(step, loop)) {
            if (now - *step_started_ > kStepTimeLimit) {
                ADD_FAILURE() << "the scripted user's step " << next_ + 1 << " (" << step.what << " in dialog "
                              << step.dialog << ") waited too long";
                gave_up_ = true;
            }
            return;
        }
        ++next_;
        step_started_.reset();
        if (step.act) step.act(*loop.Top());
    }

    std::vector<Step> steps_;
    size_t next_ = 0;
    std::optional<std::chrono::steady_clock::time_point> step_started_;
    bool gave_up_ = false;
};

}  // namespace vardo::test_support
