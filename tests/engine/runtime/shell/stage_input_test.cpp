/*
 * Drives StageInput with button, pointer, text and key calls and compares the events it posts with
 * exact lists. The fixture's event loop delivers them to a recording listener; Take() runs the
 * loop, flattens the record and empties it, so a comparison covers only what came since the one
 * before. Pointer positions gather apart in points_ and stay there for the whole test. The held
 * keys are read through a free function, which answers for the newest StageInput and not for one
 * chosen by the caller.
 */
#include "engine/runtime/shell/stage_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime/events/event_loop.h"
#include "engine/runtime/events/events.h"
#include "engine/runtime/shell/stage_pointer_control.h"
#include "engine/runtime/core/string_resources.h"
#include "platform/headless_stage_screen.h"
#include "tests/support/recording_listener.h"

namespace vardo {
namespace {

// One posted event as (subtype, code, flag): the button code and 0 for mouse
// events, the key code and the repeat flag for keys; points go apart.
struct Posted {
    uint32_t subtype;
    int32_t code;
    int32_t flag;
    bool operator==(const Posted&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Posted& p) {
    return out << "{" << p.subtype << ", " << p.code << ", " << p.flag << "}";
}

class StageInputTest : public ::testing::Test {
protected:
    // The body runs once all members are built, so the loop and the registry exist when the
    // listener registers.
    StageInputTest() { listener_.Register(); }

    // What the input posted since the last call.
    std::vector<Posted> Take() {
        // The loop must run first, so that what was posted has reached the listener before its
        // record is read.
        loop_.DispatchEvents();
        std::vector<Posted> out;
        for (const auto& event : listener_.received) {
            if (event->Type() == kMouseEventType) {
                const auto& mouse = static_cast<const MouseEvent&>(*event);
                out.push_back({mouse.Subtype(), mouse.ButtonCode(), 0});
                // Positions build up across calls, one for each mouse event taken, so points_[2]
                // belongs to the third mouse event of the test.
                points_.push_back(mouse.GetPoint());
            } else {
                // The listener's mask names only mouse and key events, so what is not a mouse
                // event is cast as a key event with no further test.
                const auto& key = static_cast<const KeyEvent&>(*event);
                out.push_back({key.Subtype(), key.KeyCode(), key.RepeatFlag()});
            }
        }
        listener_.received.clear();
        return out;
    }

    static StageKey Letter(char upper, bool control = false) {
        StageKey key;
        key.character = static_cast<uint8_t>(upper);
        key.control = control;
        return key;
    }
    static StageKey Arrow(uint16_t code, bool repeat) {
        StageKey key;
        key.arrow = code;
        key.repeat = repeat;
        return key;
    }

