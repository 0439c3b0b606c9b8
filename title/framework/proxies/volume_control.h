#pragma once
// The title's keeper of the output level: it reads the level in force when
// it is made and puts it back when it goes, and sets the level and the
// balance between the two channels in between. Levels run 0 to 127, the
// balance -100 (right lowered) to 100 (left lowered), 0 centred. It acts
// through the engine's volume built-ins (23 sets, 24 reads the left
// channel), that is on the program's own output level, never on the
// system's mixer.

#include <cstdint>
#include <functional>

#include "title/framework/base/proxy_kind.h"

namespace vardo {

class VolumeControl {
public:
    static constexpr uint16_t kSetVolume = 23;
    static constexpr uint16_t kGetVolume = 24;
    static constexpr int16_t kLargestLevel = 127;
    static constexpr int16_t kLargestBalance = 100;

    // A fraction 0..1, read when a pan is applied.
    using FractionSource = std::function<double()>;

    // Balance 0; the larger of the two channels' levels becomes the level
    // and the starting level.
    VolumeControl();
    // Restore.
    virtual ~VolumeControl();
    VolumeControl(const VolumeControl&) = delete;
    VolumeControl& operator=(const VolumeControl&) = delete;

    static constexpr ProxyKind Kind() { return ProxyKind::kVolumeControl; }

    int16_t GetBalance() const { return balance_; }
    // Cut to -100..100, then applied.
    bool SetBalance(int16_t balance);
    // The larger of the two channels' levels, kept as the level.
    int16_t ReadLevel();
    // A channel's level: its volume 0..1 × 127, rounded.
    static int16_t GetLeftLevel();
    static int16_t GetRightLevel();
    int16_t GetLevel() const { return level_; }
    int16_t StartingLevel() const { return starting_level_; }
    // Applies the level; when that fails the old level is applied again
    // and the answer is false.
    bool SetLevel(int16_t level);
    // Balance 0, then the starting level.
    void Restore();
    // On: the level is kept and 0 applied; off: the kept level comes back.
    void Mute(bool on);
    // The balance moved from a to b by the source's fraction; the second
    // goes from a to b over the first half and back over the second.
    bool PanBetween(const FractionSource& fraction, int16_t a, int16_t b);
    bool PanThereAndBack(const FractionSource& fraction, int16_t a, int16_t b);

private:
    // The level on both channels, the balance lowering one of them; true
    // when built-in 23 answers the bool true.
    bool Apply();

    int16_t balance_ = 0;
    int16_t level_ = 0;
    int16_t starting_level_ = 0;
    int16_t muted_level_ = 0;
};

}  // namespace vardo
