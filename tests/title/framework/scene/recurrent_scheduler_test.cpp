/*
 * Drives a RecurrentScheduler against a recording engine host and compares the calls it sends with
 * expected log lines. A test adds items, feeds a cue to the scheduler's timer and reads which
 * actors were told to play; an end event on the current item then hands control back to the timer.
 * Reading the log through TakeLog also empties it, so the order of the reads decides which calls a
 * check sees. Later tests cover deletion order and the calls around an item with a companion.
 */
#include "title/framework/scene/recurrent_scheduler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "tests/support/title_test_host.h"
#include "title/framework/proxies/media_proxies.h"
#include "title/framework/base/title_document.h"
#include "title/framework/proxies/visual_proxies.h"

namespace vardo {
namespace {

using test_support::Lines;
using test_support::RecordingTarget;
using test_support::TitleTestHost;

constexpr uint16_t kScreen = 30;
// Event numbers handed to MediaClock: 1 makes the timer tick, 3 reports that an item's media has
// ended.
enum MediaClockKind { kClockCue = 1, kClockEnded = 3 };

class RecurrentSchedulerTest : public ::testing::Test {
protected:
    RecurrentSchedulerTest() {
        host_.DeclareScreen(kScreen, "scr_8x21");
        for (const char* name : {"tmr_8x00_Recurrents", "snd_a", "spr_b", "mov_c", "img_companion"}) {
            host_.AddActor(name, kScreen);
        }
    }

    // One tick of the scheduler's timer, as the engine's media clock gives it.
    void Tick(RecurrentScheduler& scheduler) {
        host_.MediaClock(*scheduler.Timer()->BoundActor(), 1.0, kClockCue);
    }
    // The current item ends.
    void EndCurrent(RecurrentScheduler& scheduler) {
        // Needs a playing item: CurrentItem is null before the first one starts, and this
        // dereferences it.
        host_.MediaClock(*scheduler.CurrentItem()->link->BoundActor(), 1.0, kClockEnded);
    }
    // The log without the draws of the shuffle.
    Lines Sent() {
        Lines sent;
        for (std::string& line : host_.TakeLog()) {
            if (!line.starts_with("built-in ")) sent.push_back(std::move(line));
        }
        return sent;
    }
    // The names of the actors told to play (206), in order.
    std::vector<std::string> Played() {
        std::vector<std::string> played;
        for (const std::string& line : host_.TakeLog()) {
            // An entry reads "snd_a: 206()", so cutting at the first colon leaves "snd_a". Stops
            // (207), shows (202) and hides (203) have another ending and drop out.
            if (line.ends_with(": 206()")) played.push_back(line.substr(0, line.find(':')));
        }
        return played;
    }

