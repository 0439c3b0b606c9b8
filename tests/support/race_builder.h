#pragma once
// The race's art, drawn by the program, for the sample title and the
// race's tests: the race screen's context ("scr_8x10": its two view
// windows with the course stages inside them, the race timer ticking every
// 50 ms, the screen's probe on a layer above the views, and for each racer,
// players 1 and 2 and their copies 3 and 4, its steering, tilt and crash
// canvases, shadows, end-of-crash puff and bump flashes; the players' also
// their pit-stop and repair movies ("pitstop1", "fixit2"), smoke, fire,
// skid, rub and peel-out sprites and fourteen engine sounds, each with one
// cue near its end; the starting, stopping, jump and crash sounds) and the
// jungle's context ("cxt_8x10_Jungle": the tile pictures of image sets 1 to
// 4, the turns' five pictures among them, sets 3 and 4 (course 2's) painted
// as 1 and 2, the terrain's palette, and the edge and rough-ground sounds).
//
// A tile is painted from its piece's zone shapes: grass where an edge
// shape lies, gravel where a rough shape does, road between them; so a
// frame shows where a car will bounce. The start/finish picture is 1264
// wide, with the pit lane inside its left edge. The car's picture of frame
// f (heading f, 12 to 20) is turned by (f - 16) x 11.25 degrees, its front
// corners on the contact points of its heading; its sub-frames 0 to 2 turn
// its wheels; its tilt pictures are the car of heading 16 larger, as it
// rises, and its crash pictures the car of heading 16 turned a sixteenth
// of a turn more each. The sample writes them as its cars' frame sets.
//
// A turn's picture k + 1 is painted from the turn's zones of variant k; what
// of it lies beyond the tile's own square before the turn is see-through,
// over the terrain's background.
//
// The race screen also holds the two heads-up displays (prefix "overlay_"
// and, in the right half, "overlay2_": each panel, the lap, time and speed
// texts, the eight dial pictures, the small dial and the 85 damage dots),
// the minimap's canvas "minimapCanvas" with the plain and the jungle icons
// drawn into it and the two racers' markers, the two flag wavers, the three
// winner pictures, what the race's flow plays from the key explanation to
// the race-again question, the start arches, the players' names, the split
// bar, the fade timer, the jungle's ambient sound and the opponents'
// portraits, all hidden until the race shows them.
//
// The jungle also holds what lies on its courses: four obstacles of each
// jungle kind (24 to 31), each with its normal and knocked-over pictures
// for both courses ("img_junglePalmTree1_0", "img2_junglePalmTree1Hit_3"),
// drawn by the program (a knocked-over one is its normal picture lying on
// its side, in darker colours); the pick-ups' looping sprites of both
// courses ("spr_nitro1" ... "spr_wrench2"); and the sound bank's obstacle
// and pick-up sounds (rows 0 to 35).

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/picture_builder.h"
#include "tests/support/placeholder_screen.h"
#include "title/race/base/race_kinds.h"

namespace vardo::test_support {

inline constexpr const char* kRaceScreenName = "scr_8x10";
inline constexpr const char* kJungleContextName = "cxt_8x10_Jungle";
inline constexpr const char* kRaceTimerName = "tmr_8x10_race";
inline constexpr double kRaceTimerSeconds = 0.05;
inline constexpr const char* kFadeTimerName = "tmr_8x10_Fade";
// The two view windows and the two courses' stages inside them.
inline constexpr const char* kViewStage1 = "stg_8x10_Stage_1";
inline constexpr const char* kViewStage2 = "stg_8x10_Stage_2";
inline constexpr const char* kCourseStage1 = "stg_8x10_Stage";
inline constexpr const char* kCourseStage2 = "stg_8x10_Stage2";
inline constexpr int32_t kCarPictureSize = 180;
// The tilt view's pictures by frame.
inline constexpr const char* kTiltNames[5] = {"up1", "up2", "down1", "down2", "level"};
inline constexpr const char* kPitStopMovie = "pitstop1";
inline constexpr double kPitStopSeconds = 1.0;
inline constexpr const char* kRepairMovie = "fixit1";
inline constexpr const char* kSecondPitStopMovie = "pitstop2";
inline constexpr const char* kSecondRepairMovie = "fixit2";
inline constexpr double kRepairSeconds = 1.0;
inline constexpr int kCrashPictures = 16;
// The engine's takes: their length, and their cue near the end.
inline constexpr double kEngineTakeSeconds = 0.5;
inline constexpr double kEngineCueSeconds = 0.45;

// Player 1's heads-up display and the minimap.
inline constexpr const char* kHudPrefix = "overlay_";
// Player 2's, the same in the right half.
inline constexpr const char* kHud2Prefix = "overlay2_";
inline constexpr int32_t kHud2Offset = 320;
inline constexpr Rect kHudPanelRect(8, 362, 240, 110);
// Where the dots of each colour were authored, before the display spreads
// them 5 pixels apart.
inline constexpr Rect kHudDotRect(20, 448, 4, 12);
inline constexpr Rect kMinimapCanvasRect(0, 0, 156, 156);

// Entries of the race's colours.
namespace race_colours {
inline constexpr uint8_t kRoad = 1;
inline constexpr uint8_t kRoadLine = 2;
inline constexpr uint8_t kGrass = 3;
inline constexpr uint8_t kGrassDark = 4;
inline constexpr uint8_t kGravel = 5;
inline constexpr uint8_t kGravelDark = 6;
inline constexpr uint8_t kPitLane = 7;
inline constexpr uint8_t kLineWhite = 8;
inline constexpr uint8_t kLineBlack = 9;
inline constexpr uint8_t kShadow = 10;
inline constexpr uint8_t kBody = 11;
inline constexpr uint8_t kRoof = 12;
inline constexpr uint8_t kGlass = 13;
inline constexpr uint8_t kTyre = 14;
inline constexpr uint8_t kTread = 15;
inline constexpr uint8_t kLamp = 16;
inline constexpr uint8_t kBridge = 17;
inline constexpr uint8_t kRail = 18;
inline constexpr uint8_t kRamp = 19;
}  // namespace race_colours

// The placeholder colours with the race's own in their first entries (the
// probes' entries and the frame's and lettering's stay).
std::vector<uint8_t> RaceColours();

// The minimap's icon 0 to 9 of the plain or the jungle set.
std::string MinimapIconName(int icon, bool jungle);

// The pictures themselves.
PixelGrid TilePicture(PieceKind kind, std::string_view picture, int set);
PixelGrid CarPicture(int frame, int sub);
// Tilt frame 0 to 4.
PixelGrid TiltPicture(int frame);
// Heading 8 + index.
PixelGrid ShadowPicture(int index);
// Crash picture 0 to 15.
PixelGrid CrashPicture(int index);
// The jungle's obstacles of a kind (24 to 31), and the pick-ups' sprites.
inline constexpr int kSampleObstaclesOfAKind = 4;
inline constexpr int32_t kObstaclePictureSize = 80;
inline constexpr int32_t kPickupSpriteSize = 64;
PixelGrid ObstaclePicture(RaceObjectKind kind, bool hit);

std::vector<AssetRow> RaceScreenRows();
std::vector<AssetRow> JungleRows();

}  // namespace vardo::test_support
