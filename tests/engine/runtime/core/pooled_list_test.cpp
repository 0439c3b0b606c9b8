/*
 * Exercises a FIFO list whose nodes come from blocks and are reused. Values go in through Append
 * and leave through RemoveHead, whose result is 0 on success and 1 on an empty list. BlockCount
 * exposes how the storage grows, and shared_ptr use counts show when stored values are released.
 * The last test links bare nodes by hand, without a list.
 */
#include "engine/runtime/core/pooled_list.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace vardo {
namespace {

// Empties the list as it reads: RemoveHead is called until it answers nonzero. A list can
// therefore be compared only once by this route.
std::vector<int> Drain(PooledList<int>& list) {
    std::vector<int> out;
    int value = 0;
    while (list.RemoveHead(value) == 0) out.push_back(value);
    return out;
}

TEST(PooledListTest, FirstInFirstOutAndRemoveHeadAnswersOneWhenEmpty) {
    PooledList<int> list;
    int out = -7;
    EXPECT_EQ(list.RemoveHead(out), 1);
    EXPECT_EQ(out, -7);  // untouched
    for (int i = 1; i <= 7; ++i) list.Append(i);
    EXPECT_EQ(list.RemoveHead(out), 0);
    EXPECT_EQ(out, 1);
    list.Append(8);
    EXPECT_EQ(Drain(list), (std::vector<int>{2, 3, 4, 5, 6, 7, 8}));
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.RemoveHead(out), 1);
}

TEST(PooledListTest, NodesAreRecycledAndBlocksOnlyAddedWhenNoneIsFree) {
    PooledList<int> list;  // blocks of 5
    for (int i = 0; i < 5; ++i) list.Append(i);
    EXPECT_EQ(list.BlockCount(), 1u);
    list.Append(5);
    EXPECT_EQ(list.BlockCount(), 2u);
    list.Clear();
    EXPECT_TRUE(list.IsEmpty());
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 10; ++i) list.Append(i);
        // Draining has to give back every node. Ten values fill two blocks of 5, so a node lost in
        // any round would force a third block.
        EXPECT_EQ(Drain(list).size(), 10u);
    }
    EXPECT_EQ(list.BlockCount(), 2u);

    PooledList<int> pairs(2);
    for (int i = 0; i < 5; ++i) pairs.Append(i);
    // Five values in blocks of two need three blocks, the last one half used.
    EXPECT_EQ(pairs.BlockCount(), 3u);
}

TEST(PooledListTest, AssignCopiesInOrderAndTakeAllMovesOwnedValues) {
    PooledList<int> a;
    PooledList<int> b;
    a.Append(1);
    a.Append(2);
    b.Append(9);
    b.Assign(a);
    b.Assign(b);  // the same list: nothing
    EXPECT_EQ(Drain(b), (std::vector<int>{1, 2}));
    EXPECT_EQ(Drain(a), (std::vector<int>{1, 2}));

    auto alive = std::make_shared<int>(0);
    PooledList<std::shared_ptr<int>> owners;
    PooledList<std::shared_ptr<int>> target;
    owners.Append(alive);
    owners.Append(alive);
    target.Append(alive);
    target.TakeAll(owners);  // target's own value is dropped, the other two move
    EXPECT_TRUE(owners.IsEmpty());
    // The local pointer plus the two moved values make 3. A count of 4 would mean target had kept
    // its old value.
    EXPECT_EQ(alive.use_count(), 3);
    target.Clear();
    EXPECT_EQ(alive.use_count(), 1);

    // The cursor walk sees the values in order.
    PooledList<std::unique_ptr<int>> unique;
    unique.Append(std::make_unique<int>(4));
    unique.Append(std::make_unique<int>(5));
    std::vector<int> walked;
    for (auto* n = unique.First(); n != nullptr; n = n->Next()) walked.push_back(*n->Payload());
    EXPECT_EQ(walked, (std::vector<int>{4, 5}));
}

TEST(PooledListTest, NodeLinkOperationsJoinBothSides) {
    PooledList<int>::Node a, b, c;
    a.SetPayload(1);
    EXPECT_TRUE(a.InUse());
    a.SetNext(&b);
    c.SetPrevious(&b);
    EXPECT_EQ(b.Previous(), &a);
    EXPECT_EQ(b.Next(), &c);
    a.SetNext(nullptr);  // a none side touches only this node
    EXPECT_EQ(a.Next(), nullptr);
    // The link from b outlives a's own, so unlinking a pair takes a call for each side.
    EXPECT_EQ(b.Previous(), &a);
    a.Clear();
    EXPECT_FALSE(a.InUse());
    EXPECT_EQ(a.Payload(), 0);
    EXPECT_EQ(a.Previous(), nullptr);
}

}  // namespace
}  // namespace vardo
