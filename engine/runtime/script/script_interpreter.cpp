#include "engine/runtime/script/script_interpreter.h"

#include <optional>
#include <string>
#include <string_view>

#include "engine/runtime/script/collection.h"
#include "engine/runtime/core/exceptions.h"
#include "engine/runtime/core/numeric.h"
#include "engine/runtime/script/script_function.h"
#include "engine/runtime/script/script_object.h"
#include "engine/runtime/script/script_services.h"
#include "engine/runtime/io/typed_stream.h"

namespace vardo {

namespace {

enum NodeKind : uint16_t {
    kVariableNode = 101,
    kLiteralNode = 102,
    kOperationNode = 103,
};

enum Scope : uint16_t {
    kLocalScope = 1,
    kArgumentScope = 2,
    kComputedArgumentScope = 3,
    kGlobalScope = 4,
};

enum Literal : uint16_t {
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

enum Operation : uint16_t {
    kOpNothing = 200,
    kOpIf = 201,
    kOpIfElse = 202,
    kOpAssign = 203,
    kOpOr = 204,
    kOpXor = 205,
    kOpAnd = 206,
    kOpEqual = 207,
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

// Every node begins with its kind word, a typed 16-bit field of 4 bytes.
constexpr uint32_t kSmallestNodeBytes = 4;

int16_t g_function_nesting = 0;
int g_runs_in_progress = 0;
// The innermost run in progress; the runs nest through the stack, each
// knowing the one it nests in.
ScriptInterpreter* g_current_run = nullptr;

[[noreturn]] void Malformed() { throw EX_Script_BadScript(); }

// Counts while alive; unwinding by an exception counts down as well.
template <typename Counter>
class Counting {
public:
    explicit Counting(Counter& counter) : counter_(counter) { ++counter_; }
    ~Counting() { --counter_; }
    Counting(const Counting&) = delete;
    Counting& operator=(const Counting&) = delete;

private:
    Counter& counter_;
};

}  // namespace

ScriptInterpreter::ScriptInterpreter(TypedStream& reader, LoadedContext* owner) : reader_(reader), owner_(owner) {
    DataStream& stream = reader.Stream();
    if (const uint8_t* at = stream.PeekMemory(0)) {
        fields_ = MemoryFieldReader(at - stream.Position(), stream.Size(), stream.Position(), stream.OrderCode());
        return;
    }
    // A reader over a file (or one that has failed already, which gives
    // nothing): the rest of it is taken into memory once. The reader goes
    // back to its place: only a run moves it, by what the run read.
    reader_offset_ = stream.Position();
    if (!stream.HasError() && stream.Remaining() > 0) {
        copied_bytecode_.resize(stream.Remaining());
        if (!stream.Read(copied_bytecode_.data(), static_cast<uint32_t>(copied_bytecode_.size()))) {
            copied_bytecode_.clear();
        }
        stream.Seek(reader_offset_);
    }
    fields_ = MemoryFieldReader(copied_bytecode_.data(), static_cast<uint32_t>(copied_bytecode_.size()), 0,
                                stream.OrderCode());
}

ScriptInterpreter::~ScriptInterpreter() = default;

int16_t ScriptInterpreter::FunctionNesting() { return g_function_nesting; }
int ScriptInterpreter::RunsInProgress() { return g_runs_in_progress; }
int ScriptInterpreter::TotalExpressionNesting() {
    return g_current_run != nullptr ? g_current_run->outer_expression_nesting_ + g_current_run->expression_nesting_ : 0;
}

const ScriptValue& ScriptInterpreter::Execute(uint16_t argument_count, const ScriptValue* values) {
    if (g_function_nesting >= kMaxFunctionNesting) return result_;
    const Counting<int16_t> nesting(g_function_nesting);
    result_ = ScriptValue();
    arguments_.clear();
    if (argument_count > 0) arguments_.assign(values, values + argument_count);
    RunBlock();
    return result_;
}

void ScriptInterpreter::RunBlock() {
    // Runs nest inside runs (functions, handlers that actors run at once), each
    // up to its own node limit: a run starts only while its whole limit still
    // fits into the nesting all runs may use together, which bounds the stack.
    const int outer_nesting = TotalExpressionNesting();
    if (outer_nesting > kMaxTotalExpressionNesting - kMaxExpressionNesting) return;
    const Counting<int> run(g_runs_in_progress);
    // The count of nodes is kept per run, and the runs' counts add up: a run
    // costs no shared counting per node.
    outer_expression_nesting_ = outer_nesting;
    outer_run_ = g_current_run;
    g_current_run = this;
    struct Leave {
        ScriptInterpreter& run;
        ~Leave() { g_current_run = run.outer_run_; }
    } leave{*this};
    RunStatements();
    // The reader stands where the run stopped reading, as if it had read all.
    SyncReader();
}

void ScriptInterpreter::SyncReader() { reader_.Stream().Seek(reader_offset_ + fields_.Position()); }

inline uint16_t ScriptInterpreter::ReadWord() {
    int16_t word = 0;
    if (!fields_.ReadInt16(word)) Malformed();
    return static_cast<uint16_t>(word);
}

inline ScriptInterpreter::NodeStart ScriptInterpreter::ReadNodeStart() {
    int16_t words[2];
    if (fields_.PeekInt16s(2, words) && words[0] != 0) {
        fields_.SkipInt16s(2);
        return {static_cast<uint16_t>(words[0]), static_cast<uint16_t>(words[1])};
    }
    // One by one: the end of a block, or a failure met where it lies.
    NodeStart start;
    start.kind = ReadWord();
    if (start.kind != 0) start.word = ReadWord();
    return start;
}

void ScriptInterpreter::RunStatements() {
    if (stop_) return;
    int32_t length = 0;  // needed only to skip the block
    if (!fields_.ReadInt32(length)) Malformed();
    for (;;) {
        const NodeStart start = ReadNodeStart();
        if (start.kind == 0) return;
        ScriptValue discarded;
        EvaluateNode(start, discarded);
        if (stop_) return;
    }
}

void ScriptInterpreter::SkipBlock() {
    if (stop_) return;
    int32_t length = 0;
    if (!fields_.ReadInt32(length)) Malformed();
    // A length from the data moves the reader only within the data.
    if (length < 0 || !fields_.Skip(static_cast<uint32_t>(length))) Malformed();
}

void ScriptInterpreter::Evaluate(ScriptValue& value) { EvaluateOperand(value); }

[[gnu::always_inline]] inline void ScriptInterpreter::EvaluateOperand(ScriptValue& value) {
    if (stop_) return;
    const NodeStart start = ReadNodeStart();
    // The commonest leaves, a variable and a number, are evaluated here
    // rather than through the recursion; they nest one deeper like any node.
    if (start.kind == kVariableNode || (start.kind == kLiteralNode && start.word == kFloatLiteral)) {
        if (expression_nesting_ >= kMaxExpressionNesting) Malformed();
        if (start.kind == kLiteralNode) {
            EvaluateLiteral(kFloatLiteral, value);
            return;
        }
        const uint16_t scope = ReadWord();
        if (scope == kComputedArgumentScope) {
            // Its argument number is an expression, nested in this node.
            const Counting<int> nesting(expression_nesting_);
            if (const ScriptValue* variable = Resolve(CompleteReference(start.word, scope))) value = *variable;
        } else if (const ScriptValue* variable = Resolve(VariableReference{start.word, scope, 0})) {
            value = *variable;
        }
        return;
    }
    EvaluateNode(start, value);
}

void ScriptInterpreter::EvaluateNode(NodeStart start, ScriptValue& value) {
    // Nodes nest by recursion; the data must not decide how deep the stack goes.
    if (expression_nesting_ >= kMaxExpressionNesting) Malformed();
    const Counting<int> nesting(expression_nesting_);
    switch (start.kind) {
        case kVariableNode: {
            const VariableReference reference = ReadVariableReference(start.word);
            if (const ScriptValue* variable = Resolve(reference)) value = *variable;
            break;
        }
        case kLiteralNode: EvaluateLiteral(start.word, value); break;
        case kOperationNode: EvaluateOperation(start.word, value); break;
        default: Malformed();
    }
}

[[gnu::always_inline]] inline void ScriptInterpreter::EvaluateLiteral(uint16_t code, ScriptValue& value) {
    switch (code) {
        case kBoolLiteral: {
            uint8_t byte = 0;
            if (!fields_.ReadByte(byte)) Malformed();
            value.SetBool(byte != 0 ? 1 : 0);
            break;
        }
        case kFloatLiteral: {
            double number = 0.0;
            if (!fields_.ReadDouble(number)) Malformed();
            value.SetFloat(number);
            break;
        }
        case kIntegerLiteral: {
            uint32_t bits = 0;
            if (!fields_.ReadUInt32(bits)) Malformed();
            value.SetFloat(static_cast<int32_t>(bits));
            break;
        }
        case kStrLiteral: {
            const uint16_t length = ReadWord();
            const uint8_t* text = fields_.TakeBytes(length);
            if (text == nullptr) Malformed();
            value.SetString(String(std::string_view(reinterpret_cast<const char*>(text), length)));
            break;
        }
        case kPtokLiteral: value.SetPtok(ReadWord()); break;
        case kAidLiteral: value.SetActorId(ReadWord()); break;
        case kTimeLiteral: {
            Time time;
            if (!fields_.ReadTime(time)) Malformed();
            value.SetTime(time);
            break;
        }
        case kValueLiteral: {
            // A whole value in its stream form, read by the reader of values.
            SyncReader();
            ReadScriptValue(reader_, value);
            if (reader_.HasError() || !fields_.Seek(reader_.Stream().Position() - reader_offset_)) Malformed();
            break;
        }
        case kFidLiteral: value.SetFileId(ReadWord()); break;
        case kMidLiteral: value.SetMid(ReadWord()); break;
        default: Malformed();
    }
}

[[gnu::always_inline]] inline void ScriptInterpreter::EvaluateOperation(uint16_t code, ScriptValue& value) {
    switch (code) {
        case kOpNothing: break;
        case kOpIf: EvaluateIf(false); break;
        case kOpIfElse: EvaluateIf(true); break;
        case kOpAssign: EvaluateAssign(value); break;
        case kOpMinus: {
            ScriptValue a;
            Evaluate(a);
            value.SetMinus(a);
            break;
        }
        case kOpCallFunction: {
            const uint16_t function_id = ReadWord();
            EvaluateFunctionCall(function_id, ReadWord(), value);
            break;
        }
        case kOpCallMethod: EvaluateMethodCall(false, value); break;
        case kOpLocals: locals_.assign(ReadWord(), ScriptValue()); break;
        case kOpReturnValue: {
            ScriptValue returned;
            Evaluate(returned);
            result_ = returned;
            stop_ = true;
            break;
        }
        case kOpReturn: stop_ = true; break;
        case kOpWhile: EvaluateWhile(); break;
        case kOpCallComputedFunction: {
            const uint16_t argument_count = ReadWord();
            ScriptValue function;
            Evaluate(function);
            EvaluateFunctionCall(function.GetFileId(), argument_count, value);
            break;
        }
        case kOpCallComputedMethod: EvaluateMethodCall(true, value); break;
        default:
            if (code >= kOpOr && code <= kOpRemainder) {
                EvaluateBinary(code, value);
                break;
            }
            Malformed();
    }
}

[[gnu::always_inline]] inline void ScriptInterpreter::EvaluateBinary(uint16_t code, ScriptValue& value) {
    ScriptValue a;
    ScriptValue b;
    EvaluateOperand(a);
    EvaluateOperand(b);
    switch (code) {
        case kOpOr: value.SetOr(a, b); break;
        case kOpXor: value.SetXor(a, b); break;
        case kOpAnd: value.SetAnd(a, b); break;
        case kOpSum: value.SetSum(a, b); break;
        case kOpDifference: value.SetDifference(a, b); break;
        case kOpProduct: value.SetProduct(a, b); break;
        case kOpQuotient: value.SetQuotient(a, b); break;
        case kOpRemainder: value.SetRemainder(a, b); break;
        default:
            // 207..212: the six relations in their order.
            value.SetRelation(code - kOpEqual, a, b);
            break;
    }
}

void ScriptInterpreter::EvaluateIf(bool has_else) {
    ScriptValue condition;
    Evaluate(condition);
    if (!has_else) {
        if (condition.IsTrue()) {
            RunStatements();
        } else {
            SkipBlock();
        }
        return;
    }
    // Only a bool chooses a branch: any other condition skips both.
    if (condition.GetType() != ScriptValueType::kBool) {
        SkipBlock();
        SkipBlock();
    } else if (condition.IsTrue()) {
        RunStatements();
        SkipBlock();
    } else {
        SkipBlock();
        RunStatements();
    }
}

void ScriptInterpreter::EvaluateWhile() {
    const uint32_t condition_position = fields_.Position();
    for (int passes = 0;; ++passes) {
        if (stop_) return;
        fields_.Seek(condition_position);
        ScriptValue condition;
        Evaluate(condition);
        // A condition that stays true ends the loop silently after the last pass.
        if (condition.GetType() != ScriptValueType::kBool || passes >= kMaxWhilePasses || !condition.IsTrue()) {
            SkipBlock();
            return;
        }
        RunStatements();
    }
}

void ScriptInterpreter::EvaluateAssign(ScriptValue& value) {
    const VariableReference reference = ReadVariableReference();
    ScriptValue assigned;
    EvaluateOperand(assigned);
    if (ScriptValue* variable = Resolve(reference)) {
        *variable = assigned;
        value = assigned;
    }
}

ScriptInterpreter::CallArguments::CallArguments(uint16_t count) {
    // With the spare none value after them.
    if (size_t{count} + 1 > in_place_.size()) on_heap_.resize(size_t{count} + 1);
}

void ScriptInterpreter::EvaluateArguments(uint16_t count, CallArguments& arguments) {
    ScriptValue* values = arguments.Values();
    for (uint16_t i = 0; i < count; ++i) EvaluateOperand(values[i]);
}

void ScriptInterpreter::CheckArgumentCount(uint16_t count) {
    // A count the remaining data cannot hold is refused before anything is made.
    if (uint64_t{count} * kSmallestNodeBytes > fields_.Remaining()) Malformed();
}

void ScriptInterpreter::EvaluateFunctionCall(uint16_t function_id, uint16_t argument_count, ScriptValue& value) {
    CheckArgumentCount(argument_count);
    CallArguments arguments(argument_count);
    EvaluateArguments(argument_count, arguments);
    if (stop_) return;
    FunctionLookup* functions = CurrentScriptServices().functions;
    ScriptFunction* function = functions != nullptr ? functions->FindFunction(function_id) : nullptr;
    if (function != nullptr) function->Call(owner_, value, argument_count, arguments.Values());
}

void ScriptInterpreter::EvaluateMethodCall(bool computed, ScriptValue& value) {
    uint16_t method_id = computed ? 0 : ReadWord();
    const uint16_t argument_count = ReadWord();

    // The target: a variable (so that a method changes a list in place), an
    // actor id literal, or the value of a call.
    std::optional<VariableReference> variable;
    ScriptValue target_value;
    {
        const NodeStart start = ReadNodeStart();
        if (expression_nesting_ >= kMaxExpressionNesting) Malformed();
        const Counting<int> nesting(expression_nesting_);
        switch (start.kind) {
            case kVariableNode: variable = ReadVariableReference(start.word); break;
            case kLiteralNode:
                if (start.word != kAidLiteral) Malformed();
                target_value.SetActorId(ReadWord());
                break;
            case kOperationNode: {
                const uint16_t code = start.word;
                if (code != kOpNothing && code != kOpCallFunction && code != kOpCallMethod &&
                    code != kOpCallComputedFunction && code != kOpCallComputedMethod) {
                    Malformed();
                }
                EvaluateOperation(code, target_value);
                break;
            }
            default: Malformed();
        }
    }
    if (computed) {
        ScriptValue method;
        Evaluate(method);
        method_id = method.GetMid();
    }
    CheckArgumentCount(argument_count);
    CallArguments arguments(argument_count);
    EvaluateArguments(argument_count, arguments);
    if (stop_) return;

    ScriptValue* target = variable ? Resolve(*variable) : &target_value;
    if (target == nullptr) return;
    if (target->GetType() == ScriptValueType::kAid) {
        const uint16_t actor_id = target->GetActorId();
        ActorLookup* actors = CurrentScriptServices().actors;
        if (actor_id == 0 || actors == nullptr) return;
        if (ScriptObject* actor = actors->GetActor(actor_id)) {
            actor->HandleMethod(method_id, value, argument_count, arguments.Values());
        }
    } else if (Collection* list = target->MutableCollection()) {
        // The methods that run scripts, which may replace the variable that
        // holds the list, keep the list alive themselves.
        list->HandleMethod(method_id, value, argument_count, arguments.Values(), owner_);
    }
}

ScriptInterpreter::VariableReference ScriptInterpreter::ReadVariableReference() {
    int16_t words[2];
    if (fields_.PeekInt16s(2, words)) {
        fields_.SkipInt16s(2);
        return CompleteReference(static_cast<uint16_t>(words[0]), static_cast<uint16_t>(words[1]));
    }
    const uint16_t index = ReadWord();
    return CompleteReference(index, ReadWord());
}

inline ScriptInterpreter::VariableReference ScriptInterpreter::ReadVariableReference(uint16_t index) {
    return CompleteReference(index, ReadWord());
}

inline ScriptInterpreter::VariableReference ScriptInterpreter::CompleteReference(uint16_t index, uint16_t scope) {
    VariableReference reference;
    reference.index = index;
    reference.scope = scope;
    if (scope == kComputedArgumentScope) reference.argument_number = ReadComputedArgumentNumber(index);
    return reference;
}

uint16_t ScriptInterpreter::ReadComputedArgumentNumber(uint16_t index) {
    ScriptValue number;
    Evaluate(number);
    // Truncated toward zero, plus the index, as an unsigned 16-bit number.
    const int64_t sum = int64_t{SaturatingCast<int32_t>(number.GetFloat())} + index;
    return static_cast<uint16_t>(sum);
}

inline ScriptValue* ScriptInterpreter::Resolve(const VariableReference& reference) {
    if (reference.index == 0) return nullptr;
    switch (reference.scope) {
        case kLocalScope: return reference.index <= locals_.size() ? &locals_[reference.index - 1u] : nullptr;
        case kArgumentScope:
            return reference.index <= arguments_.size() ? &arguments_[reference.index - 1u] : nullptr;
        case kComputedArgumentScope: {
            const uint16_t number = reference.argument_number;
            return number != 0 && number <= arguments_.size() ? &arguments_[number - 1u] : nullptr;
        }
        case kGlobalScope: {
            GlobalValues* globals = CurrentScriptServices().globals;
            return globals != nullptr ? globals->GlobalSlot(reference.index) : nullptr;
        }
        default: return nullptr;
    }
}

}  // namespace vardo
