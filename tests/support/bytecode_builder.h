#pragma once
// Builds script bytecode, script value records, script function declarations
// and script handler records for tests and the sample title, so that nobody
// writes bytes by hand.
//
// Everything is built byte-order free and encoded at the end, in "II" or "MM"
// (ByteOrder of tests/support/byte_order.h); a stream body takes the result
// with FieldWriter::Raw (script.Encode(writer.Order())):
//
//     using namespace vardo::bytecode;
//     const Var x = Local(1), list = Local(2);
//     const Block script{
//         Locals(2),
//         Assign(x, Float(0)),
//         Assign(list, Value(ValueForm::List({}))),
//         While(Less(x, Float(10)), {
//             Assign(x, Sum(x, Float(1))),
//             CallMethod(247, list, {x}),
//         }),
//         ReturnValue(list),
//     };
//     std::vector<std::uint8_t> bytes = script.Encode(ByteOrder::BigEndian);
//
// The builder writes what it is told, so broken bytecode is as easy to make as
// good bytecode: a block with a wrong length or without its end word, a node
// kind, literal or operation code that does not exist, operands that do not
// match their count, a record cut short (Truncate), or expressions nested as
// deep as a loop makes them.
//
// Layout reminders (every multi-byte value, tags included, in the chosen order):
//   word        = typed int16: tag 3, two bytes
//   block       = typed int32 (tag 4) byte count of what follows, the
//                 statements, then the word 0; the count covers the end word
//   node        = word kind (101 variable, 102 literal, 103 operation), body
//   variable    = word index, word scope, and for scope 3 one expression

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "tests/support/byte_order.h"

// Its names are short and read like the scripts they build, so they live in a
// namespace of their own, apart from the engine's names.
namespace vardo::bytecode {

// Bytes as two-digit upper-case hex pairs separated by spaces: "03 00 66 00".
std::string Hex(const std::vector<std::uint8_t>& bytes);

// A byte-order free sequence of stream items. Every other builder produces one;
// only Encode decides the byte order.
class Code {
public:
    Code() = default;

    // Untagged unsigned values of 1, 2, 4 and 8 bytes, in the stream's order.
    static Code Uint8(std::uint8_t value);
    static Code Uint16(std::uint16_t value);
    static Code Uint32(std::uint32_t value);
    static Code Uint64(std::uint64_t value);
    // Bytes that are never reordered (text, four-character tags).
    static Code Bytes(std::vector<std::uint8_t> bytes);
    static Code Text(std::string_view text);

    // A typed field: the 16-bit tag, then the value. Any tag may be paired
    // with any value, so a field with the wrong tag is easy to write.
    static Code Tagged(std::uint16_t tag, const Code& value);
    static Code TypedByte(std::uint8_t value);      // tag 2
    static Code Word(int value);                    // tag 3; the low 16 bits of value
    static Code TypedInt32(std::int32_t value);     // tag 4
    static Code TypedUInt32(std::uint32_t value);   // tag 7
    static Code TypedDouble(double value);          // tag 9
    static Code TypedTime(double seconds);          // tag 17

    // A typed int32 (tag 4) holding the byte size of `body`, then `body`.
    // `exact` replaces the true size; `adjust` is added to it.
    static Code LengthPrefixed(const Code& body, std::optional<std::int32_t> exact = std::nullopt,
                               std::int32_t adjust = 0);
    // The first `keep` bytes of `code` once encoded (all of it when shorter).
    static Code Truncate(const Code& code, std::size_t keep);

    static Code Concat(std::initializer_list<Code> parts);
    Code& Append(const Code& more);

    std::vector<std::uint8_t> Encode(ByteOrder order) const;
    // The encoded size, which does not depend on the byte order.
    std::size_t ByteSize() const;
    bool empty() const { return items_.empty(); }

private:
    struct Scalar {
        std::uint64_t bits;
        std::uint8_t width;  // bytes
    };
    struct RawBytes {
        std::vector<std::uint8_t> bytes;
    };
    struct Prefixed {
        std::shared_ptr<const Code> body;
        std::optional<std::int32_t> exact;
        std::int32_t adjust;
    };
    struct Cut {
        std::shared_ptr<const Code> code;
        std::size_t keep;
    };
    using Item = std::variant<Scalar, RawBytes, Prefixed, Cut>;

    explicit Code(Item item);
    void EncodeInto(std::vector<std::uint8_t>& out, ByteOrder order) const;

