#pragma once
// Rectangular mazes for scripts: generation of a random perfect maze, the
// compass index of a cell's opening, a path search over a maze list, and the
// junction graph that answers path questions from a next-step table.
//
// A maze has w columns and h rows of cells, x = 1..w and y = 1..h. A cell's
// code has one bit per open side: 1 north, 2 east, 4 south, 8 west.
//
// Scripts hold a maze as a maze list of floats: (w + 1) * (h + 1) entries in
// rows, entry x + y * (w + 1) for x = 0..w and y = 0..h (the "list index"
// of that position), then w and h. Row 0 and column 0 are a border: (0, 0)
// is 15, (x, 0) is 11 and (0, y) is 13.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace vardo {

class Collection;
class RandomSource;

enum MazeSide : int32_t {
    kMazeNorth = 1,
    kMazeEast = 2,
    kMazeSouth = 4,
    kMazeWest = 8,
};

// A script list read as a maze list. The list must outlive the view.
class MazeList {
public:
    // None unless the list has the layout: its last two elements are floats
    // w and h of at least 1 (truncated), and it holds exactly
    // (w + 1) * (h + 1) + 2 elements.
    static std::optional<MazeList> From(const Collection& list);

    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    // True for a position of the list's layout, border included.
    bool Holds(int32_t x, int32_t y) const { return x >= 0 && x <= width_ && y >= 0 && y <= height_; }
    int32_t ListIndex(int32_t x, int32_t y) const { return x + y * (width_ + 1); }
    // The entry at a position the list holds, truncated to an integer (an
    // entry that is not a float counts as 0).
    int32_t Entry(int32_t x, int32_t y) const;

private:
    MazeList(const Collection& list, int32_t width, int32_t height) : list_(&list), width_(width), height_(height) {}

    const Collection* list_;
    int32_t width_;
    int32_t height_;
};

// True when a w-by-h maze list fits a script list: w and h at least 1 and
// (w + 1) * (h + 1) + 2 elements at most Collection::kMaxCount.
bool IsValidMazeSize(int32_t width, int32_t height);

// A new random perfect maze (one path between any two cells) as a maze list
// of floats. Walls grow straight from a randomly chosen clear post until they
// meet a wall. The caller keeps IsValidMazeSize(width, height).
std::vector<double> GenerateMaze(int32_t width, int32_t height, RandomSource& random);

// The compass index of the side that east (east != 0) and south
// (south != 0) select among a cell code's openings: east 4, south 2,
// south-east 3, anything else (and a code outside 0..15) -1.
double CompassIndex(int32_t east, int32_t south, int32_t code);

// The work a path search may do: cells entered, all attempts together. A
// search that needs more gives up. A maze made by 31 is a tree, whose search
// enters each cell at most once; only lists with loops come near this.
inline constexpr int64_t kMaxMazeSearchSteps = 1'000'000;

// The shortest of the paths from (x1, y1) to (x2, y2) that follow the codes'
// openings and never enter a cell twice, as list indices from start to
// target, both included. Only the low four bits of an entry count, and
// openings that lead out of the list's layout are not followed. Empty when a
// position lies outside the layout, the two are the same, no path exists or
// the search gives up (kMaxMazeSearchSteps).
std::vector<int32_t> SearchMazePath(const MazeList& maze, int32_t x1, int32_t y1, int32_t x2, int32_t y2);

// The junctions and dead ends of a maze (its nodes) and the corridors
// between them (its edges), with a next-step table that the script supplies:
// entry (from node a, to node b), at b + a * N of the table list, names the
// edge to take first, +e from edge e's start node to its end node, -e the
// other way. Cells are named by interior index (x - 1) + (y - 1) * w.
class MazeGraph {
public:
    enum class CellKind : uint8_t { kNone = 0, kDeadEnd = 1, kJunction = 2, kCorridor = 3 };

    // The open neighbours of a cell, by interior index, in this order; -1
    // where the side is closed.
    enum Direction { kWest = 0, kSouth = 1, kEast = 2, kNorth = 3 };

    struct Cell {
        int32_t code = 0;
        CellKind kind = CellKind::kNone;
        int32_t neighbours[4] = {-1, -1, -1, -1};
        // The number of the edge a corridor cell lies on, 0 for none, and its
        // place in that edge's corridor.
        int32_t edge = 0;
        int32_t edge_position = 0;
    };

    // Edge e is Edges()[e - 1].
    struct Edge {
        int32_t start = 0;  // node cells
        int32_t end = 0;
        std::vector<int32_t> corridor;  // in walking order from the start
    };

    // None when the maze list does not have the layout, or a code of an inner
    // cell lies outside 0..15, opens out of the maze or opens onto a
    // neighbour that is not open back. Table entries are truncated to signed
    // 16 bits; entries the table list does not hold count as 0.
    static std::unique_ptr<MazeGraph> Build(const Collection& maze_list, const Collection& table_list);

    // The path from cell (x1, y1) to cell (x2, y2) as list indices, both
    // cells included. Empty when a cell lies outside the maze, the cells are
    // the same, a cell is closed on every side or lies on no edge, or the
    // table leads nowhere: an entry of 0, an edge that does not leave the
    // node the route stands on, a route not at its node within
    // max(101, N) steps or longer than the maze has cells.
    std::vector<int32_t> Path(int32_t x1, int32_t y1, int32_t x2, int32_t y2) const;

    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    const std::vector<Cell>& Cells() const { return cells_; }
    // Node cells in node-number order (row by row).
    const std::vector<int32_t>& NodeCells() const { return node_cells_; }
    const std::vector<int32_t>& CorridorCells() const { return corridor_cells_; }
    const std::vector<Edge>& Edges() const { return edges_; }

private:
    // Where a cell stands in the graph: a node, or a place on an edge.
    struct Place {
        bool is_node = false;
        int32_t edge = 0;
        int32_t position = 0;
        int32_t start = 0;  // the edge's ends; a node is its own start
        int32_t end = -1;
    };

    MazeGraph() = default;
    bool AddEdges();
    std::optional<Place> Locate(int32_t cell) const;
    int16_t TableEntry(int32_t from_node, int32_t to_node) const;
    // The cells from node cell `from` to node cell `to`, both included, by
    // the table; none when the table leads nowhere.
    std::optional<std::vector<int32_t>> Route(int32_t from, int32_t to) const;
    int32_t ListIndexOf(int32_t cell) const;

    int32_t width_ = 0;
    int32_t height_ = 0;
    std::vector<Cell> cells_;
    std::vector<int32_t> node_cells_;
    std::vector<int32_t> node_numbers_;  // by cell; -1 for cells that are not nodes
    std::vector<int32_t> corridor_cells_;
    std::vector<Edge> edges_;
    std::vector<int16_t> next_steps_;
};

}  // namespace vardo
