// A stream movie's records from untrusted bytes: frame tables and arrivals
// (1704, 1707) through the movie's own chunk handler, images and items
// (1705, 1706) through its frame track's, mixed with clock steps and idle
// passes, draws of the movie and its layer into a guarded destination, and
// plays, stops, pauses and resumes, all chosen by the input. The movie
// has no stream of its own: its chunks come as the input gives them.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/actors/media/stream_movie_actor.h"
#include "engine/runtime/io/typed_stream.h"
#include "fuzz/fuzz_input.h"
#include "fuzz/guarded_picture.h"
#include "platform/clock.h"
#include "tests/support/deliver_chunk.h"
#include "tests/support/field_writer.h"
#include "tests/support/movie_builder.h"
#include "tests/support/title_records.h"

using namespace vardo;

namespace {

constexpr int32_t kLayerKey = 7;

void Draw(StreamMovieActor& movie) {
    fuzz::DrawGuarded([&movie](DrawContext& context) {
        movie.UpdateBounds(0);
        movie.Draw(context, false);
        for (StreamMovieLayer* layer : movie.Layers()) layer->Draw(context, false);
    });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::FuzzInput input(data, size);
    const uint16_t order = input.TakeOrderCode();
    const ByteOrder byte_order = order == OrderCode(ByteOrder::BigEndian) ? ByteOrder::BigEndian : ByteOrder::LittleEndian;
    platform::ManualClock clock{1'000'000'000};
    platform::ScopedClock scope{clock};

    StreamMovieActor movie(40, nullptr);
    FieldWriter parameters(ByteOrder::LittleEndian);
    test_support::WriteMovieLayerParameter(parameters, kLayerKey, 1, 5);
    parameters.Int16(SpatialActor::kRectParameter).Rect(Rect(-8, -8, 64, 48));
    WriteEndOfParameters(parameters);
    const std::vector<uint8_t> list = parameters.Bytes();
    DataReader reader(list.data(), static_cast<uint32_t>(list.size()), OrderCode(ByteOrder::LittleEndian));
    movie.ReadParameters(reader);
    movie.Activate();
    movie.Play(StreamMovieActor::kPlayEvent);

    while (input.RestSize() > 0) {
        const uint8_t step = input.TakeByte();
        switch (step % 8) {
            case 0:
            case 1:
            case 2:
            case 3: {
                uint32_t length = static_cast<uint32_t>(input.TakeByte()) << 8;
                length |= input.TakeByte();
                length = std::min(length, input.RestSize());
                const std::vector<uint8_t> body(input.Rest(), input.Rest() + length);
                for (uint32_t i = 0; i < length; ++i) input.TakeByte();
                ChunkHandler& handler = step % 8 < 2 ? static_cast<ChunkHandler&>(movie)
                                                     : static_cast<ChunkHandler&>(movie.FrameTrack());
                test_support::DeliverChunk(handler, body, byte_order);
                break;
            }
            case 4:
                clock.AdvanceMicroseconds(1000u * input.TakeByte());
                movie.Poll();
                break;
            case 5: Draw(movie); break;
            case 6: {
                static constexpr uint16_t kEvents[] = {StreamMovieActor::kStopEvent, StreamMovieActor::kPlayEvent,
                                                       StreamMovieActor::kPauseEvent, StreamMovieActor::kResumeEvent};
                movie.Play(kEvents[(step / 8) % 4], StreamMovieActor::kOnRequest);
                break;
            }
            default:
                movie.FrameTrack().Advance(static_cast<int64_t>(step) * 20 - 400);
                movie.FrameTrack().Update(static_cast<int64_t>(step) * 30 - 400);
                break;
        }
    }
    Draw(movie);
    return 0;
}
