/*
 * Carries out the functions that scripts call by number. FindBuiltin turns the number into a
 * function pointer, and the function gets the result to fill, the argument count and the
 * arguments. Display, stage, volume and language services are fetched on each call and may be
 * absent. Several functions leave the result as it was when a service is absent or the arguments
 * do not fit, so the caller's initial value then stands. The stopwatch functions share two
 * file-level variables.
 */
#include "engine/runtime/title/builtin_functions.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

#include "engine/runtime/title/builtin_services.h"
#include "engine/runtime/events/clock.h"
#include "engine/runtime/script/collection.h"
#include "engine/runtime/script/maze_builtins.h"
#include "engine/runtime/core/numeric.h"
#include "engine/runtime/script/persistent_values.h"
#include "engine/runtime/core/random_generator.h"
#include "engine/runtime/script/script_value.h"
#include "platform/clock.h"

namespace vardo {

namespace {

constexpr uint16_t kConstantToken = 1900;
constexpr double kRedrawBenchmarkSelector = 9999.0;
// Volumes are 0.0 to 1.0 for scripts and 0 to 65535 for the wave volume service.
constexpr double kVolumeScale = 65535.0;

// Kept apart from the start time because 0.0 could itself be a valid clock reading.
bool stopwatch_started = false;
double stopwatch_start = 0.0;

double PlatformSeconds() { return platform::SystemClock().NowSeconds(); }

double Largest() { return static_cast<double>(RandomGenerator::Largest()); }

ScriptValue ListOfThree(double a, double b, double c) {
    Collection list;
    list.AppendCopy(ScriptValue::OfFloat(a));
    list.AppendCopy(ScriptValue::OfFloat(b));
    list.AppendCopy(ScriptValue::OfFloat(c));
    return ScriptValue::OfCollection(list);
}

double VolumeOfWord(int failed, uint16_t word) {
    // A volume that cannot be read counts as full volume, not as silence.
    if (failed != 0) return 1.0;
    const double volume = word / kVolumeScale;
    return volume >= 1.0 ? 1.0 : volume;
}

// NaN fails both comparisons, so it is refused along with values outside the range.
bool IsVolume(double value) { return value >= 0.0 && value <= 1.0; }

// Rounds down: 0.5 gives 32767.5 and so 32767, which reads back slightly below 0.5.
uint16_t VolumeWord(double value) { return SaturatingCast<uint16_t>(std::floor(value * kVolumeScale)); }

}  // namespace

BuiltinFunction FindBuiltin(uint16_t function_id) {
    switch (function_id) {
        case 10: return &BuiltinRandomValue;
        case 11: return &BuiltinTimeOfDay;
        case 12: return &BuiltinDisplayCall;
        case 13: return &BuiltinQueuedDisplayCall;
        case 14: return &BuiltinConstant;
        case 15: return &BuiltinSquareRoot;
        case 16: return &BuiltinRandomExcluding;
        case 17: return &BuiltinEngineTime;
        case 18: return &BuiltinSetGamma;
        case 19: return &BuiltinDefaultGamma;
        case 20: return &BuiltinCurrentGamma;
        case 23: return &BuiltinSetVolume;
        case 24: return &BuiltinVolume;
        case 25: return &BuiltinLanguageName;
        case kStorePersistentValueFunction: return &BuiltinStorePersistentValue;
        case kFetchPersistentValueFunction: return &BuiltinFetchPersistentValue;
        case 28: return &BuiltinNothing;
        case kGenerateMazeFunction: return &BuiltinGenerateMaze;
        case kMazeCompassIndexFunction: return &BuiltinMazeCompassIndex;
        case kMazePathFunction: return &BuiltinMazePath;
        case 34: return &BuiltinStartStopwatch;
        case 35: return &BuiltinStopwatch;
        // A null pointer tells the caller that the number has no function, so it must be tested
        // before the call.
        default: return nullptr;
    }
}

void BuiltinRandomValue(ScriptValue& result, uint16_t count, const ScriptValue* arguments) {
    // Drawn before the arguments are checked, so a call with a wrong count still uses up a random
    // number.
    const double r = RandomGenerator::Next();
    if (count != 2) return;
    const ScriptValue& a = arguments[0];
    const ScriptValue& b = arguments[1];
    double lo = 0.0;
    double hi = 0.0;
    // The type of the first argument decides how both are read and what type the result has. Types
    // other than float, bool and time leave the result alone.
    switch (a.GetType()) {
        case ScriptValueType::kFloat:
            lo = std::trunc(a.GetFloat());
            hi = std::trunc(b.GetFloat());
            break;
        case ScriptValueType::kBool:
            lo = a.GetBool() == 1 ? 1.0 : 0.0;
            hi = b.GetBool() == 1 ? 1.0 : 0.0;
            break;
        case ScriptValueType::kTime:
            lo = a.GetTime().seconds;
            hi = b.GetTime().seconds;
            break;
        default: return;
    }
    // The bounds may come in either order.
    if (lo > hi) std::swap(lo, hi);
    if (a.GetType() == ScriptValueType::kTime) {
        // Times are not rounded: between 2 and 4 seconds, a draw at half the largest value gives
        // 3.0 seconds.
        result.SetTime(Time(lo + (hi - lo) * r / Largest()));
        return;
    }
    // The 0.99 lets hi itself come out when r is near the largest value.
    const double x = std::floor(lo + (hi + 0.99 - lo) * r / Largest());
    // For 3 and 5, a draw at half the largest value gives 3 + 2.99 * 0.5 = 4.495, so 4; the
    // largest draw gives 5.99, so 5. For false and true the span is 0 to 1.99, and the floor is 0
    // or 1.
    if (a.GetType() == ScriptValueType::kFloat) {
        result.SetFloat(x);
    } else {
        result.SetBool(x == 1.0 ? 1 : 0);
    }
}

void BuiltinTimeOfDay(ScriptValue& result, uint16_t, const ScriptValue*) {
    Time now;
    now.SetToTimeOfDay();
    result.SetTime(now);
}

void BuiltinDisplayCall(ScriptValue& result, uint16_t count, const ScriptValue* arguments) {
    // Two arguments with 9999 first time the redrawing of the stage; any other call goes to the
    // display control unchanged and leaves the result alone.
    if (count == 2 && arguments[0].GetType() == ScriptValueType::kFloat &&
        arguments[0].GetFloat() == kRedrawBenchmarkSelector) {
        // A count of 2.7 means two redraws; zero or a negative count means none.
        const int32_t redraws = SaturatingCast<int32_t>(std::floor(arguments[1].GetFloat()));
        StageRedraw* stage = CurrentBuiltinServices().stage;
        const double start = PlatformSeconds();
        // Without a stage the loop does not run, and the result is just the tiny time between the
        // two clock readings.
        for (int32_t i = 0; stage != nullptr && i < redraws; ++i) stage->RedrawAll();
        result.SetFloat(PlatformSeconds() - start);
        return;
    }
    if (DisplayControl* display = CurrentBuiltinServices().display) display->CallMethod(count, arguments);
}

void BuiltinQueuedDisplayCall(ScriptValue&, uint16_t count, const ScriptValue* arguments) {
    if (DisplayControl* display = CurrentBuiltinServices().display) display->QueueMethodCall(count, arguments);
}

void BuiltinConstant(ScriptValue& result, uint16_t count, const ScriptValue*) {
    // The argument's value is not looked at, only the count; with two or more the result is
    // untouched.
    if (count == 0) {
        result.SetPtok(kConstantToken);
    } else if (count == 1) {
        result.SetFloat(0.0);
    }
}

void BuiltinSquareRoot(ScriptValue& result, uint16_t count, const ScriptValue* arguments) {
    if (count < 1) return;
    const double a = arguments[0].GetFloat();
    // Negative numbers and NaN fail the comparison and give 0 instead of NaN.
    result.SetFloat(a >= 0.0 ? std::sqrt(a) : 0.0);
}

// The candidates are counted, not listed: a script may give a range of
// billions of numbers.
void BuiltinRandomExcluding(ScriptValue& result, uint16_t count, const ScriptValue* arguments) {
    const double r = RandomGenerator::Next();
    if (count < 2) return;
    // A single argument that is not a float cancels the call, including one among the numbers to
    // leave out.
    for (uint16_t i = 0; i < count; ++i) {
        if (arguments[i].GetType() != ScriptValueType::kFloat) return;
    }
    double lo = std::trunc(arguments[0].GetFloat());
    double hi = std::trunc(arguments[1].GetFloat());
    // An infinite or NaN bound would make the candidate count meaningless.
    if (!std::isfinite(lo) || !std::isfinite(hi)) return;
    if (lo > hi) std::swap(lo, hi);
    // The whole numbers of the range that are left out, each once, ascending.
    std::vector<double> left_out;
    for (uint16_t i = 2; i < count; ++i) {
        const double value = arguments[i].GetFloat();
        // Numbers outside the range or with a fraction are no candidates, so counting them would
        // make the total too small.
        if (value >= lo && value <= hi && value == std::trunc(value)) left_out.push_back(value);
    }
    std::sort(left_out.begin(), left_out.end());
    // A number given twice must be subtracted once. unique removes only neighbours that are equal,
    // hence the sort before it; the stepping below needs the ascending order too.
    left_out.erase(std::unique(left_out.begin(), left_out.end()), left_out.end());
    const double candidates = (hi - lo + 1.0) - static_cast<double>(left_out.size());
    // With every number of the range left out there is nothing to choose, and the result stays as
    // it was.
    if (!(candidates > 0.0)) return;
    // The largest draw would give an index equal to the candidate count, one past the end, so it
    // is capped. For 1 to 5 without 2 and 4 there are 3 candidates, with indexes 0 to 2.
    const double chosen = std::min(std::floor(candidates * r / Largest()), candidates - 1.0);
    // The chosen candidate's value: step over every left-out number at or below it.
    double value = lo + chosen;
    // With 1 to 5 without 2 and 4, index 1 starts at 2, steps over 2 to reach 3, and stops because
    // 4 is greater. Index 2 starts at 3, steps over 2 and then 4, and ends at 5.
    for (const double skipped : left_out) {
        if (skipped > value) break;
        value += 1.0;
    }
    result.SetFloat(value);
}

void BuiltinEngineTime(ScriptValue& result, uint16_t, const ScriptValue*) {
    // Without a clock the result is left as it was.
    if (Clock* clock = Clock::Instance()) result.SetTime(clock->Now());
}

void BuiltinSetGamma(ScriptValue&, uint16_t count, const ScriptValue* arguments) {
    DisplayControl* display = CurrentBuiltinServices().display;
    if (display == nullptr) return;
    // Components the script does not give stay at 1.0; a list of two numbers sets red and green
    // only.
    double gamma[3] = {1.0, 1.0, 1.0};
    if (count >= 3) {
        // Three or more arguments are separate numbers and those past the third are ignored. With
        // one or two, the first is read as a list.
        for (int i = 0; i < 3; ++i) gamma[i] = arguments[i].GetFloat();
    } else if (count >= 1) {
        const Collection& list = arguments[0].GetCollection();
        for (int i = 0; i < 3 && i < list.Count(); ++i) gamma[i] = list.At(i).GetFloat();
    }
    // Negative exponents are raised to 0; there is no upper limit here.
    for (double& exponent : gamma) {
        if (exponent < 0.0) exponent = 0.0;
    }
    display->SetGamma(gamma[0], gamma[1], gamma[2]);
}

void BuiltinDefaultGamma(ScriptValue& result, uint16_t, const ScriptValue*) {
    DisplayControl* display = CurrentBuiltinServices().display;
    if (display == nullptr) return;
    // These starting values are what the script gets for a component the display does not fill in.
    double red = 1.0, green = 1.0, blue = 1.0;
    display->DefaultGamma(red, green, blue);
    result = ListOfThree(red, green, blue);
}

void BuiltinCurrentGamma(ScriptValue& result, uint16_t, const ScriptValue*) {
    DisplayControl* display = CurrentBuiltinServices().display;
    if (display == nullptr) return;
    double red = 1.0, green = 1.0, blue = 1.0;
    display->GetGamma(red, green, blue);
    result = ListOfThree(red, green, blue);
}

void BuiltinSetVolume(ScriptValue& result, uint16_t count, const ScriptValue* arguments) {
    WaveVolume* volume = CurrentBuiltinServices().volume;
    // Starts as failed, so a missing service, a wrong count or a volume out of range gives false
    // without touching the volume.
    int failed = 1;
    if (volume != nullptr && count == 1) {
        const double v = arguments[0].GetFloat();
        if (IsVolume(v)) failed = volume->SetVolume(VolumeWord(v));
    } else if (volume != nullptr && count == 2) {
        const double left = arguments[0].GetFloat();
        const double right = arguments[1].GetFloat();
        // Both sides must be in range before either is set, so one bad value changes neither.
        if (IsVolume(left) && IsVolume(right)) failed = volume->SetVolumeLeftRight(VolumeWord(left), VolumeWord(right));
    }
    result.SetBool(failed == 0 ? 1 : 0);
}

// Reports the left side only, even when the two sides were set differently.
void BuiltinVolume(ScriptValue& result, uint16_t, const ScriptValue*) { result.SetFloat(LeftVolume()); }

void BuiltinLanguageName(ScriptValue& result, uint16_t, const ScriptValue*) {
    if (LanguageNameSource* language = CurrentBuiltinServices().language) result.SetString(language->LanguageName());
}

void BuiltinNothing(ScriptValue&, uint16_t, const ScriptValue*) {}

void BuiltinStartStopwatch(ScriptValue&, uint16_t, const ScriptValue*) {
    // Starting again while it runs simply moves the start to now.
    stopwatch_start = PlatformSeconds();
    stopwatch_started = true;
}

void BuiltinStopwatch(ScriptValue& result, uint16_t count, const ScriptValue* arguments) {
    // Reading does not stop or restart the stopwatch, so repeated readings all count from the same
    // start. Before any start the reading is 0.
    const double elapsed = stopwatch_started ? PlatformSeconds() - stopwatch_start : 0.0;
    std::printf("%f", elapsed);
    // The arguments follow the time on the same line, so a script can label its readings.
    for (uint16_t i = 0; i < count; ++i) {
        std::fputc(' ', stdout);
        DumpScriptValue(arguments[i]);
    }
    std::fputc('\n', stdout);
    std::fflush(stdout);
    result.SetFloat(elapsed);
}

double LeftVolume() {
    WaveVolume* volume = CurrentBuiltinServices().volume;
    uint16_t word = 0;
    // A missing service counts as a failed read, which VolumeOfWord turns into 1.0.
    const int failed = volume != nullptr ? volume->GetVolumeLeft(word) : 1;
    return VolumeOfWord(failed, word);
}

double RightVolume() {
    WaveVolume* volume = CurrentBuiltinServices().volume;
    uint16_t word = 0;
    const int failed = volume != nullptr ? volume->GetVolumeRight(word) : 1;
    return VolumeOfWord(failed, word);
}

// Puts both variables back to their initial state, so the next reading is 0 until a script starts
// the stopwatch again.
void ResetStopwatch() {
    stopwatch_started = false;
    stopwatch_start = 0.0;
}

}  // namespace vardo
