// The printer actor on the print surface over the recording printer: one
// actor on a page of its own, a page of several, the whole display, the
// orientation and margins, documents, and no printer at all.
#include "engine/actors/text/printer_actor.h"

#include <gtest/gtest.h>

#include "engine/devices/print/printer_device.h"
#include "engine/runtime/script/collection.h"
#include "platform/recording_print_backend.h"
#include "tests/engine/actors/actor_fixture.h"
#include "tests/support/recording_message_boxes.h"

namespace vardo {
namespace {

using platform::RecordingPrintBackend;

// The members are built in the order they stand and destroyed in reverse: the boxes before the
// scope that installs them, the recording printer before the surface that refers to it, and the
// actor last.
class PrinterActorTest : public test_support::FrameFixture {
protected:
    // Wraps actor ids in a collection value, the form in which method 273 takes several actors; an
    // id need not name an actor.
    static ScriptValue Ids(std::initializer_list<uint16_t> ids) {
        Collection list;
        for (uint16_t id : ids) list.AppendCopy(ScriptValue::OfActorId(id));
        return ScriptValue::OfCollection(list);
    }
    std::vector<RecordingPrintBackend::Sheet> Sheets() const { return printer.Sheets(); }

    test_support::RecordingMessageBoxes boxes;
    platform::ScopedMessageBoxes installed{boxes};
    RecordingPrintBackend printer;
    PrinterDevice surface{printer};
    PrinterActor* actor = Make<PrinterActor>(PrinterActor::kTypeId);
};

// Method 273 given a single id and no page makes a page of the actor's size and draws the actor at
// its origin, so the stage position (100, 50) becomes (0, 0). The actor's own bounds must read the
// same afterwards.
TEST_F(PrinterActorTest, OneActorPrintsOnAPageOfItsSizeFromThePagesOrigin) {
    test_support::PaintedActor* piece = AddPainted(Rect(100, 50, 200, 100), 6);
    Call(*actor, 273, {ScriptValue::OfActorId(piece->Id())});
    const std::vector<RecordingPrintBackend::Sheet> sheets = Sheets();
    ASSERT_EQ(sheets.size(), 1u);
    EXPECT_EQ(sheets[0].width, 200);
    EXPECT_EQ(sheets[0].height, 100);
    EXPECT_EQ(sheets[0].At(0, 0), 6);
    EXPECT_EQ(sheets[0].At(199, 99), 6);
    EXPECT_EQ(surface.GetPageBitmap(), nullptr) << "printed and freed";
    EXPECT_EQ(piece->Bounds(), Rect(100, 50, 200, 100));
}

TEST_F(PrinterActorTest, APageOfSeveralActorsKeepsTheStagesLayout) {
    test_support::PaintedActor* first = AddPainted(Rect(100, 50, 20, 10), 6);
    test_support::PaintedActor* second = AddPainted(Rect(400, 300, 30, 30), 7);
    // 99 names no actor and the printer actor cannot print itself; both are passed over and the
    // other two still print.
    Call(*actor, 273, {Ids({first->Id(), 99, actor->Id(), second->Id()})});
    const std::vector<RecordingPrintBackend::Sheet> sheets = Sheets();
    ASSERT_EQ(sheets.size(), 1u);
    // A page for a collection is as wide as the stage, not cut to its actors. The second one's
    // last pixel is therefore at 400 + 30 - 1 and 300 + 30 - 1, and untouched paper reads 255.
    EXPECT_EQ(sheets[0].width, 640);
    EXPECT_EQ(sheets[0].At(100, 50), 6);
    EXPECT_EQ(sheets[0].At(429, 329), 7);
    EXPECT_EQ(sheets[0].At(99, 50), 255);
    EXPECT_EQ(sheets[0].At(0, 0), 255);

    // A page already there is used as it is, for one actor too.
    surface.CreatePageBitmap(Size(640, 480));
    Call(*actor, 273, {ScriptValue::OfActorId(first->Id())});
    ASSERT_EQ(Sheets().size(), 2u);
    // With a page made beforehand the single actor stays at its stage position instead of moving
    // to the origin, and the page keeps its width of 640.
    EXPECT_EQ(Sheets()[1].At(100, 50), 6);
    EXPECT_EQ(Sheets()[1].width, 640);
}

// An empty list, a list without a usable id, the printer actor itself, a plain number and no
// argument must each stop before the printer is touched, hence the empty log.
TEST_F(PrinterActorTest, NoActorToPrintLeavesNoPage) {
    Call(*actor, 273, {Ids({})});
    Call(*actor, 273, {Ids({99, actor->Id()})});
    Call(*actor, 273, {ScriptValue::OfActorId(actor->Id())});
    Call(*actor, 273, {Number(5)});
    Call(*actor, 273);
    EXPECT_EQ(surface.GetPageBitmap(), nullptr);
    EXPECT_TRUE(printer.Log().empty());
}

TEST_F(PrinterActorTest, TheDisplayPrintsAsItIs) {
    AddPainted(Rect(10, 10, 5, 5), 9);
    // The pass draws the new actor into the display; method 274 prints what the display holds,
    // together with its palette.
    IdlePass();
    Call(*actor, 274);
    const std::vector<RecordingPrintBackend::Sheet> sheets = Sheets();
    ASSERT_EQ(sheets.size(), 1u);
    EXPECT_EQ(sheets[0].At(12, 12), 9);
    EXPECT_EQ(sheets[0].palette[9], screen.Palette()[9]);
}

TEST_F(PrinterActorTest, OrientationAndMarginsStartAsLandscapeAndThreeQuarters) {
    EXPECT_EQ(Call(*actor, 278).GetString().View(), "LANDSCAPE");
    // Margin setters 279 to 282 pair with the getters four numbers higher: 279 with 283, 281 with
    // 285, 282 with 286.
    for (uint16_t method = 283; method <= 286; ++method) EXPECT_EQ(Call(*actor, method).GetFloat(), 0.75) << method;
    // Words match without regard to case, and "Upright" is a second word for portrait. The order
    // of the rows makes the setting change to landscape and back.
    const std::pair<const char*, const char*> words[] = {
        {"portrait", "PORTRAIT"}, {"Upright", "PORTRAIT"}, {"LandScape", "LANDSCAPE"}, {"PoRtRaIt", "PORTRAIT"},
    };
    for (const auto& [given, answered] : words) {
        Call(*actor, 277, {ScriptValue::OfString(given)});
        EXPECT_EQ(Call(*actor, 278).GetString().View(), answered) << given;
    }
    Call(*actor, 279, {Number(1.5)});
    // A string is not converted to a number: it stores 0, not 2. The call without an argument
    // after it leaves its margin at 0.75.
    Call(*actor, 282, {ScriptValue::OfString("2")});
    Call(*actor, 281);
    EXPECT_EQ(surface.Margin(PrintSurface::kLeftMargin), 1.5);
    EXPECT_EQ(Call(*actor, 286).GetFloat(), 0) << "a value of another type";
    EXPECT_EQ(Call(*actor, 285).GetFloat(), 0.75);
    // Every printer actor works on the same surface.
    PrinterActor* other = Make<PrinterActor>(PrinterActor::kTypeId);
    EXPECT_EQ(Call(*other, 283).GetFloat(), 1.5);
    EXPECT_EQ(Call(*other, 275).GetType(), ScriptValueType::kNone);
}

TEST_F(PrinterActorTest, DocumentsOpenAndCloseAndWithoutAPrinterTheBoxShows) {
    // Method 272 tells whether there is a printer, 346 opens a document and 347 closes it. Pages
    // printed in between gather in one job, here two sheets.
    EXPECT_TRUE(Call(*actor, 272).IsTrue());
    EXPECT_TRUE(Call(*actor, 346).IsTrue());
    test_support::PaintedActor* piece = AddPainted(Rect(0, 0, 4, 4), 6);
    Call(*actor, 273, {ScriptValue::OfActorId(piece->Id())});
    Call(*actor, 273, {ScriptValue::OfActorId(piece->Id())});
    Call(*actor, 347);
    ASSERT_EQ(printer.Jobs().size(), 1u);
    EXPECT_EQ(printer.Jobs()[0].sheets.size(), 2u);
    EXPECT_TRUE(boxes.Shown().empty());

    printer.SetHasPrinter(false);
    EXPECT_FALSE(Call(*actor, 272).IsTrue());
    const ScriptValue opened = Call(*actor, 346);
    // The type is checked too, so that a missing answer does not pass for false.
    EXPECT_EQ(opened.GetType(), ScriptValueType::kBool);
    EXPECT_FALSE(opened.IsTrue());
    // The query and the failed opening together show just one box.
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].caption, "Printing Error.");
}

}  // namespace
}  // namespace vardo
