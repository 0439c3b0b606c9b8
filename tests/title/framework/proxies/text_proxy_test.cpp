/*
 * Checks TextProxy against two kinds of actor. The recording actors text_rec and fnt_rec log the
 * method numbers and arguments a proxy sends and give back prepared answers, while the engine
 * actors text_a and fnt_a really hold text, font, caret and key map, so their state is read back
 * after a call. Proxies find their actor by name, so the fixture sets the actors up first. Hooks,
 * owner and recording actors write to the one log in host_, which is how the tests see the order
 * in which an event is passed on.
 */
#include "title/framework/proxies/text_proxy.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/actors/text/font_actor.h"
#include "engine/actors/text/text_actor.h"
#include "engine/runtime/events/events.h"
#include "tests/support/deliver_chunk.h"
#include "tests/support/picture_builder.h"
#include "tests/support/proxy_call_table.h"
#include "tests/support/title_test_host.h"

namespace vardo {
namespace {

using test_support::EventText;
using test_support::Lines;
using test_support::RecordingTarget;
using test_support::TitleTestHost;

constexpr uint16_t kScreen = 30;
constexpr ByteOrder kOrder = ByteOrder::LittleEndian;
// The font's glyphs are 6 pixels wide with a spacing of 1, 14 rows high.
constexpr int32_t kAdvance = 7;
// The six characters of "abcdef" take 6 * 7 = 42 of the 200 pixels of width, so they fit on one
// row.
const Rect kTextBox(10, 20, 200, 40);

// A proxy whose text hooks log what they are given and take what they are told.
class HookedText final : public TextProxy {
public:
    HookedText(TitleTestHost& host, std::string_view name, EventTarget* owner)
        : TextProxy(name, owner, nullptr), host_(host) {}

    bool OnKeyRefused() override { return Hook("refused"); }
    bool OnTextMouseDown(int32_t argument) override { return Hook("text down " + std::to_string(argument)); }
    // The base implementation still runs, but its answer is dropped; `takes` alone decides whether
    // the event ends here.
    bool OnTextMouseUp(int32_t argument) override {
        TextProxy::OnTextMouseUp(argument);
        return Hook("text up " + std::to_string(argument));
    }
    // Answers false so that the release goes on to the owner, which lets one log show text hook,
    // proxy hook and owner in turn.
    bool OnMouseUp(uint16_t, uint16_t, int32_t argument) override {
        host_.Note("proxy up " + std::to_string(argument));
        return false;
    }

    // What the text hooks answer. True ends the event at the hook, so neither the proxy hook nor
    // the owner hears of it.
    bool takes = false;

private:
    bool Hook(const std::string& what) {
        host_.Note(what);
        return takes;
    }
    // Held by reference, so the host has to outlive the proxy.
    TitleTestHost& host_;
};

class TextProxyTest : public ::testing::Test {
protected:
    TextProxyTest() {
        host_.DeclareScreen(kScreen, "scr_8xp1");
        host_.AddActor("text_rec", kScreen);
        host_.AddActor("fnt_rec", kScreen);
        // The factories have to be registered before AddEngineActor is called with their type ids.
        // They are also what makes the static_casts of its result below valid, as they build
        // exactly these types.
        host_.AddEngineClass(TextActor::kTypeId, [](uint16_t id, LoadedContext* context) {
            return std::make_unique<TextActor>(id, context);
        });
        host_.AddEngineClass(FontActor::kTypeId, [](uint16_t id, LoadedContext* context) {
            return std::make_unique<FontActor>(id, context);
        });
        font_ = &static_cast<FontActor&>(host_.AddEngineActor("fnt_a", kScreen, FontActor::kTypeId));
        // Only 'a' to 'z' get a glyph, so a text has to keep to lower-case letters for kAdvance to
        // give its columns.
        for (int16_t code = 'a'; code <= 'z'; ++code) {
            const PixelGrid grid(6, 14, 30);
            // A fatal gtest assertion can't be used in a constructor, so a refused glyph is
            // reported here and the set-up goes on.
            EXPECT_TRUE(test_support::DeliverChunk(*font_, GlyphChunkBody(kOrder, code, 1, 10, 7, grid), kOrder));
        }
        font_->Activate();
        text_ = &static_cast<TextActor&>(host_.AddEngineActor("text_a", kScreen, TextActor::kTypeId));
    }

    // The engine text in the font, "abcdef" in its box.
    void SetUpText(TextProxy& proxy) {
        // This link lives only until the function returns. The check at the end therefore asks the
        // text actor for the font actor itself.
        ActorLink font("fnt_a", nullptr);
        proxy.SetRect(kTextBox.x, kTextBox.y, kTextBox.width, kTextBox.height);
        proxy.SetFont(&font);
        proxy.SetText("abcdef");
        // A fatal assertion in a helper leaves just the helper. The calling test goes on after a
        // failure here, so read this failure first.
        ASSERT_EQ(text_->Font(), font_);
    }

