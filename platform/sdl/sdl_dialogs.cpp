/*
 * Carries input and pictures between SDL and the launcher's dialog windows. Pump drains SDL's
 * queue, finds an event's window by its SDL id and lets that window turn it into a DialogInput,
 * which waits in the window's own queue until TakeInput. PushUserInput goes the other way, so
 * made-up input takes the same path as real input and arrives only after a Pump. Pictures go to a
 * texture that is kept for redrawing. The windows hold a reference to the system and enter
 * themselves in its map, so they must be destroyed before it.
 */
#include "platform/sdl/sdl_dialogs.h"

#include <SDL.h>

#include <cstring>
#include <deque>

#include "platform/sdl/sdl_message_boxes.h"

namespace vardo::platform {
namespace {

// Both Enter keys give kEnter. Keys without a case, letters among them, give kOther; typed
// characters arrive separately as text input.
DialogKey KeyOf(SDL_Keycode code) {
    switch (code) {
        case SDLK_TAB: return DialogKey::kTab;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return DialogKey::kEnter;
        case SDLK_SPACE: return DialogKey::kSpace;
        case SDLK_ESCAPE: return DialogKey::kEscape;
        case SDLK_BACKSPACE: return DialogKey::kBackspace;
        case SDLK_DELETE: return DialogKey::kDelete;
        case SDLK_HOME: return DialogKey::kHome;
        case SDLK_END: return DialogKey::kEnd;
        case SDLK_LEFT: return DialogKey::kLeft;
        case SDLK_RIGHT: return DialogKey::kRight;
        case SDLK_UP: return DialogKey::kUp;
        case SDLK_DOWN: return DialogKey::kDown;
        case SDLK_PAGEUP: return DialogKey::kPageUp;
        case SDLK_PAGEDOWN: return DialogKey::kPageDown;
        default: return DialogKey::kOther;
    }
}

// The reverse of KeyOf, for pushed keys. kOther becomes SDLK_UNKNOWN, which KeyOf turns back into
// kOther; the keypad's Enter is never produced.
SDL_Keycode CodeOf(DialogKey key) {
    switch (key) {
        case DialogKey::kTab: return SDLK_TAB;
        case DialogKey::kEnter: return SDLK_RETURN;
        case DialogKey::kSpace: return SDLK_SPACE;
        case DialogKey::kEscape: return SDLK_ESCAPE;
        case DialogKey::kBackspace: return SDLK_BACKSPACE;
        case DialogKey::kDelete: return SDLK_DELETE;
        case DialogKey::kHome: return SDLK_HOME;
        case DialogKey::kEnd: return SDLK_END;
        case DialogKey::kLeft: return SDLK_LEFT;
        case DialogKey::kRight: return SDLK_RIGHT;
        case DialogKey::kUp: return SDLK_UP;
        case DialogKey::kDown: return SDLK_DOWN;
        case DialogKey::kPageUp: return SDLK_PAGEUP;
        case DialogKey::kPageDown: return SDLK_PAGEDOWN;
        case DialogKey::kOther: break;
    }
    return SDLK_UNKNOWN;
}

SDL_Scancode ScancodeOf(SDL_Keycode code) { return SDL_GetScancodeFromKey(code); }

// The length of the longest start of the text, at most `limit` bytes, that
// ends between two UTF-8 characters.
size_t WholeCharacters(std::string_view text, size_t limit) {
    if (text.size() <= limit) return text.size();
    // UTF-8 continuation bytes have the form 10xxxxxx, so the cut moves back until it stands
    // before a first byte. With a limit of 31 and a two-byte character at 30 and 31, text[31] is a
    // continuation byte and the result is 30. A run of continuation bytes back to the start gives
    // 0.
    size_t end = limit;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return end;
}

}  // namespace

class SdlDialogWindow final : public DialogWindow {
public:
    SdlDialogWindow(SdlDialogSystem& system, SDL_Window* window, SDL_Renderer* renderer)
        : system_(system), window_(window), renderer_(renderer), id_(SDL_GetWindowID(window)) {
        system_.windows_[id_] = this;
    }
    ~SdlDialogWindow() override {
        // Out of the map first, so that Pump cannot hand an event to a window being destroyed. The
        // texture belongs to the renderer and the renderer to the window, hence the order.
        system_.windows_.erase(id_);
        if (texture_ != nullptr) SDL_DestroyTexture(texture_);
        SDL_DestroyRenderer(renderer_);
        SDL_DestroyWindow(window_);
    }

