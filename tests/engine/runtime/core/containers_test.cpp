/*
 * Runs the engine's arrays through growth, lookup, cursor walks, editing, sorting and refused
 * calls, then checks records, a data block that points at bytes it does not own, and polygons
 * tested for containment and read from a stream. Most tests build an array by repeated appends and
 * copy its elements into a std::vector, so a whole result is compared at once. Two ways of naming
 * a place run side by side: indexes count from 0, while cursors and the answers of searches count
 * from 1, leaving 0 to mean none.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <random>
#include <vector>

#include "engine/runtime/core/array.h"
#include "engine/runtime/core/data_block.h"
#include "engine/runtime/core/polygon.h"
#include "engine/runtime/io/typed_stream.h"
#include "tests/support/byte_order.h"
#include "tests/support/field_writer.h"

namespace vardo {
namespace {

// Copies the elements up to the count; spare capacity does not show in the result.
template <typename T>
std::vector<T> Elements(const Array<T>& array) {
    return std::vector<T>(array.begin(), array.end());
}

// With the default capacity of 0 the array grows as the values are appended, so four values
// already leave a capacity of 6.
DynArray<int32_t> MakeDyn(std::initializer_list<int32_t> values, int32_t capacity = 0) {
    DynArray<int32_t> array(capacity);
    for (int32_t v : values) array.Append(v);
    return array;
}

// Compares instead of subtracting, since a - b can overflow for values far apart.
int CompareInts(int32_t a, int32_t b) { return a < b ? -1 : (a > b ? 1 : 0); }

TEST(ArrayGrowthTest, ZeroGrowsToThreeThenDoubles) {
    DynArray<int32_t> array;
    EXPECT_EQ(array.Capacity(), 0);
    std::vector<int32_t> capacities;
    for (int32_t i = 1; i <= 13; ++i) {
        EXPECT_EQ(array.Append(i * 10), i) << "Append answers the new element's cursor";
        capacities.push_back(array.Capacity());
    }
    // Capacity changes when an append finds the block full: the 1st, 4th, 7th and 13th take it to
    // 3, 6, 12 and 24.
    EXPECT_EQ(capacities, (std::vector<int32_t>{3, 3, 3, 6, 6, 6, 12, 12, 12, 12, 12, 12, 24}));
    EXPECT_EQ(array[12], 130);
    EXPECT_EQ(array[0], 10);
}

// Reserve states a least capacity: 4 after 10 changes nothing, and 0 is raised to the same 3 that
// the first append gives.
TEST(ArrayGrowthTest, ReserveZeroMeansThreeAndNeverShrinks) {
    ShortArray array;
    array.Reserve(0);
    EXPECT_EQ(array.Capacity(), 3);
    array.Reserve(10);
    EXPECT_EQ(array.Capacity(), 10);
    array.Reserve(4);
    EXPECT_EQ(array.Capacity(), 10);
    ShortArray sized(7);
    EXPECT_EQ(sized.Capacity(), 7);
    EXPECT_EQ(sized.Count(), 0);
}

TEST(ArrayGrowthTest, AppendingOwnElementWhileGrowingIsSafe) {
    StringArray names;
    names.Append(String("first"));
    names.Append(String("second"));
    names.Append(String("third"));
    // Makes sure the block is full, as otherwise the append below would not replace it and the
    // test would prove nothing.
    ASSERT_EQ(names.Count(), names.Capacity());
    names.Append(names[0]);  // the block holding the argument is replaced
    names.Append(String("fifth"));
    names.Append(String("sixth"));
    ASSERT_EQ(names.Count(), names.Capacity());
    // The argument is at risk twice: growth moves it to a new block, and opening the gap at index
    // 1 shifts it from index 2 to 3. The value inserted must still be "third".
    names.InsertAt(1, names[2]);
    std::vector<std::string> texts;
    for (const String& s : names) texts.push_back(s.ToStdString());
    EXPECT_EQ(texts, (std::vector<std::string>{"first", "third", "second", "third", "first", "fifth", "sixth"}));
}

TEST(ArrayCopyTest, CopiesKeepElementsAndSelfAssignmentKeepsThem) {
    DynArray<int32_t> original = MakeDyn({1, 2, 3, 4}, 0);
    DynArray<int32_t> copy(original);
    EXPECT_EQ(copy.Capacity(), original.Capacity());
    EXPECT_EQ(Elements(copy), Elements(original));
    DynArray<int32_t> assigned = MakeDyn({9});
    assigned = original;
    EXPECT_EQ(Elements(assigned), (std::vector<int32_t>{1, 2, 3, 4}));
    DynArray<int32_t>& alias = assigned;
    // The alias makes this an assignment of the array to itself; an assignment that emptied the
    // target before copying would lose the elements.
    assigned = alias;
    EXPECT_EQ(Elements(assigned), (std::vector<int32_t>{1, 2, 3, 4}));
    // Writing to the copy must leave the original alone, which shows that the two do not share a
    // block.
    copy[0] = 100;
    EXPECT_EQ(original[0], 1);
}

// Find, Remove, Replace and AddUnique over [10, 20, 30, 20]: the first match wins.
struct LookupCase {
    const char* name;
    int32_t operand;
    int32_t find;         // 1-based position or 0
    int remove;           // 0 removed, 1 absent
    std::vector<int32_t> after_remove;
    int replace;          // replacing the operand by 99
    std::vector<int32_t> after_replace;
    // An operand already present answers its first position and the count stays at 4; an absent
    // one is appended and answers 5.
    int32_t add_unique;   // position answered
    int32_t count_after_add_unique;
};

// Remove and Replace answer 0 for success, the reverse of Find, where 0 means absent. With 20 at
// positions 2 and 4, just the one at 2 is removed or replaced.
TEST(ArrayLookupTest, ReturnCodesTable) {
    const std::vector<LookupCase> cases = {
        {"first", 10, 1, 0, {20, 30, 20}, 0, {99, 20, 30, 20}, 1, 4},
        {"duplicate", 20, 2, 0, {10, 30, 20}, 0, {10, 99, 30, 20}, 2, 4},
        {"last", 30, 3, 0, {10, 20, 20}, 0, {10, 20, 99, 20}, 3, 4},
        {"absent", 40, 0, 1, {10, 20, 30, 20}, 1, {10, 20, 30, 20}, 5, 5},
    };
    for (const LookupCase& c : cases) {
        SCOPED_TRACE(c.name);
        DynArray<int32_t> array = MakeDyn({10, 20, 30, 20});
        EXPECT_EQ(array.Find(c.operand), c.find);

        // Each operation gets a fresh copy, because the one before has changed its own.
        DynArray<int32_t> removed = array;
        EXPECT_EQ(removed.Remove(c.operand), c.remove);
        EXPECT_EQ(Elements(removed), c.after_remove);

        DynArray<int32_t> replaced = array;
        EXPECT_EQ(replaced.Replace(c.operand, 99), c.replace);
        EXPECT_EQ(Elements(replaced), c.after_replace);

        DynArray<int32_t> unique = array;
        EXPECT_EQ(unique.AddUnique(c.operand), c.add_unique);
        EXPECT_EQ(unique.Count(), c.count_after_add_unique);
    }
    EXPECT_EQ(DynArray<int32_t>().Find(0), 0);
}

TEST(ArrayLookupTest, PointersCompareByIdentity) {
    int32_t a = 5;
    int32_t b = 5;
    PtrArray<int32_t> array;
    array.Append(&a);
    EXPECT_EQ(array.Find(&a), 1);
    // b holds the same 5 as a but lies at another address, so it counts as absent both here and
    // for Remove.
    EXPECT_EQ(array.Find(&b), 0);
    EXPECT_EQ(array.Remove(&b), 1);
    EXPECT_EQ(array.Count(), 1);
}

// A String made without text and one made from "" are different keys: the search for one passes
// over the other. Removing the missing text therefore leaves the empty text at position 2.
TEST(ArrayLookupTest, StringFindTellsMissingTextFromEmptyText) {
    StringArray names;
    names.Append(String("alpha"));
    names.Append(String(""));
    names.Append(String());
    names.Append(String("Alpha"));
    EXPECT_EQ(names.Find(String("")), 2);
    EXPECT_EQ(names.Find(String()), 3);
    EXPECT_EQ(names.Find(String(static_cast<const char*>(nullptr))), 3) << "two missing texts are equal";
    EXPECT_EQ(names.Find(String("Alpha")), 4) << "exact bytes";
    EXPECT_EQ(names.Find(String("beta")), 0);

    EXPECT_EQ(names.Remove(String()), 0);
    EXPECT_EQ(names.Find(String()), 0);
    EXPECT_EQ(names.Find(String("")), 2);
}

TEST(ArrayLookupTest, StringsAreSharedNotCopied) {
    const String name("shared");
    StringArray names;
    names.Append(name);
    // Five insertions at the front push the element from index 0 to 5, and the fourth element
    // overall makes the block grow from 3 to 6. It must go on sharing the text body through both
    // kinds of move.
    for (int i = 0; i < 5; ++i) names.PushFront(String("pad"));  // grows and moves the element
    EXPECT_TRUE(names[5].SharesBodyWith(name));
    const String taken = names.PopBack();
    EXPECT_TRUE(taken.SharesBodyWith(name));
}

TEST(ArrayCursorTest, ForwardWalkVisitsEachElementThenEnds) {
    DynArray<int32_t> array = MakeDyn({1, 2, 3});
    std::vector<int32_t> seen;
    // Next sets the cursor to 0 after the last element, and Prev does so after the first, which is
    // what ends both loops. An empty array starts at 0 and the body does not run.
    for (int32_t c = array.FirstCursor(); c != 0; array.Next(c)) seen.push_back(array.AtCursor(c));
    EXPECT_EQ(seen, (std::vector<int32_t>{1, 2, 3}));
    seen.clear();
    for (int32_t c = array.LastCursor(); c != 0; array.Prev(c)) seen.push_back(array.AtCursor(c));
    EXPECT_EQ(seen, (std::vector<int32_t>{3, 2, 1}));
    EXPECT_EQ(DynArray<int32_t>().FirstCursor(), 0);
    EXPECT_EQ(DynArray<int32_t>().LastCursor(), 0);
}

TEST(ArrayCursorTest, NextAndPrevTable) {
    const DynArray<int32_t> array = MakeDyn({1, 2, 3});
    struct Case {
        int32_t cursor, after_next, after_prev;
    };
    // Walking off either end gives 0, but a cursor that was not valid to begin with comes back
    // unchanged, so 4 stays 4 and does not turn into the end mark.
    const Case cases[] = {
        {1, 2, 0},    // Prev passes the first element
        {2, 3, 1},
        {3, 0, 2},    // Next passes the last element
        {0, 0, 0},    // no element: unchanged
        {4, 4, 4},    // past the count: unchanged
        {-1, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cursor);
        int32_t cursor = c.cursor;
        array.Next(cursor);
        EXPECT_EQ(cursor, c.after_next);
        cursor = c.cursor;
        array.Prev(cursor);
        EXPECT_EQ(cursor, c.after_prev);
        EXPECT_EQ(array.IsValidCursor(c.cursor), c.cursor >= 1 && c.cursor <= 3);
    }
}

TEST(ArrayCursorTest, RemovingAtTheCursorEndsTheWalk) {
    DynArray<int32_t> array = MakeDyn({1, 2, 3, 4});
    int32_t visited = 0;
    for (int32_t c = array.FirstCursor(); c != 0; array.Next(c)) {
        ++visited;
        // RemoveAtCursor also sets c to 0, and Next leaves 0 as it is, so the loop stops after two
        // visits and 3 and 4 are not seen. A walk that is to go on after a removal needs a cursor
        // of its own making.
        if (array.AtCursor(c) == 2) array.RemoveAtCursor(c);
    }
    EXPECT_EQ(visited, 2);
    EXPECT_EQ(Elements(array), (std::vector<int32_t>{1, 3, 4}));

    int32_t cursor = 2;
    // Cursor 2 of {1, 3, 4} is the element 3. Taking it answers the value and clears the cursor,
    // as removing does.
    EXPECT_EQ(array.TakeAtCursor(cursor), 3);
    EXPECT_EQ(cursor, 0);
    EXPECT_EQ(Elements(array), (std::vector<int32_t>{1, 4}));
}

TEST(ArrayCursorTest, IndexHelpers) {
    const DynArray<int32_t> array = MakeDyn({7, 8});
    EXPECT_EQ(array.NextIndex(0), 1);
    // For the last of two elements NextIndex answers 2, one past the end, and not 0. The result
    // has to go through IsValidIndex before it is used.
    EXPECT_EQ(array.NextIndex(1), 2);
    EXPECT_EQ(array.NextIndex(2), 0);
    EXPECT_EQ(array.NextIndex(-1), 0);
    EXPECT_TRUE(array.IsValidIndex(1));
    EXPECT_FALSE(array.IsValidIndex(2));
    EXPECT_FALSE(array.IsValidIndex(-1));
}

TEST(ArrayEditTest, InsertRemoveTakeAndPop) {
    DynArray<int32_t> array = MakeDyn({2, 4});
    array.InsertAt(1, 3);
    array.InsertAt(3, 5);  // index == count appends
    array.PushFront(1);
    EXPECT_EQ(Elements(array), (std::vector<int32_t>{1, 2, 3, 4, 5}));
    // Index 2 holds 3, leaving {1, 2, 4, 5}. Taking index 1 then gives 2, and the two pops remove
    // 1 and 5, so 4 is left.
    EXPECT_EQ(array.RemoveAt(2), 4) << "RemoveAt answers the new count";
    EXPECT_EQ(array.TakeAt(1), 2);
    EXPECT_EQ(array.PopFront(), 1);
    EXPECT_EQ(array.PopBack(), 5);
    EXPECT_EQ(Elements(array), (std::vector<int32_t>{4}));
}

TEST(ArrayEditTest, ShiftMovesTheTailWithoutChangingTheCount) {
    // Opening a gap copies from the end backwards, closing one from the front
    // forwards, so no element is overwritten before it has moved.
    DynArray<int32_t> opened = MakeDyn({1, 2, 3, 4, 5}, 8);
    // The elements from index 0 on move up by two. 4 and 5 no longer fit within the count, and the
    // first two places keep their old values because nothing fills the gap.
    opened.Shift(0, 2);
    EXPECT_EQ(Elements(opened), (std::vector<int32_t>{1, 2, 1, 2, 3}));
    DynArray<int32_t> closed = MakeDyn({1, 2, 3, 4, 5});
    // From index 1 on the elements move down by one. The last place is not cleared, so 5 appears
    // twice until the caller changes the count.
    closed.Shift(1, -1);
    EXPECT_EQ(Elements(closed), (std::vector<int32_t>{2, 3, 4, 5, 5}));
}

// Records tagged so that the order among equal keys is visible.
using Tagged = Pair<int32_t, char>;
// Looks at the key and ignores the tag, so a new record and an old one with the same key count as
// equal.
int CompareKeys(const Tagged& a, const Tagged& b) { return CompareInts(a.first, b.first); }

TEST(ArrayInsertSortedTest, NewElementGoesBeforeEqualOnes) {
    struct Case {
        const char* name;
        std::vector<int32_t> keys;
        int32_t inserted;
        int32_t expected_index;
    };
    const Case cases[] = {
        {"empty", {}, 5, 0},
        {"front", {1, 5, 9}, 0, 0},
        {"equal middle", {1, 5, 9}, 5, 1},
        {"equal run", {5, 5, 5}, 5, 0},
        {"between", {1, 5, 9}, 6, 2},
        {"end", {1, 5, 9}, 10, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Array<Tagged> array;
        for (int32_t key : c.keys) array.Append({key, 'o'});
        array.InsertSorted({c.inserted, 'n'}, CompareKeys);
        ASSERT_EQ(array.Count(), static_cast<int32_t>(c.keys.size()) + 1);
        // The tag 'n' tells the new record from the old 'o' ones: into {5, 5, 5} a new 5 must come
        // out at index 0, before the whole run.
        EXPECT_EQ(array[c.expected_index], (Tagged{c.inserted, 'n'}));
        for (int32_t i = 1; i < array.Count(); ++i) EXPECT_LE(array[i - 1].first, array[i].first);
    }
}

TEST(ArraySearchSortedTest, FindsMatchesByBisection) {
    // The array must already be in the order of the comparison, since bisection drops half of it
    // at each step. The answers are positions from 1, so the value at index i gives i + 1.
    const DynArray<int32_t> array = MakeDyn({2, 4, 6, 8, 10, 12, 14});
    for (int32_t i = 0; i < array.Count(); ++i) EXPECT_EQ(array.SearchSorted(array[i], CompareInts), i + 1);
    // The absent values lie below the first element, between two elements and above the last.
    for (int32_t absent : {1, 5, 15}) EXPECT_EQ(array.SearchSorted(absent, CompareInts), 0) << absent;
    EXPECT_EQ(DynArray<int32_t>().SearchSorted(1, CompareInts), 0);
}

TEST(PtrArraySortTest, SortsAscending) {
    std::vector<int32_t> values = {5, 3, 9, 1, 5, 7, 2, 8, 0, 5, 4, 6};
    PtrArray<int32_t> array;
    // The array holds pointers into values, so the vector must not grow while they are in use.
    // Sorting reorders the pointers and leaves values as it was.
    for (int32_t& v : values) array.Append(&v);
    array.Sort([](const int32_t* a, const int32_t* b) { return CompareInts(*a, *b); });
    std::vector<int32_t> sorted;
    for (const int32_t* p : array) sorted.push_back(*p);
    EXPECT_TRUE(std::is_sorted(sorted.begin(), sorted.end()));
    EXPECT_EQ(sorted.size(), values.size());
}

// A comparison that contradicts itself must not take the sort out of the
// array or lose an element (the sanitizers watch the bounds).
TEST(PtrArraySortTest, StaysInBoundsWhateverTheComparisonAnswers) {
    // A fixed seed gives the same run of answers each time, so a failure can be repeated.
    std::mt19937 random(7);
    std::vector<int32_t> values(200);
    for (size_t i = 0; i < values.size(); ++i) values[i] = static_cast<int32_t>(i);
    // Random answers, one fixed answer for each of the three outcomes, and a comparison that calls
    // an element greater than itself and less than the others. A sort that relied on a consistent
    // order to stop its scans could run past the ends.
    const std::vector<std::function<int(const int32_t*, const int32_t*)>> comparisons = {
        [&](const int32_t*, const int32_t*) { return static_cast<int>(random() % 3) - 1; },
        [](const int32_t*, const int32_t*) { return -1; },
        [](const int32_t*, const int32_t*) { return 1; },
        [](const int32_t*, const int32_t*) { return 0; },
        [](const int32_t* a, const int32_t* b) { return a == b ? 1 : -1; },
    };
    for (size_t k = 0; k < comparisons.size(); ++k) {
        SCOPED_TRACE(k);
        PtrArray<int32_t> array;
        for (int32_t& v : values) array.Append(&v);
        array.Sort(comparisons[k]);
        std::vector<int32_t*> kept(array.begin(), array.end());
        // The values lie next to each other in one vector, so sorting by address restores their
        // original order. A pointer lost or doubled would then show as a mismatch at its index.
        std::sort(kept.begin(), kept.end());
        ASSERT_EQ(kept.size(), values.size());
        for (size_t i = 0; i < values.size(); ++i) EXPECT_EQ(kept[i], &values[i]);
    }
}

// Caller errors stop a debug build; a release build refuses and changes nothing.
TEST(ArrayCallerErrorDeathTest, RefusedAndLoudInDebug) {
    // In this style the child process starts the test program afresh instead of continuing from a
    // fork, which is the more reliable way when threads exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    DynArray<int32_t> array = MakeDyn({1, 2});
    // In a debug build the statement runs in a child process that must die with this message, so
    // the array here is not touched. In a release build it runs in place, and the checks of
    // contents and answers below apply to it.
    EXPECT_DEBUG_DEATH(array.InsertAt(3, 9), "caller error");
    EXPECT_DEBUG_DEATH(array.InsertAt(-1, 9), "caller error");
    // Refused in a release build, it still answers the count, which stays 2.
    EXPECT_DEBUG_DEATH(EXPECT_EQ(array.RemoveAt(2), 2), "caller error");
    EXPECT_DEBUG_DEATH(EXPECT_EQ(array[5], 0), "caller error");
    EXPECT_DEBUG_DEATH(array[-1] = 7, "caller error");
    // Moving index 1 up by 5 would write at index 6, while an array built from two appends has a
    // capacity of 3.
    EXPECT_DEBUG_DEATH(array.Shift(1, 5), "caller error");
    int32_t cursor = 3;
    EXPECT_DEBUG_DEATH(array.RemoveAtCursor(cursor), "caller error");
    EXPECT_EQ(Elements(array), (std::vector<int32_t>{1, 2}));

    DynArray<int32_t> empty;
    EXPECT_DEBUG_DEATH(EXPECT_EQ(empty.PopBack(), 0), "caller error");
    EXPECT_DEBUG_DEATH(EXPECT_EQ(empty.PopFront(), 0), "caller error");
    int32_t none = 0;
    EXPECT_DEBUG_DEATH(EXPECT_EQ(empty.TakeAtCursor(none), 0), "caller error");
    EXPECT_EQ(empty.Count(), 0);
}

TEST(RecordArrayTest, RecordsStartZeroedAndCompareByFields) {
    MediaBlockArray blocks(2);
    // Records compare their pointers by address, not by the bytes behind them: the two searches
    // below differ in nothing but the pointer, and only the exact one is found.
    const uint8_t bytes[4] = {1, 2, 3, 4};
    blocks.Append({1, 40, bytes, nullptr});
    blocks.Append({2, 80, bytes + 2, nullptr});
    EXPECT_EQ(blocks.Find({2, 80, bytes + 2, nullptr}), 2);
    EXPECT_EQ(blocks.Find({2, 80, bytes, nullptr}), 0);

    ShortTripleArray segments;
    segments.Append({3, 10, 20});
    EXPECT_EQ(segments.Find({3, 10, 20}), 1);
    // Braces with no values must give zero in each field, so a new record does not start with
    // leftover memory.
    EXPECT_EQ(ShortTriple{}, (ShortTriple{0, 0, 0}));
    EXPECT_EQ(ShortPair{}, (ShortPair{0, 0}));
    EXPECT_EQ((PairArray<>::value_type{}), (Pair<uint32_t, uint32_t>{0, 0}));
}

TEST(DataBlockTest, DescribesWithoutOwning) {
    const uint8_t bytes[3] = {7, 8, 9};
    DataBlock block;
    EXPECT_EQ(block.data, nullptr);
    EXPECT_EQ(block.length, 0);
    block.Set(bytes, 3);
    // The copy points at the same bytes, so the array has to outlive both blocks.
    const DataBlock copy = block;
    EXPECT_EQ(copy.data, bytes);
    EXPECT_EQ(copy.length, 3);
}

// The points are given once around; the first is not repeated at the end. The side from the last
// point back to the first is implied, as with the left side of the square below.
Polygon MakePolygon(std::initializer_list<Point> points) {
    Polygon polygon;
    for (const Point& p : points) polygon.Append(p);
    return polygon;
}

TEST(PolygonTest, EvenOddContainment) {
    const Polygon square = MakePolygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    // A U shape: the notch (4..6, 0..6) is outside.
    const Polygon u_shape = MakePolygon({{0, 0}, {4, 0}, {4, 6}, {6, 6}, {6, 0}, {10, 0}, {10, 10}, {0, 10}});
    const Polygon triangle = MakePolygon({{0, 0}, {10, 0}, {0, 10}});
    // The lower side is 4,000,000,000 long, more than a 32-bit int can hold, so differences of
    // coordinates need a wider type.
    const Polygon far = MakePolygon({{-2000000000, -2000000000}, {2000000000, -2000000000}, {0, 2000000000}});
    struct Case {
        const char* name;
        const Polygon* polygon;
        Point point;
        bool inside;
    };
    // Left and top edges count as inside, right and bottom ones as outside, so of two squares side
    // by side just one claims a point on the shared edge. From the notch point (5, 2) a line to
    // the right crosses the sides at 6 and at 10: an even number, hence outside.
    const Case cases[] = {
        {"square centre", &square, {5, 5}, true},
        {"square left edge", &square, {0, 5}, true},
        {"square right edge", &square, {10, 5}, false},
        {"square top edge", &square, {5, 0}, true},
        {"square bottom edge", &square, {5, 10}, false},
        {"square outside", &square, {-1, 5}, false},
        {"u arm", &u_shape, {2, 2}, true},
        {"u notch", &u_shape, {5, 2}, false},
        {"u base", &u_shape, {5, 8}, true},
        {"triangle inside", &triangle, {2, 2}, true},
        {"triangle beyond hypotenuse", &triangle, {6, 6}, false},
        {"large coordinates", &far, {0, 0}, true},
        {"large coordinates outside", &far, {1999999999, 1999999999}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.polygon->Contains(c.point), c.inside) << c.name;
    }
}

// Not even the polygon's own point counts as inside, since one or two points enclose no area.
TEST(PolygonTest, FewerThanThreePointsContainNothing) {
    EXPECT_FALSE(Polygon().Contains({0, 0}));
    EXPECT_FALSE(MakePolygon({{0, 0}}).Contains({0, 0}));
    EXPECT_FALSE(MakePolygon({{0, 0}, {10, 10}}).Contains({0, 5}));
}

}  // namespace
}  // namespace vardo

namespace vardo {
namespace {

TEST(PolygonTest, ReadsCountThenPointsInEitherOrder) {
    // The writer and the reader get the same order in each round. The negative coordinate -7 also
    // checks that the sign survives in both.
    for (ByteOrder order : {ByteOrder::LittleEndian, ByteOrder::BigEndian}) {
        FieldWriter fields(order);
        fields.Int16(3).Point(0, 0).Point(10, 0).Point(5, -7);
        const std::vector<uint8_t> bytes = fields.Bytes();
        DataReader reader(bytes.data(), static_cast<uint32_t>(bytes.size()), OrderCode(order));
        Polygon polygon;
        polygon.Read(reader);
        EXPECT_FALSE(reader.HasError());
        ASSERT_EQ(polygon.Count(), 3);
        EXPECT_EQ(polygon[2], Point(5, -7));
    }
}

TEST(PolygonTest, TruncatedOrNegativeCountStopsCleanly) {
    FieldWriter truncated(ByteOrder::LittleEndian);
    // The count promises 1000 points but one follows. Reading must stop at the error and keep that
    // one, without filling up the rest with invented points.
    truncated.Int16(1000).Point(1, 1);
    std::vector<uint8_t> bytes = truncated.Bytes();
    DataReader reader(bytes.data(), static_cast<uint32_t>(bytes.size()), OrderCode(ByteOrder::LittleEndian));
    Polygon polygon;
    polygon.Read(reader);
    EXPECT_TRUE(reader.HasError());
    EXPECT_EQ(polygon.Count(), 1);

    FieldWriter negative(ByteOrder::LittleEndian);
    // A negative count is taken as no points at all; read as unsigned it would ask for 65531.
    negative.Int16(-5);
    bytes = negative.Bytes();
    // A new reader is needed because bytes has been replaced, and the first one was made for the
    // old contents and has its error set.
    DataReader reader2(bytes.data(), static_cast<uint32_t>(bytes.size()), OrderCode(ByteOrder::LittleEndian));
    Polygon empty;
    empty.Read(reader2);
    EXPECT_EQ(empty.Count(), 0);
}

}  // namespace
}  // namespace vardo
