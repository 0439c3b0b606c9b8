#pragma once
// The pieces every title the project writes is made of: the title header
// (the title record, the tables' sizes, the file table, the stream
// directory, the contexts and the screens' pairs), the boot stream with the
// shared actors that the root document and every screen's base bind by name
// (the covers, the after-display timer, the transition animations, the root
// palette, the help and return sprites and hotspots, the drag hotspots), the
// first screen's announcement and the cursors, and the context streams that
// load a screen's actors. The sample title and the tests' fixture titles
// are written with them, so they share the boot context byte for byte.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/runtime/core/geometry.h"
#include "tests/support/chunk_sequence.h"
#include "tests/support/field_writer.h"
#include "tests/support/picture_builder.h"
#include "tests/support/stream_file_builder.h"
#include "tests/support/stream_table_records.h"
#include "tests/support/title_records.h"

namespace vardo::titles {

inline constexpr const char* kTitleName = "Vardo Speedline";
inline constexpr ByteOrder kTitleOrder = ByteOrder::LittleEndian;

// The two boot streams, each at the start of its own file.
inline constexpr int16_t kBootFileId = 1;
inline constexpr int16_t kProfileFileId = 2;
inline constexpr const char* kBootFileName = "boot.stm";
inline constexpr const char* kProfileFileName = "profile.stm";
inline constexpr int16_t kBootStreamId = 1;
inline constexpr int16_t kProfileStreamId = 2;

inline constexpr int16_t kStageWidth = 640;
inline constexpr int16_t kStageHeight = 480;
inline constexpr Rect kStageRect(0, 0, kStageWidth, kStageHeight);
inline constexpr int16_t kRootStage = 2;

// The shared actors of the boot stream, of no context: they live as long
// as the title. The covers are full-stage hotspots in front of everything;
// the keyboard cover takes the mouse from the start, so input waits for the
// first screen's after-display tick, and takes every key while it does.
inline constexpr int16_t kKeyboardCoverId = 100;
inline constexpr int16_t kInterruptCoverId = 101;
inline constexpr int16_t kScreenCoverId = 102;
inline constexpr int16_t kKeyCoverId = 103;
inline constexpr int16_t kAfterDisplayTimerId = 104;
inline constexpr int16_t kRootPaletteId = 105;
// Each transition animation: its picture, then its sprite.
inline constexpr int16_t kBlimpPictureId = 106;
inline constexpr int16_t kBlimpSpriteId = 107;
inline constexpr int16_t kArchPictureId = 108;
inline constexpr int16_t kArchSpriteId = 109;
inline constexpr int16_t kTrailerPictureId = 110;
inline constexpr int16_t kTrailerSpriteId = 111;
inline constexpr int16_t kReturnSpriteId = 112;
inline constexpr int16_t kHelpSpriteId = 113;
inline constexpr int16_t kReturnHotspotId = 114;
inline constexpr int16_t kHelpHotspotId = 115;
inline constexpr int16_t kReturnRolloverId = 116;
inline constexpr int16_t kHelpRolloverId = 117;
inline constexpr int16_t kDragCatchId = 118;
inline constexpr int16_t kDragItemId = 119;
// The canvas a car's pictures are rendered into.
inline constexpr int16_t kRacingPicturesId = 120;
// The shared actors the boot stream activates once their pictures and cels
// are in, in order (the timer and the palette need no activation).
inline constexpr int16_t kSharedActivated[] = {
    kKeyboardCoverId, kInterruptCoverId, kScreenCoverId,    kKeyCoverId,      kBlimpPictureId, kBlimpSpriteId,
    kArchPictureId,   kArchSpriteId,     kTrailerPictureId, kTrailerSpriteId, kReturnSpriteId, kHelpSpriteId,
    kReturnHotspotId, kHelpHotspotId,    kReturnRolloverId, kHelpRolloverId,  kDragCatchId,    kDragItemId,
    kRacingPicturesId};
// The after-display timer ticks this soon after it starts.
inline constexpr double kAfterDisplaySeconds = 0.05;
// The blimp's cels, and how fast it flies through them.
inline constexpr int kBlimpCels = 4;
inline constexpr double kBlimpFrameRate = 12.0;
inline constexpr Rect kBlimpRect(220, 180, 200, 100);
// The help and return sprites, in the stage's top corners.
inline constexpr Rect kReturnSpriteRect(20, 20, 40, 40);
inline constexpr Rect kHelpSpriteRect(580, 20, 40, 40);
// Where the car pictures show while they are rendered.
inline constexpr Rect kRacingPicturesRect(142, 130, 180, 180);
// The shared actors lie in front of every screen's.
inline constexpr int16_t kCoverZ = -100;
inline constexpr int16_t kTransitionZ = -90;
inline constexpr int16_t kOverlayZ = -80;

// Screens switch in this mode: the stage stands still until the new screen
// is entered.
inline constexpr int kSwitchMode = 1801;

// The title's cursors: the system arrow, the pointing hand over what can be
// clicked, and none.
inline constexpr int16_t kArrowCursorId = 1;
inline constexpr int16_t kHandCursorId = 2;
inline constexpr int16_t kNoCursorId = 3;
inline constexpr uint16_t kSystemArrow = 32512;
inline constexpr const char* kHandCursorName = "QP_HANDPOINT_INA";
inline constexpr const char* kNoCursorName = "NOCURSOR";

// Escape on a stage hotspot fades to black over this many milliseconds and
// ends the title through the document.
inline constexpr int16_t kEscapeKey = 27;
inline constexpr int kFadeToBlack = 300;
inline constexpr int kDocumentQuit = 217;

// The longest fade the display makes, which the boot stream declares.
inline constexpr double kLongestFadeSeconds = 2.0;

// The function table holds the built-ins only (their ids are below 40).
inline constexpr int16_t kFunctionCount = 40;
inline constexpr int16_t kGlobalCount = 0;

// Record kinds of an "igod" chunk, and the tags the titles use.
namespace title_data {
inline constexpr const char* kChunkId = "igod";
inline constexpr int16_t kTitleHeader = 1;
inline constexpr int16_t kDeclarations = 13;

inline constexpr int16_t kEnd = 0;
inline constexpr int16_t kContextDeclarations = 2;
inline constexpr int16_t kScreenContextPairs = 7;
inline constexpr int16_t kFileTable = 10;
inline constexpr int16_t kStreamDirectory = 11;
inline constexpr int16_t kTitleRecord = 400;
inline constexpr int16_t kActorTable = 401;
inline constexpr int16_t kFunctionTable = 402;
inline constexpr int16_t kGlobals = 403;
inline constexpr int16_t kContextName = 3000;  // item code of a context declaration

inline constexpr int16_t kLoadContext = 14;
inline constexpr int16_t kContextComplete = 16;
inline constexpr int16_t kFirstScreen = 46;
inline constexpr int16_t kNameLoadedContext = 3001;
inline constexpr int16_t kCreateActor = 17;
inline constexpr int16_t kActivateActor = 19;
}  // namespace title_data

struct TitleVersion {
    int16_t major = 3;
    int16_t minor = 7;
    int16_t patch = 0;
};

// What the title header says besides the title record.
struct TitleHeaderSpec {
    TitleVersion version;
    int16_t actor_count = 0;
    std::vector<FileTableEntry> files;
    std::vector<StreamDirectoryEntry> streams;
    // Each screen's context with its name; each screen's actor carries the
    // id of its own context, which its pair maps to itself: the title's
    // document reads the context of a screen entered or left from the
    // screen actor's id.
    std::vector<ContextDeclarationEntry> contexts;
    std::vector<std::pair<int16_t, int16_t>> screen_pairs;
};

FieldWriter TitleHeader(const TitleHeaderSpec& spec);

// The boot stream: the header; the shared actors, their pictures and cels,
// then their activation; then the first screen (by its screen actor), the
// cursors, the display's longest fade and the palette it starts from. A
// damaged header is not a stream header (for tests of the player's refusal).
// With `sounds_side_by_side` the title switches the sound channel off, so
// that a sound or movie starting stops no other that plays.
StreamFileBuilder BootStream(const TitleHeaderSpec& header, int16_t first_screen_actor,
                             const std::vector<uint8_t>& first_colours, bool damaged_header = false,
                             bool sounds_side_by_side = false);

// A context stream: the opening declarations that load the context, give
// the display the screen's colours as its target, and create its actors;
// the picture chunks and the blocks of its sounds; then the actors come to
// life once their pictures are in, and the context's declarations are
// complete.
using Pictures = std::vector<std::pair<std::string, std::vector<uint8_t>>>;
StreamFileBuilder ContextStream(int16_t context_id, std::string_view name,
                                const std::function<void(FieldWriter&)>& write_actors,
                                const std::vector<uint8_t>& colours, const Pictures& pictures,
                                const ChunkSequence& sounds, std::span<const int16_t> activated);

// Entry 0 black, 255 white, between them a ramp from `from` to `to`.
std::vector<uint8_t> Ramp(const uint8_t (&from)[3], const uint8_t (&to)[3]);
// A filled ellipse of one colour on colour 0.
PixelGrid Disc(int32_t width, int32_t height, uint8_t colour);
// The stage parameter (the root stage), the rectangle and the z.
void OnRootStage(FieldWriter& out, const Rect& rect, int16_t z);
// The stage's own hotspot behind everything, which takes Escape: a fade to
// black, and the title ends.
void WriteStageHotspot(FieldWriter& out, int16_t context, int16_t id);

// Writes the install setting as the setup launcher does: the key "INSTALL"
// of the title's section in the title's settings file in the Windows folder
// (the names come from the player's string table), holding the path of the
// installed context file. Answers the settings file's host path. Throws
// std::runtime_error when it cannot be written.
std::string WriteInstallSetting(const std::string& installed_file);

}  // namespace vardo::titles
