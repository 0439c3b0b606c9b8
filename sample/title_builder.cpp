/*
 * Builds the byte streams of a title from nested records. FieldWriters collect tagged fields in
 * kTitleOrder, and a StreamFileBuilder wraps them, together with picture, cel and sound blocks,
 * into chunks. BootStream takes its first chunk from TitleHeader and then declares the shared
 * actors, while ContextStream does the same job for one context's actors. Both keep one order:
 * actors are declared first, the chunks with their pictures follow, and a later chunk activates
 * them by id. Ids and four-letter chunk codes are the only link between these parts, so both ends
 * must change together. WriteInstallSetting stands apart and writes a setting to a profile file.
 */
#include "sample/title_builder.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <system_error>
#include <tuple>

#include "engine/actors/media/cue_handlers.h"
#include "engine/actors/media/sprite_movie_actor.h"
#include "engine/actors/media/timer_actor.h"
#include "engine/actors/pictures/document_actor.h"
#include "engine/actors/pictures/image_actor.h"
#include "engine/actors/pictures/palette_actor.h"
#include "engine/actors/stage/hotspot_actor.h"
#include "engine/actors/text/canvas_actor.h"
#include "engine/devices/display/display.h"
#include "engine/runtime/core/string_resources.h"
#include "engine/runtime/events/events.h"
#include "engine/runtime/shell/install_check.h"
#include "engine/runtime/title/device_channels.h"
#include "platform/profile.h"
#include "tests/support/bytecode_builder.h"
#include "tests/support/movie_builder.h"
#include "title/framework/screens/root_document.h"
#include "title/framework/screens/screen_base.h"
#include "title/tracks/car_picture_pre_render.h"

