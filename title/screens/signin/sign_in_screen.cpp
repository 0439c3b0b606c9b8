/*
 * Runs the sign-in as a chain of events: HandleEvent sorts them, and most steps start a sound or
 * movie whose end, in OnMediaEnded, does the next step. The selected slot, held in selected_, ties
 * the parts together: ChangeToSlot moves it, the key, erase and sign-in code act on it, and the
 * used flags say whether NAMES gave it a name. Covers are raised when a step starts and lowered
 * when it ends, so each path that raises one needs its matching end. SignInAndLeave is the one way
 * on to another screen, while the farewell's end quits the title.
 */
#include "title/screens/signin/sign_in_screen.h"

#include <cstdio>

#include "engine/runtime/io/file_system.h"
#include "title/framework/proxies/media_proxies.h"
#include "title/framework/proxies/text_proxy.h"
#include "title/framework/proxies/visual_proxies.h"
#include "title/framework/screens/root_document.h"
#include "title/records/awards.h"
#include "title/records/ini_file.h"

namespace vardo {
namespace {

constexpr int kTop10Rows = 10;

// Row number first, then the field letter: row 3 with 'T' gives "3T".
std::string RowKey(int row, char field) { return std::to_string(row) + field; }

// The rows of "Top10" that the slot does not hold move up in order; the
// rows freed at the end get the last default row.
void DropTop10RowsOf(IniFile& ini, int16_t slot) {
    ini.SelectSection("Top10");
    struct Row {
        std::string time, name, user;
    };
    // All ten rows are held as text, so a row that moves up is written back just as it was read. A
    // key that is missing comes in as "0", an empty name or user "-1".
    Row rows[kTop10Rows];
    for (int r = 0; r < kTop10Rows; ++r) {
        ini.GetValue(RowKey(r, 'T'), rows[r].time, "0");
        ini.GetValue(RowKey(r, 'N'), rows[r].name, "");
        ini.GetValue(RowKey(r, 'U'), rows[r].user, "-1");
    }
    // out counts the rows kept so far and is the place of the next one. If the slot holds rows 2
    // and 5, rows 3 and 4 go to 2 and 3, rows 6 to 9 go to 4 to 7, and out ends at 8, so the loop
    // below refills rows 8 and 9.
    int out = 0;
    for (const Row& row : rows) {
        if (IsRecordOfSlot(row.user, slot)) continue;
        ini.SetValue(RowKey(out, 'T'), row.time);
        ini.SetValue(RowKey(out, 'N'), row.name);
        ini.SetValue(RowKey(out, 'U'), row.user);
        ++out;
    }
    for (; out < kTop10Rows; ++out) {
        for (const char field : {'T', 'N', 'U'}) ini.DeleteKey(RowKey(out, field));
        ini.SetValue(RowKey(out, 'T'), "5");
        ini.SetValue(RowKey(out, 'N'), "POPS");
        ini.SetValue(RowKey(out, 'U'), "-1");
    }
    ini.FlushSection();
}

// A record the slot holds loses its keys.
void DropRecordOf(IniFile& ini, const char* section, std::initializer_list<const char*> keys, int16_t slot) {
    // The user is read before any key goes, since "U" is itself among the keys deleted. A section
    // without "U" reads as user "-1".
    ini.SelectSection(section);
    std::string user;
    ini.GetValue("U", user, "-1");
    if (IsRecordOfSlot(user, slot)) {
        for (const char* key : keys) ini.DeleteKey(key);
    }
    ini.FlushSection();
}

}  // namespace

std::string SignInScreen::NameHotspotName(int slot) { return "hsp_8xp1_Name" + std::to_string(slot); }
std::string SignInScreen::NameTextName(int slot) { return "text_8xp1_Name" + std::to_string(slot); }

SignInScreen::SignInScreen(RootDocument& document) : ScreenBase(document, kScreenName, std::nullopt) {
    // The order of this constructor matters: the proxies come first, because ReadNames fills the
    // texts and ChangeToSlot uses the highlight, the texts and the caret timer; ReadNames comes
    // before the initial slot is chosen, because it sets first_free_.
    document.ClearPlayerLists();
    ContextHolder* holder = &ScreenHolder();
    background_ = new ImageProxy(kBackgroundName, this, holder);
    background_->Show();
    name_highlight_ = new ImageProxy(kNameHighlightName, this, holder);
    confirm_panel_ = new ImageProxy(kConfirmPanelName, this, holder);
    yes_button_ = new ImageProxy(kYesButtonName, this, holder);
    no_button_ = new ImageProxy(kNoButtonName, this, holder);
    credits_button_ = new ImageProxy(kCreditsButtonName, this, holder);
    credits_pressed_ = new ImageProxy(kCreditsPressedName, this, holder);
    yes_rollover_ = new ImageProxy(kYesRolloverName, this, holder);
    no_rollover_ = new ImageProxy(kNoRolloverName, this, holder);
    credits_rollover_ = new ImageProxy(kCreditsRolloverName, this, holder);
    green_flag_ = new SpriteProxy(kGreenFlagName, this, holder);
    erase_movie_ = new SpriteProxy(kEraseMovieName, this, holder);
    quit_movie_ = new SpriteProxy(kQuitMovieName, this, holder);
    yes_movie_ = new SpriteProxy(kYesMovieName, this, holder);
    no_movie_ = new SpriteProxy(kNoMovieName, this, holder);
    erase_rollover_ = new SpriteProxy(kEraseRolloverName, this, holder);
    flag_rollover_ = new SpriteProxy(kFlagRolloverName, this, holder);
    greeting_ = new SoundProxy(kGreetingName, this, holder);
    first_prompt_ = new SoundProxy(kFirstPromptName, this, holder);
    prompt_ = new SoundProxy(kPromptName, this, holder);
    erase_question_ = new SoundProxy(kEraseQuestionName, this, holder);
    quit_question_ = new SoundProxy(kQuitQuestionName, this, holder);
    farewell_ = new SoundProxy(kFarewellName, this, holder);
    ok_click_ = new SoundProxy(kOkClickName, this, holder);
    name_click_ = new SoundProxy(kNameClickName, this, holder);
    flag_sound_ = new SoundProxy(kFlagSoundName, this, holder);
    flag_hotspot_ = new HotspotProxy(kFlagHotspotName, this, holder);
    erase_hotspot_ = new HotspotProxy(kEraseHotspotName, this, holder);
    quit_hotspot_ = new HotspotProxy(kQuitHotspotName, this, holder);
    panel_cover_ = new HotspotProxy(kPanelCoverName, this, holder);
    credits_hotspot_ = new HotspotProxy(kCreditsHotspotName, this, holder);
    for (int slot = 0; slot < kSlots; ++slot) {
        name_hotspots_[static_cast<size_t>(slot)] = new HotspotProxy(NameHotspotName(slot), this, holder);
    }
    for (int slot = 0; slot < kSlots; ++slot) {
        TextProxy* text = new TextProxy(NameTextName(slot), this, holder);
        // A text types the keys it takes before the screen sees them: a
        // space it took would be in the name before the screen could
        // swallow it.
        text->SetCharacterAccepted(static_cast<char>(kSpaceKey), false);
        name_texts_[static_cast<size_t>(slot)] = text;
    }
    caret_timer_ = new TimerProxy(kCaretTimerName, this, holder);

    names_path_ = TitleFolderPath(NamesFile::kFileName).ToStdString();
    ReadNames();
    // With nothing selected, the first SelectSlot finds no previous text to switch off.
    selected_ = -1;
    // A new player gets a free slot; a player coming back, the first.
    const int16_t initial = document.current_player_slot < 0 && first_free_ >= 0 ? first_free_ : 0;
    // The initial slot had to be worked out before this call, which sets the document's
    // current_player_slot to -1. With names in slots 0 and 1 and no current player it is 2; with
    // all ten used first_free_ is -1 and it is 0.
    ChangeToSlot(initial);
    last_name_click_ = 0;
    OnEnter();
    FadeIn(kFadeMilliseconds, kFirstTitleEntry, kTitleEntryCount, 1);
}

SignInScreen::~SignInScreen() { FadeOut(kFadeMilliseconds, kFirstTitleEntry, kTitleEntryCount, 1); }

// Needs the ten text proxies. It overwrites whatever the texts show, and recounts name_count_ and
// first_free_ from nothing, so it can run again. The flag that keeps the file is only ever set
// here, never cleared, so a later good read does not allow writing again.
void SignInScreen::ReadNames() {
    const NamesFile names = NamesFile::Read(names_path_);
    if (names.IsUnreadable()) {
        // Written over, the names it may still hold would be gone.
        std::fprintf(stderr, "Vardo_Speedline: the player names in %s cannot be read; they are left as they are\n",
                     names_path_.c_str());
        keep_names_file_ = true;
    }
    name_count_ = 0;
    first_free_ = -1;
    for (int slot = 0; slot < kSlots; ++slot) {
        TextProxy* text = name_texts_[static_cast<size_t>(slot)];
        text->Show();
        used_[static_cast<size_t>(slot)] = names.IsUsed(slot);
        if (names.IsUsed(slot)) {
            ++name_count_;
        } else if (first_free_ < 0) {
            first_free_ = static_cast<int16_t>(slot);
        }
        text->SetText(names.Name(slot));
    }
}

// Takes every slot's text, not just the selected one, so names typed into other slots are stored
// too. The used flags are left alone: they go on telling what the last read or erase found.
void SignInScreen::WriteNames() {
    NamesFile::Names names;
    for (int slot = 0; slot < kSlots; ++slot) {
        TextProxy* text = name_texts_[static_cast<size_t>(slot)];
        const std::string typed = text->GetText();
        names[static_cast<size_t>(slot)] = NamesFile::StorableName(typed);
        // The slot shows what the file holds.
        if (names[static_cast<size_t>(slot)] != typed) text->SetText(names[static_cast<size_t>(slot)]);
    }
    // The folders below are made even when the names file is kept as it is.
    if (!keep_names_file_) NamesFile::Write(names_path_, names);
    for (int slot = 0; slot < kSlots; ++slot) MakeDirectories(PlayerFiles::PlayerSlotFolder(slot));
}

// A slot outside 0 to 9 changes nothing. The previous text is found through selected_, so it must
// be switched off before selected_ takes the new slot; and the new text is switched on last, so
// that choosing the slot already selected leaves its mouse enabled.
void SignInScreen::SelectSlot(int16_t slot) {
    if (slot < 0 || slot >= kSlots) return;
    Root().player_files.SetPlayerFolder(PlayerFiles::PlayerSlotFolder(slot));
    TextProxy* text = name_texts_[static_cast<size_t>(slot)];
    name_highlight_->MoveTo(text->GetX(), text->GetY());
    name_highlight_->Show();
    if (TextProxy* previous = SelectedText()) {
        previous->SetFlag610(false);
        previous->DisableMouse();
    }
    selected_ = slot;
    text->EnableMouse();
    // The caret shows at once only if the blink has begun. During the greeting and prompts the
    // timer is not running, and the first tick after them turns the caret on.
    if (caret_timer_->IsPlaying()) text->SetFlag610(true);
}

void SignInScreen::ResetPlayerState() {
    RootDocument& document = Root();
    document.current_player_slot = -1;
    document.player_files.ClearCatalogues();
    document.player_car = Car();
    document.second_car = Car();
    UserInfo& info = document.player_files.Info();
    // The right side is built in full before it is assigned, so own_car_count is read from the old
    // info and carried over while the other fields go back to their defaults.
    info = UserInfo{.own_car_count = info.own_car_count};
    document.player_files.SetTrackIndex(0);
}

void SignInScreen::ChangeToSlot(int16_t slot) {
    // Reset, select, read must stay in this order: the reset would wipe an INFO already read, and
    // the read must find the player folder SelectSlot has set.
    ResetPlayerState();
    SelectSlot(slot);
    // Whenever the folder holds an INFO, used slot or not: a player whose
    // name a damaged NAMES lost keeps the points.
    Root().player_files.ReadUserInfo();
}

// Erases whatever slot is selected at this moment, which is why OnKey holds the arrows while the
// panel is up. The text is emptied before WriteNames, since that takes the names from the texts.
// The slot stays selected afterwards, as a free one.
void SignInScreen::DeletePlayer() {
    const int16_t slot = selected_;
    if (slot < 0 || slot >= kSlots) return;
    DeleteDirectoryContents(PlayerFiles::PlayerSlotFolder(slot));
    name_texts_[static_cast<size_t>(slot)]->SetText("");
    used_[static_cast<size_t>(slot)] = false;
    WriteNames();

    IniFile ini(TitleFolderPath(kAwardsFileName).View());
    // An awards file that did not exist gets its default content first, so the calls below work on
    // a full set of sections.
    if (ini.WasCreated()) WriteDefaultAwards(ini);
    DropTop10RowsOf(ini, slot);
    // Each call lists the keys its section uses: "MC" has "C" where the others have "T", and "PW"
    // has neither. A key left out of the list would outlive the record.
    DropRecordOf(ini, "FF", {"T", "N", "U"}, slot);
    DropRecordOf(ini, "FAS", {"T", "N", "U"}, slot);
    DropRecordOf(ini, "LR", {"T", "N", "U"}, slot);
    DropRecordOf(ini, "MC", {"C", "N", "U"}, slot);
    DropRecordOf(ini, "PW", {"N", "U"}, slot);
    ini.Close();

    ResetPlayerState();
    DisableScreenCover();
}

// Signs in the selected slot for the credits as well as for the hub. The name is taken after
// WriteNames, because that may put a cleaned or shortened name back into the text; read earlier,
// the document's name could differ from the one stored.
void SignInScreen::SignInAndLeave(std::string_view screen) {
    caret_timer_->Stop();
    CaretOfSelected(false);
    WriteNames();
    RootDocument& document = Root();
    if (TextProxy* text = SelectedText()) document.current_player_name = text->GetText();
    // The race's player 1 is the player signed in.
    document.race_player_names[0] = document.current_player_name;
    document.current_player_slot = selected_;
    SwitchScreen(screen, TitleDocument::kFreezeRedraw);
}

void SignInScreen::ShowDeleteConfirm() {
    // The yes and no buttons serve both questions; the mode set here decides what their animations
    // do when they end.
    panel_mode_ = PanelMode::kErase;
    panel_up_ = true;
    confirm_panel_->Show();
    for (ImageProxy* button : {yes_button_, no_button_}) {
        button->Show();
        button->EnableMouse();
    }
    SetSoundClip(erase_question_);
    panel_cover_->EnableMouse();
}

void SignInScreen::ShowQuitConfirm() {
    panel_mode_ = PanelMode::kQuit;
    panel_up_ = true;
    confirm_panel_->Show();
    for (ImageProxy* button : {yes_button_, no_button_}) {
        button->Show();
        button->EnableMouse();
    }
    credits_button_->Show();
    credits_hotspot_->EnableMouse();
    panel_cover_->EnableMouse();
    SetSoundClip(quit_question_);
}

// Undoes what both questions share. The button clicked was already hidden by OnMouseDown, and
// hiding it again does no harm. The movies are rewound so that the next question starts them from
// the beginning, and the screen cover raised by the click on yes or no comes down here.
void SignInScreen::HideConfirm() {
    panel_up_ = false;
    confirm_panel_->Hide();
    HideRollovers();
    for (ImageProxy* button : {yes_button_, no_button_}) {
        button->Hide();
        button->DisableMouse();
    }
    for (SpriteProxy* movie : {yes_movie_, no_movie_}) {
        movie->Rewind();
        movie->Hide();
    }
    panel_cover_->DisableMouse();
    DisableScreenCover();
}

void SignInScreen::HideDeleteConfirm() { HideConfirm(); }

void SignInScreen::HideQuitConfirm() {
    HideConfirm();
    credits_button_->Hide();
    credits_hotspot_->DisableMouse();
}

void SignInScreen::HideRollovers() {
    for (ImageProxy* rollover : {yes_rollover_, no_rollover_, credits_rollover_}) rollover->Hide();
}

void SignInScreen::OnConfirmYes() {
    // For quitting, the panel and the screen cover stay up while the farewell plays; its end, in
    // OnMediaEnded, closes the title. Erasing goes on at once, with the panel taken down first.
    if (panel_mode_ == PanelMode::kQuit) {
        EnableKeyboardCover();
        farewell_->Play();
        return;
    }
    HideDeleteConfirm();
    DeletePlayer();
}

void SignInScreen::OnConfirmNo() {
    if (panel_mode_ == PanelMode::kQuit) {
        HideQuitConfirm();
    } else {
        HideDeleteConfirm();
    }
}

bool SignInScreen::OnEnter() {
    ReturnButton().DisableMouse();
    HelpButton().DisableMouse();
    green_flag_->Show();
    erase_movie_->Show();
    for (HotspotProxy* hotspot : {flag_hotspot_, erase_hotspot_, quit_hotspot_}) hotspot->EnableMouse();
    for (HotspotProxy* hotspot : name_hotspots_) hotspot->EnableMouse();
    // The two sprites are hidden after the base class has done its part, so that the hiding has
    // the last word.
    ScreenBase::OnEnter();
    // The sign-in has neither.
    ReturnSprite().Hide();
    HelpSprite().Hide();
    return true;
}

// The greeting's click or key returns false and so still does its own work, such as selecting a
// name, whereas one that cuts a prompt returns true and does nothing more. Once the greeting is
// cut, no prompt follows: only its natural end or its failure to start leads to one.
bool SignInScreen::FilterInput(TitleEvent event, const NameRecord* source, const EventArgument& argument) {
    using enum TitleEvent;
    if (event == kMouseDown || event == kKeyDown || event == kKeyRepeat) {
        if (greeting_->IsPlaying()) {
            greeting_->Stop();
            DisableInterruptCover();
            return false;
        }
        for (SoundProxy* prompt : {first_prompt_, prompt_}) {
            if (!prompt->IsPlaying()) continue;
            prompt->Stop();
            DisableInterruptCover();
            return true;
        }
    }
    return ScreenBase::FilterInput(event, source, argument);
}

void SignInScreen::OnDisplayed() {
    DisableKeyboardCover();
    const std::string& previous = Root().PreviousScreenName();
    // Coming back from the hub or the credits there is no greeting, so the caret timer, otherwise
    // started when the sounds are over, starts here.
    if (previous != kHubScreenName && previous != kCreditsScreenName) {
        SetInterruptibleSoundClip(greeting_);
    } else {
        caret_timer_->Play();
    }
}

TextProxy* SignInScreen::SelectedText() const {
    return selected_ >= 0 && selected_ < kSlots ? name_texts_[static_cast<size_t>(selected_)] : nullptr;
}

void SignInScreen::CaretOfSelected(bool on) {
    if (TextProxy* text = SelectedText()) text->SetFlag610(on);
}

// Cut to 32 bits, the clock wraps after about 49.7 days; the unsigned subtraction in OnNameClick
// still gives the right distance across the wrap.
uint32_t SignInScreen::NowMilliseconds() const { return static_cast<uint32_t>(Root().ClockMilliseconds()); }

void SignInScreen::StopFlagRollover() {
    flag_rollover_->Stop();
    flag_rollover_->Hide();
}

// The quit hotspot has no separate roll-over: its movie serves both for the mouse resting on it
// and for the click.
SpriteProxy* SignInScreen::HotspotRolloverOf(const NameRecord* source) const {
    if (flag_hotspot_->IsSource(source)) return flag_rollover_;
    if (erase_hotspot_->IsSource(source)) return erase_rollover_;
    if (quit_hotspot_->IsSource(source)) return quit_movie_;
    return nullptr;
}

ImageProxy* SignInScreen::PanelRolloverOf(const NameRecord* source) const {
    if (yes_button_->IsSource(source)) return yes_rollover_;
    if (no_button_->IsSource(source)) return no_rollover_;
    if (credits_hotspot_->IsSource(source)) return credits_rollover_;
    return nullptr;
}

// SelectSlot enables the mouse on the selected name's text, so the usual double click is a hotspot
// click that selects the slot, then a text click that signs in. Both store their time, so the
// first counts towards the second. A click at 10000 and one at 13499 sign in; at 13500 the
// difference is 3500, which is no longer below the limit, and the later click counts as a first
// one.
bool SignInScreen::OnNameClick(const NameRecord* source) {
    for (int slot = 0; slot < kSlots; ++slot) {
        const bool on_text = name_texts_[static_cast<size_t>(slot)]->IsSource(source);
        const bool on_hotspot = name_hotspots_[static_cast<size_t>(slot)]->IsSource(source);
        if (!on_text && !on_hotspot) continue;
        const uint32_t now = NowMilliseconds();
        if (on_text) {
            // A saved name emptied since is no name to sign in with.
            const bool second_click = slot == selected_ && last_name_click_ != 0 &&
                                      now - last_name_click_ < kSecondClickMilliseconds && IsUsed(slot) &&
                                      !name_texts_[static_cast<size_t>(slot)]->GetText().empty();
            if (second_click) {
                // Selecting the slot again resets the player state and reads its INFO afresh, so
                // the sign-in starts from what is in the folder.
                ChangeToSlot(static_cast<int16_t>(slot));
                SignInAndLeave(kHubScreenName);
            }
        } else if (slot != selected_) {
            // The old player's info must be written before ChangeToSlot, which clears it and sets
            // another player folder. A slot without a saved name has nothing written.
            if (IsUsed(selected_)) Root().player_files.WriteUserInfo();
            ChangeToSlot(static_cast<int16_t>(slot));
        }
        name_click_->Play();
        last_name_click_ = now;
        return true;
    }
    return false;
}

bool SignInScreen::OnMouseDown(const NameRecord* source) {
    if (OnNameClick(source)) return true;
    if (erase_hotspot_->IsSource(source)) {
        // A name typed but never saved goes without a question.
        if (TextProxy* text = SelectedText(); text != nullptr && !IsUsed(selected_)) text->SetText("");
        // The cover holds until the erase movie ends. Only then does OnMediaEnded ask the
        // question, and only for a saved name; for a free slot the movie is all that follows.
        EnableScreenCover();
        ok_click_->Play();
        erase_movie_->Play();
        return true;
    }
    if (flag_hotspot_->IsSource(source)) {
        TextProxy* text = SelectedText();
        // The flag does nothing for an empty name, but the click still counts as taken.
        if (text == nullptr || text->GetText().empty()) return true;
        StopFlagRollover();
        RedrawAll();
        // Nothing is signed in yet: the covers keep further input off while the flag runs, and the
        // end of the flag's sound, not of its movie, calls SignInAndLeave.
        EnableInterruptCover();
        EnableKeyboardCover();
        green_flag_->Show();
        green_flag_->Play();
        flag_sound_->Play();
        return true;
    }
    // The button gives way to its movie, and the answer takes effect when that movie ends.
    // StopClip cuts the question if it is still being spoken.
    for (const auto& [button, movie] : {std::pair{yes_button_, yes_movie_}, std::pair{no_button_, no_movie_}}) {
        if (!button->IsSource(source)) continue;
        EnableScreenCover();
        StopClip();
        ok_click_->Play();
        HideRollovers();
        button->Hide();
        button->DisableMouse();
        movie->Show();
        movie->Play();
        return true;
    }
    // Pressing only shows the button down; the screen is left when the mouse button is released on
    // the same hotspot.
    if (credits_hotspot_->IsSource(source)) {
        EnableScreenCover();
        StopClip();
        ok_click_->Play();
        credits_button_->Hide();
        credits_pressed_->Show();
        return true;
    }
    if (quit_hotspot_->IsSource(source)) {
        ok_click_->Play();
        quit_movie_->Show();
        quit_movie_->Play();
        ShowQuitConfirm();
        return true;
    }
    return false;
}

bool SignInScreen::OnMediaEnded(const NameRecord* source) {
    if (greeting_->IsSource(source)) {
        // The interrupt cover is left up here, so the prompt can be cut short as the greeting
        // could; it comes down when the prompt ends or is stopped. With no names in the last read,
        // the first-time prompt plays.
        SetSoundClip(name_count_ == 0 ? first_prompt_ : prompt_);
        return true;
    }
    if (first_prompt_->IsSource(source) || prompt_->IsSource(source)) {
        DisableInterruptCover();
        caret_timer_->Play();
        return true;
    }
    if (flag_sound_->IsSource(source)) {
        SignInAndLeave(kHubScreenName);
        return true;
    }
    if (erase_movie_->IsSource(source)) {
        DisableScreenCover();
        erase_movie_->Rewind();
        if (IsUsed(selected_)) ShowDeleteConfirm();
        return true;
    }
    // Unlike the erase and flag roll-overs below, which start over for as long as they are shown,
    // the quit movie runs once and hides.
    if (quit_movie_->IsSource(source)) {
        quit_movie_->Rewind();
        quit_movie_->Hide();
        return true;
    }
    if (farewell_->IsSource(source)) {
        FadeOut(kFadeMilliseconds, kFirstTitleEntry, kTitleEntryCount, 1);
        Root().Quit();
        return true;
    }
    if (yes_movie_->IsSource(source)) {
        OnConfirmYes();
        return true;
    }
    if (no_movie_->IsSource(source)) {
        OnConfirmNo();
        return true;
    }
    for (SpriteProxy* rollover : {erase_rollover_, flag_rollover_}) {
        if (!rollover->IsSource(source)) continue;
        rollover->Rewind();
        rollover->Play();
        return true;
    }
    return false;
}

// Returns true on every path, so the base class sees no key press from here.
bool SignInScreen::OnKey(int32_t key) {
    if (key == kSpaceKey || key == kEscapeKey) return true;
    // The question panel holds the selection: a yes erases the slot selected
    // when its animation ends, and a sign-in after a yes would take the
    // player it erased.
    if (panel_up_ && (key == kDownArrowKey || key == kUpArrowKey || key == kEnterKey)) return true;
    if (key == kDownArrowKey || key == kUpArrowKey) {
        name_click_->Play();
        // Going up is a step of 9, which modulo 10 is one back without a negative number: from 0
        // it gives 9, from 5 it gives 14 % 10 = 4. Down from 9 gives 10 % 10 = 0.
        const int step = key == kDownArrowKey ? 1 : kSlots - 1;
        ChangeToSlot(static_cast<int16_t>((selected_ + step) % kSlots));
        // A click on the name the arrows moved to is a first click.
        last_name_click_ = 0;
        return true;
    }
    TextProxy* text = SelectedText();
    if (text == nullptr) return true;
    // The text has typed the key already when it takes it; it answers
    // whether it does.
    const bool accepted = key >= 0 && key <= 255 && text->IsCharacterAccepted(static_cast<char>(key));
    if (accepted && key != kEnterKey) Root().name_typed = true;
    // Enter does what a click on the flag does: it starts the flag and leaves the sign-in to the
    // end of the sound. With an empty name it does nothing.
    if (key == kEnterKey && !text->GetText().empty()) {
        StopFlagRollover();
        flag_sound_->Play();
        green_flag_->Show();
        green_flag_->Play();
        EnableInterruptCover();
        EnableKeyboardCover();
    }
    return true;
}

bool SignInScreen::HandleEvent(TitleEvent event, const NameRecord* source, const EventArgument& argument) {
    using enum TitleEvent;
    switch (event) {
        case kMediaEnded:
            if (OnMediaEnded(source)) return true;
            break;
        case kMediaFailed:
            // A sound that cannot start moves the screen on as its end does.
            for (const SoundProxy* sound : {greeting_, first_prompt_, prompt_, flag_sound_, farewell_}) {
                // These five are the sounds whose end moves the screen on. Without this, a
                // farewell that failed to start would leave the title waiting behind its covers.
                if (sound->IsSource(source) && OnMediaEnded(source)) return true;
            }
            break;
        case kMediaStopped:
            if (greeting_->IsSource(source)) {
                // If a prompt is already playing, the greeting was stopped to make way for it; the
                // cover must then stay up, and the caret waits for the prompt.
                if (!first_prompt_->IsPlaying() && !prompt_->IsPlaying()) {
                    DisableInterruptCover();
                    caret_timer_->Play();
                }
                return true;
            }
            if (first_prompt_->IsSource(source) || prompt_->IsSource(source)) {
                DisableInterruptCover();
                caret_timer_->Play();
                return true;
            }
            break;
        case kMouseDown:
            if (OnMouseDown(source)) return true;
            break;
        case kMouseUp:
            if (credits_hotspot_->IsSource(source)) {
                credits_pressed_->Hide();
                credits_button_->Show();
                SignInAndLeave(kCreditsScreenName);
                return true;
            }
            break;
        case kMouseEnter:
            if (SpriteProxy* sprite = HotspotRolloverOf(source)) {
                sprite->Show();
                sprite->Play();
                return true;
            }
            if (ImageProxy* rollover = PanelRolloverOf(source)) {
                rollover->Show();
                return true;
            }
            break;
        case kMouseLeave:
            if (SpriteProxy* sprite = HotspotRolloverOf(source)) {
                // The flag's roll-over stays while the flag runs.
                HotspotProxy* cover = Root().InterruptCover();
                // An enabled interrupt cover is the sign that the flag is running. The event is
                // still taken, so the base class does not handle it.
                if (sprite == flag_rollover_ && cover != nullptr && cover->IsMouseEnabled()) return true;
                sprite->Stop();
                sprite->Hide();
                sprite->Rewind();
                return true;
            }
            if (ImageProxy* rollover = PanelRolloverOf(source)) {
                rollover->Hide();
                return true;
            }
            break;
        case kTimerTick:
            if (caret_timer_->IsSource(source)) {
                // The time since the timer was started sets the caret: at 320 it is on, at 700
                // off, and from 1000 on the timer is started again for the next blink.
                const int32_t elapsed = argument.Value();
                if (elapsed < kCaretOnMilliseconds) {
                    CaretOfSelected(true);
                } else if (elapsed < kCaretPeriodMilliseconds) {
                    CaretOfSelected(false);
                } else {
                    caret_timer_->Play();
                }
                return true;
            }
            break;
        case kKeyDown:
        case kKeyRepeat: return OnKey(argument.Value());
        default: break;
    }
    return ScreenBase::HandleEvent(event, source, argument);
}

}  // namespace vardo
