/*
 * Generates random mazes on a bit grid of walls, reads mazes back from script lists, and finds
 * paths through them in two independent ways. MazeList is a checked view through which both ways
 * read the cells. The direct search tries openings depth first and needs only the list. The graph
 * has to be built before it can answer: Build classifies the cells, AddEdges walks the corridors
 * between nodes, and Path then joins corridor pieces with the node routes that the script's table
 * gives. The graph works on interior indices, which Path turns into list indices last.
 */
#include "engine/runtime/script/maze.h"

#include <algorithm>
#include <bit>
#include <cstdlib>

#include "engine/runtime/script/collection.h"
#include "engine/runtime/core/numeric.h"
#include "engine/runtime/script/script_services.h"
#include "engine/runtime/script/script_value.h"

namespace vardo {

namespace {

// The sides of a code in the order searches and graphs try them.
struct SideStep {
    int32_t bit;
    int32_t dx;
    int32_t dy;
};
// Build stores neighbours by position in this array, so the order has to agree with
// MazeGraph::Direction. It also decides which of several equally short paths the search returns
// and how the graph's edges are numbered, which the script's table depends on.
constexpr SideStep kSearchOrder[4] = {
    {kMazeWest, -1, 0},
    {kMazeSouth, 0, 1},
    {kMazeEast, 1, 0},
    {kMazeNorth, 0, -1},
};

// Expects exactly one side bit; the default case stands for west. Build uses it to check that an
// opening is matched from the neighbour's side.
int32_t OppositeSide(int32_t bit) {
    switch (bit) {
        case kMazeNorth:
            return kMazeSouth;
        case kMazeSouth:
            return kMazeNorth;
        case kMazeEast:
            return kMazeWest;
        default:
            return kMazeEast;
    }
}

// Counts of the clear interior posts, by post number, with a search for the
// t-th clear post: the wall generator picks among thousands of posts once per
// wall, and a plain scan for each would make large mazes slow.
class ClearPostCounter {
public:
    explicit ClearPostCounter(int32_t count) : tree_(static_cast<size_t>(count) + 1, 0) {
        // A Fenwick tree: entry i counts the clear posts among the i & -i places that end at place
        // i. One pass fills it, because an entry is complete before it is added to its parent.
        // Four posts give 1, 2, 1, 4 in entries 1 to 4.
        for (int32_t i = 1; i <= count; ++i) {
            tree_[static_cast<size_t>(i)] += 1;
            const int32_t parent = i + (i & -i);
            if (parent <= count) tree_[static_cast<size_t>(parent)] += tree_[static_cast<size_t>(i)];
        }
    }

    // Takes the post out of each entry whose range covers it, in logarithmic time. Call it once
    // per post: a second call would subtract the post again and shift what FindClear returns.
    void MarkSet(int32_t post) {
        const auto count = static_cast<int32_t>(tree_.size()) - 1;
        for (int32_t i = post + 1; i <= count; i += i & -i) tree_[static_cast<size_t>(i)] -= 1;
    }

    // The post number of the t-th clear post (t from 1); the caller keeps t
    // within the clear count.
    int32_t FindClear(int32_t t) const {
        const auto count = static_cast<uint32_t>(tree_.size() - 1);
        int32_t position = 0;
        // Skips whole ranges that hold fewer than t clear posts, in halving steps, and looks for
        // the rest behind them. With four clear posts and t = 3, step 4 is refused (4 posts), step
        // 2 is taken (t becomes 1) and step 1 is refused, so the result is post 2.
        for (uint32_t step = std::bit_floor(count); step > 0; step >>= 1) {
            const int32_t next = position + static_cast<int32_t>(step);
            if (next <= static_cast<int32_t>(count) && tree_[static_cast<size_t>(next)] < t) {
                position = next;
                t -= tree_[static_cast<size_t>(next)];
            }
        }
        return position;  // the 1-based place is position + 1
    }

private:
    std::vector<int32_t> tree_;
};

// The wall grid of a w-by-h maze: (2w + 1) by (2h + 1) bits, a set bit a wall.
class WallGrid {
public:
    // Cells stand at odd coordinates, posts at even ones, and the wall piece between two cells or
    // two posts where one coordinate is odd and the other even. A 2-by-2 maze gives a 5-by-5 grid
    // with a single interior post at (2, 2).
    WallGrid(int32_t width, int32_t height)
        : columns_(2 * width + 1), rows_(2 * height + 1), bits_(static_cast<size_t>(columns_) * rows_, false) {}

