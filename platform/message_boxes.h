#pragma once
// Message boxes: a caption, a text and one or two buttons, shown to the user
// and answered by the button taken. The real boxes need a display; until one
// is installed, the process uses the headless boxes, which write each box as
// one line to standard error and take its default button.

#include <cstdio>
#include <string_view>

namespace vardo::platform {

enum class MessageBoxKind {
    kInformation,  // information icon, OK
    kError,        // error icon, OK
    kRetryCancel,  // error icon, Retry and Cancel
    kOkCancel,     // question icon, OK (the default) and Cancel
};

enum class MessageBoxAnswer { kOk, kRetry, kCancel };

class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;

    // Shows a box and waits for a button. A system-modal box stays above
    // every other window until it is answered; it is used when the program
    // cannot go on (out of memory).
    virtual MessageBoxAnswer Show(MessageBoxKind kind, bool system_modal, std::string_view caption,
                                  std::string_view text) = 0;
};

// Writes "caption: text" as one line (line breaks of the text become blanks)
// and answers the default button: OK, or Cancel for a Retry/Cancel box, so a
// run without a user never waits or asks again forever. A question's default
// is OK, its first button.
class HeadlessMessageBoxes final : public MessageBoxes {
public:
    explicit HeadlessMessageBoxes(std::FILE* out = stderr) : out_(out) {}

    MessageBoxAnswer Show(MessageBoxKind kind, bool system_modal, std::string_view caption,
                          std::string_view text) override;

private:
    std::FILE* out_;
};

// The boxes the process shows through. The headless ones unless others were
// installed.
MessageBoxes& SystemMessageBoxes();

// Installs boxes in place of the headless ones (nullptr puts those back). The
// caller keeps ownership and keeps the boxes alive while installed.
void InstallMessageBoxes(MessageBoxes* boxes);

// Installs boxes for the lifetime of a scope.
class ScopedMessageBoxes {
public:
    explicit ScopedMessageBoxes(MessageBoxes& boxes) { InstallMessageBoxes(&boxes); }
    ~ScopedMessageBoxes() { InstallMessageBoxes(nullptr); }
    ScopedMessageBoxes(const ScopedMessageBoxes&) = delete;
    ScopedMessageBoxes& operator=(const ScopedMessageBoxes&) = delete;
};

}  // namespace vardo::platform
