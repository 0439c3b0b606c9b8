/*
 * Checks the bytes the bytecode builder writes, in both byte orders, against expected hex text.
 * Table tests pass their cases to ExpectBothOrders, which encodes each as II and as MM; Join puts
 * longer expectations together from named pieces. The tests go from single tagged fields through
 * literals, references and operations to blocks, value forms and whole records, with some input
 * malformed on purpose. Block lengths are worked out by hand, and the last test compares the
 * builder with FieldWriter.
 */
#include "tests/support/bytecode_builder.h"

#include "tests/support/field_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vardo::bytecode {
namespace {

// Expected bytes are written out from the record layouts, field by field.
struct Case {
    const char* name;
    // Literals, expressions, blocks and value forms are all held as Code, so one table can mix
    // them and one helper can encode them.
    Code code;
    // Both strings are compared as text with what Hex returns, so they need its form exactly:
    // upper-case pairs with one space between them.
    std::string little;  // "II"
    std::string big;     // "MM"
};

// Encodes the same Code twice, so a case shows that the order is chosen at encoding and not when
// the code is built. EXPECT rather than ASSERT lets the remaining cases run after a mismatch, and
// the case's name tells which one failed.
void ExpectBothOrders(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        EXPECT_EQ(Hex(c.code.Encode(ByteOrder::LittleEndian)), c.little) << c.name << " in II";
        EXPECT_EQ(Hex(c.code.Encode(ByteOrder::BigEndian)), c.big) << c.name << " in MM";
    }
}

// Puts one space between parts and none at the ends, as Hex does; an empty part adds nothing.
// Join({"03 00", "", "04 00"}) gives "03 00 04 00".
std::string Join(std::initializer_list<std::string> parts) {
    std::string all;
    for (const std::string& part : parts) {
        if (!all.empty() && !part.empty()) all += ' ';
        all += part;
    }
    return all;
}

// A typed field is a two-byte tag and then its value, each reordered by itself: -2 is FFFE, so II
// writes tag 3 as 03 00 and the value as FE FF. Word takes 65535 as well as negative numbers and
// keeps the low 16 bits. A byte value has nothing to swap, but its tag still does. Tagged puts any
// tag before an untagged value, which is how a wrong tag is made.
TEST(BytecodeBuilderTest, TypedFieldsInBothOrders) {
    ExpectBothOrders({
        {"int16 -2", Code::Word(-2), "03 00 FE FF", "00 03 FF FE"},
        {"int16 from 65535", Code::Word(65535), "03 00 FF FF", "00 03 FF FF"},
        {"byte", Code::TypedByte(0xAB), "02 00 AB", "00 02 AB"},
        {"int32", Code::TypedInt32(0x01020304), "04 00 04 03 02 01", "00 04 01 02 03 04"},
        {"uint32", Code::TypedUInt32(0xFFFFFFFEu), "07 00 FE FF FF FF", "00 07 FF FF FF FE"},
        {"double 1.0", Code::TypedDouble(1.0), "09 00 00 00 00 00 00 00 F0 3F",
         "00 09 3F F0 00 00 00 00 00 00"},
        {"time 2.5 s", Code::TypedTime(2.5), "11 00 00 00 00 00 00 00 04 40",
         "00 11 40 04 00 00 00 00 00 00"},
        {"text is never reordered", Code::Text("ab"), "61 62", "61 62"},
        {"wrong tag on a word", Code::Tagged(4, Code::Uint16(101)), "04 00 65 00", "00 04 00 65"},
    });
}