    bool IsSet(int32_t x, int32_t y) const { return bits_[Index(x, y)]; }
    void Set(int32_t x, int32_t y) { bits_[Index(x, y)] = true; }

private:
    size_t Index(int32_t x, int32_t y) const { return static_cast<size_t>(x) + static_cast<size_t>(columns_) * y; }

    // These two are declared before bits_ because members are initialised in declaration order and
    // the size of bits_ is computed from them.
    int32_t columns_;
    int32_t rows_;
    std::vector<bool> bits_;
};

// floor(scale * r / largest), for r drawn from the source.
int64_t Scaled(int64_t scale, uint32_t r, uint32_t largest) {
    // When r equals largest the result is scale itself, one past the last index, so callers have
    // to deal with the top value: scale 6 and largest 100 give 3 for r = 50 but 6 for r = 100. The
    // product needs 64 bits, and largest must not be 0.
    return scale * static_cast<int64_t>(r) / static_cast<int64_t>(largest);
}

// Both ends are included, and a from above to walks backwards: 2 to 0 appends cells 2, 1, 0. An
// empty span cannot be expressed, so callers with an empty corridor must not call this.
void AppendSpan(std::vector<int32_t>& out, const std::vector<int32_t>& cells, int32_t from, int32_t to) {
    if (from <= to) {
        for (int32_t i = from; i <= to; ++i) out.push_back(cells[static_cast<size_t>(i)]);
    } else {
        for (int32_t i = from; i >= to; --i) out.push_back(cells[static_cast<size_t>(i)]);
    }
}

}  // namespace

// ---- MazeList ----

std::optional<MazeList> MazeList::From(const Collection& list) {
    const int32_t count = list.Count();
    // Keeps the indices count - 2 and count - 1 valid. The exact length is checked further down,
    // once the size is known.
    if (count < 4) return std::nullopt;
    const ScriptValue& w = list.At(count - 2);
    const ScriptValue& h = list.At(count - 1);
    if (w.GetType() != ScriptValueType::kFloat || h.GetType() != ScriptValueType::kFloat) return std::nullopt;
    const int32_t width = SaturatingCast<int32_t>(w.GetFloat());
    const int32_t height = SaturatingCast<int32_t>(h.GetFloat());
    // The size check comes first so that the 32-bit product is formed only for sizes already
    // bounded by Collection::kMaxCount. A 2-by-3 maze must have 3 * 4 + 2 = 14 elements.
    if (!IsValidMazeSize(width, height) || (width + 1) * (height + 1) + 2 != count) return std::nullopt;
    return MazeList(list, width, height);
}

int32_t MazeList::Entry(int32_t x, int32_t y) const {
    return SaturatingCast<int32_t>(list_->At(ListIndex(x, y)).GetFloat());
}

bool IsValidMazeSize(int32_t width, int32_t height) {
    if (width < 1 || height < 1) return false;
    // Computed in 64 bits, since even the largest 32-bit width and height must give a true length
    // to compare.
    const int64_t length = (int64_t{width} + 1) * (int64_t{height} + 1) + 2;
    return length <= Collection::kMaxCount;
}

// ---- Generation ----

std::vector<double> GenerateMaze(int32_t width, int32_t height, RandomSource& random) {
    // Guards the divisions in Scaled against a source whose largest value is 0.
    const uint32_t largest = std::max<uint32_t>(random.Largest(), 1);
    WallGrid walls(width, height);
    // The outer ring goes in first: it is what a growing wall meets at the latest, so growth
    // cannot run off the grid.
    for (int32_t y = 0; y <= 2 * height; ++y) {
        walls.Set(0, y);
        walls.Set(2 * width, y);
    }
    for (int32_t x = 0; x <= 2 * width; ++x) {
        walls.Set(x, 0);
        walls.Set(x, 2 * height);
    }

    // Interior posts, numbered column by column: post p stands at
    // X = 2 * (p / (h - 1) + 1), Y = 2 * (p % (h - 1) + 1).
    const int32_t post_rows = height - 1;
    // A maze one cell wide or high has no interior posts. The loop is then skipped, which also
    // means that a post_rows of 0 is never used as a divisor.
    int32_t clear = (width - 1) * (height - 1);
    ClearPostCounter counter(clear);
    // A source that kept answering above its largest value would never
    // choose a post; the passes are bounded so generation always ends.
    int64_t passes_left = 16 * int64_t{clear} + 1024;
    while (clear > 0 && passes_left-- > 0) {
        // Each pass draws two numbers, the post first and then the direction, even if the pass is
        // skipped below. Changing the number or order of draws changes the maze that a given
        // random sequence produces.
        const int64_t t = Scaled(clear, random.Next(), largest) + 1;
        // A draw equal to the largest value scales to 4, which is folded into direction 3.
        const auto direction = static_cast<int32_t>(std::min<int64_t>(Scaled(4, random.Next(), largest), 3));
        if (t > clear) continue;  // fewer clear posts than t: this pass adds nothing
        const int32_t post = counter.FindClear(static_cast<int32_t>(t));
        // With a height of 4 there are 3 post rows, so post 4 stands at X = 2 * (1 + 1) = 4 and Y
        // = 2 * (1 + 1) = 4. The MarkSet call below inverts this: (4 / 2 - 1) * 3 + (4 / 2 - 1) =
        // 4.
        int32_t x = 2 * (post / post_rows + 1);
        int32_t y = 2 * (post % post_rows + 1);
        const int32_t dx = direction == 0 ? 1 : direction == 1 ? -1 : 0;
        const int32_t dy = direction == 2 ? 1 : direction == 3 ? -1 : 0;
        // The start post is clear, so the body runs at least once. Each newly set post gets
        // exactly one wall piece towards the next post, and the last piece ends at a post that was
        // already set. Walls therefore never close a ring, which would cut off cells. The grid,
        // the counter and clear must change together here.
        do {
            walls.Set(x, y);
            counter.MarkSet((x / 2 - 1) * post_rows + (y / 2 - 1));
            --clear;
            // Fills the piece between this post and the next one; posts are two grid steps apart.
            walls.Set(x + dx, y + dy);
            x += 2 * dx;
            y += 2 * dy;
        } while (!walls.IsSet(x, y));
    }

    const int32_t columns = width + 1;
    std::vector<double> maze(static_cast<size_t>(columns) * (height + 1) + 2);
    for (int32_t y = 0; y <= height; ++y) {
        for (int32_t x = 0; x <= width; ++x) {
            // Border cells have fixed codes. 11 lacks south and 13 lacks east, so row 0 and column
            // 0 do not open into the maze, and 15 at the corner leads only to other border cells.
            int32_t code = 0;
            if (x == 0 && y == 0) {
                code = 15;
            } else if (y == 0) {
                code = 11;
            } else if (x == 0) {
                code = 13;
            } else {
                // Cell (x, y) has its centre at the odd grid point (2x - 1, 2y - 1), and its four
                // wall pieces lie one step away. Cell (2, 1) is at (3, 1), with its west piece at
                // (2, 1).
                const int32_t cx = 2 * x - 1;
                const int32_t cy = 2 * y - 1;
                if (!walls.IsSet(cx, cy - 1)) code |= kMazeNorth;
                if (!walls.IsSet(cx + 1, cy)) code |= kMazeEast;
                if (!walls.IsSet(cx, cy + 1)) code |= kMazeSouth;
                if (!walls.IsSet(cx - 1, cy)) code |= kMazeWest;
            }
            maze[static_cast<size_t>(x + y * columns)] = code;
        }
    }
    maze[maze.size() - 2] = width;
    maze[maze.size() - 1] = height;
    return maze;
}

// ---- Compass index ----

double CompassIndex(int32_t east, int32_t south, int32_t code) {
    if (code < 0 || code > 15) return -1.0;
    // Sides that were asked for but are closed drop out before the choice. Asking for east and
    // south gives 3 with code 6, but 4 with code 2, where only east is open.
    const int32_t mask = ((east != 0 ? kMazeEast : 0) | (south != 0 ? kMazeSouth : 0)) & code;
    switch (mask) {
        case kMazeEast:
            return 4.0;
        case kMazeSouth:
            return 2.0;
        case kMazeEast | kMazeSouth:
            return 3.0;
        default:
            return -1.0;
    }
}

// ---- Search path ----

std::vector<int32_t> SearchMazePath(const MazeList& maze, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    if (!maze.Holds(x1, y1) || !maze.Holds(x2, y2) || (x1 == x2 && y1 == y2)) return {};
    const int32_t columns = maze.Width() + 1;
    const int32_t goal = maze.ListIndex(x2, y2);

    // The codes once, as the search reads them many times.
    std::vector<uint8_t> codes(static_cast<size_t>(columns) * (maze.Height() + 1));
    for (int32_t y = 0; y <= maze.Height(); ++y) {
        for (int32_t x = 0; x <= maze.Width(); ++x) {
            // The mask makes any entry, negative ones included, fit a byte. The two trailing size
            // elements of the list are not copied.
            codes[static_cast<size_t>(maze.ListIndex(x, y))] = static_cast<uint8_t>(maze.Entry(x, y) & 15);
        }
    }
    std::vector<bool> on_path(codes.size(), false);

    // Depth first, on an explicit stack: each frame is a cell of the current
    // path and the next side to try from it.
    struct Frame {
        int32_t x;
        int32_t y;
        int32_t next_side;
    };
    std::vector<Frame> frames{{x1, y1, 0}};
    std::vector<int32_t> path{maze.ListIndex(x1, y1)};
    on_path[static_cast<size_t>(path.front())] = true;
    std::vector<int32_t> best;
    int64_t steps = 0;

    while (!frames.empty()) {
        // frames and path always have the same length, one entry per cell of the current path. The
        // push_back at the end of the loop can move the frames, so this reference must not be used
        // after it.
        Frame& frame = frames.back();
        if (frame.next_side == 4) {
            // Leaving a cell frees it for other attempts, because a shorter path may pass through
            // it by another way. This is also why lists with loops can enter a cell many times and
            // need the step limit.
            on_path[static_cast<size_t>(path.back())] = false;
            path.pop_back();
            frames.pop_back();
            continue;
        }
        const SideStep& side = kSearchOrder[frame.next_side++];
        if ((codes[static_cast<size_t>(path.back())] & side.bit) == 0) continue;
        const int32_t nx = frame.x + side.dx;
        const int32_t ny = frame.y + side.dy;
        // Without this check an x of -1 would yield the index of the last cell in the row above.
        if (!maze.Holds(nx, ny)) continue;
        const int32_t next = maze.ListIndex(nx, ny);
        if (on_path[static_cast<size_t>(next)]) continue;
        // Only a strictly shorter path replaces the best one, so a path that
        // is already as long cannot lead anywhere useful.
        if (!best.empty() && path.size() + 1 >= best.size()) continue;
        // Giving up also drops a path already found, since it has not been shown to be the
        // shortest.
        if (++steps > kMaxMazeSearchSteps) return {};
        if (next == goal) {
            // The goal is never put on the stack, so the search goes on from the current cell with
            // its remaining sides. Once a best path of 6 cells is known, a path of 5 cells enters
            // nothing more, since it would reach at least 6.
            best = path;
            best.push_back(goal);
            continue;
        }
        on_path[static_cast<size_t>(next)] = true;
        path.push_back(next);
        frames.push_back({nx, ny, 0});
    }
    return best;
}

// ---- Maze graph ----

std::unique_ptr<MazeGraph> MazeGraph::Build(const Collection& maze_list, const Collection& table_list) {
    const std::optional<MazeList> maze = MazeList::From(maze_list);
    if (!maze) return nullptr;
    const int32_t width = maze->Width();
    const int32_t height = maze->Height();

    // The constructor is private, which std::make_unique cannot reach. Any early return below
    // destroys the half-built graph.
    std::unique_ptr<MazeGraph> graph(new MazeGraph());
    graph->width_ = width;
    graph->height_ = height;
    graph->cells_.resize(static_cast<size_t>(width) * height);
    graph->node_numbers_.assign(graph->cells_.size(), -1);

    for (int32_t y = 1; y <= height; ++y) {
        for (int32_t x = 1; x <= width; ++x) {
            const int32_t index = (x - 1) + (y - 1) * width;
            const int32_t code = maze->Entry(x, y);
            if (code < 0 || code > 15) return nullptr;
            Cell& cell = graph->cells_[static_cast<size_t>(index)];
            cell.code = code;
            for (int32_t side = 0; side < 4; ++side) {
                const int32_t bit = kSearchOrder[side].bit;
                if ((code & bit) == 0) continue;
                const int32_t nx = x + kSearchOrder[side].dx;
                const int32_t ny = y + kSearchOrder[side].dy;
                // A graph walk relies on openings that stay inside and match.
                if (nx < 1 || nx > width || ny < 1 || ny > height) return nullptr;
                // The match in both directions lets AddEdges walk a corridor from either end and
                // recognise it again. The neighbour's own code range is checked when the loops
                // visit that cell.
                if ((maze->Entry(nx, ny) & OppositeSide(bit)) == 0) return nullptr;
                cell.neighbours[side] = (nx - 1) + (ny - 1) * width;
            }
            // Only the number of openings counts, so a bend is a corridor just like a straight
            // cell, and three or four openings make a junction.
            switch (std::popcount(static_cast<uint32_t>(code))) {
                case 0:
                    cell.kind = CellKind::kNone;
                    break;
                case 1:
                    cell.kind = CellKind::kDeadEnd;
                    break;
                case 2:
                    cell.kind = CellKind::kCorridor;
                    break;
                default:
                    cell.kind = CellKind::kJunction;
                    break;
            }
            // Nodes are numbered in visiting order, row by row. The script's table is addressed by
            // these numbers, so the order of the loops is part of the format.
            if (cell.kind == CellKind::kDeadEnd || cell.kind == CellKind::kJunction) {
                graph->node_numbers_[static_cast<size_t>(index)] = static_cast<int32_t>(graph->node_cells_.size());
                graph->node_cells_.push_back(index);
            } else if (cell.kind == CellKind::kCorridor) {
                graph->corridor_cells_.push_back(index);
            }
        }
    }
    // Runs only after all cells are classified, because the walks look at the kind of cells
    // further on and use the total number of corridor cells as a bound.
    if (!graph->AddEdges()) return nullptr;

    const int64_t nodes = static_cast<int64_t>(graph->node_cells_.size());
    // Elements past N * N are ignored. With 3 nodes, a table of 12 elements is read up to the
    // ninth.
    const int64_t entries = std::min<int64_t>(table_list.Count(), nodes * nodes);
    graph->next_steps_.reserve(static_cast<size_t>(entries));
    for (int32_t i = 0; i < entries; ++i) {
        graph->next_steps_.push_back(SaturatingCast<int16_t>(table_list.At(i).GetFloat()));
    }
    return graph;
}

// Walks from each node through each open side to the next node and stores each walk as an edge.
// Edge numbers follow from the node order and then the side order west, south, east, north, and
// table entries refer to these numbers. Two nodes side by side give an edge with an empty
// corridor.
bool MazeGraph::AddEdges() {
    for (const int32_t node : node_cells_) {
        for (const int32_t first : cells_[static_cast<size_t>(node)].neighbours) {
            if (first < 0) continue;
            Edge edge;
            edge.start = node;
            int32_t previous = node;
            int32_t current = first;
            while (cells_[static_cast<size_t>(current)].kind == CellKind::kCorridor) {
                // A walk longer than there are corridor cells goes round in
                // circles; openings that match never allow that.
                if (edge.corridor.size() >= corridor_cells_.size()) return false;
                edge.corridor.push_back(current);
                int32_t next = -1;
                // A corridor cell has two open neighbours, so the one that is not the previous
                // cell is the way on.
                for (const int32_t neighbour : cells_[static_cast<size_t>(current)].neighbours) {
                    if (neighbour >= 0 && neighbour != previous) {
                        next = neighbour;
                        break;
                    }
                }
                if (next < 0) return false;
                previous = current;
                current = next;
            }
            edge.end = current;
            // The same corridor is met again when the walk starts at its other node; an edge with
            // the ends swapped marks that case, and the direction found first stays. Two separate
            // corridors between the same nodes are both kept, as both are found from the first
            // node with the ends in the same order.
            const bool known = std::any_of(edges_.begin(), edges_.end(), [&](const Edge& other) {
                return other.start == edge.end && other.end == edge.start;
            });
            if (known) continue;
            edges_.push_back(std::move(edge));
            // Taken after the push, so numbers start at 1. That leaves 0 to mean no edge and lets
            // the sign of a table entry carry the direction.
            const auto number = static_cast<int32_t>(edges_.size());
            const Edge& added = edges_.back();
            for (size_t i = 0; i < added.corridor.size(); ++i) {
                Cell& cell = cells_[static_cast<size_t>(added.corridor[i])];
                cell.edge = number;
                cell.edge_position = static_cast<int32_t>(i);
            }
        }
    }
    return true;
}

std::optional<MazeGraph::Place> MazeGraph::Locate(int32_t cell_index) const {
    const Cell& cell = cells_[static_cast<size_t>(cell_index)];
    Place place;
    if (cell.kind == CellKind::kDeadEnd || cell.kind == CellKind::kJunction) {
        place.is_node = true;
        place.start = cell_index;
        return place;
    }
    // A ring of corridor cells that touches no node is reached by no walk, so its cells keep edge
    // 0 and have no place in the graph.
    if (cell.kind != CellKind::kCorridor || cell.edge == 0) return std::nullopt;
    const Edge& edge = edges_[static_cast<size_t>(cell.edge - 1)];
    place.edge = cell.edge;
    place.position = cell.edge_position;
    place.start = edge.start;
    place.end = edge.end;
    return place;
}

int16_t MazeGraph::TableEntry(int32_t from_node, int32_t to_node) const {
    // With 3 nodes, the entry from node 2 to node 1 is at 1 + 2 * 3 = 7.
    const int64_t index = int64_t{to_node} + int64_t{from_node} * static_cast<int64_t>(node_cells_.size());
    return index < static_cast<int64_t>(next_steps_.size()) ? next_steps_[static_cast<size_t>(index)] : 0;
}

std::optional<std::vector<int32_t>> MazeGraph::Route(int32_t from, int32_t to) const {
    // Both arguments must be node cells, as the table is addressed by their node numbers. The
    // table comes from the script and may be wrong or circular, so each step is checked and both
    // the steps and the length are bounded.
    std::vector<int32_t> route{from};
    if (from == to) return route;
    const int32_t target = node_numbers_[static_cast<size_t>(to)];
    const size_t longest = cells_.size();
    const int64_t step_limit = std::max<int64_t>(101, static_cast<int64_t>(node_cells_.size()));
    int32_t current = from;
    for (int64_t step = 0; step < step_limit; ++step) {
        // Widened to 32 bits before std::abs, so that -32768 has a positive counterpart.
        const int32_t entry = TableEntry(node_numbers_[static_cast<size_t>(current)], target);
        const int32_t number = std::abs(entry);
        if (number == 0 || number > static_cast<int32_t>(edges_.size())) return std::nullopt;
        const Edge& edge = edges_[static_cast<size_t>(number - 1)];
        const bool forward = entry > 0;
        // The edge must leave the node the route stands on; otherwise the route would jump between
        // cells that do not touch.
        if ((forward ? edge.start : edge.end) != current) return std::nullopt;
        if (route.size() + edge.corridor.size() + 1 > longest) return std::nullopt;
        // An edge between adjacent nodes has no corridor, and last is then -1. AppendSpan would
        // take 0 to -1 as a backward walk and read outside the corridor, hence the test below.
        const auto last = static_cast<int32_t>(edge.corridor.size()) - 1;
        if (last >= 0) AppendSpan(route, edge.corridor, forward ? 0 : last, forward ? last : 0);
        current = forward ? edge.end : edge.start;
        route.push_back(current);
        if (current == to) return route;
    }
    return std::nullopt;
}

int32_t MazeGraph::ListIndexOf(int32_t cell) const {
    // In a maze 3 cells wide, interior index 4 is cell (2, 2), whose list index is 2 + 2 * 4 = 10.
    const int32_t x = cell % width_ + 1;
    const int32_t y = cell / width_ + 1;
    return x + y * (width_ + 1);
}

std::vector<int32_t> MazeGraph::Path(int32_t x1, int32_t y1, int32_t x2, int32_t y2) const {
    if (x1 < 1 || x1 > width_ || y1 < 1 || y1 > height_ || x2 < 1 || x2 > width_ || y2 < 1 || y2 > height_) return {};
    const int32_t c = (x1 - 1) + (y1 - 1) * width_;
    const int32_t d = (x2 - 1) + (y2 - 1) * width_;
    if (c == d || cells_[static_cast<size_t>(c)].code == 0 || cells_[static_cast<size_t>(d)].code == 0) return {};
    const std::optional<Place> from = Locate(c);
    const std::optional<Place> to = Locate(d);
    if (!from || !to) return {};

    std::vector<int32_t> path;
    // Both helpers are for corridor places only: a node has edge 0, which would index before the
    // first edge.
    const auto last_of = [&](const Place& place) {
        return static_cast<int32_t>(edges_[static_cast<size_t>(place.edge - 1)].corridor.size()) - 1;
    };
    const auto corridor_of = [&](const Place& place) -> const std::vector<int32_t>& {
        return edges_[static_cast<size_t>(place.edge - 1)].corridor;
    };

    // Cells on the same edge are joined along its corridor, without asking the table. The next two
    // branches do the same for a node at one end of the other cell's edge.
    if (!from->is_node && !to->is_node && from->edge == to->edge) {
        AppendSpan(path, corridor_of(*from), from->position, to->position);
    } else if (from->is_node && !to->is_node && (c == to->start || c == to->end)) {
        path.push_back(c);
        // Walks in from the end of the corridor that touches c, so the order runs from c to the
        // target.
        AppendSpan(path, corridor_of(*to), c == to->start ? 0 : last_of(*to), to->position);
    } else if (to->is_node && !from->is_node && (d == from->start || d == from->end)) {
        AppendSpan(path, corridor_of(*from), from->position, d == from->start ? 0 : last_of(*from));
        path.push_back(d);
    } else {
        // Up to four candidates: leave by c's start or end node, enter by d's
        // start or end node; a node leaves and is entered only by itself.
        // The fewest cells win, the earlier candidate among equals.
        bool found = false;
        // Two corridor cells give four candidates, a corridor cell and a node two, and two nodes
        // one.
        for (int leave_by_end = 0; leave_by_end < 2; ++leave_by_end) {
            if (leave_by_end && from->is_node) continue;
            for (int enter_by_end = 0; enter_by_end < 2; ++enter_by_end) {
                if (enter_by_end && to->is_node) continue;
                const int32_t leave = leave_by_end ? from->end : from->start;
                const int32_t enter = enter_by_end ? to->end : to->start;
                const std::optional<std::vector<int32_t>> route = Route(leave, enter);
                // A route the table cannot give rules out only this candidate. If all of them
                // fail, path stays empty and so does the result.
                if (!route) continue;
                std::vector<int32_t> candidate;
                candidate.reserve(route->size());
                if (!from->is_node) {
                    // Starts with c itself and ends beside the node it leaves by, which is the
                    // first cell of the route.
                    AppendSpan(candidate, corridor_of(*from), from->position, leave_by_end ? last_of(*from) : 0);
                }
                candidate.insert(candidate.end(), route->begin(), route->end());
                if (!to->is_node) {
                    AppendSpan(candidate, corridor_of(*to), enter_by_end ? last_of(*to) : 0, to->position);
                }
                // No path worth having visits more cells than the maze has.
                if (candidate.size() > cells_.size()) continue;
                if (!found || candidate.size() < path.size()) {
                    path = std::move(candidate);
                    found = true;
                }
            }
        }
    }
    // Converted only now, because the corridors, routes and node comparisons above all use
    // interior indices.
    for (int32_t& cell : path) cell = ListIndexOf(cell);
    return path;
}

}  // namespace vardo
