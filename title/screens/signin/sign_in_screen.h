#pragma once
// The sign-in ("scr_8xp1"): ten player slots, each a name text over a
// hotspot, read from and written to NAMES. A child picks a slot (a click on
// its hotspot, or the arrow keys), types a name into it (the selected text
// takes the keys, its caret blinking), and signs in with the green flag,
// Enter or a second click on a saved name within 3.5 s; signing in writes
// NAMES, makes the ten player folders, puts the slot and its name in the
// document and goes to the hub. The erase button empties a player's folder,
// name and awards after a question; the quit button asks whether to go and
// ends the title after a farewell; the quit panel's credits button leads to
// the credits.
//
// Coming from anywhere but the hub and the credits, a greeting plays and
// then a prompt, both under the interrupt cover, which a click or a key cuts
// short; the caret starts blinking after them.
//
// A NAMES that is there but cannot be read shows ten free slots and is never
// written over while the screen lives.
//
// Keys: the selected text types what it takes before the screen sees the
// key; the texts never take the space, which the screen swallows. While the
// question panel is up the arrows and Enter do nothing.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "title/framework/screens/screen_base.h"
#include "title/screens/signin/names_file.h"

namespace vardo {

class HotspotProxy;
class ImageProxy;
class SoundProxy;
class SpriteProxy;
class TextProxy;
class TimerProxy;

class SignInScreen final : public ScreenBase {
public:
    static constexpr const char* kScreenName = "scr_8xp1";
    static constexpr const char* kCreditsScreenName = "scr_8xc1";
    static constexpr int kSlots = NamesFile::kSlots;

    static constexpr const char* kBackgroundName = "img_8xp1_background";
    static constexpr const char* kNameHighlightName = "img_8xp1_nameHilite";
    static constexpr const char* kConfirmPanelName = "img_8xp1_confirmBackground";
    static constexpr const char* kYesButtonName = "img_8xp1_ok";
    static constexpr const char* kNoButtonName = "img_8xp1_noWay";
    static constexpr const char* kCreditsButtonName = "img_8xp1_credits";
    static constexpr const char* kCreditsPressedName = "img_8xp1_creditsDepressed";
    static constexpr const char* kYesRolloverName = "img_8xp1gg011all_okayHigh";
    static constexpr const char* kNoRolloverName = "img_8xp1gg010all_NoWayHigh";
    static constexpr const char* kCreditsRolloverName = "img_8xp1gg014all_creditsHigh";
    static constexpr const char* kGreenFlagName = "mov_8xp1_greenFlag";
    static constexpr const char* kEraseMovieName = "mov_8xp1_delete";
    static constexpr const char* kQuitMovieName = "mov_8xp1_quit";
    static constexpr const char* kYesMovieName = "mov_8xp1_ok";
    static constexpr const char* kNoMovieName = "mov_8xp1_noWay";
    static constexpr const char* kEraseRolloverName = "mov_8xp1_eraseHlite";
    static constexpr const char* kFlagRolloverName = "mov_8xp1_flagHlite";
    static constexpr const char* kGreetingName = "snd_8xp1_Hello";
    static constexpr const char* kFirstPromptName = "snd_8xp1_JustTypeInYourName";
    static constexpr const char* kPromptName = "snd_8xp1_ToggleThe";
    static constexpr const char* kEraseQuestionName = "snd_8xp1_AreYouSure";
    static constexpr const char* kQuitQuestionName = "snd_8x00_AreYouSureGottaGo";
    static constexpr const char* kFarewellName = "snd_8x00_YouDidAGreat";
    static constexpr const char* kOkClickName = "snd_8x00_okClick";
    static constexpr const char* kNameClickName = "snd_8xp1_NameClick";
    static constexpr const char* kFlagSoundName = "snd_8xp1_Flag";
    static constexpr const char* kFlagHotspotName = "hsp_8xp1_greenFlag";
    static constexpr const char* kEraseHotspotName = "hsp_8xp1_Delete";
    static constexpr const char* kQuitHotspotName = "hsp_8xp1_quit";
    static constexpr const char* kPanelCoverName = "hsp_8xp1_ScreenCover";
    static constexpr const char* kCreditsHotspotName = "hsp_8xp1_credits";
    static constexpr const char* kCaretTimerName = "tmr_8xp1_Cursor";
    // "hsp_8xp1_Name0" and "text_8xp1_Name0" to ...9.
    static std::string NameHotspotName(int slot);
    static std::string NameTextName(int slot);

    // A second click on the selected saved name within this signs in.
    static constexpr uint32_t kSecondClickMilliseconds = 3'500;
    // The caret's blink: on for the first half of each second.
    static constexpr int32_t kCaretOnMilliseconds = 500;
    static constexpr int32_t kCaretPeriodMilliseconds = 1'000;

    // Keys.
    static constexpr int32_t kEnterKey = 13;
    static constexpr int32_t kEscapeKey = 27;
    static constexpr int32_t kSpaceKey = 32;
    static constexpr int32_t kUpArrowKey = 258;
    static constexpr int32_t kDownArrowKey = 259;

    // What the question panel asks.
    enum class PanelMode : int32_t { kErase = 0, kQuit = 1 };

