#pragma once
// Message boxes that remember what was shown and answer from a script, for
// tests of code that talks to the user.

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "platform/message_boxes.h"

namespace vardo::test_support {

class RecordingMessageBoxes final : public platform::MessageBoxes {
public:
    struct Box {
        platform::MessageBoxKind kind;
        bool system_modal;
        std::string caption;
        std::string text;
    };

    // Answers to give, first to last; when none are left a box gets OK, or
    // Cancel when it offers Retry and Cancel.
    void QueueAnswer(platform::MessageBoxAnswer answer) { answers_.push_back(answer); }

    platform::MessageBoxAnswer Show(platform::MessageBoxKind kind, bool system_modal, std::string_view caption,
                                    std::string_view text) override {
        shown_.push_back(Box{kind, system_modal, std::string(caption), std::string(text)});
        if (!answers_.empty()) {
            const auto answer = answers_.front();
            answers_.pop_front();
            return answer;
        }
        return kind == platform::MessageBoxKind::kRetryCancel ? platform::MessageBoxAnswer::kCancel
                                                              : platform::MessageBoxAnswer::kOk;
    }

    const std::vector<Box>& Shown() const { return shown_; }

private:
    std::vector<Box> shown_;
    std::deque<platform::MessageBoxAnswer> answers_;
};

}  // namespace vardo::test_support
