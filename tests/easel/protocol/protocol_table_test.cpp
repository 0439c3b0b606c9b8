// The easel's entry on the real easel, with small canvases on the easel
// test stage: every call that must do nothing, in one table (a short call,
// an unknown class or operation, no manager, a failed argument check, an
// id that names no canvas with a picture, a canvas of another size than
// the drawing, each document gate, the codes and values out of range); the
// drawing's opening with its optional arguments; the tool change with 16;
// the colour's low byte; the getters' results; and one manager for two
// starts.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "easel/document/easel_document.h"
#include "easel/manager/easel_manager.h"
#include "easel/selection/selection_tool.h"
#include "easel/surface/easel_settings.h"
#include "engine/runtime/script/collection.h"
#include "tests/easel/easel_test_stage.h"
#include "tests/support/geometry_printers.h"

namespace vardo {
namespace {

using test_support::PixelsOf;
using test_support::StageCanvas;

// The row checks further down use the width 32 and guide row 20 as plain numbers, so they depend
// on this size.
constexpr Size kDrawingSize(32, 24);
constexpr uint16_t kUnknownId = 150;
// A result no operation gives, to tell one that was left alone.
const char* const kUntouched = "untouched";

// Every call is judged by comparison: Prepare brings the easel to a known state, Now takes a
// snapshot, the call runs, and a second snapshot must be equal or, for calls that fit, different.
// The fixture boots the stage but starts no manager, so a test has to call Prepare before it uses
// one.
class ProtocolTableTest : public test_support::EaselTestStage {
protected:
    ProtocolTableTest() {
        // One canvas is smaller than the drawing and one larger, to try a wrong size from both
        // sides. The unpainted one has exactly the drawing's size, so its missing picture is the
        // one thing that can rule it out.
        BootStage({{"cvs_draw", Rect(Point(10, 10), kDrawingSize)},
                   {"cvs_small", Rect(60, 10, 20, 16)},
                   {"cvs_large", Rect(100, 10, 48, 36)},
                   {"cvs_unpainted", Rect(200, 10, 32, 24), true, false}});
    }

    // The states build on each other: each later one has all that the earlier ones have, and the
    // selection adds a marquee to a drawing with a square on it.
    enum class Gate { kNoManager, kNoDrawing, kDrawing, kSelection };

    // The easel as the gate has it: a drawing on "cvs_draw" with the square
    // current, so that a mouse event that reached it would draw; or with a
    // marquee of the selection tool, copied into "cvs_large", so that the
    // selection's operations would change it.
    void Prepare(Gate gate) {
        // The old manager has to go first, because starting a second time keeps the manager there
        // is, along with its drawing and tool.
        DestroyEaselManager();
        // The settings are reached without the manager and are reset on their own, so a colour or
        // texture set by one case does not reach the next.
        CurrentEaselSettings() = EaselSettings{};
        if (gate != Gate::kNoManager) CallEasel({Number(1), Number(1)});
        if (gate == Gate::kDrawing || gate == Gate::kSelection) {
            const ScriptValue draw = CanvasValue("cvs_draw");
            CallEasel({Number(2), Number(1), draw, Number(255), Number(254), Number(0)});
            // Tool 3 is the square. The press and release that follow draw one from (8, 8) to (14,
            // 12), which gives the later operations something other than plain background to
            // change.
            CallEasel({Number(3), Number(23), draw, Number(3)});
            CallEasel({Number(2), Number(4), draw, Number(8), Number(8)});
            CallEasel({Number(2), Number(5), draw, Number(14), Number(12)});
            if (gate == Gate::kSelection) {
                // Tool 14 is the selection tool. Its marquee from (2, 2) to (20, 16) encloses the
                // square, so a flip or a scale that went through would show in the pixels. The
                // copy goes to the larger canvas.
                CallEasel({Number(3), Number(23), draw, Number(14)});
                CallEasel({Number(2), Number(4), draw, Number(2), Number(2)});
                CallEasel({Number(2), Number(5), draw, Number(20), Number(16)});
                CallEasel({Number(2), Number(15), draw, CanvasValue("cvs_large"), Number(0)});
            }
        }
        // Setting up marks areas too. They are cleared last, so that whatever is dirty afterwards
        // comes from the call under test.
        Root().ClearDirty();
    }