// The payload's own tag differs by literal: a bool is a typed byte (tag 2), an integer has tag 7
// even when negative, a time has tag 17 where a float has 9. A string is a length word and then
// bare characters, with no terminator, so an empty one ends after the length. StrWithLength
// changes that word alone and leaves the characters as they are.
TEST(BytecodeBuilderTest, LiteralsInBothOrders) {
    // Every literal is the word 102, the word of its code, then its payload.
    ExpectBothOrders({
        {"151 bool", Bool(1), "03 00 66 00 03 00 97 00 02 00 01", "00 03 00 66 00 03 00 97 00 02 01"},
        {"151 bool byte 2", Bool(2), "03 00 66 00 03 00 97 00 02 00 02",
         "00 03 00 66 00 03 00 97 00 02 02"},
        {"152 float", Float(1.0), "03 00 66 00 03 00 98 00 09 00 00 00 00 00 00 00 F0 3F",
         "00 03 00 66 00 03 00 98 00 09 3F F0 00 00 00 00 00 00"},
        {"153 integer", Integer(-2), "03 00 66 00 03 00 99 00 07 00 FE FF FF FF",
         "00 03 00 66 00 03 00 99 00 07 FF FF FF FE"},
        {"154 str", Str("ab"), "03 00 66 00 03 00 9A 00 03 00 02 00 61 62",
         "00 03 00 66 00 03 00 9A 00 03 00 02 61 62"},
        {"154 empty str", Str(""), "03 00 66 00 03 00 9A 00 03 00 00 00",
         "00 03 00 66 00 03 00 9A 00 03 00 00"},
        {"154 wrong length", StrWithLength("ab", 0xFFFF), "03 00 66 00 03 00 9A 00 03 00 FF FF 61 62",
         "00 03 00 66 00 03 00 9A 00 03 FF FF 61 62"},
        {"155 ptok", Ptok(300), "03 00 66 00 03 00 9B 00 03 00 2C 01",
         "00 03 00 66 00 03 00 9B 00 03 01 2C"},
        {"156 aid", Aid(2), "03 00 66 00 03 00 9C 00 03 00 02 00", "00 03 00 66 00 03 00 9C 00 03 00 02"},
        {"157 time", Seconds(2.5), "03 00 66 00 03 00 9D 00 11 00 00 00 00 00 00 00 04 40",
         "00 03 00 66 00 03 00 9D 00 11 40 04 00 00 00 00 00 00"},
        {"158 value", Value(ValueForm::Ptok(5)), "03 00 66 00 03 00 9E 00 02 00 04 03 00 05 00",
         "00 03 00 66 00 03 00 9E 00 02 04 00 03 00 05"},
        {"159 fid", Fid(40), "03 00 66 00 03 00 9F 00 03 00 28 00", "00 03 00 66 00 03 00 9F 00 03 00 28"},
        {"160 mid", Mid(247), "03 00 66 00 03 00 A0 00 03 00 F7 00", "00 03 00 66 00 03 00 A0 00 03 00 F7"},
    });
}

// The scope words are 1 for a local, 2 for an argument, 3 for an argument at a computed position
// and 4 for a global. Global(260) writes index 0x0104 before scope 4, so an index above 255 shows
// its byte order too. Var(1, 9) passes an unknown scope through unchanged.
TEST(BytecodeBuilderTest, VariableReferences) {
    // Word 101, then index before scope; scope 3 carries its expression last.
    const std::string float1_ii = "03 00 66 00 03 00 98 00 09 00 00 00 00 00 00 00 F0 3F";
    const std::string float1_mm = "00 03 00 66 00 03 00 98 00 09 3F F0 00 00 00 00 00 00";
    ExpectBothOrders({
        {"local 1", Expr(Local(1)), "03 00 65 00 03 00 01 00 03 00 01 00",
         "00 03 00 65 00 03 00 01 00 03 00 01"},
        {"argument 2", Expr(Argument(2)), "03 00 65 00 03 00 02 00 03 00 02 00",
         "00 03 00 65 00 03 00 02 00 03 00 02"},
        {"argument at 1 + 2", Expr(ArgumentAt(2, Float(1.0))),
         Join({"03 00 65 00 03 00 02 00 03 00 03 00", float1_ii}),
         Join({"00 03 00 65 00 03 00 02 00 03 00 03", float1_mm})},
        {"global 260", Expr(Global(260)), "03 00 65 00 03 00 04 01 03 00 04 00",
         "00 03 00 65 00 03 01 04 00 03 00 04"},
        {"scope 9", Expr(Var(1, 9)), "03 00 65 00 03 00 01 00 03 00 09 00",
         "00 03 00 65 00 03 00 01 00 03 00 09"},
    });
}

