#include "platform/message_boxes.h"

namespace vardo::platform {

MessageBoxAnswer HeadlessMessageBoxes::Show(MessageBoxKind kind, bool /*system_modal*/,
                                            std::string_view caption, std::string_view text) {
    // Written straight out rather than assembled first, so a box about exhausted
    // memory needs none.
    std::fwrite(caption.data(), 1, caption.size(), out_);
    std::fputs(": ", out_);
    for (const char c : text) {
        std::fputc(c == '\n' || c == '\r' ? ' ' : c, out_);
    }
    std::fputc('\n', out_);
    std::fflush(out_);
    return kind == MessageBoxKind::kRetryCancel ? MessageBoxAnswer::kCancel : MessageBoxAnswer::kOk;
}

namespace {
MessageBoxes* installed_boxes = nullptr;
}

MessageBoxes& SystemMessageBoxes() {
    static HeadlessMessageBoxes headless;
    return installed_boxes != nullptr ? *installed_boxes : headless;
}

void InstallMessageBoxes(MessageBoxes* boxes) { installed_boxes = boxes; }

}  // namespace vardo::platform
