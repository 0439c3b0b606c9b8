/*
 * Checks the context holder, the media controls and the short pointer list against a scripted host
 * whose log is the main evidence. Children, hooks and recording targets write lines into that log,
 * so a test acts, then compares the whole log, which proves order as well as content. The host
 * also keeps the context declarations and loaded contexts that a holder looks up by name, so a
 * context is declared before a holder for it is made. The list tests need no host and count live
 * objects or compare addresses instead.
 */
#include "title/framework/base/context_holder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/title/title_dictionary.h"
#include "tests/support/title_test_host.h"
#include "title/framework/base/actor_link.h"
#include "title/framework/proxies/media_control.h"
#include "title/framework/base/method_ids.h"
#include "title/framework/base/short_ptr_list.h"

namespace vardo {
namespace {

using test_support::Lines;
using test_support::RecordingTarget;
using test_support::TitleTestHost;

constexpr uint16_t kScreen = 30;

// A child that notes its going.
class NotingChild final : public ContextChild {
public:
    // A null holder is allowed: the child is then linked nowhere and its maker must destroy it.
    NotingChild(ContextHolder* holder, TitleTestHost& host, std::string name)
        : ContextChild(holder), host_(host), name_(std::move(name)) {}
    // The line is written as the destructor runs, so the order of log lines is the order of
    // deletion.
    ~NotingChild() override { host_.Note(name_ + " goes"); }

private:
    // Held by reference and used in the destructor, so the host must outlive the child.
    TitleTestHost& host_;
    std::string name_;
};

class ContextHolderTest : public ::testing::Test {
protected:
    ContextHolderTest() { host_.DeclareContext(kScreen, "scr_8x21"); }

    // Reads the back pointer kept in the declaration itself, which shows which holder, if any, the
    // declaration currently names.
    ContextHolder* DeclaredHolder() const { return host_.Dictionary().GetContextDeclaration(kScreen)->holder; }

