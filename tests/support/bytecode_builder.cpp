/*
 * Turns calls that read like a script into flat lists of Code items, then turns those lists into
 * bytes. Numbers stay plain integers in the items, so one object can be encoded in both orders and
 * more than once. Nodes are spliced into their parents, while length-prefixed and cut parts keep a
 * body of their own. Such a body is measured only when EncodeInto writes it, which settles inner
 * lengths before outer ones.
 */
#include "tests/support/bytecode_builder.h"

#include <algorithm>
#include <bit>
#include <utility>

#include "tests/support/field_writer.h"

namespace vardo::bytecode {

namespace {


constexpr int kFunctionDeclarationTag = 49;
constexpr int kHandlerParameterId = 23;

// Operands lie end to end with no count or separator, so the operation code alone tells a reader
// how many follow. With no operands, kOpReturn gives the words 103 and 223: 03 00 67 00 03 00 DF
// 00 in little-endian.
Code Operands(int op, std::initializer_list<Code> operands) {
    Code node = Code::Concat({Code::Word(kOperationNode), Code::Word(op)});
    for (const Code& operand : operands) node.Append(operand);
    return node;
}

Expr Binary(int op, const Expr& a, const Expr& b) { return Expr(Operands(op, {a, b})); }

void AppendAll(Code& code, const std::vector<Expr>& exprs) {
    for (const Expr& e : exprs) code.Append(e);
}

// Argument counts are words; a test that wants a wrong count uses Operation.
int CountOf(const std::vector<Expr>& arguments) { return static_cast<int>(arguments.size()); }

}  // namespace

// Three characters are reserved per byte, two digits and a separator, which is one more than a
// non-empty result uses. Empty input gives an empty string.
std::string Hex(const std::vector<std::uint8_t>& bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(bytes.size() * 3);
    for (std::uint8_t b : bytes) {
        // The text is empty only before the first byte, so this puts spaces between pairs and none
        // at either end.
        if (!text.empty()) text += ' ';
        text += kDigits[b >> 4];
        text += kDigits[b & 0x0F];
    }
    return text;
}

// --- Code -------------------------------------------------------------------

Code::Code(Item item) { items_.push_back(std::move(item)); }

// The width stored with the value, not its size, decides how many bytes go out: Uint16(5) still
// takes two.
Code Code::Uint8(std::uint8_t value) { return Code(Scalar{value, 1}); }
Code Code::Uint16(std::uint16_t value) { return Code(Scalar{value, 2}); }
Code Code::Uint32(std::uint32_t value) { return Code(Scalar{value, 4}); }
Code Code::Uint64(std::uint64_t value) { return Code(Scalar{value, 8}); }

Code Code::Bytes(std::vector<std::uint8_t> bytes) { return Code(RawBytes{std::move(bytes)}); }

// Adds neither a length nor a terminator; callers that need a length write it in front.
Code Code::Text(std::string_view text) {
    return Bytes(std::vector<std::uint8_t>(text.begin(), text.end()));
}

// The tag is a scalar item too, so it is swapped along with the value in big-endian output.
Code Code::Tagged(std::uint16_t tag, const Code& value) {
    Code field = Uint16(tag);
    field.Append(value);
    return field;
}

Code Code::TypedByte(std::uint8_t value) { return Tagged(field_tag::kByte, Uint8(value)); }
// The cast wraps instead of failing: Word(-1) writes FF FF after the tag and Word(65536) writes 00
// 00. Ids and counts must fit 16 bits to be read back unchanged.
Code Code::Word(int value) { return Tagged(field_tag::kInt16, Uint16(static_cast<std::uint16_t>(value))); }
Code Code::TypedInt32(std::int32_t value) {
    return Tagged(field_tag::kInt32, Uint32(static_cast<std::uint32_t>(value)));
}
Code Code::TypedUInt32(std::uint32_t value) { return Tagged(field_tag::kUInt32, Uint32(value)); }
// A double goes out as its IEEE bits, so the big-endian form is all eight
// bytes reversed, as the format wants.
Code Code::TypedDouble(double value) {
    return Tagged(field_tag::kDouble, Uint64(std::bit_cast<std::uint64_t>(value)));
}
// Has the same eight payload bytes as TypedDouble of the same number; the tag alone tells them
// apart.
Code Code::TypedTime(double seconds) {
    return Tagged(field_tag::kTime, Uint64(std::bit_cast<std::uint64_t>(seconds)));
}

// The body is copied, so later changes to the caller's Code do not reach it. The shared pointer
// also lets an item hold a Code, a type that is itself made of items.
Code Code::LengthPrefixed(const Code& body, std::optional<std::int32_t> exact, std::int32_t adjust) {
    return Code(Prefixed{std::make_shared<const Code>(body), exact, adjust});
}

// Counts encoded bytes, not items, so the cut can fall inside a field: Truncate(Word(5), 3) leaves
// 03 00 05 in little-endian. Length fields before the cut still state the full size of their
// bodies.
Code Code::Truncate(const Code& code, std::size_t keep) {
    return Code(Cut{std::make_shared<const Code>(code), keep});
}

Code Code::Concat(std::initializer_list<Code> parts) {
    Code all;
    for (const Code& part : parts) all.Append(part);
    return all;
}

// Splices the items in without nesting. The argument must be another object, as a vector cannot
// insert a range of itself.
Code& Code::Append(const Code& more) {
    items_.insert(items_.end(), more.items_.begin(), more.items_.end());
    return *this;
}

std::vector<std::uint8_t> Code::Encode(ByteOrder order) const {
    std::vector<std::uint8_t> out;
    EncodeInto(out, order);
    return out;
}

// Costs a full encoding, since the size of a prefixed or cut item is known only after its body has
// been written.
std::size_t Code::ByteSize() const { return Encode(ByteOrder::LittleEndian).size(); }

// Appends to out and never clears it. It recurses only into prefixed and cut items, so the depth
// follows nested blocks: a long chain of nested Sum calls is one flat list here.
void Code::EncodeInto(std::vector<std::uint8_t>& out, ByteOrder order) const {
    for (const Item& item : items_) {
        if (const auto* scalar = std::get_if<Scalar>(&item)) {
            switch (scalar->width) {
                case 1: out.push_back(static_cast<std::uint8_t>(scalar->bits)); break;
                case 2: AppendUInt16(out, order, static_cast<std::uint16_t>(scalar->bits)); break;
                case 4: AppendUInt32(out, order, static_cast<std::uint32_t>(scalar->bits)); break;
                // Stands for width 8, the one width left among those the factories make.
                default: AppendUInt64(out, order, scalar->bits); break;
            }
        } else if (const auto* raw = std::get_if<RawBytes>(&item)) {
            out.insert(out.end(), raw->bytes.begin(), raw->bytes.end());
        } else if (const auto* prefixed = std::get_if<Prefixed>(&item)) {
            // The body needs a buffer of its own because its length goes out first, and lengths
            // nested inside it must be written before it can be measured.
            std::vector<std::uint8_t> body;
            prefixed->body->EncodeInto(body, order);
            // An exact length wins and the adjustment is then ignored. For an 8-byte body, adjust
            // -2 writes 6 and exact 100 writes 100; the 8 bytes follow unchanged in both cases.
            const std::int64_t length =
                prefixed->exact ? *prefixed->exact
                                : static_cast<std::int64_t>(body.size()) + prefixed->adjust;
            AppendUInt16(out, order, field_tag::kInt32);
            AppendUInt32(out, order, static_cast<std::uint32_t>(length));
            out.insert(out.end(), body.begin(), body.end());
        } else if (const auto* cut = std::get_if<Cut>(&item)) {
            std::vector<std::uint8_t> whole;
            cut->code->EncodeInto(whole, order);
            // Without the min, a keep beyond the end would make resize pad the output with zero
            // bytes.
            whole.resize(std::min(whole.size(), cut->keep));
            out.insert(out.end(), whole.begin(), whole.end());
        }
    }
}

// --- ValueForm ----------------------------------------------------------------

namespace {

// Takes three bytes once encoded, the 16-bit tag and the type: type 0 is 02 00 00 in
// little-endian.
Code TypeByte(std::uint8_t type) { return Code::TypedByte(type); }

// Shared by value type 6 and literal 154. The length word is never compared with the text, and all
// of the text is written whatever it says.
Code TextPayload(std::string_view text, int length_word) {
    return Code::Concat({Code::Word(length_word), Code::Text(text)});
}

// Each element brings its own type byte, so a list can mix types and hold other lists.
Code ListPayload(int count_word, const std::vector<ValueForm>& elements) {
    Code payload = Code::Word(count_word);
    for (const ValueForm& element : elements) payload.Append(element);
    return payload;
}

}  // namespace

ValueForm ValueForm::None() { return ValueForm(TypeByte(0)); }
ValueForm ValueForm::Float(double value) {
    return ValueForm(Code::Concat({TypeByte(1), Code::TypedDouble(value)}));
}
// The cast keeps the low byte, so a payload of 256 is written as 0.
ValueForm ValueForm::Bool(std::int32_t payload) {
    return ValueForm(Code::Concat({TypeByte(2), Code::TypedByte(static_cast<std::uint8_t>(payload))}));
}
ValueForm ValueForm::Time(double seconds) {
    return ValueForm(Code::Concat({TypeByte(3), Code::TypedTime(seconds)}));
}
ValueForm ValueForm::Ptok(int token) { return ValueForm(Code::Concat({TypeByte(4), Code::Word(token)})); }
ValueForm ValueForm::ActorId(int id) { return ValueForm(Code::Concat({TypeByte(5), Code::Word(id)})); }
// A text of 65537 bytes gets the length word 1, yet all its bytes still follow.
ValueForm ValueForm::Str(std::string_view text) {
    return StrWithLength(text, static_cast<int>(text.size()));
}
ValueForm ValueForm::List(const std::vector<ValueForm>& elements) {
    return ListWithCount(static_cast<int>(elements.size()), elements);
}
ValueForm ValueForm::FileId(int id) { return ValueForm(Code::Concat({TypeByte(8), Code::Word(id)})); }
ValueForm ValueForm::Mid(int id) { return ValueForm(Code::Concat({TypeByte(9), Code::Word(id)})); }

ValueForm ValueForm::StrWithLength(std::string_view text, int length_word) {
    return ValueForm(Code::Concat({TypeByte(6), TextPayload(text, length_word)}));
}
ValueForm ValueForm::ListWithCount(int count_word, const std::vector<ValueForm>& elements) {
    return ValueForm(Code::Concat({TypeByte(7), ListPayload(count_word, elements)}));
}
ValueForm ValueForm::TypeOnly(std::uint8_t type) { return ValueForm(TypeByte(type)); }
ValueForm ValueForm::FromCode(Code code) { return ValueForm(std::move(code)); }

// --- Variables and blocks -------------------------------------------------------

Var::Var(int index, int scope)
    : reference_(Code::Concat({Code::Word(index), Code::Word(scope)})) {}

Var::Var(int index, int scope, const Expr& number) : Var(index, scope) {
    reference_.Append(number);
}

// Puts the kind word in front of the reference: Local(1) used as an expression is the words 101,
// 1, 1.
Var::operator Expr() const { return Node(kVariableNode, reference_); }

Var Local(int index) { return Var(index, kLocalScope); }
Var Argument(int index) { return Var(index, kArgumentScope); }
Var ArgumentAt(int index, const Expr& number) { return Var(index, kComputedArgumentScope, number); }
Var Global(int index) { return Var(index, kGlobalScope); }

Block::Block(std::initializer_list<Expr> statements) {
    for (const Expr& statement : statements) Add(statement);
}

Block::Block(const std::vector<Expr>& statements) {
    for (const Expr& statement : statements) Add(statement);
}

// Copies the statement's items, so the block keeps no tie to the expression. Statements follow
// each other with nothing between them.
Block& Block::Add(const Expr& statement) {
    statements_.Append(statement);
    return *this;
}

// Changes a copy, so one good block can serve as the source of several broken ones.
Block Block::WithLength(std::int32_t length) const {
    Block copy = *this;
    copy.exact_length_ = length;
    return copy;
}

// Has no effect on a block that also has an exact length, as that takes precedence when the length
// is written.
Block Block::WithLengthOffBy(std::int32_t delta) const {
    Block copy = *this;
    copy.length_delta_ = delta;
    return copy;
}

// The computed length shrinks with the content, by the four bytes of the word, so the block stays
// consistent in its length.
Block Block::WithoutEndWord() const {
    Block copy = *this;
    copy.end_word_ = false;
    return copy;
}

// The end word joins the body before the length is taken, so it is counted. An empty block has
// length 4 and encodes in little-endian as 04 00 04 00 00 00 03 00 00 00.
Code Block::ToCode() const {
    Code body = statements_;
    if (end_word_) body.Append(Code::Word(0));
    return Code::LengthPrefixed(body, exact_length_, length_delta_);
}

// --- Nodes ------------------------------------------------------------------------

Expr Node(int kind, const Code& body) { return Expr(Code::Concat({Code::Word(kind), body})); }

Expr Literal(int code, const Code& payload) {
    return Node(kLiteralNode, Code::Concat({Code::Word(code), payload}));
}

// Takes Code rather than Expr, so bare words and blocks can be operands as well as nodes.
Expr Operation(int code, const std::vector<Code>& operands) {
    Code node = Operands(code, {});
    for (const Code& operand : operands) node.Append(operand);
    return Expr(node);
}

Expr Bool(std::uint8_t byte) { return Literal(kBoolLiteral, Code::TypedByte(byte)); }
Expr Float(double value) { return Literal(kFloatLiteral, Code::TypedDouble(value)); }
// Negative values keep their bits: Integer(-1) writes FF FF FF FF under the unsigned tag.
Expr Integer(std::int32_t value) {
    return Literal(kIntegerLiteral, Code::TypedUInt32(static_cast<std::uint32_t>(value)));
}
Expr Str(std::string_view text) { return StrWithLength(text, static_cast<int>(text.size())); }
Expr StrWithLength(std::string_view text, int length_word) {
    return Literal(kStrLiteral, TextPayload(text, length_word));
}
Expr Ptok(int token) { return Literal(kPtokLiteral, Code::Word(token)); }
Expr Aid(int actor_id) { return Literal(kAidLiteral, Code::Word(actor_id)); }
Expr Seconds(double seconds) { return Literal(kTimeLiteral, Code::TypedTime(seconds)); }
Expr Value(const ValueForm& value) { return Literal(kValueLiteral, value); }
Expr Fid(int function_id) { return Literal(kFidLiteral, Code::Word(function_id)); }
Expr Mid(int method_id) { return Literal(kMidLiteral, Code::Word(method_id)); }

Expr Nothing() { return Expr(Operands(kOpNothing, {})); }
Expr If(const Expr& condition, const Block& then_block) {
    return Expr(Operands(kOpIf, {condition, then_block}));
}
// Each block becomes Code with its own length as the list is built, so the then part's length
// marks where the else part starts.
Expr IfElse(const Expr& condition, const Block& then_block, const Block& else_block) {
    return Expr(Operands(kOpIfElse, {condition, then_block, else_block}));
}
// Uses Reference() because the conversion to Expr would put the kind word 101 before the index.
Expr Assign(const Var& variable, const Expr& value) {
    return Expr(Operands(kOpAssign, {variable.Reference(), value}));
}
// A Var passed to this or the other two-operand builders arrives as a full variable node through
// its conversion to Expr.
Expr Or(const Expr& a, const Expr& b) { return Binary(kOpOr, a, b); }
Expr Xor(const Expr& a, const Expr& b) { return Binary(kOpXor, a, b); }
Expr And(const Expr& a, const Expr& b) { return Binary(kOpAnd, a, b); }
Expr Equal(const Expr& a, const Expr& b) { return Binary(kOpEqual, a, b); }
Expr NotEqual(const Expr& a, const Expr& b) { return Binary(kOpNotEqual, a, b); }
Expr Less(const Expr& a, const Expr& b) { return Binary(kOpLess, a, b); }
Expr Greater(const Expr& a, const Expr& b) { return Binary(kOpGreater, a, b); }
Expr LessEqual(const Expr& a, const Expr& b) { return Binary(kOpLessEqual, a, b); }
Expr GreaterEqual(const Expr& a, const Expr& b) { return Binary(kOpGreaterEqual, a, b); }
Expr Sum(const Expr& a, const Expr& b) { return Binary(kOpSum, a, b); }
Expr Difference(const Expr& a, const Expr& b) { return Binary(kOpDifference, a, b); }
Expr Product(const Expr& a, const Expr& b) { return Binary(kOpProduct, a, b); }
Expr Quotient(const Expr& a, const Expr& b) { return Binary(kOpQuotient, a, b); }
Expr Remainder(const Expr& a, const Expr& b) { return Binary(kOpRemainder, a, b); }
Expr Minus(const Expr& a) { return Expr(Operands(kOpMinus, {a})); }

// The arguments are appended afterwards because an initializer list cannot hold a number of items
// known only at run time. CallFunction(7, {Float(1)}) starts with the words 103, 219, 7, 1.
Expr CallFunction(int function_id, const std::vector<Expr>& arguments) {
    Code node = Operands(kOpCallFunction, {Code::Word(function_id), Code::Word(CountOf(arguments))});
    AppendAll(node, arguments);
    return Expr(node);
}

// The count leaves out the target, which comes between it and the arguments: CallMethod(247, list,
// {x}) has count 1.
Expr CallMethod(int method_id, const Expr& target, const std::vector<Expr>& arguments) {
    Code node = Operands(kOpCallMethod, {Code::Word(method_id), Code::Word(CountOf(arguments)), target});
    AppendAll(node, arguments);
    return Expr(node);
}

Expr Locals(int count) { return Expr(Operands(kOpLocals, {Code::Word(count)})); }
Expr ReturnValue(const Expr& value) { return Expr(Operands(kOpReturnValue, {value})); }
Expr Return() { return Expr(Operands(kOpReturn, {})); }
Expr While(const Expr& condition, const Block& body) {
    return Expr(Operands(kOpWhile, {condition, body}));
}

// Here the count comes before the function, the reverse of CallFunction, where the id word comes
// first.
Expr CallComputedFunction(const Expr& function, const std::vector<Expr>& arguments) {
    Code node = Operands(kOpCallComputedFunction, {Code::Word(CountOf(arguments)), function});
    AppendAll(node, arguments);
    return Expr(node);
}

// Neither the target nor the method expression is included in the count.
Expr CallComputedMethod(const Expr& target, const Expr& method, const std::vector<Expr>& arguments) {
    Code node = Operands(kOpCallComputedMethod, {Code::Word(CountOf(arguments)), target, method});
    AppendAll(node, arguments);
    return Expr(node);
}

// --- Records that carry bytecode ---------------------------------------------------

Code FunctionRecord(int context_id, int function_id, const Code& body,
                    std::optional<std::int32_t> length) {
    // With an empty Block as body, the record's length is 10 and the block's own is 4, since the
    // record also counts the block's six-byte length field.
    return Code::Concat(
        {Code::Word(context_id), Code::Word(function_id), Code::LengthPrefixed(body, length)});
}

Code FunctionDeclaration(int context_id, int function_id, const Code& body,
                         std::optional<std::int32_t> length) {
    // The tag word stands outside the record, so the body length does not cover it.
    return Code::Concat(
        {Code::Word(kFunctionDeclarationTag), FunctionRecord(context_id, function_id, body, length)});
}

Code HandlerRecord(int event_id, const ValueForm& match, const Code& bytecode,
                   std::optional<std::int32_t> length) {
    // The match value has no length in front; its type byte tells a reader what follows. The
    // length after it covers the bytecode alone.
    return Code::Concat({Code::Word(event_id), match, Code::LengthPrefixed(bytecode, length)});
}

Code HandlerParameter(int event_id, const ValueForm& match, const Code& bytecode,
                      std::optional<std::int32_t> length) {
    return Code::Concat(
        {Code::Word(kHandlerParameterId), HandlerRecord(event_id, match, bytecode, length)});
}

}  // namespace vardo::bytecode
