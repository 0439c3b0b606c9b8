#pragma once
// The race's collision and event sounds, one row a race object kind (the
// row's number is the kind), each row the variants of its kind's sound.
// The bank plays a chosen variant, or one drawn at random, and never
// restarts a sound that is still playing. The sounds are the holder's
// proxies; the rows only refer to them. The road's edge and rough ground
// sound as the document's terrain says.
//
// The race reaches the bank through its one current bank, which whoever
// builds the race sets; a bank clears it as it goes.

#include <cstdint>
#include <memory>
#include <vector>

#include "title/race/base/race_kinds.h"

namespace vardo {

class ChanceGenerator;
class ContextHolder;
class EventTarget;
class SoundProxy;

class RaceSoundBank {
public:
    static constexpr int32_t kRowCount = 60;
    // A variant drawn at random from the row's.
    static constexpr int32_t kRandomVariant = -1;

    // The sounds are made in the holder with the owner (without a holder
    // the bank keeps them); the draws come from the generator, which must
    // outlive the bank.
    RaceSoundBank(EventTarget* owner, ContextHolder* holder, ChanceGenerator& chance);
    ~RaceSoundBank();
    RaceSoundBank(const RaceSoundBank&) = delete;
    RaceSoundBank& operator=(const RaceSoundBank&) = delete;

    static RaceSoundBank* Current();
    static void SetCurrent(RaceSoundBank* bank);

    // Nothing for a row outside 0 to 59, an empty row or a variant outside
    // the row (other than kRandomVariant).
    void Play(RaceObjectKind row, int32_t variant);
    // 0 to n, both reachable; 0 when n is negative.
    int32_t RandomUpTo(int32_t n);

    // None for a row outside the bank.
    const std::vector<SoundProxy*>* Row(RaceObjectKind row) const;

private:
    void Add(RaceObjectKind row, const char* name);

    EventTarget* owner_;
    ContextHolder* holder_;
    ChanceGenerator& chance_;
    std::vector<SoundProxy*> rows_[kRowCount];
    std::vector<std::unique_ptr<SoundProxy>> kept_;
};

}  // namespace vardo
