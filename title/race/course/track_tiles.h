#pragma once
// The tiles of each kind of piece but the turns. The straight, the squeeze,
// the jump and the S-curve are plain tiles of their kind. The start/finish
// tile (1264 wide, with its pit lane) shows all its pictures and its start
// arch, and places only its pictures and the arch when armed. A crossing
// reports the one kind for both its roads, shows every picture (the under
// road's two: the road below and the bridge above) and measures its first.

#include <cstdint>

#include "title/race/course/track_tile.h"

namespace vardo {

class MovieProxy;

class StraightTile final : public TrackTile {
public:
    StraightTile(int32_t x, int32_t y) : TrackTile(PieceKind::kStraight, x, y) {}
};

class SqueezeTile final : public TrackTile {
public:
    SqueezeTile(int32_t x, int32_t y) : TrackTile(PieceKind::kSqueeze, x, y) {}
};

class JumpTile final : public TrackTile {
public:
    JumpTile(int32_t x, int32_t y) : TrackTile(PieceKind::kJump, x, y) {}
};

class SCurveTile final : public TrackTile {
public:
    SCurveTile(int32_t x, int32_t y) : TrackTile(PieceKind::kSCurve, x, y) {}
};

class StartFinishTile final : public TrackTile {
public:
    // Where the arch stands on the tile, from its top-left corner.
    static constexpr int32_t kArchLeft = 576;
    static constexpr int32_t kArchTop = 374;

    // The arch movie is the holder's; none.
    StartFinishTile(int32_t x, int32_t y, MovieProxy* arch) : TrackTile(PieceKind::kStartFinish, x, y), arch_(arch) {}

    void Show() override;
    void Arm() override;
    MovieProxy* Arch() const { return arch_; }

private:
    MovieProxy* arch_;
};

class CrossingTile final : public TrackTile {
public:
    CrossingTile(int32_t x, int32_t y) : TrackTile(PieceKind::kBridgeCrossing, x, y) {}

    void Show() override;
    int32_t Width() override;
    int32_t Height() override;
};

}  // namespace vardo
