#pragma once
// The track list ("scr_8x11"), the trailer in front of the track editor.
// On its floor the player picks one of four terrains to build a new track
// on, or the edit floor, whose OK opens the list of existing tracks, two a
// page (their small pictures and names), from which a track is chosen to
// edit, saved to the floppy, or to which the floppy's track is added. A
// new track leaves for the editor with editor mode 5 and its terrain, a
// chosen one with editor mode 0 and the chosen track's index; both under
// the trailer transition.
//
// Choosing a floor plays the current floor's put-back movie, then the new
// floor's choose movie; OK on a terrain plays its dump movie, whose end
// leaves. The floors' highlights flash while the screen waits for the first
// choice. Spoken hints (the introduction once a run of the title, the
// floppy's failures) block the screen under the interrupt cover until they
// end or a click stops them.
//
// Besides what the track list has always done: a track whose layout cannot
// be read is not opened in the editor (the screen says so and keeps the
// list), a name that cannot be read shows empty, an OK on the edit floor
// with no track at all lets the screen go again, and an imported track is
// shown on the page that holds it; and a clip the screen waits on that
// cannot play moves it on as its end would.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/runtime/core/geometry.h"
#include "title/tracks/narrating_screen.h"
#include "title/tracks/track_pages.h"

namespace vardo {

class ButtonGroup;
class CanvasProxy;
class CycleTimer;
class ImageProxy;
class MovieProxy;
class SoundPair;
class SoundProxy;
class SpriteProxy;
class TextProxy;

class LoadTrackScreen final : public NarratingScreen {
public:
    static constexpr const char* kScreenName = "scr_8x11";
    static constexpr const char* kEditorScreenName = "scr_8x13";
    static constexpr const char* kBackgroundName = "img_8x11trl_trailerBacknd";

    // The floors: 0 to 3 the terrains, 4 the edit floor.
    static constexpr int kFloorCount = 5;
    static constexpr int kEditFloor = 4;
    struct FloorNames {
        const char* button;
        const char* highlight;
        const char* narration;
        const char* choose;
        const char* put_back;
        const char* dump;          // none for the edit floor
        const char* dump_picture;  // none for the edit floor
    };
    static constexpr std::array<FloorNames, kFloorCount> kFloors = {{
        {"hsp_8x11_trl_JungleFloor", "img_8x11_trl_jungleHigh", "snd_8x11sv023", "mov_8x11trl_chooseJungle",
         "mov_8x11trl_revchooseJungle", "mov_8x11trl_dumpJungle", "img_8x11_trl_dumpJunglePic"},
        {"hsp_8x11_trl_RuralFloor", "img_8x11_trl_ruralHigh", "snd_8x11sv020", "mov_8x11trl_chooseRural",
         "mov_8x11trl_revchooseRural", "mov_8x11trl_dumpRural", "img_8x11_trl_dumpRuralPic"},
        {"hsp_8x11_trl_TundraFloor", "img_8x11_trl_tundraHigh", "snd_8x11sv022", "mov_8x11trl_chooseTundra",
         "mov_8x11trl_revchooseTundra", "mov_8x11trl_dumpIce", "img_8x11_trl_dumpIcePic"},
        {"hsp_8x11_trl_DesertFloor", "img_8x11_trl_desertHigh", "snd_8x11sv021", "mov_8x11trl_chooseDesert",
         "mov_8x11trl_revchooseDesert", "mov_8x11trl_dumpDesert", "img_8x11_trl_dumpDesertPic"},
        {"hsp_8x11_trl_EditFloor", "img_8x11_trl_editHigh", "snd_8x11sv024", "mov_8x11trl_chooseEdit",
         "mov_8x11trl_revchooseEdit", nullptr, nullptr},
    }};

