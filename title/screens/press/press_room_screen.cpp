/*
 * Runs the press room: a button per category, arrows to turn pages, and a print button. The
 * constructor reads the awards and track counts into conditions_, builds three parallel lists per
 * category from them, then wires the buttons to member callbacks. A category button goes through
 * ChooseCategory, which points active_ at that category's lists; the arrows and the printer then
 * work on active_ and do nothing while it is null. One set of text and picture canvases serves
 * many pages, so each page hides what it used and the next sets everything again.
 */
#include "title/screens/press/press_room_screen.h"

#include <memory>
#include <optional>
#include <string_view>

#include "engine/runtime/io/file_system.h"
#include "title/framework/base/member_callback.h"
#include "title/framework/base/title_document.h"
#include "title/framework/proxies/cycle_timer.h"
#include "title/framework/proxies/media_proxies.h"
#include "title/framework/proxies/printer_proxy.h"
#include "title/framework/proxies/stage_proxy.h"
#include "title/framework/proxies/text_proxy.h"
#include "title/framework/proxies/visual_proxies.h"
#include "title/framework/scene/button.h"
#include "title/framework/scene/button_group.h"
#include "title/framework/scene/recurrent_scheduler.h"
#include "title/framework/screens/root_document.h"
#include "title/records/awards.h"
#include "title/records/ini_file.h"
#include "title/screens/trophy/trophy_awards.h"

