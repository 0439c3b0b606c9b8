#include "sample/sample_title.h"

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
#include "sample/stock_tracks.h"
#include "tests/support/field_writer.h"
#include "tests/support/movie_builder.h"
#include "tests/support/bytecode_builder.h"
#include "tests/support/picture_builder.h"
#include "tests/support/stream_table_records.h"
#include "tests/support/title_records.h"
#include "title/framework/screens/root_document.h"
#include "title/framework/screens/screen_base.h"

namespace vardo::sample {
namespace {

using namespace title_data;

constexpr ByteOrder kOrder = ByteOrder::LittleEndian;

FieldWriter Fields() { return FieldWriter(kOrder); }

FieldWriter TitleHeader(const SampleTitleOptions& options) {
    const TitleVersion& version = options.version;
    FieldWriter header = Fields();
    header.Int16(kTitleHeader);
    header.Int16(kTitleRecord)
        .String(kTitleName)
        .Version(version.major, version.minor, version.patch)
        .String("Sample title of the Vardo Speedline player")
        .String("Made by the project's sample writer");
    header.Int16(kActorTable).Int16(kDeclaredActorCount);
    header.Int16(kFunctionTable).Int16(kFunctionCount);
    header.Int16(kGlobals).Int16(kGlobalCount);

    const std::vector<FileTableEntry> files = {{kBootFileId, kBootFileName},
                                               {kProfileFileId, kProfileFileName},
                                               {kContextFileId, kContextFileName},
                                               {kSecondContextFileId, kSecondContextFileName},
                                               {kFirstAmbientFileId, kFirstAmbientFileName},
                                               {kSecondAmbientFileId, kSecondAmbientFileName},
                                               {kHubContextFileId, kHubContextFileName}};
    header.Int16(kFileTable);
    WriteFileTable(header, files);

    const std::vector<StreamDirectoryEntry> streams = {{kBootStreamId, kBootFileId, 0},
                                                       {kProfileStreamId, kProfileFileId, 0},
                                                       {kFirstScreenStreamId, kContextFileId, 0},
                                                       {kSecondScreenStreamId, kSecondContextFileId, 0},
                                                       {kFirstAmbientStreamId, kFirstAmbientFileId, 0},
                                                       {kSecondAmbientStreamId, kSecondAmbientFileId, 0},
                                                       {kHubStreamId, kHubContextFileId, 0}};
    header.Int16(kStreamDirectory);
    WriteStreamDirectory(header, streams);

    // The screens' contexts, each with its name; each screen's actor shows
    // its own context.
    const ContextDeclarationEntry contexts[] = {
        {kFirstScreenContextId, kFirstScreenStreamId, options.first_screen_name, {}},
        {kSecondScreenContextId, kSecondScreenStreamId, kSecondScreenContextName, {}},
        {kHubContextId, kHubStreamId, kHubContextName, {}}};
    WriteContextDeclarations(header, contexts);
    const std::pair<int16_t, int16_t> pairs[] = {{kFirstScreenActorId, kFirstScreenContextId},
                                                 {kSecondScreenActorId, kSecondScreenContextId},
                                                 {kHubScreenActorId, kHubContextId}};
    WriteScreenContextPairs(header, pairs);
    header.Int16(kEnd);
    return header;
}

namespace bc = bytecode;
using test_support::SoundData;

constexpr int16_t kStageWidth = 640;
constexpr int16_t kStageHeight = 480;
constexpr Rect kStageRect(0, 0, kStageWidth, kStageHeight);
constexpr int16_t kRootStage = 2;
constexpr int kDisplayCall = 12;
constexpr int kQueuedDisplayCall = 13;
constexpr int kPrintLine = 35;
constexpr int kWipe = 316;
constexpr int kIrisOpen = 328;
constexpr int kFromColour = 330;
constexpr int kIntoColour = 332;
// The shared actors lie in front of every screen's.
constexpr int16_t kCoverZ = -100;
constexpr int16_t kTransitionZ = -90;
constexpr int16_t kOverlayZ = -80;
constexpr Rect kLetteringRect(60, 40, 520, 96);
constexpr Rect kVeilRect(200, 120, 240, 240);
constexpr int32_t kAmbientBlockSamples = test_support::kSoundRate / 2;

// Entry 0 black, 255 white, between them a ramp from `from` to `to`.
std::vector<uint8_t> Ramp(const uint8_t (&from)[3], const uint8_t (&to)[3]) {
    std::vector<uint8_t> colours(768);
    for (int i = 1; i < 255; ++i) {
        for (int c = 0; c < 3; ++c) colours[3 * i + c] = static_cast<uint8_t>(from[c] + (to[c] - from[c]) * i / 255);
    }
    for (int c = 0; c < 3; ++c) colours[3 * 255 + c] = 255;
    return colours;
}

// The root palette, which the blimp is drawn in: from night blue to sky.
std::vector<uint8_t> RootColours() { return Ramp({10, 10, 60}, {200, 230, 255}); }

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

// A filled ellipse of one colour on colour 0.
PixelGrid Disc(int32_t width, int32_t height, uint8_t colour) {
    PixelGrid grid(width, height);
    const int cx = width / 2;
    const int cy = height / 2;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int dx = (x - cx) * cy / cx;
            const int dy = y - cy;
            if (dx * dx + dy * dy < cy * cy) grid.At(x, y) = colour;
        }
    }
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

void OnRootStage(FieldWriter& out, const Rect& rect, int16_t z) {
    out.Int16(VisualActor::kStageParameter).Int16(kRootStage);
    out.Int16(SpatialActor::kRectParameter).Rect(rect);
    out.Int16(SpatialActor::kZParameter).Coordinate(z);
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

// The stage's own hotspot behind everything, which takes Escape: a fade to
// black, and the title ends.
void WriteStageHotspot(FieldWriter& out, int16_t context, int16_t id) {
    WriteCreateActor(out, context, HotspotActor::kTypeId, id);
    OnRootStage(out, kStageRect, 1000);
    out.Int16(HotspotActor::kMouseEnabledParameter).Byte(1);
    WriteHandlerParameter(out, kKeyDown, bc::ValueForm::Float(kEscapeKey),
                          bc::Block{bc::CallFunction(kDisplayCall, {bc::Ptok(kFadeToBlack), bc::Seconds(0.3)}),
                                    bc::CallMethod(DocumentActor::kQuit, bc::Aid(DocumentActor::kActorId), {})});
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

using Pictures = std::vector<std::pair<std::string, std::vector<uint8_t>>>;

// A context stream: the opening declarations that load the context, give
// the display the screen's colours as its target, and create its actors;
// the picture chunks, the blocks of its sounds; then the actors come to
// life once their pictures are in, and the context's declarations are
// complete.
StreamFileBuilder ContextStream(int16_t context_id, std::string_view name,
                                void (*write_actors)(FieldWriter&, std::string_view),
                                const std::vector<uint8_t>& colours, const Pictures& pictures,
                                const ChunkSequence& sounds, std::span<const int16_t> activated) {
    StreamFileBuilder stream(kOrder);
    FieldWriter opening = Fields();
    opening.Int16(kDeclarations);
    opening.Int16(kLoadContext).Int16(context_id);
    opening.Int16(kNameLoadedContext).Int16(context_id).String(name);
    opening.Int16(Display::kTargetPaletteTag).Raw(colours);
    write_actors(opening, name);
    opening.Int16(kEnd);
    stream.Chunk(kChunkId, opening);
    for (const auto& [chunk, body] : pictures) stream.Chunk(chunk, body);
    stream.Chunks(sounds);
    FieldWriter closing = Fields();
    closing.Int16(kDeclarations);
    for (const int16_t id : activated) closing.Int16(kActivateActor).Int16(id);
    closing.Int16(kContextComplete).Int16(context_id).Int16(kEnd);
    stream.Chunk(kChunkId, closing);
    return stream;
}

// A full-stage hotspot of the shared actors, in front of every screen.
void WriteCover(FieldWriter& out, int16_t id, const char* name, int16_t z, bool takes_mouse) {
    WriteCreateActor(out, 0, HotspotActor::kTypeId, id);
    WriteNameParameter(out, name);
    OnRootStage(out, kStageRect, z);
    out.Int16(HotspotActor::kMouseEnabledParameter).Byte(takes_mouse ? 1 : 0);
    // Takes every key while it takes the mouse: a key's handlers are looked
    // up by its code as a float, and then by the float 0.
    if (takes_mouse) WriteHandlerParameter(out, kKeyDown, bc::ValueForm::Float(0), bc::Block{});
    WriteEndOfParameters(out);
}

// A hidden sprite of the shared actors; `cels` names its chunk of cels,
// none for a sprite without cels. `more` writes further parameters.
void WriteSharedSprite(FieldWriter& out, int16_t id, const char* name, const Rect& rect, int16_t z,
                       const char* cels, int16_t cel_count, void (*more)(FieldWriter&) = nullptr) {
    WriteCreateActor(out, 0, SpriteMovieActor::kClassId, id);
    WriteNameParameter(out, name);
    OnRootStage(out, rect, z);
    if (cels != nullptr) {
        out.Int16(SpriteMovieActor::kChunkIdParameter).FourCC(cels);
        out.Int16(SpriteMovieActor::kCelCountParameter).Int16(cel_count);
    }
    out.Int16(SpriteMovieActor::kShownParameter).Byte(0);
    if (more != nullptr) more(out);
    WriteEndOfParameters(out);
}

void WriteSharedImage(FieldWriter& out, int16_t id, const char* name, const char* chunk, const Rect& rect,
                      int16_t z) {
    WriteCreateActor(out, 0, ImageActor::kTypeId, id);
    WriteNameParameter(out, name);
    OnRootStage(out, rect, z);
    out.Int16(ImageActor::kChunkIdParameter).FourCC(chunk);
    out.Int16(ImageActor::kVisibleParameter).Byte(0);
    WriteEndOfParameters(out);
}

constexpr const char* kTransitionPictureChunks[] = {"tb00", "ta00", "tt00"};
constexpr const char* kBlimpCelChunk = "bl00";
constexpr const char* kReturnCelChunk = "rt00";
constexpr const char* kHelpCelChunk = "hp00";

// The blimp flies on through its cels for as long as it plays.
void LoopAtEnd(FieldWriter& out) {
    out.Int16(SpriteMovieActor::kFrameRateParameter).Double(kBlimpFrameRate);
    WriteHandlerParameter(out, kSpriteSegmentEnded, bc::ValueForm::None(),
                          bc::Block{bc::CallMethod(SpriteMovieActor::kFirstCelMethod, bc::Aid(kBlimpSpriteId), {}),
                                    bc::CallMethod(SpriteMovieActor::kPlayMethod, bc::Aid(kBlimpSpriteId), {})});
}

// The shared actors that the root document and every screen's base bind by
// name.
void WriteSharedActors(FieldWriter& out) {
    WriteCover(out, kKeyboardCoverId, RootDocument::kKeyboardCoverName, kCoverZ, true);
    WriteCover(out, kInterruptCoverId, RootDocument::kInterruptCoverName, kCoverZ + 1, false);
    WriteCover(out, kScreenCoverId, RootDocument::kScreenCoverName, kCoverZ + 2, false);
    WriteCover(out, kKeyCoverId, RootDocument::kKeyCoverName, kCoverZ + 3, false);

    WriteCreateActor(out, 0, TimerActor::kClassId, kAfterDisplayTimerId);
    WriteNameParameter(out, RootDocument::kAfterDisplayTimerName);
    WriteHandlerParameter(out, kCueEvent, bc::ValueForm::Time(kAfterDisplaySeconds), bc::Block{});
    WriteEndOfParameters(out);

    WriteCreateActor(out, 0, PaletteActor::kTypeId, kRootPaletteId);
    WriteNameParameter(out, RootDocument::kRootPaletteName);
    out.Int16(PaletteActor::kColoursParameter).Raw(RootColours());
    WriteEndOfParameters(out);

    const int16_t pictures[] = {kBlimpPictureId, kArchPictureId, kTrailerPictureId};
    const int16_t sprites[] = {kBlimpSpriteId, kArchSpriteId, kTrailerSpriteId};
    for (size_t i = 0; i < std::size(RootDocument::kTransitionNames); ++i) {
        const RootDocument::TransitionNames& names = RootDocument::kTransitionNames[i];
        WriteSharedImage(out, pictures[i], names.picture, kTransitionPictureChunks[i], kStageRect, kTransitionZ);
        // Only the blimp flies; the arch and the trailer stand still.
        if (sprites[i] == kBlimpSpriteId) {
            WriteSharedSprite(out, sprites[i], names.sprite, kBlimpRect, kTransitionZ - 1, kBlimpCelChunk, kBlimpCels,
                              LoopAtEnd);
        } else {
            WriteSharedSprite(out, sprites[i], names.sprite, kBlimpRect, kTransitionZ - 1, nullptr, 0);
        }
    }

    WriteSharedSprite(out, kReturnSpriteId, ScreenBase::kReturnSpriteName, kReturnSpriteRect, kOverlayZ,
                      kReturnCelChunk, 1);
    WriteSharedSprite(out, kHelpSpriteId, ScreenBase::kHelpSpriteName, kHelpSpriteRect, kOverlayZ, kHelpCelChunk, 1);
    // The screens give the buttons over the sprites their mouse.
    for (const auto& [id, name, rect] : {std::tuple{kReturnHotspotId, ScreenBase::kReturnButtonName, kReturnSpriteRect},
                                         std::tuple{kHelpHotspotId, ScreenBase::kHelpButtonName, kHelpSpriteRect}}) {
        WriteCreateActor(out, 0, HotspotActor::kTypeId, id);
        WriteNameParameter(out, name);
        OnRootStage(out, rect, kOverlayZ - 1);
        out.Int16(HotspotActor::kMouseEnabledParameter).Byte(0);
        WriteEndOfParameters(out);
    }
    WriteSharedSprite(out, kReturnRolloverId, ScreenBase::kReturnRolloverName, kReturnSpriteRect, kOverlayZ - 2,
                      nullptr, 0);
    WriteSharedSprite(out, kHelpRolloverId, ScreenBase::kHelpRolloverName, kHelpSpriteRect, kOverlayZ - 2, nullptr,
                      0);
    WriteCover(out, kDragCatchId, ScreenBase::kDragCatchName, kOverlayZ - 4, false);
    WriteCover(out, kDragItemId, ScreenBase::kDragItemName, kOverlayZ - 5, false);
}

// The blimp: a grey hull with a tail, its cel `index` with the tail's fins
// at another angle and the blimp a little further on.
std::vector<uint8_t> BlimpCel(int index) {
    PixelGrid grid = Disc(kBlimpRect.width - 40, kBlimpRect.height - 20, 180);
    const int fin = 10 + 8 * index;
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 20; ++x) grid.At(x, std::clamp(fin + y, 0, grid.height - 1)) = 120;
    }
    return test_support::CelChunk(kOrder, index, Point(10 * index, 10), 7, grid.width, grid.height, grid.width,
                                  grid.pixels);
}

std::vector<uint8_t> CornerCel(uint8_t colour) {
    const PixelGrid grid = Disc(kReturnSpriteRect.width, kReturnSpriteRect.height, colour);
    return test_support::CelChunk(kOrder, 0, Point(0, 0), 7, grid.width, grid.height, grid.width, grid.pixels);
}

// A transition's picture: a sky of bands in the root palette.
PixelGrid TransitionPicture(int shade) {
    PixelGrid grid(kStageWidth, kStageHeight);
    for (int y = 0; y < kStageHeight; ++y) {
        for (int x = 0; x < kStageWidth; ++x) grid.At(x, y) = static_cast<uint8_t>(1 + shade + y * 100 / kStageHeight);
    }
    return grid;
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
    StreamFileBuilder boot(kOrder);
    boot.Chunk(kChunkId, TitleHeader(options));
    // The shared actors, their pictures and cels, then their activation.
    FieldWriter shared = Fields();
    shared.Int16(kDeclarations);
    WriteSharedActors(shared);
    shared.Int16(kEnd);
    boot.Chunk(kChunkId, shared);
    for (size_t i = 0; i < std::size(kTransitionPictureChunks); ++i) {
        boot.Chunk(kTransitionPictureChunks[i], RunLengthPictureChunk(kOrder, TransitionPicture(40 * static_cast<int>(i))));
    }
    for (int cel = 0; cel < kBlimpCels; ++cel) boot.Chunk(kBlimpCelChunk, BlimpCel(cel));
    boot.Chunk(kReturnCelChunk, CornerCel(220));
    boot.Chunk(kHelpCelChunk, CornerCel(240));
    FieldWriter activation = Fields();
    activation.Int16(kDeclarations);
    for (const int16_t id : kSharedActivated) activation.Int16(kActivateActor).Int16(id);
    activation.Int16(kEnd);
    boot.Chunk(kChunkId, activation);
    // The first screen; the first field is not read.
    FieldWriter first_screen = Fields();
    first_screen.Int16(kDeclarations).Int16(kFirstScreen).Int16(0).Int16(kFirstScreenActorId);
    WriteCursorRange(first_screen, kArrowCursorId, kNoCursorId);
    WriteSystemCursor(first_screen, kArrowCursorId, kSystemArrow);
    WriteProgramCursor(first_screen, kHandCursorId, kHandCursorName);
    WriteProgramCursor(first_screen, kNoCursorId, kNoCursorName);
    // The display's longest fade, and the palette it starts from.
    first_screen.Int16(Display::kMaximumFadeTimeTag).Time(Time(kLongestFadeSeconds));
    first_screen.Int16(Display::kTargetPaletteTag).Raw(FirstScreenColours());
    first_screen.Int16(kEnd);
    boot.Chunk(kChunkId, first_screen);
    if (options.damaged_boot_header) boot.OverrideFormType("XXXX");
    return boot;
}

StreamFileBuilder ProfileStream() { return StreamFileBuilder(kOrder); }

StreamFileBuilder FirstScreenContextStream(const SampleTitleOptions& options) {
    return ContextStream(kFirstScreenContextId, options.first_screen_name, WriteFirstScreenActors, FirstScreenColours(),
                         FirstScreenPictures(), test_support::SoundChunks(kOrder, kClickSoundChunk, ClickSound()),
                         kFirstScreenActivated);
}

StreamFileBuilder SecondScreenContextStream() {
    return ContextStream(kSecondScreenContextId, kSecondScreenContextName, WriteSecondScreenActors,
                         SecondScreenColours(), SecondScreenPictures(), ChunkSequence(kOrder), kSecondScreenActivated);
}

StreamFileBuilder HubContextStream() {
    const Pictures pictures = {{kHubBackgroundChunk, RunLengthPictureChunk(kOrder, HubBackground())},
                               {kHubPictureChunk, KeyedPictureChunk(kOrder, Button(kHubRect, 200, "Hub", 40))}};
    return ContextStream(kHubContextId, kHubContextName, WriteHubActors, HubColours(), pictures,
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
    SecondScreenContextStream().WriteTo(folder / kSecondContextFileName);
    HubContextStream().WriteTo(folder / kHubContextFileName);
    AmbientStream(kFirstAmbientStreamId).WriteTo(folder / kFirstAmbientFileName);
    AmbientStream(kSecondAmbientStreamId).WriteTo(folder / kSecondAmbientFileName);
    WriteStockTracks(folder);
}

std::string WriteInstallSetting(const std::string& installed_file) {
    const std::string file(BlockString(PreInstalledDataCheck::kSettingsFileCode).value_or(std::string_view()));
    const std::string section(BlockString(PreInstalledDataCheck::kSettingsSectionCode).value_or(std::string_view()));
    // A fresh user has no Windows folder yet.
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(platform::ProfileHostPath(file)).parent_path(), error);
    if (!platform::WriteProfileString(file, section, PreInstalledDataCheck::kInstallKey, installed_file)) {
        throw std::runtime_error("cannot write " + platform::ProfileHostPath(file));
    }
    return platform::ProfileHostPath(file);
}

}  // namespace vardo::sample
