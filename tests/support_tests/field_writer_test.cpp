/*
 * Builds small tagged values with the writer and compares the bytes it holds with byte lists
 * spelled out by hand. A field is a two-byte tag followed by its value. Tags and numbers follow
 * the byte order given to the constructor, while characters stay in reading order. The writer
 * methods append to one buffer and can be chained, so the order of calls is the order of the
 * bytes. Later tests use the untagged pieces to make broken fields on purpose, and check that a
 * refused value adds no bytes.
 */
#include "tests/support/field_writer.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace vardo {
namespace {

using Bytes = std::vector<uint8_t>;

// One row of the table: the same write call is run once per byte order, so both expected lists
// must describe the same value.
struct FieldCase {
    std::string name;
    std::function<void(FieldWriter&)> write;
    Bytes little_endian;  // "II"
    Bytes big_endian;     // "MM"
};

// Makes a fresh writer for each call, so no bytes carry over from one order or case to the next.
// The function object returns void, so a lambda may ignore what the chained writer calls return.
Bytes Written(ByteOrder order, const std::function<void(FieldWriter&)>& write) {
    FieldWriter writer(order);
    write(writer);
    return writer.Bytes();
}

TEST(FieldWriterTest, EveryFieldTagInBothOrders) {
    // Compound fields are built from smaller tagged ones. The version 1, 2, -3 is tag 19 and then
    // three complete int16 fields, 2 + 3 * 4 = 14 bytes. The buffer text "hi" is tag 10, a tagged
    // int32 length of 2 and the two letters, with no terminating zero.
    const FieldCase cases[] = {
        {"byte", [](FieldWriter& w) { w.Byte(0xAB); }, {0x02, 0x00, 0xAB}, {0x00, 0x02, 0xAB}},
        {"int16 -2", [](FieldWriter& w) { w.Int16(-2); }, {0x03, 0x00, 0xFE, 0xFF}, {0x00, 0x03, 0xFF, 0xFE}},
        {"int32",
         [](FieldWriter& w) { w.Int32(0x12345678); },
         {0x04, 0x00, 0x78, 0x56, 0x34, 0x12},
         {0x00, 0x04, 0x12, 0x34, 0x56, 0x78}},
        {"int32 -2",
         [](FieldWriter& w) { w.Int32(-2); },
         {0x04, 0x00, 0xFE, 0xFF, 0xFF, 0xFF},
         {0x00, 0x04, 0xFF, 0xFF, 0xFF, 0xFE}},
        {"uint16", [](FieldWriter& w) { w.UInt16(0xBEEF); }, {0x06, 0x00, 0xEF, 0xBE}, {0x00, 0x06, 0xBE, 0xEF}},
        {"uint32",
         [](FieldWriter& w) { w.UInt32(0xDEADBEEF); },
         {0x07, 0x00, 0xEF, 0xBE, 0xAD, 0xDE},
         {0x00, 0x07, 0xDE, 0xAD, 0xBE, 0xEF}},
        // pi is 40 09 21 FB 54 44 2D 18 most significant first: all eight bytes differ.
        {"double",
         [](FieldWriter& w) { w.Double(3.141592653589793); },
         {0x09, 0x00, 0x18, 0x2D, 0x44, 0x54, 0xFB, 0x21, 0x09, 0x40},
         {0x00, 0x09, 0x40, 0x09, 0x21, 0xFB, 0x54, 0x44, 0x2D, 0x18}},
        {"text into a buffer",
         [](FieldWriter& w) { w.CString("hi"); },
         {0x0A, 0x00, 0x04, 0x00, 0x02, 0x00, 0x00, 0x00, 'h', 'i'},
         {0x00, 0x0A, 0x00, 0x04, 0x00, 0x00, 0x00, 0x02, 'h', 'i'}},
        // 22 bytes; the negative width stands as written.
        {"rectangle x 50 width -10",
         [](FieldWriter& w) { w.Rect(50, 0, -10, 5); },
         {0x0D, 0x00, 0x0E, 0x00, 0x10, 0x00, 0x32, 0x00, 0x10, 0x00, 0x00, 0x00, 0x0F,
          0x00, 0x10, 0x00, 0xF6, 0xFF, 0x10, 0x00, 0x05, 0x00},
         {0x00, 0x0D, 0x00, 0x0E, 0x00, 0x10, 0x00, 0x32, 0x00, 0x10, 0x00, 0x00, 0x00,
          0x0F, 0x00, 0x10, 0xFF, 0xF6, 0x00, 0x10, 0x00, 0x05}},
        {"point",
         [](FieldWriter& w) { w.Point(1, -1); },
         {0x0E, 0x00, 0x10, 0x00, 0x01, 0x00, 0x10, 0x00, 0xFF, 0xFF},
         {0x00, 0x0E, 0x00, 0x10, 0x00, 0x01, 0x00, 0x10, 0xFF, 0xFF}},
        {"size",
         [](FieldWriter& w) { w.Size(640, 480); },
         {0x0F, 0x00, 0x10, 0x00, 0x80, 0x02, 0x10, 0x00, 0xE0, 0x01},
         {0x00, 0x0F, 0x00, 0x10, 0x02, 0x80, 0x00, 0x10, 0x01, 0xE0}},
        {"coordinate",
         [](FieldWriter& w) { w.Coordinate(-32768); },
         {0x10, 0x00, 0x00, 0x80},
         {0x00, 0x10, 0x80, 0x00}},
        {"time",
         [](FieldWriter& w) { w.Time(Time(2.5)); },
         {0x11, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x04, 0x40},
         {0x00, 0x11, 0x40, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
        // 11 bytes: 18, 4, the int32 3, the three letters.
        {"string abc",
         [](FieldWriter& w) { w.String("abc"); },
         {0x12, 0x00, 0x04, 0x00, 0x03, 0x00, 0x00, 0x00, 'a', 'b', 'c'},
         {0x00, 0x12, 0x00, 0x04, 0x00, 0x00, 0x00, 0x03, 'a', 'b', 'c'}},
        {"empty string",
         [](FieldWriter& w) { w.String(""); },
         {0x12, 0x00, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00},
         {0x00, 0x12, 0x00, 0x04, 0x00, 0x00, 0x00, 0x00}},
        {"version",
         [](FieldWriter& w) { w.Version(1, 2, -3); },
         {0x13, 0x00, 0x03, 0x00, 0x01, 0x00, 0x03, 0x00, 0x02, 0x00, 0x03, 0x00, 0xFD, 0xFF},
         {0x00, 0x13, 0x00, 0x03, 0x00, 0x01, 0x00, 0x03, 0x00, 0x02, 0x00, 0x03, 0xFF, 0xFD}},
        // The four characters are never reordered.
        {"four-character tag",
         [](FieldWriter& w) { w.FourCC("data"); },
         {0x1B, 0x00, 'd', 'a', 't', 'a'},
         {0x00, 0x1B, 'd', 'a', 't', 'a'}},
    };
    for (const FieldCase& c : cases) {
        // Both comparisons below are shared by all rows, so without the trace a failure would not
        // tell which field broke.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Written(ByteOrder::LittleEndian, c.write), c.little_endian);
        EXPECT_EQ(Written(ByteOrder::BigEndian, c.write), c.big_endian);
    }
}

TEST(FieldWriterTest, FieldsChainInOrder) {
    // The chain runs on a temporary writer, and its bytes are held in a vector of their own before
    // the comparison. The parts take 3, 4 and 6 bytes, 13 in all, with nothing between them.
    const Bytes bytes = FieldWriter(ByteOrder::BigEndian).Byte(7).Int16(-2).FourCC("igod").Bytes();
    EXPECT_EQ(bytes, (Bytes{0x00, 0x02, 0x07, 0x00, 0x03, 0xFF, 0xFE, 0x00, 0x1B, 'i', 'g', 'o', 'd'}));
}

TEST(FieldWriterTest, GeometryValuesWriteLikeTheirParts) {
    // The overloads taking a geometry value must give the same bytes as those taking plain
    // numbers. This is checked in both orders, with negative numbers in the rectangle and the
    // point so that sign handling is compared too.
    for (ByteOrder order : {ByteOrder::LittleEndian, ByteOrder::BigEndian}) {
        EXPECT_EQ(FieldWriter(order).Rect(Rect(3, -4, 5, 6)).Bytes(), FieldWriter(order).Rect(3, -4, 5, 6).Bytes());
        EXPECT_EQ(FieldWriter(order).Point(Point(-7, 8)).Bytes(), FieldWriter(order).Point(-7, 8).Bytes());
        EXPECT_EQ(FieldWriter(order).Size(Size(9, 10)).Bytes(), FieldWriter(order).Size(9, 10).Bytes());
    }
}

TEST(FieldWriterTest, PiecesForMalformedFields) {
    // An int16 tag in front of an int32's value: the reader meets a wrong tag.
    const Bytes wrong_tag =
        FieldWriter(ByteOrder::LittleEndian).Tag(field_tag::kInt16).UntaggedUInt32(0x01020304).Bytes();
    // Tag adds only its two bytes and UntaggedUInt32 only its four, so the value follows the
    // foreign tag directly: 3, then 04 03 02 01 in little-endian order.
    EXPECT_EQ(wrong_tag, (Bytes{0x03, 0x00, 0x04, 0x03, 0x02, 0x01}));

    // A string that claims 5 bytes and holds 2.
    const Bytes truncated = FieldWriter(ByteOrder::BigEndian)
                                .Tag(field_tag::kString)
                                .Tag(field_tag::kInt32)
                                .UntaggedUInt32(5)
                                .Raw({'a', 'b'})
                                .Bytes();
    // The count is written by hand and Raw does not correct it, so the 5 stands although only two
    // letters follow. The result is 2 + 2 + 4 + 2 = 10 bytes.
    EXPECT_EQ(truncated, (Bytes{0x00, 0x12, 0x00, 0x04, 0x00, 0x00, 0x00, 0x05, 'a', 'b'}));

    FieldWriter writer(ByteOrder::BigEndian);
    // Here the source of the append is the buffer that grows. The append must take the two bytes
    // that were there at the start, giving 01 02 01 02, and must not be upset by the buffer moving
    // or getting longer meanwhile.
    writer.UntaggedUInt16(0x0102).Append(writer);
    EXPECT_EQ(writer.Bytes(), (Bytes{0x01, 0x02, 0x01, 0x02}));
    EXPECT_EQ(writer.ByteCount(), 4u);
}

TEST(FieldWriterTest, RefusesValuesTheFormatCannotHold) {
    // One writer takes all the refused calls, so the byte count at the end covers every one of
    // them. 32768 and -32769 lie just outside the signed 16-bit range of a coordinate.
    FieldWriter writer(ByteOrder::LittleEndian);
    EXPECT_THROW(writer.Coordinate(32768), std::out_of_range);
    EXPECT_THROW(writer.Coordinate(-32769), std::out_of_range);
    // The first two numbers fit and only 40000 is too large. Tags and coordinates written before
    // that number was reached would show up in the final count.
    EXPECT_THROW(writer.Rect(Rect(0, 0, 40000, 1)), std::out_of_range);
    // The tag needs exactly four characters: three are not padded and five are not cut.
    EXPECT_THROW(writer.FourCC("abc"), std::invalid_argument);
    EXPECT_THROW(writer.FourCC("abcde"), std::invalid_argument);
    EXPECT_EQ(writer.ByteCount(), 0u);  // a refused field leaves nothing behind
}

}  // namespace
}  // namespace vardo
