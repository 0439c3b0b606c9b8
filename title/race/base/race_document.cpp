/*
 * Keeps the race's document and player files in two plain pointers that are not owned here, so
 * whoever sets them must clear them before the objects go.
 */
#include "title/race/base/race_document.h"

#include "title/framework/screens/root_document.h"
#include "title/records/player_files.h"

namespace vardo {
namespace {

RootDocument* the_document = nullptr;
PlayerFiles* the_files = nullptr;

}  // namespace

void SetRaceDocument(RootDocument* document, PlayerFiles* files) {
    the_document = document;
    the_files = files;
}

RootDocument* RaceDocument() { return the_document; }
PlayerFiles* RacePlayerFiles() { return the_files; }

Terrain RaceTerrain() {
    if (the_document == nullptr) return Terrain::kJungle;
    const int32_t terrain = the_document->terrain;
    // Checked before the cast, so callers can index by terrain without a range test.
    if (terrain < 0 || terrain >= kTerrainCount) return Terrain::kJungle;
    return static_cast<Terrain>(terrain);
}

int16_t NextRaceRotation() { return the_files != nullptr ? the_files->NextRotation() : kNoRotation; }

}  // namespace vardo
