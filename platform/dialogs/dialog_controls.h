#pragma once
// The controls a dialog is made of, placed in pixels of its client area:
// push buttons, static text and picture areas that the dialog's owner
// paints. Each draws itself in the system's grey 3D look; a hidden control
// neither draws nor takes input, a disabled one draws greyed and takes none.
//
// A control tells its dialog when it changes, so the dialog is painted again
// at the next pass of its loop.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/dialogs/dialog_font.h"
#include "platform/dialogs/dialog_input.h"
#include "platform/true_colour_picture.h"

namespace vardo::platform {

class Dialog;

// The system's colours of dialogs and buttons.
namespace dialog_colour {
inline constexpr uint32_t kFace = Rgb(0xC0, 0xC0, 0xC0);
inline constexpr uint32_t kHighlight = Rgb(0xFF, 0xFF, 0xFF);
inline constexpr uint32_t kLight = Rgb(0xDF, 0xDF, 0xDF);
inline constexpr uint32_t kShadow = Rgb(0x80, 0x80, 0x80);
inline constexpr uint32_t kDarkShadow = Rgb(0x00, 0x00, 0x00);
inline constexpr uint32_t kText = Rgb(0x00, 0x00, 0x00);
inline constexpr uint32_t kGreyText = Rgb(0x80, 0x80, 0x80);
}  // namespace dialog_colour

// The code of a command that a button's press sends.
inline constexpr int32_t kClicked = 0;
// The code of a command that a list box sends when the user changed its selection.
inline constexpr int32_t kSelectionChanged = 1;

struct ControlPaint {
    const DialogFont& font;
    bool focused = false;
    // A push button drawn with the default button's dark frame: the focused
    // button, else the default one while no button has the focus.
    bool framed_as_default = false;
};

class Control {
public:
    Control(int32_t id, const PixelRect& rect, std::string text = {})
        : id_(id), rect_(rect), text_(std::move(text)) {}
    virtual ~Control() = default;
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    int32_t Id() const { return id_; }
    const PixelRect& Rect() const { return rect_; }
    // UTF-8.
    const std::string& Text() const { return text_; }
    bool Enabled() const { return enabled_; }
    bool Visible() const { return visible_; }
    bool Usable() const { return enabled_ && visible_; }

    void SetRect(const PixelRect& rect);
    void SetText(std::string text);
    void Enable(bool enabled);
    void Show(bool visible);

    // Whether Tab and a click give it the focus (when it is usable).
    virtual bool TakesFocus() const { return false; }
    virtual bool IsPushButton() const { return false; }
    // Whether a click on it reaches it; one that does not is seen through
    // to whatever lies under it.
    virtual bool TakesMouse() const { return true; }

    // Input the control handles itself; each answers the code of a command
    // it sends, if any.
    virtual std::optional<int32_t> OnMouseDown(int32_t /*x*/, int32_t /*y*/) { return std::nullopt; }
    virtual std::optional<int32_t> OnMouseUp(int32_t /*x*/, int32_t /*y*/) { return std::nullopt; }
    // The pointer moved while the button went down on the control and is held.
    virtual std::optional<int32_t> OnMouseDrag(int32_t /*x*/, int32_t /*y*/) { return std::nullopt; }
    // The wheel turned over the control (or, elsewhere, while it has the focus).
    virtual std::optional<int32_t> OnWheel(int32_t /*notches*/) { return std::nullopt; }
    // The focus came to it by Tab (a click places a caret of its own).
    virtual void OnTabbedInto() {}
    // A key or typed text while it has the focus, other than the dialog's
    // own keys (Tab, Enter, Esc, and Space on a button).
    virtual std::optional<int32_t> OnKey(const DialogInput& /*input*/) { return std::nullopt; }
    // The pointer went away from it with the button held (the window lost
    // the mouse, or the dialog ended the press).
    virtual void CancelPress() {}

    virtual void Paint(TrueColourPicture& picture, const ControlPaint& paint) const = 0;

protected:
    // Tells the dialog that the control must be painted again.
    void Changed();
    // The font of the dialog it belongs to; null before it joins one.
    const DialogFont* FontOfDialog() const;

private:
    friend class Dialog;

    int32_t id_;
    PixelRect rect_;
    std::string text_;
    bool enabled_ = true;
    bool visible_ = true;
    Dialog* dialog_ = nullptr;
};

class PushButton final : public Control {
public:
    PushButton(int32_t id, const PixelRect& rect, std::string label, bool is_default)
        : Control(id, rect, std::move(label)), default_(is_default) {}

    bool IsDefault() const { return default_; }
    bool IsPressed() const { return pressed_; }

    bool TakesFocus() const override { return true; }
    bool IsPushButton() const override { return true; }
    std::optional<int32_t> OnMouseDown(int32_t x, int32_t y) override;
    std::optional<int32_t> OnMouseUp(int32_t x, int32_t y) override;
    void CancelPress() override;
    void Paint(TrueColourPicture& picture, const ControlPaint& paint) const override;

private:
    bool default_;
    bool pressed_ = false;  // the mouse went down on it and is still held
};

class StaticText final : public Control {
public:
    // One line, or wrapped at words; cut at its box either way.
    StaticText(int32_t id, const PixelRect& rect, std::string text, bool wrapped)
        : Control(id, rect, std::move(text)), wrapped_(wrapped) {}

    void Paint(TrueColourPicture& picture, const ControlPaint& paint) const override;

private:
    bool wrapped_;
};

class PictureArea final : public Control {
public:
    // The painter draws the area's pixels into the dialog's picture; it
    // must keep inside the rectangle it is given.
    using Painter = std::function<void(TrueColourPicture& picture, const PixelRect& area)>;

    PictureArea(int32_t id, const PixelRect& rect, Painter painter)
        : Control(id, rect), painter_(std::move(painter)) {}

    void Paint(TrueColourPicture& picture, const ControlPaint& paint) const override;

private:
    Painter painter_;
};

// A frame around a group of controls, etched into the face, with its text
// (if any) over the frame's top line.
class GroupBox final : public Control {
public:
    GroupBox(int32_t id, const PixelRect& rect, std::string text) : Control(id, rect, std::move(text)) {}

    // The controls inside it take the clicks.
    bool TakesMouse() const override { return false; }

    void Paint(TrueColourPicture& picture, const ControlPaint& paint) const override;
};

// The sunken frame of edits and list boxes, two pixels wide, inside the rectangle.
void DrawSunkenFrame(TrueColourPicture& picture, const PixelRect& rect);
// The rectangle less `by` pixels on every side.
PixelRect InsetRect(const PixelRect& rect, int32_t by);

// The system's raised and sunken frames, one pixel a line, inside the rectangle.
void DrawRaisedFrame(TrueColourPicture& picture, const PixelRect& rect, uint32_t top_left, uint32_t bottom_right);

}  // namespace vardo::platform