    void SetCaption(std::string_view caption) override { SDL_SetWindowTitle(window_, std::string(caption).c_str()); }
    void SetClientSize(int32_t width, int32_t height) override { SDL_SetWindowSize(window_, width, height); }
    void MoveTo(int32_t x, int32_t y) override { SDL_SetWindowPosition(window_, x, y); }
    void SetIcon(const TrueColourPicture& icon) override {
        SDL_Surface* surface =
            SDL_CreateRGBSurfaceWithFormat(0, icon.Width(), icon.Height(), 32, SDL_PIXELFORMAT_ARGB8888);
        if (surface == nullptr) return;
        for (int32_t y = 0; y < icon.Height(); ++y) {
            auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) + y * surface->pitch);
            // The picture's words have no alpha, and without the high byte the icon would be
            // transparent: 0x00112233 becomes 0xFF112233.
            for (int32_t x = 0; x < icon.Width(); ++x) row[x] = 0xFF000000u | icon.At(x, y);
        }
        SDL_SetWindowIcon(window_, surface);
        SDL_FreeSurface(surface);
    }

    void Present(const TrueColourPicture& picture) override {
        // The texture is made again only when there is none or the picture's size changes. An
        // empty picture still gets a 1 by 1 texture, since SDL refuses a zero size, but nothing is
        // uploaded for it.
        if (texture_ == nullptr || picture.Width() != texture_width_ || picture.Height() != texture_height_) {
            if (texture_ != nullptr) SDL_DestroyTexture(texture_);
            // The picture's 0x00RRGGBB words as they are.
            texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                         std::max(picture.Width(), 1), std::max(picture.Height(), 1));
            texture_width_ = picture.Width();
            texture_height_ = picture.Height();
        }
        if (texture_ == nullptr || picture.Pixels().empty()) return;
        SDL_UpdateTexture(texture_, nullptr, picture.Pixels().data(), picture.Pitch());
        Redraw();
    }
    // The texture again, as the window was uncovered.
    void Redraw() {
        if (texture_ == nullptr) return;
        SDL_RenderClear(renderer_);
        SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
        SDL_RenderPresent(renderer_);
    }

    void Show() override { SDL_ShowWindow(window_); }
    void Hide() override { SDL_HideWindow(window_); }
    void Minimise() override { SDL_MinimizeWindow(window_); }
    void Raise() override {
        // Raising alone would leave a hidden or minimised window out of sight, so it is shown and
        // restored first.
        SDL_ShowWindow(window_);
        SDL_RestoreWindow(window_);
        SDL_RaiseWindow(window_);
    }
    // Only a flag for Queue: input already waiting stays, and the window goes on redrawing and
    // following the pointer.
    void SetEnabled(bool enabled) override { enabled_ = enabled; }
    void SetWaitCursor(bool waiting) override { system_.SetWaitCursor(waiting); }

    std::optional<DialogInput> TakeInput() override {
        if (input_.empty()) return std::nullopt;
        DialogInput input = std::move(input_.front());
        input_.pop_front();
        return input;
    }

    // Input enters SDL's queue, not input_, so it is dropped like the user's own if the window is
    // disabled when Pump reaches it.
    void PushUserInput(const DialogInput& input) override {
        SDL_Event event{};
        switch (input.kind) {
            case DialogInput::Kind::kKeyDown: {
                event.type = SDL_KEYDOWN;
                event.key.windowID = id_;
                event.key.state = SDL_PRESSED;
                event.key.keysym.sym = CodeOf(input.key);
                event.key.keysym.scancode = ScancodeOf(event.key.keysym.sym);
                event.key.keysym.mod = input.shift ? KMOD_LSHIFT : KMOD_NONE;
                SDL_PushEvent(&event);
                event.type = SDL_KEYUP;
                event.key.state = SDL_RELEASED;
                SDL_PushEvent(&event);
                return;
            }
            case DialogInput::Kind::kMouseDown:
            case DialogInput::Kind::kMouseUp:
                event.type = input.kind == DialogInput::Kind::kMouseDown ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
                event.button.windowID = id_;
                event.button.button = SDL_BUTTON_LEFT;
                event.button.state = input.kind == DialogInput::Kind::kMouseDown ? SDL_PRESSED : SDL_RELEASED;
                event.button.clicks = 1;
                event.button.x = input.x;
                event.button.y = input.y;
                SDL_PushEvent(&event);
                return;
            case DialogInput::Kind::kMouseMove:
                event.type = SDL_MOUSEMOTION;
                event.motion.windowID = id_;
                event.motion.x = input.x;
                event.motion.y = input.y;
                SDL_PushEvent(&event);
                return;
            case DialogInput::Kind::kWheel:
                // The pointer goes where the wheel turns, as it would be.
                event.type = SDL_MOUSEMOTION;
                event.motion.windowID = id_;
                event.motion.x = input.x;
                event.motion.y = input.y;
                // Take gives a wheel turn the last pointer position it saw, so the motion has to
                // be queued before the wheel. The window gets two inputs, a move and a wheel.
                SDL_PushEvent(&event);
                event = SDL_Event{};
                event.type = SDL_MOUSEWHEEL;
                event.wheel.windowID = id_;
                event.wheel.y = input.wheel;
                event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
                SDL_PushEvent(&event);
                return;
            case DialogInput::Kind::kText: {
                std::string_view rest = input.text;
                while (!rest.empty()) {
                    SDL_Event text{};
                    text.type = SDL_TEXTINPUT;
                    text.text.windowID = id_;
                    // One byte is held back for the terminating zero. With SDL2's 32-byte buffer,
                    // 70 ASCII bytes go as three events of 31, 31 and 8.
                    const size_t length = WholeCharacters(rest, sizeof text.text.text - 1);
                    // Nothing would be taken off the rest, and the loop would not end.
                    if (length == 0) return;  // not UTF-8
                    std::memcpy(text.text.text, rest.data(), length);
                    SDL_PushEvent(&text);
                    rest.remove_prefix(length);
                }
                return;
            }
            case DialogInput::Kind::kClose:
                event.type = SDL_WINDOWEVENT;
                event.window.windowID = id_;
                event.window.event = SDL_WINDOWEVENT_CLOSE;
                SDL_PushEvent(&event);
                return;
        }
    }

    MessageBoxAnswer ShowMessageBox(MessageBoxKind kind, std::string_view caption, std::string_view text) override {
        auto* sdl_boxes = dynamic_cast<SdlMessageBoxes*>(&SystemMessageBoxes());
        SDL_Window* before = sdl_boxes != nullptr ? sdl_boxes->ParentWindow() : nullptr;
        if (sdl_boxes != nullptr) sdl_boxes->SetParentWindow(window_);
        const MessageBoxAnswer answer = SystemMessageBoxes().Show(kind, false, caption, text);
        // The earlier parent comes back, so that a later box does not point at this window after
        // it is gone.
        if (sdl_boxes != nullptr) sdl_boxes->SetParentWindow(before);
        return answer;
    }

    // One event of SDL's that is this window's.
    void Take(const SDL_Event& event) {
        // Redraws happen at once; input goes through Queue and is lost while the window is
        // disabled, a click on the close button included.
        switch (event.type) {
            case SDL_WINDOWEVENT:
                switch (event.window.event) {
                    case SDL_WINDOWEVENT_CLOSE: Queue(DialogInput::Close()); break;
                    case SDL_WINDOWEVENT_EXPOSED:
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_SHOWN:
                    case SDL_WINDOWEVENT_SIZE_CHANGED: Redraw(); break;
                    default: break;
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (event.button.button != SDL_BUTTON_LEFT) break;
                Queue(event.type == SDL_MOUSEBUTTONDOWN ? DialogInput::MouseDown(event.button.x, event.button.y)
                                                        : DialogInput::MouseUp(event.button.x, event.button.y));
                break;
            case SDL_MOUSEMOTION:
                // Kept before Queue decides, so that the place is right for the wheel even after
                // moves over a disabled window.
                pointer_x_ = event.motion.x;
                pointer_y_ = event.motion.y;
                Queue(DialogInput::MouseMove(event.motion.x, event.motion.y));
                break;
            case SDL_MOUSEWHEEL: {
                // A flipped wheel reports the opposite sign, so -2 becomes 2 there. Purely
                // sideways turns have y at 0 and give no input.
                const int32_t notches =
                    event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
                if (notches != 0) Queue(DialogInput::Wheel(notches, pointer_x_, pointer_y_));
                break;
            }
            case SDL_KEYDOWN:
                Queue(DialogInput::Key(KeyOf(event.key.keysym.sym), (event.key.keysym.mod & KMOD_SHIFT) != 0));
                break;
            case SDL_TEXTINPUT:
                Queue(DialogInput::Text(event.text.text));
                break;
            default:
                break;
        }
    }

private:
    void Queue(DialogInput input) {
        // A disabled window drops what the user does to it.
        if (enabled_) input_.push_back(std::move(input));
    }

    SdlDialogSystem& system_;
    SDL_Window* window_;
    SDL_Renderer* renderer_;
    uint32_t id_;
    SDL_Texture* texture_ = nullptr;
    int32_t texture_width_ = 0;
    int32_t texture_height_ = 0;
    bool enabled_ = true;
    int32_t pointer_x_ = 0;  // where the pointer last was over the window
    int32_t pointer_y_ = 0;
    std::deque<DialogInput> input_;
};

