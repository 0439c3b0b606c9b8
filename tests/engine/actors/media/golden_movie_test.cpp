// A builder-made stream movie of four frames over the movie and two of its
// layers, one in front of a painted block and one behind it, with pictures
// drawn through masks (kinds 2 and 3), played on the headless screen: the
// frames at chosen movie times match their golden hashes. With a sound
// track the pictures follow the sound: while the device has not started
// they stay at the movie's start.

#include <gtest/gtest.h>

#include "engine/actors/media/sound_stream.h"
#include "tests/engine/actors/media/movie_fixture.h"
#include "tests/support/golden_frames.h"
#include "tests/support/picture_builder.h"

namespace vardo {
namespace {

using test_support::FrameItemSpec;
using test_support::GoldenFrame;
using test_support::MovieFixture;
using test_support::MovieStreamBuilder;
using test_support::SolidFrameImage;
using test_support::SoundData;

constexpr auto kLE = ByteOrder::LittleEndian;
constexpr int32_t kFrontLayer = 7;
constexpr int32_t kBackLayer = 8;
constexpr Rect kMovieRect(100, 80, 320, 240);

enum ImageId : int32_t { kSolid = 1, kMask = 2, kStripes = 3, kLate = 4 };

// A ring of colour 4, 60 x 40, its middle empty.
std::vector<uint8_t> Ring() {
    PixelGrid grid(60, 40, 4);
    for (int y = 10; y < 30; ++y) {
        for (int x = 15; x < 45; ++x) grid.At(x, y) = 0;
    }
    return EncodeRunLength(grid);
}

// Diagonal stripes of colour 9 over nothing, 40 x 30: the mask shows
// between them.
std::vector<uint8_t> Stripes() {
    PixelGrid grid(40, 30);
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 40; ++x) grid.At(x, y) = (x + y) % 8 < 3 ? 9 : 0;
    }
    return EncodeRunLength(grid);
}

// Four frames of a tenth of a second; with a sound, a tenth of it in each.
MovieStreamBuilder TheMovie(const SoundData* sound) {
    MovieStreamBuilder movie(kLE, MovieFixture::Ids(), 0.1);
    const auto sound_block = [&](size_t frame) {
        if (sound != nullptr && frame < sound->blocks.size()) movie.SoundBlock(sound->blocks[frame]);
    };
    movie.Frame()
        .Image(SolidFrameImage(kSolid, 0, 3, 40, 30))
        .Image({kMask, 0, 1, 60, 40, 60, Ring()})
        .Image({kStripes, 0, 1, 40, 30, 40, Stripes()})
        .Items({{.start = 0, .end = 400, .z = 1, .image = kSolid},
                {.layer = kFrontLayer, .kind = 2, .start = 0, .end = 200, .x = 60, .y = 20, .mask_x = 5, .mask_y = 5,
                 .image = kStripes, .mask = kMask},
                {.layer = kBackLayer, .start = 0, .end = 400, .x = 20, .y = 20, .image = kSolid}});
    sound_block(0);
    movie.Frame().Items({{.kind = 3, .start = 100, .end = 300, .x = 60, .y = 50, .z = 2, .mask_x = 3,
                          .mask_y = 2, .image = kStripes, .mask = kMask}});
    sound_block(1);
    movie.Frame()
        .Image(SolidFrameImage(kLate, 350, 6, 30, 30))
        .Items({{.layer = kFrontLayer, .start = 200, .end = 400, .x = 10, .y = 10, .image = kLate}});
    sound_block(2);
    movie.Frame().Items({{.start = 300, .end = 400, .x = 200, .y = 150, .z = 9, .image = kSolid}});
    sound_block(3);
    return movie;
}

class GoldenMovieTest : public MovieFixture {
protected:
    GoldenMovieTest() { refresher.Register(); }

