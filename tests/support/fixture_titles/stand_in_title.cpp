#include "tests/support/fixture_titles/stand_in_title.h"

#include <algorithm>
#include <span>
#include <tuple>
#include <stdexcept>
#include <string_view>
#include <system_error>
#include <vector>

#include "engine/actors/stage/hotspot_actor.h"
#include "engine/actors/pictures/image_actor.h"
#include "engine/actors/pictures/palette_actor.h"
#include "engine/actors/pictures/screen_actor.h"
#include "engine/actors/media/sound_actor.h"
#include "engine/actors/media/sprite_movie_actor.h"
#include "engine/actors/media/timer_actor.h"
#include "engine/actors/media/cue_handlers.h"
#include "engine/actors/pictures/document_actor.h"
#include "engine/devices/display/display.h"
#include "engine/runtime/events/events.h"
#include "engine/runtime/shell/install_check.h"
#include "engine/runtime/core/string_resources.h"
#include "platform/profile.h"
#include "sample/lettering.h"
#include "tests/support/field_writer.h"
#include "tests/support/movie_builder.h"
#include "tests/support/bytecode_builder.h"
#include "tests/support/picture_builder.h"
#include "tests/support/stream_table_records.h"
#include "tests/support/title_records.h"
#include "title/framework/screens/root_document.h"
#include "title/framework/screens/screen_base.h"