// The operations whose operands are laid out differently from the plain
// "code, then expressions" form.
TEST(BytecodeBuilderTest, OperandLayoutsOfAssignAndCalls) {
    const std::string aid1_ii = "03 00 66 00 03 00 9C 00 03 00 01 00";
    const std::string aid1_mm = "00 03 00 66 00 03 00 9C 00 03 00 01";
    const std::string aid2_ii = "03 00 66 00 03 00 9C 00 03 00 02 00";
    const std::string aid2_mm = "00 03 00 66 00 03 00 9C 00 03 00 02";
    // The full twelve-byte reference, with word 101 in front, as a method call takes its target.
    // An assignment writes only the last eight bytes for the same variable.
    const std::string local2_ii = "03 00 65 00 03 00 02 00 03 00 01 00";
    const std::string local2_mm = "00 03 00 65 00 03 00 02 00 03 00 01";
    const std::string fid40_ii = "03 00 66 00 03 00 9F 00 03 00 28 00";
    const std::string fid40_mm = "00 03 00 66 00 03 00 9F 00 03 00 28";
    const std::string mid247_ii = "03 00 66 00 03 00 A0 00 03 00 F7 00";
    const std::string mid247_mm = "00 03 00 66 00 03 00 A0 00 03 00 F7";

    // N counts the arguments alone, not the target or the function or method expression: the
    // computed method call with two arguments writes 2 although four expressions follow. Its place
    // differs as well, after the id in 219 and 220 but first in 225 and 226, where the callee is
    // itself an expression. With no arguments N is still written, as 0.
    ExpectBothOrders({
        // 203: the reference has no kind word.
        {"203 assign", Assign(Local(2), Aid(1)),
         Join({"03 00 67 00 03 00 CB 00", "03 00 02 00 03 00 01 00", aid1_ii}),
         Join({"00 03 00 67 00 03 00 CB", "00 03 00 02 00 03 00 01", aid1_mm})},
        {"203 assign to argument at", Assign(ArgumentAt(1, Aid(1)), Aid(2)),
         Join({"03 00 67 00 03 00 CB 00", "03 00 01 00 03 00 03 00", aid1_ii, aid2_ii}),
         Join({"00 03 00 67 00 03 00 CB", "00 03 00 01 00 03 00 03", aid1_mm, aid2_mm})},
        // 219: function id, N, arguments.
        {"219 call", CallFunction(12, {Aid(1), Aid(2)}),
         Join({"03 00 67 00 03 00 DB 00", "03 00 0C 00", "03 00 02 00", aid1_ii, aid2_ii}),
         Join({"00 03 00 67 00 03 00 DB", "00 03 00 0C", "00 03 00 02", aid1_mm, aid2_mm})},
        {"219 call without arguments", CallFunction(12, {}), "03 00 67 00 03 00 DB 00 03 00 0C 00 03 00 00 00",
         "00 03 00 67 00 03 00 DB 00 03 00 0C 00 03 00 00"},
        // 220: method id, N, target, arguments.
        {"220 method", CallMethod(247, Local(2), {Aid(1)}),
         Join({"03 00 67 00 03 00 DC 00", "03 00 F7 00", "03 00 01 00", local2_ii, aid1_ii}),
         Join({"00 03 00 67 00 03 00 DC", "00 03 00 F7", "00 03 00 01", local2_mm, aid1_mm})},
        // 225: N, function expression, arguments.
        {"225 computed call", CallComputedFunction(Fid(40), {Aid(1)}),
         Join({"03 00 67 00 03 00 E1 00", "03 00 01 00", fid40_ii, aid1_ii}),
         Join({"00 03 00 67 00 03 00 E1", "00 03 00 01", fid40_mm, aid1_mm})},
        // 226: N, target, method expression, arguments.
        {"226 computed method", CallComputedMethod(Local(2), Mid(247), {Aid(1), Aid(2)}),
         Join({"03 00 67 00 03 00 E2 00", "03 00 02 00", local2_ii, mid247_ii, aid1_ii, aid2_ii}),
         Join({"00 03 00 67 00 03 00 E2", "00 03 00 02", local2_mm, mid247_mm, aid1_mm, aid2_mm})},
        {"221 locals", Locals(3), "03 00 67 00 03 00 DD 00 03 00 03 00",
         "00 03 00 67 00 03 00 DD 00 03 00 03"},
        {"200 nothing", Nothing(), "03 00 67 00 03 00 C8 00", "00 03 00 67 00 03 00 C8"},
        {"218 minus", Minus(Aid(1)), Join({"03 00 67 00 03 00 DA 00", aid1_ii}),
         Join({"00 03 00 67 00 03 00 DA", aid1_mm})},
    });
}

