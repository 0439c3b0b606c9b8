#include "engine/devices/display/screen_transitions.h"

#include <algorithm>
#include <cmath>

#include "engine/devices/display/device_region.h"
#include "engine/devices/display/display.h"
#include "engine/devices/display/display_stage.h"
#include "engine/runtime/core/numeric.h"
#include "engine/runtime/streams/audio_pump.h"
#include "platform/stage_geometry.h"

namespace vardo {

namespace {

constexpr int32_t kWidth = platform::kStageWidth;
constexpr int32_t kHeight = platform::kStageHeight;
constexpr Rect kStage(0, 0, kWidth, kHeight);

// Transition modes.
constexpr int32_t kFromColour = 1;
constexpr int32_t kIntoColour = 2;

// Halves away from zero.
int32_t Nearest(double value) { return SaturatingToInt(std::round(value)); }

bool IsHorizontal(int32_t id) {
    return id == 311 || id == 312 || id == 315 || id == 316 || id == 319 || id == 320 || id == 323 || id == 324;
}

class TransitionRun {
public:
    explicit TransitionRun(Display& display)
        : display_(display), parameters_(display.TransitionParameters()), duration_(Duration()) {}

    void Run() {
        // The sound must last through the blocking animation.
        PumpAudio(static_cast<uint32_t>(std::clamp(duration_ * 1000.0, 0.0, 4294967295.0)));
        if (parameters_.mode == kFromColour) display_.FillRect(kStage, parameters_.colour);
        const int32_t id = parameters_.id;
        if (id <= 314) {
            RunPush(id);
        } else if (id <= 326) {
            RunReveal(id);
        } else {
            RunIris(id);
        }
        Finish();
    }

private:
    // The transition's time: at most the maximum fade time, 1 s when
    // negative, none when it is no number at all (it would never end).
    double Duration() const {
        double duration = parameters_.duration;
        const double longest = display_.MaximumFadeTime();
        if (duration > longest) duration = longest;
        if (duration < 0.0) duration = 1.0;
        return std::isfinite(duration) ? duration : 0.0;
    }

    // How far the transition is at a time after its start, 0 to 1; without
    // a duration it is done at the first step.
    double Progress(double elapsed) const { return duration_ > 0.0 ? std::min(elapsed / duration_, 1.0) : 1.0; }

    // The picture's area to the screen's, or the colour there in mode 2.
    void Show(const Rect& source, const Rect& target) {
        if (target.IsEmpty()) return;
        if (parameters_.mode == kIntoColour) {
            display_.FillRect(target, parameters_.colour);
        } else {
            display_.BlitToScreen(source, target, nullptr);
        }
    }
    void Show(const Rect& area) { Show(area, area); }
    void ShowRegion(const DeviceRegion& region) {
        if (region.IsEmpty()) return;
        if (parameters_.mode == kIntoColour) {
            display_.FillRegion(region, parameters_.colour);
        } else {
            display_.BlitToScreen(kStage, kStage, &region);
        }
    }
    // Each step is shown, and the sound fed while the loop is held.
    void EndStep() {
        PumpAudio();
        display_.PresentStep();
    }

    // Wipes, covers and splits: each step shows the whole area revealed so
    // far, sized by the time elapsed.
    void RunReveal(int32_t id) {
        const int32_t total = IsHorizontal(id) ? kWidth : kHeight;
        const bool split = id >= 323;
        const double start = Display::Now();
        const double end = start + duration_;
        double previous = start;
        // Steps follow the time; only while the clock stands still does each
        // step reveal a pixel (a pair in a split) more, so that it still ends.
        const int32_t least = split ? 2 : 1;
        int32_t revealed = 0;
        bool clock_stood = false;
        for (;;) {
            const double f = Progress(previous - start);
            const int32_t by_time = split ? 2 * Nearest(f * total * 0.5) : Nearest(f * total);
            revealed = std::max(by_time, clock_stood ? revealed + least : revealed);
            ShowRevealed(id, split ? revealed / 2 : revealed);
            EndStep();
            const double now = Display::Now();
            clock_stood = now <= previous;
            previous = now;
            if (revealed >= total || previous >= end) return;
        }
    }

    void ShowRevealed(int32_t id, int32_t u) {
        constexpr int32_t w = kWidth;
        constexpr int32_t h = kHeight;
        switch (id) {
            case 315: Show(Rect(w - u, 0, u, h)); break;
            case 316: Show(Rect(0, 0, u, h)); break;
            case 317: Show(Rect(0, h - u, w, u)); break;
            case 318: Show(Rect(0, 0, w, u)); break;
            case 319: Show(Rect(0, 0, u, h), Rect(w - u, 0, u, h)); break;
            case 320: Show(Rect(w - u, 0, u, h), Rect(0, 0, u, h)); break;
            case 321: Show(Rect(0, 0, w, u), Rect(0, h - u, w, u)); break;
            case 322: Show(Rect(0, h - u, w, u), Rect(0, 0, w, u)); break;
            // Splits: u is the half-band.
            case 323: Show(Rect(w / 2 - u, 0, 2 * u, h)); break;
            case 324:
                Show(Rect(w - u, 0, u, h));
                Show(Rect(0, 0, u, h));
                break;
            case 325: Show(Rect(0, h / 2 - u, w, 2 * u)); break;
            case 326:
                Show(Rect(0, h - u, w, u));
                Show(Rect(0, 0, w, u));
                break;
            default: break;
        }
    }

