#pragma once
// The project's own sample title: the smallest title the player runs. Its
// folder holds the boot stream ("boot.stm") with a complete title header and
// the shared actors that the root document and every screen bind by name
// (the covers, the after-display timer, the transition animations, the root
// palette, the help and return sprites and hotspots, the drag hotspots), the
// first screen's announcement and the cursors; the profile stream
// ("profile.stm"); a context file for each of three screens, each with
// its screen and palette actors, pictures drawn by the program, a hotspot
// whose click prints a line, and the stage's hotspot that takes Escape; and
// the stock tracks (stock_tracks.h).
// Later parts of the project add actors and screens to it.
//
// The streams are made with the stream builders of tests/support from the
// title data formats, so the same title serves the player, its tests and the
// play script.

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/runtime/core/geometry.h"
#include "tests/support/sound_builder.h"
#include "tests/support/stream_file_builder.h"

namespace vardo::sample {

inline constexpr const char* kTitleName = "Vardo Speedline";

// The title's files, by file id: the two boot streams, a context file for
// each screen and a file for each screen's ambient sound.
inline constexpr int16_t kBootFileId = 1;
inline constexpr int16_t kProfileFileId = 2;
inline constexpr int16_t kContextFileId = 3;
inline constexpr int16_t kSecondContextFileId = 4;
inline constexpr int16_t kFirstAmbientFileId = 5;
inline constexpr int16_t kSecondAmbientFileId = 6;
inline constexpr int16_t kHubContextFileId = 7;
inline constexpr const char* kBootFileName = "boot.stm";
inline constexpr const char* kProfileFileName = "profile.stm";
inline constexpr const char* kContextFileName = "Vardo_Speedline.CXT";
inline constexpr const char* kSecondContextFileName = "Vardo_Speedline_2.CXT";
inline constexpr const char* kFirstAmbientFileName = "ambient1.stm";
inline constexpr const char* kSecondAmbientFileName = "ambient2.stm";
inline constexpr const char* kHubContextFileName = "Vardo_Speedline_3.CXT";

// Its streams, each at the start of its own file.
inline constexpr int16_t kBootStreamId = 1;
inline constexpr int16_t kProfileStreamId = 2;
inline constexpr int16_t kFirstScreenStreamId = 3;
inline constexpr int16_t kSecondScreenStreamId = 4;
inline constexpr int16_t kFirstAmbientStreamId = 5;
inline constexpr int16_t kSecondAmbientStreamId = 6;
inline constexpr int16_t kHubStreamId = 7;

// The screens: each has its context, and its screen actor, which carries the
// id (and the name) of its own context, the screen-to-context pair mapping
// the id to itself: the title's document reads the context of a screen that
// is entered or left from the screen actor's id.
inline constexpr int16_t kFirstScreenContextId = 10;
inline constexpr int16_t kFirstScreenActorId = kFirstScreenContextId;
inline constexpr const char* kFirstScreenContextName = "scr_8xb1";
inline constexpr int16_t kSecondScreenContextId = 20;
inline constexpr int16_t kSecondScreenActorId = kSecondScreenContextId;
inline constexpr const char* kSecondScreenContextName = "scr_8xb2";
inline constexpr int16_t kHubContextId = 30;
inline constexpr int16_t kHubScreenActorId = kHubContextId;
inline constexpr const char* kHubContextName = "scr_8xn1";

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
// The shared actors the boot stream activates once their pictures and cels
// are in, in order (the timer and the palette need no activation).
inline constexpr int16_t kSharedActivated[] = {
    kKeyboardCoverId, kInterruptCoverId, kScreenCoverId,    kKeyCoverId,      kBlimpPictureId, kBlimpSpriteId,
    kArchPictureId,   kArchSpriteId,     kTrailerPictureId, kTrailerSpriteId, kReturnSpriteId, kHelpSpriteId,
    kReturnHotspotId, kHelpHotspotId,    kReturnRolloverId, kHelpRolloverId,  kDragCatchId,    kDragItemId};
// The after-display timer ticks this soon after it starts.
inline constexpr double kAfterDisplaySeconds = 0.05;
// The blimp's cels, and how fast it flies through them.
inline constexpr int kBlimpCels = 4;
inline constexpr double kBlimpFrameRate = 12.0;
inline constexpr Rect kBlimpRect(220, 180, 200, 100);
// The help and return sprites, in the stage's top corners.
inline constexpr Rect kReturnSpriteRect(20, 20, 40, 40);
inline constexpr Rect kHelpSpriteRect(580, 20, 40, 40);

// The first screen's actors, and the chunks of its pictures and sounds.
inline constexpr int16_t kFirstScreenPaletteId = 11;
inline constexpr int16_t kFirstScreenBackgroundId = 12;
inline constexpr int16_t kFirstScreenLetteringId = 13;
inline constexpr int16_t kGoPictureId = 14;
inline constexpr int16_t kGoHotspotId = 15;
inline constexpr int16_t kStageHotspotId = 16;
inline constexpr int16_t kClickSoundId = 17;
inline constexpr int16_t kFirstAmbientId = 18;
inline constexpr int16_t kCuePictureId = 19;
inline constexpr const char* kFirstScreenBackgroundChunk = "bg01";
inline constexpr const char* kFirstScreenLetteringChunk = "tl01";
inline constexpr const char* kGoPictureChunk = "go01";
inline constexpr const char* kCuePictureChunk = "cu01";
inline constexpr const char* kClickSoundChunk = "ck01";
inline constexpr const char* kFirstAmbientChunk = "am01";
// The actors the context's last declarations activate, in order.
inline constexpr int16_t kFirstScreenActivated[] = {
    kFirstScreenActorId, kFirstScreenBackgroundId, kFirstScreenLetteringId, kGoPictureId, kGoHotspotId,
    kStageHotspotId,     kCuePictureId,            kClickSoundId,           kFirstAmbientId};

// The second screen's actors and chunks.
inline constexpr int16_t kSecondScreenPaletteId = 21;
inline constexpr int16_t kSecondScreenBackgroundId = 22;
inline constexpr int16_t kVeilPictureId = 23;
inline constexpr int16_t kBackPictureId = 24;
inline constexpr int16_t kBackHotspotId = 25;
inline constexpr int16_t kSecondAmbientId = 26;
inline constexpr int16_t kSecondStageHotspotId = 27;
inline constexpr const char* kSecondScreenBackgroundChunk = "bg02";
inline constexpr const char* kVeilPictureChunk = "vl02";
inline constexpr const char* kBackPictureChunk = "bk02";
inline constexpr const char* kSecondAmbientChunk = "am02";
inline constexpr int16_t kSecondScreenActivated[] = {kSecondScreenActorId, kSecondScreenBackgroundId,
                                                      kVeilPictureId,       kBackPictureId,
                                                      kBackHotspotId,       kSecondStageHotspotId,
                                                      kSecondAmbientId};

// The hub's actors and chunks.
inline constexpr int16_t kHubPaletteId = 31;
inline constexpr int16_t kHubBackgroundId = 32;
inline constexpr int16_t kHubPictureId = 33;
inline constexpr int16_t kHubHotspotId = 34;
inline constexpr int16_t kHubStageHotspotId = 35;
inline constexpr const char* kHubBackgroundChunk = "bg03";
inline constexpr const char* kHubPictureChunk = "hb03";
inline constexpr int16_t kHubActivated[] = {kHubScreenActorId, kHubBackgroundId, kHubPictureId, kHubHotspotId,
                                            kHubStageHotspotId};

// The lines the screens' hotspots print when clicked.
inline constexpr const char* kGoLine = "Go pressed";
inline constexpr const char* kBackLine = "Back pressed";
inline constexpr const char* kHubLine = "Hub pressed";

// Where the pictures that take clicks lie, and the first screen's cue
// picture, which its ambient sound shows one second in.
inline constexpr Rect kGoRect(440, 340, 160, 100);
inline constexpr Rect kBackRect(40, 380, 160, 64);
inline constexpr Rect kCueRect(40, 160, 64, 64);
inline constexpr Rect kHubRect(240, 200, 160, 80);
inline constexpr double kCueSeconds = 1.0;
inline constexpr double kVeilOpacity = 0.5;

// Go and Back switch screens in this mode: the stage stands still until the
// new screen is entered.
inline constexpr int kSwitchMode = 1801;
// Each screen comes in over this many seconds, once its fade-in has given
// the display its colours: the first by a wipe, the second by an iris
// opening on the "Go" button. A screen left by Go or Back is first wiped
// out to black.
inline constexpr double kWipeSeconds = 0.5;
inline constexpr double kIrisSeconds = 0.5;
inline constexpr double kWipeOutSeconds = 0.25;

// The title's cursors: the system arrow, the pointing hand over what can be
// clicked, and none.
inline constexpr int16_t kArrowCursorId = 1;
inline constexpr int16_t kHandCursorId = 2;
inline constexpr int16_t kNoCursorId = 3;
inline constexpr uint16_t kSystemArrow = 32512;
inline constexpr const char* kHandCursorName = "QP_HANDPOINT_INA";
inline constexpr const char* kNoCursorName = "NOCURSOR";

// Escape on the stage fades to black over this many milliseconds and ends
// the title through the document.
inline constexpr int16_t kEscapeKey = 27;
inline constexpr int kFadeToBlack = 300;
inline constexpr int kDocumentQuit = 217;

// The longest fade the display makes, which the boot stream declares.
inline constexpr double kLongestFadeSeconds = 2.0;

// The sizes the header declares.
inline constexpr int16_t kDeclaredActorCount = 200;
// The function table holds the built-ins only (their ids are below 40).
inline constexpr int16_t kFunctionCount = 40;
inline constexpr int16_t kGlobalCount = 0;

// Record kinds of an "igod" chunk, and the tags the sample uses.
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

struct SampleTitleOptions {
    // The version the title record carries.
    TitleVersion version;
    // A boot stream whose header is not a stream header (for tests of the
    // player's refusal).
    bool damaged_boot_header = false;
    // The first screen's context name as the title declares it (another
    // case names no screen of the title).
    std::string first_screen_name = kFirstScreenContextName;
};

// The streams.
StreamFileBuilder BootStream(const SampleTitleOptions& options = {});
StreamFileBuilder ProfileStream();
StreamFileBuilder FirstScreenContextStream(const SampleTitleOptions& options = {});
StreamFileBuilder SecondScreenContextStream();
StreamFileBuilder HubContextStream();
StreamFileBuilder AmbientStream(int16_t stream_id);
// A screen's picture chunks, by chunk id, in the order of the stream.
std::vector<std::pair<std::string, std::vector<uint8_t>>> FirstScreenPictures();
std::vector<std::pair<std::string, std::vector<uint8_t>>> SecondScreenPictures();
// The colours each screen's context declares as the display's target, which
// the screen's fade-in brings in.
std::vector<uint8_t> FirstScreenColours();
std::vector<uint8_t> SecondScreenColours();
std::vector<uint8_t> HubColours();
// The click, and each screen's ambient sound, as the title holds them.
test_support::SoundData ClickSound();
test_support::SoundData AmbientSound(int16_t stream_id);

// Writes the title's files into the folder, making it when missing.
// Throws std::runtime_error when a file cannot be written.
void WriteSampleTitle(const std::filesystem::path& folder, const SampleTitleOptions& options = {});

// Writes the install setting as the setup launcher does: the key "INSTALL"
// of the title's section in the title's settings file in the Windows folder
// (the names come from the player's string table), holding the path of the
// installed context file. Answers the settings file's host path. Throws
// std::runtime_error when it cannot be written.
std::string WriteInstallSetting(const std::string& installed_file);

}  // namespace vardo::sample
