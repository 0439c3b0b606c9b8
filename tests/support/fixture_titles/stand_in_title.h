#pragma once
// The fixture title of the framework's stand-in screens, the sample title as
// it was before the title had screens of its own: its folder holds the boot
// stream ("boot.stm") with a complete title header and the shared actors
// that the root document and every screen bind by name, the first screen's
// announcement and the cursors; the profile stream ("profile.stm"); and a
// context file for each of three screens ("scr_8xb1", "scr_8xb2",
// "scr_8xn1"), each with its screen and palette actors, pictures drawn by
// the program, a hotspot whose click prints a line, and the stage's hotspot
// that takes Escape. The tests of the engine's run of a title, of the
// player's black box and of the stand-in screens play it; a player that
// registers screens for these names has them cleared first.
//
// It is written by the same builders as the sample title (sample/), so the
// two share the boot context byte for byte.

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/runtime/core/geometry.h"
#include "sample/title_builder.h"
#include "tests/support/sound_builder.h"
#include "tests/support/stream_file_builder.h"

namespace vardo::stand_in_title {

using namespace titles;

// The title's files, by file id: the two boot streams (the builders'), a
// context file for each screen and a file for each screen's ambient sound.
inline constexpr int16_t kContextFileId = 3;
inline constexpr int16_t kSecondContextFileId = 4;
inline constexpr int16_t kFirstAmbientFileId = 5;
inline constexpr int16_t kSecondAmbientFileId = 6;
inline constexpr int16_t kHubContextFileId = 7;
inline constexpr const char* kContextFileName = "Vardo_Speedline.CXT";
inline constexpr const char* kSecondContextFileName = "Vardo_Speedline_2.CXT";
inline constexpr const char* kFirstAmbientFileName = "ambient1.stm";
inline constexpr const char* kSecondAmbientFileName = "ambient2.stm";
inline constexpr const char* kHubContextFileName = "Vardo_Speedline_3.CXT";

// Its streams, each at the start of its own file.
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

// Each screen comes in over this many seconds, once its fade-in has given
// the display its colours: the first by a wipe, the second by an iris
// opening on the "Go" button. A screen left by Go or Back is first wiped
// out to black.
inline constexpr double kWipeSeconds = 0.5;
inline constexpr double kIrisSeconds = 0.5;
inline constexpr double kWipeOutSeconds = 0.25;

// The size the header declares.
inline constexpr int16_t kDeclaredActorCount = 200;

struct SampleTitleOptions {
    // The version the title record carries.
    TitleVersion version;
    // A boot stream whose header is not a stream header (for tests of the
    // player's refusal).
    bool damaged_boot_header = false;
    // The first and second screens' context names as the title declares
    // them (another case names no screen of the title).
    std::string first_screen_name = kFirstScreenContextName;
    std::string second_screen_name = kSecondScreenContextName;
};

// The streams.
StreamFileBuilder BootStream(const SampleTitleOptions& options = {});
StreamFileBuilder ProfileStream();
StreamFileBuilder FirstScreenContextStream(const SampleTitleOptions& options = {});
StreamFileBuilder SecondScreenContextStream(const SampleTitleOptions& options = {});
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


}  // namespace vardo::stand_in_title
