#include "sample/sample_title.h"

#include <stdexcept>
#include <system_error>
#include <vector>

#include "engine/actors/hotspot_actor.h"
#include "engine/actors/image_actor.h"
#include "engine/actors/palette_actor.h"
#include "engine/actors/screen_actor.h"
#include "engine/actors/document_actor.h"
#include "engine/devices/display.h"
#include "engine/runtime/events/events.h"
#include "engine/runtime/shell/install_check.h"
#include "engine/runtime/core/string_resources.h"
#include "platform/profile.h"
#include "sample/lettering.h"
#include "tests/support/field_writer.h"
#include "tests/support/bytecode_builder.h"
#include "tests/support/picture_builder.h"
#include "tests/support/stream_table_records.h"
#include "tests/support/title_records.h"

namespace vardo::sample {
namespace {

using namespace title_data;

constexpr ByteOrder kOrder = ByteOrder::LittleEndian;

FieldWriter Fields() { return FieldWriter(kOrder); }

// Record 2: one declaration, the first screen's context, with its name.
void WriteContextDeclarations(FieldWriter& out) {
    out.Int16(1);  // count marker: declarations follow
    out.Int16(kSkippedTableField).Int16(kFirstScreenContextId);
    out.Int16(kSkippedTableField).Int16(kFirstScreenStreamId);
    out.Int16(kContextName).String(kFirstScreenContextName);
    out.Int16(kEnd);  // the last item code: the list ends
}

// Record 7: the first screen's actor shows the first screen's context.
void WriteScreenContextPairs(FieldWriter& out) {
    out.Int16(1).Int16(kSkippedTableField).Int16(kFirstScreenActorId);
    out.Int16(kSkippedTableField).Int16(kFirstScreenContextId);
    out.Int16(kEnd);
}

FieldWriter TitleHeader(const TitleVersion& version) {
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

    const std::vector<FileTableEntry> files = {
        {kBootFileId, kBootFileName}, {kProfileFileId, kProfileFileName}, {kContextFileId, kContextFileName}};
    header.Int16(kFileTable);
    WriteFileTable(header, files);

    const std::vector<StreamDirectoryEntry> streams = {
        {kBootStreamId, kBootFileId, 0}, {kProfileStreamId, kProfileFileId, 0}, {kFirstScreenStreamId, kContextFileId, 0}};
    header.Int16(kStreamDirectory);
    WriteStreamDirectory(header, streams);

    header.Int16(kContextDeclarations);
    WriteContextDeclarations(header);
    header.Int16(kScreenContextPairs);
    WriteScreenContextPairs(header);
    header.Int16(kEnd);
    return header;
}

namespace bc = bytecode;

constexpr int16_t kStageWidth = 640;
constexpr int16_t kStageHeight = 480;
constexpr int16_t kRootStage = 2;
constexpr int kDisplayCall = 12;
constexpr int kQueuedDisplayCall = 13;
constexpr int kSetPalette = 308;
constexpr int kWipe = 316;
constexpr int kFromColour = 330;
constexpr Rect kLetteringRect(120, 40, 400, 96);
constexpr Rect kGoRect(440, 340, 160, 100);

// Entry 0 black, 255 white, between them a ramp from deep blue to amber.
std::vector<uint8_t> FirstScreenColours() {
    std::vector<uint8_t> colours(768);
    for (int i = 1; i < 255; ++i) {
        colours[3 * i] = static_cast<uint8_t>(20 + i * 235 / 255);
        colours[3 * i + 1] = static_cast<uint8_t>(30 + i * 150 / 255);
        colours[3 * i + 2] = static_cast<uint8_t>(160 - i * 140 / 255);
    }
    for (int c = 0; c < 3; ++c) colours[3 * 255 + c] = 255;
    return colours;
}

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

// The "Go" button: a disc on colour 0, lettered.
PixelGrid GoButton() {
    PixelGrid grid(kGoRect.width, kGoRect.height);
    const int cx = grid.width / 2;
    const int cy = grid.height / 2;
    for (int y = 0; y < grid.height; ++y) {
        for (int x = 0; x < grid.width; ++x) {
            const int dx = (x - cx) * cy / cx;
            const int dy = y - cy;
            if (dx * dx + dy * dy < cy * cy) grid.At(x, y) = 230;
        }
    }
    DrawLettering(grid, "Go", 48, Point(cx, cy), 255);
    return grid;
}

void OnRootStage(FieldWriter& out, const Rect& rect, int16_t z) {
    out.Int16(VisualActor::kStageParameter).Int16(kRootStage);
    out.Int16(SpatialActor::kRectParameter).Rect(rect);
    out.Int16(SpatialActor::kZParameter).Coordinate(z);
}

void WriteImage(FieldWriter& out, int16_t id, const char* chunk, const Rect& rect, int16_t z) {
    WriteCreateActor(out, kFirstScreenContextId, ImageActor::kTypeId, id);
    OnRootStage(out, rect, z);
    out.Int16(ImageActor::kChunkIdParameter).FourCC(chunk);
    out.Int16(ImageActor::kVisibleParameter).Byte(1);
    WriteEndOfParameters(out);
}

// The first screen's actors: the screen, its palette, the background, the
// lettering, the "Go" button with its hotspot, and the stage's own hotspot
// behind everything, which takes Escape.
void WriteFirstScreenActors(FieldWriter& out) {
    WriteCreateActor(out, kFirstScreenContextId, ScreenActor::kTypeId, kFirstScreenActorId);
    out.Int16(ScreenActor::kCursorParameter).Int16(kArrowCursorId);
    WriteNameParameter(out, kFirstScreenContextName);
    // Entered: the screen's palette and a wipe from black, both at the end
    // of the frame that draws it, so the wipe starts from black and shows.
    WriteHandlerParameter(
        out, kContextEntered, bc::ValueForm::None(),
        bc::Block{bc::CallFunction(kQueuedDisplayCall, {bc::Ptok(kSetPalette), bc::Aid(kFirstScreenPaletteId)}),
                  bc::CallFunction(kQueuedDisplayCall,
                                   {bc::Ptok(kWipe), bc::Seconds(0.5), bc::Ptok(kFromColour), bc::Float(0)})});
    WriteEndOfParameters(out);

    WriteCreateActor(out, kFirstScreenContextId, PaletteActor::kTypeId, kFirstScreenPaletteId);
    out.Int16(PaletteActor::kColoursParameter).Raw(FirstScreenColours());
    WriteEndOfParameters(out);

    WriteImage(out, kFirstScreenBackgroundId, kFirstScreenBackgroundChunk, Rect(0, 0, kStageWidth, kStageHeight), 100);
    WriteImage(out, kFirstScreenLetteringId, kFirstScreenLetteringChunk, kLetteringRect, 20);
    WriteImage(out, kGoPictureId, kGoPictureChunk, kGoRect, 10);

    WriteCreateActor(out, kFirstScreenContextId, HotspotActor::kTypeId, kGoHotspotId);
    OnRootStage(out, kGoRect, 0);
    // A diamond within the button's box.
    out.Int16(HotspotActor::kPolygonParameter).Int16(4);
    out.Point(kGoRect.width / 2, 0).Point(kGoRect.width, kGoRect.height / 2);
    out.Point(kGoRect.width / 2, kGoRect.height).Point(0, kGoRect.height / 2);
    out.Int16(HotspotActor::kMouseEnabledParameter).Byte(1);
    out.Int16(HotspotActor::kCursorParameter).Int16(kHandCursorId);
    WriteEndOfParameters(out);

    WriteCreateActor(out, kFirstScreenContextId, HotspotActor::kTypeId, kStageHotspotId);
    OnRootStage(out, Rect(0, 0, kStageWidth, kStageHeight), 1000);
    out.Int16(HotspotActor::kMouseEnabledParameter).Byte(1);
    WriteHandlerParameter(out, kKeyDown, bc::ValueForm::Float(kEscapeKey),
                          bc::Block{bc::CallFunction(kDisplayCall, {bc::Ptok(kFadeToBlack), bc::Seconds(0.3)}),
                                    bc::CallMethod(DocumentActor::kQuit, bc::Aid(DocumentActor::kActorId), {})});
    WriteEndOfParameters(out);
}

}  // namespace

std::vector<std::pair<std::string, std::vector<uint8_t>>> FirstScreenPictures() {
    return {{kFirstScreenBackgroundChunk, RunLengthPictureChunk(kOrder, FirstScreenBackground())},
            {kFirstScreenLetteringChunk, KeyedPictureChunk(kOrder, Lettering())},
            {kGoPictureChunk, KeyedPictureChunk(kOrder, GoButton())}};
}

StreamFileBuilder BootStream(const SampleTitleOptions& options) {
    StreamFileBuilder boot(kOrder);
    boot.Chunk(kChunkId, TitleHeader(options.version));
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

StreamFileBuilder FirstScreenContextStream() {
    StreamFileBuilder context(kOrder);
    FieldWriter opening = Fields();
    opening.Int16(kDeclarations);
    opening.Int16(kLoadContext).Int16(kFirstScreenContextId);
    opening.Int16(kNameLoadedContext).Int16(kFirstScreenContextId).String(kFirstScreenContextName);
    WriteFirstScreenActors(opening);
    opening.Int16(kEnd);
    context.Chunk(kChunkId, opening);
    for (const auto& [chunk, body] : FirstScreenPictures()) context.Chunk(chunk, body);
    // The actors come to life once their pictures are in; then the context's
    // declarations are complete.
    FieldWriter closing = Fields();
    closing.Int16(kDeclarations);
    for (const int16_t id : kFirstScreenActivated) closing.Int16(kActivateActor).Int16(id);
    closing.Int16(kContextComplete).Int16(kFirstScreenContextId).Int16(kEnd);
    context.Chunk(kChunkId, closing);
    return context;
}

void WriteSampleTitle(const std::filesystem::path& folder, const SampleTitleOptions& options) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) throw std::runtime_error("cannot make " + folder.string() + ": " + error.message());
    BootStream(options).WriteTo(folder / kBootFileName);
    ProfileStream().WriteTo(folder / kProfileFileName);
    FirstScreenContextStream().WriteTo(folder / kContextFileName);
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