namespace vardo::titles {
namespace {

using namespace title_data;
namespace bc = bytecode;

// The function id that the Escape handler in WriteStageHotspot calls to fade. It must stay below
// kFunctionCount, the table size that TitleHeader declares.
constexpr int kDisplayCall = 12;

FieldWriter Fields() { return FieldWriter(kTitleOrder); }

// The root palette, which the blimp is drawn in: from night blue to sky.
std::vector<uint8_t> RootColours() { return Ramp({10, 10, 60}, {200, 230, 255}); }

// A full-stage hotspot of the shared actors, in front of every screen.
void WriteCover(FieldWriter& out, int16_t id, const char* name, int16_t z, bool takes_mouse) {
    // The 0 is the context: a shared actor belongs to none, so it does not go away with a screen.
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
    // Written for every shared sprite, so that none shows before something at run time asks for
    // it.
    out.Int16(SpriteMovieActor::kShownParameter).Byte(0);
    // Runs before the end of the parameters, because whatever `more` writes has to fall inside
    // this actor's record.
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

// WriteSharedActors names these codes in the image actors and BootStream writes the picture chunks
// under them, both by index, so the order here decides which transition gets which picture.
constexpr const char* kTransitionPictureChunks[] = {"tb00", "ta00", "tt00"};
constexpr const char* kBlimpCelChunk = "bl00";
constexpr const char* kReturnCelChunk = "rt00";
constexpr const char* kHelpCelChunk = "hp00";

// The blimp flies on through its cels for as long as it plays.
void LoopAtEnd(FieldWriter& out) {
    out.Int16(SpriteMovieActor::kFrameRateParameter).Double(kBlimpFrameRate);
    // The first cel is set before playing starts again, so each round begins at the front. The
    // handler calls kBlimpSpriteId by its fixed id, so this function suits no other sprite.
    WriteHandlerParameter(out, kSpriteSegmentEnded, bc::ValueForm::None(),
                          bc::Block{bc::CallMethod(SpriteMovieActor::kFirstCelMethod, bc::Aid(kBlimpSpriteId), {}),
                                    bc::CallMethod(SpriteMovieActor::kPlayMethod, bc::Aid(kBlimpSpriteId), {})});
}

// The return and help sprites play their two cels at four a second and end
// (a sprite reports its end as it steps onto its last cel): the return
// sprite's end leads back.
constexpr int16_t kCornerCels = 2;
void CornerFrameRate(FieldWriter& out) { out.Int16(SpriteMovieActor::kFrameRateParameter).Double(4.0); }

// The shared actors that the root document and every screen's base bind by
// name.
void WriteSharedActors(FieldWriter& out) {
    // A smaller z lies further in front. The covers take -100 to -97, with the keyboard cover
    // foremost; the transitions at -90 and -91 come behind them, and the overlay actors from -80
    // down to -86 behind those.
    WriteCover(out, kKeyboardCoverId, RootDocument::kKeyboardCoverName, kCoverZ, true);
    WriteCover(out, kInterruptCoverId, RootDocument::kInterruptCoverName, kCoverZ + 1, false);
    WriteCover(out, kScreenCoverId, RootDocument::kScreenCoverName, kCoverZ + 2, false);
    WriteCover(out, kKeyCoverId, RootDocument::kKeyCoverName, kCoverZ + 3, false);

    WriteCreateActor(out, 0, TimerActor::kClassId, kAfterDisplayTimerId);
    WriteNameParameter(out, RootDocument::kAfterDisplayTimerName);
    // The block is empty: the entry is here for its time, which makes the timer tick at 0.05
    // seconds.
    WriteHandlerParameter(out, kCueEvent, bc::ValueForm::Time(kAfterDisplaySeconds), bc::Block{});
    WriteEndOfParameters(out);

    WriteCreateActor(out, 0, PaletteActor::kTypeId, kRootPaletteId);
    WriteNameParameter(out, RootDocument::kRootPaletteName);
    out.Int16(PaletteActor::kColoursParameter).Raw(RootColours());
    WriteEndOfParameters(out);

    const int16_t pictures[] = {kBlimpPictureId, kArchPictureId, kTrailerPictureId};
    const int16_t sprites[] = {kBlimpSpriteId, kArchSpriteId, kTrailerSpriteId};
    // Entry i of the names, of both id arrays and of the chunk codes belongs to one transition.
    // The loop runs to the length of kTransitionNames, so a name added there needs an entry in
    // each of the other three.
    for (size_t i = 0; i < std::size(RootDocument::kTransitionNames); ++i) {
        const RootDocument::TransitionNames& names = RootDocument::kTransitionNames[i];
        WriteSharedImage(out, pictures[i], names.picture, kTransitionPictureChunks[i], kStageRect, kTransitionZ);
        // Only the blimp flies; the arch and the trailer stand still.
        if (sprites[i] == kBlimpSpriteId) {
            WriteSharedSprite(out, sprites[i], names.sprite, kBlimpRect, kTransitionZ - 1, kBlimpCelChunk, kBlimpCels,
                              LoopAtEnd);
        } else {
            // Without a chunk code the cel parameters are left out altogether. The actor must
            // still exist, since it is bound by name.
            WriteSharedSprite(out, sprites[i], names.sprite, kBlimpRect, kTransitionZ - 1, nullptr, 0);
        }
    }

    WriteSharedSprite(out, kReturnSpriteId, ScreenBase::kReturnSpriteName, kReturnSpriteRect, kOverlayZ,
                      kReturnCelChunk, kCornerCels, CornerFrameRate);
    WriteSharedSprite(out, kHelpSpriteId, ScreenBase::kHelpSpriteName, kHelpSpriteRect, kOverlayZ, kHelpCelChunk,
                      kCornerCels, CornerFrameRate);
    // The screens give the buttons over the sprites their mouse.
    for (const auto& [id, name, rect] : {std::tuple{kReturnHotspotId, ScreenBase::kReturnButtonName, kReturnSpriteRect},
                                         std::tuple{kHelpHotspotId, ScreenBase::kHelpButtonName, kHelpSpriteRect}}) {
        // The button has the same rectangle as its sprite and lies one step in front of it, at -81
        // against -80. It starts with the mouse off.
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

    WriteCreateActor(out, 0, CanvasActor::kTypeId, kRacingPicturesId);
    WriteNameParameter(out, CarPicturePreRender::kCanvasName);
    OnRootStage(out, kRacingPicturesRect, kOverlayZ - 6);
    out.Int16(CanvasActor::kVisibleParameter).Byte(0);
    out.Int16(CanvasActor::kMouseEnabledParameter).Byte(0);
    WriteEndOfParameters(out);
}

// The blimp: a grey hull with a tail, its cel `index` with the tail's fins
// at another angle and the blimp a little further on.
std::vector<uint8_t> BlimpCel(int index) {
    // The hull is 160 by 80, smaller than the sprite's 200 by 100, which leaves room for the
    // drift: cel 3 is placed at x 30 and ends at 190.
    PixelGrid grid = Disc(kBlimpRect.width - 40, kBlimpRect.height - 20, 180);
    const int fin = 10 + 8 * index;
    // The fin is 12 rows high and starts at row 10, 18, 26 or 34 for cels 0 to 3. The clamp would
    // hold it inside the grid if the hull became lower or the cels more.
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 20; ++x) grid.At(x, std::clamp(fin + y, 0, grid.height - 1)) = 120;
    }
    return test_support::CelChunk(kTitleOrder, index, Point(10 * index, 10), 7, grid.width, grid.height, grid.width,
                                  grid.pixels);
}

// A disc in the corner; its later cel a little smaller, pressed in.
std::vector<uint8_t> CornerCel(uint8_t colour, int index) {
    // The position moves by the inset and the size shrinks by twice that, which keeps the disc
    // centred: cel 1 is 32 by 32 at (4, 4) in the 40 by 40 sprite.
    const int32_t inset = 4 * index;
    const PixelGrid grid = Disc(kReturnSpriteRect.width - 2 * inset, kReturnSpriteRect.height - 2 * inset, colour);
    return test_support::CelChunk(kTitleOrder, index, Point(inset, inset), 7, grid.width, grid.height, grid.width,
                                  grid.pixels);
}

// A transition's picture: a sky of bands in the root palette.
PixelGrid TransitionPicture(int shade) {
    PixelGrid grid(kStageWidth, kStageHeight);
    for (int y = 0; y < kStageHeight; ++y) {
        // The bands climb by 0 to 99 from 1 + shade. With the shades 0, 40 and 80 that BootStream
        // passes, the pictures use colours 1 to 100, 41 to 140 and 81 to 180, all inside the ramp
        // and clear of the fixed entries 0 and 255.
        for (int x = 0; x < kStageWidth; ++x) grid.At(x, y) = static_cast<uint8_t>(1 + shade + y * 100 / kStageHeight);
    }
    return grid;
}

}  // namespace

FieldWriter TitleHeader(const TitleHeaderSpec& spec) {
    const TitleVersion& version = spec.version;
    FieldWriter header = Fields();
    header.Int16(kTitleHeader);
    header.Int16(kTitleRecord)
        .String(kTitleName)
        .Version(version.major, version.minor, version.patch)
        .String("Sample title of the Vardo Speedline player")
        .String("Made by the project's sample writer");
    header.Int16(kActorTable).Int16(spec.actor_count);
    header.Int16(kFunctionTable).Int16(kFunctionCount);
    header.Int16(kGlobals).Int16(kGlobalCount);
    // The file table and the stream directory get their tag here, while the context and pair
    // writers below are called without one.
    header.Int16(kFileTable);
    WriteFileTable(header, spec.files);
    header.Int16(kStreamDirectory);
    WriteStreamDirectory(header, spec.streams);
    WriteContextDeclarations(header, spec.contexts);
    WriteScreenContextPairs(header, spec.screen_pairs);
    header.Int16(kEnd);
    return header;
}

StreamFileBuilder BootStream(const TitleHeaderSpec& header, int16_t first_screen_actor,
                             const std::vector<uint8_t>& first_colours, bool damaged_header,
                             bool sounds_side_by_side) {
    StreamFileBuilder boot(kTitleOrder);
    boot.Chunk(kChunkId, TitleHeader(header));
    // The shared actors, their pictures and cels, then their activation.
    FieldWriter shared = Fields();
    shared.Int16(kDeclarations);
    WriteSharedActors(shared);
    shared.Int16(kEnd);
    boot.Chunk(kChunkId, shared);
    // These chunks come after the declarations that name them and before the activation, so that
    // no actor comes to life without its picture.
    for (size_t i = 0; i < std::size(kTransitionPictureChunks); ++i) {
        boot.Chunk(kTransitionPictureChunks[i],
                   RunLengthPictureChunk(kTitleOrder, TransitionPicture(40 * static_cast<int>(i))));
    }
    // The number of cels written must match the count declared for the sprite; kBlimpCels and
    // kCornerCels serve both places.
    for (int cel = 0; cel < kBlimpCels; ++cel) boot.Chunk(kBlimpCelChunk, BlimpCel(cel));
    for (int cel = 0; cel < kCornerCels; ++cel) {
        boot.Chunk(kReturnCelChunk, CornerCel(220, cel));
        boot.Chunk(kHelpCelChunk, CornerCel(240, cel));
    }
    FieldWriter activation = Fields();
    activation.Int16(kDeclarations);
    for (const int16_t id : kSharedActivated) activation.Int16(kActivateActor).Int16(id);
    activation.Int16(kEnd);
    boot.Chunk(kChunkId, activation);
    // The first screen; the first field is not read.
    FieldWriter first_screen = Fields();
    first_screen.Int16(kDeclarations).Int16(kFirstScreen).Int16(0).Int16(first_screen_actor);
    // The range runs from the lowest to the highest cursor id, 1 to 3, so a cursor added outside
    // it means changing these bounds too.
    WriteCursorRange(first_screen, kArrowCursorId, kNoCursorId);
    WriteSystemCursor(first_screen, kArrowCursorId, kSystemArrow);
    WriteProgramCursor(first_screen, kHandCursorId, kHandCursorName);
    WriteProgramCursor(first_screen, kNoCursorId, kNoCursorName);
    if (sounds_side_by_side) first_screen.Int16(DeviceChannels::kSuspendChannel2Tag).Byte(1);
    // The display's longest fade, and the palette it starts from.
    first_screen.Int16(Display::kMaximumFadeTimeTag).Time(Time(kLongestFadeSeconds));
    first_screen.Int16(Display::kTargetPaletteTag).Raw(first_colours);
    first_screen.Int16(kEnd);
    boot.Chunk(kChunkId, first_screen);
    // Only the form type is replaced; the chunks stay as they were written.
    if (damaged_header) boot.OverrideFormType("XXXX");
    return boot;
}

StreamFileBuilder ContextStream(int16_t context_id, std::string_view name,
                                const std::function<void(FieldWriter&)>& write_actors,
                                const std::vector<uint8_t>& colours, const Pictures& pictures,
                                const ChunkSequence& sounds, std::span<const int16_t> activated) {
    StreamFileBuilder stream(kTitleOrder);
    FieldWriter opening = Fields();
    opening.Int16(kDeclarations);
    opening.Int16(kLoadContext).Int16(context_id);
    opening.Int16(kNameLoadedContext).Int16(context_id).String(name);
    opening.Int16(Display::kTargetPaletteTag).Raw(colours);
    // The callback adds its records to the open declarations, after the context is loaded and
    // named. It must not write kEnd itself, as that follows here.
    write_actors(opening);
    opening.Int16(kEnd);
    stream.Chunk(kChunkId, opening);
    for (const auto& [chunk, body] : pictures) stream.Chunk(chunk, body);
    stream.Chunks(sounds);
    FieldWriter closing = Fields();
    closing.Int16(kDeclarations);
    // Activation follows the order of `activated`, and the context is declared complete only after
    // the last one. An empty span leaves just the completion.
    for (const int16_t id : activated) closing.Int16(kActivateActor).Int16(id);
    closing.Int16(kContextComplete).Int16(context_id).Int16(kEnd);
    stream.Chunk(kChunkId, closing);
    return stream;
}

std::vector<uint8_t> Ramp(const uint8_t (&from)[3], const uint8_t (&to)[3]) {
    // The 256 entries of three bytes start at zero, which leaves entry 0 black without a write.
    std::vector<uint8_t> colours(768);
    for (int i = 1; i < 255; ++i) {
        // The sum is done in int, so a channel may also fall from `from` to `to`. For 10 to 200,
        // entry 128 gives 10 + 190 * 128 / 255 = 105. Entry 254 gives 199, just short of `to`,
        // because the divisor is 255.
        for (int c = 0; c < 3; ++c) colours[3 * i + c] = static_cast<uint8_t>(from[c] + (to[c] - from[c]) * i / 255);
    }
    for (int c = 0; c < 3; ++c) colours[3 * 255 + c] = 255;
    return colours;
}

PixelGrid Disc(int32_t width, int32_t height, uint8_t colour) {
    PixelGrid grid(width, height);
    const int cx = width / 2;
    const int cy = height / 2;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Scales x to the height's radius, so that one circle test draws an ellipse. At 160 by
            // 80, x = 159 gives 79 * 40 / 80 = 39, which is inside 40; x = 0 gives -40, which is
            // outside. The width must be at least 2, since cx divides.
            const int dx = (x - cx) * cy / cx;
            const int dy = y - cy;
            if (dx * dx + dy * dy < cy * cy) grid.At(x, y) = colour;
        }
    }
    return grid;
}

