/*
 * Checks how typed fields are laid out in bytes, read and written: each field starts with a
 * two-byte tag, and both byte orders are covered, shown as II for little-endian and MM for
 * big-endian. One table of fields with their exact bytes drives most of the tests. The readers
 * must take those bytes, refuse every shortened form of them, and the writers must produce them
 * again. MemoryFieldReader is held to the same table through row names, but it reports failure by
 * its return value and stays where it was, while a typed stream sets an error flag that blocks
 * later reads.
 */
#include "engine/runtime/io/typed_stream.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/runtime/core/four_cc.h"
#include "tests/support/temp_root.h"

namespace vardo {
namespace {

using Bytes = std::vector<uint8_t>;
using test_support::TempRoot;

std::string Text(const Point& p) { return std::to_string(p.x) + "," + std::to_string(p.y); }
std::string Text(const Size& s) { return std::to_string(s.width) + "x" + std::to_string(s.height); }
// Origin and extent go through the overloads above, giving texts such as "40,7 10x3".
std::string Text(const Rect& r) { return Text(r.Origin()) + " " + Text(r.Extent()); }
std::string Text(double d) {
    std::ostringstream out;
    // Seventeen significant digits are enough to tell any two doubles apart, so equal texts mean
    // equal values.
    out.precision(17);
    out << d;
    return out.str();
}

// One field, its exact bytes in either order, and the value read back as text.
struct FieldCase {
    const char* name;
    Bytes ii;
    Bytes mm;
    // Returning text lets fields of different types share one table. On a failed read the text
    // still comes back, holding the starting value, so callers that expect failure look at the
    // error flag.
    std::function<std::string(TypedStream&)> read;
    std::string value;
};

// The negative width shows that a rectangle is normalised when read: x 50 with width -10 becomes x
// 40 with width 10. The four-character id keeps its characters in the same order either way, and
// only its tag is swapped.
const std::vector<FieldCase>& FieldCases() {
    // Compound fields hold complete fields, each with its own tag. A rectangle is tag 13, then a
    // point (14) and a size (15) of two coordinates (16) each, and a version is tag 19 with three
    // int16 fields. The table is built once and lives until the program ends, so references to its
    // rows stay valid.
    static const std::vector<FieldCase> cases = {
        {"byte", {0x02, 0x00, 0xAB}, {0x00, 0x02, 0xAB},
         [](TypedStream& s) { uint8_t v = 0; s.ReadByte(v); return std::to_string(v); }, "171"},
        {"int16 -2", {0x03, 0x00, 0xFE, 0xFF}, {0x00, 0x03, 0xFF, 0xFE},
         [](TypedStream& s) { int16_t v = 0; s.ReadInt16(v); return std::to_string(v); }, "-2"},
        {"int32", {0x04, 0x00, 0xC0, 0x1D, 0xFE, 0xFF}, {0x00, 0x04, 0xFF, 0xFE, 0x1D, 0xC0},
         [](TypedStream& s) { int32_t v = 0; s.ReadInt32(v); return std::to_string(v); }, "-123456"},
        {"uint16", {0x06, 0x00, 0xEF, 0xBE}, {0x00, 0x06, 0xBE, 0xEF},
         [](TypedStream& s) { uint16_t v = 0; s.ReadUInt16(v); return std::to_string(v); }, "48879"},
        {"uint32", {0x07, 0x00, 0xEF, 0xBE, 0xAD, 0xDE}, {0x00, 0x07, 0xDE, 0xAD, 0xBE, 0xEF},
         [](TypedStream& s) { uint32_t v = 0; s.ReadUInt32(v); return std::to_string(v); }, "3735928559"},
        {"double pi", {0x09, 0x00, 0x18, 0x2D, 0x44, 0x54, 0xFB, 0x21, 0x09, 0x40},
         {0x00, 0x09, 0x40, 0x09, 0x21, 0xFB, 0x54, 0x44, 0x2D, 0x18},
         [](TypedStream& s) { double v = 0; s.ReadDouble(v); return Text(v); }, Text(3.141592653589793)},
        {"text into a buffer", {0x0A, 0x00, 0x04, 0x00, 0x02, 0x00, 0x00, 0x00, 'h', 'i'},
         {0x00, 0x0A, 0x00, 0x04, 0x00, 0x00, 0x00, 0x02, 'h', 'i'},
         [](TypedStream& s) { char b[8] = "xxxxxxx"; s.ReadCString(b); return std::string(b); }, "hi"},
        {"rect, width -10 at x 50",
         {0x0D, 0x00, 0x0E, 0x00, 0x10, 0x00, 0x32, 0x00, 0x10, 0x00, 0x07, 0x00,
          0x0F, 0x00, 0x10, 0x00, 0xF6, 0xFF, 0x10, 0x00, 0x03, 0x00},
         {0x00, 0x0D, 0x00, 0x0E, 0x00, 0x10, 0x00, 0x32, 0x00, 0x10, 0x00, 0x07,
          0x00, 0x0F, 0x00, 0x10, 0xFF, 0xF6, 0x00, 0x10, 0x00, 0x03},
         [](TypedStream& s) { Rect v; s.ReadRect(v); return Text(v); }, "40,7 10x3"},
        {"point", {0x0E, 0x00, 0x10, 0x00, 0x05, 0x00, 0x10, 0x00, 0xD4, 0xFE},
         {0x00, 0x0E, 0x00, 0x10, 0x00, 0x05, 0x00, 0x10, 0xFE, 0xD4},
         [](TypedStream& s) { Point v; s.ReadPoint(v); return Text(v); }, "5,-300"},
        {"size", {0x0F, 0x00, 0x10, 0x00, 0x80, 0x02, 0x10, 0x00, 0xE0, 0x01},
         {0x00, 0x0F, 0x00, 0x10, 0x02, 0x80, 0x00, 0x10, 0x01, 0xE0},
         [](TypedStream& s) { Size v; s.ReadSize(v); return Text(v); }, "640x480"},
        {"coordinate", {0x10, 0x00, 0xD4, 0xFE}, {0x00, 0x10, 0xFE, 0xD4},
         [](TypedStream& s) { Coordinate v; s.ReadCoordinate(v); return std::to_string(v.value); }, "-300"},
        {"time", {0x11, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02, 0x40},
         {0x00, 0x11, 0x40, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
         [](TypedStream& s) { Time v; s.ReadTime(v); return Text(v.seconds); }, "2.25"},
        {"string abc", {0x12, 0x00, 0x04, 0x00, 0x03, 0x00, 0x00, 0x00, 'a', 'b', 'c'},
         {0x00, 0x12, 0x00, 0x04, 0x00, 0x00, 0x00, 0x03, 'a', 'b', 'c'},
         [](TypedStream& s) { String v("old"); s.ReadString(v); return v.ToStdString(); }, "abc"},
        {"empty string", {0x12, 0x00, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00},
         {0x00, 0x12, 0x00, 0x04, 0x00, 0x00, 0x00, 0x00},
         [](TypedStream& s) {
             // The old text must be gone after the read. The brackets would show an empty text as
             // [], so the expected "missing" proves that a length of 0 gives a string without
             // text.
             String v("old");
             s.ReadString(v);
             if (!v.HasText()) return std::string("missing");
             std::string shown(1, '[');
             shown.append(v.View()).push_back(']');
             return shown;
         },
         "missing"},
        {"version 3.7.0",
         {0x13, 0x00, 0x03, 0x00, 0x03, 0x00, 0x03, 0x00, 0x07, 0x00, 0x03, 0x00, 0x00, 0x00},
         {0x00, 0x13, 0x00, 0x03, 0x00, 0x03, 0x00, 0x03, 0x00, 0x07, 0x00, 0x03, 0x00, 0x00},
         [](TypedStream& s) {
             // All three parts start at values other than the expected ones, so a part that was
             // never read is noticed.
             Version v{9, 9, 9};
             s.ReadVersion(v);
             return std::to_string(v.major) + "." + std::to_string(v.minor) + "." + std::to_string(v.patch);
         },
         "3.7.0"},
        {"four-character id", {0x1B, 0x00, 'd', 'a', 't', 'a'}, {0x00, 0x1B, 'd', 'a', 't', 'a'},
         [](TypedStream& s) { FourCC v; s.ReadFourCC(v); return v.Text(); }, "data"},
    };
    return cases;
}

// Other tables refer to rows by name, and the match is exact. An unknown name throws, so a
// misspelt row fails its test and does not drop out silently.
const FieldCase& Field(std::string_view name) {
    for (const FieldCase& f : FieldCases()) {
        if (f.name == name) return f;
    }
    throw std::out_of_range(std::string(name));
}

TEST(TypedFieldTest, EveryFieldReadsFromItsExactBytesInBothOrders) {
    for (const FieldCase& c : FieldCases()) {
        for (const bool big : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (big ? " MM" : " II"));
            const Bytes& bytes = big ? c.mm : c.ii;
            DataReader reader(bytes.data(), static_cast<uint32_t>(bytes.size()), big ? kOrderBigEndian : kOrderLittleEndian);
            EXPECT_EQ(c.read(reader), c.value);
            EXPECT_FALSE(reader.HasError());
            // Checking the position as well catches a reader that gets the right value but leaves
            // bytes behind, which would throw off the next field.
            EXPECT_EQ(reader.Stream().Position(), bytes.size()) << "the whole field is consumed";
        }
    }
    // That is 2 bytes for the outer tag, then 10 for the point and 10 for the size, each a tag of
    // 2 and two coordinates of 4.
    EXPECT_EQ(Field("rect, width -10 at x 50").ii.size(), 22u) << "a rectangle takes 22 bytes";
    // That is 2 for the string tag, 6 for the length field and 3 for the characters. Without
    // characters, 8 bytes remain.
    EXPECT_EQ(Field("string abc").ii.size(), 11u) << "\"abc\" takes 11 bytes";
    EXPECT_EQ(Field("empty string").ii.size(), 8u) << "an empty string takes 8 bytes";
}

TEST(TypedFieldTest, TruncatedFieldsSetTheErrorFlag) {
    for (const FieldCase& c : FieldCases()) {
        for (const bool big : {false, true}) {
            const Bytes& bytes = big ? c.mm : c.ii;
            // Every length from 0 up to one byte short is tried, so each inner tag, value and text
            // of a compound field is cut at some point. The full length is left out because it
            // would succeed.
            for (size_t cut = 0; cut < bytes.size(); ++cut) {
                DataReader reader(bytes.data(), static_cast<uint32_t>(cut), big ? kOrderBigEndian : kOrderLittleEndian);
                c.read(reader);
                EXPECT_TRUE(reader.HasError()) << c.name << (big ? " MM" : " II") << " cut to " << cut;
            }
        }
    }
}

TEST(TypedFieldTest, FailedReadsLeaveTheValue) {
    const Bytes int32_field = {0x04, 0x00, 0x01, 0x00, 0x00, 0x00};
    DataReader wrong_tag(int32_field.data(), 6, kOrderLittleEndian);
    int16_t small = 77;
    // The tag found is 4 and the tag expected is 3. The value bytes that follow would fit an
    // int16, so only the tag check prevents a wrong result.
    wrong_tag.ReadInt16(small);
    EXPECT_TRUE(wrong_tag.HasError()) << "a tag-3 read where a tag-4 field stands";
    EXPECT_EQ(small, 77);
    int32_t later = 5;
    // This read asks for the type that really stands in the data, but the flag is already set, so
    // the variable keeps its 5.
    wrong_tag.ReadInt32(later);
    EXPECT_EQ(later, 5) << "reads after an error change nothing";

    // Four bytes hold the tag and half of the value. The half that is there, 01 00, must not reach
    // the variable.
    DataReader truncated(int32_field.data(), 4, kOrderLittleEndian);
    int32_t value = 42;
    truncated.ReadInt32(value);
    EXPECT_TRUE(truncated.HasError());
    EXPECT_EQ(value, 42);
}

// On a file the value bytes after a wrong tag are still read, so the reader
// moves on by the field it expected.
TEST(TypedFieldTest, WrongTagOnAFileStillConsumesTheValue) {
    TempRoot root;
    // The length is given because the bytes contain zeros; without it the string would end after
    // the first byte.
    root.Write("drive_c/field.dat", std::string("\x04\x00\x01\x00\x00\x00", 6));
    DataReader reader(String("C:\\field.dat"), kOrderLittleEndian);
    int16_t value = 0;
    reader.ReadInt16(value);
    EXPECT_TRUE(reader.HasError());
    // The position is 2 for the tag plus 2 for the int16 that was expected, although the field in
    // the file is 6 bytes long.
    EXPECT_EQ(reader.Stream().Position(), 4u);
}

// Builds a string field whose declared length need not agree with the text that follows, which
// WriteString would not produce.
Bytes StringField(uint16_t order_code, int32_t declared_length, std::string_view text) {
    Bytes bytes(8 + text.size());
    // The writer is given only the first 8 bytes: 2 for tag 18 and 6 for the length field. The
    // text is copied in behind them without any check.
    TypedStream writer(bytes.data(), 8, order_code);
    writer.Stream().WriteTag(18);
    writer.WriteInt32(declared_length);
    std::memcpy(bytes.data() + 8, text.data(), text.size());
    return bytes;
}

TEST(TypedFieldTest, LengthsAreCheckedAgainstTheData) {
    // The declared length has to be compared with the bytes that remain before it is used. The
    // largest int32 and a negative value stand at the two extremes, and 4 against 3 bytes at the
    // near edge.
    struct Case {
        const char* label;
        int32_t declared;
        const char* text;
    } cases[] = {
        {"length past the data", 0x7FFFFFFF, "abc"},
        {"one byte short", 4, "abc"},
        {"negative length", -1, "abc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const Bytes bytes = StringField(kOrderLittleEndian, c.declared, c.text);
        const String shared("old");
        // The target starts as a copy of shared, so a failed read has a text to preserve.
        String target(shared);
        DataReader reader(bytes.data(), static_cast<uint32_t>(bytes.size()), kOrderLittleEndian);
        reader.ReadString(target);
        EXPECT_TRUE(reader.HasError());
        EXPECT_EQ(target, String("old"));
        // The tag and the length field are consumed, 2 + 6 bytes, and the reader stops in front of
        // the text.
        EXPECT_EQ(reader.Stream().Position(), 8u) << "no text byte is read";
    }
    // A good read replaces only the target's text, not that of its copies.
    const Bytes good = StringField(kOrderBigEndian, 3, "abc");
    const String shared("old");
    String target(shared);
    DataReader reader(good.data(), static_cast<uint32_t>(good.size()), kOrderBigEndian);
    reader.ReadString(target);
    EXPECT_EQ(target, String("abc"));
    // Had the read written into the characters of the target in place, a copy using the same
    // storage would have changed too.
    EXPECT_EQ(shared, String("old"));
}

// The capacity counts the terminator, so "abc" needs 4. A text that is too long for the buffer but
// present in the data is still passed over, leaving the reader at 8 + 3 = 11 or 8 + 5 = 13. A
// length that the data cannot satisfy leaves it at 8.
TEST(TypedFieldTest, CStringMustFitItsBuffer) {
    struct Case {
        const char* label;
        int32_t declared;
        const char* text;
        size_t capacity;
        bool accepted;
        uint32_t position_after;  // where the reader stands afterwards
    } cases[] = {
        {"fits with its terminator", 3, "abc", 4, true, 11},
        {"no room for the terminator", 3, "abc", 3, false, 11},
        {"far too long, skipped", 5, "hello", 4, false, 13},
        {"empty text", 0, "", 1, true, 8},
        {"no buffer at all", 0, "", 0, false, 8},
        {"length past the data", 9, "abc", 16, false, 8},
        {"negative length", -5, "abc", 16, false, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Bytes bytes = StringField(kOrderLittleEndian, c.declared, c.text);
        // In little-endian order the low byte of the tag comes first, so changing this one byte
        // turns tag 18 into tag 10. The rest of the two layouts is the same.
        bytes[0] = 10;  // the text field's own tag
        char buffer[16];
        // The fill makes any write visible, so a refused text can be shown to have left the buffer
        // alone.
        std::memset(buffer, '#', sizeof buffer);
        DataReader reader(bytes.data(), static_cast<uint32_t>(bytes.size()), kOrderLittleEndian);
        // The capacity of the row is passed, not the real size of 16, so a reader that ignored it
        // would be noticed without leaving the array.
        reader.ReadCString(buffer, c.capacity);
        EXPECT_EQ(reader.HasError(), !c.accepted);
        EXPECT_EQ(reader.Stream().Position(), c.position_after);
        if (c.accepted) {
            EXPECT_STREQ(buffer, c.text);
        } else {
            EXPECT_EQ(buffer[0], '#') << "a refused text writes nothing";
        }
    }
}

// The writers give exactly the bytes the readers take.
TEST(TypedFieldTest, WritersGiveTheExactBytes) {
    // An empty and a missing string are two cases on the same row: both are written with length 0.
    // The difference is lost in the data, and both read back as missing.
    struct Case {
        const char* name;  // a row of FieldCases()
        std::function<void(TypedStream&)> write;
    } cases[] = {
        {"byte", [](TypedStream& s) { s.WriteByte(0xAB); }},
        {"int16 -2", [](TypedStream& s) { s.WriteInt16(-2); }},
        {"int32", [](TypedStream& s) { s.WriteInt32(-123456); }},
        {"double pi", [](TypedStream& s) { s.WriteDouble(3.141592653589793); }},
        {"time", [](TypedStream& s) { s.WriteTime(Time(2.25)); }},
        {"string abc", [](TypedStream& s) { s.WriteString(String("abc")); }},
        {"empty string", [](TypedStream& s) { s.WriteString(String("")); }},
        {"empty string", [](TypedStream& s) { s.WriteString(String()); }},  // a missing text too
    };
    for (const Case& c : cases) {
        const FieldCase* field = &Field(c.name);
        for (const bool big : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (big ? " MM" : " II"));
            const Bytes& expected = big ? field->mm : field->ii;
            // Four spare bytes leave room for a writer that puts out too much, which the position
            // check below then catches.
            Bytes out(expected.size() + 4, 0xCC);
            TypedStream writer(out.data(), static_cast<uint32_t>(out.size()), big ? kOrderBigEndian : kOrderLittleEndian);
            c.write(writer);
            EXPECT_FALSE(writer.HasError());
            EXPECT_EQ(Bytes(out.begin(), out.begin() + static_cast<long>(expected.size())), expected);
            EXPECT_EQ(writer.Stream().Position(), expected.size());
        }
    }
    // An int32 field needs 6 bytes, 2 for the tag and 4 for the value, and this block has 3.
    uint8_t tiny[3];
    TypedStream full(tiny, sizeof tiny, kOrderLittleEndian);
    full.WriteInt32(1);
    EXPECT_TRUE(full.HasError()) << "a block never grows";
}

TEST(TypedFieldTest, WriterAndReaderThroughAFile) {
    TempRoot root;
    // Writing this file creates the WINDOWS folder that the data file goes into.
    root.Write("drive_c/WINDOWS/placeholder", "");
    for (const uint16_t order : {kOrderLittleEndian, kOrderBigEndian}) {
        {
            // The inner block ends the writer before the reader opens the same file. Both byte
            // orders use the same path, one after the other.
            DataWriter writer(String("C:\\WINDOWS\\values.dat"), order);
            writer.WriteString(String("Vardo")).WriteInt32(3).WriteDouble(-0.5).WriteTime(Time(12.0)).WriteByte(1);
            EXPECT_FALSE(writer.HasError());
        }
        DataReader reader(String("C:\\WINDOWS\\values.dat"), order);
        String name;
        int32_t count = 0;
        double number = 0;
        Time when;
        uint8_t flag = 0;
        // Fields carry tags but no names, so they must be read in the order in which they were
        // written, and with the same byte order.
        reader.ReadString(name).ReadInt32(count).ReadDouble(number).ReadTime(when).ReadByte(flag);
        EXPECT_FALSE(reader.HasError());
        EXPECT_EQ(name, String("Vardo"));
        EXPECT_EQ(count, 3);
        EXPECT_EQ(number, -0.5);
        EXPECT_EQ(when.seconds, 12.0);
        EXPECT_EQ(flag, 1);
        // Reading up to exactly the size shows that the file holds nothing beyond the five fields.
        EXPECT_EQ(reader.Stream().Position(), reader.Stream().Size());
    }
}

// The fixed-size fields that a MemoryFieldReader takes, read both ways.
struct MemoryFieldCase {
    const char* name;  // of a FieldCase
    // The returned bool says whether the field was read. The text is filled in either case and
    // means something only when the answer is true.
    std::function<bool(MemoryFieldReader&, std::string&)> read;
};

// Each name must match a row of FieldCases exactly, because the bytes and the expected text are
// taken from there.
const std::vector<MemoryFieldCase>& MemoryFieldCases() {
    static const std::vector<MemoryFieldCase> cases = {
        {"byte", [](MemoryFieldReader& r, std::string& out) { uint8_t v = 0; const bool ok = r.ReadByte(v); out = std::to_string(v); return ok; }},
        {"int16 -2", [](MemoryFieldReader& r, std::string& out) { int16_t v = 0; const bool ok = r.ReadInt16(v); out = std::to_string(v); return ok; }},
        {"int32", [](MemoryFieldReader& r, std::string& out) { int32_t v = 0; const bool ok = r.ReadInt32(v); out = std::to_string(v); return ok; }},
        {"uint32", [](MemoryFieldReader& r, std::string& out) { uint32_t v = 0; const bool ok = r.ReadUInt32(v); out = std::to_string(v); return ok; }},
        {"double pi", [](MemoryFieldReader& r, std::string& out) { double v = 0; const bool ok = r.ReadDouble(v); out = Text(v); return ok; }},
        {"time", [](MemoryFieldReader& r, std::string& out) { Time v; const bool ok = r.ReadTime(v); out = Text(v.seconds); return ok; }},
    };
    return cases;
}

// Straight from memory, the same values as the typed stream's readers, and
// the same refusals: a field cut short or under another tag is not read, and
// the position stays.
TEST(MemoryFieldReaderTest, ReadsAndRefusesWhatTheTypedStreamDoes) {
    for (const MemoryFieldCase& c : MemoryFieldCases()) {
        const FieldCase& field = Field(c.name);
        for (const bool big : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (big ? " MM" : " II"));
            const uint16_t order = big ? kOrderBigEndian : kOrderLittleEndian;
            Bytes bytes = big ? field.mm : field.ii;
            // After two bytes of something else, so the position is not 0.
            bytes.insert(bytes.begin(), {0xAA, 0xBB});
            const uint32_t size = static_cast<uint32_t>(bytes.size());

            // The size counts from the start of the data, not from the starting position, so it
            // includes the two bytes in front.
            MemoryFieldReader whole(bytes.data(), size, 2, order);
            std::string value;
            EXPECT_TRUE(c.read(whole, value));
            EXPECT_EQ(value, field.value);
            EXPECT_EQ(whole.Position(), size);
            EXPECT_EQ(whole.Remaining(), 0u);

            // A cut at 2 leaves nothing of the field, and the last one leaves all but one byte.
            // Even when the tag is whole and correct, the reader must not remain behind it.
            for (uint32_t cut = 2; cut < size; ++cut) {
                MemoryFieldReader cut_short(bytes.data(), cut, 2, order);
                EXPECT_FALSE(c.read(cut_short, value)) << "cut to " << cut;
                EXPECT_EQ(cut_short.Position(), 2u);
            }
            Bytes wrong_tag = bytes;
            // The low byte of the tag is second in big-endian and first in little-endian order,
            // hence index 3 or 2 after the two extra bytes. Flipping the bit turns tag 3 into 35,
            // for example, while the value stays intact.
            wrong_tag[big ? 3 : 2] ^= 0x20;
            MemoryFieldReader mistagged(wrong_tag.data(), size, 2, order);
            EXPECT_FALSE(c.read(mistagged, value));
            EXPECT_EQ(mistagged.Position(), 2u);
        }
    }
}

TEST(MemoryFieldReaderTest, WordsTogetherBytesAndMoves) {
    // Three words 7, -2, 9 in "MM", then a byte field.
    const Bytes bytes = {0x00, 0x03, 0x00, 0x07, 0x00, 0x03, 0xFF, 0xFE, 0x00, 0x03, 0x00, 0x09, 0x00, 0x02, 0x05};
    MemoryFieldReader reader(bytes.data(), static_cast<uint32_t>(bytes.size()), 0, kOrderBigEndian);
    int16_t words[3] = {};
    // All the tags and values are checked together: three fields of 4 bytes each, 12 in all.
    // ASSERT is used because the values below mean nothing if this fails.
    ASSERT_TRUE(reader.PeekInt16s(3, words));
    EXPECT_EQ(words[0], 7);
    EXPECT_EQ(words[1], -2);
    EXPECT_EQ(words[2], 9);
    EXPECT_EQ(reader.Position(), 0u) << "a peek does not move";
    EXPECT_FALSE(reader.PeekInt16s(4, words)) << "the fourth field is a byte";
    // The third word takes up bytes 8 to 11, so a size of 11 lacks its last byte.
    EXPECT_FALSE(MemoryFieldReader(bytes.data(), 11, 0, kOrderBigEndian).PeekInt16s(3, words))
        << "the third word is cut short";
    // The skip moves 3 times 4 bytes, tags included. The words were already checked by the peek.
    reader.SkipInt16s(3);
    EXPECT_EQ(reader.Position(), 12u);

    EXPECT_EQ(reader.TakeBytes(4), nullptr) << "three bytes remain";
    // The result points into the reader's own data, not to a copy, so it is valid only as long as
    // those bytes are. It also shows that the refused request for 4 did not move the position.
    EXPECT_EQ(reader.TakeBytes(3), bytes.data() + 12);
    EXPECT_EQ(reader.Remaining(), 0u);
    EXPECT_FALSE(reader.Skip(1));
    // A skip of nothing succeeds even at the end, so a caller with a length of 0 needs no special
    // case.
    EXPECT_TRUE(reader.Skip(0));
    EXPECT_FALSE(reader.Seek(16)) << "past the end";
    EXPECT_EQ(reader.Position(), 15u);
    EXPECT_TRUE(reader.Seek(15)) << "the end itself";
    EXPECT_TRUE(reader.Seek(4));
    // From 4, a skip of 11 lands exactly on 15, the end, which is still allowed.
    EXPECT_TRUE(reader.Skip(11));
    EXPECT_EQ(reader.Position(), 15u);

    // A reader made without data acts like one at the end of an empty block: reads are refused and
    // nothing remains.
    MemoryFieldReader nothing;
    int16_t word = 0;
    EXPECT_FALSE(nothing.ReadInt16(word));
    EXPECT_EQ(nothing.Remaining(), 0u);
}

TEST(FourCCTest, CharactersAndWord) {
    const FourCC data("data");
    // The characters d, a, t, a are 0x64, 0x61, 0x74, 0x61, so d forms the lowest byte and the
    // word reads 61 74 61 64 from the top.
    EXPECT_EQ(data.Value(), 0x61746164u) << "first character in the lowest byte";
    EXPECT_EQ(data, FourCC('d', 'a', 't', 'a'));
    EXPECT_EQ(FourCC::FromWord(0x61746164u), data);
    EXPECT_TRUE(data == "data");
    EXPECT_FALSE(data == "DATA") << "case matters";
    EXPECT_FALSE(data != "data");
    // An id that was never set holds four exclamation marks, not zeros, and equals kNull.
    EXPECT_EQ(FourCC().Text(), "!!!!");
    EXPECT_EQ(FourCC(), FourCC::kNull);
    // Missing characters become zero bytes, so the text is still four long. The expected string
    // needs its explicit length for the same reason.
    EXPECT_EQ(FourCC("ab").Text(), std::string("ab\0\0", 4)) << "a short text reads nothing past its end";
    // The text on the right is filled up in the same way, so a short id equals the short text it
    // was made from.
    EXPECT_TRUE(FourCC("ab") == "ab");
}

}  // namespace
}  // namespace vardo
