#pragma once
// The sample title's asset tables, one a screen (each in its own file under
// screens/): every asset the screen binds, at the place its design gives or
// at one of our own. A screen whose own code is still to come has a
// placeholder table, its background and its probe, which its own table
// replaces (keeping the probe) when the screen is built.

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "tests/support/placeholder_screen.h"

namespace vardo::sample {

using test_support::AssetRow;

// The opening's media, short so the chain from the boot to the sign-in
// takes seconds.
inline constexpr double kBumperMovieSeconds = 2.0;
inline constexpr double kTitleMovieSeconds = 2.0;
inline constexpr double kCreditsAmbientSeconds = 5.0;
// The credits' names: taller than their window, so they scroll through it.
inline constexpr int32_t kCreditsNamesHeight = 960;
inline constexpr Rect kCreditsWindow(188, 33, 270, 414);

// The sign-in's ten name texts, one under the other, each as long as a
// name may be; its spoken hints.
inline constexpr int kSignInSlots = 10;
inline constexpr uint16_t kSignInLongestName = 98;
inline constexpr int32_t kSignInNameX = 200;
inline constexpr int32_t kSignInFirstNameY = 40;
inline constexpr int32_t kSignInNameWidth = 240;
inline constexpr int32_t kSignInNameHeight = 34;
inline constexpr int32_t kSignInNamePitch = 38;
inline constexpr double kSignInSpeechSeconds = 1.0;
constexpr Rect SignInNameRect(int slot) {
    return Rect(kSignInNameX, kSignInFirstNameY + kSignInNamePitch * slot, kSignInNameWidth, kSignInNameHeight);
}

// The hub: the narrator's place, where its movies and speeches play, and
// the buttons' places; how long the narrator speaks.
inline constexpr Rect kHubNarratorRect(240, 200, 170, 190);
inline constexpr Rect kHubRaceRect(30, 180, 170, 110);
inline constexpr Rect kHubTechRect(30, 320, 170, 110);
inline constexpr Rect kHubLayoutRect(400, 20, 160, 110);
inline constexpr Rect kHubPressRect(440, 170, 170, 130);
inline constexpr Rect kHubBlimpRect(0, 0, 360, 120);
inline constexpr Rect kHubBlimpButtonRect(100, 15, 200, 90);
inline constexpr double kHubOpeningSeconds = 2.0;
inline constexpr double kHubSpeechSeconds = 1.0;
inline constexpr double kHubLayoutSeconds = 1.0;
// The interlude: its movie in the middle, over the terrain picture, which
// see-saws 50 pixels up and back one pixel a tick.
inline constexpr Rect kInterludeMovieRect(160, 110, 320, 240);
inline constexpr double kInterludeMovieSeconds = 3.0;
inline constexpr double kInterludeSeeSawSeconds = 0.02;
// The interlude the title's data loads over the race screen: its context,
// and its frame, which shows the see-sawing terrain through its window.
inline constexpr const char* kRaceInterludeContextName = "cxt_8x10_50";
inline constexpr Rect kRaceInterludeRect(0, 0, 640, 460);
inline constexpr Rect kRaceInterludeWindow(40, 20, 560, 420);

// The trophy room: the window of its three boards, the window buttons down
// the right, the arrows under the window, the trophies on the shelf at the
// bottom (in the room's award order: longest race, fastest speed, fastest
// finish, most crashes; each lit one over its dark one) and the door at the
// bottom right; its opening plays over the window.
inline constexpr Rect kTrophyWindowRect(140, 30, 380, 290);
inline constexpr Rect kTrophyBoardRect(160, 50, 340, 250);
inline constexpr Rect kTrophyTopTenRect(540, 110, 90, 50);
inline constexpr Rect kTrophyHeadlinesRect(540, 170, 90, 50);
inline constexpr Rect kTrophyAwardsRect(540, 230, 90, 50);
inline constexpr Rect kTrophyLeftRect(240, 325, 60, 40);
inline constexpr Rect kTrophyRightRect(340, 325, 60, 40);
inline constexpr Rect kTrophyDoorRect(470, 320, 110, 130);
constexpr Rect TrophyRect(int award) { return Rect(30 + 105 * award, 375, 90, 80); }
inline constexpr double kTrophyOpeningSeconds = 2.0;
inline constexpr double kTrophyDoorSeconds = 0.5;
inline constexpr double kTrophySpeechSeconds = 1.0;
// The track list: the five floors along the trailer's floor, OK at the
// top right, the list's panel with its two windows at the places the
// screen moves them to (each the size of a track's small picture), its page
// arrows and floppy buttons below them; how long its movies run.
inline constexpr std::array<Rect, 5> kLoadTrackFloorRects = {
    Rect(20, 360, 110, 100), Rect(143, 360, 110, 100), Rect(266, 360, 110, 100), Rect(389, 360, 110, 100),
    Rect(512, 360, 110, 100)};
inline constexpr Rect kLoadTrackOkRect(560, 270, 64, 64);
inline constexpr Rect kLoadTrackDumpRect(60, 150, 180, 150);
inline constexpr Rect kLoadTrackPanelRect(250, 50, 344, 250);
inline constexpr std::array<Rect, 2> kLoadTrackWindowRects = {Rect(269, 68, 128, 96), Rect(427, 68, 128, 96)};
inline constexpr std::array<Rect, 2> kLoadTrackNameRects = {Rect(259, 198, 148, 32), Rect(417, 198, 148, 32)};
inline constexpr Rect kLoadTrackLeftRect(262, 240, 48, 36);
inline constexpr Rect kLoadTrackRightRect(534, 240, 48, 36);
inline constexpr Rect kLoadTrackLoadDiskRect(320, 250, 90, 40);
inline constexpr Rect kLoadTrackSaveDiskRect(434, 250, 90, 40);
inline constexpr double kLoadTrackFloorMovieSeconds = 0.5;
inline constexpr double kLoadTrackDumpSeconds = 1.0;
inline constexpr double kLoadTrackSpeechSeconds = 1.0;
// The race setup: the places of the buttons a run presses (time trial on
// the mode board, OK and the OK sign over it, the two track windows and
// their highlights, the thumb that starts the race).
inline constexpr Rect kRaceSetupTimeTrialRect(220, 110, 200, 44);
inline constexpr Rect kRaceSetupOkRect(548, 392, 80, 72);
inline constexpr Rect kRaceSetupOkSignRect(548, 352, 80, 36);
inline constexpr std::array<Rect, 2> kRaceSetupWindowRects = {Rect(178, 73, 128, 96), Rect(336, 73, 128, 96)};
inline constexpr std::array<Rect, 2> kRaceSetupTrackHighlightRects = {Rect(172, 67, 140, 108),
                                                                      Rect(330, 67, 140, 108)};
inline constexpr Rect kRaceSetupThumbRect(548, 220, 80, 72);

// The press room's page, where every page's picture shows; the portrait
// page it prints; its arrows under the page and its six buttons down the
// right (cars, track, news, the brand, trophies, print).
inline constexpr Rect kPressPageRect(170, 20, 320, 340);
inline constexpr Size kPressPrintPage(480, 640);
inline constexpr Rect kPressLeftRect(200, 380, 70, 45);
inline constexpr Rect kPressRightRect(390, 380, 70, 45);
constexpr Rect PressButtonRect(int button) { return Rect(520, 30 + 58 * button, 100, 50); }
inline constexpr double kPressHandleSeconds = 1.0;
inline constexpr double kPressSpeechSeconds = 1.0;

// The garage: the four upgrade buttons down the left and the monitor's
// button at the top right, under the help button (which takes the
// clicks where the two would meet); the monitor's ten slots in two rows of five,
// each a car picture's quarter with its four statistics under it, the
// arrows and the load button under them; the car picture's size.
inline constexpr Size kGarageCarPicture(356, 260);
inline constexpr Size kGarageThumbnail(89, 65);
constexpr Rect GarageUpgradeRect(int button) { return Rect(10, 60 + 80 * button, 90, 70); }
inline constexpr Rect kGarageMonitorButtonRect(540, 66, 90, 60);
inline constexpr Rect kGarageMonitorRect(60, 40, 520, 360);
constexpr Rect GarageSlotRect(int slot) { return Rect(80 + 100 * (slot % 5), 60 + 150 * (slot / 5), 89, 65); }
inline constexpr Rect kGarageLeftRect(160, 350, 60, 40);
inline constexpr Rect kGarageRightRect(420, 350, 60, 40);
inline constexpr Rect kGarageLoadRect(280, 350, 80, 40);
// The upgrade panels: the choices down the left, OK and no under them.
inline constexpr Rect kGarageChoicesRect(110, 70, 300, 300);
constexpr Rect GarageChoiceRect(int choice) { return Rect(130, 90 + 60 * choice, 160, 48); }
inline constexpr Rect kGarageOkRect(430, 380, 60, 40);
inline constexpr Rect kGarageNoRect(350, 380, 60, 40);
inline constexpr double kGarageOpeningSeconds = 2.0;
inline constexpr double kGarageSpeechSeconds = 1.0;
inline constexpr double kGarageClickSeconds = 0.3;

// The track editor's tools, two columns down the tool bar on the right;
// the layout tools take their places in the order of their group.
constexpr Rect TrackEditorToolRect(int slot) { return Rect(556 + 42 * (slot % 2), 70 + 48 * (slot / 2), 40, 40); }
// In the obstacle phase: the check's slot, the obstacle detonator's and
// the save button's; the save panel and its OK button.
inline constexpr int kTrackEditorCheckSlot = 6;
inline constexpr int kTrackEditorDetonatorSlot = 7;
inline constexpr int kTrackEditorSaveSlot = 10;
inline constexpr Rect kTrackEditorSavePanelRect(120, 100, 400, 280);
inline constexpr Rect kTrackEditorSaveOkRect(290, 300, 100, 50);

std::vector<AssetRow> PublisherBumperAssets();  // scr_8xb1
std::vector<AssetRow> MakerBumperAssets();      // scr_8xb2
std::vector<AssetRow> CreditsAssets();          // scr_8xc1
std::vector<AssetRow> HubAssets();              // scr_8xn1
std::vector<AssetRow> TitleMovieAssets();       // scr_8xt1
std::vector<AssetRow> SignInAssets();           // scr_8xp1
std::vector<AssetRow> RaceAssets();             // scr_8x10
std::vector<AssetRow> LoadTrackAssets();        // scr_8x11
std::vector<AssetRow> RaceSetupAssets();        // scr_8x12
std::vector<AssetRow> TrackEditorAssets();      // scr_8x13
std::vector<AssetRow> GarageAssets();           // scr_8x21
std::vector<AssetRow> TrophyRoomAssets();       // scr_8x40
std::vector<AssetRow> PressRoomAssets();        // scr_8x41
std::vector<AssetRow> InterstitialAssets();     // scr_8x50

// The contexts a screen loads beside its own: the race's jungle, the
// editor's layout and its four terrains (by Terrain, 0 to 3), and the
// interlude over the race.
std::vector<AssetRow> JungleAssets();  // cxt_8x10_Jungle
std::vector<AssetRow> TrackEditorLayoutAssets();             // cxt_8x13_Layout
std::vector<AssetRow> TrackEditorTerrainAssets(int terrain);  // cxt_8x13_<Terrain>
std::vector<AssetRow> RaceInterludeAssets();                  // cxt_8x10_50
// The colours the race's screen and its terrain give the display; the
// other screens show the placeholder colours.
std::vector<uint8_t> RaceColours();

// A placeholder's table: its background, "img_<code>_background", which
// covers the stage and so carries the probe.
std::vector<AssetRow> BackgroundOnly(std::string_view screen);

}  // namespace vardo::sample