void OnRootStage(FieldWriter& out, const Rect& rect, int16_t z) {
    out.Int16(VisualActor::kStageParameter).Int16(kRootStage);
    out.Int16(SpatialActor::kRectParameter).Rect(rect);
    out.Int16(SpatialActor::kZParameter).Coordinate(z);
}

void WriteStageHotspot(FieldWriter& out, int16_t context, int16_t id) {
    WriteCreateActor(out, context, HotspotActor::kTypeId, id);
    // The large z puts it behind the other actors, so it gets only the clicks they leave.
    OnRootStage(out, kStageRect, 1000);
    out.Int16(HotspotActor::kMouseEnabledParameter).Byte(1);
    // Keyed to Escape's code as a float, the form in which key handlers are looked up. The fade is
    // called before the quit.
    WriteHandlerParameter(out, kKeyDown, bc::ValueForm::Float(kEscapeKey),
                          bc::Block{bc::CallFunction(kDisplayCall, {bc::Ptok(kFadeToBlack), bc::Seconds(0.3)}),
                                    bc::CallMethod(DocumentActor::kQuit, bc::Aid(DocumentActor::kActorId), {})});
    WriteEndOfParameters(out);
}

std::string WriteInstallSetting(const std::string& installed_file) {
    // A name absent from the string table becomes an empty string here instead of an exception.
    const std::string file(BlockString(PreInstalledDataCheck::kSettingsFileCode).value_or(std::string_view()));
    const std::string section(BlockString(PreInstalledDataCheck::kSettingsSectionCode).value_or(std::string_view()));
    // A fresh user has no Windows folder yet.
    std::error_code error;
    // The error code form does not throw. If the folder cannot be made, the write below is what
    // fails and reports it.
    std::filesystem::create_directories(std::filesystem::path(platform::ProfileHostPath(file)).parent_path(), error);
    if (!platform::WriteProfileString(file, section, PreInstalledDataCheck::kInstallKey, installed_file)) {
        throw std::runtime_error("cannot write " + platform::ProfileHostPath(file));
    }
    return platform::ProfileHostPath(file);
}

}  // namespace vardo::titles