    std::vector<Item> items_;
};

// The stream form of one script value: the type as a typed byte, then the
// payload. Used by literal 158, handler records and anywhere a value is stored.
class ValueForm {
public:
    static ValueForm None();                        // type 0, nothing more
    static ValueForm Float(double value);           // type 1, typed double
    static ValueForm Bool(std::int32_t payload);    // type 2, typed byte: the payload's low byte
    static ValueForm Time(double seconds);          // type 3, typed time
    static ValueForm Ptok(int token);               // type 4, word
    static ValueForm ActorId(int id);               // type 5, word
    static ValueForm Str(std::string_view text);    // type 6, word length (low 16 bits), raw bytes
    static ValueForm List(const std::vector<ValueForm>& elements);  // type 7, word count, elements
    static ValueForm FileId(int id);                // type 8, word
    static ValueForm Mid(int id);                   // type 9, word

    // Deliberately inconsistent forms.
    static ValueForm StrWithLength(std::string_view text, int length_word);
    static ValueForm ListWithCount(int count_word, const std::vector<ValueForm>& elements);
    // Only the type byte: for tags outside 0..9, or a payload left out.
    static ValueForm TypeOnly(std::uint8_t type);
    // Anything at all.
    static ValueForm FromCode(Code code);

    const Code& code() const { return code_; }
    operator const Code&() const { return code_; }
    std::vector<std::uint8_t> Encode(ByteOrder order) const { return code_.Encode(order); }

private:
    explicit ValueForm(Code code) : code_(std::move(code)) {}
    Code code_;
};

enum NodeKind : int {
    kVariableNode = 101,
    kLiteralNode = 102,
    kOperationNode = 103,
};

enum VariableScope : int {
    kLocalScope = 1,
    kArgumentScope = 2,
    kComputedArgumentScope = 3,
    kGlobalScope = 4,
};

enum LiteralCode : int {
    kBoolLiteral = 151,
    kFloatLiteral = 152,
    kIntegerLiteral = 153,
    kStrLiteral = 154,
    kPtokLiteral = 155,
    kAidLiteral = 156,
    kTimeLiteral = 157,
    kValueLiteral = 158,
    kFidLiteral = 159,
    kMidLiteral = 160,
};

enum OpCode : int {
    kOpNothing = 200,
    kOpIf = 201,
    kOpIfElse = 202,
    kOpAssign = 203,
    kOpOr = 204,
    kOpXor = 205,
    kOpAnd = 206,
    kOpEqual = 207,
    kOpNotEqual = 208,
    kOpLess = 209,
    kOpGreater = 210,
    kOpLessEqual = 211,
    kOpGreaterEqual = 212,
    kOpSum = 213,
    kOpDifference = 214,
    kOpProduct = 215,
    kOpQuotient = 216,
    kOpRemainder = 217,
    kOpMinus = 218,
    kOpCallFunction = 219,
    kOpCallMethod = 220,
    kOpLocals = 221,
    kOpReturnValue = 222,
    kOpReturn = 223,
    kOpWhile = 224,
    kOpCallComputedFunction = 225,
    kOpCallComputedMethod = 226,
};

// One node: its kind word and its body. Used both as an expression and as a
// statement of a block.
class Expr {
public:
    // Any bytes taken as a node, for malformed input.
    explicit Expr(Code node) : node_(std::move(node)) {}

    const Code& code() const { return node_; }
    operator const Code&() const { return node_; }
    std::vector<std::uint8_t> Encode(ByteOrder order) const { return node_.Encode(order); }

private:
    Code node_;
};

// A variable reference. As an expression it is a variable node (kind 101);
// assignment writes the bare reference.
class Var {
public:
    // Any index and scope, even ones that name nothing.
    Var(int index, int scope);
    // Adds the argument-number expression; meant for scope 3, written for any.
    Var(int index, int scope, const Expr& number);

    // Word index, word scope, then the expression if there is one.
    const Code& Reference() const { return reference_; }
    operator Expr() const;

private:
    Code reference_;
};

Var Local(int index);                            // scope 1
Var Argument(int index);                         // scope 2
Var ArgumentAt(int index, const Expr& number);   // scope 3: argument number + index
Var Global(int index);                           // scope 4

// A block: the length, the statements, the end word. The length is computed
// unless a With... copy says otherwise.
class Block {
public:
    Block() = default;
    Block(std::initializer_list<Expr> statements);
    explicit Block(const std::vector<Expr>& statements);

    Block& Add(const Expr& statement);

