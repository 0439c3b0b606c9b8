/*
 * Pins down how a script value stores, copies, compares, computes and serializes its payload,
 * mostly through tables of operands and expected results. Short factory helpers build the
 * operands, and the table loops run one operation per row and compare the outcome with the value,
 * number or bytes written there. Each test builds its own values, so the tests can run in any
 * order. The stream tests go through Write and ReadBack, which run the writer and the reader over
 * plain byte vectors in a chosen byte order and report the error flag beside the result.
 */
#include "engine/runtime/script/script_value.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/runtime/script/collection.h"
#include "engine/runtime/io/typed_stream.h"
#include "tests/support/bytecode_builder.h"
#include "tests/support/script_value_printer.h"

namespace vardo {
namespace {

using bytecode::Hex;
using bytecode::ValueForm;

ScriptValue F(double x) { return ScriptValue::OfFloat(x); }
ScriptValue B(int32_t x) { return ScriptValue::OfBool(x); }
ScriptValue T(double s) { return ScriptValue::OfTime(Time(s)); }
ScriptValue Ptok(uint16_t x) { return ScriptValue::OfPtok(x); }
ScriptValue Aid(uint16_t x) { return ScriptValue::OfActorId(x); }
ScriptValue Fid(uint16_t x) { return ScriptValue::OfFileId(x); }
ScriptValue Mid(uint16_t x) { return ScriptValue::OfMid(x); }
// A null pointer gives a value of text type that holds no text, while "" gives a present, empty
// text. The comparison and stream tests depend on that difference.
ScriptValue S(const char* text) {
    ScriptValue v;
    v.SetString(text);
    return v;
}
// The local collection is gone when the function returns, so the value must hold its own copy of
// the elements.
ScriptValue List(std::initializer_list<ScriptValue> elements) {
    Collection list;
    for (const ScriptValue& e : elements) list.AppendCopy(e);
    return ScriptValue::OfCollection(list);
}

TEST(ScriptValueTest, NewValuesAndGettersOfAnotherTypeAreNeutral) {
    const ScriptValue none;
    EXPECT_EQ(none.GetType(), ScriptValueType::kNone);
    const ScriptValue f = F(2.5);
    EXPECT_EQ(f.GetBool(), 0) << "a getter never converts";
    EXPECT_EQ(f.GetTime().seconds, 0.0);
    EXPECT_EQ(f.GetPtok(), 0);
    EXPECT_FALSE(f.GetString().HasText());
    EXPECT_EQ(f.GetCollection().Count(), 0);
    EXPECT_EQ(B(1).GetFloat(), 0.0);
    // Both kinds are built from a uint16_t, yet the 7 does not show through the other getter: the
    // type decides, not the width of the payload.
    EXPECT_EQ(Aid(7).GetMid(), 0);
    EXPECT_EQ(Aid(7).GetActorId(), 7);
    EXPECT_EQ(B(5).GetBool(), 5) << "a bool payload is stored unchanged";
    EXPECT_FALSE(B(5).IsTrue()) << "only exactly 1 is true";
    EXPECT_TRUE(B(1).IsTrue());

    ScriptValue text;
    // The cast selects the character pointer overload, as SetString also accepts a String. Null
    // still changes the type to text.
    text.SetString(static_cast<const char*>(nullptr));
    EXPECT_EQ(text.GetType(), ScriptValueType::kStr);
    EXPECT_FALSE(text.GetString().HasText());
    ScriptValue list;
    // A null collection makes an empty list; the value does not stay none.
    list.SetCollection(nullptr);
    EXPECT_EQ(list.GetType(), ScriptValueType::kColl);
    EXPECT_TRUE(list.GetCollection().IsEmpty());
}

TEST(ScriptValueTest, CopiesOfListsAreDeepAndTextsShared) {
    ScriptValue a = List({F(1), F(2)});
    ScriptValue b = a;
    // Appending goes to b's own collection. If the copy shared it with a, both counts below would
    // be 3.
    b.MutableCollection()->AppendCopy(F(3));
    EXPECT_EQ(a.GetCollection().Count(), 2);
    EXPECT_EQ(b.GetCollection().Count(), 3);

    const ScriptValue s = S("shared");
    const ScriptValue t = s;
    // Equality would also hold for two separate copies of the text, so the test asks for the same
    // body.
    EXPECT_TRUE(t.GetString().SharesBodyWith(s.GetString()));
}

TEST(ScriptValueTest, AssignmentReplacesTypeAndPayloadAndSurvivesAliasing) {
    ScriptValue v = List({F(1)});
    v = S("text");
    EXPECT_EQ(v.GetType(), ScriptValueType::kStr);
    // Once the value is a text, the old list can no longer be reached, and the getter answers with
    // an empty collection.
    EXPECT_EQ(v.GetCollection().Count(), 0);

    ScriptValue list = List({F(1), F(2)});
    ScriptValue& same = list;
    // Both names mean one object, so an assignment that freed its target before reading the source
    // would lose both elements.
    list = same;
    EXPECT_EQ(list, List({F(1), F(2)})) << "assigning a list value to itself keeps the list";

    // The source lives inside the list the assignment frees.
    ScriptValue nested = List({List({F(7)}), F(2)});
    nested = nested.GetCollection().At(0);
    EXPECT_EQ(nested, List({F(7)}));
    // The argument points at the collection that this value already owns, so its contents must be
    // secured before the old collection is released.
    nested.SetCollection(&nested.GetCollection());
    EXPECT_EQ(nested, List({F(7)}));
}

// Only text values hold a text, so every change between kinds of payload
// must take the text in, give it up or hand it on (the sanitizers watch).
TEST(ScriptValueTest, EveryKindCopiesMovesAndAssignsOverEveryKind) {
    // Two different texts are listed so that a text also replaces another text. Seven entries give
    // 49 pairs, among them each value assigned over an equal one.
    const ScriptValue kinds[] = {ScriptValue(), F(2), B(1), ScriptValue::OfMid(7), S("text"), S("other"),
                                 List({S("in a list"), F(1)})};
    for (const ScriptValue& from : kinds) {
        for (const ScriptValue& over : kinds) {
            SCOPED_TRACE(ScriptValueDebugText(from) + " over " + ScriptValueDebugText(over));
            ScriptValue copied = over;
            copied = from;
            EXPECT_EQ(copied, from);
            if (from.GetType() == ScriptValueType::kStr) {
                EXPECT_TRUE(copied.GetString().SharesBodyWith(from.GetString()));
            }

            // The move works on a copy because the table entry is needed again for the following
            // pairs.
            ScriptValue source = from;
            ScriptValue moved = over;
            moved = std::move(source);
            EXPECT_EQ(moved, from);
            EXPECT_EQ(source.GetType(), ScriptValueType::kNone) << "a moved-from value is none";

            // Move construction is checked separately from move assignment, and it too must leave
            // its source as none.
            ScriptValue constructed(std::move(moved));
            EXPECT_EQ(constructed, from);
            EXPECT_EQ(moved.GetType(), ScriptValueType::kNone);

            ScriptValue set = over;
            // For a source that is not a text, GetString yields a string without text, so this
            // also covers setting a missing text over each kind.
            set.SetString(from.GetString());
            EXPECT_EQ(set.GetString(), from.GetString());
            set.SetFloat(4);
            EXPECT_EQ(set, F(4));
            EXPECT_EQ(set.GetString(), String()) << "a number holds no text";
        }
    }
    // A text taken from the value's own list outlives the list it replaces.
    ScriptValue holder = List({S("kept")});
    holder.SetString(holder.GetCollection().At(0).GetString());
    EXPECT_EQ(holder, S("kept"));
}

// Relations 0..5: equal, not equal, less, greater, less or equal, greater or equal.
TEST(ScriptValueTest, ComparisonMatrix) {
    struct Case {
        const char* label;
        ScriptValue a, b;
        // Indexed by the relation number. The row "float 1, 2" sets entries 1, 2 and 4: not equal,
        // less, less or equal.
        int expected[6];
    };
    // Two values of one type follow that type's own rule, while mixed types are compared as
    // floats, where none, a bool and a text count as 0.0. Bools, lists, fids and mids answer only
    // equal and not equal, and so does none against none. Ptoks add less but not less or equal, so
    // 3 against 5 gives 1 for relation 2 and 0 for relation 4. A missing text sorts before an
    // empty one. List elements must agree in type, so [none] differs from [0.0] although the bare
    // values compare equal.
    const Case cases[] = {
        {"none, none", ScriptValue(), ScriptValue(), {1, 0, 0, 0, 0, 0}},
        {"float 1, 2", F(1), F(2), {0, 1, 1, 0, 1, 0}},
        {"float 2, 2", F(2), F(2), {1, 0, 0, 0, 1, 1}},
        {"bool 1, 1", B(1), B(1), {1, 0, 0, 0, 0, 0}},
        {"bool 1, 0", B(1), B(0), {0, 1, 0, 0, 0, 0}},
        {"bool true, float 0 (as floats)", B(1), F(0), {1, 0, 0, 0, 1, 1}},
        {"none, float 0 (as floats)", ScriptValue(), F(0), {1, 0, 0, 0, 1, 1}},
        {"float 3, time 2 (as floats)", F(3), T(2), {0, 1, 0, 1, 0, 1}},
        {"str, float 0 (as floats)", S("abc"), F(0), {1, 0, 0, 0, 1, 1}},
        {"time 1, 2", T(1), T(2), {0, 1, 1, 0, 1, 0}},
        {"ptok 3, 5", Ptok(3), Ptok(5), {0, 1, 1, 0, 0, 0}},
        {"ptok 5, 3", Ptok(5), Ptok(3), {0, 1, 0, 0, 0, 0}},
        {"ptok 5, 5", Ptok(5), Ptok(5), {1, 0, 0, 0, 0, 0}},
        {"aid 3, 5", Aid(3), Aid(5), {0, 1, 1, 0, 1, 0}},
        {"aid 65535, 1 (unsigned)", Aid(65535), Aid(1), {0, 1, 0, 1, 0, 1}},
        {"str abc, abd", S("abc"), S("abd"), {0, 1, 1, 0, 1, 0}},
        {"str \\xff, a (bytes unsigned)", S("\xff"), S("a"), {0, 1, 0, 1, 0, 1}},
        {"str empty, missing", S(""), S(nullptr), {0, 1, 0, 1, 0, 1}},
        {"str missing, missing", S(nullptr), S(nullptr), {1, 0, 0, 0, 1, 1}},
        {"coll [1], [1]", List({F(1)}), List({F(1)}), {1, 0, 0, 0, 0, 0}},
        {"coll [1], [1, 2]", List({F(1)}), List({F(1), F(2)}), {0, 1, 0, 0, 0, 0}},
        {"coll [true], [1.0]", List({B(1)}), List({F(1)}), {0, 1, 0, 0, 0, 0}},
        {"coll [none], [float 0]", List({ScriptValue()}), List({F(0)}), {0, 1, 0, 0, 0, 0}},
        {"fid 4, 4", Fid(4), Fid(4), {1, 0, 0, 0, 0, 0}},
        {"fid 4, 5", Fid(4), Fid(5), {0, 1, 0, 0, 0, 0}},
        {"mid 5, 4", Mid(5), Mid(4), {0, 1, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        for (int relation = 0; relation < 6; ++relation) {
            EXPECT_EQ(ScriptValue::Compare(relation, c.a, c.b), c.expected[relation])
                << c.label << ", relation " << relation;
        }
    }
    // Relation numbers outside 0 to 5 answer 0, even for operands that are equal.
    EXPECT_EQ(ScriptValue::Compare(6, F(1), F(1)), 0);
    EXPECT_EQ(ScriptValue::Compare(-1, F(1), F(1)), 0);
}

TEST(ScriptValueTest, EqualityOperatorsRequireTheSameType) {
    // Compare turns none into 0.0 and finds the two equal, while the operators below see two
    // different types and do not convert.
    EXPECT_TRUE(ScriptValue::Compare(kRelationEqual, ScriptValue(), F(0)));
    EXPECT_FALSE(ScriptValue() == F(0));
    EXPECT_TRUE(ScriptValue() != F(0));
    EXPECT_FALSE(B(1) == F(1));
    EXPECT_TRUE(F(1) == F(1));
    EXPECT_TRUE(Ptok(3) < Ptok(5));
    EXPECT_FALSE(Ptok(5) > Ptok(3)) << "tokens know no greater";
}

TEST(ScriptValueTest, LogicalOperatorsTakeOnlyBoolOneAsTrue) {
    struct Case {
        ScriptValue a, b;
        int expected_or, expected_xor, expected_and;
    };
    // An operand counts as true only if it is a bool holding exactly 1. B(2) and F(1) therefore
    // count as false: B(2) with B(1) gives or 1, xor 1, and 0, and two F(1) give 0 throughout.
    const Case cases[] = {
        {B(1), B(1), 1, 0, 1}, {B(1), B(0), 1, 1, 0}, {B(0), B(0), 0, 0, 0},
        {B(2), B(1), 1, 1, 0}, {F(1), B(1), 1, 1, 0}, {F(1), F(1), 0, 0, 0},
    };
    for (const Case& c : cases) {
        ScriptValue r;
        r.SetOr(c.a, c.b);
        EXPECT_EQ(r, B(c.expected_or)) << ScriptValueDebugText(c.a) << " or " << ScriptValueDebugText(c.b);
        r.SetXor(c.a, c.b);
        EXPECT_EQ(r, B(c.expected_xor)) << ScriptValueDebugText(c.a) << " xor " << ScriptValueDebugText(c.b);
        r.SetAnd(c.a, c.b);
        EXPECT_EQ(r, B(c.expected_and)) << ScriptValueDebugText(c.a) << " and " << ScriptValueDebugText(c.b);
    }
    ScriptValue r;
    // SetRelation stores the answer of the comparison as a bool value, here 1 because 1 is less
    // than 2.
    r.SetRelation(kRelationLess, F(1), F(2));
    EXPECT_EQ(r, B(1));
}

TEST(ScriptValueTest, ArithmeticTable) {
    enum Op { kSum, kDifference, kProduct, kQuotient, kRemainder };
    // No operation in the table produces a ptok, so a row that expects this value passes only if
    // the target was left alone.
    const ScriptValue unchanged = Ptok(777);  // the result's value before the operation
    struct Case {
        const char* label;
        Op op;
        ScriptValue a, b, expected;
    };
    // The left operand's type picks the rule. A float on the left reads a bool or text on the
    // right as 0.0, but with a time it gives time 0, except for the product: 3 * time 2 is time 6.
    // Time by time gives a float ratio, 10 / 4 = 2.5, and time by float only scales, by product or
    // quotient. Dividing by zero, or taking the remainder, yields zero instead of infinity or NaN.
    // Two texts can only be joined; their other operations give a missing text. The remaining
    // pairs leave the result untouched.
    const Case cases[] = {
        {"float 7 / float 0", kQuotient, F(7), F(0), F(0)},
        {"time 10 / time 4", kQuotient, T(10), T(4), F(2.5)},
        {"time 10 / float 4", kQuotient, T(10), F(4), T(2.5)},
        {"float 3 * time 2", kProduct, F(3), T(2), T(6)},
        {"float 1 + 2", kSum, F(1), F(2), F(3)},
        {"float 1 - 2", kDifference, F(1), F(2), F(-1)},
        {"float 3 * 4", kProduct, F(3), F(4), F(12)},
        {"float 7 % 3", kRemainder, F(7), F(3), F(1)},
        {"float -7 % 3 (sign of a)", kRemainder, F(-7), F(3), F(-1)},
        {"float 7 % 0", kRemainder, F(7), F(0), F(0)},
        {"float 5 - bool (0.0)", kDifference, F(5), B(1), F(5)},
        {"float 1 + str (0.0)", kSum, F(1), S("x"), F(1)},
        {"float 1 + time 2", kSum, F(1), T(2), T(0)},
        {"float 1 / time 2", kQuotient, F(1), T(2), T(0)},
        {"float 1 % time 2", kRemainder, F(1), T(2), T(0)},
        {"time 10 + float 1", kSum, T(10), F(1), T(0)},
        {"time 10 * float 2", kProduct, T(10), F(2), T(20)},
        {"time 10 / float 0", kQuotient, T(10), F(0), T(0)},
        {"time 10 % float 3", kRemainder, T(10), F(3), T(0)},
        {"time 10 + time 2", kSum, T(10), T(2), T(12)},
        {"time 10 - none (time 0)", kDifference, T(10), ScriptValue(), T(10)},
        {"time 10 * time 2", kProduct, T(10), T(2), T(0)},
        {"time 10 / time 0", kQuotient, T(10), T(0), T(0)},
        {"time 10 % time 4", kRemainder, T(10), T(4), T(2)},
        {"time 10 % time 0", kRemainder, T(10), T(0), T(0)},
        {"str + str", kSum, S("ab"), S("cd"), S("abcd")},
        {"str - str", kDifference, S("ab"), S("cd"), S(nullptr)},
        {"str * str", kProduct, S("ab"), S("cd"), S(nullptr)},
        {"str / str", kQuotient, S("ab"), S("cd"), S(nullptr)},
        {"str % str", kRemainder, S("ab"), S("cd"), S(nullptr)},
        {"str + float", kSum, S("ab"), F(1), unchanged},
        {"bool + bool", kSum, B(1), B(1), unchanged},
        {"none + float", kSum, ScriptValue(), F(1), unchanged},
        {"aid * float", kProduct, Aid(2), F(2), unchanged},
        {"coll + coll", kSum, List({}), List({}), unchanged},
    };
    for (const Case& c : cases) {
        // The target is set anew for each row, so a result left over from the previous row cannot
        // pass for this one.
        ScriptValue r = unchanged;
        switch (c.op) {
            case kSum: r.SetSum(c.a, c.b); break;
            case kDifference: r.SetDifference(c.a, c.b); break;
            case kProduct: r.SetProduct(c.a, c.b); break;
            case kQuotient: r.SetQuotient(c.a, c.b); break;
            case kRemainder: r.SetRemainder(c.a, c.b); break;
        }
        EXPECT_EQ(r, c.expected) << c.label << " gave " << ScriptValueDebugText(r);
    }

    ScriptValue none_result;
    none_result.SetSum(S("a"), F(1));
    EXPECT_EQ(none_result.GetType(), ScriptValueType::kNone) << "a none result stays none";

    ScriptValue r = unchanged;
    r.SetMinus(F(2));
    EXPECT_EQ(r, F(-2));
    r.SetMinus(T(3));
    EXPECT_EQ(r, T(-3));
    // The target still holds time -3 from the step before, so it is reset to show that negating a
    // text writes nothing.
    r = unchanged;
    r.SetMinus(S("x"));
    EXPECT_EQ(r, unchanged);
}

TEST(ScriptValueTest, ResultMayBeAnOperand) {
    ScriptValue x = F(2);
    // Target and both operands are one object, so both must be read before the result is stored: 2
    // + 2 = 4.
    x.SetSum(x, x);
    EXPECT_EQ(x, F(4));
    ScriptValue s = S("ab");
    // The joined text must be complete before the old one is given up, because "ab" is still being
    // read for both halves.
    s.SetSum(s, s);
    EXPECT_EQ(s, S("abab"));
}

// ---- Stream form ----

struct Written {
    std::vector<uint8_t> bytes;
    bool error;
};

// The default capacity is 262144 bytes, well above the 65542 bytes of the longest text record, so
// an error in the length tests does not come from a full buffer.
Written Write(const ScriptValue& value, ByteOrder order, size_t capacity = 1 << 18) {
    std::vector<uint8_t> buffer(capacity);
    TypedStream writer(buffer.data(), static_cast<uint32_t>(buffer.size()), OrderCode(order));
    WriteScriptValue(writer, value);
    // Cuts the buffer down to what was written, so comparisons see no padding and an empty vector
    // means that the writer did not advance.
    buffer.resize(writer.Stream().Position());
    return {buffer, writer.HasError()};
}

struct Read {
    ScriptValue value;
    bool error;
    // Lets a test notice bytes that the reader left behind, which the error flag alone would not
    // show.
    uint32_t consumed;
};

Read ReadBack(const std::vector<uint8_t>& bytes, ByteOrder order) {
    DataReader reader(bytes.data(), static_cast<uint32_t>(bytes.size()), OrderCode(order));
    // The value starts as none, which is also what remains when the reader meets an unknown type.
    Read result{ScriptValue(), false, 0};
    ReadScriptValue(reader, result.value);
    result.error = reader.HasError();
    result.consumed = reader.Stream().Position();
    return result;
}

TEST(ScriptValueStreamTest, ExactBytesInBothOrders) {
    struct Case {
        const char* label;
        ScriptValue value;
        const char* little;
        const char* big;
    };
    // Each number is preceded by a two-byte tag. The text "best" is tag 2 with type byte 6, tag 3
    // with length 4, then the four characters without a tag. A list has a count in place of the
    // length, followed by complete records for its elements. The byte order turns tags, lengths,
    // counts and numbers around but not text: ptok 300 is 0x012C, so 2C 01 in little and 01 2C in
    // big.
    const Case cases[] = {
        {"nested list [1.0, none, 2.0]", List({F(1), ScriptValue(), F(2)}),
         "02 00 07 03 00 03 00 "
         "02 00 01 09 00 00 00 00 00 00 00 F0 3F "
         "02 00 00 "
         "02 00 01 09 00 00 00 00 00 00 00 00 40",
         "00 02 07 00 03 00 03 "
         "00 02 01 00 09 3F F0 00 00 00 00 00 00 "
         "00 02 00 "
         "00 02 01 00 09 40 00 00 00 00 00 00 00"},
        {"empty text", S(""), "02 00 06 03 00 00 00", "00 02 06 00 03 00 00"},
        {"text best", S("best"), "02 00 06 03 00 04 00 62 65 73 74", "00 02 06 00 03 00 04 62 65 73 74"},
        {"list in a list", List({List({Ptok(300)})}),
         "02 00 07 03 00 01 00 02 00 07 03 00 01 00 02 00 04 03 00 2C 01",
         "00 02 07 00 03 00 01 00 02 07 00 03 00 01 00 02 04 00 03 01 2C"},
        {"bool keeps its low byte", B(0x102), "02 00 02 02 00 02", "00 02 02 00 02 02"},
        {"none", ScriptValue(), "02 00 00", "00 02 00"},
    };
    for (const Case& c : cases) {
        const Written ii = Write(c.value, ByteOrder::LittleEndian);
        const Written mm = Write(c.value, ByteOrder::BigEndian);
        EXPECT_FALSE(ii.error || mm.error) << c.label;
        EXPECT_EQ(Hex(ii.bytes), c.little) << c.label;
        EXPECT_EQ(Hex(mm.bytes), c.big) << c.label;
    }
}

// The writer and the test builder were written from the same layout apart:
// they must agree on every type.
TEST(ScriptValueStreamTest, WriterAgreesWithTheBuilderAndReadsBack) {
    struct Case {
        ScriptValue value;
        ValueForm form;
    };
    const Case cases[] = {
        {F(-0.25), ValueForm::Float(-0.25)},
        {B(1), ValueForm::Bool(1)},
        {T(2.5), ValueForm::Time(2.5)},
        {Ptok(1900), ValueForm::Ptok(1900)},
        {Aid(65535), ValueForm::ActorId(65535)},
        {S("ab"), ValueForm::Str("ab")},
        {Fid(40), ValueForm::FileId(40)},
        {Mid(247), ValueForm::Mid(247)},
        {List({S("x"), List({})}), ValueForm::List({ValueForm::Str("x"), ValueForm::List({})})},
    };
    for (ByteOrder order : {ByteOrder::LittleEndian, ByteOrder::BigEndian}) {
        for (const Case& c : cases) {
            const std::vector<uint8_t> expected = c.form.Encode(order);
            EXPECT_EQ(Hex(Write(c.value, order).bytes), Hex(expected)) << ScriptValueDebugText(c.value);
            // Reading starts from the builder's bytes, not the writer's, so a mistake shared by
            // writer and reader cannot cancel itself out.
            const Read back = ReadBack(expected, order);
            EXPECT_FALSE(back.error);
            EXPECT_EQ(back.consumed, expected.size());
            EXPECT_EQ(back.value, c.value) << ScriptValueDebugText(c.value);
        }
    }
}

TEST(ScriptValueStreamTest, AnEmptyTextReadsBackPresent) {
    // The record holds a length but no mark for a missing text, so a missing one is written like
    // an empty one and comes back present.
    const Read back = ReadBack(Write(S(nullptr), ByteOrder::LittleEndian).bytes, ByteOrder::LittleEndian);
    EXPECT_EQ(back.value.GetType(), ScriptValueType::kStr);
    EXPECT_TRUE(back.value.GetString().HasText());
    EXPECT_NE(back.value, S(nullptr)) << "a present empty text differs from a missing one";
    EXPECT_EQ(back.value, S(""));
}

TEST(ScriptValueStreamTest, WriterRefusesTextsLongerThan65535) {
    const std::string longest(65535, 'a');
    const Written fits = Write(S(longest.c_str()), ByteOrder::LittleEndian);
    EXPECT_FALSE(fits.error);
    // Three bytes for the tagged type, four for the tagged length, then the characters. 65535 is
    // the largest length that 16 bits can hold.
    EXPECT_EQ(fits.bytes.size(), 3u + 4u + 65535u);

    const std::string too_long(65536, 'a');
    const Written refused = Write(S(too_long.c_str()), ByteOrder::LittleEndian);
    EXPECT_TRUE(refused.error);
    // One character more would wrap the length to 0. The length is checked before anything is
    // written, so not even the type field appears.
    EXPECT_TRUE(refused.bytes.empty()) << "no wrapped length is written";

    // Inside a list the whole record is refused as well.
    const Written nested = Write(List({F(1), S(too_long.c_str())}), ByteOrder::LittleEndian);
    EXPECT_TRUE(nested.error);
}

TEST(ScriptValueStreamTest, ReaderTakesLengthsAndCountsAsUnsigned) {
    // 40000 is above 32767; read as a signed 16-bit number it would become -25536.
    const std::string text(40000, 'z');
    const std::vector<uint8_t> form = ValueForm::Str(text).Encode(ByteOrder::BigEndian);
    const Read back = ReadBack(form, ByteOrder::BigEndian);
    ASSERT_FALSE(back.error);
    EXPECT_EQ(back.value.GetString().Length(), 40000);

    // Nones keep the record small at three bytes each, while the count still passes the signed
    // 16-bit limit.
    std::vector<ValueForm> nones(40000, ValueForm::None());
    const Read list = ReadBack(ValueForm::List(nones).Encode(ByteOrder::LittleEndian), ByteOrder::LittleEndian);
    ASSERT_FALSE(list.error);
    EXPECT_EQ(list.value.GetCollection().Count(), 40000);
}

TEST(ScriptValueStreamTest, ReaderRefusesDamagedRecords) {
    ValueForm nest64 = ValueForm::List({});
    // The innermost empty list is level 1 and the loop adds 63 more, so nest64 sits exactly on the
    // depth limit and nest65 is one past it.
    for (int i = 1; i < 64; ++i) nest64 = ValueForm::List({nest64});
    const ValueForm nest65 = ValueForm::List({nest64});

    struct Case {
        const char* label;
        std::vector<uint8_t> bytes;
        bool error;
    };
    const ByteOrder ii = ByteOrder::LittleEndian;
    // The damaged lengths and counts promise just one item too many: "ab" claims 3 characters, and
    // a list of one none claims 2 elements. An unknown type is not an error; reading stops after
    // the type field. Empty data is one, as even the type is missing.
    const Case cases[] = {
        {"lists nested 64 deep", nest64.Encode(ii), false},
        {"lists nested 65 deep", nest65.Encode(ii), true},
        {"text longer than the data", ValueForm::StrWithLength("ab", 3).Encode(ii), true},
        {"list count beyond the data", ValueForm::ListWithCount(2, {ValueForm::None()}).Encode(ii), true},
        {"float cut short", bytecode::Code::Truncate(ValueForm::Float(1), 8).Encode(ii), true},
        {"wrong tag on the type", bytecode::Code::Tagged(3, bytecode::Code::Uint8(1)).Encode(ii), true},
        {"unknown type reads nothing more", ValueForm::TypeOnly(12).Encode(ii), false},
        {"empty data", {}, true},
    };
    for (const Case& c : cases) {
        const Read back = ReadBack(c.bytes, ii);
        EXPECT_EQ(back.error, c.error) << c.label;
    }
    const Read deep = ReadBack(nest64.Encode(ii), ii);
    EXPECT_EQ(deep.value.GetCollection().Count(), 1);
    const Read unknown = ReadBack(ValueForm::TypeOnly(12).Encode(ii), ii);
    EXPECT_EQ(unknown.value.GetType(), ScriptValueType::kNone);
}

TEST(ScriptValueTest, DebugText) {
    struct Case {
        ScriptValue value;
        const char* text;
    };
    // Any bool other than 0 prints YES, so B(2) does too although IsTrue accepts only 1. Ptoks and
    // ids print as floats with six decimals. A list prints its count in the same way and then its
    // elements, with no separators.
    const Case cases[] = {
        {ScriptValue(), "(No Value)"},
        {F(1.5), "(float) 1.500000"},
        {B(2), "(bool) YES"},
        {B(0), "(bool) NO"},
        {Ptok(5), "(ptok) 5.000000"},
        {Aid(3), "(aid) 3.000000"},
        {Fid(40), "(fid) 40.000000"},
        {Mid(247), "(mid) 247.000000"},
        {S("hi"), "(str) hi"},
        {S(nullptr), "(str) "},
        {List({F(1), ScriptValue()}), "(coll) 2.000000(float) 1.000000(No Value)"},
    };
    for (const Case& c : cases) EXPECT_EQ(ScriptValueDebugText(c.value), c.text);
    EXPECT_EQ(ScriptValueDebugText(T(61)), "(time) " + Time(61).DebugText());

    ::testing::internal::CaptureStdout();
    // The output must match exactly, so the dump adds no line break of its own.
    DumpScriptValue(F(2));
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "(float) 2.000000");
}

}  // namespace
}  // namespace vardo
