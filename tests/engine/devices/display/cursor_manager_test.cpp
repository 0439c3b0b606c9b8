// The cursor manager over recorded cursors: its operations as one table, its
// declarations (the range, cursors of both kinds and of no kind, deletes),
// names longer than announced, a second range, and the declarations read
// through the title dictionary.
#include "engine/devices/display/cursor_manager.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/runtime/core/exceptions.h"
#include "engine/runtime/io/typed_stream.h"
#include "engine/runtime/title/title_dictionary.h"
#include "platform/headless_cursors.h"
#include "tests/support/field_writer.h"
#include "tests/support/title_records.h"

namespace vardo {
namespace {

using platform::CursorShape;
using Shapes = std::vector<CursorShape>;

// The writers and the readers in these tests must share one byte order, or tags and ids would be
// read with their bytes swapped.
constexpr ByteOrder kOrder = ByteOrder::BigEndian;

// Declarations as the dictionary hands them over: tag by tag, each tag the
// manager takes read whole. Answers where the reader stopped.
uint32_t Declare(CursorManager& manager, const FieldWriter& records) {
    // The reader works on a pointer into these bytes, so the vector has to outlive it.
    const std::vector<uint8_t> bytes = records.Bytes();
    DataReader reader(bytes.data(), static_cast<uint32_t>(bytes.size()), OrderCode(kOrder));
    while (reader.Stream().Remaining() > 0 && !reader.HasError()) {
        int16_t tag = 0;
        reader.ReadInt16(tag);
        if (reader.HasError()) break;
        // An answer of 0 means that the manager took the tag and read its record. For a tag it
        // does not take, the record would stay unread and its fields would be taken for the next
        // tags, so such a tag fails the test here.
        EXPECT_EQ(manager.ReadDeclaration(reader, static_cast<uint16_t>(tag)), 0) << tag;
    }
    EXPECT_FALSE(reader.HasError());
    // The position lets a caller check that the records were consumed to the last byte.
    return reader.Stream().Position();
}

class CursorManagerTest : public ::testing::Test {
protected:
    // Ids 1 to 10: 1 the arrow, 2 the hand, 3 our pointing hand, 4 hidden.
    CursorManagerTest() {
        // The range comes first because it makes the table of slots; a cursor whose id has no slot
        // is refused. Ids 5 to 10 are left empty for the tests to fill or to use as ids without a
        // cursor.
        FieldWriter records(kOrder);
        WriteCursorRange(records, 1, 10);
        WriteSystemCursor(records, 1, 32512);
        WriteSystemCursor(records, 2, 32649);
        WriteProgramCursor(records, 3, "QP_HANDPOINT_INA");
        WriteProgramCursor(records, 4, "NOCURSOR");
        Declare(manager, records);
    }