    // What a call may change.
    struct State {
        // The manager and the drawing are held by address, to be compared and not followed later.
        // An address that changed or became null shows that one was replaced or ended.
        const EaselManager* manager = nullptr;
        const EaselDocument* document = nullptr;
        // The -1 stays when there is no manager to ask, and likewise for the face without a
        // drawing, so the snapshot has a definite value at every gate.
        int32_t tool = -1;
        int32_t face = -1;
        int32_t zoom = 0;
        Point origin;
        // These are copies of the pixels, in the order drawing, small, large. Holding the bitmaps
        // themselves would compare a picture with itself.
        std::vector<std::vector<uint8_t>> pictures;
        std::vector<uint8_t> overlay;
        Rect dirty;
        uint8_t colour = 0, background = 0, foreground = 0, glitter_colour = 0;
        bool glitter = false;
        int32_t texture = 0, size_code = 0;
        // The comparison covers every field. A field added here is compared at once, but Now must
        // fill it in too, or both snapshots hold its default and a change goes unseen.
        bool operator==(const State&) const = default;
    };
    State Now() {
        State state;
        // The manager and then its drawing may be null, and each is tested before it is followed.
        // That lets one function take the snapshot at all four gates.
        state.manager = CurrentEaselManager();
        if (state.manager != nullptr) {
            state.tool = state.manager->CurrentToolCode();
            state.document = state.manager->Document();
        }
        if (state.document != nullptr) {
            state.face = state.document->GetFace();
            state.zoom = state.document->Zoom();
            state.origin = state.document->Origin();
            state.overlay = PixelsOf(*state.document->OverlayImage());
        }
        // The unpainted canvas is left out on purpose: it has no picture to read, and following
        // its pointer here would be an error.
        for (const char* name : {"cvs_draw", "cvs_small", "cvs_large"}) {
            state.pictures.push_back(PixelsOf(*Canvas(name).Picture()));
        }
        state.dirty = Root().Dirty().Bounds();
        // Read whether or not there is a manager, so a call refused for want of one is also shown
        // to have left the settings alone.
        const EaselSettings& settings = CurrentEaselSettings();
        state.colour = settings.current_colour;
        state.background = settings.background_colour;
        state.foreground = settings.foreground_colour;
        state.glitter_colour = settings.glitter_colour;
        state.glitter = settings.glitter;
        state.texture = settings.texture_index;
        state.size_code = settings.size_code;
        return state;
    }