    // Members are destroyed from the bottom up, so holder_ goes while owner_ and host_ still
    // exist. It deletes the schedulers that were made with new and given to it, and they refer to
    // owner_.
    TitleTestHost host_;
    TitleDocument document_;
    RecordingTarget owner_{host_, "owner"};
    ContextHolder holder_{"scr_8x21"};
    ChanceGenerator chance_{7};
};

TEST_F(RecurrentSchedulerTest, EachRoundPlaysEveryItemOnceInANewOrder) {
    auto* scheduler = new RecurrentScheduler("tmr_8x00_Recurrents", &owner_, &holder_, chance_);
    EXPECT_EQ(scheduler->AddItem(19, "snd_a", false, nullptr, false, false), 1);
    EXPECT_EQ(scheduler->AddItem(20, "spr_b", true, nullptr, false, false), 2);
    EXPECT_EQ(scheduler->AddItem(21, "mov_c", true, nullptr, false, false), 3);
    EXPECT_EQ(scheduler->AddItem(13, "img_companion", true, nullptr, false, false), 0) << "not a media kind";
    scheduler->SetLevel(3);  // every tick plays one
    // Sorting shows that a round is a permutation of the three items; this set shows that the
    // permutation changes between rounds. Three items have six orders, so an even shuffle would
    // give one order in all six rounds with a chance of 1 in 6 to the fifth power, 7776. The fixed
    // seed makes the outcome repeatable.
    std::set<std::vector<std::string>> orders;
    for (int round = 0; round < 6; ++round) {
        std::vector<std::string> order;
        for (int i = 0; i < 3; ++i) {
            host_.ClearLog();
            Tick(*scheduler);
            const std::vector<std::string> played = Played();
            ASSERT_EQ(played.size(), 1U) << "the tick plays one item and the timer waits";
            order.push_back(played[0]);
            EndCurrent(*scheduler);
            EXPECT_EQ(Played(), std::vector<std::string>{"tmr_8x00_Recurrents"}) << "the timer plays again";
        }
        std::vector<std::string> sorted = order;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, (std::vector<std::string>{"mov_c", "snd_a", "spr_b"})) << "round " << round;
        orders.insert(order);
    }
    EXPECT_GT(orders.size(), 1U) << "the order is drawn anew";
}

TEST_F(RecurrentSchedulerTest, AtLevelOneAnItemStartsAfterTheFirstTickAndByTheTwentieth) {
    // One seed would show just one outcome of the draw. The scheduler is built anew for each seed,
    // so the ticks are counted from a fresh start.
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        chance_.Seed(seed);
        RecurrentScheduler scheduler("tmr_8x00_Recurrents", &owner_, nullptr, chance_);
        scheduler.AddItem(19, "snd_a", false, nullptr, false, false);
        host_.ClearLog();
        scheduler.Restart();
        EXPECT_EQ(Played(), std::vector<std::string>{"tmr_8x00_Recurrents"}) << "no item before the first tick";
        int ticks = 0;
        // The cap of 25 lies above the permitted 20, so a late start ends the loop and fails the
        // check below with its seed instead of looping on.
        while (scheduler.CurrentItem() == nullptr && ticks < 25) {
            ++ticks;
            Tick(scheduler);
        }
        EXPECT_GE(ticks, 1);
        EXPECT_LE(ticks, 20) << "seed " << seed;
    }
}

TEST_F(RecurrentSchedulerTest, WithoutItemsTheTimerStaysStoppedAfterASuccessfulDraw) {
    RecurrentScheduler scheduler("tmr_8x00_Recurrents", &owner_, nullptr, chance_);
    scheduler.SetLevel(3);
    host_.ClearLog();
    Tick(scheduler);
    EXPECT_EQ(host_.TakeLog(), (Lines{"tmr_8x00_Recurrents: 207()"}));
}

TEST_F(RecurrentSchedulerTest, AnEndFromAnotherThanTheCurrentItemGoesToTheOwner) {
    RecurrentScheduler scheduler("tmr_8x00_Recurrents", &owner_, nullptr, chance_);
    SoundProxy other("snd_a", nullptr, nullptr);
    host_.ClearLog();
    EXPECT_FALSE(scheduler.HandleEvent(TitleEvent::kMediaEnded, &other.Record(), 0));
    EXPECT_EQ(host_.TakeLog(), (Lines{"owner <- 3 from snd_a (0)"}));
}

TEST_F(RecurrentSchedulerTest, TheHoldersDeletionFreesTheTimerOnce) {
    auto holder = std::make_unique<ContextHolder>("scr_8x21");
    auto* scheduler = new RecurrentScheduler("tmr_8x00_Recurrents", &owner_, holder.get(), chance_);
    scheduler->AddItem(20, "spr_b", true, nullptr, false, true);
    EXPECT_EQ(holder->ChildCount(), 2U) << "the scheduler and its item's proxy, not the timer";
    holder.reset();  // AddressSanitizer watches for a second free
}

