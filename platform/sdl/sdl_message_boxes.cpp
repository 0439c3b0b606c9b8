/*
 * Shows a message box through SDL and turns the button pressed into an answer. The headless boxes
 * are asked first; their answer stands when no display can show a box or SDL fails to. Otherwise
 * the kind picks the buttons and icon, and the box is tied to the parent window, if one is set.
 */
#include "platform/sdl/sdl_message_boxes.h"

#include <SDL.h>

#include <string>

namespace vardo::platform {
namespace {

constexpr int kOkButton = 0;
constexpr int kRetryButton = 1;
constexpr int kCancelButton = 2;

}  // namespace

std::string BoxTextLines(std::string_view text) {
    std::string lines;
    lines.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // Only a carriage return right before a line feed goes: "a\r\nb" becomes "a\nb", and a
        // lone one stays.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        lines.push_back(text[i]);
    }
    return lines;
}

bool SdlMessageBoxes::CanShowBoxes() {
    // SDL names no driver while video is stopped, and the dummy and offscreen drivers have no
    // display to show a box on.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr) return false;
    const std::string_view name(driver);
    return name != "dummy" && name != "offscreen";
}

MessageBoxAnswer SdlMessageBoxes::Show(MessageBoxKind kind, bool system_modal, std::string_view caption,
                                       std::string_view text) {
    const MessageBoxAnswer default_answer = HeadlessMessageBoxes(log_).Show(kind, system_modal, caption, text);
    if (!CanShowBoxes()) return default_answer;

    // SDL wants zero-terminated strings, which a string_view need not be; these copies must live
    // until SDL_ShowMessageBox returns.
    const std::string caption_text(caption);
    const std::string message_text = BoxTextLines(text);
    const SDL_MessageBoxButtonData ok{SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT,
                                      kOkButton, "OK"};
    const SDL_MessageBoxButtonData retry_cancel[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, kRetryButton, "Retry"},
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, kCancelButton, "Cancel"},
    };
    const SDL_MessageBoxButtonData ok_cancel[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, kOkButton, "OK"},
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, kCancelButton, "Cancel"},
    };
    const bool retries = kind == MessageBoxKind::kRetryCancel;
    const bool questions = kind == MessageBoxKind::kOkCancel;
    const bool asks = retries || questions;
    SDL_MessageBoxData box{};
    // SDL has no question icon: a question shows the information one.
    const bool informs = kind == MessageBoxKind::kInformation || questions;
    box.flags = (informs ? SDL_MESSAGEBOX_INFORMATION : SDL_MESSAGEBOX_ERROR) | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT;
    box.window = parent_;
    box.title = caption_text.c_str();
    box.message = message_text.c_str();
    box.numbuttons = asks ? 2 : 1;
    box.buttons = retries ? retry_cancel : questions ? ok_cancel : &ok;

    // No button has the id -1, so it falls through to Cancel below when a choice was asked.
    int pressed = -1;
    if (SDL_ShowMessageBox(&box, &pressed) != 0) return default_answer;
    // With one button, closing the box is OK too.
    if (!asks) return MessageBoxAnswer::kOk;
    // Closing the box without a button counts as Cancel.
    if (pressed == kRetryButton) return MessageBoxAnswer::kRetry;
    if (pressed == kOkButton && questions) return MessageBoxAnswer::kOk;
    return MessageBoxAnswer::kCancel;
}

}  // namespace vardo::platform
