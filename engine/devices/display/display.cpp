#include "engine/devices/display/display.h"

#include <cmath>

#include "engine/devices/display/display_stage.h"
#include "engine/runtime/core/numeric.h"
#include "engine/runtime/io/typed_stream.h"
#include "engine/runtime/shell/system_services.h"
#include "engine/runtime/title/title_dictionary.h"
#include "platform/clock.h"

namespace vardo {

namespace {

Display* the_display = nullptr;
bool device_ready = false;

// Transition modes from their ptoks: 330 and 331 start from the colour, 332
// and 333 end in it.
int32_t TransitionModeOf(uint16_t token) {
    if (token == 330 || token == 331) return 1;
    if (token == 332 || token == 333) return 2;
    return 0;
}

}  // namespace

Display::Display() {
    the_display = this;
    if (TitleDictionary* dictionary = TitleDictionary::Instance()) dictionary->AddDeclarationHandler(this);
}

Display::~Display() {
    if (TitleDictionary* dictionary = TitleDictionary::Instance()) dictionary->RemoveDeclarationHandler(this);
    if (the_display == this) the_display = nullptr;
}

Display* Display::Instance() { return the_display; }

bool Display::DeviceReady() { return device_ready && the_display != nullptr; }

void Display::SetDeviceReady(bool ready) { device_ready = ready; }

double Display::Now() {
    if (SystemServices* services = SystemServices::Instance()) return services->CurrentTime();
    return platform::SystemClock().NowSeconds();
}

int Display::ReadDeclaration(DataReader& reader, uint16_t tag) {
    switch (tag) {
        case kRedrawDirtyTag:
            if (stage_ != nullptr) stage_->RedrawDirty();
            return 0;
        case kRedrawAllTag:
            if (stage_ != nullptr) stage_->RedrawAll();
            return 0;
        case kRunMethodTag: {
            // The count comes from the data: the values are read one by one
            // and nothing is sized by it. A call cut short by damaged data
            // does not run.
            int16_t count = 0;
            reader.ReadInt16(count);
            MethodCall call;
            for (int16_t i = 0; i < count && !reader.HasError(); ++i) {
                ScriptValue value;
                ReadScriptValue(reader, value);
                if (!reader.HasError()) call.push_back(std::move(value));
            }
            if (!reader.HasError() && !call.empty()) CallMethod(static_cast<uint16_t>(call.size()), call.data());
            return 0;
        }
        case kMaximumFadeTimeTag: {
            Time limit;
            reader.ReadTime(limit);
            // A limit that is no number would bound no fade: it is refused.
            if (!reader.HasError() && !std::isnan(limit.seconds)) maximum_fade_time_ = limit.seconds;
            return 0;
        }
        case kTargetPaletteTag: {
            PaletteBytes palette;
            if (reader.Stream().Read(palette.data(), static_cast<uint32_t>(palette.size()))) target_ = palette;
            return 0;
        }
        default:
            return 1;
    }
}

void Display::CallMethod(uint16_t count, const ScriptValue* values) {
    if (count == 0) return;
    const uint16_t id = values[0].GetPtok();
    if (id < kFirstPaletteMethod || id > kLastTransitionMethod) return;
    if (id <= kLastPaletteMethod) {
        RunPaletteMethod(id, count - 1, values + 1);
        // A palette call made now replaces one waiting for the end of the frame.
        DiscardQueuedPaletteCall();
    } else {
        RunTransitionCall(id, count - 1, values + 1);
        DiscardQueuedTransitionCall();
    }
}

void Display::RunTransitionCall(uint16_t id, uint16_t count, const ScriptValue* arguments) {
    ResetTransition();
    SetTransitionId(id);
    SetTransitionDuration(count >= 1 ? arguments[0].GetTime().seconds : kDefaultDuration);
    SetTransitionMode(count >= 2 ? TransitionModeOf(arguments[1].GetPtok()) : 0);
    SetTransitionColour(count >= 3 ? static_cast<uint8_t>(SaturatingToInt(arguments[2].GetFloat()))
                                   : kDefaultTransitionColour);
    Point centre = kDefaultTransitionCentre;
    if (count >= 4) centre.x = SaturatingToInt(arguments[3].GetFloat());
    if (count >= 5) centre.y = SaturatingToInt(arguments[4].GetFloat());
    SetTransitionCentre(centre);
    RunTransition();
}

void Display::QueueMethodCall(uint16_t count, const ScriptValue* values) {
    if (count == 0) return;
    const uint16_t id = values[0].GetPtok();
    // An id that CallMethod ignores is not kept: as a transition it would
    // hold back the frame's copy and then never present it.
    if (id < kFirstPaletteMethod || id > kLastTransitionMethod) return;
    MethodCall call(values, values + count);
    if (id > kLastPaletteMethod) {
        DiscardQueuedTransitionCall();
        queued_transition_ = std::move(call);
        // Set at once, so that EndFrame leaves the frame to the transition.
        SetTransitionId(id);
    } else {
        queued_palette_ = std::move(call);
    }
}

void Display::DiscardQueuedTransitionCall() {
    queued_transition_.clear();
    ResetTransition();
}

void Display::RunQueuedCalls() {
    // Each call is taken out of its queue before it runs.
    if (!queued_palette_.empty()) {
        const MethodCall call = std::move(queued_palette_);
        queued_palette_.clear();
        CallMethod(static_cast<uint16_t>(call.size()), call.data());
    }
    if (!queued_transition_.empty()) {
        const MethodCall call = std::move(queued_transition_);
        queued_transition_.clear();
        CallMethod(static_cast<uint16_t>(call.size()), call.data());
    }
}

void Display::BeginFrame() {
    Bitmap* frame = FrameBitmap();
    if (frame == nullptr) {
        context_.SetDepth(0);
        return;
    }
    context_.SetTarget(frame);
    context_.DropClipsIfResized();
}

void Display::EndFrame() {
    if (context_.Target() != nullptr && context_.Target() == FrameBitmap()) {
        context_.SetTarget(nullptr);
        context_.SetDepth(0);
    }
    RunQueuedCalls();
}

void Display::SetGamma(double red, double green, double blue) {
    gamma_.SetExponents(red, green, blue);
    SetDeviceEntries(gamma_.Apply(current_), 0, kPaletteEntries);
}

void Display::GetGamma(double& red, double& green, double& blue) const { gamma_.Exponents(red, green, blue); }

void Display::DefaultGamma(double& red, double& green, double& blue) const { red = green = blue = 1.0; }

void Display::ReapplyPalette() { SetDeviceEntries(gamma_.Apply(current_), kFirstTitleEntry, kTitleEntryCount); }

}  // namespace vardo
