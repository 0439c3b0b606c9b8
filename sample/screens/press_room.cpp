// "scr_8x41", the press room: the page in the middle (the default picture
// until a category is chosen), the category buttons and the print button
// down the right, each with its highlight, and the two arrows under the
// page; the press handle and the idle movies at the left. The names, the
// crash count and the half-size car, opponent and track pictures are moved
// onto the page by the room.
//
// What is printed lies behind the background, where the screen never shows
// it: the print pictures at the page's top left, the print texts, the print
// canvases and the two print stages, all of a portrait page's size. A print
// moves the page's actors into the print stage, which keeps their places.
#include <string>

#include "engine/actors/text/text_layout.h"
#include "sample/screen_assets.h"
#include "sample/title_builder.h"

namespace vardo::sample {

std::vector<AssetRow> PressRoomAssets() {
    using enum test_support::AssetKind;
    constexpr uint16_t kLongestName = 100;  // a name of 98 and its "?"
    constexpr Rect kPrintPage(0, 0, kPressPrintPage.width, kPressPrintPage.height);
    constexpr Rect kTextBox(0, 0, 180, 30);
    constexpr Size kFullCar(356, 260);
    constexpr Size kHalfCar(178, 130);
    constexpr Size kFullTrack(128, 96);
    constexpr Size kHalfTrack(64, 48);
    constexpr Size kDoubleTrack(256, 192);
    // Behind the background: printed only.
    constexpr int16_t kPrintLayer = 150;
    constexpr int16_t kPrintFrontLayer = 140;

    std::vector<AssetRow> rows = {
        {.kind = kPicture, .name = "img_8x41gb001all", .rect = titles::kStageRect, .layer = 100, .visible = false},
        {.kind = kPicture, .name = "img_8x41_defaultImage", .rect = kPressPageRect, .layer = 70, .visible = false},
        {.kind = kPicture, .name = "img_8x41gg649lang", .rect = kPressPageRect, .layer = 72, .visible = false},
        {.kind = kPicture, .name = "img_8x41gg648lang", .rect = {0, 0, 480, 300}, .layer = kPrintLayer - 5},
        {.kind = kStage, .name = "stg_8x41_ImagePrintStage", .rect = kPrintPage, .layer = kPrintLayer + 20},
        {.kind = kStage, .name = "stg_8x41_CarPrintStage", .rect = kPrintPage, .layer = kPrintLayer + 21},
        {.kind = kPrinter, .name = "prt_8x41_Printer"},
        {.kind = kMovie, .name = "mov_8x41_handle", .rect = {20, 300, 120, 150}, .layer = 60, .visible = false,
         .seconds = kPressHandleSeconds},
        {.kind = kMovie, .name = "mov_8x41_rec5", .rect = {20, 100, 120, 120}, .layer = 62, .visible = false},
        {.kind = kMovie, .name = "mov_8x41_rec6", .rect = {20, 100, 120, 120}, .layer = 62, .visible = false},
        {.kind = kMovie, .name = "mov_8x41_rec7", .rect = {20, 100, 120, 120}, .layer = 62, .visible = false},
        {.kind = kSprite, .name = "mov_8x41_rec8", .rect = {20, 100, 120, 120}, .layer = 62, .visible = false},
        {.kind = kSound, .name = "snd_8x41sa001all", .seconds = 5.0},
        {.kind = kSound, .name = "snd_8x41sa002all", .seconds = 5.0},
        {.kind = kSound, .name = "snd_8x41sv001", .seconds = kPressSpeechSeconds},
        {.kind = kSound, .name = "snd_8x41sv002", .seconds = kPressSpeechSeconds},
        {.kind = kSound, .name = "snd_8x41sv013", .seconds = kPressSpeechSeconds},
        {.kind = kSound, .name = "snd_8x41_Arrow", .seconds = 0.2},
        {.kind = kHotspot, .name = "hsp_8x41_ScreenWaitCover", .rect = titles::kStageRect, .layer = 20},
        {.kind = kTimer, .name = "tmr_8x00_Recurrents", .period = 0.3},
        {.kind = kSprite, .name = "mov_8x41_leftHlite", .rect = kPressLeftRect, .layer = 56, .visible = false},
        {.kind = kSprite, .name = "mov_8x41_rightHlite", .rect = kPressRightRect, .layer = 56, .visible = false},
        {.kind = kPicture, .name = "img_8x41_left", .rect = kPressLeftRect, .layer = 57, .visible = false},
        {.kind = kPicture, .name = "img_8x41_right", .rect = kPressRightRect, .layer = 57, .visible = false},
        // The canvases: the screen's halves, and the full-size ones, the
        // easel's and the print halves behind the background.
        {.kind = kCanvas, .name = "cvs_8x41_HalfRacerCanvas", .rect = Rect(Point(0, 0), kHalfCar), .layer = 50,
         .visible = false},
        {.kind = kCanvas, .name = "cvs_8x41_HalfOpponentCanvas", .rect = Rect(Point(0, 0), kHalfCar), .layer = 50,
         .visible = false},
        {.kind = kCanvas, .name = "cvs_8x41_HalfTrack", .rect = Rect(Point(0, 0), kHalfTrack), .layer = 50,
         .visible = false},
        {.kind = kCanvas, .name = "cvs_8x41_HalfRacerPrintCanvas", .rect = Rect(Point(0, 0), kHalfCar),
         .layer = kPrintFrontLayer},
        {.kind = kCanvas, .name = "cvs_8x41_HalfOpponentPrintCanvas", .rect = Rect(Point(0, 0), kHalfCar),
         .layer = kPrintFrontLayer},
        {.kind = kCanvas, .name = "cvs_8x41_FullCanvas", .rect = Rect(Point(0, 0), kFullCar), .layer = kPrintFrontLayer},
        {.kind = kCanvas, .name = "cvs_8x41_DoubleCanvas", .rect = Rect(Point(0, 0), kFullCar), .layer = kPrintLayer},
        {.kind = kCanvas, .name = "cvs_8x41_FullTrack", .rect = Rect(Point(0, 0), kFullTrack), .layer = kPrintLayer},
        {.kind = kCanvas, .name = "cvs_8x41_DoubleTrack", .rect = Rect(Point(0, 0), kDoubleTrack),
         .layer = kPrintFrontLayer},
        {.kind = kCanvas, .name = "cvs_8x41_FullDrawingCanvas", .rect = Rect(Point(0, 0), kFullCar),
         .layer = kPrintLayer + 10},
        {.kind = kCanvas, .name = "cvs_8x41_DoubleDrawingCanvas", .rect = Rect(Point(0, 0), kFullCar),
         .layer = kPrintLayer + 10},
        {.kind = kCanvas, .name = "cvs_8x41_FullDrawingTrack", .rect = Rect(Point(0, 0), kFullTrack),
         .layer = kPrintLayer + 10},
        {.kind = kCanvas, .name = "cvs_8x41_DoubleDrawingTrack", .rect = Rect(Point(0, 0), kFullTrack),
         .layer = kPrintLayer + 10},
    };

    // The buttons: hotspot, highlight, clip and speech.
    struct Member {
        const char* hotspot;
        const char* rollover;
        const char* clip;
        const char* speech;
        Rect rect;
    };
    const Member members[] = {
        {"hsp_8x41_racer", "img_8x41_racer", "snd_8x41su001all_Cars", "snd_8x41sv003", PressButtonRect(0)},
        {"hsp_8x41_track", "img_8x41_track", "snd_8x41su004all_Track", "snd_8x41sv004", PressButtonRect(1)},
        {"hsp_8x41_newspaper", "img_8x41_newspaper", "snd_8x41su003all_News", "snd_8x41sv005", PressButtonRect(2)},
        {"hsp_8x41_vardo", "img_8x41_vardo", "snd_8x41su002all_Vardo", "snd_8x41sv006", PressButtonRect(3)},
        {"hsp_8x41_trophy", "img_8x41_trophy", "snd_8x41su005all_Trophies", "snd_8x41sv007", PressButtonRect(4)},
        {"hsp_8x41_print", "img_8x41_printHlite", "snd_8x41su006all_Print", "snd_8x41sv011", PressButtonRect(5)},
        {"hsp_8x41_left", "img_8x41gg011all_leftHighlight", nullptr, "snd_8x41sv009", kPressLeftRect},
        {"hsp_8x41_right", "img_8x41gg012all_rightHighlight", nullptr, "snd_8x41sv010", kPressRightRect},
    };
    for (const Member& member : members) {
        rows.push_back({.kind = kHotspot, .name = member.hotspot, .rect = member.rect, .layer = 30});
        rows.push_back({.kind = kPicture, .name = member.rollover, .rect = member.rect, .layer = 55, .visible = false});
        if (member.clip != nullptr) rows.push_back({.kind = kSound, .name = member.clip, .seconds = 0.2});
        rows.push_back({.kind = kSound, .name = member.speech, .seconds = kPressSpeechSeconds});
    }

    // The pages: each display picture over the page, its print picture
    // behind the background.
    const auto page = [&rows, kPrintPage](const std::string& display, const std::string& print) {
        rows.push_back({.kind = kPicture, .name = display, .rect = kPressPageRect, .layer = 70, .visible = false});
        rows.push_back({.kind = kPicture, .name = print, .rect = kPrintPage, .layer = kPrintLayer});
    };
    for (int sticker = 0; sticker < 26; sticker += 2) {
        page("img_8x41_sticker_" + std::to_string(sticker), "img_8x41_sticker_" + std::to_string(sticker + 1));
    }
    for (int number = 600; number < 648; number += 2) {
        page("img_8x41gg" + std::to_string(number + 1) + "lang", "img_8x41gg" + std::to_string(number) + "lang");
    }
    for (int news = 32; news < 46; news += 2) {
        page("img_8x41_news_" + std::to_string(news), "img_8x41_news_" + std::to_string(news + 1));
    }
    for (int track = 0; track < 4; track += 2) {
        page("img_8x41_track_" + std::to_string(track), "img_8x41_track_" + std::to_string(track + 1));
    }
    for (int trophy = 0; trophy < 32; trophy += 2) {
        if (trophy >= 12 && trophy < 16) continue;
        page("img_8x41_trophy_" + std::to_string(trophy), "img_8x41_trophy_" + std::to_string(trophy + 1));
    }

    // The texts: the names and the number on screen (placed by the room),
    // the same printed, and the car's statistics, printed at their places.
    for (const char* name : {"text_8x41_name4", "text_8x41_midName4", "text_8x41_name5", "text_8x41_name6"}) {
        rows.push_back({.kind = kText, .name = name, .rect = kTextBox, .layer = 40, .visible = false,
                        .horizontal = text_alignment::kCentre, .vertical = text_alignment::kTop,
                        .max_length = kLongestName});
    }
    rows.push_back({.kind = kText, .name = "text_8x41_displayNumber", .rect = {0, 0, 90, 30}, .layer = 40,
                    .visible = false, .horizontal = text_alignment::kCentre, .vertical = text_alignment::kTop,
                    .max_length = 9});
    for (const char* name : {"text_8x41_name3", "text_8x41_name7", "text_8x41_bigName4"}) {
        rows.push_back({.kind = kText, .name = name, .rect = kTextBox, .layer = kPrintFrontLayer,
                        .horizontal = text_alignment::kCentre, .vertical = text_alignment::kTop,
                        .max_length = kLongestName});
    }
    rows.push_back({.kind = kText, .name = "text_8x41_number", .rect = {0, 0, 90, 30}, .layer = kPrintFrontLayer,
                    .horizontal = text_alignment::kCentre, .vertical = text_alignment::kTop, .max_length = 9});
    int32_t statistic_y = 480;
    for (const char* name : {"text_8x41_durability", "text_8x41_acceleration", "text_8x41_topspeed",
                             "text_8x41_handling"}) {
        rows.push_back({.kind = kText, .name = name, .rect = {300, statistic_y, 90, 30}, .layer = kPrintFrontLayer,
                        .horizontal = text_alignment::kRight, .vertical = text_alignment::kTop, .max_length = 6});
        statistic_y += 36;
    }
    return rows;
}

}  // namespace vardo::sample