    explicit SignInScreen(RootDocument& document);
    // Fades out.
    ~SignInScreen() override;

    // The ten texts, used flags, name count and first free slot from NAMES.
    void ReadNames();
    // NAMES from the ten texts (each as it is stored), then the ten player
    // folders.
    void WriteNames();
    // The slot becomes the selected one: the document's player folder, the
    // highlight, which text takes the keys, the caret.
    void SelectSlot(int16_t slot);
    // The document forgets the player: no slot, no catalogues, new empty
    // cars, INFO's counters but the own-car count at 0, the first track.
    void ResetPlayerState();
    // Erases the selected player: the folder emptied (it stays), the name,
    // the rows and records the slot holds in the awards.
    void DeletePlayer();
    // Writes the names, signs the selected slot in and goes to the screen.
    void SignInAndLeave(std::string_view screen);
    void ShowDeleteConfirm();
    void ShowQuitConfirm();
    void HideDeleteConfirm();
    void HideQuitConfirm();
    // The ends of the yes and the no animations.
    void OnConfirmYes();
    void OnConfirmNo();

    bool OnEnter() override;
    // A click or key during the greeting stops it and goes on; during a
    // prompt it stops the prompt and is taken.
    bool FilterInput(TitleEvent event, const NameRecord* source, const EventArgument& argument) override;
    void OnDisplayed() override;
    bool HandleEvent(TitleEvent event, const NameRecord* source, const EventArgument& argument) override;

    int16_t SelectedSlot() const { return selected_; }
    bool IsUsed(int slot) const { return slot >= 0 && slot < kSlots && used_[static_cast<size_t>(slot)]; }
    int16_t NameCount() const { return name_count_; }
    int16_t FirstFreeSlot() const { return first_free_; }
    PanelMode Panel() const { return panel_mode_; }
    // NAMES could not be read, so it is left alone.
    bool KeepsNamesFile() const { return keep_names_file_; }

private:
    bool OnNameClick(const NameRecord* source);
    bool OnKey(int32_t key);
    bool OnMediaEnded(const NameRecord* source);
    bool OnMouseDown(const NameRecord* source);
    // Selects the slot, as the arrows and the name hotspots do: the player
    // state goes, the slot is selected and its INFO read.
    void ChangeToSlot(int16_t slot);
    // As the green flag starts: the rest runs at the flag sound's end.
    void StopFlagRollover();
    // The roll-over of the flag, erase and quit hotspots; none for others.
    SpriteProxy* HotspotRolloverOf(const NameRecord* source) const;
    // The roll-over of the panel's yes, no and credits buttons.
    ImageProxy* PanelRolloverOf(const NameRecord* source) const;
    void HideRollovers();
    void HideConfirm();
    void CaretOfSelected(bool on);
    TextProxy* SelectedText() const;
    uint32_t NowMilliseconds() const;

    ImageProxy* background_ = nullptr;
    ImageProxy* name_highlight_ = nullptr;
    ImageProxy* confirm_panel_ = nullptr;
    ImageProxy* yes_button_ = nullptr;
    ImageProxy* no_button_ = nullptr;
    ImageProxy* credits_button_ = nullptr;
    ImageProxy* credits_pressed_ = nullptr;
    ImageProxy* yes_rollover_ = nullptr;
    ImageProxy* no_rollover_ = nullptr;
    ImageProxy* credits_rollover_ = nullptr;
    SpriteProxy* green_flag_ = nullptr;
    SpriteProxy* erase_movie_ = nullptr;
    SpriteProxy* quit_movie_ = nullptr;
    SpriteProxy* yes_movie_ = nullptr;
    SpriteProxy* no_movie_ = nullptr;
    SpriteProxy* erase_rollover_ = nullptr;
    SpriteProxy* flag_rollover_ = nullptr;
    SoundProxy* greeting_ = nullptr;
    SoundProxy* first_prompt_ = nullptr;
    SoundProxy* prompt_ = nullptr;
    SoundProxy* erase_question_ = nullptr;
    SoundProxy* quit_question_ = nullptr;
    SoundProxy* farewell_ = nullptr;
    SoundProxy* ok_click_ = nullptr;
    SoundProxy* name_click_ = nullptr;
    SoundProxy* flag_sound_ = nullptr;
    HotspotProxy* flag_hotspot_ = nullptr;
    HotspotProxy* erase_hotspot_ = nullptr;
    HotspotProxy* quit_hotspot_ = nullptr;
    HotspotProxy* panel_cover_ = nullptr;
    HotspotProxy* credits_hotspot_ = nullptr;
    std::array<HotspotProxy*, kSlots> name_hotspots_{};
    std::array<TextProxy*, kSlots> name_texts_{};
    TimerProxy* caret_timer_ = nullptr;

    std::array<bool, kSlots> used_{};
    int16_t name_count_ = 0;
    int16_t first_free_ = -1;
    int16_t selected_ = -1;
    std::string names_path_;
    // 0: no click yet.
    uint32_t last_name_click_ = 0;
    PanelMode panel_mode_ = PanelMode::kErase;
    // From the question until the panel is hidden, its yes or no running
    // included.
    bool panel_up_ = false;
    bool keep_names_file_ = false;
};

}  // namespace vardo
