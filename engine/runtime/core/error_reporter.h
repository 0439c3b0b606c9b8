#pragma once
// The failure messages of the player: boxes whose texts come from the language
// block in use, under the title's name as caption.
//
// An ErrorReporter carries one message code. Three texts are shared by every
// reporter and cached once the program is up (the caption, the out-of-memory
// text and the generic failure text), so that the boxes for the worst
// failures never need to load anything.

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/message_boxes.h"

namespace vardo {

// One box as it is shown.
struct ErrorMessage {
    platform::MessageBoxKind kind = platform::MessageBoxKind::kError;
    bool system_modal = false;
    std::string caption;
    std::string text;

    friend bool operator==(const ErrorMessage&, const ErrorMessage&) = default;
};

class ErrorReporter {
public:
    // Codes of the texts the player caches at start.
    static constexpr uint16_t kCaptionCode = 16;
    static constexpr uint16_t kOutOfMemoryCode = 33;
    static constexpr uint16_t kGenericCode = 34;
    // The box shown when the main window cannot be made.
    static constexpr uint16_t kMainWindowCode = 37;

    explicit ErrorReporter(uint16_t code = 0) : code_(code) {}
    uint16_t Code() const { return code_; }

    // Frees the cached texts, then loads each from the block in use, cut to
    // 255 characters. A missing text is cached as an empty one.
    static void LoadTexts(uint16_t caption_code, uint16_t out_of_memory_code, uint16_t generic_code);
    // Frees the cached texts; the boxes then show empty ones.
    static void FreeTexts();

    // Copies the text of this reporter's code, with its terminating zero,
    // into the buffer. Answers 0, or 1 when the block has no such text or the
    // buffer is too small (its size must exceed the text's length); on 1 the
    // buffer holds an empty text when it has room for one.
    int Text(char* buffer, size_t size) const;

    // The boxes, as data. Message: the text of this reporter's code (empty
    // when it cannot be loaded into 256 characters).
    ErrorMessage Message() const;
    static ErrorMessage OutOfMemoryMessage();  // system-modal
    static ErrorMessage GenericMessage();

    // The boxes, shown through the process's message boxes.
    void Show() const;
    static void ShowOutOfMemory();
    static void ShowGeneric();
    // Show of a reporter with that code.
    static void ReportCode(uint16_t code);

    // Shows a box built by one of the operations above.
    static void ShowMessage(const ErrorMessage& message);

private:
    uint16_t code_;
};

}  // namespace vardo
