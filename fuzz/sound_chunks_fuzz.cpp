// Sound chunks through the media playback: a format record of any values,
// then blocks of any sizes and counts, handed to a sound stream that plays
// them on the fake wave-out machine (a manual clock), with pauses, stops,
// restarts and resumes chosen by the input.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/actors/media/sound_stream.h"
#include "engine/devices/sound/wave_player.h"
#include "engine/runtime/io/typed_stream.h"
#include "fuzz/fuzz_input.h"
#include "platform/clock.h"
#include "tests/support/fake_wave_out.h"

using namespace vardo;

namespace {

// The format record's typed fields take 18 bytes.
constexpr uint32_t kFormatBytes = 18;

struct Machine {
    Machine() {
        fake.mapper = platform::WaveCapabilities{0x50, platform::kWaveSupportsVolume};
        fake.devices = {fake.mapper};
    }
    platform::ManualClock clock{1'000'000'000};
    platform::ScopedClock scope{clock};
    test_support::FakeWaveOutSystem fake;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::FuzzInput input(data, size);
    const uint16_t order = input.TakeOrderCode();
    const uint8_t choices = input.TakeByte();
    Machine machine;
    machine.fake.return_writes_after_ms = 0;
    if ((choices & 1) != 0) machine.fake.mapper = platform::WaveCapabilities{0x10, 0};  // 8-bit output
    WavePlayer player(machine.fake);
    if (player.Init() != 0) return 0;
    machine.fake.return_writes_after_ms.reset();

    SoundStream stream(nullptr);
    stream.SetKeepBlocks((choices & 2) != 0);
    const uint32_t format_size = input.RestSize() < kFormatBytes ? input.RestSize() : kFormatBytes;
    DataReader format(input.Rest(), format_size, order);
    stream.ReadFormat(format);
    for (uint32_t i = 0; i < format_size; ++i) input.TakeByte();

    uint32_t position = 36;
    while (input.RestSize() > 0) {
        const uint8_t step = input.TakeByte();
        switch (step % 8) {
            case 0:
            case 1:
            case 2: {
                const uint32_t length = std::min<uint32_t>(input.TakeByte() * 37u, input.RestSize());
                auto block = std::make_unique<uint8_t[]>(length > 0 ? length : 1);
                for (uint32_t i = 0; i < length; ++i) block[i] = input.TakeByte();
                stream.OnBlock(std::move(block), length, order, position);
                position += length + 8;
                break;
            }
            case 3: stream.Start(); break;
            case 4: stream.Pause(); stream.Stop(); break;
            case 5: stream.Restart(); stream.Resume(); break;
            case 6: stream.StopNow(); break;
            default:
                machine.clock.AdvanceMicroseconds(20000u * (1 + step / 8));
                machine.fake.Advance();
                while (player.PumpOneMessage()) {
                }
                stream.GetPosition();
                break;
        }
    }
    stream.StopNow();
    return 0;
}