    static constexpr const char* kNoTrackName = "img_8x11gg001all_noTrack";
    static constexpr const char* kCanvasMaskName = "img_8x11trl_canvasMask";
    static constexpr std::array<const char*, 2> kWindowHighlightNames = {"img_8x11trl_minimapHigh1",
                                                                         "img_8x11trl_minimapHigh2"};
    // The list's panel: shown while the list is open.
    static constexpr const char* kListPanelName = "img_8x11trl_loadMinimaps";
    static constexpr const char* kOkSpriteName = "spr_8x11trl_ok";
    static constexpr const char* kAmbientFirstName = "snd_8x11sa001all_ambient";
    static constexpr const char* kAmbientSecondName = "snd_8x11sa002all_patch";
    static constexpr const char* kIntroductionName = "snd_8x11sv100";
    // A floppy file did not open; a later failure of a load; of a save.
    static constexpr const char* kFloppyNotOpenedName = "snd_8x11sv027";
    static constexpr const char* kLoadFailedName = "snd_8x11sv028";
    static constexpr const char* kSaveFailedName = "snd_8x11sv029";
    static constexpr const char* kNoTrackChosenName = "snd_8x00sv329";
    static constexpr const char* kGroupNarrationName = "snd_8x00sv025";
    static constexpr const char* kReturnClickName = "snd_8x00sv111";
    static constexpr const char* kHelpClickName = "snd_8x00sv112";
    static constexpr std::array<const char*, 2> kNameTextNames = {"text_8x11_loadName1", "text_8x11_loadName2"};
    static constexpr std::array<const char*, 2> kWindowNames = {"cvs_8x11_Window1", "cvs_8x11_Window2"};
    // Where the two list windows show, and the colour they are cleared to.
    static constexpr std::array<Point, 2> kWindowPlaces = {Point(269, 68), Point(427, 68)};
    static constexpr int32_t kWindowClearColour = 254;

    // The group's members, by index.
    enum Member : int16_t {
        kOkMember = 0,
        kWindow1Member = 1,
        kWindow2Member = 2,
        kPageLeftMember = 3,
        kPageRightMember = 4,
        kLoadDiskMember = 5,
        kSaveDiskMember = 6,
        kFirstFloorMember = 7,
        kReturnMember = 12,
        kHelpMember = 13,
    };
    static constexpr int kMemberCount = 14;
    struct ButtonNames {
        const char* hotspot;
        const char* click;
    };
    static constexpr std::array<ButtonNames, 7> kButtons = {{
        {"hsp_8x11trl_ok", "snd_8x00_okClick"},
        {"hsp_8x11trl_track1", "snd_8x00_clickTerrain"},
        {"hsp_8x11trl_track2", "snd_8x00_clickTerrain"},
        {"hsp_8x11trl_trackLeft", "snd_8x00_clickArrows"},
        {"hsp_8x11trl_trackRight", "snd_8x00_clickArrows"},
        {"hsp_8x11trl_loadDisk", "snd_8x00_clickTerrain"},
        {"hsp_8x11trl_saveDisk", "snd_8x00_clickTerrain"},
    }};

    // Page commands: a step left, a step right, the last page; the page
    // first shown (from the remembered track index).
    static constexpr int16_t kPageLeft = kTrackPageLeft;
    static constexpr int16_t kPageRight = kTrackPageRight;
    static constexpr int16_t kLastPage = 5;
    static constexpr int16_t kFirstShownPage = kFirstShownTrackPage;
    // Two clicks on one window within this time open it.
    static constexpr uint32_t kDoubleClickMilliseconds = 3500;
    // The floor flash: eleven steps half a second apart.
    static constexpr int kFlashSteps = 11;
    static constexpr double kFlashStepSeconds = 0.5;
    static constexpr double kBoundTimerSeconds = 0.001;

    static constexpr int32_t kEditTrackMode = 0;
    static constexpr int32_t kListClosedMode = 4;
    static constexpr int32_t kNewTrackMode = 5;

    explicit LoadTrackScreen(RootDocument& document);
    ~LoadTrackScreen() override;