    // A release over the text: the router gives it to the actor, then to the title.
    void ReleaseAt(Point point) {
        // The order matters: the title's event carries only an argument, not a point, so the actor
        // must have taken in the point before the proxy asks what lies under it.
        text_->OnMouseUp(MouseEvent(kMouseUp, point, kLeftUp));
        host_.Mouse(kMouseUp, text_, kLeftUp, point);
    }

    TitleTestHost host_;
    RecordingTarget owner_{host_, "owner"};
    // Both are handed out by host_ as references and not owned here.
    FontActor* font_ = nullptr;
    TextActor* text_ = nullptr;
};

// Each row gives a name, the call, the method number and argument text it should send, the answer
// the actor gives, and the number the call should return. Calls without a result use the comma
// operator to return 0.0, so that all rows have the same shape.
TEST_F(TextProxyTest, EveryOperationSendsItsMethodAndReadsItsAnswer) {
    TextProxy proxy("text_rec", &owner_, nullptr);
    // The fixture adds no actor of this name, so this proxy has nothing to send to.
    TextProxy unbound("text_none", &owner_, nullptr);
    ActorLink font("fnt_rec", nullptr);
    // The actor id is known only at run time, so the expected argument text is put together from
    // it.
    const std::string font_id = std::to_string(font.GetActorId());
    using Case = test_support::ProxyCall<TextProxy>;
    const auto f = [](double v) { return ScriptValue::OfFloat(v); };
    const auto b = [](int32_t v) { return ScriptValue::OfBool(v); };
    const ScriptValue none;
    // The rows fix the conversions too. An answer of 2.5 is read as 2, and 0x161 as its low byte
    // 0x61, 'a'. A character above 127 goes out unsigned: '\xC9' as 201 and '\xE9' as 233. A flag
    // counts only when answered as a bool, so float 1 reads as 0. SetCharacterRange shares method
    // 343 with the mapped form and sends 0 as its third argument. Method 0 with an empty argument
    // text marks the calls that send nothing.
    const Case cases[] = {
        {"SetFont", [&](TextProxy& p) { return p.SetFont(&font), 0.0; }, 289, "(aid " + font_id + ")", none, 0},
        {"SetTextAndFont", [&](TextProxy& p) { return p.SetTextAndFont("\\q", &font), 0.0; },
         441, "(str \\q, aid " + font_id + ")", none, 0},
        {"GetText", [](TextProxy& p) { return static_cast<double>(p.GetText() == "Ann"); }, 290, "(float 0)",
         ScriptValue::OfString(String("Ann")), 1},
        {"SetText", [](TextProxy& p) { return p.SetText("Bo"), 0.0; }, 291, "(str Bo)", none, 0},
        {"GetTextLength", [](TextProxy& p) { return double(p.GetTextLength()); }, 290, "(float 1)", f(3), 3},
        {"GetTextValue2", [](TextProxy& p) { return double(p.GetTextValue2()); }, 290, "(float 2)", f(2.5), 2},
        {"GetSetting602", [](TextProxy& p) { return double(p.GetSetting602()); }, 292, "()", f(16), 16},
        {"SetSetting602", [](TextProxy& p) { return p.SetSetting602(12), 0.0; }, 293, "(float 12)", none, 0},
        {"GetValue294", [](TextProxy& p) { return double(p.GetValue294()); }, 294, "()", f(65), 65},
        {"GetValue295", [](TextProxy& p) { return double(p.GetValue295()); }, 295, "()", f(4), 4},
        {"SetCaret", [](TextProxy& p) { return p.SetCaret(2), 0.0; }, 296, "(float 2)", none, 0},
        {"GetSetting603", [](TextProxy& p) { return double(p.GetSetting603()); }, 331, "()",
         ScriptValue::OfPtok(606), 606},
        {"SetSetting603", [](TextProxy& p) { return p.SetSetting603(605), 0.0; }, 332, "(ptok 605)", none, 0},
        {"GetSetting607", [](TextProxy& p) { return double(p.GetSetting607()); }, 333, "()",
         ScriptValue::OfPtok(609), 609},
        {"SetSetting607", [](TextProxy& p) { return p.SetSetting607(608), 0.0; }, 334, "(ptok 608)", none, 0},
        {"GetFlag611", [](TextProxy& p) { return double(p.GetFlag611()); }, 336, "()", b(1), 1},
        {"SetFlag611", [](TextProxy& p) { return p.SetFlag611(true), 0.0; }, 337, "(bool 1)", none, 0},
        {"GetFlag610", [](TextProxy& p) { return double(p.GetFlag610()); }, 338, "()", b(1), 1},
        {"GetFlag610, float 1", [](TextProxy& p) { return double(p.GetFlag610()); }, 338, "()", f(1), 0},
        {"SetFlag610", [](TextProxy& p) { return p.SetFlag610(false), 0.0; }, 339, "(bool 0)", none, 0},
        {"GetFlag612", [](TextProxy& p) { return double(p.GetFlag612()); }, 340, "()", b(1), 1},
        {"SetFlag612", [](TextProxy& p) { return p.SetFlag612(true), 0.0; }, 341, "(bool 1)", none, 0},
        {"MapCharacter", [](TextProxy& p) { return double(p.MapCharacter('A')); }, 342, "(float 65)", f(0x161), 'a'},
        {"MapCharacter, above 127", [](TextProxy& p) { return double(uint8_t(p.MapCharacter('\xC9'))); },
         342, "(float 201)", f(0xE9), 0xE9},
        {"SetCharacterRangeMapped", [](TextProxy& p) { return p.SetCharacterRangeMapped(65, 70, 97), 0.0; },
         343, "(float 65, float 70, float 97)", none, 0},
        {"SetCharacterRange", [](TextProxy& p) { return p.SetCharacterRange('0', '9'), 0.0; },
         343, "(float 48, float 57, float 0)", none, 0},
        {"IsCharacterAccepted", [](TextProxy& p) { return double(p.IsCharacterAccepted('x')); }, 344, "(float 120)",
         b(1), 1},
        {"SetCharacterAccepted", [](TextProxy& p) { return p.SetCharacterAccepted('\xE9', false), 0.0; },
         345, "(float 233, bool 0)", none, 0},
        {"GetFontProxy, no font", [](TextProxy& p) { return double(p.GetFontProxy() != nullptr); }, 288, "()", none, 0},
        {"GetDirectFlag of no text actor", [](TextProxy& p) { return double(p.GetDirectFlag()); }, 0, "", none, 0},
        {"SetDirectFlag of no text actor", [](TextProxy& p) { return p.SetDirectFlag(1), 0.0; }, 0, "", none, 0},
    };
    test_support::CheckProxyCalls<TextProxy>(host_, proxy, unbound, "text_rec", cases);
    // Caret-on-click is on from the start, and none of the calls above changes it.
    EXPECT_EQ(proxy.GetCaretOnClick(), 1);
}

TEST_F(TextProxyTest, WithoutAFontProxyNothingIsSentNotEvenTheText) {
    TextProxy proxy("text_rec", &owner_, nullptr);
    proxy.SetFont(nullptr);
    proxy.SetTextAndFont("Ann", nullptr);
    // text_rec records what it is sent, so even a lone text call would show here.
    EXPECT_TRUE(host_.Log().empty());
}

TEST_F(TextProxyTest, TheFontProxyIsTheOneBoundToTheTextsFont) {
    TextProxy proxy("text_a", &owner_, nullptr);
    SetUpText(proxy);
    EXPECT_EQ(proxy.GetFontProxy(), nullptr) << "the font has no proxy";
    // The proxy is made after SetFont, yet the next call finds it: the font's proxy is looked up
    // at the time of asking and not kept from when the font was set.
    ActorProxy font("fnt_a", nullptr);
    EXPECT_EQ(proxy.GetFontProxy(), &font);
}

TEST_F(TextProxyTest, WithCaretOnClickAReleasePutsTheCaretAtTheCharacterUnderTheLastMousePoint) {
    TextProxy proxy("text_a", &owner_, nullptr);
    SetUpText(proxy);
    for (int32_t column = 0; column < 6; ++column) {
        // Three pixels into each 7-pixel column: column 2 gives x = 10 + 14 + 3 = 27.
        const Point point(kTextBox.x + column * kAdvance + 3, kTextBox.y + 5);
        const int32_t under = text_->CharIndexAt(point);
        SCOPED_TRACE(under);
        // Puts the caret behind the last character first, so that its place after the release is
        // the release's doing and not left from the round before.
        proxy.SetCaret(6);
        host_.ClearLog();
        ReleaseAt(point);
        EXPECT_EQ(text_->Caret(), under);
        EXPECT_EQ(host_.Log(), (Lines{"owner <- 22 from text_a (3)"})) << "the event goes on";
    }
    // Not the start whatever was clicked: the columns give the characters in turn.
    EXPECT_EQ(text_->CharIndexAt(Point(kTextBox.x + 5 * kAdvance + 3, kTextBox.y + 5)) -
                  text_->CharIndexAt(Point(kTextBox.x + 2 * kAdvance + 3, kTextBox.y + 5)),
              3);
}

TEST_F(TextProxyTest, WithCaretOnClickClearTheCaretStaysAndTheEventStillReachesTheOwner) {
    TextProxy proxy("text_a", &owner_, nullptr);
    SetUpText(proxy);
    proxy.SetCaretOnClick(0);
    proxy.SetCaret(2);
    // This is x = 39, in the fifth column, well away from the caret at 2.
    ReleaseAt(Point(kTextBox.x + 4 * kAdvance + 1, kTextBox.y + 5));
    EXPECT_EQ(text_->Caret(), 2);
    // The log was not cleared before, so this also shows that setting up the engine text leaves no
    // lines in it.
    EXPECT_EQ(host_.Log(), (Lines{"owner <- 22 from text_a (3)"}));
}

TEST_F(TextProxyTest, TextHooksComeFirstThenTheProxyHooksThenTheOwner) {
    HookedText proxy(host_, "text_rec", &owner_);
    // text_rec logs what it is sent, so caret handling on the release could add lines to the
    // expected ones.
    proxy.SetCaretOnClick(0);
    // An entering mouse has no text hook, so its two lists are the same. The refused key arrives
    // as its character code, 'q' being 113.
    const struct {
        TitleEvent event;
        int32_t argument;
        Lines passed;  // the hook answers false
        Lines taken;   // it answers true
    } cases[] = {
        {TitleEvent::kMouseDown, 1, {"text down 1", "owner <- 21 from text_rec (1)"}, {"text down 1"}},
        {TitleEvent::kMouseUp, 3, {"text up 3", "proxy up 3", "owner <- 22 from text_rec (3)"}, {"text up 3"}},
        {TitleEvent::kTextKeyRefused, 'q', {"refused", "owner <- 33 from text_rec (113)"}, {"refused"}},
        {TitleEvent::kMouseEnter, 0, {"owner <- 23 from text_rec (0)"}, {"owner <- 23 from text_rec (0)"}},
    };
    for (const bool takes : {false, true}) {
        proxy.takes = takes;
        for (const auto& c : cases) {
            SCOPED_TRACE(EventText(c.event, nullptr, c.argument) + (takes ? ", taken" : ""));
            host_.ClearLog();
            const Lines& expected = takes ? c.taken : c.passed;
            // The event counts as handled when a hook took it, which shows as a single line that
            // is not the owner's. A taken press leaves "text down 1" and gives true; an entering
            // mouse leaves just the owner's line and gives false.
            EXPECT_EQ(proxy.HandleEvent(c.event, &proxy.Record(), c.argument), takes && expected.size() == 1 &&
                                                                                   expected[0].find("owner") != 0);
            EXPECT_EQ(host_.Log(), expected);
        }
    }
}

TEST_F(TextProxyTest, CharactersAboveOneHundredAndTwentySevenAndRangesReachTheKeyMapAsThemselves) {
    TextProxy proxy("text_a", &owner_, nullptr);
    SetUpText(proxy);
    // Where char is signed, '\xE9' is -23; the key map has to be reached with 233 for this and the
    // next two checks to hold.
    proxy.SetCharacterAccepted('\xE9', true);
    EXPECT_TRUE(proxy.IsCharacterAccepted('\xE9'));
    EXPECT_EQ(proxy.MapCharacter('\xE9'), '\xE9');
    proxy.SetCharacterRange('0', '9');
    for (char digit = '0'; digit <= '9'; ++digit) {
        EXPECT_TRUE(proxy.IsCharacterAccepted(digit)) << digit;
        EXPECT_EQ(proxy.MapCharacter(digit), digit);
    }
    // The characters map by their distance from the start of the range: 'B' is one after 'A', so
    // it becomes 'a' + 1.
    proxy.SetCharacterRangeMapped('A', 'C', 'a');
    EXPECT_EQ(proxy.MapCharacter('B'), 'b');
}

TEST_F(TextProxyTest, TheDirectFlagIsTheTextActorsOwn) {
    TextProxy proxy("text_a", &owner_, nullptr);
    SetUpText(proxy);
    EXPECT_FALSE(proxy.GetDirectFlag());
    proxy.SetDirectFlag(1);
    // Read from the actor directly, which shows that the proxy keeps no copy of its own. This
    // needs the engine actor, since a proxy on a recording actor has no such flag to reach.
    EXPECT_EQ(text_->GetDirectFlag(), 1);
    EXPECT_TRUE(proxy.GetDirectFlag());
}

}  // namespace
}  // namespace vardo
