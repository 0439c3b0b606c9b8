/*
 * Stands in for a window system by writing what a dialog does to its window into a record and
 * reading input back from that record. The system owns the records and the caller owns the
 * windows, which only refer to them, so the system must outlive its windows. Closing a window
 * marks its record and drops its pending input, while the presents stay readable.
 */
#include "platform/dialogs/headless_dialogs.h"

namespace vardo::platform {
namespace {

class HeadlessDialogWindow final : public DialogWindow {
public:
    HeadlessDialogWindow(HeadlessWindowRecord& record, const bool& keep_pictures)
        : record_(record), keep_pictures_(keep_pictures) {}
    ~HeadlessDialogWindow() override {
        record_.open = false;
        record_.shown = false;
        record_.input.clear();
    }

    void SetCaption(std::string_view caption) override { record_.caption = caption; }
    void SetClientSize(int32_t width, int32_t height) override {
        record_.width = width;
        record_.height = height;
    }
    void MoveTo(int32_t x, int32_t y) override {
        record_.x = x;
        record_.y = y;
    }
    void SetIcon(const TrueColourPicture& icon) override { record_.icon = icon; }
    void Present(const TrueColourPicture& picture) override {
        HeadlessWindowRecord::Present present;
        // The hash is taken even when pictures are not kept, so presents can still be compared.
        present.hash = PictureHash(picture);
        if (keep_pictures_) present.picture = picture;
        record_.presents.push_back(std::move(present));
    }
    void Show() override { record_.shown = true; }
    void Hide() override { record_.shown = false; }
    void Minimise() override { record_.minimised = true; }
    void Raise() override {
        record_.minimised = false;
        record_.shown = true;
        ++record_.raise_count;
    }
    void SetEnabled(bool enabled) override { record_.enabled = enabled; }
    void SetWaitCursor(bool waiting) override { record_.wait_cursor = waiting; }

    std::optional<DialogInput> TakeInput() override {
        if (record_.input.empty()) return std::nullopt;
        DialogInput input = std::move(record_.input.front());
        record_.input.pop_front();
        // A disabled window drops what the user does to it.
        if (!record_.enabled) return TakeInput();
        return input;
    }
    void PushUserInput(const DialogInput& input) override { record_.input.push_back(input); }

    MessageBoxAnswer ShowMessageBox(MessageBoxKind kind, std::string_view caption, std::string_view text) override {
        ++record_.boxes_shown;
        return SystemMessageBoxes().Show(kind, false, caption, text);
    }

private:
    HeadlessWindowRecord& record_;
    // A reference to the system's flag, so a change of it also reaches windows already open.
    const bool& keep_pictures_;
};

}  // namespace

const TrueColourPicture& HeadlessWindowRecord::LastPicture() const {
    // Returned by reference, so the empty picture has to outlast the call. The result is also
    // empty when the last present kept no picture.
    static const TrueColourPicture none;
    return presents.empty() ? none : presents.back().picture;
}

std::unique_ptr<DialogWindow> HeadlessDialogSystem::OpenWindow(std::string_view caption, int32_t width,
                                                               int32_t height) {
    auto record = std::make_unique<HeadlessWindowRecord>();
    record->caption = caption;
    record->width = width;
    record->height = height;
    // Centred on the whole screen, not the work area: a window 400 wide on a screen 1024 wide
    // starts at x 312.
    record->x = desktop_.screen.x + (desktop_.screen.width - width) / 2;
    record->y = desktop_.screen.y + (desktop_.screen.height - height) / 2;
    windows_.push_back(std::move(record));
    // Each record has its own allocation, so this reference stays valid when a later window makes
    // the vector grow.
    return std::make_unique<HeadlessDialogWindow>(*windows_.back(), keep_pictures_);
}

void HeadlessDialogSystem::Wait(std::vector<pollfd>& descriptors, uint32_t timeout_ms) {
    for (const std::unique_ptr<HeadlessWindowRecord>& window : windows_) {
        if (window->open && !window->input.empty()) {
            // Polling with no timeout still fills in the descriptors' results before returning for
            // the input.
            PollDescriptors(descriptors, 0);
            return;
        }
    }
    PollDescriptors(descriptors, timeout_ms);
}

bool HeadlessDialogSystem::TakeQuitRequest() {
    const bool asked = quit_requested_;
    // Reading clears the flag, so several requests between two calls are answered as one.
    quit_requested_ = false;
    return asked;
}

}  // namespace vardo::platform