    // Mutable so that the const DeclaredHolder can use the host as a non-const object.
    mutable TitleTestHost host_;
};

TEST_F(ContextHolderTest, DeletesItsChildrenNewestFirstAndAChildDeletedEarlyIsUnlinked) {
    {
        ContextHolder holder("scr_8x21");
        EXPECT_EQ(ContextHolder::Kind(), ProxyKind::kContextHolder);
        // No delete follows, because a child made with a holder belongs to that holder.
        for (const char* name : {"A", "B", "C"}) new NotingChild(&holder, host_, name);
        EXPECT_EQ(holder.ChildCount(), 3u);
    }
    EXPECT_EQ(host_.TakeLog(), (Lines{"C goes", "B goes", "A goes"}));

    {
        ContextHolder holder("scr_8x21");
        new NotingChild(&holder, host_, "A");
        auto* b = new NotingChild(&holder, host_, "B");
        auto* c = new NotingChild(&holder, host_, "C");
        // Deleting a child directly must unlink it, or the holder would delete it again at the end
        // of the block. Of A, B and C only A stays, which gives the count of 1 below.
        delete b;
        delete c;
        EXPECT_EQ(holder.ChildCount(), 1u);
        new NotingChild(&holder, host_, "D");
    }
    // B and C are the direct deletes; the holder then deletes D before A, since D was linked
    // later.
    EXPECT_EQ(host_.TakeLog(), (Lines{"B goes", "C goes", "D goes", "A goes"}));

    NotingChild own(nullptr, host_, "unheld");  // belongs to whoever made it
}

TEST_F(ContextHolderTest, OnlyTheHolderInTheDeclarationsBackPointerClearsIt) {
    auto first = std::make_unique<ContextHolder>("scr_8x21");
    EXPECT_EQ(DeclaredHolder(), first.get());
    EXPECT_EQ(first->ContextId(), kScreen);
    auto second = std::make_unique<ContextHolder>("scr_8x21");
    EXPECT_EQ(DeclaredHolder(), second.get()) << "the later names itself";
    // The back pointer names second by now, so the end of first must leave it alone.
    first.reset();
    EXPECT_EQ(DeclaredHolder(), second.get());
    second.reset();
    EXPECT_EQ(DeclaredHolder(), nullptr);

    first = std::make_unique<ContextHolder>("scr_8x21");
    second = std::make_unique<ContextHolder>("scr_8x21");
    // This time the later holder goes first. The pointer becomes null and does not fall back to
    // first, although first is still alive.
    second.reset();
    EXPECT_EQ(DeclaredHolder(), nullptr);
    first.reset();
    EXPECT_EQ(DeclaredHolder(), nullptr);
}

TEST_F(ContextHolderTest, AHolderAsksForItsLoadedContextEachTime) {
    // The false leaves the context declared but not loaded, so the holder has an id while its
    // loaded context is still null.
    host_.DeclareContext(40, "cxt_8x21_more", false);
    ContextHolder holder("cxt_8x21_more");
    EXPECT_EQ(holder.LoadedContextNow(), nullptr);
    host_.LoadContext(40);
    EXPECT_EQ(holder.LoadedContextNow(), host_.Dictionary().GetLoadedContext(40));
    // A holder that remembered the context found above would now return a stale pointer; the
    // answer must be null again.
    host_.UnloadContext(40);
    EXPECT_EQ(holder.LoadedContextNow(), nullptr);
}

TEST_F(ContextHolderTest, AHolderOfAnUndeclaredNameHasIdZeroAndTouchesNoDeclaration) {
    {
        ContextHolder stray("cxt_8x21_nowhere");
        EXPECT_EQ(stray.ContextId(), 0);
        EXPECT_EQ(stray.LoadedContextNow(), nullptr);
        // A holder without a declaration still owns its children, as the log after the block
        // shows.
        new NotingChild(&stray, host_, "child");
        // The fixture's declaration of scr_8x21 stays unnamed: the unknown name must not write to
        // some other context's back pointer.
        EXPECT_EQ(DeclaredHolder(), nullptr);
    }
    EXPECT_EQ(host_.Log(), (Lines{"child goes"}));
}

// A link that its holder deletes.
class HeldLink final : public ContextChild, public ActorLink {
public:
    HeldLink(ContextHolder* holder, std::string_view name) : ContextChild(holder), ActorLink(name, nullptr) {}
};

TEST_F(ContextHolderTest, TheHolderWalksItsChildrenAndNamesTheLinksThatFoundNoActor) {
    // The actor is added before the links are made, so that exactly one of the links left at the
    // end has an actor to find.
    host_.AddActor("img_8x21_there", kScreen);
    ContextHolder holder("scr_8x21");
    new HeldLink(&holder, "img_8x21_missing");
    auto* child = new NotingChild(&holder, host_, "not a link");
    new HeldLink(&holder, "img_8x21_there");
    auto* gone = new HeldLink(&holder, "img_8x21_gone");
    new HeldLink(&holder, "snd_8x21_missing");
    // Leaves four children: the missing image, the plain child, the bound link and the missing
    // sound. The plain child is therefore at index 1.
    delete gone;
    const std::vector<ContextChild*> children = holder.Children();
    ASSERT_EQ(children.size(), 4u);
    EXPECT_EQ(children[1], child) << "the oldest first";
    // The result keeps the children's order and leaves out the bound link, the child that is no
    // link, and the link already deleted.
    EXPECT_EQ(UnboundLinkNames(holder), (std::vector<std::string>{"img_8x21_missing", "snd_8x21_missing"}));
}

// ---- MediaControl ----

// A media control whose hooks note what they get and take what they are told.
class NotingMedia final : public MediaControl {
public:
    NotingMedia(TitleTestHost& host, EventTarget* owner) : MediaControl(owner), host_(host) {}
    // This hook gets no argument, so a fixed 0 is logged even when the event carried 250.
    bool OnStarted() override { return Note("started", 0); }
    bool OnEnded(int32_t argument) override { return Note("ended", argument); }
    bool OnInterrupted(int32_t argument) override { return Note("interrupted", argument); }
    bool OnFailed(int32_t argument) override { return Note("failed", argument); }
    bool OnStopped(int32_t argument) override { return Note("stopped", argument); }
    // The answer of every hook: true stops the event at the media control, false lets it go on to
    // the owner.
    bool takes = false;

private:
    bool Note(const char* hook, int32_t argument) {
        host_.Note(std::string(hook) + " " + std::to_string(argument));
        return takes;
    }
    TitleTestHost& host_;
};

TEST_F(ContextHolderTest, MediaEventsReachTheirHooksAndWhatTheyLeaveReachesTheOwnerOnce) {
    RecordingTarget owner(host_, "owner");
    NotingMedia media(host_, &owner);
    // A null hook marks an event that has no hook here and so must reach the owner whatever takes
    // says.
    const struct {
        TitleEvent event;
        const char* hook;
    } cases[] = {
        {TitleEvent::kMediaStarted, "started 0"}, {TitleEvent::kMediaEnded, "ended 250"},
        {TitleEvent::kMediaInterrupted, "interrupted 250"}, {TitleEvent::kMediaFailed, "failed 250"},
        {TitleEvent::kMediaStopped, "stopped 250"}, {TitleEvent::kTimerTick, nullptr},
    };
    for (const bool takes : {false, true}) {
        media.takes = takes;
        for (const auto& c : cases) {
            SCOPED_TRACE(static_cast<int>(c.event));
            host_.ClearLog();
            const bool taken = media.HandleEvent(c.event, nullptr, 250);
            Lines expected;
            if (c.hook != nullptr) expected.push_back(c.hook);
            // With takes false, an ended event logs "ended 250" and then one owner line; with
            // takes true, only "ended 250". The timer tick logs just the owner line both times.
            if (!takes || c.hook == nullptr) {
                expected.push_back("owner <- " + std::to_string(static_cast<int>(c.event)) + " from none (250)");
            }
            // The owner was not told to take anything, so true can come only from a hook.
            EXPECT_EQ(taken, takes && c.hook != nullptr);
            EXPECT_EQ(host_.Log(), expected);
        }
    }
    // With no owner and no overridden hooks, Play must be harmless and both queries answer false.
    MediaControl defaults;
    defaults.Play();
    EXPECT_FALSE(defaults.IsPlaying());
    EXPECT_FALSE(defaults.IsPaused());
}

TEST_F(ContextHolderTest, AnActorMediaControlDrivesItsLinksActor) {
    host_.AddActor("snd_8x21_a", kScreen);
    // The two queries get answers of different types, a bool and a float, and both must count as
    // true.
    host_.Answer("snd_8x21_a", method_ids::kIsPlaying, ScriptValue::OfBool(1));
    host_.Answer("snd_8x21_a", method_ids::kIsPaused, ScriptValue::OfFloat(1));
    ActorLink link("snd_8x21_a", nullptr);
    ActorMediaControl media(link, nullptr);
    media.Play();
    media.Pause();
    // The argument is reduced to a bool before it is sent: 2 arrives as bool 1, and 0 as bool 0.
    media.Resume(2);
    media.Resume(0);
    media.Stop();
    EXPECT_TRUE(media.IsPlaying());
    EXPECT_TRUE(media.IsPaused()) << "the media actors answer with the number 1";
    EXPECT_EQ(host_.Log(), (Lines{"snd_8x21_a: 206()", "snd_8x21_a: 208()", "snd_8x21_a: 209(bool 1)",
                                  "snd_8x21_a: 209(bool 0)", "snd_8x21_a: 207()", "snd_8x21_a: 372()",
                                  "snd_8x21_a: 373()"}));
}

// ---- ShortPtrList ----

struct CountedItem {
    // The counter belongs to the test and must outlive the item, which lowers it again on
    // destruction.
    explicit CountedItem(int& alive) : alive_(alive) { ++alive_; }
    ~CountedItem() { --alive_; }
    int& alive_;
};

TEST(ShortPtrListTest, GrowsByDoublingAndKeepsItsCursorOnTheLastAppended) {
    int alive = 0;
    ShortPtrList<CountedItem> list;
    EXPECT_EQ(list.Capacity(), 10);
    // On an empty list a reset gives -1, not 0, so Current has no item to return. Once there are
    // items, the reset further down goes to index 0.
    list.ResetCursor();
    EXPECT_EQ(list.Cursor(), -1);
    EXPECT_EQ(list.Current(), nullptr);
    std::vector<std::unique_ptr<CountedItem>> items;
    for (int i = 0; i < 11; ++i) {
        items.push_back(std::make_unique<CountedItem>(alive));
        // Append returns the new count, so the first gives 1. That keeps 0 free to mean a refusal.
        EXPECT_EQ(list.Append(items.back().get()), i + 1);
        EXPECT_EQ(list.Current(), items.back().get());
    }
    EXPECT_EQ(list.Capacity(), 20) << "the 11th append doubles";
    for (int16_t i = 0; i < 11; ++i) EXPECT_EQ(list.ItemAt(i), items[static_cast<size_t>(i)].get());
    list.ResetCursor();
    EXPECT_EQ(list.Current(), items[0].get());
    // Index 11 is one past the last of 11 items; the cursor may be put there, but Current then
    // gives null.
    list.SetCursor(11);
    EXPECT_EQ(list.Current(), nullptr);

    list.ClearOwned();  // it does not own them: forgotten, not deleted
    EXPECT_EQ(alive, 11);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.Cursor(), -1);
    EXPECT_EQ(list.Capacity(), 20);
}

TEST(ShortPtrListTest, AnOwningListDeletesItsItemsAndAFullListRefusesAnAppend) {
    int alive = 0;
    {
        ShortPtrList<CountedItem> list;
        list.SetOwnsItems(true);
        // Doubling from 10 eleven times gives 20480. Once more would give 40960, beyond the 32767
        // an int16_t index can hold.
        for (int i = 0; i < ShortPtrList<CountedItem>::kLargestCapacity; ++i) list.Append(new CountedItem(alive));
        EXPECT_EQ(list.Count(), 20480);
        EXPECT_EQ(list.Capacity(), 20480);
        // A local object, so the list must not own it: an owning list that had accepted it would
        // delete it in ClearOwned.
        CountedItem kept(alive);
        EXPECT_EQ(list.Append(&kept), 0) << "refused";
        EXPECT_EQ(list.Count(), 20480);
        EXPECT_EQ(list.Cursor(), 20479);
        list.ClearOwned();
        EXPECT_EQ(alive, 1) << "the refused item stays the caller's";
        // One item is appended after the clearing, so that the list's destructor has something to
        // delete.
        list.Append(new CountedItem(alive));
    }
    EXPECT_EQ(alive, 0) << "destruction deletes what it owns";
}

TEST(ShortPtrListTest, InsertGoesBeforeItsPositionAndAppendsAtTheCount) {
    int items[12] = {};
    ShortPtrList<int> list;
    for (int i = 0; i < 10; ++i) list.Append(&items[i]);
    list.SetCursor(2);
    EXPECT_FALSE(list.Insert(&items[10], -1));
    // Position 11 is refused while the count is 10. The same position is accepted below, once the
    // insert at 0 has made the count 11.
    EXPECT_FALSE(list.Insert(&items[10], 11)) << "beyond the count";
    EXPECT_EQ(list.Count(), 10);
    EXPECT_TRUE(list.Insert(&items[10], 0)) << "a full capacity doubles";
    EXPECT_EQ(list.Capacity(), 20);
    EXPECT_TRUE(list.Insert(&items[11], 11)) << "at the count: last";
    EXPECT_EQ(list.Count(), 12);
    // The cursor keeps its index, not its item: index 2 held items[2] before the insert at 0 and
    // holds items[1] after it.
    EXPECT_EQ(list.Cursor(), 2) << "the cursor stays where it was";
    EXPECT_EQ(list.ItemAt(0), &items[10]);
    for (int16_t i = 0; i < 10; ++i) EXPECT_EQ(list.ItemAt(i + 1), &items[i]);
    EXPECT_EQ(list.ItemAt(11), &items[11]);
}

}  // namespace
}  // namespace vardo