namespace vardo {
namespace {

constexpr int16_t kSoundKind = static_cast<int16_t>(ProxyKind::kSound);
constexpr int16_t kImageKind = static_cast<int16_t>(ProxyKind::kImage);
constexpr int16_t kSpriteKind = static_cast<int16_t>(ProxyKind::kSpriteMovie);
constexpr int16_t kMovieKind = static_cast<int16_t>(ProxyKind::kStreamMovie);

Button::Name NameOrNone(const char* name) {
    // A string view must not be built from a null pointer, so a missing name becomes an empty
    // optional first.
    return name != nullptr ? Button::Name(std::string_view(name)) : std::nullopt;
}

void ShowOrHide(ActorProxy* proxy, bool show) {
    // A null proxy is accepted, so callers can pass a list's current item without checking it.
    if (proxy == nullptr) return;
    if (show) {
        proxy->Show();
    } else {
        proxy->Hide();
    }
}

}  // namespace

void PressPageLayout::SetPicturePlaces(int32_t print_x, int32_t print_y, int32_t screen_x, int32_t screen_y) {
    picture_print = {print_x, print_y};
    picture_screen = {screen_x, screen_y};
}

// Either text may be null when the catalogue's name matched no proxy; the code that shows or
// prints the name checks for that.
void PressPageLayout::SetNameTexts(int32_t print_x, int32_t print_y, int32_t screen_x, int32_t screen_y,
                                   bool left_align, TextProxy* print_text, TextProxy* screen_text) {
    name_print = {print_x, print_y};
    name_screen = {screen_x, screen_y};
    left_aligned = left_align;
    print_name = print_text;
    screen_name = screen_text;
}

// One index means the same page in all three lists. Moving one list alone would pair a picture
// with another page's layout or print.
void PressRoomScreen::PageLists::SetCursor(int16_t page) {
    display.SetCursor(page);
    print.SetCursor(page);
    layouts.SetCursor(page);
}

// The order of the steps matters: conditions and name texts come before the catalogue, which reads
// both, the canvases before the cars' lists that hold them, and the button group before the
// buttons that join it.
PressRoomScreen::PressRoomScreen(RootDocument& document, ChanceGenerator& chance, BuiltinFunction easel)
    : ScreenBase(document, kScreenName, kBackgroundName), easel_dispatch_(easel) {
    ContextHolder* holder = &ScreenHolder();
    // Layouts are plain objects with no parent or holder to free them, unlike the proxies in the
    // other two lists, so their lists own them.
    for (PageLists* lists : {&cars_, &track_, &news_, &brand_, &trophies_}) lists->layouts.SetOwnsItems(true);

    PlayerFiles& files = document.player_files;
    // The own track count below, and the track indexes in SetUpPictureCanvases, depend on this
    // scan.
    files.ScanTracks();
    // Fills the held records that choose the pages and the crash count that the number texts are
    // given further down.
    ReadAwards();
    conditions_.record_kind = document.award_results.kind;
    conditions_.own_tracks = files.OwnTrackCount();

    default_picture_ = new ImageProxy(kDefaultPictureName, this, holder);
    for (size_t text = 0; text < kNameTextNames.size(); ++text) {
        name_texts_[text] = new TextProxy(kNameTextNames[text], this, holder);
    }
    printer_ = new PrinterProxy(kPrinterName, this, holder);
    print_stage_ = new StageProxy(kPrintStageName, this, holder);
    car_stage_ = new StageProxy(kCarStageName, this, holder);
    for (TextProxy* text : name_texts_) text->SetText(document.current_player_name);

    print_number_ = new TextProxy(kPrintNumberName, this, holder);
    screen_number_ = new TextProxy(kScreenNumberName, this, holder);
    for (TextProxy* number : {print_number_, screen_number_}) {
        number->SetSetting603(kCentred);
        number->SetText(crash_count_);
    }
    print_number_->MoveTo(243, 256);
    screen_number_->MoveTo(270, 120);

    SetUpPictureCanvases();
    // The cars' only page is made of the half canvases themselves, and the arrows change what is
    // drawn on them. No layout is added, which is why the page code has to accept a null one.
    cars_.display.Append(half_car_);
    cars_.print.Append(half_car_print_);
    cars_.SetCursor(0);

    cars_panel_ = new ImageProxy(kCarsPanelName, this, holder);
    cars_print_panel_ = new ImageProxy(kCarsPrintPanelName, this, holder);
    for (size_t text = 0; text < kStatisticsTextNames.size(); ++text) {
        statistics_[text] = new TextProxy(kStatisticsTextNames[text], this, holder);
    }
    // Must follow the name texts, since AddPages looks them up by name and stores the pointers in
    // the layouts.
    BuildCatalogue();

    handle_ = new MovieProxy(kHandleName, this, holder);
    ambient_ = new SoundPair(kAmbientFirstName, kAmbientSecondName, this, holder);
    intro_ = new SoundProxy(kIntroName, this, holder);
    arrow_sound_ = new SoundProxy(kArrowSoundName, this, holder);
    wait_cover_ = new HotspotProxy(kWaitCoverName, this, holder);
    group_narration_ = new SoundProxy(kGroupNarrationName, this, holder);
    group_ = new ButtonGroup(std::nullopt, kSoundKind, wait_cover_, this, holder);
    group_->SetNarrationProxy(group_narration_, kSoundKind);
    const ButtonSpec spec{group_, holder, kSoundKind, kImageKind};
    const auto action = [this](void (PressRoomScreen::*member)()) {
        return std::make_unique<MemberCallbackOf<PressRoomScreen>>(this, member);
    };
    // These two buttons come from the base class, so they are adapted to the group here instead of
    // being created; the destructor gives them back.
    for (const Member member : {kReturnMember, kHelpMember}) {
        Button& button = member == kReturnMember ? ReturnButton() : HelpButton();
        button.SetOwner(group_);
        button.SetClickMedia(NameOrNone(kMembers[member].speech), kSoundKind);
        button.SetClickCallback(
            action(member == kReturnMember ? &PressRoomScreen::OnReturnClicked : &PressRoomScreen::OnHelpClicked));
        button.SetClickMediaListener(&speech_listener_);
        group_->AddMember(&button);
        members_[member] = &button;
    }
    for (size_t sprite = 0; sprite < kArrowHighlightNames.size(); ++sprite) {
        arrow_highlights_[sprite] = new SpriteProxy(kArrowHighlightNames[sprite], this, holder);
    }
    // The category and print sounds; the arrows share theirs.
    std::array<SoundProxy*, kMemberCount> clips{};
    for (int16_t index = kCarsMember; index <= kPrintMember; ++index) {
        clips[static_cast<size_t>(index)] = new SoundProxy(kMembers[static_cast<size_t>(index)].clip, this, holder);
    }
    // Both arrows use the one sound made above, so only the members from cars to print get a clip
    // of their own.
    clips[kLeftMember] = arrow_sound_;
    clips[kRightMember] = arrow_sound_;
    // Indexed by Member, so the order must follow that enum. The two empty entries are return and
    // help, whose callbacks were set above; the loop below starts after them.
    constexpr void (PressRoomScreen::*kActions[kMemberCount])() = {
        nullptr,
        nullptr,
        &PressRoomScreen::ShowCars,
        &PressRoomScreen::ShowTrack,
        &PressRoomScreen::ShowNews,
        &PressRoomScreen::ShowBrand,
        &PressRoomScreen::ShowTrophies,
        &PressRoomScreen::PrintPage,
        &PressRoomScreen::PageLeft,
        &PressRoomScreen::PageRight,
    };
    for (int16_t index = kCarsMember; index < kMemberCount; ++index) {
        const MemberNames& names = kMembers[static_cast<size_t>(index)];
        auto* button = new Button(names.hotspot, NameOrNone(names.rollover), NameOrNone(names.speech), spec,
                                  action(kActions[index]), clips[static_cast<size_t>(index)], std::nullopt);
        button->SetActOnPress(true);
        if (index == kLeftMember || index == kRightMember) button->SetHasRollover(true);
        // The shared listener is how the end of any button's speech reaches this screen.
        button->SetClickMediaListener(&speech_listener_);
        group_->AddMember(button);
        members_[static_cast<size_t>(index)] = button;
    }

    blink_timer_ = new CycleTimer(kBlinkMoments, this, holder, [this] { OnBlinkTick(); });
    scheduler_ = new RecurrentScheduler(kRecurrentTimerName, this, holder, chance);
    scheduler_->SetLevel(kIdleLevel);
    for (size_t movie = 0; movie < kIdleMovieNames.size(); ++movie) {
        // The last idle movie is a sprite movie and all before it are streamed, so a new streamed
        // one must be added ahead of the last.
        const int16_t kind = movie + 1 == kIdleMovieNames.size() ? kSpriteKind : kMovieKind;
        scheduler_->AddItem(kind, kIdleMovieNames[movie], true, handle_, true, false);
    }
    // No category is open at first: the default picture shows, and the arrows and print button do
    // nothing until one is chosen.
    active_ = nullptr;
    // Entering comes before the fade so that the first picture is there to be faded in.
    OnEnter();
    FadeIn(kFadeMilliseconds, kFirstTitleEntry, kTitleEntryCount, 1);
}

PressRoomScreen::~PressRoomScreen() {
    // The fade runs first, while the screen's proxies still exist to be seen.
    FadeOut(kFadeMilliseconds, kFirstTitleEntry, kTitleEntryCount, 1);
    // The screen base's buttons outlive the group in the holder.
    ReturnButton().SetOwner(this);
    HelpButton().SetOwner(this);
}

void PressRoomScreen::ReadAwards() {
    IniFile ini(TitleFolderPath(kAwardsFileName).View());
    // A file that was just created holds no entries, so the defaults are written before anything
    // is read from it.
    if (ini.WasCreated()) WriteDefaultAwards(ini);
    // The holders by the trophy room's strict reading of the user numbers.
    const TrophyAwards awards = ReadTrophyAwards(ini, Root().current_player_slot);
    // Copied one by one because the trophies and the press records are separate enums; neither has
    // to follow the other's order.
    conditions_.held[kFastestAverageRecord] = awards.held[kFastestSpeedTrophy];
    conditions_.held[kFastestFinishRecord] = awards.held[kFastestFinishTrophy];
    conditions_.held[kLongestRaceRecord] = awards.held[kLongestRaceTrophy];
    conditions_.held[kMostCrashesRecord] = awards.held[kMostCrashesTrophy];
    ini.SelectSection("MC");
    std::string count;
    // The count is kept as text and never parsed. A missing entry reads as "1", and a longer value
    // is cut to the width the page allows.
    ini.GetValue("C", count, "1");
    crash_count_ = count.substr(0, kLongestCrashCount);
    ini.Close();
}

// Returns null for an unknown name instead of failing; users of the layouts test for it.
TextProxy* PressRoomScreen::NameText(const char* name) const {
    for (TextProxy* text : name_texts_) {
        if (text->Name() == name) return text;
    }
    return nullptr;
}

// Adds one item to each of the three lists per page, which keeps their indexes in step. A page
// without a name still gets a layout, so that no list falls behind.
void PressRoomScreen::AddPages(PressCategory category) {
    PageLists& lists = ListsOf(category);
    ContextHolder* holder = &ScreenHolder();
    for (const PressPageSpec& page : PressPages(category, conditions_)) {
        lists.display.Append(new ImageProxy(page.display, this, holder));
        lists.print.Append(new ImageProxy(page.print, this, holder));
        auto* layout = new PressPageLayout(page.name, page.picture, page.question, page.number);
        layout->SetPicturePlaces(page.picture_print.x, page.picture_print.y, page.picture_screen.x,
                                 page.picture_screen.y);
        if (page.name) {
            layout->SetNameTexts(page.name_print.x, page.name_print.y, page.name_screen.x, page.name_screen.y,
                                 page.left_aligned, NameText(page.print_name_text), NameText(page.screen_name_text));
        }
        lists.layouts.Append(layout);
    }
    // The cursors are reset together once the lists are filled, so all three start on the same
    // page.
    lists.display.ResetCursor();
    lists.print.ResetCursor();
    lists.layouts.ResetCursor();
}

void PressRoomScreen::BuildCatalogue() {
    // The cars are left out because their single page was added in the constructor from the
    // canvases.
    for (const PressCategory category : {kBrandCategory, kNewsCategory, kTrackCategory, kTrophiesCategory}) {
        AddPages(category);
    }
}

PressRoomScreen::PageLists& PressRoomScreen::ListsOf(PressCategory category) {
    switch (category) {
        case kTrackCategory: return track_;
        case kNewsCategory: return news_;
        case kBrandCategory: return brand_;
        case kTrophiesCategory: return trophies_;
        // The cars' lists also answer for any value without lists of its own, so the reference is
        // always valid.
        default: return cars_;
    }
}

const PressRoomScreen::PageLists* PressRoomScreen::ListsOf(PressCategory category) const {
    switch (category) {
        case kTrackCategory: return &track_;
        case kNewsCategory: return &news_;
        case kBrandCategory: return &brand_;
        case kTrophiesCategory: return &trophies_;
        default: return &cars_;
    }
}

std::vector<std::string> PressRoomScreen::PageNames(PressCategory category) const {
    const PageLists& lists = *ListsOf(category);
    std::vector<std::string> names;
    for (int16_t page = 0; page < lists.Count(); ++page) names.emplace_back(lists.display.ItemAt(page)->Name());
    return names;
}

int16_t PressRoomScreen::PageOf(PressCategory category) const { return ListsOf(category)->Cursor(); }

bool PressRoomScreen::OnEnter() {
    default_picture_->Show();
    handle_->Show();
    group_->EnableAll();
    ScreenBase::OnEnter();
    return true;
}

void PressRoomScreen::OnDisplayed() {
    DisableKeyboardCover();
    ambient_->Play();
    RootDocument& document = Root();
    // The flag lives in the root document and outlasts this screen, so the introduction plays on
    // the first visit only.
    if (!document.press_room_visited) {
        // The idle movies are not started while the introduction plays. Its end or failure in
        // HandleEvent, or a click in FilterInput, lifts this cover and starts them.
        EnableInterruptCover();
        intro_->Play();
        document.press_room_visited = true;
    } else {
        scheduler_->Restart();
    }
    blink_timer_->Play();
}

void PressRoomScreen::HideBlinkingRollovers() {
    for (const Member member : kBlinkingMembers) members_[member]->ShowRollover(false);
}

void PressRoomScreen::OnBlinkTick() {
    const int32_t period = blink_timer_->CurrentPeriod();
    // The buttons light in periods 1, 3, 5 and 7 and go dark in 2, 4, 6 and 8, which makes four
    // blinks. Any period outside 1 to 8 turns them off and stops the timer.
    if (period >= 1 && period <= 7 && period % 2 == 1) {
        for (const Member member : kBlinkingMembers) members_[member]->ShowRollover(true);
        return;
    }
    HideBlinkingRollovers();
    if (period < 2 || period > 8) blink_timer_->Stop();
}

bool PressRoomScreen::FilterInput(TitleEvent event, const NameRecord* source, const EventArgument& argument) {
    // A click cuts the introduction short. HandleEvent does not act on the introduction being
    // stopped, only on its end or failure, so the cover is lifted and the idle movies started
    // here.
    if (event == TitleEvent::kMouseDown && intro_->IsPlaying()) {
        blink_timer_->Stop();
        HideBlinkingRollovers();
        intro_->Stop();
        DisableInterruptCover();
        scheduler_->Restart();
    }
    // The click is still passed on after ending the introduction.
    return ScreenBase::FilterInput(event, source, argument);
}

bool PressRoomScreen::IsButtonSpeech(const NameRecord* source) const {
    if (source == nullptr) return false;
    for (const MemberNames& member : kMembers) {
        // Speech is recognised by its clip name in kMembers; members without speech have a null
        // name and are skipped.
        if (member.speech != nullptr && source->name == member.speech) return true;
    }
    return false;
}

// Handles the clips that hold the screen busy: narration and button speech end in EndNarration,
// the introduction and the print handle in a restarted scheduler and a lifted cover. Everything
// else goes to the base class.
bool PressRoomScreen::HandleEvent(TitleEvent event, const NameRecord* source, const EventArgument& argument) {
    using enum TitleEvent;
    switch (event) {
        case kMouseDown:
            // The wait cover takes the mouse during narration, so a click on it means the player
            // wants to go on.
            if (wait_cover_->IsSource(source)) {
                EndNarration();
                return true;
            }
            break;
        case kMediaStopped:
            if (group_narration_->IsSource(source) || IsButtonSpeech(source)) {
                EndNarration();
                return true;
            }
            break;
        case kMediaEnded:
            if (IsButtonSpeech(source)) {
                EndNarration();
                return true;
            }
            // Both clips were started with the cover on and the scheduler idle, so one ending
            // serves them both.
            if (intro_->IsSource(source) || handle_->IsSource(source)) {
                scheduler_->Restart();
                DisableInterruptCover();
                return true;
            }
            break;
        case kMediaFailed:
            // A clip that cannot start is over as at its end.
            if (intro_->IsSource(source) || handle_->IsSource(source)) {
                scheduler_->Restart();
                DisableInterruptCover();
                return true;
            }
            break;
        default: break;
    }
    return ScreenBase::HandleEvent(event, source, argument);
}

void PressRoomScreen::GoBack() { SwitchScreen(kTrophyRoomScreenName, TitleDocument::kFreezeRedraw); }

// Only starts the sprite; the switch to the trophy room is made in GoBack.
void PressRoomScreen::OnReturnClicked() { ReturnSprite().Play(); }

void PressRoomScreen::OnHelpClicked() {
    // Blinking ends before the narration starts, since both work on the buttons' rollovers. The
    // return button ignores the mouse until EndNarration gives it back.
    HideBlinkingRollovers();
    ReturnButton().DisableMouse();
    blink_timer_->Stop();
    HelpSprite().Play();
    group_->Start();
}

// Puts the buttons back after the help narration or a single button's speech. Each step sets a
// fixed state instead of toggling one, so a second call, such as a click followed by the stop
// event, changes nothing.
void PressRoomScreen::EndNarration() {
    wait_cover_->DisableMouse();
    DisableInterruptCover();
    HelpButton().AnimateRollover(false);
    HideBlinkingRollovers();
    members_[kPrintMember]->ShowRollover(false);
    HelpButton().SetHasRollover(true);
    // Starts at the cars, so the return button's rollover setting is left as it is.
    for (int16_t index = kCarsMember; index < kMemberCount; ++index) {
        members_[static_cast<size_t>(index)]->SetHasRollover(true);
    }
    group_->SetStateAll(Button::kIdle);
    ReturnButton().EnableMouse();
}

// ---- Pages ----

std::string PressRoomScreen::NameFor(const PressPageLayout& layout) const {
    // The same texts serve several pages: a "?" left by a question page goes.
    std::string name = Root().current_player_name;
    if (!name.empty() && name.back() == '?') name.pop_back();
    if (layout.question) name += '?';
    return name;
}

void PressRoomScreen::ShowName(const PressPageLayout& layout) {
    // Remembers the text in use. A null one means the catalogue named no known text, and the page
    // then goes without a name.
    current_text_ = layout.screen_name;
    if (current_text_ == nullptr) return;
    current_text_->SetText(NameFor(layout));
    current_text_->SetSetting603(layout.left_aligned ? kLeftAligned : kCentred);
    current_text_->MoveTo(layout.name_screen.x, layout.name_screen.y);
    current_text_->Show();
}

// Reads the cursor to learn what is on screen, so it must be called before the cursor or active_
// changes. It hides only what the page's layout says it used.
void PressRoomScreen::HideActivePage(bool category_change) {
    if (active_ == nullptr) return;
    ShowOrHide(active_->display.Current(), false);
    // When a page turns within the track category the map is left to TurnTrackPage, which may keep
    // it showing.
    if (category_change) half_track_->Hide();
    const PressPageLayout* layout = active_->Layout();
    if (layout == nullptr) return;
    if (layout->picture) {
        // Both are hidden without asking which one the page used; the next page shows the one it
        // needs.
        half_car_->Hide();
        half_opponent_->Hide();
    }
    if (layout->name && layout->screen_name != nullptr) {
        current_text_ = layout->screen_name;
        current_text_->Hide();
    }
    if (layout->number) screen_number_->Hide();
}

// Serves news, brand and trophies. The picture is not drawn again: an opponent's half still
// matches its page, because the category's cursor and the canvas were both left as the last turn
// set them.
void PressRoomScreen::ShowCurrentPage() {
    ShowOrHide(active_->display.Current(), true);
    const PressPageLayout* layout = active_->Layout();
    if (layout == nullptr) return;
    if (layout->number) screen_number_->Show();
    if (layout->picture) {
        CanvasProxy* picture = active_category_ == kBrandCategory ? half_opponent_ : half_car_;
        picture->MoveTo(layout->picture_screen.x, layout->picture_screen.y);
        picture->Show();
    }
    if (layout->name) ShowName(*layout);
}

// Opens a category on the page where it was left, as each one keeps its own cursor.
void PressRoomScreen::ChooseCategory(PressCategory category, Member member) {
    members_[member]->ShowRollover(false);
    ShowOrHide(cars_panel_, category == kCarsCategory);
    PageLists& lists = ListsOf(category);
    // News is empty without records or a fitting race result. Clearing active_ makes the arrows
    // and the print button do nothing until another category is chosen.
    if (lists.Count() == 0) {
        default_picture_->Show();
        HideActivePage(true);
        active_ = nullptr;
        return;
    }
    default_picture_->Hide();
    active_category_ = category;
    // active_ still points at the category being left, so this hides the old page; moving it below
    // the next assignment would hide the new one instead.
    HideActivePage(true);
    active_ = &lists;
    switch (category) {
        // The index stays the same but the picture is loaded again, since the brand pages may have
        // put an opponent on the full canvas.
        case kCarsCategory: BrowseCars(kCurrent); break;
        case kTrackCategory:
            // The track does not use ShowCurrentPage, which would answer its picture flag with the
            // car canvas instead of the map.
            ShowOrHide(active_->display.Current(), true);
            if (active_->Cursor() == 0 && Root().player_files.OwnTrackCount() >= 1) BrowseTracks(kCurrent);
            if (const PressPageLayout* layout = active_->Layout(); layout != nullptr && layout->name) {
                ShowName(*layout);
            }
            break;
        default: ShowCurrentPage(); break;
    }
}

void PressRoomScreen::ShowCars() { ChooseCategory(kCarsCategory, kCarsMember); }
void PressRoomScreen::ShowTrack() { ChooseCategory(kTrackCategory, kTrackMember); }
void PressRoomScreen::ShowNews() { ChooseCategory(kNewsCategory, kNewsMember); }
void PressRoomScreen::ShowBrand() { ChooseCategory(kBrandCategory, kBrandMember); }
void PressRoomScreen::ShowTrophies() { ChooseCategory(kTrophiesCategory, kTrophiesMember); }

void PressRoomScreen::PageLeft() {
    members_[kLeftMember]->ShowRollover(false);
    TurnPage(-1);
}

void PressRoomScreen::PageRight() {
    members_[kRightMember]->ShowRollover(false);
    TurnPage(1);
}

void PressRoomScreen::TurnPage(int step) {
    if (active_ == nullptr) return;
    // Hides the old page first, while the cursor still points at it.
    HideActivePage(false);
    switch (active_category_) {
        // The cars have a single page, so the arrows step through the cars themselves.
        case kCarsCategory: BrowseCars(step > 0 ? kNext : kPrevious); return;
        case kTrackCategory: TurnTrackPage(step); return;
        default: break;
    }
    const int16_t count = active_->Count();
    // Adding the count keeps the sum from going negative. With 37 brand pages, left from 0 gives
    // 36 and right from 36 gives 0. The count is not zero here, because an empty category leaves
    // active_ null.
    const auto page = static_cast<int16_t>((active_->Cursor() + step + count) % count);
    active_->SetCursor(page);
    ShowOrHide(active_->display.Current(), true);
    const PressPageLayout* layout = active_->Layout();
    if (layout == nullptr) return;
    if (layout->picture) {
        CanvasProxy* picture = half_car_;
        if (active_category_ == kBrandCategory) {
            // The two ends are set outright, not stepped, because they are also reached from a
            // sticker page: page 13 always shows the first opponent and page 36 the last, whatever
            // was browsed before. Pages between them move one opponent at a time.
            if (page == kStickerPages) {
                BrowseOpponents(kFirst);
            } else if (page == kBrandPages - 1) {
                BrowseOpponents(kLast);
            } else {
                BrowseOpponents(step > 0 ? kNext : kPrevious);
            }
            picture = half_opponent_;
        }
        // The browse above only drew the half canvas, so it is placed and shown here.
        picture->MoveTo(layout->picture_screen.x, layout->picture_screen.y);
        picture->Show();
    }
    if (layout->name) ShowName(*layout);
    if (layout->number) screen_number_->Show();
}

// Treats the own tracks and the plain second page as one ring. With own tracks 10 to 12, going
// right from 10 shows 11, 12, the second page, then 10 again; going left from 10 shows the second
// page and then 12.
void PressRoomScreen::TurnTrackPage(int step) {
    const PlayerFiles& files = Root().player_files;
    const bool right = step > 0;
    if (files.OwnTrackCount() < 1) {
        // Nothing to step through: the page shows again as it was.
        ShowOrHide(active_->display.Current(), true);
    } else if (active_->Cursor() == 0) {
        const int first = files.StockTrackCount();
        const int last = files.TrackCount() - 1;
        // Not yet at the end in this direction, so the page stays and only the map changes.
        if (current_track_ != (right ? last : first)) {
            ShowOrHide(active_->display.Current(), true);
            BrowseTracks(right ? kNext : kPrevious);
        } else {
            // HideActivePage left the map up for this turn, and the second page has none, so it is
            // hidden here.
            half_track_->Hide();
            active_->SetCursor(1);
            ShowOrHide(active_->display.Current(), true);
        }
    } else {
        // The track index stays on the last (or first) own track, so the
        // browse wraps to the first (or last).
        active_->SetCursor(0);
        ShowOrHide(active_->display.Current(), true);
        BrowseTracks(right ? kNext : kPrevious);
    }
    // Runs for every branch, because TurnPage has already hidden the name along with the old page.
    if (const PressPageLayout* layout = active_->Layout(); layout != nullptr && layout->name) ShowName(*layout);
}

}  // namespace vardo