    // The group's return and help buttons, the jungle's dump and put-back
    // movies, the other floors' choose movies, the OK sprite and the canvas
    // mask; the catalogue of tracks scanned.
    bool OnEnter() override;
    // Input comes; every floor but the current one and OK take the mouse;
    // the introduction (once a run), the ambience and the floor flash.
    void OnDisplayed() override;
    // A click stops a spoken hint.
    bool FilterInput(TitleEvent event, const NameRecord* source, const EventArgument& argument) override;
    bool HandleEvent(TitleEvent event, const NameRecord* source, const EventArgument& argument) override;

    // The buttons' actions.
    void ChooseFloor(int16_t floor);
    void Ok();
    void ChooseWindow(int16_t window);
    void ShowTrackPage(int16_t command);
    void LoadFromFloppy();
    void SaveToFloppy();
    void Help();
    void PlayReturn();

    ButtonGroup& Group() const { return *group_; }
    Button& Member(int16_t index) const { return *members_[static_cast<size_t>(index)]; }
    // 0 to 3 a terrain, -1 the edit floor.
    int16_t ChosenFloor() const { return chosen_floor_; }
    int16_t PageStart() const { return page_start_; }
    bool IsListOpen() const { return list_open_; }
    CycleTimer& FloorFlash() const { return *flash_timer_; }

private:
    class ClickMediaEnd;
    struct FloorMovies {
        MovieProxy* choose = nullptr;
        MovieProxy* put_back = nullptr;
        MovieProxy* dump = nullptr;
        ImageProxy* dump_picture = nullptr;
    };


    // A floor button's highlight: its rollover.
    ActorProxy* Highlight(int floor) const;
    void HideFlashedHighlights();
    void StopFloorFlash();
    void OnFlashStep();
    // Step 5 of a floor's choice: the floor in place.
    void PlaceFloor(int16_t floor);
    void OkResult();
    void OpenList();
    void CloseList();
    void NewTrack();
    // The page from its first track; both windows filled.
    void ShowPageAt(int16_t start);
    void ShowWindow(int window, int index);
    // OK, or the list's buttons while it is open, take the mouse again.
    void RefreshGroup();
    void HideWindowHighlights();
    void EnableMembers(int16_t first, int16_t last, bool on);
    void OnClickMediaEnded(int member, TitleEvent end);
    void OnGroupNarrationEnded(TitleEvent end);
    bool OnClipEnded(const NameRecord* source);
    // The floor whose movie of the kind the source is; -1 for none.
    int FloorWhose(MovieProxy* FloorMovies::*movie, const NameRecord* source) const;

    ButtonGroup* group_ = nullptr;
    std::array<Button*, kMemberCount> members_{};
    std::array<FloorMovies, kFloorCount> floors_{};
    std::array<std::unique_ptr<ClickMediaEnd>, kMemberCount> click_ends_;
    std::unique_ptr<ClickMediaEnd> narration_end_;
    ImageProxy* no_track_ = nullptr;
    ImageProxy* canvas_mask_ = nullptr;
    std::array<ImageProxy*, 2> window_highlights_{};
    ImageProxy* list_panel_ = nullptr;
    SpriteProxy* ok_sprite_ = nullptr;
    SoundPair* ambient_ = nullptr;
    SoundProxy* introduction_ = nullptr;
    SoundProxy* floppy_not_opened_ = nullptr;
    SoundProxy* load_failed_ = nullptr;
    SoundProxy* save_failed_ = nullptr;
    SoundProxy* no_track_chosen_ = nullptr;
    CycleTimer* flash_timer_ = nullptr;
    std::array<TextProxy*, 2> names_{};
    std::array<CanvasProxy*, 2> windows_{};

    int16_t chosen_floor_ = 0;
    int16_t pending_floor_ = 0;
    MovieProxy* current_dump_ = nullptr;
    MovieProxy* current_put_back_ = nullptr;
    Button* current_floor_button_ = nullptr;
    int16_t page_start_ = 0;
    uint32_t last_click_ms_ = 0;
    int16_t last_window_ = -1;
    bool introduction_played_ = false;
    bool list_open_ = false;
};

}  // namespace vardo
