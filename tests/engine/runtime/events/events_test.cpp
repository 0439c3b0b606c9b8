/*
 * Checks the path of an event from its source to a listener: how the registry picks a receiver,
 * how an event is copied, and how a mouse event gets from the posting call through the loop to a
 * listener. The registry offers an event to listeners in registration order and hands it to the
 * first whose mask shares a bit with the event's type. RecordingListener keeps what it was handed
 * in received, which is what the tests inspect. Listeners register with no registry argument, so a
 * ListenerRegistry has to exist before Register is called.
 */
#include "engine/runtime/events/events.h"

#include <gtest/gtest.h>

#include "engine/runtime/events/clock.h"
#include "engine/runtime/events/event_loop.h"
#include "tests/support/recording_listener.h"

namespace vardo {
namespace {

using test_support::RecordingListener;

// The registry looks only at an event's type.
class TypedEvent final : public Event {
public:
    explicit TypedEvent(uint32_t type) : Event(type, 0) {}
    TypedEvent(const TypedEvent&) = default;
    std::unique_ptr<Event> Clone() const override { return std::make_unique<TypedEvent>(*this); }
};

TEST(ListenerRegistryTest, EachEventGoesToTheFirstListenerThatAcceptsIt) {
    ListenerRegistry registry;
    RecordingListener nothing(1);     // a mask of exactly 1 accepts nothing
    RecordingListener input(6);       // mouse and keys
    RecordingListener timers(16);
    RecordingListener late_input(6);  // registered after input: never reached
    RecordingListener* const listeners[] = {&nothing, &input, &timers, &late_input};
    for (RecordingListener* l : listeners) l->Register();

    struct Case {
        uint32_t type;
        int taker;  // index into listeners, -1: dropped
    };
    // Type 6 has both the mouse and the key bit set and still goes to one listener. Type 1 is
    // dropped although the mask of nothing is exactly 1.
    const Case cases[] = {
        {kMouseEventType, 1}, {kKeyEventType, 1},     {kTimerEventType, 2}, {kRefreshEventType, -1},
        {kClockNoticeType, -1}, {kActorEventType, -1}, {1, -1},              {6, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        for (RecordingListener* l : listeners) l->received.clear();
        EXPECT_EQ(registry.Dispatch(TypedEvent(c.type)), c.taker >= 0);
        // With a taker of -1 the comparison holds for no index, so the same line also demands that
        // a dropped event reached nobody.
        for (int i = 0; i < 4; ++i) EXPECT_EQ(listeners[i]->received.size(), i == c.taker ? 1u : 0u) << i;
    }
}

TEST(ListenerRegistryTest, UnregisteredOrDestroyedListenersReceiveNothing) {
    ListenerRegistry registry;
    RecordingListener first(2);
    RecordingListener second(2);
    first.Register();
    second.Register();
    {
        RecordingListener front(2);
        front.Register();
        registry.Remove(&first);
        // front is already registered here. Adding it again must not leave two entries, or one
        // could outlive the listener and the count of 2 below would be wrong.
        registry.Add(&front);  // now second, front
        first.Register();      // second, front, first
    }  // front leaves the registry as it goes
    EXPECT_EQ(registry.Count(), 2u);
    second.Unregister();
    // Once second is gone, first is the sole entry left. It was removed and registered again, so
    // this also shows that a removed listener can come back.
    EXPECT_TRUE(registry.Dispatch(MouseEvent(kMouseDown, Point(1, 2), kLeftDown)));
    EXPECT_EQ(first.received.size(), 1u);
    EXPECT_TRUE(second.received.empty());
}

TEST(EventTest, CloneKeepsTheKindAndEveryField) {
    struct Client final : ClockClient {
        void TimerExpired(const TimerNotice&) override {}
    } client;
    const MouseEvent mouse(kMouseDown, Point(-3, 640), kRightDoubleClick);
    const KeyEvent key(kKeyUp, kKeyDownArrow, 1);
    const IntEvent redraw(kMovieRedraw, -42);
    // 65535 is the largest 16-bit value; kept in a signed 16-bit field it would come back as -1.
    const TimerEvent timer(Time(2.5), 65535);
    const TimerNotice notice(&client, 0xbeeffeed);

    // Cloning through the base reference relies on the virtual override. A clone that copied just
    // the Event part would make the dynamic_cast answer null, and the ASSERT stops the test before
    // the pointer is used.
    const std::unique_ptr<Event> m = static_cast<const Event&>(mouse).Clone();
    const auto* mc = dynamic_cast<const MouseEvent*>(m.get());
    ASSERT_NE(mc, nullptr);
    // The expected types and subtypes are written as plain numbers, so renumbering a constant
    // fails here even if the code stays consistent with itself.
    EXPECT_EQ(mc->Type(), 2u);
    EXPECT_EQ(mc->Subtype(), 6u);
    EXPECT_EQ(mc->GetPoint(), Point(-3, 640));
    EXPECT_EQ(mc->ButtonCode(), 8);

    const std::unique_ptr<Event> k = static_cast<const Event&>(key).Clone();
    const auto* kc = dynamic_cast<const KeyEvent*>(k.get());
    ASSERT_NE(kc, nullptr);
    EXPECT_EQ(kc->Type(), 4u);
    EXPECT_EQ(kc->Subtype(), 14u);
    EXPECT_EQ(kc->KeyCode(), 259);
    EXPECT_EQ(kc->RepeatFlag(), 1);

    const std::unique_ptr<Event> r = static_cast<const Event&>(redraw).Clone();
    const auto* rc = dynamic_cast<const IntEvent*>(r.get());
    ASSERT_NE(rc, nullptr);
    EXPECT_EQ(rc->Type(), 8u);
    EXPECT_EQ(rc->Subtype(), 3u);
    EXPECT_EQ(rc->Value(), -42);

    const std::unique_ptr<Event> t = static_cast<const Event&>(timer).Clone();
    const auto* tc = dynamic_cast<const TimerEvent*>(t.get());
    ASSERT_NE(tc, nullptr);
    EXPECT_EQ(tc->Type(), 16u);
    EXPECT_EQ(tc->Subtype(), 4u);
    EXPECT_EQ(tc->Due(), Time(2.5));
    EXPECT_EQ(tc->TimerId(), 65535);

    const std::unique_ptr<Event> n = static_cast<const Event&>(notice).Clone();
    const auto* nc = dynamic_cast<const TimerNotice*>(n.get());
    ASSERT_NE(nc, nullptr);
    EXPECT_EQ(nc->Type(), 32u);
    EXPECT_EQ(nc->Subtype(), 5u);
    EXPECT_EQ(nc->Client(), &client);
    EXPECT_EQ(nc->Word(), 0xbeeffeedu);
}

TEST(PostMouseEventTest, PostsToTheLoopOnlyWhenOneExists) {
    // This call has to stay above the declaration of loop, because it covers the case where no
    // EventLoop has been built yet.
    PostMouseEvent(kMouseMove, Point(1, 1), kNoButton);  // no loop: nothing happens

    ListenerRegistry registry;
    RecordingListener mouse(kMouseEventType);
    mouse.Register();
    EventLoop loop;
    PostMouseEvent(kMouseDown, Point(10, 20), kLeftDoubleClick);
    EXPECT_EQ(loop.PostedCount(), 1u);
    // Posting just queues the event. The listener receives it during this call, so received is
    // checked afterwards.
    loop.DispatchEvents();
    ASSERT_EQ(mouse.received.size(), 1u);
    // A dynamic_cast to a reference throws std::bad_cast on the wrong type, which fails the test
    // without a null check.
    const auto& event = dynamic_cast<const MouseEvent&>(*mouse.received[0]);
    EXPECT_EQ(event.Subtype(), kMouseDown);
    EXPECT_EQ(event.GetPoint(), Point(10, 20));
    EXPECT_EQ(event.ButtonCode(), kLeftDoubleClick);
}

}  // namespace
}  // namespace vardo
