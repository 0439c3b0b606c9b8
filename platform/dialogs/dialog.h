#pragma once
// A dialog: its controls in a client area of fixed size, the focus and the
// keys that move it, and the commands its controls send. It knows no
// window: a modal loop (modal_dialog.h) shows it in one, feeds it the
// window's input and presents its picture after every change.
//
// Keys:
// - Tab and Shift-Tab move the focus over the usable controls that take it,
//   in the order they were added, around;
// - Enter presses the focused button, else the default button when it is
//   usable;
// - Space presses the focused button;
// - Esc, and the window's close button, send command 2 (cancel), unless a
//   control 2 is there and disabled.
// A mouse press and release on the same usable button presses it; the press
// gives it the focus. The pointer's moves while the button is held go to the
// control it went down on; the wheel goes to the control under the pointer,
// else to the focused one.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/dialogs/dialog_controls.h"
#include "platform/dialogs/dialog_font.h"
#include "platform/dialogs/dialog_input.h"
#include "platform/true_colour_picture.h"

namespace vardo::platform {

inline constexpr int32_t kCancelCommand = 2;
inline constexpr int32_t kNoFocus = 0;

struct DialogCommand {
    int32_t id = 0;
    int32_t code = kClicked;
    friend bool operator==(const DialogCommand&, const DialogCommand&) = default;
};

class Dialog {
public:
    // `template_id` names the dialog (the scripted user of the tests finds
    // it by that).
    Dialog(int32_t template_id, DialogFont font, std::string caption = {});
    Dialog(const Dialog&) = delete;
    Dialog& operator=(const Dialog&) = delete;

    int32_t TemplateId() const { return template_id_; }
    const DialogFont& Font() const { return font_; }

    // UTF-8.
    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string caption);

    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    void SetClientSize(int32_t width, int32_t height);

    // Adds a control (ids are the dialog's to keep apart); answers it.
    template <typename ControlType>
    ControlType& Add(std::unique_ptr<ControlType> control) {
        ControlType& added = *control;
        Adopt(std::move(control));
        return added;
    }
    PushButton& AddButton(int32_t id, const PixelRect& rect, std::string label, bool is_default = false);
    StaticText& AddStaticText(int32_t id, const PixelRect& rect, std::string text, bool wrapped = false);
    PictureArea& AddPictureArea(int32_t id, const PixelRect& rect, PictureArea::Painter painter);

    // Null when there is no control of that id.
    Control* Find(int32_t id);
    const Control* Find(int32_t id) const;
    const std::vector<std::unique_ptr<Control>>& Controls() const { return controls_; }

    // The focused control's id, or kNoFocus.
    int32_t Focus() const;
    // Gives the focus to a usable control that takes it; false otherwise
    // (the focus stays where it was).
    bool SetFocus(int32_t id);
    void ClearFocus();

    // What the input does; the command it sends, if any.
    std::optional<DialogCommand> HandleInput(const DialogInput& input);

    // Whether something changed since the last Paint.
    bool NeedsPaint() const { return needs_paint_; }
    void Invalidate() { needs_paint_ = true; }
    // The whole client area: the dialog's face, then each visible control.
    void Paint(TrueColourPicture& picture);
    TrueColourPicture Paint();

private:
    friend class Control;

    void Adopt(std::unique_ptr<Control> control);
    // Called by a control when it became unusable.
    void ControlLostUse(Control& control);
    std::optional<DialogCommand> Press(int32_t id);
    std::optional<DialogCommand> Cancel();
    void MoveFocus(bool backwards);
    // The button that Enter presses now.
    Control* EnterButton();
    Control* ControlAt(int32_t x, int32_t y);

    int32_t template_id_;
    DialogFont font_;
    std::string caption_;
    int32_t width_ = 0;
    int32_t height_ = 0;
    std::vector<std::unique_ptr<Control>> controls_;
    Control* focus_ = nullptr;
    Control* captured_ = nullptr;  // where the mouse went down
    bool needs_paint_ = true;
};

}  // namespace vardo::platform
