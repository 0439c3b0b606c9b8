// "scr_8x13", the track editor: the grid on the left over the terrain's
// background, the tool bar down the right (two columns of tools under the
// help button), the destroy panel and the save panel in the middle, the
// explosions over the grid. Each terrain's context ("cxt_8x13_<Terrain>")
// holds the pieces' pictures, one set a cell and one for the drag, the
// landmarks and the terrain's sounds; "cxt_8x13_Layout" holds nothing the
// sample uses.
//
// A piece's picture is its cell's diamond in the terrain's ground colour
// with the road drawn from the middle of each side it joins to the centre
// (L the upper-left side, U the upper-right, R the lower-right, D the
// lower-left), lettered with its number. A crossing's bridge picture is the
// bridge road alone, so the road under it shows through.
//
// In the obstacle phase the tool bar holds the terrain's eight obstacles
// (the first seven where the pieces and the check were, the eighth where
// the grid lines were), the obstacle detonator where the layout's was, and
// the save button. An obstacle is a small square in its kind's colour; the
// save panel shows the track's quarter picture on its left, the name field
// on its right.
#include <algorithm>
#include <array>
#include <cmath>
#include <mutex>
#include <string>
#include <utility>

#include "engine/actors/text/text_layout.h"
#include "sample/lettering.h"
#include "sample/screen_assets.h"
#include "sample/title_builder.h"
#include "title/tracks/files/track_grid.h"
#include "title/tracks/track_editor_screen.h"