    Block WithLength(std::int32_t length) const;    // the length field, whatever the content
    Block WithLengthOffBy(std::int32_t delta) const;  // the true length plus delta
    Block WithoutEndWord() const;

    Code ToCode() const;
    operator Code() const { return ToCode(); }
    std::vector<std::uint8_t> Encode(ByteOrder order) const { return ToCode().Encode(order); }

private:
    Code statements_;
    std::optional<std::int32_t> exact_length_;
    std::int32_t length_delta_ = 0;
    bool end_word_ = true;
};

// Generic nodes, for codes outside the tables and operands that do not fit.
Expr Node(int kind, const Code& body);
Expr Literal(int code, const Code& payload);
Expr Operation(int code, const std::vector<Code>& operands);

// Literals 151-160.
Expr Bool(std::uint8_t byte);                    // 151; any non-zero byte is true
Expr Float(double value);                        // 152
Expr Integer(std::int32_t value);                // 153; the bits as a typed uint32
Expr Str(std::string_view text);                 // 154
Expr StrWithLength(std::string_view text, int length_word);  // 154 with a chosen length word
Expr Ptok(int token);                            // 155
Expr Aid(int actor_id);                          // 156
Expr Seconds(double seconds);                    // 157, a time
Expr Value(const ValueForm& value);              // 158
Expr Fid(int function_id);                       // 159
Expr Mid(int method_id);                         // 160

// Operations 200-226, operands in their stream order.
Expr Nothing();                                                      // 200
Expr If(const Expr& condition, const Block& then_block);             // 201
Expr IfElse(const Expr& condition, const Block& then_block,
            const Block& else_block);                                // 202
Expr Assign(const Var& variable, const Expr& value);                 // 203: bare reference, value
Expr Or(const Expr& a, const Expr& b);                               // 204
Expr Xor(const Expr& a, const Expr& b);                              // 205
Expr And(const Expr& a, const Expr& b);                              // 206
Expr Equal(const Expr& a, const Expr& b);                            // 207
Expr NotEqual(const Expr& a, const Expr& b);                         // 208
Expr Less(const Expr& a, const Expr& b);                             // 209
Expr Greater(const Expr& a, const Expr& b);                          // 210
Expr LessEqual(const Expr& a, const Expr& b);                        // 211
Expr GreaterEqual(const Expr& a, const Expr& b);                     // 212
Expr Sum(const Expr& a, const Expr& b);                              // 213
Expr Difference(const Expr& a, const Expr& b);                       // 214
Expr Product(const Expr& a, const Expr& b);                          // 215
Expr Quotient(const Expr& a, const Expr& b);                         // 216
Expr Remainder(const Expr& a, const Expr& b);                        // 217
Expr Minus(const Expr& a);                                           // 218
// 219: word function id, word N, the N arguments.
Expr CallFunction(int function_id, const std::vector<Expr>& arguments);
// 220: word method id, word N, the target node, the N arguments.
Expr CallMethod(int method_id, const Expr& target, const std::vector<Expr>& arguments);
Expr Locals(int count);                                              // 221
Expr ReturnValue(const Expr& value);                                 // 222
Expr Return();                                                       // 223
Expr While(const Expr& condition, const Block& body);                // 224
// 225: word N, the function expression, the N arguments.
Expr CallComputedFunction(const Expr& function, const std::vector<Expr>& arguments);
// 226: word N, the target node, the method expression, the N arguments.
Expr CallComputedMethod(const Expr& target, const Expr& method,
                        const std::vector<Expr>& arguments);

// A script function declaration record: word context id, word function id,
// typed int32 body length L, then the L body bytes. `length` replaces L.
Code FunctionRecord(int context_id, int function_id, const Code& body,
                    std::optional<std::int32_t> length = std::nullopt);
// The same record preceded by its declaration tag, the word 49.
Code FunctionDeclaration(int context_id, int function_id, const Code& body,
                         std::optional<std::int32_t> length = std::nullopt);

// A script handler record: word event id, the value to match in stream form,
// typed int32 bytecode length L, then the L bytecode bytes. `length` replaces L.
Code HandlerRecord(int event_id, const ValueForm& match, const Code& bytecode,
                   std::optional<std::int32_t> length = std::nullopt);
// The same record preceded by its actor parameter id, the word 23.
Code HandlerParameter(int event_id, const ValueForm& match, const Code& bytecode,
                      std::optional<std::int32_t> length = std::nullopt);

}  // namespace vardo::bytecode