TEST(BytecodeBuilderTest, BinaryOperationsTakeTheirCodes) {
    struct Binary {
        // A plain function pointer, so each operation must be a free function taking two
        // expressions in this form.
        Expr (*make)(const Expr&, const Expr&);
        int code;
    } binaries[] = {
        {Or, 204},         {Xor, 205},     {And, 206},        {Equal, 207},        {NotEqual, 208},
        {Less, 209},       {Greater, 210}, {LessEqual, 211},  {GreaterEqual, 212}, {Sum, 213},
        {Difference, 214}, {Product, 215}, {Quotient, 216},   {Remainder, 217},
    };
    for (const Binary& b : binaries) {
        // Builds the expectation from fields and literals that other tests check byte by byte, so
        // only the code and the operand order are in question here. Two different operands are
        // used because equal ones would hide a swap.
        const Code expected = Code::Concat({Code::Word(103), Code::Word(b.code), Aid(1), Aid(2)});
        EXPECT_EQ(Hex(b.make(Aid(1), Aid(2)).Encode(ByteOrder::BigEndian)),
                  Hex(expected.Encode(ByteOrder::BigEndian)))
            << b.code;
    }
}

// A block is a tagged 32-bit length (6 bytes), its statements, and an end word of 4 bytes. The
// length leaves out its own 6 bytes but includes the end word. A block with one eight-byte return
// therefore says 8 + 4 = 12, or 0x0C.
TEST(BytecodeBuilderTest, BlocksCountTheBytesAfterTheirLengthIncludingTheEndWord) {
    // An empty block: length 4 (just the end word).
    const std::string empty_ii = "04 00 04 00 00 00 03 00 00 00";
    const std::string empty_mm = "00 04 00 00 00 04 00 03 00 00";
    const std::string true_ii = "03 00 66 00 03 00 97 00 02 00 01";
    const std::string true_mm = "00 03 00 66 00 03 00 97 00 02 01";
    // if node: 8 + condition 11 + empty block 10 = 29 bytes; plus the end word: 33.
    ExpectBothOrders({
        {"empty", Block{}, empty_ii, empty_mm},
        {"one if", Block{If(Bool(1), {})},
         Join({"04 00 21 00 00 00", "03 00 67 00 03 00 C9 00", true_ii, empty_ii, "03 00 00 00"}),
         Join({"00 04 00 00 00 21", "00 03 00 67 00 03 00 C9", true_mm, empty_mm, "00 03 00 00"})},
        {"if / else", IfElse(Bool(1), {}, {}),
         Join({"03 00 67 00 03 00 CA 00", true_ii, empty_ii, empty_ii}),
         Join({"00 03 00 67 00 03 00 CA", true_mm, empty_mm, empty_mm})},
        {"return statement", Block{Return()}, "04 00 0C 00 00 00 03 00 67 00 03 00 DF 00 03 00 00 00",
         "00 04 00 00 00 0C 00 03 00 67 00 03 00 DF 00 03 00 00"},
    });

    // Nested: every level's length covers everything inside it.
    const Block nested{If(Bool(1), {If(Bool(0), {})})};
    const std::vector<std::uint8_t> bytes = nested.Encode(ByteOrder::LittleEndian);
    // The inner if is 29 bytes, its block 6 + 29 + 4 = 39, the outer if 8 + 11 + 39 = 58 and the
    // outer block 6 + 58 + 4 = 68. This has to be an ASSERT, since the slices below would run past
    // the end of a shorter vector.
    ASSERT_EQ(bytes.size(), 68u);
    EXPECT_EQ(Hex({bytes.begin(), bytes.begin() + 6}), "04 00 3E 00 00 00");  // 68 - 6
    // The middle block follows the outer length (6), the if's two words (8)
    // and its condition (11).
    EXPECT_EQ(Hex({bytes.begin() + 25, bytes.begin() + 31}), "04 00 21 00 00 00");
}