    // The backdrop, and a block of colour 2 between the layers.
    void Scene() {
        AddPainted(Rect(0, 0, 640, 480), 1, 100);
        AddPainted(Rect(140, 110, 120, 60), 2, 30);
    }
    StreamMovieActor& TheMovieActor(const SoundData* sound) {
        return MakeMovie(
            [sound](FieldWriter& out) {
                test_support::WriteMovieLayerParameter(out, kFrontLayer, 1, 5);
                test_support::WriteMovieLayerParameter(out, kBackLayer, 2, 60);
                if (sound != nullptr) test_support::WriteSoundFormatParameter(out, *sound);
            },
            kMovieRect);
    }
    // Passes until the movie's clock reaches the time; the frame shown then.
    const platform::RecordedFrame& At(StreamMovieActor& movie, double seconds) {
        EXPECT_TRUE(PassUntil([&] { return movie.MovieTime() >= seconds; }, 3000)) << seconds;
        Pass();
        return screen.Frames().back();
    }
};

const GoldenFrame kGolden[] = {
    {"t050", 0x23f1a31750ecc234ull},
    {"t150", 0xf5fed649c696b3efull},
    {"t250", 0x04a5b765ddda8e24ull},
    {"t350", 0xdea1aa7f6f5e445eull},
    {"ended", 0x0eba4becb4a7653aull},
};

TEST_F(GoldenMovieTest, TheFramesOfTheMovieAtItsTimes) {
    Scene();
    AddMovieStream(TheMovie(nullptr));
    StreamMovieActor& movie = TheMovieActor(nullptr);
    Call(movie, StreamMovieActor::kPlayMethod);
    test_support::ExpectGoldenFrame(At(movie, 0.05), kGolden[0]);
    test_support::ExpectGoldenFrame(At(movie, 0.15), kGolden[1]);
    test_support::ExpectGoldenFrame(At(movie, 0.25), kGolden[2]);
    test_support::ExpectGoldenFrame(At(movie, 0.35), kGolden[3]);
    ASSERT_TRUE(PassUntil([&] { return movie.PlayMachineState() == StreamMovieActor::kStopped; }, 2000));
    Passes(20);
    test_support::ExpectGoldenFrame(screen.Frames().back(), kGolden[4]);
    const platform::RecordedFrame& ended = screen.Frames().back();
    EXPECT_EQ(ended.IndexAt(101, 81), 1) << "a stop erases the pictures";
}

TEST_F(GoldenMovieTest, WithASoundTrackThePicturesFollowTheSound) {
    const SoundData sound = test_support::Pcm16Sound(test_support::SineWave(440, 0.3, 0.4), 2205, kLE);
    ASSERT_EQ(sound.BlockCount(), 4);
    Scene();
    AddMovieStream(TheMovie(&sound));
    StreamMovieActor& movie = TheMovieActor(&sound);
    ASSERT_TRUE(movie.AudioTrack().HasSound());
    Call(movie, StreamMovieActor::kPlayMethod);
    ASSERT_EQ(movie.PlayMachineState(), StreamMovieActor::kPlaying);
    EXPECT_TRUE(movie.IsAudioClock());
    test_support::ExpectGoldenFrame(At(movie, 0.25), kGolden[2]);
    EXPECT_EQ(movie.MovieTime(), movie.AudioTrack().Stream().GetPosition());
    // The sound's end hands the clock to the movie, which ends at its last picture.
    ASSERT_TRUE(PassUntil([&] { return movie.PlayMachineState() == StreamMovieActor::kStopped; }, 2000));
    EXPECT_FALSE(movie.IsAudioClock());
    Passes(20);
    EXPECT_EQ(EventsOf(movie.Id()), (std::vector<uint32_t>{33, 16}));
}

// A sound whose stream brings only its first two blocks cannot play past
// them, and the pictures stop where it stops, whatever the time.
TEST_F(GoldenMovieTest, ThePicturesWaitForASoundThatWaitsForItsData) {
    const SoundData sound = test_support::Pcm16Sound(test_support::SineWave(440, 0.3, 0.4), 2205, kLE);
    SoundData half = sound;
    half.blocks.resize(2);
    Scene();
    MovieStreamBuilder stream = TheMovie(&half);
    AddMovieStream(stream);
    StreamMovieActor& movie = TheMovieActor(&sound);
    Call(movie, StreamMovieActor::kPlayMethod);
    Passes(1000);
    EXPECT_EQ(movie.PlayMachineState(), StreamMovieActor::kPlaying);
    EXPECT_NEAR(movie.MovieTime(), 0.2, 1e-9);
    test_support::ExpectGoldenFrame(screen.Frames().back(), kGolden[1]);
}

}  // namespace
}  // namespace vardo
