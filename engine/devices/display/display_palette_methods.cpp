// The display's palette methods, script methods 300 to 310: fades toward
// black, a colour, the target palette or a palette actor's colours, immediate
// sets, blends by a fraction and the rotation of a range.
#include <algorithm>
#include <cmath>

#include "engine/devices/display/display.h"
#include "engine/devices/display/palette_colours.h"
#include "engine/runtime/core/numeric.h"
#include "engine/runtime/streams/audio_pump.h"
#include "engine/runtime/title/actor.h"
#include "engine/runtime/title/title_dictionary.h"

namespace vardo {

namespace {

// A number of a call as a palette byte: truncated, its low 8 bits.
uint8_t ByteOf(const ScriptValue& value) { return static_cast<uint8_t>(SaturatingToInt(value.GetFloat())); }

// A range argument: the low 16 bits of the truncated number, unsigned.
uint16_t RangeArgument(const ScriptValue& value) { return static_cast<uint16_t>(SaturatingToInt(value.GetFloat())); }

PaletteBytes FilledWith(platform::DeviceColour colour) {
    PaletteBytes palette;
    for (int entry = 0; entry < kPaletteEntries; ++entry) {
        palette[3 * entry] = colour.red;
        palette[3 * entry + 1] = colour.green;
        palette[3 * entry + 2] = colour.blue;
    }
    return palette;
}

// The colours of the palette actor of an id, when there is one of that type.
bool PaletteActorColours(uint16_t actor_id, PaletteBytes& colours) {
    TitleDictionary* dictionary = TitleDictionary::Instance();
    Actor* actor = dictionary != nullptr ? dictionary->GetActor(actor_id) : nullptr;
    if (actor == nullptr || actor->TypeId() != kPaletteActorType) return false;
    const auto* source = dynamic_cast<const PaletteColours*>(actor);
    if (source == nullptr) return false;
    source->CopyColors(colours);
    return true;
}

// One byte a fraction k/1024 of the way from `from` to `toward`, truncated
// toward zero and cut to 0..255.
uint8_t Between(uint8_t from, uint8_t toward, int64_t k) {
    const int64_t value = from + (int64_t{toward} - from) * k / 1024;
    return static_cast<uint8_t>(std::clamp<int64_t>(value < 1 ? 0 : value, 0, 255));
}

// The arguments of a palette method: the leading group, then optional
// groups each taken whole when the call has enough arguments.
class Arguments {
public:
    Arguments(uint16_t count, const ScriptValue* values) : count_(count), values_(values) {}

    bool Has(uint16_t n) const { return count_ >= n; }
    const ScriptValue& At(uint16_t i) const { return values_[i]; }

