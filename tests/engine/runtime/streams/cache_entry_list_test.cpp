/*
 * Checks a list of cache entries that can be found by source stream, copy stream or destination
 * file, and that owns the events of its entries. Ownership is checked by a counter that goes up
 * whenever an event is deleted. Lookups and removals answer 0 for success and 1 for nothing found,
 * whereas Contains answers 1 for found and Add answers 0 when it refuses.
 */
#include "engine/runtime/streams/cache_entry_list.h"

#include <gtest/gtest.h>

namespace vardo {
namespace {

// An event that counts its own deletions, so ownership can be checked.
class CountedEvent final : public Event {
public:
    explicit CountedEvent(int* deletions, uint32_t subtype = 0) : Event(64, subtype), deletions_(deletions) {}
    ~CountedEvent() override { ++*deletions_; }
    // The clone shares the counter, so its deletion is counted too.
    std::unique_ptr<Event> Clone() const override { return std::make_unique<CountedEvent>(deletions_, Subtype()); }

private:
    int* deletions_;
};

class CacheEntryListTest : public ::testing::Test {
protected:
    std::unique_ptr<Event> Counted(uint32_t subtype = 0) { return std::make_unique<CountedEvent>(&deletions_, subtype); }
    void AddEntry(uint16_t source, uint16_t file, uint16_t copy) {
        // The subtypes tell the three events apart: 36 comes back as the completion event and 35
        // as the failure event.
        list_.Add(source, Counted(37), Counted(36), Counted(35), file, copy);
    }
    // Declared before the list, because events deleted with the list still write to it.
    int deletions_ = 0;
    CacheEntryList list_;
};

TEST_F(CacheEntryListTest, DuplicateSourceIsRefusedAndItsEventsDeleted) {
    AddEntry(5, 1, 100);
    // The third event is null, so the refused call brings two events to delete.
    EXPECT_EQ(list_.Add(5, Counted(), Counted(), nullptr, 2, 101), 0);
    EXPECT_EQ(list_.Count(), 1);
    EXPECT_EQ(deletions_, 2);  // only the refused pair went
    EXPECT_EQ(list_.Contains(100), 1);
    EXPECT_EQ(list_.Contains(101), 0);
}

TEST_F(CacheEntryListTest, LookupsAndRemovalsAnswerTheirCodes) {
    AddEntry(5, 1, 100);
    AddEntry(6, 2, 200);
    uint16_t copy = 0;
    EXPECT_EQ(list_.FindBySourceStream(6, copy), 0);
    EXPECT_EQ(copy, 200);
    EXPECT_EQ(list_.FindBySourceStream(7, copy), 1);
    ASSERT_NE(list_.CompletionEventOf(200), nullptr);
    EXPECT_EQ(list_.CompletionEventOf(200)->Subtype(), 36u);
    EXPECT_EQ(list_.FailureEventOf(200)->Subtype(), 35u);
    EXPECT_EQ(list_.FailureEventOf(999), nullptr);

    EXPECT_EQ(list_.RemoveByDestinationFile(1, copy), 0);
    EXPECT_EQ(copy, 100);
    // One entry owns three events, so each removal adds three.
    EXPECT_EQ(deletions_, 3);
    EXPECT_EQ(list_.RemoveByDestinationFile(1, copy), 1);
    EXPECT_EQ(list_.RemoveByCopyStream(200), 0);
    EXPECT_EQ(list_.RemoveByCopyStream(200), 1);
    EXPECT_EQ(deletions_, 6);
    EXPECT_TRUE(list_.IsEmpty());
}

TEST_F(CacheEntryListTest, PopFirstHandsOverOwnershipAndClearDeletesTheRest) {
    AddEntry(5, 1, 100);
    AddEntry(6, 2, 200);
    {
        CacheEntry first;
        EXPECT_EQ(list_.PopFirst(first), 0);
        EXPECT_EQ(first.source_stream_id, 5);
        EXPECT_EQ(deletions_, 0);
    }
    EXPECT_EQ(deletions_, 3);  // the caller's entry went out of scope
    list_.Clear();
    EXPECT_EQ(deletions_, 6);
    CacheEntry none;
    EXPECT_EQ(list_.PopFirst(none), 1);
}

}  // namespace
}  // namespace vardo