    ScriptValue Call(std::vector<ScriptValue> arguments) {
        // No operation answers this string, so getting it back proves that the result was not
        // written, which a 0 or an empty value could not.
        return CallEasel(std::move(arguments), ScriptValue::OfString(String(kUntouched)));
    }
};

TEST_F(ProtocolTableTest, CallsThatDoNotFitLeaveTheEaselAndTheResultAsTheyWere) {
    const ScriptValue draw = CanvasValue("cvs_draw");
    const ScriptValue small = CanvasValue("cvs_small");
    const ScriptValue large = CanvasValue("cvs_large");
    const ScriptValue unpainted = CanvasValue("cvs_unpainted");
    const ScriptValue stage = ScriptValue::OfActorId(kStage);
    const ScriptValue unknown = ScriptValue::OfActorId(kUnknownId);
    using Gate = ProtocolTableTest::Gate;
    struct Case {
        const char* what;
        Gate gate;
        std::vector<ScriptValue> arguments;
    };
    // The point (5, 5) lies within the drawing and within every canvas, so its place is no reason
    // to refuse a call. The rows with (40, 30) use a point inside the larger canvas of 48 x 36 but
    // outside the drawing of 32 x 24.
    const ScriptValue n5 = Number(5);
    // A row holds the state to prepare and the whole call: class, operation, then the operation's
    // arguments. Several rows come close to a call that works. The canvas given as a number, for
    // example, carries the value of a real canvas id and fails on its type alone. A new operation
    // that renders needs a row with a canvas of another size.
    const Case cases[] = {
        // The call form.
        {"no arguments", Gate::kDrawing, {}},
        {"one argument", Gate::kDrawing, {Number(2)}},
        {"class 0", Gate::kDrawing, {Number(0), Number(4), draw, n5, n5}},
        {"class 9", Gate::kDrawing, {Number(9), Number(4), draw, n5, n5}},
        {"class as a string", Gate::kDrawing, {Text("2"), Number(4), draw, n5, n5}},
        {"operation 0", Gate::kDrawing, {Number(2), Number(0), draw, n5, n5}},
        {"operation 79", Gate::kDrawing, {Number(2), Number(79), draw, n5, n5}},
        {"an operation no class answers", Gate::kDrawing, {Number(2), Number(3), draw, n5, n5}},
        {"an operation clip art does not answer", Gate::kDrawing, {Number(5), Number(23), draw, n5}},
        {"an operation ideas do not answer", Gate::kDrawing, {Number(8), Number(36), n5}},
        // No manager.
        {"mouse down, no manager", Gate::kNoManager, {Number(2), Number(4), draw, n5, n5}},
        {"tool, no manager", Gate::kNoManager, {Number(3), Number(24)}},
        {"drawing, no manager", Gate::kNoManager, {Number(2), Number(1), draw, Number(255), Number(254), Number(0)}},
        {"end of the manager, none there", Gate::kNoManager, {Number(1), Number(2)}},
        // The argument checks.
        {"x as a string", Gate::kDrawing, {Number(2), Number(4), draw, Text("5"), n5}},
        {"y missing", Gate::kDrawing, {Number(2), Number(4), draw, n5}},
        {"the canvas as a number", Gate::kDrawing, {Number(2), Number(4), Number(kFirstCanvas), n5, n5}},
        {"colour without its flag", Gate::kDrawing, {Number(3), Number(25), draw, Number(9)}},
        {"banner text as a number", Gate::kDrawing, {Number(2), Number(61), Number(1)}},
        {"texture as a bool", Gate::kDrawing, {Number(3), Number(38), Flag(true)}},
        {"clip art drawn without its factor", Gate::kDrawing, {Number(5), Number(64), draw, n5, n5, Number(0)}},
        {"a stamp drawn into no canvas", Gate::kDrawing, {Number(6), Number(64), unknown, n5, n5, Number(0)}},
        {"an idea drawn at x as a string", Gate::kDrawing, {Number(8), Number(64), draw, Text("5"), n5, Number(1)}},
        {"an idea index set to a string", Gate::kDrawing, {Number(8), Number(23), Number(1), Text("2")}},
        // Canvases.
        {"an unknown id", Gate::kDrawing, {Number(2), Number(4), unknown, n5, n5}},
        {"an actor that is no canvas", Gate::kDrawing, {Number(2), Number(4), stage, n5, n5}},
        {"a canvas without a picture", Gate::kDrawing, {Number(2), Number(4), unpainted, n5, n5}},
        {"a drawing on a canvas without a picture", Gate::kNoDrawing,
         {Number(2), Number(1), unpainted, Number(255), Number(254), Number(0)}},
        // A canvas of another size than the drawing, for every operation that renders.
        {"mouse down, smaller", Gate::kDrawing, {Number(2), Number(4), small, n5, n5}},
        {"mouse up, larger", Gate::kDrawing, {Number(2), Number(5), large, Number(40), Number(30)}},
        {"mouse moved, larger", Gate::kDrawing, {Number(2), Number(6), large, Number(40), Number(30)}},
        {"mouse entered, larger", Gate::kDrawing, {Number(2), Number(7), large, Number(40), Number(30)}},
        {"mouse exited, larger", Gate::kDrawing, {Number(2), Number(8), large, Number(40), Number(30)}},
        {"clear, smaller", Gate::kDrawing, {Number(2), Number(9), small}},
        {"update, larger", Gate::kDrawing, {Number(2), Number(10), large}},
        {"undo, smaller", Gate::kDrawing, {Number(2), Number(20), small}},
        {"key, larger", Gate::kDrawing, {Number(2), Number(34), large, Number(65)}},
        {"tool, smaller", Gate::kDrawing, {Number(3), Number(23), small, Number(4)}},
        {"colour, larger", Gate::kDrawing, {Number(3), Number(25), large, Number(9), Flag(true)}},
        {"face, smaller", Gate::kDrawing, {Number(2), Number(21), small, Number(0)}},
        {"zoom in, larger", Gate::kDrawing, {Number(2), Number(65), large, n5, n5}},
        {"zoom out, smaller", Gate::kDrawing, {Number(2), Number(66), small, n5, n5}},
        {"origin, larger", Gate::kDrawing, {Number(2), Number(67), large, n5, n5}},
        {"zoom reset, smaller", Gate::kDrawing, {Number(2), Number(68), small}},
        {"copy, smaller", Gate::kSelection, {Number(2), Number(15), small, large, draw}},
        {"paste, larger", Gate::kSelection, {Number(2), Number(16), large}},
        {"scale, smaller", Gate::kSelection, {Number(2), Number(17), small, Number(-2)}},
        {"flip, larger", Gate::kSelection, {Number(2), Number(18), large}},
        {"mirror, smaller", Gate::kSelection, {Number(2), Number(19), small}},
        {"copy into no canvas", Gate::kSelection, {Number(2), Number(15), draw, unknown}},
        // Needs a drawing.
        {"mouse down, no drawing", Gate::kNoDrawing, {Number(2), Number(4), draw, n5, n5}},
        {"clear, no drawing", Gate::kNoDrawing, {Number(2), Number(9), draw}},
        {"end of the drawing, none there", Gate::kNoDrawing, {Number(2), Number(2)}},
        {"face asked, no drawing", Gate::kNoDrawing, {Number(2), Number(22)}},
        {"zoom asked, no drawing", Gate::kNoDrawing, {Number(2), Number(70)}},
        {"banner text asked, no drawing", Gate::kNoDrawing, {Number(2), Number(60)}},
        {"tool set, no drawing", Gate::kNoDrawing, {Number(3), Number(23), draw, Number(4)}},
        {"colour set, no drawing", Gate::kNoDrawing, {Number(3), Number(25), draw, Number(9), Flag(false)}},
        // Needs no drawing.
        {"a second drawing", Gate::kDrawing, {Number(2), Number(1), small, Number(3), Number(4), Number(0)}},
        // Codes and values out of range.
        {"tool 17", Gate::kDrawing, {Number(3), Number(23), draw, Number(17)}},
        {"tool -1", Gate::kDrawing, {Number(3), Number(23), draw, Number(-1)}},
        {"texture 9", Gate::kDrawing, {Number(3), Number(38), Number(9)}},
        {"texture -1", Gate::kDrawing, {Number(3), Number(38), Number(-1)}},
        {"size 3", Gate::kDrawing, {Number(3), Number(45), Number(3)}},
        {"size -1", Gate::kDrawing, {Number(3), Number(45), Number(-1)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Prepared anew for each row, so a call that did change something spoils its own row and
        // not the ones after it.
        Prepare(c.gate);
        const State before = Now();
        const ScriptValue result = Call(c.arguments);
        // The type is checked as well as the text, so a result that was replaced by a number is
        // reported as such.
        EXPECT_EQ(result.GetType(), ScriptValueType::kStr);
        EXPECT_EQ(result.GetString(), String(kUntouched));
        const State after = Now();
        // This one comparison decides whether anything changed. The checks after it repeat single
        // fields so that a failure also tells which part moved.
        EXPECT_TRUE(after == before);
        EXPECT_EQ(after.dirty, before.dirty);
        EXPECT_EQ(after.document, before.document);
        EXPECT_EQ(after.tool, before.tool);
        EXPECT_TRUE(after.pictures == before.pictures);
    }
    // On the drawing's canvas the same calls change it.
    const Case fitting[] = {
        {"mouse down", Gate::kDrawing, {Number(2), Number(4), draw, n5, n5}},
        {"clear", Gate::kDrawing, {Number(2), Number(9), draw}},
        {"scale", Gate::kSelection, {Number(2), Number(17), draw, Number(-2)}},
        {"flip", Gate::kSelection, {Number(2), Number(18), draw}},
        {"paste", Gate::kSelection, {Number(2), Number(16), draw}},
    };
    // This is the counterpart to the table: it shows that the prepared state can be changed, so
    // the rows above pass because the calls were refused and not because they would have had no
    // effect anyway.
    for (const Case& c : fitting) {
        SCOPED_TRACE(c.what);
        Prepare(c.gate);
        const State before = Now();
        Call(c.arguments);
        // The overlay is the drawing's own image, so a difference here means that the call reached
        // the document and did not just repaint the canvas.
        EXPECT_NE(Now().overlay, before.overlay);
        EXPECT_FALSE(Root().Dirty().Bounds().IsEmpty());
    }
}

TEST_F(ProtocolTableTest, ADrawingOpensOnItsCanvasWithTheOptionalFaceCountAndRuling) {
    struct Case {
        const char* what;
        std::vector<ScriptValue> extra;
        int32_t faces;
        Ruling ruling;
    };
    // The extra values are the face count and the ruling, both optional. A count of 0 or one of
    // the wrong type does not stop the opening: the drawing gets one face. Ruling code 1 gives the
    // medium ruling.
    const Case cases[] = {
        {"six arguments", {}, 1, Ruling::kNone},
        {"seven", {Number(3)}, 3, Ruling::kNone},
        {"eight", {Number(3), Number(1)}, 3, Ruling::kMedium},
        {"no face asked for", {Number(0)}, 1, Ruling::kNone},
        {"faces as a string", {Text("3")}, 1, Ruling::kNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Prepare(Gate::kNoDrawing);
        // The two colours are chosen to need converting: 9.9 loses its fraction and becomes 9, and
        // 0x1FE keeps its low byte, 0xFE or 254. The 5 is the easel code, which belongs to class
        // 1.
        std::vector<ScriptValue> arguments{Number(2), Number(1), CanvasValue("cvs_draw"), Number(9.9), Number(0x1FE),
                                           Number(5)};
        arguments.insert(arguments.end(), c.extra.begin(), c.extra.end());
        Call(arguments);
        const EaselDocument* drawing = CurrentEaselManager()->Document();
        // Stops the test here when the opening failed, since every check below follows the
        // pointer.
        ASSERT_NE(drawing, nullptr);
        EXPECT_EQ(drawing->FaceCount(), c.faces);
        EXPECT_EQ(drawing->GetRuling(), c.ruling);
        EXPECT_EQ(drawing->PageSize(), kDrawingSize) << "the canvas's picture size";
        EXPECT_EQ(drawing->EaselCode(), 5);
        EXPECT_EQ(drawing->EaselClass(), 1);
        EXPECT_EQ(CurrentEaselSettings().background_colour, 9);
        EXPECT_EQ(CurrentEaselSettings().foreground_colour, 254) << "the low byte";
        // Shown on the whole canvas, with the ruling's guide line 20 rows down.
        const std::vector<uint8_t> shown = PixelsOf(*Canvas("cvs_draw").Picture());
        // Each row must be a single colour: the background 9, or the foreground 254 on row 20 when
        // the ruling is medium. Comparing row by row names the row that is wrong.
        for (int32_t y = 0; y < kDrawingSize.height; ++y) {
            const uint8_t colour = y == 20 && c.ruling == Ruling::kMedium ? 254 : 9;
            EXPECT_EQ(std::vector<uint8_t>(shown.begin() + y * 32, shown.begin() + (y + 1) * 32),
                      std::vector<uint8_t>(32, colour))
                << "row " << y;
        }
        // Bounds are in stage coordinates, so the canvas's place at (10, 10) is part of them.
        EXPECT_EQ(Root().Dirty().Bounds(), Rect(Point(10, 10), kDrawingSize));
    }
    // A code outside the table is a free drawing's class.
    Prepare(Gate::kNoDrawing);
    // Code 40 still opens a drawing, but with class 0. Its page is 20 x 16 because the size comes
    // from the canvas's picture and not from the code.
    Call({Number(2), Number(1), CanvasValue("cvs_small"), Number(1), Number(2), Number(40)});
    EXPECT_EQ(CurrentEaselManager()->Document()->EaselClass(), 0);
    EXPECT_EQ(CurrentEaselManager()->Document()->PageSize(), Size(20, 16));
}

TEST_F(ProtocolTableTest, ADrawingEndsAndAnotherOpensButOneOpenDrawingStays) {
    Prepare(Gate::kDrawing);
    const EaselDocument* first = CurrentEaselManager()->Document();
    // The second opening names another canvas and other colours, so if it took effect the page
    // size would become 20 x 16.
    Call({Number(2), Number(1), CanvasValue("cvs_small"), Number(1), Number(2), Number(0)});
    EXPECT_EQ(CurrentEaselManager()->Document(), first);
    EXPECT_EQ(first->PageSize(), kDrawingSize);
    // From here the first pointer must not be followed, as its drawing has ended. The same opening
    // that was ignored above now succeeds.
    Call({Number(2), Number(2)});
    EXPECT_EQ(CurrentEaselManager()->Document(), nullptr);
    Call({Number(2), Number(1), CanvasValue("cvs_small"), Number(1), Number(2), Number(0)});
    ASSERT_NE(CurrentEaselManager()->Document(), nullptr);
    EXPECT_EQ(CurrentEaselManager()->Document()->PageSize(), Size(20, 16));
}

TEST_F(ProtocolTableTest, TwoStartsLeaveOneManagerWithItsDrawing) {
    Prepare(Gate::kDrawing);
    EaselManager* manager = CurrentEaselManager();
    const EaselDocument* drawing = manager->Document();
    Call({Number(1), Number(1)});
    EXPECT_EQ(CurrentEaselManager(), manager);
    EXPECT_EQ(manager->Document(), drawing);
    // A single end is enough after two starts: starts are not counted, and the second one neither
    // added a manager nor touched the drawing.
    Call({Number(1), Number(2)});
    EXPECT_EQ(CurrentEaselManager(), nullptr);
    // The sanitizer's leak check sees whether the first manager went.
}

TEST_F(ProtocolTableTest, Tool16EndsAFloatingSelectionAndKeepsTheSelectionTool) {
    Prepare(Gate::kDrawing);
    const ScriptValue draw = CanvasValue("cvs_draw");
    Call({Number(3), Number(23), draw, Number(14)});
    // The cast is to a reference, so it throws and fails the test if tool 14 is not the selection
    // tool. The reference is used again after tool 16, which is sound because that code leaves the
    // same tool current.
    auto& selection = dynamic_cast<SelectionTool&>(CurrentEaselManager()->CurrentTool());
    // Each entry is an operation and a point, where 4 presses, 6 moves and 5 releases. The first
    // three draw a marquee from (2, 2) to (20, 16). The next press at (5, 5) falls inside it, so
    // that drag lifts the selection and carries it by (7, 4).
    const int32_t drags[][3] = {{4, 2, 2}, {6, 20, 16}, {5, 20, 16}, {4, 5, 5}, {6, 12, 9}, {5, 12, 9}};
    for (const auto& [op, x, y] : drags) Call({Number(2), Number(op), draw, Number(x), Number(y)});
    ASSERT_EQ(selection.State(), SelectionState::kLifted);
    // Kept to show that code 17, just past the last one, leaves the floating selection where it is
    // before 16 ends it.
    const Rect floating = selection.Selection();
    Call({Number(3), Number(23), draw, Number(17)});
    EXPECT_EQ(selection.Selection(), floating) << "17 does nothing";
    Call({Number(3), Number(23), draw, Number(16)});
    EXPECT_EQ(selection.State(), SelectionState::kMarquee);
    EXPECT_TRUE(selection.Selection().IsEmpty());
    // Code 16 is an action and not a tool that can be current: asked afterwards, the easel still
    // answers 14.
    EXPECT_EQ(Call({Number(3), Number(24)}).GetFloat(), 14);
}

TEST_F(ProtocolTableTest, TheSettingsTakeTheirValuesAndTheGettersAnswerThem) {
    Prepare(Gate::kDrawing);
    const ScriptValue draw = CanvasValue("cvs_draw");
    Call({Number(3), Number(25), draw, Number(0x1FE), Flag(true)});
    EXPECT_EQ(CurrentEaselSettings().current_colour, 254) << "the low byte";
    EXPECT_TRUE(CurrentEaselSettings().glitter);
    // Fractions are cut off and not rounded, so 5.9 selects texture 5. Colours keep the low byte
    // instead: 0x1EE below gives 0xEE, which is 238.
    Call({Number(3), Number(38), Number(5.9)});
    Call({Number(3), Number(45), Number(2)});
    Call({Number(3), Number(59), Number(0x1EE)});
    // The 7 is given so that it differs from the texture: operation 28 in the table below answers
    // 5, the texture, and not this value.
    Call({Number(3), Number(27), Number(7)});
    Call({Number(2), Number(61), Text("Happy birthday")});
    // The size 22.7 becomes 22 and the colour 0x103 becomes 3. Of the three flags just the first
    // is set, so a mix-up in their order would show in the list read back.
    Call({Number(2), Number(63), Text("Courier"), Number(22.7), Flag(true), Flag(false), Flag(false), Number(0x103)});
    // The zoom doubles around (16, 12). At 2 the canvas shows 16 x 12 of the drawing, so the
    // origin is (16 - 8, 12 - 6), or (8, 6), as checked further down.
    Call({Number(2), Number(65), draw, Number(16), Number(12)});

    struct Case {
        const char* what;
        std::vector<ScriptValue> arguments;
        double answer;
    };
    // The tool's 3 is the square that Prepare chose, and the rest come from the calls above. Each
    // answer must be a float, even for whole numbers such as a face or a zoom.
    const Case numbers[] = {
        {"tool", {Number(3), Number(24)}, 3},
        {"colour", {Number(3), Number(26)}, 254},
        {"texture", {Number(3), Number(39)}, 5},
        {"crazy line: the texture", {Number(3), Number(28)}, 5},
        {"size", {Number(3), Number(46)}, 2},
        {"face", {Number(2), Number(22)}, 0},
        {"zoom", {Number(2), Number(70)}, 2},
    };
    for (const Case& c : numbers) {
        const ScriptValue answer = Call(c.arguments);
        EXPECT_EQ(answer.GetType(), ScriptValueType::kFloat) << c.what;
        EXPECT_EQ(answer.GetFloat(), c.answer) << c.what;
    }
    EXPECT_EQ(CurrentEaselSettings().glitter_colour, 238);
    EXPECT_EQ(Call({Number(2), Number(60)}).GetString(), String("Happy birthday"));

    const ScriptValue attributes = Call({Number(2), Number(62)});
    ASSERT_EQ(attributes.GetType(), ScriptValueType::kColl);
    // The list belongs to the script value above, which must stay alive as long as this reference
    // is used.
    const Collection& list = attributes.GetCollection();
    ASSERT_EQ(list.Count(), 6);
    EXPECT_EQ(list.At(0).GetString(), String("Courier"));
    EXPECT_EQ(list.At(1).GetFloat(), 22);
    EXPECT_TRUE(list.At(2).IsTrue()) << "underline";
    EXPECT_FALSE(list.At(3).IsTrue()) << "italic";
    EXPECT_FALSE(list.At(4).IsTrue()) << "bold";
    EXPECT_EQ(list.At(5).GetFloat(), 3) << "the colour's low byte";

    // The origin has to be read before the last call, which zooms in once more from 2 to 4.
    const ScriptValue origin = Call({Number(2), Number(69)});
    ASSERT_EQ(origin.GetType(), ScriptValueType::kColl);
    ASSERT_EQ(origin.GetCollection().Count(), 2);
    EXPECT_EQ(origin.GetCollection().At(0).GetFloat(), 8);
    EXPECT_EQ(origin.GetCollection().At(1).GetFloat(), 6);
    // Zoom in answers the zoom it left.
    EXPECT_EQ(Call({Number(2), Number(65), draw, Number(0), Number(0)}).GetFloat(), 4);
}

}  // namespace
}  // namespace vardo
