/*
 * Draws the course once into a canvas, then moves racer markers over it. The constructor builds
 * the grid from the pieces and draws an icon for each cell that has one; UpdateMarker later
 * searches the same grid for the piece a racer is on. Racers and markers are added in the same
 * order, so a racer's index is also its marker's. Marker places are reckoned from the canvas's
 * position at the time of the call.
 */
#include "title/race/display/race_minimap.h"

#include <algorithm>
#include <string>

#include "title/framework/proxies/visual_proxies.h"
#include "title/race/base/race_document.h"
#include "title/race/objects/race_referee.h"
#include "title/race/objects/racer.h"

namespace vardo {
namespace {

// The numbers in kIconTable are indexes into this list, so the two must change together.
constexpr const char* kIconNames[RaceMinimap::kIcons] = {
    "mmStraightUD", "mmStraightLR", "mmRightUp",  "mmLeftUp",    "mmRightDown",
    "mmLeftDown",   "mmSCurveUD",   "mmSCurveLR", "mmOverUnder", "mmStart",
};
constexpr const char* kMarkerNames[] = {"img_bluMini", "img_redMini"};

// The icon of each piece kind for headings up, right, down and left.
constexpr int kIconTable[9][4] = {
    {0, 1, 0, 1},  // straight
    {0, 1, 0, 1},  // squeeze
    {9, 9, 9, 9},  // start/finish
    {0, 1, 0, 1},  // jump
    {4, 3, 2, 5},  // left turn
    {5, 4, 3, 2},  // right turn
    {8, 8, 8, 8},  // crossing, bridge road
    {8, 8, 8, 8},  // crossing, under road
    {6, 7, 6, 7},  // S-curve
};

}  // namespace

RaceMinimap::RaceMinimap(std::span<const PieceKind> pieces, RaceReferee* referee) : referee_(referee) {
    const bool jungle = RaceTerrain() == Terrain::kJungle;
    for (int i = 0; i < kIcons; ++i) {
        icons_[static_cast<size_t>(i)] =
            std::make_unique<ImageProxy>(std::string(kIconNames[i]) + (jungle ? "J" : ""), nullptr, nullptr);
    }
    canvas_ = std::make_unique<CanvasProxy>("minimapCanvas", nullptr, nullptr);
    grid_.Build(pieces);
    for (int row = 0; row < TrackGrid::kSide; ++row) {
        for (int column = 0; column < TrackGrid::kSide; ++column) {
            const int icon = IconOf(grid_.At(row, column));
            if (icon < 0) continue;
            // Column 2, row 3 is drawn at (14 * 2 - 3, 14 * 3 - 3) = (25, 39).
            canvas_->DrawActor(kCellSide * column + kIconOffset, kCellSide * row + kIconOffset,
                               icons_[static_cast<size_t>(icon)].get());
        }
    }
}

RaceMinimap::~RaceMinimap() = default;

int RaceMinimap::IconOf(const TrackGrid::Cell& cell) {
    // These two tests guard the table lookup, and the constructor draws nothing for a cell that
    // gets -1.
    if (cell.kind < 0 || cell.kind > static_cast<int16_t>(PieceKind::kSCurve)) return -1;
    if (cell.heading < 0 || cell.heading > 3) return -1;
    return kIconTable[cell.kind][cell.heading];
}

void RaceMinimap::AddRacer(Racer* racer) {
    if (racer == nullptr || std::find(racers_.begin(), racers_.end(), racer) != racers_.end()) return;
    racers_.push_back(racer);
    // A third racer is still registered but gets no marker, and UpdateMarker returns early for it.
    if (markers_.size() < std::size(kMarkerNames)) {
        markers_.push_back(std::make_unique<ImageProxy>(kMarkerNames[markers_.size()], nullptr, nullptr));
    }
    UpdateMarker(racer);
}

void RaceMinimap::UpdateMarker(Racer* racer) {
    const auto found = std::find(racers_.begin(), racers_.end(), racer);
    if (racer == nullptr || found == racers_.end()) return;
    const auto b = static_cast<size_t>(found - racers_.begin());
    if (b >= markers_.size()) return;
    const int32_t piece = racer->GetCourseSpot().tile;
    // An empty cell holds piece -1: a course without tiles is on none.
    if (piece < 0) return;
    for (int row = 0; row < TrackGrid::kSide; ++row) {
        for (int column = 0; column < TrackGrid::kSide; ++column) {
            const TrackGrid::Cell& cell = grid_.At(row, column);
            // A cell can hold two pieces, and a racer on either one is on this cell.
            if (cell.first_piece != piece && cell.second_piece != piece) continue;
            // The second marker sits one further right and down, so two markers on one cell do not
            // cover each other exactly. With the canvas at x 480, column 2 puts it at 480 + 28 + 5
            // + 1 = 514.
            const auto shift = static_cast<int32_t>(b);
            markers_[b]->MoveTo(canvas_->GetX() + kCellSide * column + kMarkerOffset + shift,
                                canvas_->GetY() + kCellSide * row + kMarkerOffset + shift);
            return;
        }
    }
}

void RaceMinimap::Show() {
    // Without a referee the canvas stays where it is.
    if (referee_ != nullptr) {
        const bool split = referee_->RacerCount() == 2 && referee_->Mode() == kTwoPlayers;
        canvas_->MoveTo(split ? kSplitScreenX : kSingleScreenX, 0);
    }
    canvas_->Show();
    for (std::unique_ptr<ImageProxy>& marker : markers_) marker->Show();
}

}  // namespace vardo