std::unique_ptr<SdlDialogSystem> SdlDialogSystem::Open(std::string* why_not) {
    // The launcher ends by its own dialogs, never because a window closed.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // A click on a window that has not the focus presses what it hits.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // SDL counts the starts of a subsystem; this one is matched by the quit in the destructor, and
    // a failed start needs none.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        if (why_not != nullptr) *why_not = SDL_GetError();
        return nullptr;
    }
    return std::unique_ptr<SdlDialogSystem>(new SdlDialogSystem());
}

// Runs with video already started, as SdlEventWait picks its way of waiting by the current driver.
// Without text input started, typed characters may not arrive as SDL_TEXTINPUT events.
SdlDialogSystem::SdlDialogSystem() : event_wait_(std::make_unique<SdlEventWait>()) { SDL_StartTextInput(); }

SdlDialogSystem::~SdlDialogSystem() {
    SDL_StopTextInput();
    // The default cursor goes in first, so that neither of ours is in use when freed.
    if (wait_cursor_ != nullptr || arrow_cursor_ != nullptr) SDL_SetCursor(SDL_GetDefaultCursor());
    if (wait_cursor_ != nullptr) SDL_FreeCursor(wait_cursor_);
    if (arrow_cursor_ != nullptr) SDL_FreeCursor(arrow_cursor_);
    // A member would otherwise be destroyed after this body, when video has already stopped; its
    // destructor may still have an event watch to remove.
    event_wait_.reset();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::unique_ptr<DialogWindow> SdlDialogSystem::OpenWindow(std::string_view caption, int32_t width, int32_t height) {
    SDL_Window* window = SDL_CreateWindow(std::string(caption).c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          std::max(width, 1), std::max(height, 1), SDL_WINDOW_HIDDEN);
    if (window == nullptr) return nullptr;
    // SDL's own choice of renderer comes first, then the software one; with neither, the window is
    // destroyed here, as no SdlDialogWindow owns it yet.
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
    if (renderer == nullptr) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (renderer == nullptr) {
        SDL_DestroyWindow(window);
        return nullptr;
    }
    return std::make_unique<SdlDialogWindow>(*this, window, renderer);
}

DesktopGeometry SdlDialogSystem::Desktop() const {
    SDL_Rect screen{0, 0, 0, 0};
    SDL_Rect usable{0, 0, 0, 0};
    SDL_GetDisplayBounds(0, &screen);
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = SDL_Rect{0, 0, 0, 0};
    return DesktopGeometry{PixelRect{screen.x, screen.y, screen.w, screen.h},
                           PixelRect{usable.x, usable.y, usable.w, usable.h}};
}

// Empties SDL's queue. In the switch, continue goes to the next event, while break leads on to the
// window lookup.
void SdlDialogSystem::Pump() {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        uint32_t window_id = 0;
        switch (event.type) {
            case SDL_QUIT:
            case SDL_APP_TERMINATING:
                quit_requested_ = true;
                continue;
            case SDL_WINDOWEVENT: window_id = event.window.windowID; break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: window_id = event.button.windowID; break;
            case SDL_MOUSEMOTION: window_id = event.motion.windowID; break;
            case SDL_MOUSEWHEEL: window_id = event.wheel.windowID; break;
            case SDL_KEYDOWN: window_id = event.key.windowID; break;
            case SDL_TEXTINPUT: window_id = event.text.windowID; break;
            default: continue;
        }
        const auto window = windows_.find(window_id);
        // A window destroyed with events still in the queue is no longer in the map, and those
        // events are dropped.
        if (window != windows_.end()) window->second->Take(event);
    }
}