// The condition is a single expression with no length of its own, so the body's block starts right
// after the 10.0. Inside the body, the assigned x is the bare eight-byte form and the x that is
// read has word 101.
TEST(BytecodeBuilderTest, WhileLoopLayout) {
    const Var x = Local(1);
    const Expr loop = While(Less(x, Float(10)), {Assign(x, Sum(x, Float(1)))});
    const std::string x_node = "03 00 65 00 03 00 01 00 03 00 01 00";
    // Body: assign (8) + bare reference (8) + sum (8 + 12 + 18) = 54, + end word = 58.
    EXPECT_EQ(Hex(loop.Encode(ByteOrder::LittleEndian)),
              Join({"03 00 67 00 03 00 E0 00",                                // while
                    "03 00 67 00 03 00 D1 00", x_node,                          // x <
                    "03 00 66 00 03 00 98 00 09 00 00 00 00 00 00 00 24 40",    // 10.0
                    "04 00 3A 00 00 00",                                        // body length
                    "03 00 67 00 03 00 CB 00 03 00 01 00 03 00 01 00",          // x =
                    "03 00 67 00 03 00 D5 00", x_node,                          // x +
                    "03 00 66 00 03 00 98 00 09 00 00 00 00 00 00 00 F0 3F",    // 1.0
                    "03 00 00 00"}));
}

// Checks a longer script by rules that hold at any size, not by its full bytes: equal sizes in
// both orders, a leading length that fits the total, and the end word last.
TEST(BytecodeBuilderTest, ReadableScriptEncodesConsistentlyInBothOrders) {
    const Var x = Local(1), list = Local(2);
    const Block script{
        Locals(2),
        Assign(x, Float(0)),
        Assign(list, Value(ValueForm::List({}))),
        While(Less(x, Float(10)), {
            Assign(x, Sum(x, Float(1))),
            CallMethod(247, list, {x}),
        }),
        ReturnValue(list),
    };
    const std::vector<std::uint8_t> ii = script.Encode(ByteOrder::LittleEndian);
    const std::vector<std::uint8_t> mm = script.Encode(ByteOrder::BigEndian);
    ASSERT_EQ(ii.size(), mm.size());
    // ByteSize must agree with the real output; byte order moves bytes within a field but adds
    // none.
    ASSERT_EQ(ii.size(), script.ToCode().ByteSize());
    // The first 6 bytes are the length field itself, so the value in it must be the total less 6.
    EXPECT_EQ(Hex({ii.begin(), ii.begin() + 6}),
              Hex(Code::TypedInt32(static_cast<std::int32_t>(ii.size() - 6)).Encode(ByteOrder::LittleEndian)));
    EXPECT_EQ(Hex({mm.begin(), mm.begin() + 6}),
              Hex(Code::TypedInt32(static_cast<std::int32_t>(mm.size() - 6)).Encode(ByteOrder::BigEndian)));
    EXPECT_EQ(Hex({ii.end() - 4, ii.end()}), "03 00 00 00");
    EXPECT_EQ(Hex({mm.end() - 4, mm.end()}), "00 03 00 00");
}

