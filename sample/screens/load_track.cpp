// "scr_8x11", the track list: the trailer's floor along the bottom, five
// floors side by side, each with its highlight, its choose and put-back
// movies in its place and (the four terrains) its dump movie and picture in
// the trailer on the left; OK's sprite on the right; the list's panel at
// the top right, behind its two windows, their highlights and names, the
// empty window's picture, the page arrows and the floppy buttons. The
// canvas mask frames the panel's place and shows from the start. The
// floors' movies show only once they have played, so each floor lies on a
// plate of the sample's own, lettered with its terrain.
#include <string>

#include "engine/actors/text/text_layout.h"

#include "sample/screen_assets.h"
#include "sample/title_builder.h"

namespace vardo::sample {

std::vector<AssetRow> LoadTrackAssets() {
    using enum test_support::AssetKind;
    struct Floor {
        const char* word;  // in the floor's names
        const char* dump;  // the dump movie's word; none for the edit floor
    };
    constexpr Floor kFloors[] = {
        {"Jungle", "Jungle"}, {"Rural", "Rural"}, {"Tundra", "Ice"}, {"Desert", "Desert"}, {"Edit", nullptr}};
    const auto lower = [](std::string word) {
        word[0] = static_cast<char>(word[0] - 'A' + 'a');
        return word;
    };
    std::vector<AssetRow> rows = {
        {.kind = kPicture, .name = "img_8x11trl_trailerBacknd", .rect = titles::kStageRect, .layer = 100,
         .visible = false},
        {.kind = kPicture, .name = "img_8x11trl_canvasMask", .rect = {244, 44, 356, 262}, .layer = 95,
         .visible = false},
        {.kind = kPicture, .name = "img_8x11trl_loadMinimaps", .rect = kLoadTrackPanelRect, .layer = 60,
         .visible = false},
        {.kind = kPicture, .name = "img_8x11trl_minimapHigh1", .rect = {263, 62, 140, 108}, .layer = 58,
         .visible = false},
        {.kind = kPicture, .name = "img_8x11trl_minimapHigh2", .rect = {421, 62, 140, 108}, .layer = 58,
         .visible = false},
        {.kind = kCanvas, .name = "cvs_8x11_Window1", .rect = kLoadTrackWindowRects[0], .layer = 55, .visible = false},
        {.kind = kCanvas, .name = "cvs_8x11_Window2", .rect = kLoadTrackWindowRects[1], .layer = 55, .visible = false},
        {.kind = kPicture, .name = "img_8x11gg001all_noTrack", .rect = kLoadTrackWindowRects[1], .layer = 54,
         .visible = false},
        {.kind = kText, .name = "text_8x11_loadName1", .rect = kLoadTrackNameRects[0], .layer = 55, .visible = false,
         .horizontal = text_alignment::kCentre, .vertical = text_alignment::kTop, .max_length = 99},
        {.kind = kText, .name = "text_8x11_loadName2", .rect = kLoadTrackNameRects[1], .layer = 55, .visible = false,
         .horizontal = text_alignment::kCentre, .vertical = text_alignment::kTop, .max_length = 99},
        {.kind = kSprite, .name = "spr_8x11trl_ok", .rect = kLoadTrackOkRect, .layer = 50, .visible = false},
        {.kind = kHotspot, .name = "hsp_8x11trl_ok", .rect = kLoadTrackOkRect, .layer = 30},
        {.kind = kHotspot, .name = "hsp_8x11trl_track1", .rect = kLoadTrackWindowRects[0], .layer = 30},
        {.kind = kHotspot, .name = "hsp_8x11trl_track2", .rect = kLoadTrackWindowRects[1], .layer = 30},
        {.kind = kHotspot, .name = "hsp_8x11trl_trackLeft", .rect = kLoadTrackLeftRect, .layer = 30},
        {.kind = kHotspot, .name = "hsp_8x11trl_trackRight", .rect = kLoadTrackRightRect, .layer = 30},
        {.kind = kHotspot, .name = "hsp_8x11trl_loadDisk", .rect = kLoadTrackLoadDiskRect, .layer = 30},
        {.kind = kHotspot, .name = "hsp_8x11trl_saveDisk", .rect = kLoadTrackSaveDiskRect, .layer = 30},
        {.kind = kSound, .name = "snd_8x11sa001all_ambient", .seconds = 3.0},
        {.kind = kSound, .name = "snd_8x11sa002all_patch", .seconds = 3.0},
        {.kind = kSound, .name = "snd_8x00_clickTerrain", .seconds = 0.2},
        {.kind = kSound, .name = "snd_8x00_okClick", .seconds = 0.2},
        {.kind = kSound, .name = "snd_8x00_clickArrows", .seconds = 0.2},
    };
    for (const char* name : {"snd_8x11sv100", "snd_8x11sv027", "snd_8x11sv028", "snd_8x11sv029", "snd_8x00sv329",
                             "snd_8x00sv025", "snd_8x00sv111", "snd_8x00sv112", "snd_8x11sv020", "snd_8x11sv021",
                             "snd_8x11sv022", "snd_8x11sv023", "snd_8x11sv024"}) {
        rows.push_back({.kind = kSound, .name = name, .seconds = kLoadTrackSpeechSeconds});
    }
    for (size_t floor = 0; floor < std::size(kFloors); ++floor) {
        const std::string word = kFloors[floor].word;
        const Rect place = kLoadTrackFloorRects[floor];
        rows.push_back({.kind = kPicture, .name = "img_8x11_trl_" + word + "Plate", .rect = place, .layer = 98});
        rows.push_back({.kind = kPicture, .name = "img_8x11_trl_" + lower(word) + "High", .rect = place, .layer = 70,
                        .visible = false});
        rows.push_back({.kind = kMovie, .name = "mov_8x11trl_choose" + word, .rect = place, .layer = 75,
                        .visible = false, .seconds = kLoadTrackFloorMovieSeconds});
        rows.push_back({.kind = kMovie, .name = "mov_8x11trl_revchoose" + word, .rect = place, .layer = 75,
                        .visible = false, .seconds = kLoadTrackFloorMovieSeconds});
        rows.push_back({.kind = kHotspot, .name = "hsp_8x11_trl_" + word + "Floor", .rect = place, .layer = 30});
        if (kFloors[floor].dump == nullptr) continue;
        const std::string dump = kFloors[floor].dump;
        rows.push_back({.kind = kMovie, .name = "mov_8x11trl_dump" + dump, .rect = kLoadTrackDumpRect, .layer = 80,
                        .visible = false, .seconds = kLoadTrackDumpSeconds});
        rows.push_back({.kind = kPicture, .name = "img_8x11_trl_dump" + dump + "Pic", .rect = kLoadTrackDumpRect,
                        .layer = 82, .visible = false});
    }
    return rows;
}

}  // namespace vardo::sample