    // Pushes: each step moves the screen by as much as the time the step
    // before took, at least one pixel, and the picture enters behind it.
    void RunPush(int32_t id) {
        const int32_t total = IsHorizontal(id) ? kWidth : kHeight;
        const double start = Display::Now();
        double last_step = 0.0;
        int32_t shown = 0;
        for (;;) {
            int32_t step = duration_ > 0.0 ? Nearest(total * std::min(last_step / duration_, 1.0)) : total;
            step = std::clamp(step, 1, total - shown);
            const double step_start = Display::Now();
            PushStep(id, shown, step);
            shown += step;
            EndStep();
            const double step_end = Display::Now();
            last_step = step_end - step_start;
            // Another step of this size would reach the end.
            if (shown + step >= total) return;
            if (step_end - start >= duration_) {
                // Out of time: the rest of the picture comes in at once.
                PushStep(id, shown, total - shown);
                EndStep();
                return;
            }
        }
    }

    // The screen moves by d and the picture's next d columns or rows, after
    // the s already shown, enter at the edge left open.
    void PushStep(int32_t id, int32_t s, int32_t d) {
        constexpr int32_t w = kWidth;
        constexpr int32_t h = kHeight;
        switch (id) {
            case 311:
                display_.ScrollScreen(kStage, -d, 0);
                Show(Rect(s, 0, d, h), Rect(w - d, 0, d, h));
                break;
            case 312:
                display_.ScrollScreen(kStage, d, 0);
                Show(Rect(w - s - d, 0, d, h), Rect(0, 0, d, h));
                break;
            case 313:
                display_.ScrollScreen(kStage, 0, -d);
                Show(Rect(0, s, w, d), Rect(0, h - d, w, d));
                break;
            case 314:
                display_.ScrollScreen(kStage, 0, d);
                Show(Rect(0, h - s - d, w, d), Rect(0, 0, w, d));
                break;
            default: break;
        }
    }

    // Irises: a circle shrinks from the middle of the screen onto the centre
    // point (327, showing the ring it leaves), or grows from the centre
    // point toward the middle (328, showing the circle).
    void RunIris(int32_t id) {
        const Point middle(kWidth / 2, kHeight / 2);
        const auto largest = static_cast<int32_t>(std::sqrt(double(middle.x) * middle.x + double(middle.y) * middle.y));
        const Point centre = parameters_.centre;
        DeviceRegion previous = Circle(middle, largest);
        const double start = Display::Now();
        const double end = start + duration_;
        double time = start;
        // Steps follow the time; only while the clock stands still does each
        // step grow by a pixel of radius, so that it still ends.
        double f = 0.0;
        bool clock_stood = false;
        do {
            f = std::max(Progress(time - start), clock_stood ? std::min(f + 1.0 / largest, 1.0) : f);
            const double towards = id == 327 ? f : 1.0 - f;
            const Point at(SaturatingToInt(middle.x - (middle.x - double(centre.x)) * towards),
                           SaturatingToInt(middle.y - (middle.y - double(centre.y)) * towards));
            if (id == 327) {
                DeviceRegion circle = Circle(at, Nearest((1.0 - f) * largest));
                ShowRegion(DeviceRegion::Difference(previous, circle));
                previous = std::move(circle);
            } else {
                ShowRegion(Circle(at, Nearest(f * largest)));
            }
            EndStep();
            const double now = Display::Now();
            clock_stood = now <= time;
            time = now;
        } while (time < end && f < 1.0);
    }

    static DeviceRegion Circle(Point centre, int32_t radius) {
        return DeviceRegion::OfEllipse(Rect(WrappingDifference(centre.x, radius), WrappingDifference(centre.y, radius),
                                            WrappingSum(radius, radius), WrappingSum(radius, radius)));
    }

    // The screen ends on the whole new picture, or in the colour.
    void Finish() {
        if (parameters_.mode == kIntoColour) {
            display_.FillRect(kStage, parameters_.colour);
            display_.SetBlanked(true, parameters_.colour);
            display_.FillFromEntry(parameters_.colour, 1, 253);
        } else {
            display_.BlitToScreen(kStage, kStage, nullptr);
        }
        display_.PresentStep();
    }

    Display& display_;
    const Display::Transition parameters_;
    const double duration_;
};

}  // namespace

void RunScreenTransition(Display& display) {
    if (DisplayStage* stage = display.Stage()) stage->ClearDirty();
    const Display::Transition& transition = display.TransitionParameters();
    display.SetBlanked(transition.mode == kIntoColour, transition.mode == kIntoColour ? transition.colour : 0);
    if (transition.id < Display::kFirstTransitionMethod || transition.id > Display::kLastTransitionMethod) {
        display.Present();
        return;
    }
    TransitionRun(display).Run();
}

}  // namespace vardo