TEST_F(RecurrentSchedulerTest, AnItemThatEndsAfterItsSchedulerWasDeletedGoesNowhere) {
    auto* scheduler = new RecurrentScheduler("tmr_8x00_Recurrents", &owner_, &holder_, chance_);
    scheduler->AddItem(19, "snd_a", false, nullptr, false, false);
    scheduler->SetLevel(3);
    Tick(*scheduler);
    ASSERT_NE(scheduler->CurrentItem(), nullptr);
    // The item's proxy stays bound to snd_a, so the end event below still reaches it and must find
    // no way back to the deleted scheduler. The scheduler must also have left the child list of
    // holder_, which would otherwise delete it a second time.
    delete scheduler;  // before its items, which stay with the holder
    host_.ClearLog();
    host_.MediaClock(*host_.FindActor("snd_a"), 1.0, kClockEnded);  // AddressSanitizer watches the owner
    EXPECT_EQ(host_.TakeLog(), Lines{});
}

TEST_F(RecurrentSchedulerTest, AnItemAndItsCompanionAroundAPlayAnEndAndAStop) {
    enum class Then { kEnds, kStop };
    struct Case {
        const char* name;
        int16_t kind;
        const char* actor;
        bool show;
        bool hide_companion;
        Then then;
        Lines played;  // at the tick that plays the item
        Lines after;
    };
    const Case cases[] = {
        {"a shown sprite with its companion hidden ends, rewound", 20, "spr_b", true, true, Then::kEnds,
         {"img_companion: 203()", "spr_b: 202()", "spr_b: 206()"},
         {"img_companion: 202()", "spr_b: 203()", "spr_b: 219()", "tmr_8x00_Recurrents: 206()"}},
        {"a sprite not shown still rewinds at its end", 20, "spr_b", false, false, Then::kEnds,
         {"spr_b: 206()"}, {"spr_b: 219()", "tmr_8x00_Recurrents: 206()"}},
        {"a shown movie ends without a rewind", 21, "mov_c", true, false, Then::kEnds,
         {"mov_c: 202()", "mov_c: 206()"}, {"mov_c: 203()", "tmr_8x00_Recurrents: 206()"}},
        {"Stop stops the timer and the shown movie and gives the companion back", 21, "mov_c", true, true,
         Then::kStop, {"img_companion: 203()", "mov_c: 202()", "mov_c: 206()"},
         {"tmr_8x00_Recurrents: 207()", "mov_c: 207()", "mov_c: 203()", "img_companion: 202()"}},
        {"Stop stops a sound and gives the companion back", 19, "snd_a", true, true, Then::kStop,
         {"img_companion: 203()", "snd_a: 206()"},
         {"tmr_8x00_Recurrents: 207()", "snd_a: 207()", "img_companion: 202()"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Destruction runs scheduler, companion, holder, so the companion that AddItem received by
        // address outlives the scheduler. Fresh objects for each case keep state from carrying
        // over.
        ContextHolder holder("scr_8x21");
        ImageProxy companion("img_companion", &owner_, nullptr);
        RecurrentScheduler scheduler("tmr_8x00_Recurrents", &owner_, &holder, chance_);
        scheduler.AddItem(c.kind, c.actor, c.show, &companion, c.hide_companion, false);
        scheduler.SetLevel(3);  // every tick plays one
        host_.ClearLog();
        Tick(scheduler);
        ASSERT_NE(scheduler.CurrentItem(), nullptr);
        // The timer's stop comes first in each case, so the table leaves it out and it is put in
        // front here.
        Lines played{"tmr_8x00_Recurrents: 207()"};  // the timer waits while the item plays
        played.insert(played.end(), c.played.begin(), c.played.end());
        EXPECT_EQ(Sent(), played);
        if (c.then == Then::kEnds) {
            EndCurrent(scheduler);
        } else {
            scheduler.Stop();
        }
        EXPECT_EQ(Sent(), c.after);
    }
}

}  // namespace
}  // namespace vardo