// Each case breaks one rule and leaves the rest well formed. WithLengthOffBy adds to the true
// length: 4 + 100 = 104, or 0x68. WithoutEndWord also takes the end word out of the length,
// leaving 8 for one statement. Truncate cuts the finished bytes, so the length still says 12 when
// only 3 bytes follow it. Node, Literal and Operation accept codes that have no builder of their
// own.
TEST(BytecodeBuilderTest, MalformedOnPurpose) {
    ExpectBothOrders({
        {"negative length", Block{}.WithLength(-8), "04 00 F8 FF FF FF 03 00 00 00",
         "00 04 FF FF FF F8 00 03 00 00"},
        {"length past the end", Block{}.WithLengthOffBy(100), "04 00 68 00 00 00 03 00 00 00",
         "00 04 00 00 00 68 00 03 00 00"},
        {"no end word", Block{Nothing()}.WithoutEndWord(), "04 00 08 00 00 00 03 00 67 00 03 00 C8 00",
         "00 04 00 00 00 08 00 03 00 67 00 03 00 C8"},
        {"cut inside a word", Code::Truncate(Block{Nothing()}, 9), "04 00 0C 00 00 00 03 00 67",
         "00 04 00 00 00 0C 00 03 00"},
        {"unknown node kind", Node(104, {}), "03 00 68 00", "00 03 00 68"},
        {"unknown literal", Literal(161, Code::Word(1)), "03 00 66 00 03 00 A1 00 03 00 01 00",
         "00 03 00 66 00 03 00 A1 00 03 00 01"},
        {"unknown operation", Operation(227, {}), "03 00 67 00 03 00 E3 00", "00 03 00 67 00 03 00 E3"},
        {"call claiming two arguments, giving none", Operation(kOpCallFunction, {Code::Word(12), Code::Word(2)}),
         "03 00 67 00 03 00 DB 00 03 00 0C 00 03 00 02 00", "00 03 00 67 00 03 00 DB 00 03 00 0C 00 03 00 02"},
        {"raw bytes as a node", Expr(Code::Bytes({0xDE, 0xAD})), "DE AD", "DE AD"},
    });
}

TEST(BytecodeBuilderTest, DeepNestingIsJustALoop) {
    Expr deep = Float(1);
    // Each Minus puts 8 bytes in front of its operand, so 300 of them around an 18-byte float make
    // 2418. The operand is wrapped whole, which makes the outermost operation the first in the
    // output.
    for (int i = 0; i < 300; ++i) deep = Minus(deep);
    const std::vector<std::uint8_t> bytes = deep.Encode(ByteOrder::BigEndian);
    ASSERT_EQ(bytes.size(), 300u * 8 + 18);
    EXPECT_EQ(Hex({bytes.begin(), bytes.begin() + 16}), "00 03 00 67 00 03 00 DA 00 03 00 67 00 03 00 DA");

    Block blocks{Nothing()};
    // Each round encloses the block built so far: 6 for the new length, 8 for the if's words, 11
    // for the condition and 4 for the end word, 29 in all. The innermost block is 6 + 8 + 4 = 18
    // bytes.
    for (int i = 0; i < 100; ++i) blocks = Block{If(Bool(1), blocks)};
    EXPECT_EQ(blocks.ToCode().ByteSize(), 18u + 100u * (6 + 8 + 11 + 4));
}

// A value form starts with its type as a typed byte, not a word, and then has typed fields of its
// own. A list writes a count word and then whole value forms, so lists nest without a byte length.
// None is the type byte 0 alone. Bool(0x101) keeps only 01, and ListWithCount writes the count it
// is given, here 3 for one element.
TEST(BytecodeBuilderTest, ValueFormsInBothOrders) {
    ExpectBothOrders({
        {"nested list", ValueForm::List({ValueForm::Float(1.0), ValueForm::None(), ValueForm::List({ValueForm::Str("")})}),
         "02 00 07 03 00 03 00 02 00 01 09 00 00 00 00 00 00 00 F0 3F 02 00 00 02 00 07 03 00 01 00 02 00 06 03 00 00 00",
         "00 02 07 00 03 00 03 00 02 01 00 09 3F F0 00 00 00 00 00 00 00 02 00 00 02 07 00 03 00 01 00 02 06 00 03 00 00"},
        {"empty text", ValueForm::Str(""), "02 00 06 03 00 00 00", "00 02 06 00 03 00 00"},
        {"text", ValueForm::Str("hi"), "02 00 06 03 00 02 00 68 69", "00 02 06 00 03 00 02 68 69"},
        {"bool keeps the low byte", ValueForm::Bool(0x101), "02 00 02 02 00 01", "00 02 02 00 02 01"},
        {"time", ValueForm::Time(2.5), "02 00 03 11 00 00 00 00 00 00 00 04 40",
         "00 02 03 00 11 40 04 00 00 00 00 00 00"},
        {"aid", ValueForm::ActorId(0x1234), "02 00 05 03 00 34 12", "00 02 05 00 03 12 34"},
        {"fid", ValueForm::FileId(40), "02 00 08 03 00 28 00", "00 02 08 00 03 00 28"},
        {"mid", ValueForm::Mid(247), "02 00 09 03 00 F7 00", "00 02 09 00 03 00 F7"},
        {"unknown type", ValueForm::TypeOnly(12), "02 00 0C", "00 02 0C"},
        {"count beyond the elements", ValueForm::ListWithCount(3, {ValueForm::None()}),
         "02 00 07 03 00 03 00 02 00 00", "00 02 07 00 03 00 03 00 02 00"},
    });
}

