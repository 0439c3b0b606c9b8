/*
 * Checks maze generation, path search and the maze graph through the builtins that scripts call. A
 * maze is a flat list of opening codes, row by row with a border row and column in front, followed
 * by its width and height. The path builtin picks its job by its arguments: a list and four
 * coordinates search that list, two lists build a graph, four coordinates alone ask that graph,
 * and no arguments free it. The graph is shared state that lasts between calls, so it must be
 * built before it is asked, and the fixture frees it after a test. Answers are checked against
 * independent helpers that walk the maze or build next-step tables.
 */
#include "engine/runtime/script/maze.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <queue>
#include <memory>
#include <random>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/runtime/script/collection.h"
#include "engine/runtime/script/maze_builtins.h"
#include "engine/runtime/script/script_value.h"
#include "tests/support/script_fakes.h"

namespace vardo {
namespace {

ScriptValue F(double x) { return ScriptValue::OfFloat(x); }

ScriptValue ListOf(const std::vector<double>& numbers) {
    Collection list;
    for (double number : numbers) list.AppendCopy(F(number));
    return ScriptValue::OfCollection(list);
}

// The value must already hold a list of floats; callers that are unsure of this check the type
// first.
std::vector<double> NumbersOf(const ScriptValue& value) {
    std::vector<double> numbers;
    const Collection& list = value.GetCollection();
    for (int32_t i = 0; i < list.Count(); ++i) numbers.push_back(list.At(i).GetFloat());
    return numbers;
}

// Unlike list methods, builtins are called here without a spare value after the arguments. Without
// arguments the pointer may be null, so only the count says whether there is anything to read.
ScriptValue Call(void (*builtin)(ScriptValue&, uint16_t, const ScriptValue*), std::vector<ScriptValue> arguments) {
    ScriptValue result;
    builtin(result, static_cast<uint16_t>(arguments.size()), arguments.data());
    return result;
}

std::vector<double> Generate(int w, int h) {
    const ScriptValue maze = Call(BuiltinGenerateMaze, {F(w), F(h)});
    // EXPECT rather than ASSERT, because the ASSERT macros return without a value and cannot be
    // used in a function that returns one.
    EXPECT_EQ(maze.GetType(), ScriptValueType::kColl);
    return NumbersOf(maze);
}

std::vector<double> Search(const std::vector<double>& maze, int x1, int y1, int x2, int y2) {
    return NumbersOf(Call(BuiltinMazePath, {ListOf(maze), F(x1), F(y1), F(x2), F(y2)}));
}

// Asks the graph built by an earlier call and takes no maze, so the answer depends on what was
// built last.
std::vector<double> GraphPath(int x1, int y1, int x2, int y2) {
    return NumbersOf(Call(BuiltinMazePath, {F(x1), F(y1), F(x2), F(y2)}));
}

// Reads a maze list the way a test wants to look at it.
struct Maze {
    // Width and height are the last two entries, so the list needs at least two. Callers check the
    // size of a generated list before relying on it.
    explicit Maze(const std::vector<double>& list)
        : w(static_cast<int>(list[list.size() - 2])), h(static_cast<int>(list[list.size() - 1])), entries(list) {}
    // Cells count from 1, with column 0 and row 0 as the border. In a maze 4 wide a row takes 5
    // entries, so cell (2,1) is entry 7.
    int Code(int x, int y) const { return static_cast<int>(entries[static_cast<size_t>(x + y * (w + 1))]); }
    int w;
    int h;
    std::vector<double> entries;
};

// Bits of a cell's code, set where the cell is open: 6 means open to the east and south.
constexpr int kNorth = 1, kEast = 2, kSouth = 4, kWest = 8;

// The next-step table of a maze graph by breadth-first search over its
// nodes: entry b + a * N is the signed edge to take first from a toward b.
std::vector<double> NextStepTable(const MazeGraph& graph) {
    const auto& nodes = graph.NodeCells();
    const auto n = static_cast<int>(nodes.size());
    // Maps a cell to its node number, with -1 for cells that are not nodes. The table is indexed
    // by node number, while edges name their ends by cell.
    std::vector<int> number(graph.Cells().size(), -1);
    for (int i = 0; i < n; ++i) number[static_cast<size_t>(nodes[static_cast<size_t>(i)])] = i;
    std::vector<std::vector<std::pair<int, int>>> links(static_cast<size_t>(n));  // (node, signed edge)
    for (size_t e = 0; e < graph.Edges().size(); ++e) {
        const MazeGraph::Edge& edge = graph.Edges()[e];
        const int s = number[static_cast<size_t>(edge.start)];
        const int t = number[static_cast<size_t>(edge.end)];
        // Edge numbers are shifted by one so that 0 can mean no edge and the sign can give the
        // direction. Edge 0 is 1 from start to end and -1 from end to start.
        links[static_cast<size_t>(s)].push_back({t, static_cast<int>(e + 1)});
        links[static_cast<size_t>(t)].push_back({s, -static_cast<int>(e + 1)});
    }
    std::vector<double> table(static_cast<size_t>(n) * static_cast<size_t>(n), 0.0);
    for (int a = 0; a < n; ++a) {
        // The first signed edge on the way from a to each node. It stays 0 for a itself and for
        // nodes that cannot be reached.
        std::vector<int> first(static_cast<size_t>(n), 0);
        std::vector<bool> seen(static_cast<size_t>(n), false);
        std::queue<int> queue;
        seen[static_cast<size_t>(a)] = true;
        queue.push(a);
        while (!queue.empty()) {
            const int at = queue.front();
            queue.pop();
            for (const auto& [to, code] : links[static_cast<size_t>(at)]) {
                if (seen[static_cast<size_t>(to)]) continue;
                seen[static_cast<size_t>(to)] = true;
                // Neighbours of a record their own edge and farther nodes inherit it. If edge 0
                // runs from a to b and edge 1 from b to c, both b and c get 1 as the first step
                // from a.
                first[static_cast<size_t>(to)] = at == a ? code : first[static_cast<size_t>(at)];
                queue.push(to);
            }
        }
        for (int b = 0; b < n; ++b) table[static_cast<size_t>(b + a * n)] = first[static_cast<size_t>(b)];
    }
    return table;
}

// True when every step of the path goes through an opening of the cell it
// leaves, from the start to the target.
::testing::AssertionResult IsWalk(const Maze& maze, const std::vector<double>& path, int x1, int y1, int x2, int y2) {
    const int columns = maze.w + 1;
    // Comes first, because front and back may not be called on an empty vector.
    if (path.empty()) return ::testing::AssertionFailure() << "no path";
    if (path.front() != x1 + y1 * columns || path.back() != x2 + y2 * columns) {
        return ::testing::AssertionFailure() << "wrong ends";
    }
    for (size_t i = 1; i < path.size(); ++i) {
        const int from = static_cast<int>(path[i - 1]);
        const int to = static_cast<int>(path[i]);
        const int code = maze.Code(from % columns, from / columns);
        // A step changes the index by 1 sideways or by a whole row up or down. With 5 columns,
        // going from 7 to 12 is a step south and needs the south bit in the code of entry 7.
        const bool open = (to == from - 1 && (code & kWest)) || (to == from + 1 && (code & kEast)) ||
                          (to == from + columns && (code & kSouth)) || (to == from - columns && (code & kNorth));
        if (!open) return ::testing::AssertionFailure() << "step " << i << " from " << from << " to " << to;
    }
    return ::testing::AssertionSuccess();
}

class MazeTest : public ::testing::Test {
protected:
    // The graph outlives a single test, so it is dropped here. Otherwise a test that expects no
    // graph would depend on which test ran before it.
    void TearDown() override { Call(BuiltinMazePath, {}); }
    // Created anew for each test, and still in place while TearDown runs.
    test_support::ScriptFakes fakes_;
};

TEST_F(MazeTest, AOneCellMazeIsClosedOnEverySide) {
    // In order: the corner, the top border, the left border, the closed cell, the width and the
    // height. The border code 11 has no south bit and 13 has no east bit, so the border never
    // opens onto the maze.
    EXPECT_EQ(Generate(1, 1), (std::vector<double>{15, 11, 13, 0, 1, 1}));
}

// Over many sizes and seeds: the layout, the border, openings that match
// their neighbours' and stay inside, and passages that form a spanning tree
// (every cell reachable, exactly cells - 1 openings).
TEST_F(MazeTest, GeneratedMazesArePerfect) {
    const std::pair<int, int> sizes[] = {{1, 1},   {1, 6},   {7, 1},   {2, 2},    {3, 7},
                                         {10, 10}, {15, 14}, {40, 25}, {254, 254}};
    for (uint32_t seed : {1u, 77u, 4242u}) {
        for (const auto& [w, h] : sizes) {
            // Seeded anew for each size, so a failing case can be repeated alone from its seed and
            // size.
            fakes_.random = test_support::SeededRandom(seed);
            const std::vector<double> list = Generate(w, h);
            SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + " seed " + std::to_string(seed));
            // Stops the test on a wrong size, since the reads below rely on it. A 7 x 1 maze has 8
            // * 2 + 2 = 18 entries.
            ASSERT_EQ(list.size(), static_cast<size_t>((w + 1) * (h + 1) + 2));
            const Maze maze(list);
            ASSERT_EQ(maze.w, w);
            ASSERT_EQ(maze.h, h);
            EXPECT_EQ(maze.Code(0, 0), 15);
            int openings = 0;
            for (int y = 0; y <= h; ++y) {
                for (int x = 0; x <= w; ++x) {
                    const int code = maze.Code(x, y);
                    if (x == 0 || y == 0) {
                        if (x + y > 0) {
                            ASSERT_EQ(code, y == 0 ? 11 : 13);
                        }
                        continue;
                    }
                    ASSERT_GE(code, 0);
                    ASSERT_LE(code, 15);
                    // Compares the two sides of the same wall. The x > 1 part also makes an
                    // opening out of the left edge a failure; the next check does the same for the
                    // top.
                    ASSERT_EQ((code & kWest) != 0, x > 1 && (maze.Code(x - 1, y) & kEast) != 0);
                    ASSERT_EQ((code & kNorth) != 0, y > 1 && (maze.Code(x, y - 1) & kSouth) != 0);
                    ASSERT_FALSE((code & kEast) && x == w);
                    ASSERT_FALSE((code & kSouth) && y == h);
                    // Counts only east and south, so a passage between two cells is counted once
                    // and not from both sides.
                    openings += ((code & kEast) != 0) + ((code & kSouth) != 0);
                }
            }
            EXPECT_EQ(openings, w * h - 1);
            // Cells are numbered from 0 without the border here, so cell (1,1) is 0 and a row is w
            // long, not w + 1.
            std::vector<bool> reached(static_cast<size_t>(w * h), false);
            std::vector<std::pair<int, int>> stack{{1, 1}};
            reached[0] = true;
            int count = 1;
            while (!stack.empty()) {
                // Copied out rather than referenced, because the entry is popped next and later
                // pushes may move the storage.
                const auto [x, y] = stack.back();
                stack.pop_back();
                const int code = maze.Code(x, y);
                const std::pair<int, int> next[] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
                const bool open[] = {(code & kWest) != 0, (code & kEast) != 0, (code & kNorth) != 0,
                                     (code & kSouth) != 0};
                for (int i = 0; i < 4; ++i) {
                    if (!open[i]) continue;
                    const size_t at = static_cast<size_t>((next[i].first - 1) + (next[i].second - 1) * w);
                    if (reached[at]) continue;
                    reached[at] = true;
                    ++count;
                    stack.push_back(next[i]);
                }
            }
            // Together with the opening count this proves a tree: w * h - 1 passages that reach w
            // * h cells leave none over for a loop.
            EXPECT_EQ(count, w * h);
        }
    }
}

// Answers the given draws in turn (m = 714024), then 0.
class ScriptedRandom final : public RandomSource {
public:
    explicit ScriptedRandom(std::vector<uint32_t> draws) : draws_(std::move(draws)) {}
    // Zeros past the end do not advance the position, so Drawn counts scripted draws only.
    uint32_t Next() override { return next_ < draws_.size() ? draws_[next_++] : 0; }
    uint32_t Largest() const override { return 714024; }
    size_t Drawn() const { return next_; }

private:
    std::vector<uint32_t> draws_;
    size_t next_ = 0;
};

// A 4 x 3 maze has the interior posts (2,2) (2,4) (4,2) (4,4) (6,2) (6,4),
// counted column by column. Each pass draws the post (t = floor(n r / m) + 1
// among the n clear ones) and then the direction (floor(4 r / m): east,
// west, south, north):
//   n 6, t 3: (4,2) north to the border
//   n 5, t 3: (4,4) south to the border
//   n 4, t 3: (6,2) west, meets (4,2)
//   n 3, t 1: (2,2) east, meets (4,2)
//   n 2, t 2: (6,4) north, meets (6,2)
//   n 1, t 1: (2,4) west to the border
TEST_F(MazeTest, GenerationFollowsTheDrawsPostByPostAndWallByWall) {
    // Draws come in pairs, post first and direction second. 238008 is exactly a third of 714024,
    // so 6 * r / m is 2 and t is 3. 285610 is just above two fifths, so 5 * r / m is still 2; one
    // less would give 1 and pick another post.
    ScriptedRandom random({238008, 535518, 285610, 357012, 357012, 178506, 0, 0, 357012, 535518, 0, 178506});
    // Posts sit at doubled coordinates, so (4,2) is the corner shared by cells (2,1), (3,1), (2,2)
    // and (3,2). Its wall north parts (2,1) from (3,1), which is why their codes are 8, open only
    // west, and 2, open only east.
    EXPECT_EQ(GenerateMaze(4, 3, random), (std::vector<double>{15, 11, 11, 11, 11,  //
                                                               13, 6, 8, 2, 12,     //
                                                               13, 3, 14, 12, 5,    //
                                                               13, 2, 9, 3, 9,      //
                                                               4, 3}));
    EXPECT_EQ(random.Drawn(), 12u) << "two draws a wall, six walls";
}

TEST_F(MazeTest, TheSameSeedGivesTheSameMaze) {
    fakes_.random = test_support::SeededRandom(9);
    const std::vector<double> first = Generate(12, 9);
    fakes_.random = test_support::SeededRandom(9);
    EXPECT_EQ(Generate(12, 9), first);
    fakes_.random = test_support::SeededRandom(10);
    EXPECT_NE(Generate(12, 9), first);
    // A third argument is allowed and changes nothing.
    fakes_.random = test_support::SeededRandom(9);
    EXPECT_EQ(NumbersOf(Call(BuiltinGenerateMaze, {F(12), F(9), F(123)})), first);
    fakes_.random = test_support::SeededRandom(9);
    EXPECT_EQ(NumbersOf(Call(BuiltinGenerateMaze, {F(12.9), F(9.2)})), first) << "sizes are truncated";
}

TEST_F(MazeTest, GenerationRefusesSizesItCannotHold) {
    ScriptValue text;
    text.SetString("5");
    // Wrong argument counts, sizes below 1, sizes that are not numbers, and mazes too large for a
    // list. A 255 x 255 maze would need 256 * 256 + 2 = 65538 entries, above the limit of 65535.
    const std::vector<std::vector<ScriptValue>> refused = {
        {},  {F(5)}, {F(5), F(5), F(5), F(5)}, {F(0), F(5)}, {F(5), F(0)}, {F(-3), F(5)},
        {F(NAN), F(5)}, {F(1e9), F(2)}, {F(255), F(255)}, {F(65535), F(1)}, {text, F(5)},
    };
    for (const std::vector<ScriptValue>& arguments : refused) {
        const ScriptValue result = Call(BuiltinGenerateMaze, arguments);
        // A refusal is still a list, just an empty one, so a script can count it without checking
        // the type.
        EXPECT_EQ(result.GetType(), ScriptValueType::kColl);
        EXPECT_TRUE(result.GetCollection().IsEmpty()) << arguments.size();
    }
    EXPECT_EQ(Generate(254, 254).size(), 255u * 255u + 2u) << "the largest square that fits";
    // A maze one cell wide needs 2 * (h + 1) + 2 entries: 65534 here, while one more row would
    // need 65536.
    EXPECT_EQ(Generate(1, 32765).size(), 65534u);
}

TEST_F(MazeTest, CompassIndex) {
    struct Case {
        double east, south, code, index;
    };
    // The index is 4 for east, 2 for south and 3 for both, counting only directions that are asked
    // for and open in the code. A request of 5 or -2 counts as set, while 0.5 truncates to 0 and
    // does not. The answer is -1 when nothing remains, as with code 9, which opens only north and
    // west, or when the code is outside 0 to 15.
    const Case cases[] = {
        {1, 0, 6, 4},   {1, 1, 6, 3},    {0, 0, 15, -1}, {1, 1, 16, -1}, {0, 1, 4, 2},  {0, 1, 6, 2},
        {1, 0, 4, -1},  {1, 1, 2, 4},    {1, 1, 4, 2},   {5, -2, 15, 3}, {0.5, 1, 6, 2}, {1, 1, -1, -1},
        {1, 1, 9, -1},  {1, 1, NAN, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Call(BuiltinMazeCompassIndex, {F(c.east), F(c.south), F(c.code)}), F(c.index))
            << c.east << " " << c.south << " " << c.code;
    }
    // With too few arguments the answer is 0, not the -1 that stands for no direction.
    EXPECT_EQ(Call(BuiltinMazeCompassIndex, {F(1), F(1)}), F(0.0));
    EXPECT_EQ(Call(BuiltinMazeCompassIndex, {}), F(0.0));
}

TEST_F(MazeTest, SearchFollowsTheOpenings) {
    fakes_.random = test_support::SeededRandom(3);
    const std::vector<double> list = Generate(9, 7);
    const Maze maze(list);
    for (const auto& [a, b] : std::vector<std::pair<std::pair<int, int>, std::pair<int, int>>>{
             {{1, 1}, {9, 7}}, {{9, 1}, {1, 7}}, {{5, 4}, {5, 5}}, {{2, 6}, {8, 2}}}) {
        EXPECT_TRUE(IsWalk(maze, Search(list, a.first, a.second, b.first, b.second), a.first, a.second, b.first,
                           b.second));
    }
    EXPECT_TRUE(Search(list, 4, 4, 4, 4).empty()) << "the same cell";
}

// On a list with loops the search is exhaustive and keeps the shortest path;
// openings that lead off the list are not followed.
TEST_F(MazeTest, SearchKeepsTheShortestPathAndStaysInsideTheList) {
    const int w = 4, h = 4;
    // The border entries are 15 as well, so paths may start in row or column 0, as some cases
    // below do. Entries at the rim open outward, where there is nothing to step on.
    std::vector<double> open((w + 1) * (h + 1), 15.0);
    open.push_back(w);
    open.push_back(h);
    const Maze maze(open);
    for (const auto& [x1, y1, x2, y2] : std::vector<std::tuple<int, int, int, int>>{
             {1, 1, 4, 4}, {4, 4, 1, 1}, {0, 0, 4, 4}, {2, 3, 3, 2}, {4, 0, 0, 4}}) {
        const std::vector<double> path = Search(open, x1, y1, x2, y2);
        EXPECT_TRUE(IsWalk(maze, path, x1, y1, x2, y2));
        // Without walls the shortest path takes one step per row and column of difference. From
        // (1,1) to (4,4) that is 3 + 3 steps, or 7 cells with the start included.
        EXPECT_EQ(path.size(), static_cast<size_t>(std::abs(x2 - x1) + std::abs(y2 - y1) + 1));
    }
    // A target cut off from the start.
    std::vector<double> walled = open;
    // Cell (4,4) is the last in the list and has only two neighbours. The walls are closed from
    // both sides: the target loses its openings, and the neighbours lose the one that leads to it.
    walled[static_cast<size_t>(4 + 4 * (w + 1))] = 0;
    walled[static_cast<size_t>(3 + 4 * (w + 1))] = 15 - kEast;
    walled[static_cast<size_t>(4 + 3 * (w + 1))] = 15 - kSouth;
    EXPECT_TRUE(Search(walled, 1, 1, 4, 4).empty());
}

TEST_F(MazeTest, SearchGivesUpOnTooManyPaths) {
    const int w = 40, h = 40;
    std::vector<double> open((w + 1) * (h + 1), 15.0);
    open.push_back(w);
    open.push_back(h);
    // A path plainly exists here, so an empty answer can also mean that the search gave up, not
    // only that the cells are cut off.
    EXPECT_TRUE(Search(open, 1, 1, 40, 40).empty());
}

TEST_F(MazeTest, SearchRefusesArgumentsThatDoNotFit) {
    fakes_.random = test_support::SeededRandom(5);
    const std::vector<double> list = Generate(4, 3);
    ScriptValue text;
    text.SetString("1");
    // Drops the first entry but keeps the size at the end: the list still says 4 x 3 and has 21
    // entries instead of 22.
    std::vector<double> short_list(list.begin() + 1, list.end());
    std::vector<double> wrong_size = list;
    // Claims a width of 5, which would need 6 * 4 + 2 = 26 entries.
    wrong_size[wrong_size.size() - 2] = 5;
    const std::vector<std::vector<ScriptValue>> refused = {
        {F(1), F(1), F(1), F(2), F(2)},
        {ListOf(list), text, F(1), F(2), F(2)},
        {ListOf(list), F(1), F(1), F(5), F(1)},
        {ListOf(list), F(1), F(-1), F(2), F(2)},
        {ListOf(short_list), F(1), F(1), F(2), F(2)},
        {ListOf(wrong_size), F(1), F(1), F(2), F(2)},
        {ListOf({0, 0, 1}), F(1), F(1), F(2), F(2)},
        {ListOf({}), F(1), F(1), F(2), F(2)},
    };
    for (size_t i = 0; i < refused.size(); ++i) {
        const ScriptValue result = Call(BuiltinMazePath, refused[i]);
        EXPECT_EQ(result.GetType(), ScriptValueType::kColl) << i;
        EXPECT_TRUE(result.GetCollection().IsEmpty()) << i;
    }
    // A number of arguments that fits none of the forms answers the float 0, unlike a bad search,
    // which answers an empty list.
    for (size_t count : {1u, 3u, 6u}) {
        EXPECT_EQ(Call(BuiltinMazePath, std::vector<ScriptValue>(count, F(1))), F(0.0)) << count;
    }
}

// Builds the graph of a maze list with a breadth-first next-step table.
void BuildGraph(const std::vector<double>& list) {
    const ScriptValue maze = ListOf(list);
    // Built once with an empty table just to learn the nodes and edges. The real table is written
    // in terms of their numbers, so it relies on a second build of the same list numbering them
    // the same way.
    const std::unique_ptr<MazeGraph> plain = MazeGraph::Build(maze.GetCollection(), Collection());
    ASSERT_NE(plain, nullptr);
    const ScriptValue result = Call(BuiltinMazePath, {maze, ListOf(NextStepTable(*plain))});
    EXPECT_EQ(result.GetType(), ScriptValueType::kNone);
    ASSERT_NE(CurrentMazeGraph(), nullptr);
}

// The graph's answers are the search's answers, for every pair of cells.
TEST_F(MazeTest, GraphPathsAgreeWithTheSearch) {
    // The sizes one cell wide or high are single straight corridors, where most cells lie between
    // the ends.
    const std::pair<int, int> sizes[] = {{6, 5}, {1, 5}, {5, 1}, {2, 2}, {8, 8}};
    for (uint32_t seed : {2u, 31u}) {
        for (const auto& [w, h] : sizes) {
            fakes_.random = test_support::SeededRandom(seed);
            const std::vector<double> list = Generate(w, h);
            BuildGraph(list);
            // Fetched again for each maze, since building a new graph replaces the one this refers
            // to.
            const MazeGraph& graph = *CurrentMazeGraph();
            EXPECT_EQ(graph.Edges().size() + 1, graph.NodeCells().size()) << "the nodes of a tree";
            for (int c = 0; c < w * h; ++c) {
                for (int d = 0; d < w * h; ++d) {
                    const int x1 = c % w + 1, y1 = c / w + 1, x2 = d % w + 1, y2 = d / w + 1;
                    // A maze without loops has just one path between two cells, so both methods
                    // must agree entry by entry. For a cell and itself both give an empty list.
                    ASSERT_EQ(GraphPath(x1, y1, x2, y2), Search(list, x1, y1, x2, y2))
                        << w << "x" << h << " seed " << seed << ": (" << x1 << "," << y1 << ") to (" << x2 << ","
                        << y2 << ")";
                }
            }
        }
    }
}

TEST_F(MazeTest, PathsAlongOneCorridorHoldOnlyItsCells) {
    fakes_.random = test_support::SeededRandom(8);
    const std::vector<double> list = Generate(10, 8);
    BuildGraph(list);
    const MazeGraph& graph = *CurrentMazeGraph();
    int checked = 0;
    for (const MazeGraph::Edge& edge : graph.Edges()) {
        // A shorter corridor has no two different cells to ask about, and asking for the way from
        // a cell to itself gives nothing.
        if (edge.corridor.size() < 2) continue;
        // Corridor cells are numbered from 0 with 10 to a row, while path entries are list indexes
        // with 11 to a row. Cell 0 is (1,1), which is entry 12 in a path.
        const int a = edge.corridor.front(), b = edge.corridor.back();
        const std::vector<double> path = GraphPath(a % 10 + 1, a / 10 + 1, b % 10 + 1, b / 10 + 1);
        ASSERT_EQ(path.size(), edge.corridor.size());
        for (double index : path) {
            const int x = static_cast<int>(index) % 11, y = static_cast<int>(index) / 11;
            EXPECT_EQ(graph.Cells()[static_cast<size_t>((x - 1) + (y - 1) * 10)].kind, MazeGraph::CellKind::kCorridor);
        }
        ++checked;
    }
    // Keeps the test from passing without having looked at a single corridor.
    EXPECT_GT(checked, 0);
}

TEST_F(MazeTest, GraphQuestionsWithoutAnAnswer) {
    EXPECT_TRUE(GraphPath(1, 1, 2, 2).empty()) << "no graph yet";
    fakes_.random = test_support::SeededRandom(4);
    const std::vector<double> list = Generate(5, 4);
    BuildGraph(list);
    ASSERT_FALSE(GraphPath(1, 1, 5, 4).empty());

    // In order: the same cell, a border cell, a column and a row past the edge, a negative number,
    // a value that is no number, and one too large for an int.
    for (const auto& [x1, y1, x2, y2] : std::vector<std::tuple<double, double, double, double>>{
             {1, 1, 1, 1}, {0, 2, 1, 1}, {1, 1, 6, 1}, {1, 1, 1, 5}, {-1, 1, 1, 1}, {NAN, 1, 1, 1}, {1e12, 1, 1, 1}}) {
        EXPECT_TRUE(NumbersOf(Call(BuiltinMazePath, {F(x1), F(y1), F(x2), F(y2)})).empty())
            << x1 << " " << y1 << " " << x2 << " " << y2;
    }
    ScriptValue text;
    text.SetString("1");
    EXPECT_TRUE(NumbersOf(Call(BuiltinMazePath, {text, F(1), F(5), F(4)})).empty());

    // Arguments that are not two lists leave the graph alone.
    Call(BuiltinMazePath, {ListOf(list), F(3)});
    EXPECT_FALSE(GraphPath(1, 1, 5, 4).empty());

    // A table that names no edge, the wrong edge, or runs in circles.
    const MazeGraph& graph = *CurrentMazeGraph();
    const size_t n = graph.NodeCells().size();
    // With three nodes some pairs are more than one edge apart, and for those the table is really
    // needed.
    ASSERT_GE(n, 3u);
    // Entries are signed edge numbers starting at 1, so the edge count plus one is the first that
    // is out of range. The table filled with 1 sends every node along the same edge, which is how
    // a path could run in circles.
    const std::vector<std::vector<double>> tables = {
        {},
        std::vector<double>(n * n, 0.0),
        std::vector<double>(n * n, static_cast<double>(graph.Edges().size() + 1)),
        std::vector<double>(n * n, -32768.0),
        std::vector<double>(n * n, 1.0),
        std::vector<double>(n * n, 1e9),
    };
    int answered = 0;
    for (const std::vector<double>& table : tables) {
        Call(BuiltinMazePath, {ListOf(list), ListOf(table)});
        // A useless table does not stop the build; it only leaves some questions without an
        // answer.
        ASSERT_NE(CurrentMazeGraph(), nullptr);
        for (int c = 0; c < 20; ++c) {
            for (int d = 0; d < 20; ++d) {
                const std::vector<double> path = GraphPath(c % 5 + 1, c / 5 + 1, d % 5 + 1, d / 5 + 1);
                if (path.empty()) continue;
                EXPECT_TRUE(IsWalk(Maze(list), path, c % 5 + 1, c / 5 + 1, d % 5 + 1, d / 5 + 1));
                ++answered;
            }
        }
    }
    EXPECT_GT(answered, 0) << "pairs on one edge need no table";

    Call(BuiltinMazePath, {});
    EXPECT_EQ(CurrentMazeGraph(), nullptr);
    EXPECT_TRUE(GraphPath(1, 1, 5, 4).empty()) << "freed";
}

// Only a maze whose openings stay inside and match is built; any other list
// leaves no graph.
TEST_F(MazeTest, GraphRefusesUnsoundMazeLists) {
    fakes_.random = test_support::SeededRandom(6);
    const std::vector<double> list = Generate(4, 4);
    const auto at = [](int x, int y) { return static_cast<size_t>(x + y * 5); };
    // Five copies of one sound maze, each damaged in a single way, so a refusal can be traced to
    // that damage.
    std::vector<std::vector<double>> unsound(5, list);
    unsound[0][at(1, 1)] = static_cast<double>(static_cast<int>(list[at(1, 1)]) | kNorth);  // off the maze
    unsound[1][at(4, 2)] = static_cast<double>(static_cast<int>(list[at(4, 2)]) | kEast);
    unsound[2][at(2, 2)] = 0;  // its neighbours still open onto it
    // Codes use four bits, so 15 is the largest that means anything.
    unsound[3][at(3, 3)] = 16;
    unsound[4].pop_back();
    for (size_t i = 0; i < unsound.size(); ++i) {
        // A good graph is built first each time. Finding none afterwards shows that the refused
        // list also removed the earlier graph.
        BuildGraph(list);
        Call(BuiltinMazePath, {ListOf(unsound[i]), ListOf({})});
        EXPECT_EQ(CurrentMazeGraph(), nullptr) << i;
    }

    // A loop of corridors has no nodes and so no paths; nothing else breaks.
    const std::vector<double> ring = {15, 11, 11, 13, kEast | kSouth, kWest | kSouth, 13, kEast | kNorth,
                                      kWest | kNorth, 2, 2};
    Call(BuiltinMazePath, {ListOf(ring), ListOf({})});
    ASSERT_NE(CurrentMazeGraph(), nullptr);
    EXPECT_TRUE(CurrentMazeGraph()->NodeCells().empty());
    EXPECT_TRUE(GraphPath(1, 1, 2, 2).empty());
}

// Random sound mazes with loops and random tables: answers, when there are
// any, are walks through the maze between the two cells.
TEST_F(MazeTest, GraphsOfMazesWithLoopsStayWithinTheMaze) {
    // A fixed seed makes the generator give the same numbers on every run, so a failing round can
    // be repeated.
    std::mt19937 random(12345);
    for (int round = 0; round < 40; ++round) {
        const int w = 1 + static_cast<int>(random() % 6), h = 1 + static_cast<int>(random() % 6);
        std::vector<double> list((w + 1) * (h + 1), 0.0);
        const auto at = [&](int x, int y) -> double& { return list[static_cast<size_t>(x + y * (w + 1))]; };
        for (int y = 1; y <= h; ++y) {
            for (int x = 1; x <= w; ++x) {
                if (x < w && random() % 3 != 0) {
                    // Each opening is written into both cells it joins, which keeps the list
                    // sound. Openings are drawn independently, so loops and cells cut off from the
                    // rest can both occur.
                    at(x, y) = static_cast<int>(at(x, y)) | kEast;
                    at(x + 1, y) = static_cast<int>(at(x + 1, y)) | kWest;
                }
                if (y < h && random() % 3 != 0) {
                    at(x, y) = static_cast<int>(at(x, y)) | kSouth;
                    at(x, y + 1) = static_cast<int>(at(x, y + 1)) | kNorth;
                }
            }
        }
        list.push_back(w);
        list.push_back(h);
        // The table needs one entry per pair of nodes, and there are at most w * h nodes, so this
        // size is enough for whatever the graph finds.
        std::vector<double> table(static_cast<size_t>(w * h * w * h));
        // Gives -4 to 4. The cast to int comes before the subtraction, since the generator's
        // numbers are unsigned and small ones would wrap.
        for (double& entry : table) entry = static_cast<double>(static_cast<int>(random() % 9) - 4);
        Call(BuiltinMazePath, {ListOf(list), ListOf(table)});
        ASSERT_NE(CurrentMazeGraph(), nullptr);
        for (int c = 0; c < w * h; ++c) {
            for (int d = 0; d < w * h; ++d) {
                const int x1 = c % w + 1, y1 = c / w + 1, x2 = d % w + 1, y2 = d / w + 1;
                const std::vector<double> path = GraphPath(x1, y1, x2, y2);
                if (!path.empty()) {
                    EXPECT_TRUE(IsWalk(Maze(list), path, x1, y1, x2, y2));
                }
                // Random tables can point back and forth, so the length is limited too: a path may
                // not hold more entries than the maze has cells.
                EXPECT_LE(path.size(), static_cast<size_t>(w * h));
            }
        }
    }
}

TEST(MazeBuiltinsTest, RegisteredByNumberWhereTheTableHasRoom) {
    test_support::FakeFunctionTable table;
    RegisterMazeBuiltins(table);
    for (uint16_t id : {31, 32, 33}) EXPECT_NE(table.FindFunction(id), nullptr) << id;
    // Room for 32 functions means numbers 0 to 31, so only the first of the three fits. The others
    // are left out without disturbing it.
    test_support::FakeFunctionTable small(32);
    RegisterMazeBuiltins(small);
    EXPECT_NE(small.FindFunction(31), nullptr);
    EXPECT_EQ(small.FindFunction(32), nullptr);
    EXPECT_EQ(small.FindFunction(33), nullptr);

    ScriptValue result;
    const ScriptValue size[] = {F(1), F(1)};
    // Calls through the table to show that number 31 is the generator. A 1 x 1 maze has no
    // interior posts and so needs no draws, which matters because this test sets up no random
    // source.
    table.FindFunction(31)->Call(nullptr, result, 2, size);
    EXPECT_EQ(NumbersOf(result), (std::vector<double>{15, 11, 13, 0, 1, 1}));
}

}  // namespace
}  // namespace vardo
