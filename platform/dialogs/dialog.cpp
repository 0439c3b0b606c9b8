/*
 * Keeps a dialog's controls, turns each input into at most one command, and paints the whole
 * client area into a picture. HandleInput picks a control by pointer position, mouse capture or
 * focus, lets it react, and hands any code it answers back to the caller as a DialogCommand;
 * nothing is carried out here. focus_ and captured_ are plain pointers to controls that controls_
 * owns, and a control that becomes unusable is dropped from both. Changes only mark the dialog for
 * painting, and Paint clears the mark.
 */
#include "platform/dialogs/dialog.h"

#include <algorithm>

namespace vardo::platform {

Dialog::Dialog(int32_t template_id, DialogFont font, std::string caption)
    : template_id_(template_id), font_(std::move(font)), caption_(std::move(caption)) {}

// No Invalidate here, since Paint does not draw the caption.
void Dialog::SetCaption(std::string caption) { caption_ = std::move(caption); }

void Dialog::SetClientSize(int32_t width, int32_t height) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    Invalidate();
}

// The back pointer lets the control reach Invalidate and ControlLostUse. Each control lives in its
// own allocation, so pointers and the references Add returns stay good when the vector grows.
void Dialog::Adopt(std::unique_ptr<Control> control) {
    control->dialog_ = this;
    controls_.push_back(std::move(control));
    Invalidate();
}

PushButton& Dialog::AddButton(int32_t id, const PixelRect& rect, std::string label, bool is_default) {
    return Add(std::make_unique<PushButton>(id, rect, std::move(label), is_default));
}

StaticText& Dialog::AddStaticText(int32_t id, const PixelRect& rect, std::string text, bool wrapped) {
    return Add(std::make_unique<StaticText>(id, rect, std::move(text), wrapped));
}

PictureArea& Dialog::AddPictureArea(int32_t id, const PixelRect& rect, PictureArea::Painter painter) {
    return Add(std::make_unique<PictureArea>(id, rect, std::move(painter)));
}

Control* Dialog::Find(int32_t id) {
    for (const std::unique_ptr<Control>& control : controls_) {
        if (control->Id() == id) return control.get();
    }
    return nullptr;
}

// The other Find changes nothing, so casting const away writes to nothing.
const Control* Dialog::Find(int32_t id) const { return const_cast<Dialog*>(this)->Find(id); }

// A control with id 0 would read as kNoFocus, so one that takes the focus needs another id.
int32_t Dialog::Focus() const { return focus_ != nullptr ? focus_->Id() : kNoFocus; }

// Also true when the control already has the focus, but then no repaint is asked for.
bool Dialog::SetFocus(int32_t id) {
    Control* control = Find(id);
    if (control == nullptr || !control->TakesFocus() || !control->Usable()) return false;
    if (control != focus_) {
        focus_ = control;
        Invalidate();
    }
    return true;
}

void Dialog::ClearFocus() {
    if (focus_ == nullptr) return;
    focus_ = nullptr;
    Invalidate();
}

void Dialog::ControlLostUse(Control& control) {
    // A disabled or hidden control holds neither the focus nor the mouse.
    if (focus_ == &control) ClearFocus();
    // The press ends without a command, and with no capture left the later moves and release reach
    // no control.
    if (captured_ == &control) {
        control.CancelPress();
        captured_ = nullptr;
    }
}

void Dialog::MoveFocus(bool backwards) {
    const auto takes = [](const std::unique_ptr<Control>& control) {
        return control->TakesFocus() && control->Usable();
    };
    const size_t count = controls_.size();
    if (count == 0) return;
    size_t start = count;  // none: the first (or last) that takes it
    for (size_t i = 0; i < count; ++i) {
        if (controls_[i].get() == focus_) start = i;
    }
    // The last step comes back to the start, so a lone usable control is tabbed into again.
    for (size_t step = 1; step <= count; ++step) {
        size_t index;
        if (start == count) {
            index = backwards ? count - step : step - 1;
        } else {
            // Adding count before subtracting keeps the unsigned value from wrapping: with 4
            // controls, going back from 0 gives (0 + 4 - 1) % 4 = 3.
            index = backwards ? (start + count - step) % count : (start + step) % count;
        }
        if (takes(controls_[index])) {
            SetFocus(controls_[index]->Id());
            controls_[index]->OnTabbedInto();
            return;
        }
    }
}

// A focused push button wins over the default one. The cast is needed because IsDefault is asked
// of PushButton, not of Control.
Control* Dialog::EnterButton() {
    if (focus_ != nullptr && focus_->IsPushButton()) return focus_;
    for (const std::unique_ptr<Control>& control : controls_) {
        const auto* button = dynamic_cast<const PushButton*>(control.get());
        if (button != nullptr && button->IsDefault() && button->Usable()) return control.get();
    }
    return nullptr;
}