    // The loop and the registry stand before the listener so that they are built before it and
    // destroyed after it.
    EventLoop loop_;
    ListenerRegistry registry_;
    test_support::RecordingListener listener_{kMouseEventType | kKeyEventType};
    int about_boxes_ = 0;
    StageInput input_{[this] { ++about_boxes_; }};
    std::vector<Point> points_;
};

TEST(TitleCharacterCodeTest, TypedCharactersTakeTheTitlesCodes) {
    struct Case {
        int typed;
        int title;
    };
    // The left code is a Windows-1252 byte and the right one the title's code: 233 must give 142,
    // while 128 and 215 come back unchanged.
    const Case cases[] = {
        {233, 142},  // e acute
        {238, 148},  // i circumflex
        {132, 227}, {140, 206}, {159, 217}, {161, 193}, {196, 128}, {223, 167}, {255, 216},
        {128, 128},  // not in the table: the code stays
        {65, 65},    {127, 127}, {215, 215},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TitleCharacterCode(static_cast<uint8_t>(c.typed)), c.title) << c.typed;
    }
}

// The press count picks the code: an odd count posts a press and an even one a double click, both
// with subtype 6, and a release posts subtype 7. Left uses codes 1, 2 and 3 for press, double
// click and release, middle 4 to 6 and right 7 to 9. So a third left press posts 1 again, and a
// right press with count 4 posts 8.
TEST_F(StageInputTest, ButtonsPostDownAndUpWithEverySecondPressADoubleClick) {
    const Point at(10, 20);
    input_.ButtonPressed(StageMouseButton::kLeft, 1, at);
    input_.ButtonReleased(StageMouseButton::kLeft, at);
    input_.ButtonPressed(StageMouseButton::kLeft, 2, at);
    input_.ButtonReleased(StageMouseButton::kLeft, at);
    input_.ButtonPressed(StageMouseButton::kLeft, 3, at);  // a new pair begins
    input_.ButtonPressed(StageMouseButton::kMiddle, 1, at);
    input_.ButtonPressed(StageMouseButton::kMiddle, 2, at);
    input_.ButtonReleased(StageMouseButton::kMiddle, at);
    input_.ButtonPressed(StageMouseButton::kRight, 1, at);
    input_.ButtonPressed(StageMouseButton::kRight, 4, at);
    input_.ButtonReleased(StageMouseButton::kRight, at);
    EXPECT_EQ(Take(), (std::vector<Posted>{{6, 1, 0}, {7, 3, 0}, {6, 2, 0}, {7, 3, 0}, {6, 1, 0},
                                           {6, 4, 0}, {6, 5, 0}, {7, 6, 0}, {6, 7, 0}, {6, 8, 0}, {7, 9, 0}}));
    EXPECT_EQ(points_.front(), at);
}

// The stage covers x 0 to 639 and y 0 to 479, so x = 640 is the first column outside. Crossing out
// posts one event of subtype 12, and further moves outside post nothing until the pointer returns.
// Leaving the window counts as leaving the stage, and a second notice of it is silent.
TEST_F(StageInputTest, MovesAreNotRepeatedAndLeavingTheStagePostsOnce) {
    input_.PointerMoved(Point(0, 0));
    input_.PointerMoved(Point(0, 0));      // no move
    input_.PointerMoved(Point(639, 479));
    input_.PointerMoved(Point(640, 100));  // off the stage
    input_.PointerMoved(Point(700, 100));
    input_.PointerMoved(Point(-1, -5));
    input_.PointerMoved(Point(5, 5));      // back
    input_.PointerLeftWindow();
    input_.PointerLeftWindow();
    // The position equals the last one, yet a move is posted because the pointer had been away.
    input_.PointerMoved(Point(5, 5));      // back where it left
    EXPECT_EQ(Take(), (std::vector<Posted>{{8, 0, 0}, {8, 0, 0}, {12, 0, 0}, {8, 0, 0}, {12, 0, 0}, {8, 0, 0}}));
    // The event for crossing the edge carries the outside position that caused it.
    EXPECT_EQ(points_[2], Point(640, 100));
    // Leaving the window brings no position, so its event carries the last one known.
    EXPECT_EQ(points_[4], Point(5, 5));
    EXPECT_EQ(input_.LastPointerPosition(), Point(5, 5));
}

TEST_F(StageInputTest, TypedTextIsConvertedToTheTitlesCharacters) {
    // The text arrives as UTF-8 and is converted twice: C3 A9 is e acute, Windows-1252 code 233,
    // which is posted as 142.
    input_.TextTyped("a\xC3\xA9\xC3\xAE", false);  // a, e acute, i circumflex
    // The second argument is the repeat flag and comes out as the 1 in {13, 128, 1}.
    input_.TextTyped("\xE2\x82\xAC", true);          // the euro sign: Windows-1252 128, kept
    input_.TextTyped("\xE4\xB8\xAD\x01", false);     // no Windows-1252 character; a control character
    // A lead byte without its continuation byte is dropped and posts nothing.
    input_.TextTyped("\xC3", false);                 // cut short
    EXPECT_EQ(Take(), (std::vector<Posted>{{13, 'a', 0}, {13, 142, 0}, {13, 148, 0}, {13, 128, 1}}));
}

// A press posts only what does not arrive as text. With control held, a letter posts its place in
// the alphabet, so A gives 1 and Z gives 26, while a digit posts nothing. The characters 8, 9, 13
// and 27 are posted as they are, and the arrows take codes above the byte range, such as 256 for
// left and 259 for down, together with their repeat flag.
TEST_F(StageInputTest, KeyPressesMakeTheControlCharactersAndTheArrows) {
    input_.KeyPressed(Letter('A'));  // its character comes as text
    input_.KeyPressed(Letter('A', true));
    input_.KeyPressed(Letter('Z', true));
    input_.KeyPressed(Letter('1', true));  // no control character
    for (const uint8_t character : {8, 9, 13, 27}) input_.KeyPressed(Letter(static_cast<char>(character)));
    input_.KeyPressed(Arrow(kKeyLeftArrow, false));
    input_.KeyPressed(Arrow(kKeyLeftArrow, true));
    input_.KeyPressed(Arrow(kKeyDownArrow, true));
    input_.KeyReleased(Arrow(kKeyLeftArrow, false));
    input_.KeyReleased(Letter('A'));  // 'a' released: the key's character, 65
    // A release ignores control: it posts 65, although the press with control posted 1.
    input_.KeyReleased(Letter('A', true));
    input_.KeyReleased(StageKey{});  // a key that stands for no character
    EXPECT_EQ(Take(), (std::vector<Posted>{{13, 1, 0},
                                           {13, 26, 0},
                                           {13, 8, 0},
                                           {13, 9, 0},
                                           {13, 13, 0},
                                           {13, 27, 0},
                                           {13, 256, 0},
                                           {13, 256, 1},
                                           {13, 259, 1},
                                           {14, 256, 0},
                                           {14, 65, 0},
                                           {14, 65, 0}}));
}

TEST_F(StageInputTest, ControlVOpensTheAboutBoxWhenTheTitleOffersIt) {
    // V is the 22nd letter, so the press posts 22 as well as calling the about box callback.
    input_.KeyPressed(Letter('V', true));
    EXPECT_EQ(Take(), (std::vector<Posted>{{13, 22, 0}}));
    EXPECT_EQ(about_boxes_, 1);

    // String 35 set to "no" withdraws the offer: the character is still posted, but the count of
    // boxes stays at 1.
    const platform::StringTable not_offered{{35, "no"}};
    ScopedStringResources strings(not_offered);
    input_.KeyPressed(Letter('V', true));
    EXPECT_EQ(Take(), (std::vector<Posted>{{13, 22, 0}}));
    EXPECT_EQ(about_boxes_, 1);
}

TEST_F(StageInputTest, NothingIsPostedWhileMinimised) {
    input_.SetMinimised(true);
    input_.ButtonPressed(StageMouseButton::kLeft, 1, Point(1, 1));
    input_.PointerMoved(Point(2, 2));
    input_.PointerLeftWindow();
    input_.TextTyped("x", false);
    input_.KeyPressed(Arrow(kKeyUpArrow, false));
    input_.KeyReleased(Letter('X'));
    input_.KeyPressed(Letter('V', true));
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(about_boxes_, 0);
    input_.SetMinimised(false);
    // This is the same point as the move ignored above. It still posts, which shows that a move
    // made while minimised is not remembered as the last position.
    input_.PointerMoved(Point(2, 2));
    EXPECT_EQ(Take(), (std::vector<Posted>{{8, 0, 0}}));
}

TEST_F(StageInputTest, ThePointerInterfaceReadsMovesAndAnnouncesThePointer) {
    platform::HeadlessStageScreen screen;
    StagePointerControl pointer(screen, input_);
    // Building the control makes it the current PointerControl.
    ASSERT_EQ(PointerControl::Instance(), &pointer);
    screen.SetPointerPosition({700, 12});
    // The position is read from the screen and is not clamped, so 700 comes back although it lies
    // beyond the stage.
    EXPECT_EQ(pointer.GetPointerPosition(), Point(700, 12));
    pointer.SetPointerPosition(Point(3, 4));
    EXPECT_EQ(screen.PointerPosition(), (platform::StagePoint{3, 4}));
    EXPECT_EQ(screen.PointerMoves(), 1);

    input_.PointerMoved(Point(30, 40));
    // The event carries the last position the input was told of, (30, 40), and not the (3, 4) that
    // the screen holds.
    pointer.PostPointerBack();
    EXPECT_EQ(Take(), (std::vector<Posted>{{8, 0, 0}, {11, 0, 0}}));
    EXPECT_EQ(points_.back(), Point(30, 40));
}

}  // namespace
}  // namespace vardo

