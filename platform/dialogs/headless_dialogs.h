#pragma once
// Dialog windows without a display, for the tests: each window is its
// picture in memory, every present is recorded (its hash, and the picture
// unless told otherwise), and input comes from what is pushed as the
// user's. The records stay with the system after a window has closed.

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/dialogs/dialog_window.h"

namespace vardo::platform {

// One headless window's life, as the tests read it.
struct HeadlessWindowRecord {
    struct Present {
        uint64_t hash = 0;
        TrueColourPicture picture;  // empty when pictures are not kept
    };

    std::string caption;
    int32_t width = 0;
    int32_t height = 0;
    int32_t x = 0;
    int32_t y = 0;
    bool shown = false;
    bool minimised = false;
    bool enabled = true;
    bool wait_cursor = false;
    bool open = true;  // false once the window has closed
    int raise_count = 0;
    int boxes_shown = 0;
    TrueColourPicture icon;
    std::vector<Present> presents;
    std::deque<DialogInput> input;

    const TrueColourPicture& LastPicture() const;
};

class HeadlessDialogSystem final : public DialogSystem {
public:
    explicit HeadlessDialogSystem(DesktopGeometry desktop = {{0, 0, 1024, 768}, {0, 0, 1024, 740}})
        : desktop_(desktop) {}

    std::unique_ptr<DialogWindow> OpenWindow(std::string_view caption, int32_t width, int32_t height) override;
    DesktopGeometry Desktop() const override { return desktop_; }
    void Pump() override {}
    // Returns at once while a window holds input; else polls the descriptors.
    void Wait(std::vector<pollfd>& descriptors, uint32_t timeout_ms) override;
    bool TakeQuitRequest() override;

    // The window system's quit, as a test gives it.
    void RequestQuit() { quit_requested_ = true; }
    // Whether presents keep their pictures (they do unless told).
    void KeepPictures(bool keep) { keep_pictures_ = keep; }

    // Every window opened, the first first.
    const std::vector<std::unique_ptr<HeadlessWindowRecord>>& Windows() const { return windows_; }
    // The last window opened; null before any.
    const HeadlessWindowRecord* LastWindow() const { return windows_.empty() ? nullptr : windows_.back().get(); }

private:
    DesktopGeometry desktop_;
    std::vector<std::unique_ptr<HeadlessWindowRecord>> windows_;
    bool quit_requested_ = false;
    bool keep_pictures_ = true;
};

}  // namespace vardo::platform