// Where controls overlap, the one added first gets the mouse. A disabled control is still found
// and so hides those added after it; callers test Enabled themselves.
Control* Dialog::ControlAt(int32_t x, int32_t y) {
    for (const std::unique_ptr<Control>& control : controls_) {
        if (control->Visible() && control->TakesMouse() && control->Rect().Contains(x, y)) return control.get();
    }
    return nullptr;
}

// The keyboard's way to press: the command goes out at once, without the button's pressed look or
// a wait for a release.
std::optional<DialogCommand> Dialog::Press(int32_t id) { return DialogCommand{id, kClicked}; }

std::optional<DialogCommand> Dialog::Cancel() {
    const Control* cancel = Find(kCancelCommand);
    if (cancel != nullptr && !cancel->Enabled()) return std::nullopt;
    return DialogCommand{kCancelCommand, kClicked};
}

std::optional<DialogCommand> Dialog::HandleInput(const DialogInput& input) {
    switch (input.kind) {
        case DialogInput::Kind::kClose:
            return Cancel();
        case DialogInput::Kind::kMouseDown: {
            Control* control = ControlAt(input.x, input.y);
            if (control == nullptr || !control->Enabled()) return std::nullopt;
            // The result is ignored on purpose: a control that refuses the focus leaves it where
            // it was, yet still captures the mouse.
            SetFocus(control->Id());
            captured_ = control;
            const std::optional<int32_t> code = control->OnMouseDown(input.x, input.y);
            if (code) return DialogCommand{control->Id(), *code};
            return std::nullopt;
        }
        case DialogInput::Kind::kMouseUp: {
            // The release goes to the control that was pressed, wherever the pointer is now; that
            // control decides whether the position counts.
            Control* control = captured_;
            captured_ = nullptr;
            if (control == nullptr) return std::nullopt;
            const std::optional<int32_t> code = control->OnMouseUp(input.x, input.y);
            if (code) return DialogCommand{control->Id(), *code};
            return std::nullopt;
        }
        case DialogInput::Kind::kMouseMove: {
            if (captured_ == nullptr) return std::nullopt;
            const std::optional<int32_t> code = captured_->OnMouseDrag(input.x, input.y);
            if (code) return DialogCommand{captured_->Id(), *code};
            return std::nullopt;
        }
        case DialogInput::Kind::kWheel: {
            Control* control = ControlAt(input.x, input.y);
            // Over empty space or a disabled control, the wheel falls back to the focused control.
            if (control == nullptr || !control->Enabled()) control = focus_;
            if (control == nullptr) return std::nullopt;
            const std::optional<int32_t> code = control->OnWheel(input.wheel);
            if (code) return DialogCommand{control->Id(), *code};
            return std::nullopt;
        }
        case DialogInput::Kind::kText:
        case DialogInput::Kind::kKeyDown:
            break;
    }
    if (input.kind == DialogInput::Kind::kKeyDown) {
        switch (input.key) {
            case DialogKey::kTab:
                MoveFocus(input.shift);
                return std::nullopt;
            case DialogKey::kEscape:
                return Cancel();
            case DialogKey::kEnter:
                if (Control* button = EnterButton()) return Press(button->Id());
                return std::nullopt;
            case DialogKey::kSpace:
                // When the focus is not on a push button, Space goes on to OnKey below like other
                // keys. Tab, Esc and Enter return above and never get there.
                if (focus_ != nullptr && focus_->IsPushButton()) return Press(focus_->Id());
                break;
            default:
                break;
        }
    }
    if (focus_ == nullptr) return std::nullopt;
    const std::optional<int32_t> code = focus_->OnKey(input);
    if (code) return DialogCommand{focus_->Id(), *code};
    return std::nullopt;
}

void Dialog::Paint(TrueColourPicture& picture) {
    // The caller's picture is reused while its size matches, and replaced after SetClientSize has
    // changed the size.
    if (picture.Width() != width_ || picture.Height() != height_) picture = TrueColourPicture(width_, height_);
    picture.Fill(picture.Bounds(), dialog_colour::kFace);
    // The default frame follows the focus onto any push button, matching what Enter would press;
    // otherwise a default button carries it.
    const Control* framed = focus_ != nullptr && focus_->IsPushButton() ? focus_ : nullptr;
    if (framed == nullptr) {
        for (const std::unique_ptr<Control>& control : controls_) {
            const auto* button = dynamic_cast<const PushButton*>(control.get());
            if (button != nullptr && button->IsDefault()) framed = control.get();
        }
    }
    // Painted in the order added, so a later control covers an earlier one where they overlap.
    for (const std::unique_ptr<Control>& control : controls_) {
        if (!control->Visible()) continue;
        const ControlPaint paint{font_, control.get() == focus_, control.get() == framed};
        control->Paint(picture, paint);
    }
    needs_paint_ = false;
}

TrueColourPicture Dialog::Paint() {
    TrueColourPicture picture(width_, height_);
    Paint(picture);
    return picture;
}

}  // namespace vardo::platform