namespace vardo {
namespace {

// The held keys answer what was pressed and not yet let go, in virtual-key
// codes, beside the events the same presses post.
TEST_F(StageInputTest, TheHeldKeysFollowThePressesAndTheReleases) {
    // In virtual-key codes 37 is the left arrow and 39 the right one, and a letter uses its
    // upper-case ASCII code, so W is 87.
    EXPECT_FALSE(IsVirtualKeyHeld(37));
    input_.KeyPressed(Arrow(kKeyLeftArrow, false));
    input_.KeyPressed(Letter('W'));
    EXPECT_TRUE(IsVirtualKeyHeld(37));
    EXPECT_TRUE(IsVirtualKeyHeld(87));
    EXPECT_FALSE(IsVirtualKeyHeld(39));
    input_.KeyReleased(Arrow(kKeyLeftArrow, false));
    EXPECT_FALSE(IsVirtualKeyHeld(37));
    EXPECT_TRUE(IsVirtualKeyHeld(87));
    // W is held without having posted anything, since its character would come as text; only the
    // arrow's press and release appear.
    EXPECT_EQ(Take(), (std::vector<Posted>{{13, 256, 0}, {14, 256, 0}}));

    // Minimised, a press holds nothing, and a release still lets go.
    input_.SetMinimised(true);
    input_.KeyPressed(Letter('S'));
    // W was pressed before minimising. If its release were ignored like the press of S, the key
    // would stay held for good.
    input_.KeyReleased(Letter('W'));
    EXPECT_FALSE(IsVirtualKeyHeld(83));
    EXPECT_FALSE(IsVirtualKeyHeld(87));
    // Codes that can belong to no key, whether zero, negative or far too large, answer false.
    EXPECT_FALSE(IsVirtualKeyHeld(0));
    EXPECT_FALSE(IsVirtualKeyHeld(-3));
    EXPECT_FALSE(IsVirtualKeyHeld(4000));
}

TEST_F(StageInputTest, TheHeldKeysAreTheNewestInputsWhileItLives) {
    input_.KeyPressed(Letter('A'));
    {
        // The newer input takes over the answers and starts with no key held, so the A held in the
        // older one is no longer seen.
        StageInput window;
        EXPECT_FALSE(IsVirtualKeyHeld(65));
        window.KeyPressed(Letter('D'));
        EXPECT_TRUE(IsVirtualKeyHeld(68));
    }
    EXPECT_FALSE(IsVirtualKeyHeld(68));
    // The older input does not take over again, though it still lives and its A was never
    // released.
    EXPECT_FALSE(IsVirtualKeyHeld(65)) << "no input answers once the newest has gone";
}

}  // namespace
}  // namespace vardo
