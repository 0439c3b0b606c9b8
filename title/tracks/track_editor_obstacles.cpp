// The track editor's track check and its obstacle phase: the walk, the
// terrain's obstacle palette, the obstacle and detonator drags and their
// drops.
#include <cstdio>
#include <cstdlib>

#include "title/framework/proxies/media_proxies.h"
#include "title/framework/proxies/visual_proxies.h"
#include "title/framework/scene/button.h"
#include "title/framework/scene/button_group.h"
#include "title/framework/scene/scene_layer.h"
#include "title/framework/screens/root_document.h"
#include "title/tracks/files/track_walk.h"
#include "title/tracks/track_editor_screen.h"

namespace vardo {
namespace {

using Screen = TrackEditorScreen;
using Names = Screen::ObstacleNames;

constexpr int16_t kSoundKind = static_cast<int16_t>(ProxyKind::kSound);
constexpr int16_t kImageKind = static_cast<int16_t>(ProxyKind::kImage);

// By terrain (jungle, rural, tundra, desert), then kind 0 to 7.
constexpr std::array<std::array<Names, kObstacleKinds>, kTerrainCount> kPalettes = {{
    {{
        {"img_jungleFallenTreeInterface", "snd_8x13sv701lang", "img_jungleLayoutFallenTree1_%d",
         "snd_8x13su711all_placeFallenTree"},
        {"img_jungleFallenTree2Interface", "snd_8x13sv701lang", "img_jungleLayoutFallenTree2_%d",
         "snd_8x13su711all_placeFallenTree"},
        {"img_jungleVinesInterface", "snd_8x13sv702lang", "img_jungleLayoutVines1_%d", "snd_8x13su710all_placeVines"},
        {"img_jungleVines1Interface", "snd_8x13sv702lang", "img_jungleLayoutVines2_%d", "snd_8x13su710all_placeVines"},
        {"img_junglePalmTreeInterface", "snd_8x13sv704lang", "img_jungleLayoutPalmTree1_%d",
         "snd_8x13su709all_placePalmTree"},
        {"img_junglePalmTree2Interface", "snd_8x13sv704lang", "img_jungleLayoutPalmTree2_%d",
         "snd_8x13su709all_placePalmTree"},
        {"img_jungleQuicksandInterface", "snd_8x13sv703lang", "img_jungleLayoutQuicksand1_%d",
         "snd_8x13su708all_placeQuicksand"},
        {"img_jungleQuicksand2Interface", "snd_8x13sv703lang", "img_jungleLayoutQuicksand2_%d",
         "snd_8x13su708all_placeQuicksand"},
    }},
    {{
        {"img_ruralTrafficConeInterface", "snd_8x13sv403lang", "img_ruralLayoutTrafficCone1_%d",
         "snd_8x13su408all_placeTrafficCone"},
        {"img_ruralTrafficCone2Interface", "snd_8x13sv403lang", "img_ruralLayoutTrafficCone2_%d",
         "snd_8x13su408all_placeTrafficCone"},
        {"img_ruralLeafyTreeInterface", "snd_8x13sv404lang", "img_ruralLayoutLeafyTree1_%d",
         "snd_8x13su409all_placeLeafyTree"},
        {"img_ruralLeafyTree2Interface", "snd_8x13sv404lang", "img_ruralLayoutLeafyTree3_%d",
         "snd_8x13su409all_placeLeafyTree"},
        {"img_ruralLeafyTree3Interface", "snd_8x13sv404lang", "img_ruralLayoutLeafyTree2_%d",
         "snd_8x13su409all_placeLeafyTree"},
        {"img_ruralHydrantInterface", "snd_8x13sv401lang", "img_ruralLayoutLeakyHydrant1_%d",
         "snd_8x13su411all_placeLeakyHydrant"},
        {"img_ruralHaystackInterface", "snd_8x13sv402lang", "img_ruralLayoutHaystack1_%d",
         "snd_8x13su410all_placeHaystack"},
        {"img_ruralHaystack2Interface", "snd_8x13sv402lang", "img_ruralLayoutHaystack2_%d",
         "snd_8x13su410all_placeHaystack"},
    }},
    {{
        {"img_tundraSnowmanInterface", "snd_8x13sv602lang", "img_tundraLayoutSnowman1_%d",
         "snd_8x13su610all_placeSnowman"},
        {"img_tundraSnowman2Interface", "snd_8x13sv602lang", "img_tundraLayoutSnowman2_%d",
         "snd_8x13su610all_placeSnowman"},
        {"img_tundraFirTreeInterface", "snd_8x13sv604lang", "img_tundraLayoutFirTree1_%d",
         "snd_8x13su609all_placeFirTree"},
        {"img_tundraFirTree2Interface", "snd_8x13sv604lang", "img_tundraLayoutFirTree2_%d",
         "snd_8x13su609all_placeFirTree"},
        {"img_tundraFirTree3Interface", "snd_8x13sv604lang", "img_tundraLayoutFirTree3_%d",
         "snd_8x13su609all_placeFirTree"},
        {"img_tundraGravelPatchInterface", "snd_8x13sv603lang", "img_tundraLayoutGravelPatch1_%d",
         "snd_8x13su608all_placeGravelPatch"},
        {"img_tundraGravelPatch2Interface", "snd_8x13sv603lang", "img_tundraLayoutGravelPatch2_%d",
         "snd_8x13su608all_placeGravelPatch"},
        {"img_tundraSnowDriftInterface", "snd_8x13sv601lang", "img_tundraLayoutSnowDrift_%d",
         "snd_8x13su611all_placeSnowDrift"},
    }},
    {{
        {"img_desertRockInterface", "snd_8x13sv502lang", "img_desertLayoutRock1_%d", "snd_8x13su510all_placeRock"},
        {"img_desertRock2Interface", "snd_8x13sv502lang", "img_desertLayoutRock2_%d", "snd_8x13su510all_placeRock"},
        {"img_desertCactusInterface", "snd_8x13sv504lang", "img_desertLayoutCactus1_%d",
         "snd_8x13su509all_placeCactus"},
        {"img_desertCactus2Interface", "snd_8x13sv504lang", "img_desertLayoutCactus2_%d",
         "snd_8x13su509all_placeCactus"},
        {"img_desertTumbleweedInterface", "snd_8x13sv503lang", "img_desertLayoutWeed1_%d",
         "snd_8x13su508all_placeWeed"},
        {"img_desertTumbleweed2Interface", "snd_8x13sv503lang", "img_desertLayoutWeed2_%d",
         "snd_8x13su508all_placeWeed"},
        {"img_desertCreviceInterface", "snd_8x13sv501lang", "img_desertLayoutCrevice_%d",
         "snd_8x13su511all_placeCrevice"},
        {"img_desertCrevice2Interface", "snd_8x13sv501lang", "img_desertLayoutCrevice2_%d",
         "snd_8x13su511all_placeCrevice"},
    }},
}};

// Indexed by terrain like the palettes. Tundra has no board, so BuildObstaclePalette creates none
// for it and ShowObstacleBoard does nothing.
constexpr std::array<const char*, kTerrainCount> kBoards = {
    "img_8x13gg203all_JungleObstacles", "img_8x13gg201all_RuralObstacles", nullptr,
    "img_8x13gg202all_DesertObstacles"};

// Guards the terrain index into kPalettes and kBoards. The name lookups below do not check for
// themselves, and a negative terrain cast to size_t would become a huge index.
bool ValidTerrain(int terrain) { return terrain >= 0 && terrain < kTerrainCount; }

}  // namespace

const Screen::ObstacleNames& TrackEditorScreen::ObstacleKindNames(int terrain, int kind) {
    // Both indices must already be in range: terrain below kTerrainCount and kind below
    // kObstacleKinds.
    return kPalettes[static_cast<size_t>(terrain)][static_cast<size_t>(kind)];
}

std::string TrackEditorScreen::ObstaclePictureName(int terrain, int kind, int number) {
    char name[96];
    // The picture format takes exactly one int. Terrain 0, kind 0 and number 3 give
    // "img_jungleLayoutFallenTree1_3".
    std::snprintf(name, sizeof name, ObstacleKindNames(terrain, kind).picture_format, number);
    return name;
}

const char* TrackEditorScreen::ObstacleBoardName(int terrain) { return kBoards[static_cast<size_t>(terrain)]; }

ImageProxy* TrackEditorScreen::ObstaclePicture(int kind, int number) const {
    // The table is filled by BuildObstaclePalette, so callers must know the palette is built. Some
    // test palette_built_ themselves; DropObstacle relies on StartObstacleDrag having refused to
    // drag a kind before then.
    return obstacle_pictures_by_kind_[static_cast<size_t>(kind)][static_cast<size_t>(number)];
}

// ---- The check ----

void TrackEditorScreen::CheckTrack() {
    EnableScreenCover();
    ActorProxy* rollover = tool_rollovers_[kCheckMember];
    if (rollover != nullptr) rollover->Show();
    lit_rollover_ = rollover;
    // The walk below runs to its end within this call, so the cover and the lit check tool are
    // drawn first to be visible meanwhile.
    SceneLayer::RedrawAll();
    const TrackWalk walk = WalkTrack(layout_.Grid());
    if (walk.closed) {
        // The path is replaced only when the track closes; a failed check leaves the earlier one
        // in place.
        path_ = walk.path;
        // Once a screen: a layout read from its file built it then.
        BuildObstaclePalette();
        // Must follow the palette, because entering the phase shows the pictures of obstacles
        // already on the track and switches off the tools of full kinds.
        EnterObstaclePhase();
        PlayNarration(check_passed_);
        if (rollover != nullptr) rollover->Hide();
        lit_rollover_ = nullptr;
        DisableScreenCover();
        return;
    }
    DisableScreenCover();
    // The layout phase goes on after a failure, with the cell where the walk stopped marked for
    // the player.
    MarkFailedCell(walk.stop_cell);
    if (rollover != nullptr) rollover->Hide();
    lit_rollover_ = nullptr;
    PlayNarration(check_failed_);
}

// ---- The palette ----

void TrackEditorScreen::BuildObstaclePalette() {
    // A second call would create every proxy again, so the first one to get through sets the flag.
    // An invalid terrain leaves the flag down, and the code that tests it then skips the obstacle
    // pictures and refuses obstacle drags.
    if (palette_built_ || !ValidTerrain(terrain_)) return;
    palette_built_ = true;
    ContextHolder* holder = &ScreenHolder();
    const auto& palette = kPalettes[static_cast<size_t>(terrain_)];
    // The kinds share their click sounds, four to a terrain, in the order
    // the kinds first name them.
    std::array<const char*, kPaletteClickSounds> clicks{};
    // For each kind, the position of its sound in clicks. The rural kinds give 0, 0, 1, 1, 1, 2,
    // 3, 3, so eight tools share four sound proxies.
    std::array<size_t, kObstacleKinds> click_of{};
    size_t distinct = 0;
    for (size_t kind = 0; kind < palette.size(); ++kind) {
        size_t found = 0;
        while (found < distinct && std::string_view(clicks[found]) != palette[kind].click) ++found;
        // Names are compared by their text, not by pointer. A new name is added only while there
        // is room; if there were none, found would stay equal to distinct and the kind would be
        // left without a click sound by the test further down.
        if (found == distinct && distinct < clicks.size()) clicks[distinct++] = palette[kind].click;
        click_of[kind] = found;
    }
    for (size_t sound = 0; sound < distinct; ++sound) {
        palette_click_sounds_[sound] = new SoundProxy(clicks[sound], this, holder);
    }
    if (const char* board = kBoards[static_cast<size_t>(terrain_)]) obstacle_board_ = new ImageProxy(board, this, holder);
    for (size_t kind = 0; kind < palette.size(); ++kind) {
        Button& tool = *obstacle_tools_[kind];
        tool.SetRolloverMedia(palette[kind].rollover, kImageKind);
        // Only positions that received a proxy are used; one equal to distinct stands for a sound
        // that did not fit.
        if (click_of[kind] < distinct) tool.SetClickMediaProxy(palette_click_sounds_[click_of[kind]], kSoundKind);
    }
    // Each kind gets one picture per number. DropObstacle hands out the numbers below
    // kMaxObstaclesOfAKind to obstacles on the track, and kObstacleDragPicture follows the cursor,
    // so kObstaclePictureNumbers has to cover both.
    for (int number = 0; number < kObstaclePictureNumbers; ++number) {
        for (int kind = 0; kind < kObstacleKinds; ++kind) {
            obstacle_pictures_by_kind_[static_cast<size_t>(kind)][static_cast<size_t>(number)] =
                new ImageProxy(ObstaclePictureName(terrain_, kind, number), this, holder);
        }
    }
}

void TrackEditorScreen::ShowObstacleBoard(bool show) {
    // Null for a terrain without a board.
    if (obstacle_board_ == nullptr) return;
    if (show) {
        obstacle_board_->Show();
    } else {
        obstacle_board_->Hide();
    }
}

void TrackEditorScreen::DisableFullKinds() {
    for (int kind = 0; kind < kObstacleKinds; ++kind) {
        if (obstacle_counts_[static_cast<size_t>(kind)] < kMaxObstaclesOfAKind) continue;
        Button& tool = *obstacle_tools_[static_cast<size_t>(kind)];
        // Hidden before the mouse goes off, so that the highlight does not stay lit on a tool that
        // no longer responds.
        if (ActorProxy* rollover = tool.Rollover().visual) rollover->Hide();
        tool.DisableMouse();
    }
}

// ---- The obstacle phase ----

void TrackEditorScreen::EnterObstaclePhase() {
    obstacle_phase_ = true;
    // A press left over from the layout phase must not count as a drop here.
    drop_armed_ = false;
    Root().editor_mode = kObstaclePhaseMode;

    // Counted afresh from the obstacle list, so entering the phase again after another check does
    // not add to the old counts. Each kind indexes the array directly and must lie between 0 and
    // kObstacleKinds - 1.
    obstacle_counts_.fill(0);
    for (const TrackObstacleRecord& obstacle : obstacles_) ++obstacle_counts_[static_cast<size_t>(obstacle.kind)];
    if (palette_built_) {
        for (size_t i = 0; i < obstacles_.size(); ++i) {
            // The two lists run in parallel: entry i of obstacle_pictures_ is the picture number
            // of obstacle i. Every insertion and removal has to touch both.
            ImageProxy* picture = ObstaclePicture(obstacles_[i].kind, obstacle_pictures_[i]);
            picture->MoveTo(obstacles_[i].draw_x, obstacles_[i].draw_y);
            picture->Show();
        }
    }

    layout_bar_->Hide();
    layout_bar_showing_ = false;
    layout_group_->DisableAll();
    // The grid lines and destroy tools serve both phases. They change owner after the layout group
    // is disabled and before the obstacle group is enabled, so neither step finds them in the
    // wrong group.
    LayoutTool(kGridLinesMember).SetOwner(obstacle_group_);
    LayoutTool(kDestroyMember).SetOwner(obstacle_group_);
    GiveBackAndHelp(obstacle_group_, &Screen::HelpObstacles);

    obstacle_bar_->Show();
    ShowObstacleBoard(true);
    obstacle_group_->EnableAll();
    // Has to come after EnableAll, which would otherwise switch the tools of full kinds back on.
    DisableFullKinds();
    DisableScreenCover();
}

void TrackEditorScreen::HelpObstacles() {
    HelpSprite().Play();
    obstacle_group_->Start();
}

void TrackEditorScreen::StartObstacleDrag(int16_t kind) {
    // Without a palette there is no picture to drag, and the kind indexes the tool, count and
    // picture arrays below.
    if (!palette_built_ || kind < 0 || kind >= kObstacleKinds) return;
    // The running drag is cancelled before anything else, since the fields that describe it are
    // overwritten below.
    if (IsDragging()) CancelDrag();
    ActorProxy* rollover = obstacle_tools_[static_cast<size_t>(kind)]->Rollover().visual;
    if (rollover != nullptr) rollover->Show();
    // Remembered so that the code ending the drag can put out the right highlight without knowing
    // which tool started it.
    lit_rollover_ = rollover;
    dragged_kind_ = kind;
    drag_showing_ = 0;
    // The dragged picture is separate from the placed ones, so a drop leaves it free to go on
    // following the cursor for the next obstacle.
    dragged_upper_ = ObstaclePicture(kind, kObstacleDragPicture);
    dragged_lower_ = nullptr;
    // An obstacle is a single picture, so the second picture of the drag stays null.
    BeginDrag(dragged_upper_, 0, 0, nullptr, 0, 0);
    interface_bar_cover_->EnableMouse();
    // A full kind keeps its highlight dark. DropObstacle checks the count again and cancels such a
    // drag without placing anything.
    if (obstacle_counts_[static_cast<size_t>(kind)] >= kMaxObstaclesOfAKind && rollover != nullptr) rollover->Hide();
}

void TrackEditorScreen::StartObstacleDetonatorDrag() {
    if (IsDragging()) CancelDrag();
    // The lit rollover is the layout detonator's picture.
    ActorProxy* rollover = tool_rollovers_[kDetonatorMember];
    if (rollover != nullptr) rollover->Show();
    lit_rollover_ = rollover;
    // A negative kind marks the detonator; DropObstacle tests it to choose between blowing up
    // obstacles and placing one.
    dragged_kind_ = -1;
    drag_showing_ = 0;
    dragged_upper_ = obstacle_detonator_picture_;
    dragged_lower_ = nullptr;
    BeginDrag(obstacle_detonator_picture_, 0, 0, nullptr, 0, 0);
    interface_bar_cover_->EnableMouse();
}

void TrackEditorScreen::RemoveObstacle(size_t obstacle) {
    // Copied out before the erase below, after which this index names the next obstacle or none at
    // all.
    const int kind = obstacles_[obstacle].kind;
    // Hiding the picture also frees its number, because DropObstacle looks for the first picture
    // that is not visible.
    if (palette_built_) ObstaclePicture(kind, obstacle_pictures_[obstacle])->Hide();
    int& count = obstacle_counts_[static_cast<size_t>(kind)];
    --count;
    // Undoes the disabling done when the kind became full. While the kind was not full the tool is
    // already enabled, and this merely repeats it.
    if (count < kMaxObstaclesOfAKind) obstacle_tools_[static_cast<size_t>(kind)]->EnableMouse();
    obstacles_.erase(obstacles_.begin() + static_cast<std::ptrdiff_t>(obstacle));
    // Erased at the same position as the obstacle to keep the two lists paired. All later
    // obstacles move down by one, so indices held by a caller beyond this one go stale.
    obstacle_pictures_.erase(obstacle_pictures_.begin() + static_cast<std::ptrdiff_t>(obstacle));
}

void TrackEditorScreen::DropObstacle() {
    // Each arming is good for one drop; a second call before the next arming does nothing.
    if (!drop_armed_) return;
    drop_armed_ = false;
    if (dragged_kind_ < 0) {
        // The strike point is the cursor's position on the grid shifted by a fixed offset, and the
        // explosion below is centred on the same point.
        const int32_t x = track_grid_->GetCursorX() + kObstacleStrikeOffset.x;
        const int32_t y = track_grid_->GetCursorY() + kObstacleStrikeOffset.y;
        // Runs from the last obstacle to the first because RemoveObstacle erases as it goes.
        // Removing entry 1 of 3 moves entry 2 into its place, and that one has been tested
        // already. Comparing before the decrement keeps the unsigned index from wrapping and skips
        // an empty list.
        for (size_t i = obstacles_.size(); i-- > 0;) {
            // The reach is a square, not a circle, and its edge is excluded: an obstacle exactly
            // kDetonatorReach away on either axis survives. Every obstacle inside goes, not just
            // the nearest.
            if (std::abs(obstacles_[i].hit_x - x) < kDetonatorReach &&
                std::abs(obstacles_[i].hit_y - y) < kDetonatorReach) {
                RemoveObstacle(i);
            }
        }
        EnableScreenCover();
        // Plays even when nothing was hit, and the detonator is used up either way: its picture is
        // hidden and the drag ends.
        obstacle_explosion_->CentreOn(x, y);
        obstacle_explosion_->Show();
        obstacle_explosion_->Play();
        obstacle_detonator_picture_->Hide();
        if (lit_rollover_ != nullptr) lit_rollover_->Hide();
        FinishDrag();
        return;
    }

    const int kind = dragged_kind_;
    ImageProxy* dragged = dragged_upper_;
    const int32_t left = dragged->GetX();
    const int32_t top = dragged->GetY();
    // The limits apply to the picture's top left corner and are inclusive. A drop outside them
    // ends the drag instead of leaving the obstacle on the cursor.
    if (left < kObstacleLeftMin || left > kObstacleLeftMax || top < kObstacleTopMin || top > kObstacleTopMax) {
        CancelDrag();
        return;
    }
    // Finds the lowest number whose picture is hidden. With 0 and 2 on the track the new obstacle
    // gets 1, which a number taken from the count, 2, would have clashed with.
    int number = 0;
    while (number < kMaxObstaclesOfAKind && ObstaclePicture(kind, number)->IsVisible()) ++number;
    // A reference, so the test for a full kind further down sees the count with this obstacle
    // included.
    int& count = obstacle_counts_[static_cast<size_t>(kind)];
    // Every picture of the kind stands on the track already.
    if (number == kMaxObstaclesOfAKind || count >= kMaxObstaclesOfAKind) {
        CancelDrag();
        return;
    }
    // The centre is stored for the detonator's reach and the top left corner for drawing the
    // picture again when the phase is entered anew.
    obstacles_.push_back(TrackObstacleRecord{dragged->GetCentreX(), dragged->GetCentreY(), left, top,
                                             static_cast<int16_t>(kind)});
    // Pushed together with the record, so that both lists keep the same length and order.
    obstacle_pictures_.push_back(number);
    ImageProxy* picture = ObstaclePicture(kind, number);
    picture->MoveTo(left, top);
    picture->Show();
    ++count;
    if (SoundProxy* placing = obstacle_placing_sounds_[static_cast<size_t>(kind)]) placing->Play();
    if (count < kMaxObstaclesOfAKind) {
        // The same kind drops again at the next press.
        ResumeDrag();
        return;
    }
    // This drop filled the kind, so its tool is switched off just as DisableFullKinds does on
    // entry, until RemoveObstacle brings the count back under the limit.
    Button& tool = *obstacle_tools_[static_cast<size_t>(kind)];
    if (ActorProxy* rollover = tool.Rollover().visual) rollover->Hide();
    tool.DisableMouse();
    dragged_kind_ = -1;
    // The dragged picture was only a stand for the cursor; the placed one shown above stays on the
    // track.
    dragged->Hide();
    if (lit_rollover_ != nullptr) lit_rollover_->Hide();
    FinishDrag();
    EnableScreenCover();
    // Without the interrupt cover: the screen cover holds until it ends.
    narration_blocking_ = true;
    SetSoundClip(obstacles_full_);
}

}  // namespace vardo
