/*
 * Builds the ordered page lists that the press room screen turns into proxies. PressPages picks a
 * builder by category: the track and brand lists are the same on each call, while news and
 * trophies walk a fixed table and keep the rows whose condition holds. A page's position matters,
 * because the screen uses it as the page number and compares it with kStickerPages and
 * kBrandPages. Nothing is remembered between calls, so changed conditions need a new call.
 */
#include "title/screens/press/press_page_catalogue.h"

#include <string>

#include "title/records/awards.h"

namespace vardo {
namespace {

// The screen finds its text proxies by comparing these strings with their names. A string that
// matches none gives a null text, and the page then shows or prints no name.
constexpr const char* kName3 = "text_8x41_name3";
constexpr const char* kName4 = "text_8x41_name4";
constexpr const char* kMidName4 = "text_8x41_midName4";
constexpr const char* kBigName4 = "text_8x41_bigName4";
constexpr const char* kName5 = "text_8x41_name5";
constexpr const char* kName6 = "text_8x41_name6";
constexpr const char* kName7 = "text_8x41_name7";

std::string Numbered(const char* prefix, int number) { return prefix + std::to_string(number); }

// Fills in the pictures and the name fields only; picture, question and number stay false until
// the caller sets them.
PressPageSpec Named(std::string display, std::string print, const char* print_text, PressPlace print_place,
                    const char* screen_text, PressPlace screen_place, bool left_aligned = false) {
    PressPageSpec page;
    page.display = std::move(display);
    page.print = std::move(print);
    page.name = true;
    page.left_aligned = left_aligned;
    page.print_name_text = print_text;
    page.screen_name_text = screen_text;
    page.name_print = print_place;
    page.name_screen = screen_place;
    return page;
}

std::vector<PressPageSpec> TrackPages() {
    PressPageSpec first = Named("img_8x41_track_0", "img_8x41_track_1", kName3, {67, 278}, kName4, {240, 177});
    first.picture = true;
    // No screen place is given: the screen shows the track's own picture here and positions it
    // itself when it browses tracks. This place serves the printed page.
    first.picture_print = {73, 420};
    PressPageSpec second;
    second.display = "img_8x41_track_2";
    second.print = "img_8x41_track_3";
    return {first, second};
}

// The list can come back empty, when no record is held and the last race gave none of the three
// kinds below; the screen then shows its default picture.
std::vector<PressPageSpec> NewsPages(const PressConditions& conditions) {
    struct News {
        bool exists;
        int first_picture;
        PressPlace print_place;
        PressPlace screen_place;
        bool number;
        bool question;
    };
    const std::array<bool, kPressRecordCount>& held = conditions.held;
    // Row order is page order. The first four rows depend on records held, the last three on the
    // one result of the last race.
    const News news[] = {
        {held[kFastestAverageRecord], 32, {0, 141}, {35, 81}, false, false},
        {held[kFastestFinishRecord], 34, {0, 141}, {35, 81}, false, false},
        {held[kLongestRaceRecord], 36, {0, 141}, {35, 81}, false, false},
        {held[kMostCrashesRecord], 38, {0, 151}, {35, 98}, true, false},
        {conditions.record_kind == kWinAward, 40, {0, 141}, {35, 81}, false, false},
        {conditions.record_kind == kFinishedBehindAward, 42, {0, 141}, {35, 81}, false, false},
        {conditions.record_kind == kOnlySecondFinishedAward, 44, {0, 204}, {36, 110}, false, true},
    };
    std::vector<PressPageSpec> pages;
    for (const News& page : news) {
        if (!page.exists) continue;
        // Pictures come in pairs, the even number for the screen and the next for the printer: a
        // row with 38 uses news_38 and news_39.
        PressPageSpec spec = Named(Numbered("img_8x41_news_", page.first_picture),
                                   Numbered("img_8x41_news_", page.first_picture + 1), kBigName4, page.print_place,
                                   kMidName4, page.screen_place);
        spec.picture = true;
        spec.picture_print = {136, 320};
        spec.picture_screen = {244, 185};
        spec.number = page.number;
        spec.question = page.question;
        pages.push_back(std::move(spec));
    }
    return pages;
}

std::vector<PressPageSpec> BrandPages() {
    std::vector<PressPageSpec> pages;
    for (int page = 0; page < kStickerPages; ++page) {
        PressPageSpec spec;
        // Sticker page 12, the last, uses sticker_24 on screen and sticker_25 in print.
        spec.display = Numbered("img_8x41_sticker_", 2 * page);
        spec.print = Numbered("img_8x41_sticker_", 2 * page + 1);
        pages.push_back(std::move(spec));
    }
    for (int opponent = 0; opponent < kOpponentPages; ++opponent) {
        PressPageSpec spec;
        // Opponents are numbered the other way round from stickers, with the odd number on screen:
        // opponent 0 shows 601 and prints 600, opponent 23 shows 647 and prints 646.
        spec.display = "img_8x41gg" + std::to_string(601 + 2 * opponent) + "lang";
        spec.print = "img_8x41gg" + std::to_string(600 + 2 * opponent) + "lang";
        spec.picture = true;
        spec.picture_print = {130, 360};
        spec.picture_screen = {239, 216};
        pages.push_back(std::move(spec));
    }
    return pages;
}

std::vector<PressPageSpec> TrophyPages(const PressConditions& conditions) {
    struct Trophy {
        bool exists;
        int first_picture;
        const char* print_text;
        PressPlace print_place;
        const char* screen_text;
        PressPlace screen_place;
        bool left_aligned;
    };
    const std::array<bool, kPressRecordCount>& held = conditions.held;
    const int32_t tracks = conditions.own_tracks;
    // The first two pages exist for everyone. The track thresholds add up rather than replace each
    // other: with 12 own tracks and no records the rows 0, 2, 16, 18 and 20 remain, which makes
    // five pages.
    const Trophy trophies[] = {
        {true, 0, kName3, {67, 408}, kName4, {237, 220}, false},
        {true, 2, kName7, {122, 393}, kName5, {215, 217}, false},
        {held[kFastestAverageRecord], 4, kName7, {126, 578}, kName6, {246, 310}, false},
        {held[kLongestRaceRecord], 6, kName7, {126, 578}, kName6, {246, 310}, false},
        {held[kMostCrashesRecord], 8, kName7, {126, 578}, kName6, {246, 310}, false},
        {held[kFastestFinishRecord], 10, kName7, {126, 578}, kName6, {246, 310}, false},
        {tracks >= 1, 16, kName3, {68, 379}, kName4, {241, 208}, false},
        {tracks >= 5, 18, kName3, {68, 379}, kName4, {240, 209}, false},
        {tracks >= 10, 20, kName3, {126, 456}, kName4, {258, 237}, true},
        {tracks >= 15, 22, kName3, {150, 443}, kName4, {259, 233}, true},
        {tracks >= 20, 24, kName3, {86, 375}, kName4, {234, 206}, true},
        {tracks >= 30, 26, kName3, {86, 375}, kName4, {234, 205}, true},
        {tracks >= 40, 28, kName7, {120, 383}, kName5, {218, 212}, false},
        {tracks >= 50, 30, kName7, {120, 370}, kName5, {215, 207}, false},
    };
    std::vector<PressPageSpec> pages;
    for (const Trophy& trophy : trophies) {
        if (!trophy.exists) continue;
        PressPageSpec spec = Named(Numbered("img_8x41_trophy_", trophy.first_picture),
                                   Numbered("img_8x41_trophy_", trophy.first_picture + 1), trophy.print_text,
                                   trophy.print_place, trophy.screen_text, trophy.screen_place, trophy.left_aligned);
        // The second page shows the player's car.
        if (trophy.first_picture == 2) {
            spec.picture = true;
            spec.picture_print = {240, 24};
            spec.picture_screen = {291, 59};
        }
        pages.push_back(std::move(spec));
    }
    return pages;
}

}  // namespace

std::vector<PressPageSpec> PressPages(PressCategory category, const PressConditions& conditions) {
    switch (category) {
        case kTrackCategory: return TrackPages();
        case kNewsCategory: return NewsPages(conditions);
        case kBrandCategory: return BrandPages();
        case kTrophiesCategory: return TrophyPages(conditions);
        // The cars category and no category both give an empty list.
        default: return {};
    }
}

}  // namespace vardo
