// The palette actor, whose colours the display fades and sets to, and the
// cursor actor, which makes its cursor the current and default one.
#include <gtest/gtest.h>

#include "engine/actors/pictures/cursor_actor.h"
#include "engine/actors/pictures/palette_actor.h"
#include "engine/devices/display/cursor_manager.h"
#include "platform/headless_cursors.h"
#include "tests/engine/actors/actor_fixture.h"
#include "tests/support/script_value_printer.h"

namespace vardo {
namespace {

using test_support::FrameFixture;

// The bytes count down from 255 and start over every 256, so neighbouring entries differ. Entry 7
// is bytes 21 to 23, that is 234, 233, 232.
PaletteBytes Colours() {
    PaletteBytes colours;
    for (int i = 0; i < kPaletteBytes; ++i) colours[i] = static_cast<uint8_t>(255 - i % 256);
    return colours;
}

class PaletteCursorActorsTest : public FrameFixture {
protected:
    // A null pointer leaves the colours parameter out altogether, which is not the same as giving
    // too few bytes.
    PaletteActor* AddPalette(const std::vector<uint8_t>* colours) {
        auto* palette = Make<PaletteActor>(PaletteActor::kTypeId);
        FieldWriter list(test_support::kOrder);
        if (colours != nullptr) list.Int16(PaletteActor::kColoursParameter).Raw(*colours);
        test_support::ReadParameterList(*palette, list);
        return palette;
    }
    // Display method 308: the palette actor's colours, set at once.
    void SetFrom(const Actor& palette) {
        // The method's number comes first and its argument after it; the count passed below covers
        // both.
        const ScriptValue call[] = {ScriptValue::OfPtok(308), ScriptValue::OfActorId(palette.Id())};
        display.CallMethod(2, call);
    }
};

TEST_F(PaletteCursorActorsTest, APaletteCarriesItsColoursToTheDisplayOrBlackWithout) {
    const PaletteBytes colours = Colours();
    const std::vector<uint8_t> bytes(colours.begin(), colours.end());
    PaletteActor* coloured = AddPalette(&bytes);
    EXPECT_TRUE(coloured->IsLoaded());
    SetFrom(*coloured);
    EXPECT_EQ(EntryOf(display.CurrentPalette(), 7), EntryOf(colours, 7));
    EXPECT_EQ(EntryOf(display.CurrentPalette(), 254), EntryOf(colours, 254));

    PaletteActor* plain = AddPalette(nullptr);
    EXPECT_FALSE(plain->IsLoaded());
    // The display still holds the first actor's colours, so black here proves that an actor
    // without colours really sets the palette and isn't skipped.
    SetFrom(*plain);
    EXPECT_EQ(EntryOf(display.CurrentPalette(), 7), kSystemBlack);
    Call(*plain, 204, {Number(1), Number(2)});  // no methods at all
}

TEST_F(PaletteCursorActorsTest, AShortPaletteSetsTheReadersErrorAndChangesNothing) {
    auto* palette = Make<PaletteActor>(PaletteActor::kTypeId);
    // The reader works on this buffer by pointer, so the bytes are kept in a variable that
    // outlives it. 700 bytes are fewer than a full palette needs.
    const std::vector<uint8_t> bytes = FieldWriter(test_support::kOrder)
                                           .Int16(PaletteActor::kColoursParameter)
                                           .Raw(std::vector<uint8_t>(700, 9))
                                           .Bytes();
    DataReader reader(bytes.data(), static_cast<uint32_t>(bytes.size()), OrderCode(test_support::kOrder));
    // Read directly instead of through the helper, so that the reader's error state can be
    // examined afterwards.
    palette->ReadParameters(reader);
    EXPECT_TRUE(reader.HasError());
    EXPECT_FALSE(palette->IsLoaded());
    PaletteBytes read{};
    // A byte that isn't zero beforehand shows that the copy overwrites the caller's buffer with
    // zeros, rather than leaving it untouched.
    read[5] = 1;
    palette->CopyColors(read);
    EXPECT_EQ(read, PaletteBytes{});
}

TEST_F(PaletteCursorActorsTest, Method200OfACursorActorMakesItsCursorCurrentAndDefault) {
    // Declared before the manager that points to it, and so destroyed after it.
    platform::HeadlessCursorDevice device;
    CursorManager manager(&device);
    FieldWriter records(test_support::kOrder);
    WriteCursorRange(records, 1, 5);
    WriteSystemCursor(records, 3, 32649);
    const std::vector<uint8_t> bytes = records.Bytes();
    DataReader declarations(bytes.data(), static_cast<uint32_t>(bytes.size()), OrderCode(test_support::kOrder));
    // One pass for each of the two records written above. The tag is read here because the manager
    // expects the reader to stand just behind it.
    for (int i = 0; i < 2; ++i) {
        int16_t tag = 0;
        declarations.ReadInt16(tag);
        manager.ReadDeclaration(declarations, static_cast<uint16_t>(tag));
    }
    const auto cursor_actor = [this](int16_t id) {
        auto* actor = Make<CursorActor>(CursorActor::kTypeId);
        FieldWriter list(test_support::kOrder);
        // An id of 0 stands for an actor that never gets the cursor parameter.
        if (id != 0) list.Int16(CursorActor::kCursorParameter).Int16(id);
        test_support::ReadParameterList(*actor, list);
        return actor;
    };
    CursorActor* none = cursor_actor(0);
    CursorActor* outside = cursor_actor(9);
    CursorActor* hand = cursor_actor(3);
    Call(*none, CursorActor::kShowMethod);
    Call(*outside, CursorActor::kShowMethod);
    Call(*hand, 201);  // not its method
    // None of the three calls may have an effect: one actor has no cursor, one names 9, which was
    // not declared, and the third call is a method the actor doesn't have.
    EXPECT_EQ(manager.CurrentId(), 0);
    EXPECT_EQ(manager.DefaultId(), 0);
    EXPECT_TRUE(device.Shown().empty());
    Call(*hand, CursorActor::kShowMethod);
    EXPECT_EQ(manager.CurrentId(), 3);
    EXPECT_EQ(manager.DefaultId(), 3);
    EXPECT_EQ(device.Current(), platform::CursorShape::kHand);
    EXPECT_EQ(static_cast<const CursorIdSource*>(hand)->CursorId(), 3) << "what the title reads";
}

}  // namespace
}  // namespace vardo