void SdlDialogSystem::Wait(std::vector<pollfd>& descriptors, uint32_t timeout_ms) {
    // Returns at once when a descriptor is ready or an event waits. Descriptors are only looked at
    // before and after the sleep, so one that becomes ready meanwhile is noticed when an event or
    // the timeout ends it.
    PollDescriptors(descriptors, 0);
    for (const pollfd& descriptor : descriptors) {
        if (descriptor.revents != 0) return;
    }
    // What the host holds must enter the queue before the check, and it stays there for Pump.
    SDL_PumpEvents();
    if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_TRUE) return;
    event_wait_->Wait(timeout_ms);
    PollDescriptors(descriptors, 0);
}

// Reading clears the request: several quits before one call are reported once.
bool SdlDialogSystem::TakeQuitRequest() {
    const bool asked = quit_requested_;
    quit_requested_ = false;
    return asked;
}

void SdlDialogSystem::SetWaitCursor(bool waiting) {
    // A reference to the member, so that the cursor made below is kept for next time and freed by
    // the destructor. If SDL cannot make it, the shown cursor stays and the next call tries again.
    SDL_Cursor*& cursor = waiting ? wait_cursor_ : arrow_cursor_;
    if (cursor == nullptr) cursor = SDL_CreateSystemCursor(waiting ? SDL_SYSTEM_CURSOR_WAIT : SDL_SYSTEM_CURSOR_ARROW);
    if (cursor != nullptr) SDL_SetCursor(cursor);
}

}  // namespace vardo::platform