namespace vardo::stand_in_title {
namespace {

using namespace title_data;
using sample::DrawLettering;

constexpr ByteOrder kOrder = kTitleOrder;

TitleHeaderSpec Header(const SampleTitleOptions& options) {
    TitleHeaderSpec header;
    header.version = options.version;
    header.actor_count = kDeclaredActorCount;
    header.files = {{kBootFileId, kBootFileName},
                    {kProfileFileId, kProfileFileName},
                    {kContextFileId, kContextFileName},
                    {kSecondContextFileId, kSecondContextFileName},
                    {kFirstAmbientFileId, kFirstAmbientFileName},
                    {kSecondAmbientFileId, kSecondAmbientFileName},
                    {kHubContextFileId, kHubContextFileName}};
    header.streams = {{kBootStreamId, kBootFileId, 0},
                      {kProfileStreamId, kProfileFileId, 0},
                      {kFirstScreenStreamId, kContextFileId, 0},
                      {kSecondScreenStreamId, kSecondContextFileId, 0},
                      {kFirstAmbientStreamId, kFirstAmbientFileId, 0},
                      {kSecondAmbientStreamId, kSecondAmbientFileId, 0},
                      {kHubStreamId, kHubContextFileId, 0}};
    // The screens' contexts, each with its name; each screen's actor shows
    // its own context.
    header.contexts = {{kFirstScreenContextId, kFirstScreenStreamId, options.first_screen_name, {}},
                       {kSecondScreenContextId, kSecondScreenStreamId, options.second_screen_name, {}},
                       {kHubContextId, kHubStreamId, kHubContextName, {}}};
    header.screen_pairs = {{kFirstScreenActorId, kFirstScreenContextId},
                           {kSecondScreenActorId, kSecondScreenContextId},
                           {kHubScreenActorId, kHubContextId}};
    return header;
}

namespace bc = bytecode;
using test_support::SoundData;

constexpr int kDisplayCall = 12;
constexpr int kQueuedDisplayCall = 13;
constexpr int kPrintLine = 35;
constexpr int kWipe = 316;
constexpr int kIrisOpen = 328;
constexpr int kFromColour = 330;
constexpr int kIntoColour = 332;
constexpr Rect kLetteringRect(60, 40, 520, 96);
constexpr Rect kVeilRect(200, 120, 240, 240);
constexpr int32_t kAmbientBlockSamples = test_support::kSoundRate / 2;

// The background: a gradient of bands from the top down, with a road of
// stripes across the lower third.
PixelGrid FirstScreenBackground() {
    PixelGrid grid(kStageWidth, kStageHeight);
    for (int y = 0; y < kStageHeight; ++y) {
        for (int x = 0; x < kStageWidth; ++x) {
            uint8_t colour = static_cast<uint8_t>(1 + y * 120 / kStageHeight);
            if (y >= 320 && y < 400) colour = ((x / 40 + y / 20) % 2 == 0) ? 200 : 210;
            grid.At(x, y) = colour;
        }
    }
    return grid;
}

// The title's name in white on colour 0, which the keyed coding leaves out.
PixelGrid Lettering() {
    PixelGrid grid(kLetteringRect.width, kLetteringRect.height);
    DrawLettering(grid, kTitleName, 56, Point(grid.width / 2, grid.height / 2), 255);
    return grid;
}

// A button: a disc lettered in white.
PixelGrid Button(const Rect& rect, uint8_t colour, std::string_view text, int pixel_size) {
    PixelGrid grid = Disc(rect.width, rect.height, colour);
    DrawLettering(grid, text, pixel_size, Point(rect.width / 2, rect.height / 2), 255);
    return grid;
}

// The second screen's background, in the blocks coding: every 4 x 4 block
// holds two colours, a diagonal of the lighter over a gradient by blocks.
PixelGrid SecondScreenBackground() {
    PixelGrid grid(kStageWidth, kStageHeight);
    for (int y = 0; y < kStageHeight; ++y) {
        for (int x = 0; x < kStageWidth; ++x) {
            const uint8_t base = static_cast<uint8_t>(1 + (x / 4 + y / 4) * 100 / (kStageWidth / 4 + kStageHeight / 4));
            grid.At(x, y) = (x % 4 == y % 4) ? static_cast<uint8_t>(base + 40) : base;
        }
    }
    return grid;
}

// A sound that rises and dies away over its length.
std::vector<int16_t> Enveloped(std::vector<int16_t> samples) {
    const size_t count = samples.size();
    const size_t attack = count / 10 + 1;
    for (size_t i = 0; i < count; ++i) {
        const double rise = i < attack ? static_cast<double>(i) / attack : 1.0;
        const double fall = static_cast<double>(count - i) / count;
        samples[i] = static_cast<int16_t>(samples[i] * rise * fall);
    }
    return samples;
}

// Two sines, mixed.
std::vector<int16_t> Chord(double low, double high, double amplitude, double seconds) {
    std::vector<int16_t> samples = test_support::SineWave(low, amplitude, seconds);
    const std::vector<int16_t> other = test_support::SineWave(high, amplitude, seconds);
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<int16_t>(samples[i] + other[i]);
    return samples;
}

void WriteImage(FieldWriter& out, int16_t context, int16_t id, const char* chunk, const Rect& rect, int16_t z,
                bool visible = true, double opacity = 1.0) {
    WriteCreateActor(out, context, ImageActor::kTypeId, id);
    OnRootStage(out, rect, z);
    out.Int16(ImageActor::kChunkIdParameter).FourCC(chunk);
    out.Int16(ImageActor::kVisibleParameter).Byte(visible ? 1 : 0);
    if (opacity != 1.0) out.Int16(ImageActor::kOpacityParameter).Double(opacity);
    WriteEndOfParameters(out);
}

void WritePalette(FieldWriter& out, int16_t context, int16_t id, const std::vector<uint8_t>& colours) {
    WriteCreateActor(out, context, PaletteActor::kTypeId, id);
    out.Int16(PaletteActor::kColoursParameter).Raw(colours);
    WriteEndOfParameters(out);
}

// A screen actor, which carries its context's id and name. When entered it
// brings itself in by `transition` from black at the end of the frame that
// draws it, after the fade-in that the title's screen queues for that frame
// has given the display its colours (the display keeps one palette call and
// one transition for the end of a frame); shows its button, which makes
// that frame; starts its ambient sound; and sets the blimp flying, hidden,
// so that it moves whenever a transition shows it.
void WriteScreen(FieldWriter& out, int16_t context, std::string_view name, std::vector<bc::Expr> transition,
                 int16_t button, int16_t ambient) {
    WriteCreateActor(out, context, ScreenActor::kTypeId, context);
    out.Int16(ScreenActor::kCursorParameter).Int16(kArrowCursorId);
    WriteNameParameter(out, name);
    WriteHandlerParameter(out, kContextEntered, bc::ValueForm::None(),
                          bc::Block{bc::CallFunction(kQueuedDisplayCall, std::move(transition)),
                                    bc::CallMethod(ImageActor::kShowMethod, bc::Aid(button), {}),
                                    bc::CallMethod(SoundActor::kPlayMethod, bc::Aid(ambient), {}),
                                    bc::CallMethod(SpriteMovieActor::kPlayMethod, bc::Aid(kBlimpSpriteId), {})});
    WriteEndOfParameters(out);
}

// A click's line on the standard output, after the stopwatch's reading.
bc::Expr PrintLine(const char* line) { return bc::CallFunction(kPrintLine, {bc::Str(line)}); }

// A hotspot that shows the hand and, when let go, prints its line, wipes
// the screen out to black and switches to `screen`; `pressed` runs when it
// is pressed. A diamond one takes the pointer only within the diamond its
// box holds.
void WriteSwitchHotspot(FieldWriter& out, int16_t context, int16_t id, const Rect& rect, bool diamond,
                        const char* line, int16_t screen, bc::Block pressed) {
    WriteCreateActor(out, context, HotspotActor::kTypeId, id);
    OnRootStage(out, rect, 0);
    if (diamond) {
        // A diamond within the button's box.
        out.Int16(HotspotActor::kPolygonParameter).Int16(4);
        out.Point(rect.width / 2, 0).Point(rect.width, rect.height / 2);
        out.Point(rect.width / 2, rect.height).Point(0, rect.height / 2);
    }
    out.Int16(HotspotActor::kMouseEnabledParameter).Byte(1);
    out.Int16(HotspotActor::kCursorParameter).Int16(kHandCursorId);
    WriteHandlerParameter(out, kMouseDown, bc::ValueForm::None(), std::move(pressed));
    WriteHandlerParameter(
        out, kMouseUp, bc::ValueForm::None(),
        bc::Block{PrintLine(line),
                  bc::CallFunction(kDisplayCall, {bc::Ptok(kWipe), bc::Seconds(kWipeOutSeconds), bc::Ptok(kIntoColour),
                                                  bc::Float(0)}),
                  bc::CallMethod(DocumentActor::kSwitchScreen, bc::Aid(DocumentActor::kActorId),
                                 {bc::Aid(screen), bc::Ptok(kSwitchMode)})});
    WriteEndOfParameters(out);
}

// A sound actor over its format; its blocks come in the context's stream
// (and are kept, so it plays again) or in a stream of its own.
void WriteSound(FieldWriter& out, int16_t context, int16_t id, const char* chunk, const SoundData& sound,
                int16_t own_stream = 0) {
    WriteCreateActor(out, context, SoundActor::kClassId, id);
    if (own_stream != 0) {
        test_support::WriteSoundStreamParameter(out, own_stream);
    } else {
        test_support::WriteKeepDataParameter(out, 0);
    }
    test_support::WriteSoundChunkIdParameter(out, chunk);
    test_support::WriteSoundFormatParameter(out, sound);
}

// The first screen's actors: the screen, its palette, the background, the
// lettering, the "Go" button with its hotspot and its click, the ambient
// sound whose cue shows a picture, and the stage's own hotspot.
void WriteFirstScreenActors(FieldWriter& out, std::string_view name) {
    constexpr int16_t context = kFirstScreenContextId;
    WriteScreen(out, context, name, {bc::Ptok(kWipe), bc::Seconds(kWipeSeconds), bc::Ptok(kFromColour), bc::Float(0)},
                kGoPictureId, kFirstAmbientId);
    WritePalette(out, context, kFirstScreenPaletteId, FirstScreenColours());
    WriteImage(out, context, kFirstScreenBackgroundId, kFirstScreenBackgroundChunk, kStageRect, 100);
    WriteImage(out, context, kFirstScreenLetteringId, kFirstScreenLetteringChunk, kLetteringRect, 20);
    WriteImage(out, context, kGoPictureId, kGoPictureChunk, kGoRect, 10, false);
    WriteImage(out, context, kCuePictureId, kCuePictureChunk, kCueRect, 15, false);
    WriteSwitchHotspot(out, context, kGoHotspotId, kGoRect, true, kGoLine, kSecondScreenActorId,
                       bc::Block{bc::CallMethod(SoundActor::kPlayMethod, bc::Aid(kClickSoundId), {})});
    WriteStageHotspot(out, context, kStageHotspotId);

    WriteSound(out, context, kClickSoundId, kClickSoundChunk, ClickSound());
    WriteEndOfParameters(out);
    WriteSound(out, context, kFirstAmbientId, kFirstAmbientChunk, AmbientSound(kFirstAmbientStreamId),
               kFirstAmbientStreamId);
    WriteHandlerParameter(out, kCueEvent, bc::ValueForm::Time(kCueSeconds),
                          bc::Block{bc::CallMethod(ImageActor::kShowMethod, bc::Aid(kCuePictureId), {})});
    WriteEndOfParameters(out);
}

// The second screen's actors: the screen, which comes in by an iris opening
// on the "Go" button; its palette, its background, a picture seen through,
// the "Back" button with its hotspot, its ambient sound and the stage's own
// hotspot.
void WriteSecondScreenActors(FieldWriter& out, std::string_view name) {
    constexpr int16_t context = kSecondScreenContextId;
    const Point go_centre(kGoRect.x + kGoRect.width / 2, kGoRect.y + kGoRect.height / 2);
    WriteScreen(out, context, name,
                {bc::Ptok(kIrisOpen), bc::Seconds(kIrisSeconds), bc::Ptok(kFromColour), bc::Float(0),
                 bc::Float(go_centre.x), bc::Float(go_centre.y)},
                kBackPictureId, kSecondAmbientId);
    WritePalette(out, context, kSecondScreenPaletteId, SecondScreenColours());
    WriteImage(out, context, kSecondScreenBackgroundId, kSecondScreenBackgroundChunk, kStageRect, 100);
    WriteImage(out, context, kVeilPictureId, kVeilPictureChunk, kVeilRect, 20, true, kVeilOpacity);
    WriteImage(out, context, kBackPictureId, kBackPictureChunk, kBackRect, 10, false);
    WriteSwitchHotspot(out, context, kBackHotspotId, kBackRect, false, kBackLine, kFirstScreenActorId, bc::Block{});
    WriteStageHotspot(out, context, kSecondStageHotspotId);
    WriteSound(out, context, kSecondAmbientId, kSecondAmbientChunk, AmbientSound(kSecondAmbientStreamId),
               kSecondAmbientStreamId);
    WriteEndOfParameters(out);
}

// A hotspot whose click prints its line.
void WritePrintingHotspot(FieldWriter& out, int16_t context, int16_t id, const Rect& rect, const char* line) {
    WriteCreateActor(out, context, HotspotActor::kTypeId, id);
    OnRootStage(out, rect, 0);
    out.Int16(HotspotActor::kMouseEnabledParameter).Byte(1);
    out.Int16(HotspotActor::kCursorParameter).Int16(kHandCursorId);
    WriteHandlerParameter(out, kMouseDown, bc::ValueForm::None(), bc::Block{PrintLine(line)});
    WriteEndOfParameters(out);
}

// The hub's actors: the screen, which its fade-in brings in; its palette,
// its background, a picture with a hotspot that prints its line, and the
// stage's own hotspot.
void WriteHubActors(FieldWriter& out, std::string_view name) {
    constexpr int16_t context = kHubContextId;
    WriteCreateActor(out, context, ScreenActor::kTypeId, context);
    out.Int16(ScreenActor::kCursorParameter).Int16(kArrowCursorId);
    WriteNameParameter(out, name);
    WriteEndOfParameters(out);
    WritePalette(out, context, kHubPaletteId, HubColours());
    WriteImage(out, context, kHubBackgroundId, kHubBackgroundChunk, kStageRect, 100);
    WriteImage(out, context, kHubPictureId, kHubPictureChunk, kHubRect, 10);
    WritePrintingHotspot(out, context, kHubHotspotId, kHubRect, kHubLine);
    WriteStageHotspot(out, context, kHubStageHotspotId);
}

// The hub's background: rings about the centre.
PixelGrid HubBackground() {
    PixelGrid grid(kStageWidth, kStageHeight);
    for (int y = 0; y < kStageHeight; ++y) {
        for (int x = 0; x < kStageWidth; ++x) {
            const int dx = x - kStageWidth / 2;
            const int dy = y - kStageHeight / 2;
            grid.At(x, y) = static_cast<uint8_t>(1 + (dx * dx + dy * dy) / 900 % 200);
        }
    }
    return grid;
}

}  // namespace

// From deep blue to amber.
std::vector<uint8_t> FirstScreenColours() { return Ramp({20, 30, 160}, {255, 180, 20}); }
// From dark green to pale yellow.
std::vector<uint8_t> SecondScreenColours() { return Ramp({10, 60, 30}, {250, 240, 150}); }
// From plum to peach.
std::vector<uint8_t> HubColours() { return Ramp({70, 20, 80}, {255, 200, 170}); }

SoundData ClickSound() {
    // A short high blip, its samples in a single ADPCM block.
    const std::vector<int16_t> samples = Enveloped(test_support::SineWave(1400.0, 0.8, 0.12));
    return test_support::AdpcmSound(samples, static_cast<uint32_t>(samples.size() & ~size_t{1}));
}

SoundData AmbientSound(int16_t stream_id) {
    // A soft chord of three seconds, different on each screen.
    const bool first = stream_id == kFirstAmbientStreamId;
    const std::vector<int16_t> samples = Chord(first ? 220.0 : 196.0, first ? 330.0 : 294.0, 0.12, 3.0);
    return test_support::Pcm16Sound(samples, kAmbientBlockSamples, kOrder);
}

std::vector<std::pair<std::string, std::vector<uint8_t>>> FirstScreenPictures() {
    return {{kFirstScreenBackgroundChunk, RunLengthPictureChunk(kOrder, FirstScreenBackground())},
            {kFirstScreenLetteringChunk, KeyedPictureChunk(kOrder, Lettering())},
            {kGoPictureChunk, KeyedPictureChunk(kOrder, Button(kGoRect, 230, "Go", 48))},
            {kCuePictureChunk, SparseBlocksPictureChunk(kOrder, Disc(kCueRect.width, kCueRect.height, 250))}};
}

std::vector<std::pair<std::string, std::vector<uint8_t>>> SecondScreenPictures() {
    return {{kSecondScreenBackgroundChunk, BlocksPictureChunk(kOrder, SecondScreenBackground())},
            {kVeilPictureChunk, KeyedPictureChunk(kOrder, Disc(kVeilRect.width, kVeilRect.height, 250))},
            {kBackPictureChunk, KeyedPictureChunk(kOrder, Button(kBackRect, 180, "Back", 32))}};
}

StreamFileBuilder BootStream(const SampleTitleOptions& options) {
    return titles::BootStream(Header(options), kFirstScreenActorId, FirstScreenColours(), options.damaged_boot_header);
}

StreamFileBuilder ProfileStream() { return StreamFileBuilder(kOrder); }

StreamFileBuilder FirstScreenContextStream(const SampleTitleOptions& options) {
    const std::string& name = options.first_screen_name;
    return ContextStream(kFirstScreenContextId, name, [&](FieldWriter& out) { WriteFirstScreenActors(out, name); },
                         FirstScreenColours(),
                         FirstScreenPictures(), test_support::SoundChunks(kOrder, kClickSoundChunk, ClickSound()),
                         kFirstScreenActivated);
}

StreamFileBuilder SecondScreenContextStream(const SampleTitleOptions& options) {
    const std::string& name = options.second_screen_name;
    return ContextStream(kSecondScreenContextId, name, [&](FieldWriter& out) { WriteSecondScreenActors(out, name); },
                         SecondScreenColours(), SecondScreenPictures(), ChunkSequence(kOrder), kSecondScreenActivated);
}

StreamFileBuilder HubContextStream() {
    const Pictures pictures = {{kHubBackgroundChunk, RunLengthPictureChunk(kOrder, HubBackground())},
                               {kHubPictureChunk, KeyedPictureChunk(kOrder, Button(kHubRect, 200, "Hub", 40))}};
    return ContextStream(kHubContextId, kHubContextName, [](FieldWriter& out) { WriteHubActors(out, kHubContextName); },
                         HubColours(), pictures,
                         ChunkSequence(kOrder), kHubActivated);
}

StreamFileBuilder AmbientStream(int16_t stream_id) {
    StreamFileBuilder stream(kOrder);
    stream.Chunks(test_support::SoundChunks(
        kOrder, stream_id == kFirstAmbientStreamId ? kFirstAmbientChunk : kSecondAmbientChunk, AmbientSound(stream_id)));
    return stream;
}

void WriteSampleTitle(const std::filesystem::path& folder, const SampleTitleOptions& options) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) throw std::runtime_error("cannot make " + folder.string() + ": " + error.message());
    BootStream(options).WriteTo(folder / kBootFileName);
    ProfileStream().WriteTo(folder / kProfileFileName);
    FirstScreenContextStream(options).WriteTo(folder / kContextFileName);
    SecondScreenContextStream(options).WriteTo(folder / kSecondContextFileName);
    HubContextStream().WriteTo(folder / kHubContextFileName);
    AmbientStream(kFirstAmbientStreamId).WriteTo(folder / kFirstAmbientFileName);
    AmbientStream(kSecondAmbientStreamId).WriteTo(folder / kSecondAmbientFileName);
}

}  // namespace vardo::stand_in_title
