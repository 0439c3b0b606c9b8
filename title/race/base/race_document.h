#pragma once
// The document the race runs in, reached by every part of the race: the
// root document (its terrain, the speed logs, the input lists) and its
// player files (the rotating counter that decides which hard hits crash).
// Whoever builds the race sets them and clears them when the race goes.

#include <cstdint>

#include "title/tracks/files/track_codes.h"

namespace vardo {

class PlayerFiles;
class RootDocument;

// Either may be none.
void SetRaceDocument(RootDocument* document, PlayerFiles* files);
RootDocument* RaceDocument();
PlayerFiles* RacePlayerFiles();

// The document's terrain; the jungle without a document or with a value
// that is no terrain.
Terrain RaceTerrain();

// The rotating counter's value (0, 1, 2, 3 in turn), and it counts on;
// none without player files.
int16_t NextRaceRotation();
inline constexpr int16_t kNoRotation = -1;

}  // namespace vardo