// The length in a record covers the whole encoded block, including that block's own length field:
// 6 + 12 = 18 for the return block and 6 + 4 = 10 for the empty one. The Record forms leave out
// the leading tag word, 49 or 23, and start at the ids. FunctionRecord can be given a false
// length, and 1000 (0x03E8) leaves the body unchanged.
TEST(BytecodeBuilderTest, FunctionDeclarationAndHandlerRecords) {
    const std::string return_block_ii = "04 00 0C 00 00 00 03 00 67 00 03 00 DF 00 03 00 00 00";
    const std::string return_block_mm = "00 04 00 00 00 0C 00 03 00 67 00 03 00 DF 00 03 00 00";
    const std::string empty_ii = "04 00 04 00 00 00 03 00 00 00";
    const std::string empty_mm = "00 04 00 00 00 04 00 03 00 00";
    ExpectBothOrders({
        // Tag 49, context id, function id, body length 18, body.
        {"declaration", FunctionDeclaration(3, 40, Block{Return()}),
         Join({"03 00 31 00", "03 00 03 00", "03 00 28 00", "04 00 12 00 00 00", return_block_ii}),
         Join({"00 03 00 31", "00 03 00 03", "00 03 00 28", "00 04 00 00 00 12", return_block_mm})},
        {"record with a wrong length", FunctionRecord(3, 40, Block{}, 1000),
         Join({"03 00 03 00", "03 00 28 00", "04 00 E8 03 00 00", empty_ii}),
         Join({"00 03 00 03", "00 03 00 28", "00 04 00 00 03 E8", empty_mm})},
        // Parameter 23, event id, value to match, bytecode length 10, bytecode.
        {"handler parameter", HandlerParameter(1, ValueForm::None(), Block{}),
         Join({"03 00 17 00", "03 00 01 00", "02 00 00", "04 00 0A 00 00 00", empty_ii}),
         Join({"00 03 00 17", "00 03 00 01", "00 02 00", "00 04 00 00 00 0A", empty_mm})},
        {"handler record matching aid 2", HandlerRecord(5, ValueForm::ActorId(2), Block{}),
         Join({"03 00 05 00", "02 00 05 03 00 02 00", "04 00 0A 00 00 00", empty_ii}),
         Join({"00 03 00 05", "00 02 05 00 03 00 02", "00 04 00 00 00 0A", empty_mm})},
    });
}

// Two writers of the same fields, written apart, must agree.
TEST(BytecodeBuilderTest, AgreesWithTheFieldWriter) {
    for (ByteOrder order : {ByteOrder::LittleEndian, ByteOrder::BigEndian}) {
        // The fields are given in the same order to both writers, since the results are compared
        // as one run of bytes. 0.1 has no exact binary form, so its double fills all eight bytes
        // and a misplaced one shows, unlike 1.0 with its many zeros.
        const std::vector<std::uint8_t> fields =
            FieldWriter(order).Int16(-2).Byte(7).Int32(-3).UInt32(5).Double(0.1).Time(vardo::Time(2.5)).Bytes();
        const Code code = Code::Concat({Code::Word(-2), Code::TypedByte(7), Code::TypedInt32(-3),
                                        Code::TypedUInt32(5), Code::TypedDouble(0.1), Code::TypedTime(2.5)});
        EXPECT_EQ(Hex(code.Encode(order)), Hex(fields)) << OrderCode(order);
    }
}

}  // namespace
}  // namespace vardo::bytecode