namespace vardo::sample {
namespace {

using enum test_support::AssetKind;
using Editor = TrackEditorScreen;

constexpr int32_t kCell = kCellPictureSize;
constexpr Rect kGridRect(kGridOrigin.x, kGridOrigin.y, kGridWidth, kGridHeight);
// The tool bar, clear of the probe in the bottom right corner.
constexpr Rect kToolBarRect(552, 64, 88, 400);
constexpr Rect kDestroyPanelRect(170, 140, 300, 200);
constexpr Rect kOkayRect(190, 260, 120, 60);
constexpr Rect kNoWayRect(330, 260, 120, 60);
// Every press but the panel's while it shows; clear of the probe.
constexpr Rect kDestroyCoverRect(0, 0, 632, 480);
constexpr Rect kSavePanelRect = kTrackEditorSavePanelRect;
constexpr Rect kSaveNameRect(280, 160, 220, 34);
constexpr Rect kSaveOkRect = kTrackEditorSaveOkRect;
constexpr Rect kSaveNoWayRect(400, 300, 100, 50);
// The track's picture at full size, then halved and quartered; the quarter
// is the panel's preview.
constexpr Rect kTrackCanvasRect(0, 0, kGridWidth, kGridHeight);
constexpr Rect kDoubleCanvasRect(0, 0, kGridWidth / 2, kGridHeight / 2);
constexpr Rect kSaveCanvasRect(Editor::kPreviewPlace.x, Editor::kPreviewPlace.y, kGridWidth / 4, kGridHeight / 4);
constexpr Rect kObstacleBoardRect(552, 64, 88, 244);
constexpr int32_t kObstacleSize = 24;
// The tool bar's slots in the obstacle phase.
constexpr std::array<int, Editor::kObstacleToolCount> kObstacleSlots = {0, 1, 2, 3, 4, 5, 6, 8};
constexpr int kObstacleDetonatorSlot = kTrackEditorDetonatorSlot;
constexpr int kSaveSlot = kTrackEditorSaveSlot;
constexpr Rect kExplosionRect(0, 0, 200, 120);
constexpr Rect kHugeExplosionRect(120, 90, 400, 300);
constexpr double kNarrationSeconds = 1.0;
constexpr double kClickSeconds = 0.2;

// The layers, smaller in front: the panels over the dragged piece over the
// tool bar over the grid's pictures over the background.
constexpr int16_t kBackgroundLayer = 100;
constexpr int16_t kUnderLayer = 62;
constexpr int16_t kPieceLayer = 60;
constexpr int16_t kObstacleLayer = 58;
constexpr int16_t kGridLinesLayer = 56;
constexpr int16_t kHighlightLayer = 55;
constexpr int16_t kGridHotspotLayer = 50;
constexpr int16_t kExplosionLayer = 45;
constexpr int16_t kBarLayer = 40;
constexpr int16_t kBoardLayer = 39;
constexpr int16_t kRolloverLayer = 38;
constexpr int16_t kToolHotspotLayer = 36;
constexpr int16_t kBarCoverLayer = 34;
constexpr int16_t kDragUnderLayer = 32;
constexpr int16_t kDragLayer = 30;
constexpr int16_t kPanelLayer = 20;
constexpr int16_t kPanelCoverLayer = 18;
constexpr int16_t kPanelPartLayer = 16;
constexpr int16_t kPanelHotspotLayer = 14;

// Where a side's middle lies in a cell's picture.
constexpr Point kLeftSide(16, 16), kUpSide(48, 16), kRightSide(48, 48), kDownSide(16, 48), kCentre(32, 32);

uint8_t Entry(const std::string& name) { return test_support::PlaceholderColourEntry(name); }

bool InDiamond(int32_t x, int32_t y) { return std::abs(2 * x + 1 - kCell) + std::abs(2 * y + 1 - kCell) <= kCell; }

// A band of the half width along the segment, in the colour, inside the
// diamond.
void Band(PixelGrid& grid, Point from, Point to, double half_width, uint8_t colour) {
    const double dx = to.x - from.x;
    const double dy = to.y - from.y;
    const double length2 = dx * dx + dy * dy;
    const auto reach = static_cast<int32_t>(half_width) + 1;
    const int32_t top = std::max(0, std::min(from.y, to.y) - reach);
    const int32_t bottom = std::min(grid.height, std::max(from.y, to.y) + reach + 1);
    const int32_t left = std::max(0, std::min(from.x, to.x) - reach);
    const int32_t right = std::min(grid.width, std::max(from.x, to.x) + reach + 1);
    for (int32_t y = top; y < bottom; ++y) {
        for (int32_t x = left; x < right; ++x) {
            if (!InDiamond(x, y)) continue;
            const double px = x + 0.5 - from.x;
            const double py = y + 0.5 - from.y;
            const double t = length2 == 0 ? 0 : std::clamp((px * dx + py * dy) / length2, 0.0, 1.0);
            const double ex = px - t * dx;
            const double ey = py - t * dy;
            if (ex * ex + ey * ey <= half_width * half_width) grid.At(x, y) = colour;
        }
    }
}

// The digits, rendered once, blitted centred on the point.
void Letter(PixelGrid& grid, const std::string& text, Point centre) {
    static const std::array<LetteredGlyph, 10> digits = [] {
        std::array<LetteredGlyph, 10> glyphs;
        for (int d = 0; d < 10; ++d) glyphs[static_cast<size_t>(d)] = RenderGlyph(static_cast<char>('0' + d), 13, 255);
        return glyphs;
    }();
    int32_t width = 0;
    for (const char c : text) width += digits[static_cast<size_t>(c - '0')].grid.width;
    int32_t pen = centre.x - width / 2;
    for (const char c : text) {
        const PixelGrid& glyph = digits[static_cast<size_t>(c - '0')].grid;
        const int32_t top = centre.y - glyph.height / 2;
        for (int32_t y = 0; y < glyph.height; ++y) {
            for (int32_t x = 0; x < glyph.width; ++x) {
                const int32_t gx = pen + x;
                const int32_t gy = top + y;
                if (glyph.At(x, y) != 0 && gx >= 0 && gx < grid.width && gy >= 0 && gy < grid.height) {
                    grid.At(gx, gy) = glyph.At(x, y);
                }
            }
        }
        pen += glyph.width;
    }
}

PixelGrid Ground(int terrain) {
    PixelGrid grid(kCell, kCell);
    const uint8_t ground = Entry(std::string("ground_") + Editor::kTerrainWords[static_cast<size_t>(terrain)]);
    for (int32_t y = 0; y < kCell; ++y) {
        for (int32_t x = 0; x < kCell; ++x) {
            if (!InDiamond(x, y)) continue;
            const bool rim = !InDiamond(x - 1, y) || !InDiamond(x + 1, y) || !InDiamond(x, y - 1) ||
                             !InDiamond(x, y + 1);
            grid.At(x, y) = rim ? 254 : ground;
        }
    }
    return grid;
}

Point SidePoint(char side) {
    switch (side) {
        case 'L': return kLeftSide;
        case 'U': return kUpSide;
        case 'R': return kRightSide;
        default: return kDownSide;
    }
}

// The two sides a look joins: "LD" gives L and D, a jump's facing its axis.
std::pair<char, char> Sides(const std::string& look) {
    if (look == "Left" || look == "Right") return {'L', 'R'};
    if (look == "Up" || look == "Down") return {'U', 'D'};
    return {look[0], look[1]};
}

// A piece's look, before its number is lettered on it.
PixelGrid PieceLook(int terrain, Editor::Bank bank, int orientation) {
    const std::string name = Editor::PictureName(terrain, bank, orientation, 0);
    const std::string look = name.substr(name.rfind('_') + 1);
    const auto [first, second] = Sides(look);
    const Point a = SidePoint(first);
    const Point b = SidePoint(second);
    const uint8_t road = Entry("road");
    PixelGrid grid = bank == Editor::kBridge ? PixelGrid(kCell, kCell) : Ground(terrain);
    switch (bank) {
        case Editor::kBridge:
            Band(grid, a, b, 8, 254);
            Band(grid, a, b, 6, Entry("bridge"));
            break;
        case Editor::kSqueeze:
            Band(grid, a, kCentre, 7, road);
            Band(grid, kCentre, b, 7, road);
            Band(grid, kCentre, kCentre, 9, Entry("ground_squeeze"));
            Band(grid, a, b, 3, road);
            break;
        case Editor::kSCurve: {
            // Off the centre one way, then the other.
            const Point bend_a((a.x + kCentre.x) / 2 + (a.y - kCentre.y) / 3, (a.y + kCentre.y) / 2 - (a.x - kCentre.x) / 3);
            const Point bend_b((b.x + kCentre.x) / 2 + (b.y - kCentre.y) / 3, (b.y + kCentre.y) / 2 - (b.x - kCentre.x) / 3);
            Band(grid, a, bend_a, 6, road);
            Band(grid, bend_a, bend_b, 6, road);
            Band(grid, bend_b, b, 6, road);
            break;
        }
        default:
            Band(grid, a, kCentre, 6, road);
            Band(grid, kCentre, b, 6, road);
            break;
    }
    if (bank == Editor::kJump) {
        // The ramp on the side it faces.
        const Point facing = SidePoint(look == "Left" ? 'L' : look == "Up" ? 'U' : look == "Right" ? 'R' : 'D');
        Band(grid, Point((facing.x + kCentre.x) / 2, (facing.y + kCentre.y) / 2), facing, 6, Entry("ramp"));
    }
    return grid;
}

PixelGrid LandmarkPicture(int terrain, int landmark, int number) {
    PixelGrid grid = Ground(terrain);
    const uint8_t colour = Entry(Editor::LandmarkName(terrain, landmark, 0));
    for (int32_t y = 18; y < 44; ++y) {
        for (int32_t x = 20; x < 44; ++x) grid.At(x, y) = (x < 22 || x >= 42 || y < 20) ? 254 : colour;
    }
    Letter(grid, std::to_string(landmark * 4 + number), Point(32, 31));
    return grid;
}

// Every cell's diamond outlined, over nothing.
PixelGrid GridLines() {
    PixelGrid grid(kGridWidth, kGridHeight);
    for (int cell = 0; cell < kGridCellCount; ++cell) {
        const Point place = CellPicturePosition(cell);
        for (int32_t t = 0; t < kCell / 2; ++t) {
            const int32_t x0 = place.x;
            const int32_t y0 = place.y;
            const Point points[] = {{x0 + t, y0 + 31 - t}, {x0 + 32 + t, y0 + t},
                                    {x0 + 63 - t, y0 + 32 + t}, {x0 + 31 - t, y0 + 63 - t}};
            for (const Point& p : points) {
                if (p.x >= 0 && p.x < grid.width && p.y >= 0 && p.y < grid.height) grid.At(p.x, p.y) = 255;
            }
        }
    }
    return grid;
}

// A square in the kind's colour, framed.
PixelGrid ObstaclePicture(const std::string& name) {
    PixelGrid grid(kObstacleSize, kObstacleSize);
    const uint8_t colour = Entry(name);
    for (int32_t y = 0; y < grid.height; ++y) {
        for (int32_t x = 0; x < grid.width; ++x) {
            const bool rim = x < 2 || y < 2 || x >= grid.width - 2 || y >= grid.height - 2;
            grid.At(x, y) = rim ? 254 : colour;
        }
    }
    return grid;
}

AssetRow Tool(const char* hotspot, int slot) {
    return {.kind = kHotspot, .name = hotspot, .rect = TrackEditorToolRect(slot), .layer = kToolHotspotLayer};
}
AssetRow Rollover(const char* picture, int slot) {
    return {.kind = kPicture, .name = picture, .rect = TrackEditorToolRect(slot), .layer = kRolloverLayer, .visible = false};
}
AssetRow Sound(const std::string& name, double seconds) { return {.kind = kSound, .name = name, .seconds = seconds}; }

}  // namespace

std::vector<AssetRow> TrackEditorAssets() {
    std::vector<AssetRow> rows;
    for (const char* background : Editor::kBackgroundNames) {
        rows.push_back({.kind = kPicture, .name = background, .rect = titles::kStageRect, .layer = kBackgroundLayer,
                        .visible = false});
    }
    rows.push_back({.kind = kPicture, .name = Editor::kLayoutBarName, .rect = kToolBarRect, .layer = kBarLayer,
                    .visible = false});
    rows.push_back({.kind = kPicture, .name = Editor::kObstacleBarName, .rect = kToolBarRect, .layer = kBarLayer,
                    .visible = false});
    rows.push_back({.kind = kHotspot, .name = Editor::kInterfaceBarCoverName, .rect = kToolBarRect,
                    .layer = kBarCoverLayer});
    rows.push_back({.kind = kHotspot, .name = Editor::kTrackGridName, .rect = kGridRect, .layer = kGridHotspotLayer});
    rows.push_back({.kind = kPicture, .name = Editor::kGridLinesName, .rect = kGridRect, .layer = kGridLinesLayer,
                    .visible = false, .picture = GridLines()});
    rows.push_back({.kind = kPicture, .name = Editor::kHighlightName, .rect = {0, 0, kCell, kCell},
                    .layer = kHighlightLayer, .visible = false, .hole = Rect(8, 8, kCell - 16, kCell - 16)});
    rows.push_back({.kind = kPicture, .name = Editor::kDetonatorPictureName, .rect = {0, 0, 48, 48},
                    .layer = kDragLayer, .visible = false});
    rows.push_back({.kind = kPicture, .name = Editor::kObstacleDetonatorPictureName, .rect = {0, 0, 48, 48},
                    .layer = kDragLayer, .visible = false});
    // The layout tools, then the obstacle tools in the same places.
    for (int slot = 0; slot < Editor::kLayoutToolCount; ++slot) {
        const Editor::ButtonNames& names = Editor::kLayoutTools[static_cast<size_t>(slot)];
        rows.push_back(Tool(names.hotspot, slot));
        rows.push_back(Rollover(names.rollover, slot));
        rows.push_back(Sound(names.click, kClickSeconds));
    }
    for (int kind = 0; kind < Editor::kObstacleToolCount; ++kind) {
        rows.push_back(Tool(("hsp_8x13_Obstacle" + std::to_string(kind + 1)).c_str(),
                            kObstacleSlots[static_cast<size_t>(kind)]));
    }
    rows.push_back(Tool(Editor::kObstacleDetonatorTool.hotspot, kObstacleDetonatorSlot));
    rows.push_back(Rollover(Editor::kObstacleDetonatorTool.rollover, kObstacleDetonatorSlot));
    rows.push_back(Sound(Editor::kObstacleDetonatorTool.click, kClickSeconds));
    rows.push_back(Tool(Editor::kSaveTool.hotspot, kSaveSlot));
    rows.push_back(Rollover(Editor::kSaveTool.rollover, kSaveSlot));
    rows.push_back(Sound(Editor::kSaveTool.click, kClickSeconds));
    // The destroy panel.
    rows.push_back({.kind = kPicture, .name = Editor::kDestroyPanelName, .rect = kDestroyPanelRect,
                    .layer = kPanelLayer, .visible = false});
    rows.push_back({.kind = kHotspot, .name = Editor::kDestroyCoverName, .rect = kDestroyCoverRect,
                    .layer = kPanelCoverLayer});
    rows.push_back({.kind = kSprite, .name = Editor::kOkaySpriteName, .rect = kOkayRect, .layer = kPanelPartLayer,
                    .visible = false});
    rows.push_back({.kind = kSprite, .name = Editor::kNoWaySpriteName, .rect = kNoWayRect, .layer = kPanelPartLayer,
                    .visible = false});
    rows.push_back({.kind = kHotspot, .name = Editor::kDestroyOkayName, .rect = kOkayRect,
                    .layer = kPanelHotspotLayer});
    rows.push_back({.kind = kHotspot, .name = Editor::kDestroyNoWayName, .rect = kNoWayRect,
                    .layer = kPanelHotspotLayer});
    // The save panel.
    rows.push_back({.kind = kPicture, .name = Editor::kSavePanelName, .rect = kSavePanelRect, .layer = kPanelLayer,
                    .visible = false});
    rows.push_back({.kind = kText, .name = Editor::kSaveNameName, .rect = kSaveNameRect, .layer = kPanelPartLayer,
                    .visible = false, .horizontal = text_alignment::kLeft, .vertical = text_alignment::kTop,
                    .max_length = 99, .keys = {8}});
    rows.push_back({.kind = kHotspot, .name = Editor::kOkTool.hotspot, .rect = kSaveOkRect,
                    .layer = kPanelHotspotLayer});
    rows.push_back({.kind = kPicture, .name = Editor::kOkTool.rollover, .rect = kSaveOkRect,
                    .layer = kPanelPartLayer, .visible = false});
    rows.push_back({.kind = kHotspot, .name = Editor::kNoWayTool.hotspot, .rect = kSaveNoWayRect,
                    .layer = kPanelHotspotLayer});
    rows.push_back({.kind = kPicture, .name = Editor::kNoWayTool.rollover, .rect = kSaveNoWayRect,
                    .layer = kPanelPartLayer, .visible = false});
    for (const auto& [canvas, rect] : {std::pair{Editor::kCanvasNames[0], kTrackCanvasRect},
                                       std::pair{Editor::kCanvasNames[1], kSaveCanvasRect},
                                       std::pair{Editor::kCanvasNames[2], kDoubleCanvasRect},
                                       std::pair{Editor::kTempCanvasName, kTrackCanvasRect}}) {
        rows.push_back({.kind = kCanvas, .name = canvas, .rect = rect, .layer = kPanelPartLayer, .visible = false});
    }
    rows.push_back({.kind = kTimer, .name = Editor::kCursorTimerName, .period = 0.1});
    // The explosions.
    rows.push_back({.kind = kMovie, .name = Editor::kTrackExplosionName, .rect = kExplosionRect,
                    .layer = kExplosionLayer, .visible = false, .seconds = 0.5});
    rows.push_back({.kind = kMovie, .name = Editor::kObstacleExplosionName, .rect = kExplosionRect,
                    .layer = kExplosionLayer, .visible = false, .seconds = 0.5});
    rows.push_back({.kind = kMovie, .name = Editor::kHugeExplosionName, .rect = kHugeExplosionRect,
                    .layer = kExplosionLayer, .visible = false, .seconds = 1.0, .cues = {0.5}});
    rows.push_back(Sound(Editor::kLayoutNarrationName, kNarrationSeconds));
    for (const char* narration : {Editor::kIntroductionName, Editor::kObstaclesFullName, Editor::kCheckFailedName,
                                  Editor::kCheckPassedName, Editor::kFirstTurnName, Editor::kFifthPieceName,
                                  Editor::kDestroyPanelSoundName}) {
        rows.push_back(Sound(narration, kNarrationSeconds));
    }
    rows.push_back(Sound(Editor::kReturnClickName, kClickSeconds));
    rows.push_back(Sound(Editor::kHelpClickName, kClickSeconds));
    return rows;
}

namespace {

std::vector<AssetRow> DrawTerrainAssets(int terrain) {
    std::vector<AssetRow> rows;
    rows.reserve(Editor::kPictureNumbers * 18 + Editor::kLandmarkCells + 8);
    // Each look drawn once; the numbers lettered on copies.
    std::array<std::array<PixelGrid, kOrientations>, Editor::kBankCount> looks;
    for (int bank = 0; bank < Editor::kBankCount; ++bank) {
        for (int orientation = 0; orientation < kOrientations; ++orientation) {
            looks[static_cast<size_t>(bank)][static_cast<size_t>(orientation)] =
                PieceLook(terrain, static_cast<Editor::Bank>(bank), orientation);
        }
    }
    for (int number = 0; number < Editor::kPictureNumbers; ++number) {
        const bool drag = number == Editor::kDragPicture;
        for (int bank = 0; bank < Editor::kBankCount; ++bank) {
            const bool four_looks = bank == Editor::kCurve || bank == Editor::kJump;
            const bool under = bank == Editor::kUnder;
            for (int orientation = 0; orientation < (four_looks ? 4 : 2); ++orientation) {
                const auto b = static_cast<Editor::Bank>(bank);
                PixelGrid picture = looks[static_cast<size_t>(bank)][static_cast<size_t>(orientation)];
                // The road under a bridge is lettered on the bridge.
                if (!under) Letter(picture, std::to_string(number), Point(32, 44));
                rows.push_back({.kind = kPicture, .name = Editor::PictureName(terrain, b, orientation, number),
                                .rect = {0, 0, kCell, kCell},
                                .layer = static_cast<int16_t>(drag ? (under ? kDragUnderLayer : kDragLayer)
                                                                 : (under ? kUnderLayer : kPieceLayer)),
                                .visible = false, .picture = std::move(picture)});
            }
        }
    }
    for (int number = 0; number < kMaxLandmarksOfAKind; ++number) {
        for (int landmark = 0; landmark < kLandmarkKinds; ++landmark) {
            rows.push_back({.kind = kPicture, .name = Editor::LandmarkName(terrain, landmark, number),
                            .rect = {0, 0, kCell, kCell}, .layer = kPieceLayer, .visible = false,
                            .picture = LandmarkPicture(terrain, landmark, number)});
        }
    }
    const std::string code = std::to_string(Editor::kTerrainSoundCodes[static_cast<size_t>(terrain)]);
    rows.push_back(Sound("snd_8x13sa" + code + "00", 3.0));
    rows.push_back(Sound("snd_8x13sa" + code + "01", 3.0));
    for (int sound = 1; sound <= Editor::kPlacingSounds; ++sound) {
        rows.push_back(Sound("snd_8x13su" + code + "0" + std::to_string(sound) + "all_placeTrack" +
                                 std::to_string(sound),
                             kClickSeconds));
    }
    rows.push_back(Sound("snd_8x13su" + code + "07all_turnTrack", kClickSeconds));

    // The obstacle palette.
    if (const char* board = Editor::ObstacleBoardName(terrain)) {
        rows.push_back({.kind = kPicture, .name = board, .rect = kObstacleBoardRect, .layer = kBoardLayer,
                        .visible = false});
    }
    std::vector<std::string> sounds;
    for (int kind = 0; kind < Editor::kObstacleToolCount; ++kind) {
        const Editor::ObstacleNames& names = Editor::ObstacleKindNames(terrain, kind);
        rows.push_back(Rollover(names.rollover, kObstacleSlots[static_cast<size_t>(kind)]));
        for (const char* sound : {names.click, names.placing}) {
            if (std::find(sounds.begin(), sounds.end(), sound) == sounds.end()) sounds.emplace_back(sound);
        }
        const PixelGrid picture = ObstaclePicture(Editor::ObstaclePictureName(terrain, kind, 0));
        for (int number = 0; number < Editor::kObstaclePictureNumbers; ++number) {
            rows.push_back({.kind = kPicture, .name = Editor::ObstaclePictureName(terrain, kind, number),
                            .rect = {0, 0, kObstacleSize, kObstacleSize}, .layer = kObstacleLayer,
                            .visible = false, .picture = picture});
        }
    }
    for (const std::string& sound : sounds) rows.push_back(Sound(sound, kClickSeconds));
    return rows;
}

}  // namespace

std::vector<AssetRow> TrackEditorTerrainAssets(int terrain) {
    // Drawn once a process: every run of a test writes the title afresh.
    static std::mutex mutex;
    static std::array<std::vector<AssetRow>, kTerrainCount> drawn;
    const std::lock_guard lock(mutex);
    std::vector<AssetRow>& rows = drawn[static_cast<size_t>(terrain)];
    if (rows.empty()) rows = DrawTerrainAssets(terrain);
    return rows;
}

std::vector<AssetRow> TrackEditorLayoutAssets() { return {}; }

}  // namespace vardo::sample
