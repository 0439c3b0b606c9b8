/*
 * Builds the race's sound proxies into rows indexed by object kind and plays one from a row on
 * request. The constructor fills the rows once and reads the terrain only then, so a later change
 * of terrain does not alter a bank already built. A play request checks the row, settles the
 * variant and leaves a proxy that is still sounding alone. The shared current-bank pointer is set
 * from outside and does not own the bank.
 */
#include "title/race/sounds/race_sound_bank.h"

#include "engine/runtime/core/chance_generator.h"
#include "title/framework/proxies/media_proxies.h"
#include "title/race/base/race_document.h"

namespace vardo {
namespace {

RaceSoundBank* the_bank = nullptr;

// The obstacles' sounds, one each, rows 0 to 31: rural, desert, tundra,
// jungle.
constexpr const char* kObstacleSounds[32] = {
    "snd_TrafficCone1", "snd_TrafficCone2", "snd_LeafyTree1",   "snd_LeafyTree2",   "snd_LeafyTree3",
    "snd_Hydrant",      "snd_Haystack1",    "snd_Haystack2",    "snd_Rock1",        "snd_Rock2",
    "snd_Cactus1",      "snd_Cactus2",      "snd_Weed1",        "snd_Weed2",        "snd_Crevace1",
    "snd_Crevace2",     "snd_Snowman1",     "snd_Snowman2",     "snd_FirTree1",     "snd_FirTree2",
    "snd_FirTree3",     "snd_GravelPatch1", "snd_GravelPatch2", "snd_SnowDrift",    "snd_FallenTree1",
    "snd_FallenTree2",  "snd_Vines1",       "snd_Vines2",       "snd_PalmTree1",    "snd_PalmTree2",
    "snd_QuickSand1",   "snd_QuickSand2",
};

}  // namespace

RaceSoundBank::RaceSoundBank(EventTarget* owner, ContextHolder* holder, ChanceGenerator& chance)
    : owner_(owner), holder_(holder), chance_(chance) {
    for (std::vector<SoundProxy*>& row : rows_) row.reserve(10);
    const Terrain terrain = RaceTerrain();
    using namespace race_kinds;
    // Terrains other than tundra and desert share the plain sound, here and for the edge.
    Add(kRoughZone, terrain == Terrain::kTundra ? "snd_RoughT" : terrain == Terrain::kDesert ? "snd_RoughD" : "snd_Rough");
    Add(kEdgeZone, terrain == Terrain::kTundra ? "snd_EdgeT" : terrain == Terrain::kDesert ? "snd_EdgeD" : "snd_Edge");
    for (RaceObjectKind row = 0; row < 32; ++row) Add(row, kObstacleSounds[row]);
    Add(kNitro, "snd_Rocket");
    Add(kSuperNitro, "snd_Rocket2");
    Add(kTire, "snd_Tire");
    Add(kWrench, "snd_Wrench");
    // The order of adding is the variant number: snd_Vehicle1 becomes variant 0 and snd_Vehicle5
    // variant 4.
    for (const char* name : {"snd_Vehicle1", "snd_Vehicle2", "snd_Vehicle3", "snd_Vehicle4", "snd_Vehicle5"}) {
        Add(kKeyboardVehicle, name);
    }
    Add(kJumpStart, "snd_JumpStart");
    Add(kJumpLanding, "snd_JumpLand");
    for (const char* name : {"snd_Crash1", "snd_Crash2", "snd_Crash3"}) Add(kCrash, name);
    Add(kEndOfCrash, "snd_8x10_endOfCrash");
}

RaceSoundBank::~RaceSoundBank() {
    // Another bank may have become current meanwhile; the check keeps this one's end from clearing
    // it.
    if (the_bank == this) the_bank = nullptr;
}

RaceSoundBank* RaceSoundBank::Current() { return the_bank; }
void RaceSoundBank::SetCurrent(RaceSoundBank* bank) { the_bank = bank; }

// Appends one proxy as the row's next variant. The row must lie within 0 to 59, as it indexes the
// array directly.
void RaceSoundBank::Add(RaceObjectKind row, const char* name) {
    auto* sound = new SoundProxy(name, owner_, holder_);
    // Owned here only when there is no holder; the rows keep plain pointers either way.
    if (holder_ == nullptr) kept_.emplace_back(sound);
    rows_[row].push_back(sound);
}

const std::vector<SoundProxy*>* RaceSoundBank::Row(RaceObjectKind row) const {
    return row >= 0 && row < kRowCount ? &rows_[row] : nullptr;
}

int32_t RaceSoundBank::RandomUpTo(int32_t n) { return chance_.UpTo(n); }

void RaceSoundBank::Play(RaceObjectKind row, int32_t variant) {
    // Every row below 0 is outside the bank, not only -1.
    if (row < 0 || row >= kRowCount || rows_[row].empty()) return;
    const std::vector<SoundProxy*>& sounds = rows_[row];
    const int32_t count = static_cast<int32_t>(sounds.size());
    // The row is not empty here, so the upper end is at least 0; a row of three draws from 0 to 2.
    if (variant == kRandomVariant) variant = RandomUpTo(count - 1);
    if (variant < 0 || variant >= count) return;
    SoundProxy* sound = sounds[variant];
    if (!sound->IsPlaying()) sound->Play();
}

}  // namespace vardo
