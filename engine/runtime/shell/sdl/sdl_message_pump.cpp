/*
 * Carries SDL's events into the engine, with Deliver as the common way in for both the ordinary
 * pass and the modal loop. PumpMessages hands over events until the engine has something new to
 * work on, while RunModalLoop keeps delivering for as long as the modal state lasts. Session-end
 * notices, raise requests and source messages are polled beside SDL's queue. The event loop is
 * looked up at each use, since it may not exist yet or any more.
 */
#include "engine/runtime/shell/sdl/sdl_message_pump.h"

#include <SDL.h>

#include <cmath>

#include "engine/runtime/events/clock.h"
#include "engine/runtime/events/events.h"
#include "engine/runtime/shell/platform_services.h"
#include "platform/sdl/sdl_stage_screen.h"
#include "platform/sdl/sdl_wave_out.h"
#include "platform/single_instance.h"

namespace vardo {
namespace {

void RequestQuit() {
    if (EventLoop* loop = EventLoop::Instance()) loop->RequestQuit();
}

// The character a key stands for without a modifier, as the title's key
// releases report it; 0 for none.
uint8_t KeyCharacter(SDL_Keycode code) {
    // SDL letter codes are the small letters even with Shift held, and they are reported as
    // capitals: SDLK_c gives 'A' + 2, which is 'C'.
    if (code >= SDLK_a && code <= SDLK_z) return static_cast<uint8_t>('A' + (code - SDLK_a));
    // SDL's keypad codes lie far above the ASCII range, so the range test further down would miss
    // them. Num Lock is not looked at: keypad 4 is '4' either way.
    switch (code) {
        case SDLK_BACKSPACE: return 8;
        case SDLK_TAB: return 9;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return 13;
        case SDLK_ESCAPE: return 27;
        case SDLK_KP_0: return '0';
        case SDLK_KP_1: return '1';
        case SDLK_KP_2: return '2';
        case SDLK_KP_3: return '3';
        case SDLK_KP_4: return '4';
        case SDLK_KP_5: return '5';
        case SDLK_KP_6: return '6';
        case SDLK_KP_7: return '7';
        case SDLK_KP_8: return '8';
        case SDLK_KP_9: return '9';
        case SDLK_KP_MULTIPLY: return '*';
        case SDLK_KP_PLUS: return '+';
        case SDLK_KP_MINUS: return '-';
        case SDLK_KP_PERIOD: return '.';
        case SDLK_KP_DIVIDE: return '/';
        default: break;
    }
    // Digits, space and the punctuation keys: the character on the key.
    if (code >= 32 && code < 127) return static_cast<uint8_t>(code);
    // Function keys and other keys without a character end here, and so does Delete, whose code
    // 127 is just past the range.
    return 0;
}

uint16_t ArrowCode(SDL_Keycode code) {
    switch (code) {
        case SDLK_LEFT: return kKeyLeftArrow;
        case SDLK_RIGHT: return kKeyRightArrow;
        case SDLK_UP: return kKeyUpArrow;
        case SDLK_DOWN: return kKeyDownArrow;
        default: return 0;
    }
}

}  // namespace

// A key is either an arrow or a character: an arrow code other than 0 forces the character to 0.
// Control counts only without Alt, because some systems report AltGr as Ctrl with Alt, and that is
// used for typing characters.
StageKey StageKeyOf(int32_t sdl_keycode, uint16_t sdl_modifiers, bool repeat) {
    StageKey key;
    key.arrow = ArrowCode(sdl_keycode);
    key.character = key.arrow != 0 ? 0 : KeyCharacter(sdl_keycode);
    key.control = (sdl_modifiers & KMOD_CTRL) != 0 && (sdl_modifiers & KMOD_ALT) == 0;
    key.repeat = repeat;
    return key;
}

SdlMessagePump::SdlMessagePump(platform::SdlStageScreen& screen, StageInput& input, PlatformServices& services,
                               platform::InstanceLock* instance_lock, Options options)
    : screen_(screen),
      input_(input),
      services_(services),
      instance_lock_(instance_lock),
      options_(options),
      window_id_(screen.WindowId()) {
    // TextTyped is fed by SDL_TEXTINPUT events, which SDL sends only while text input is started.
    SDL_StartTextInput();
}

SdlMessagePump::~SdlMessagePump() { SDL_StopTextInput(); }

int SdlMessagePump::IsMessagePending() {
    EndSessionWhenSignalled();
    AnswerRaiseRequests();
    if (IsSourceMessageWaiting()) return 1;
    // SDL_HasEvents looks only at what is already queued, so the system's events are gathered
    // first.
    SDL_PumpEvents();
    return SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_TRUE ? 1 : 0;
}

void SdlMessagePump::PumpMessages() {
    services_.Services().ApplyCursor();
    const EventLoop* loop = EventLoop::Instance();
    // The count tells whether a delivered event reached the engine. With 7 posted before, an event
    // that posts nothing leaves 7 and the next one is taken; once the count is 8, the loop ends
    // and the engine gets its turn. Without an event loop the queue is simply emptied.
    const uint32_t posted_before = loop != nullptr ? loop->PostedCount() : 0;
    SDL_Event event;
    while (loop == nullptr || loop->PostedCount() == posted_before) {
        if (DeliverSourceMessage()) continue;
        if (SDL_PollEvent(&event) == 0) return;
        Deliver(event);
    }
}

void SdlMessagePump::RunModalLoop() {
    // Set on entry, so an EndModalLoop call made before this point has no effect on this run.
    modal_loop_flag_ = 1;
    SDL_Event event;
    while (modal_loop_flag_ == 1) {
        // The modal state can also end through the event loop's own flag, so both flags are tested
        // before each wait.
        const EventLoop* loop = EventLoop::Instance();
        if (loop == nullptr || loop->ModalFlag() == 0) break;
        EndSessionWhenSignalled();
        AnswerRaiseRequests();
        if (DeliverSourceMessage()) continue;
        // The wait is bounded because a session-end notice or a source message need not wake SDL;
        // with an empty queue they are looked at again after modal_wait_ms.
        if (SDL_WaitEventTimeout(&event, static_cast<int>(options_.modal_wait_ms)) != 0) Deliver(event);
    }
    // Leaving through the break finds the flag still 1, and InModalLoop would go on answering
    // true.
    modal_loop_flag_ = 0;
}

void SdlMessagePump::TickClock() {
    if (Clock* clock = Clock::Instance()) clock->Tick();
}

void SdlMessagePump::FrameworkIdle(int32_t) { WaitIfPassWasQuiet(); }

// A wait of 0.0162 seconds is 16.2 ms and becomes 17. `longest` must not be negative, as the
// result is converted to an unsigned number.
void SdlMessagePump::WaitForMessage(Time longest) {
    // Whole milliseconds, rounded up, so that the wait never ends before a timer is due.
    event_wait_.Wait(static_cast<uint32_t>(std::ceil(longest.seconds * 1000.0)));
}

void SdlMessagePump::EndSessionWhenSignalled() {
    if (session_end_.TakeNotice()) EndSession();
}

// The services hear of the end before the quit is requested, while the loop is still running.
void SdlMessagePump::EndSession() {
    services_.SessionEnding();
    RequestQuit();
}

// Taking the requests clears them, so several that came since the last look raise the window once.
void SdlMessagePump::AnswerRaiseRequests() {
    if (instance_lock_ != nullptr && instance_lock_->TakeRaiseRequests() > 0) screen_.Raise();
}

Point SdlMessagePump::StagePosition(int window_x, int window_y) const {
    const platform::StagePoint point = screen_.WindowToStage(window_x, window_y);
    return Point(point.x, point.y);
}

void SdlMessagePump::Deliver(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            RequestQuit();
            break;
        case SDL_APP_TERMINATING:
            EndSession();
            break;
        case SDL_WINDOWEVENT:
            if (event.window.windowID == window_id_) OnWindowEvent(event);
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.windowID == window_id_) input_.PointerMoved(StagePosition(event.motion.x, event.motion.y));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (event.button.windowID != window_id_) break;
            StageMouseButton button;
            // A break in here would leave only the inner switch, so other buttons return from
            // Deliver before `button` is read without a value.
            switch (event.button.button) {
                case SDL_BUTTON_LEFT: button = StageMouseButton::kLeft; break;
                case SDL_BUTTON_MIDDLE: button = StageMouseButton::kMiddle; break;
                case SDL_BUTTON_RIGHT: button = StageMouseButton::kRight; break;
                default: return;  // the title knows three buttons
            }
            const Point position = StagePosition(event.button.x, event.button.y);
            if (event.type == SDL_MOUSEBUTTONDOWN) {
                input_.ButtonPressed(button, event.button.clicks, position);
            } else {
                input_.ButtonReleased(button, position);
            }
            break;
        }
        case SDL_KEYDOWN:
            // SDL's text event has no repeat flag of its own, so the flag of the key press before
            // it is kept for TextTyped.
            last_key_repeat_ = event.key.repeat != 0;
            input_.KeyPressed(StageKeyOf(event.key.keysym.sym, event.key.keysym.mod, last_key_repeat_));
            break;
        case SDL_KEYUP:
            input_.KeyReleased(StageKeyOf(event.key.keysym.sym, event.key.keysym.mod, false));
            break;
        case SDL_TEXTINPUT:
            input_.TextTyped(event.text.text, last_key_repeat_);
            break;
        case SDL_AUDIODEVICEREMOVED:
            // Recording devices are ignored. For a removal, `which` is the device's instance id,
            // not its index.
            if (event.adevice.iscapture == 0) platform::SdlWaveOutSystem::OnAudioDeviceRemoved(event.adevice.which);
            break;
        default:
            break;  // the input method's composition among them: the title takes only finished text
    }
}