    double DurationAt(uint16_t i) const { return Has(i + 1) ? At(i).GetTime().seconds : Display::kDefaultDuration; }
    // The range from arguments i and i + 1; the title's entries without them.
    void RangeAt(uint16_t i, uint16_t& first, uint16_t& count) const {
        first = kFirstTitleEntry;
        count = kTitleEntryCount;
        if (!Has(i + 2)) return;
        first = RangeArgument(At(i));
        count = RangeArgument(At(i + 1));
    }
    platform::DeviceColour ColourAt(uint16_t i) const { return {ByteOf(At(i)), ByteOf(At(i + 1)), ByteOf(At(i + 2))}; }

private:
    uint16_t count_;
    const ScriptValue* values_;
};

}  // namespace

void Display::RunPaletteMethod(uint16_t id, uint16_t count, const ScriptValue* values) {
    const Arguments args(count, values);
    uint16_t first = 0;
    uint16_t range = 0;
    PaletteBytes colours;
    switch (id) {
        case 300:
            args.RangeAt(1, first, range);
            FadeTo(args.DurationAt(0), FilledWith(kSystemBlack), first, range);
            break;
        case 301:
            args.RangeAt(1, first, range);
            FadeTo(args.DurationAt(0), target_, first, range);
            break;
        case 302:
            args.RangeAt(0, first, range);
            SetNow(target_, first, range);
            break;
        case 303:
            args.RangeAt(0, first, range);
            FillNow(kSystemBlack, first, range);
            break;
        case 304:
            if (!args.Has(3)) return;
            args.RangeAt(4, first, range);
            FadeTo(args.DurationAt(3), FilledWith(args.ColourAt(0)), first, range);
            break;
        case 305:
            if (!args.Has(3)) return;
            args.RangeAt(3, first, range);
            FillNow(args.ColourAt(0), first, range);
            break;
        case 306: {
            if (!args.Has(1)) return;
            const platform::DeviceColour colour = args.Has(4) ? args.ColourAt(1) : kSystemBlack;
            args.RangeAt(4, first, range);
            Blend(args.At(0).GetFloat(), target_, FilledWith(colour), first, range);
            break;
        }
        case 307:
            if (!args.Has(1) || !PaletteActorColours(args.At(0).GetActorId(), colours)) return;
            args.RangeAt(2, first, range);
            FadeTo(args.DurationAt(1), colours, first, range);
            break;
        case 308:
            if (!args.Has(1) || !PaletteActorColours(args.At(0).GetActorId(), colours)) return;
            args.RangeAt(1, first, range);
            SetAnimated(colours, first, range);
            break;
        case 309:
            if (!args.Has(2) || !PaletteActorColours(args.At(1).GetActorId(), colours)) return;
            args.RangeAt(2, first, range);
            Blend(args.At(0).GetFloat(), target_, colours, first, range);
            break;
        case 310:
            if (!args.Has(3)) return;
            RotateRange(RangeArgument(args.At(0)), RangeArgument(args.At(1)), SaturatingToInt(args.At(2).GetFloat()));
            break;
        default:
            break;
    }
}

void Display::FadeTo(double duration, const PaletteBytes& destination, uint16_t first, uint16_t count) {
    const PaletteBytes goal = gamma_.Apply(destination);
    const PaletteBytes start = ReadDevicePalette();
    PaletteBytes working = start;
    const PaletteRange range = ClampPaletteRange(first, count);
    if (duration > maximum_fade_time_) duration = maximum_fade_time_;
    // A time that is not finite (an endless limit from the title's data)
    // would never end the fade: none is taken as no time.
    if (!std::isfinite(duration)) duration = 0.0;

    const double start_time = Now();
    const double end_time = start_time + duration;
    bool stepped = false;
    for (double now = start_time; now < end_time; now = Now()) {
        stepped = true;
        const int64_t k = std::min<int64_t>(SaturatingToInt((now - start_time) / duration * 1024.0), 1024);
        for (int i = 3 * range.first; i < 3 * range.End(); ++i) working[i] = Between(start[i], goal[i], k);
        if (AnimateDeviceEntries(working, range.first, range.count) != 0) break;
        // The fade holds the main loop: the sound is refilled at every step.
        PumpAudio();
        PresentStep();
    }
    SetNow(destination, first, count);
    // The last step of a blocking fade shows its destination.
    if (stepped) PresentStep();
}

int Display::SetNow(const PaletteBytes& palette, uint16_t first, uint16_t count) {
    const PaletteRange range = ClampPaletteRange(first, count);
    std::copy(palette.begin() + 3 * range.first, palette.begin() + 3 * range.End(), current_.begin() + 3 * range.first);
    SetDeviceEntries(gamma_.Apply(current_), range.first, range.count);
    return 0;
}

int Display::SetAnimated(const PaletteBytes& palette, uint16_t first, uint16_t count) {
    const PaletteRange range = ClampPaletteRange(first, count);
    std::copy(palette.begin() + 3 * range.first, palette.begin() + 3 * range.End(), current_.begin() + 3 * range.first);
    return AnimateDeviceEntries(gamma_.Apply(current_), range.first, range.count);
}

int Display::Blend(double fraction, const PaletteBytes& from, const PaletteBytes& toward, uint16_t first,
                   uint16_t count) {
    const int64_t k = std::min<int64_t>(SaturatingToInt(fraction * 1024.0), 1024);
    const PaletteRange range = ClampPaletteRange(first, count);
    PaletteBytes blended{};
    for (int i = 3 * range.first; i < 3 * range.End(); ++i) blended[i] = Between(from[i], toward[i], k);
    return SetAnimated(blended, first, count);
}

int Display::FillNow(platform::DeviceColour colour, uint16_t first, uint16_t count) {
    const PaletteRange range = ClampPaletteRange(first, count);
    PaletteBytes filled = current_;
    const PaletteBytes colours = FilledWith(colour);
    std::copy(colours.begin() + 3 * range.first, colours.begin() + 3 * range.End(), filled.begin() + 3 * range.first);
    return SetNow(filled, first, count);
}

int Display::FillFromEntry(uint8_t index, uint16_t first, uint16_t count) {
    return FillNow(EntryOf(current_, index), first, count);
}

int Display::RotateRange(uint16_t first, uint16_t count, int32_t shift) {
    const PaletteBytes source = current_;
    PaletteBytes rotated{};
    const PaletteRange range = ClampPaletteRange(first, count);
    for (int i = range.first; i < range.End(); ++i) {
        // The new place as a signed 16-bit value, wrapped into the range.
        const int32_t j = static_cast<int16_t>(static_cast<uint16_t>(int64_t{i} + shift));
        int32_t offset = (j - range.first) % range.count;
        if (offset < 0) offset += range.count;
        const int32_t to = range.first + offset;
        std::copy_n(source.begin() + 3 * i, 3, rotated.begin() + 3 * to);
    }
    return SetAnimated(rotated, first, count);
}

}  // namespace vardo
