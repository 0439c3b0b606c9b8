/*
 * Shows, places and measures the start/finish and crossing tiles. Showing either runs one helper
 * over the tile's pictures and race objects; the start/finish tile adds its arch, which may be
 * null and is tested before each use.
 */
#include "title/race/course/track_tiles.h"

#include "title/framework/proxies/media_proxies.h"
#include "title/framework/proxies/visual_proxies.h"
#include "title/race/objects/race_object.h"

namespace vardo {
namespace {

void ShowEverything(TrackTile& tile) {
    for (int16_t i = 0; i < tile.Images().Count(); ++i) tile.Images().ItemAt(i)->Show();
    for (int16_t i = 0; i < tile.RaceObjects().Count(); ++i) tile.RaceObjects().ItemAt(i)->ShowNormal();
}

}  // namespace

void StartFinishTile::Show() {
    ShowEverything(*this);
    if (arch_ != nullptr) arch_->Show();
}

void StartFinishTile::Arm() {
    MoveImages(CentreX(), CentreY());
    // The arch goes by the tile's top-left corner, not its centre: with Left() 0 and Top() 1000 it
    // moves to (576, 1374).
    if (arch_ != nullptr) arch_->MoveTo(Left() + kArchLeft, Top() + kArchTop);
}

void CrossingTile::Show() { ShowEverything(*this); }

int32_t CrossingTile::Width() {
    ImageProxy* first = Images().ItemAt(0);
    return first != nullptr ? first->GetWidth() : kStandardSize;
}

int32_t CrossingTile::Height() {
    ImageProxy* first = Images().ItemAt(0);
    return first != nullptr ? first->GetHeight() : kStandardSize;
}

}  // namespace vardo