    // The device is declared before the manager and so is destroyed after it, which leaves it in
    // place while the manager gives up its cursors.
    platform::HeadlessCursorDevice device;
    CursorManager manager{&device};
};

TEST_F(CursorManagerTest, OperationsAsOneTable) {
    struct Case {
        const char* what;
        uint16_t current;
        uint16_t default_id;
        std::function<void(CursorManager&)> operation;
        uint16_t want_current;
        uint16_t want_default;
        // The shapes the operation puts on the screen, in order. An empty list means that nothing
        // may be shown, not even the same cursor again.
        Shapes shown;
    };
    // The first two rows differ in the default alone: with 2 as both ids SetCursor(2) does
    // nothing, but with default 1 it moves the default and shows the hand again, though 2 was
    // current already. An id outside the range changes neither id.
    const Case cases[] = {
        {"SetCursor of the current and default id", 2, 2, [](CursorManager& m) { m.SetCursor(2); }, 2, 2, {}},
        {"SetCursor of the current id, not the default", 2, 1, [](CursorManager& m) { m.SetCursor(2); }, 2, 2,
         {CursorShape::kHand}},
        {"SetCursor of another id", 1, 1, [](CursorManager& m) { m.SetCursor(3); }, 3, 3,
         {CursorShape::kPointingHand}},
        {"SetCursor above the range", 1, 1, [](CursorManager& m) { m.SetCursor(11); }, 1, 1, {}},
        {"SetCursor of 0, below the range", 1, 1, [](CursorManager& m) { m.SetCursor(0); }, 1, 1, {}},
        {"SetCurrent of 0, below the range", 2, 1, [](CursorManager& m) { m.SetCurrent(0); }, 2, 1, {}},
        {"SetCurrent of the current id", 2, 1, [](CursorManager& m) { m.SetCurrent(2); }, 2, 1, {}},
        {"SetCurrent of another id", 1, 1, [](CursorManager& m) { m.SetCurrent(4); }, 4, 1, {CursorShape::kHidden}},
        {"SetCurrent of an id without a cursor", 1, 1, [](CursorManager& m) { m.SetCurrent(7); }, 7, 1, {}},
        {"SetDefault inside the range", 2, 1, [](CursorManager& m) { m.SetDefault(3); }, 2, 3, {}},
        {"SetDefault outside the range", 2, 1, [](CursorManager& m) { m.SetDefault(30); }, 2, 1, {}},
        {"RestoreDefault to another cursor", 3, 2, [](CursorManager& m) { m.RestoreDefault(); }, 2, 2,
         {CursorShape::kHand}},
        {"RestoreDefault when it shows already", 2, 2, [](CursorManager& m) { m.RestoreDefault(); }, 2, 2, {}},
        {"ApplyCursor shows the current one again", 3, 2, [](CursorManager& m) { m.ApplyCursor(); }, 3, 2,
         {CursorShape::kPointingHand}},
    };
    for (const Case& c : cases) {
        // SetCursor moves both ids and SetCurrent the current one alone, so the default must be
        // set first. For current 2 and default 1, SetCursor(1) makes both 1 and SetCurrent(2) then
        // moves one; the other way round both would end at 1.
        manager.SetCursor(c.default_id);
        manager.SetCurrent(c.current);
        ASSERT_EQ(manager.CurrentId(), c.current) << c.what;
        ASSERT_EQ(manager.DefaultId(), c.default_id) << c.what;
        // The setup shows cursors of its own, so the recording is emptied before the operation
        // under test.
        device.ClearRecording();
        c.operation(manager);
        EXPECT_EQ(manager.CurrentId(), c.want_current) << c.what;
        EXPECT_EQ(manager.DefaultId(), c.want_default) << c.what;
        EXPECT_EQ(device.Shown(), c.shown) << c.what;
    }
}

TEST_F(CursorManagerTest, CursorsOfBothKindsAndTheirDeletes) {
    EXPECT_EQ(device.LiveCursors(), 4u);
    // Unknown system numbers show the arrow; the sizing and waiting ones their own.
    FieldWriter more(kOrder);
    WriteSystemCursor(more, 5, 1);
    WriteSystemCursor(more, 6, 32645);
    WriteSystemCursor(more, 7, 32650);
    WriteOtherCursor(more, 2, 11);  // no kind: skipped, whatever its id
    WriteProgramCursor(more, 8, "QP_HANDOPEN_INA");
    Declare(manager, more);
    for (const auto& [id, shape] : {std::pair{5, CursorShape::kArrow}, std::pair{6, CursorShape::kSizeNorthSouth},
                                    std::pair{7, CursorShape::kArrowWait}, std::pair{8, CursorShape::kOpenHand}}) {
        // Clearing inside the loop makes the recording hold the one shape of this id, so a second
        // showing would fail as well as a wrong one.
        device.ClearRecording();
        manager.SetCursor(static_cast<uint16_t>(id));
        EXPECT_EQ(device.Shown(), Shapes{shape}) << id;
    }

    // Deletes keep the current and the default cursor and ignore the range's outside.
    manager.SetCursor(2);
    // After these two calls 2 is the default and 3 the current cursor, so the deletes below meet
    // both protected ids, one free to go (4) and two outside the range (0 and 11).
    manager.SetCurrent(3);
    FieldWriter deletes(kOrder);
    for (int16_t id : {2, 3, 4, 0, 11}) WriteDeleteCursor(deletes, id);
    Declare(manager, deletes);
    EXPECT_NE(manager.CursorOf(2), nullptr);
    EXPECT_NE(manager.CursorOf(3), nullptr);
    EXPECT_EQ(manager.CursorOf(4), nullptr);
    // The fixture's four cursors and ids 5 to 8 make eight; deleting 4 leaves seven. The record of
    // no kind added none.
    EXPECT_EQ(device.LiveCursors(), 7u);
    // A deleted slot takes a new cursor.
    FieldWriter again(kOrder);
    // A slot in use would refuse the declaration with an exception, so its success shows that the
    // delete really emptied slot 4.
    WriteSystemCursor(again, 4, 32514);
    Declare(manager, again);
    EXPECT_NE(manager.CursorOf(4), nullptr);
}

TEST_F(CursorManagerTest, CursorsThatCannotBeMadeEndTheTitle) {
    // Reads the tag as Declare does but expects the manager to throw. Each call has its own writer
    // and reader, since the throw may leave a record half read.
    const auto refused = [this](const std::function<void(FieldWriter&)>& write) {
        FieldWriter records(kOrder);
        write(records);
        const std::vector<uint8_t> bytes = records.Bytes();
        DataReader reader(bytes.data(), static_cast<uint32_t>(bytes.size()), OrderCode(kOrder));
        int16_t tag = 0;
        reader.ReadInt16(tag);
        EXPECT_THROW(manager.ReadDeclaration(reader, static_cast<uint16_t>(tag)), EX_MemMngr_UnableToAlloc);
    };
    refused([](FieldWriter& out) { WriteSystemCursor(out, 11, 32512); });             // above the range
    refused([](FieldWriter& out) { WriteSystemCursor(out, 0, 32512); });              // below it
    refused([](FieldWriter& out) { WriteSystemCursor(out, 2, 32512); });              // its slot in use
    refused([](FieldWriter& out) { WriteProgramCursor(out, 9, "IDC_POINTER"); });     // a name we do not carry
    // The name is matched whole after the cut, so the beginning of a known name does not find its
    // cursor.
    refused([](FieldWriter& out) { WriteProgramCursor(out, 9, "QP_HANDPOINT_INA", 5); });  // cut to "QP_HA"
    // A refused declaration leaves nothing behind: slot 9 stays empty and the device holds the
    // fixture's four cursors.
    EXPECT_EQ(manager.CursorOf(9), nullptr);
    EXPECT_EQ(device.LiveCursors(), 4u);
}

TEST_F(CursorManagerTest, ANameLongerThanAnnouncedIsCutAndTheNextDeclarationsRead) {
    FieldWriter records(kOrder);
    // The announced length of 15 covers exactly QP_HANDOPEN_INA. The rest of the text is dropped
    // from the name but must still be read past, or its characters would be taken for the tag of
    // the next declaration.
    WriteProgramCursor(records, 5, "QP_HANDOPEN_INA and the rest", 15);
    WriteSystemCursor(records, 6, 32649);
    const uint32_t read = Declare(manager, records);
    EXPECT_EQ(read, records.Bytes().size());
    manager.SetCursor(5);
    manager.SetCursor(6);
    // The recording was not cleared beforehand, so this also shows that declaring a cursor does
    // not display it.
    EXPECT_EQ(device.Shown(), (Shapes{CursorShape::kOpenHand, CursorShape::kHand}));
    // A text that claims more than the record holds is damaged.
    FieldWriter damaged(kOrder);
    // The text claims 400 characters and two follow. The tag is not written here, as it is passed
    // to ReadDeclaration directly.
    damaged.Int16(1).Int16(7).Int16(4).Tag(field_tag::kCString).Int32(400).Raw({'N', 'O'});
    const std::vector<uint8_t> bytes = damaged.Bytes();
    DataReader reader(bytes.data(), static_cast<uint32_t>(bytes.size()), OrderCode(kOrder));
    // Damage is reported differently from a cursor that cannot be made: the manager answers 0, as
    // for a tag it took, and the error is left on the reader for the caller to check.
    EXPECT_EQ(manager.ReadDeclaration(reader, CursorManager::kCursorTag), 0);
    EXPECT_TRUE(reader.HasError());
    EXPECT_EQ(manager.CursorOf(7), nullptr);
}

TEST_F(CursorManagerTest, ASecondRangeStartsEmptyAndTheIdsShowNothingUntilDeclaredAgain) {
    manager.SetCursor(2);
    manager.SetCurrent(3);
    FieldWriter range(kOrder);
    WriteCursorRange(range, 0, 5);
    Declare(manager, range);
    EXPECT_EQ(device.LiveCursors(), 0u) << "the old table went with its cursors";
    // The ids outlive the table: they are plain numbers, so 3 and 2 stay in place though their
    // slots are now empty.
    EXPECT_EQ(manager.CurrentId(), 3);
    EXPECT_EQ(manager.DefaultId(), 2);
    device.ClearRecording();
    manager.ApplyCursor();
    // This shows nothing, but it still moves the current id from 3 to the default 2. That is why
    // declaring 2 again is enough for the ApplyCursor further down to show the hand.
    manager.RestoreDefault();
    EXPECT_TRUE(device.Shown().empty());

    FieldWriter again(kOrder);
    WriteSystemCursor(again, 2, 32649);
    Declare(manager, again);
    manager.ApplyCursor();
    EXPECT_EQ(device.Shown(), Shapes{CursorShape::kHand});
    // A range from 0: 0 can be current, and shows nothing.
    device.ClearRecording();
    // Whether 0 is a usable id depends on the range alone: the fixture's range from 1 ignores it,
    // this one from 0 accepts it.
    manager.SetCurrent(0);
    EXPECT_EQ(manager.CurrentId(), 0);
    EXPECT_TRUE(device.Shown().empty());
    // Other tags are not the manager's.
    DataReader nothing(nullptr, 0, OrderCode(kOrder));
    // An answer of 1 tells the caller that the tag belongs to someone else. The reader is empty,
    // so the manager must decide by the tag without reading.
    EXPECT_EQ(manager.ReadDeclaration(nothing, 13), 1);
}

TEST(CursorManagerDictionaryTest, DeclarationsArriveThroughTheTitleDictionary) {
    TitleDictionary dictionary;
    platform::HeadlessCursorDevice device;
    {
        // Nothing hands this manager to the dictionary, so the declarations can reach it just
        // through what its constructor sets up.
        CursorManager manager(&device);
        EXPECT_EQ(CursorManager::Instance(), &manager);
        FieldWriter list(kOrder);
        BeginDeclarationList(list);
        WriteCursorRange(list, 100, 101);
        WriteSystemCursor(list, 100, 32649);
        WriteProgramCursor(list, 101, "NOCURSOR");
        EndRecords(list);
        const std::vector<uint8_t> bytes = list.Bytes();
        DataReader reader(bytes.data(), static_cast<uint32_t>(bytes.size()), OrderCode(kOrder));
        dictionary.ReadChunkBody(reader);
        manager.SetCursor(101);
        EXPECT_EQ(device.Current(), CursorShape::kHidden);
        // Without a device cursors load all the same and show nothing.
        CursorManager blind(nullptr);
        FieldWriter records(kOrder);
        WriteCursorRange(records, 1, 1);
        WriteProgramCursor(records, 1, "QP_HANDOPEN_INA");
        // The second manager is given its records directly, not through the dictionary, so the
        // test does not depend on which of the two living managers the dictionary would find.
        Declare(blind, records);
        EXPECT_NE(blind.CursorOf(1), nullptr);
        blind.SetCursor(1);
    }
    // The inner block ends both managers while the device lives on, so the device can show that
    // their cursors were released and that none is left on the screen.
    EXPECT_EQ(CursorManager::Instance(), nullptr);
    EXPECT_EQ(device.LiveCursors(), 0u);
    EXPECT_EQ(device.Current(), std::nullopt);
}

}  // namespace
}  // namespace vardo
