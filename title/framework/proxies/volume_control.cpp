/*
 * Keeps one level and one balance and turns them into a left and a right volume for the engine.
 * Setting either goes through Apply, which works out both channels afresh from the stored pair, so
 * neither call undoes the other. Levels are whole numbers while the built-ins take and give
 * fractions, and the conversions are made at that border.
 */
#include "title/framework/proxies/volume_control.h"

#include <algorithm>
#include <cstdlib>

#include "engine/runtime/core/numeric.h"
#include "engine/runtime/title/builtin_functions.h"
#include "title/framework/base/script_call.h"

namespace vardo {
namespace {

// The added 0.5 rounds to the nearest level: a volume of 0.25 gives 31.75 + 0.5 = 32.25, which
// becomes 32.
int16_t LevelOfVolume(double volume) { return SaturatingToShort(volume * VolumeControl::kLargestLevel + 0.5); }

double FractionOf(const VolumeControl::FractionSource& source) {
    const double fraction = source ? source() : 0.0;
    // NaN and out-of-range fractions are kept to the two ends.
    return fraction > 0.0 ? std::min(fraction, 1.0) : 0.0;
}

int16_t Between(int16_t a, int16_t b, double fraction) { return SaturatingToShort(a + (b - a) * fraction); }

}  // namespace

VolumeControl::VolumeControl() {
    level_ = std::max(GetLeftLevel(), GetRightLevel());
    starting_level_ = level_;
}

VolumeControl::~VolumeControl() { Restore(); }

bool VolumeControl::SetBalance(int16_t balance) {
    balance_ = std::clamp<int16_t>(balance, -kLargestBalance, kLargestBalance);
    return Apply();
}

int16_t VolumeControl::ReadLevel() {
    level_ = std::max(GetLeftLevel(), GetRightLevel());
    return level_;
}

int16_t VolumeControl::GetLeftLevel() { return LevelOfVolume(CallBuiltin(kGetVolume, {}).GetFloat()); }

int16_t VolumeControl::GetRightLevel() { return LevelOfVolume(RightVolume()); }

bool VolumeControl::SetLevel(int16_t level) {
    const int16_t old_level = level_;
    level_ = level;
    if (Apply()) return true;
    level_ = old_level;
    // The answer of this second try is not looked at; the caller learns only that the new level
    // failed.
    Apply();
    return false;
}

void VolumeControl::Restore() {
    // Cleared first, so the one Apply inside SetLevel already sends centred channels.
    balance_ = 0;
    SetLevel(starting_level_);
}

void VolumeControl::Mute(bool on) {
    if (on) {
        muted_level_ = level_;
        SetLevel(0);
    } else {
        SetLevel(muted_level_);
    }
}

bool VolumeControl::PanBetween(const FractionSource& fraction, int16_t a, int16_t b) {
    return SetBalance(Between(a, b, FractionOf(fraction)));
}

bool VolumeControl::PanThereAndBack(const FractionSource& fraction, int16_t a, int16_t b) {
    const double f = FractionOf(fraction);
    // Both halves are stretched to 0..1: a fraction of 0.25 or 0.75 gives the midpoint, and 0.5
    // gives b.
    return SetBalance(Between(a, b, f < 0.5 ? 2.0 * f : 2.0 * (1.0 - f)));
}

bool VolumeControl::Apply() {
    int32_t left = level_;
    int32_t right = level_;
    // Multiplied before dividing, since abs(balance_) / 100 alone would be 0 below 100. Level 127
    // with balance 30 gives 127 - 3810 / 100 = 89.
    const int32_t lowered = level_ - level_ * std::abs(balance_) / 100;
    if (balance_ > 0) left = lowered;
    if (balance_ < 0) right = lowered;
    const ScriptValue answer =
        left == right ? CallBuiltin(kSetVolume, {NumberValue(left / double{kLargestLevel})})
                      : CallBuiltin(kSetVolume, {NumberValue(left / double{kLargestLevel}),
                                                 NumberValue(right / double{kLargestLevel})});
    return answer.IsTrue();
}

}  // namespace vardo