void SdlMessagePump::OnWindowEvent(const SDL_Event& event) {
    switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            RequestQuit();
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // Before the engine is up, losing the focus neither pauses nor minimises.
            if (!services_.IsEngineUp()) break;
            services_.Pause();
            // A window over the whole desktop gets out of the way.
            if (options_.full_screen && !input_.IsMinimised()) screen_.Minimise();
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            services_.Resume();
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            // Marked first, so that a focus loss arriving after this does not minimise the window
            // again.
            input_.SetMinimised(true);
            services_.Pause();
            break;
        case SDL_WINDOWEVENT_RESTORED:
        // A minimised window may come back maximised, so both events count as its return.
        case SDL_WINDOWEVENT_MAXIMIZED:
            input_.SetMinimised(false);
            if (services_.IsEngineUp()) services_.Resume();
            PaintStage();
            break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            PaintStage();
            break;
        case SDL_WINDOWEVENT_LEAVE:
            input_.PointerLeftWindow();
            break;
        default:
            break;
    }
}

void SdlMessagePump::PaintStage() {
    // The window shows the display's whole frame again.
    services_.Services().PresentFrame();
    // Drawn at once rather than left to EndPass, which the modal loop does not call: an uncovered
    // window is repainted even while the player is paused.
    screen_.Redraw();
}

void SdlMessagePump::EndPass() { screen_.PresentIfChanged(); }

}  // namespace vardo
