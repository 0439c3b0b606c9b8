#pragma once
// Runs compiled scripts. A script is a tree of nodes written as typed fields
// in the byte order of the stream it came from; the interpreter walks that
// tree straight from the bytecode's memory (MemoryFieldReader), with no
// compile step, and reads it again on every run (a while loop re-reads its
// condition).
//
//   block     typed int32 byte count of what follows, the statements (each a
//             node), the word 0
//   node      word kind: 101 variable, 102 literal, 103 operation; its body
//   variable  word index, word scope (1 local, 2 argument, 3 computed
//             argument, 4 title global), and for scope 3 one expression
//
// (a word is a typed 16-bit integer). One interpreter serves one run.
//
// Bytecode comes from the title's files and is not trusted: anything the
// layout does not allow (a node kind, literal or operation code outside the
// tables, a method target that is not allowed, a skip length outside
// 0..the bytes remaining, a reader error, data that ends inside a block,
// expressions nested deeper than kMaxExpressionNesting) throws
// EX_Script_BadScript. Nothing inside the engine catches it.

#include <array>
#include <cstdint>
#include <vector>

#include "engine/runtime/io/typed_stream.h"
#include "engine/runtime/script/script_value.h"

namespace vardo {

class LoadedContext;

class ScriptInterpreter {
public:
    // Script function runs in progress at once; a further run does nothing.
    static constexpr int16_t kMaxFunctionNesting = 30;
    // Nodes inside nodes within one run; deeper bytecode is malformed.
    static constexpr int kMaxExpressionNesting = 256;
    // Nodes inside nodes of all runs in progress together (runs nest through
    // function calls and through handlers that actors run at once). A run
    // that would not have its whole kMaxExpressionNesting within this does
    // nothing.
    static constexpr int kMaxTotalExpressionNesting = 2048;
    // The longest while loop: its body runs at most this many times.
    static constexpr int kMaxWhilePasses = 1001;

    // The reader stands at the start of the block; the caller owns it and
    // keeps it alive for the run. `owner` is the context the script runs for
    // (none outside any context), handed to every function and list method.
    ScriptInterpreter(TypedStream& reader, LoadedContext* owner);
    ~ScriptInterpreter();
    ScriptInterpreter(const ScriptInterpreter&) = delete;
    ScriptInterpreter& operator=(const ScriptInterpreter&) = delete;

    // The entry of script functions: the arguments become copies of `values`,
    // the block runs, and the result (set by a return-value statement, else
    // none) is answered. With kMaxFunctionNesting runs in progress nothing
    // runs and the answer is none.
    const ScriptValue& Execute(uint16_t argument_count, const ScriptValue* values);

    // The entry of script handlers: runs the block at the reader's position,
    // outside the function-nesting count (see kMaxTotalExpressionNesting).
    void RunBlock();

    // Script function runs in progress, process-wide.
    static int16_t FunctionNesting();
    // Runs of either entry in progress, process-wide.
    static int RunsInProgress();
    // Nodes being evaluated by all runs in progress.
    static int TotalExpressionNesting();

private:
    struct VariableReference {
        uint16_t index = 0;
        uint16_t scope = 0;
        uint16_t argument_number = 0;  // scope 3: the computed argument number
    };
    // The two words every node begins with: its kind, then a variable's
    // index, a literal's code or an operation's code.
    struct NodeStart {
        uint16_t kind = 0;
        uint16_t word = 0;
    };

    uint16_t ReadWord();
    // A node's kind and, unless the kind is 0 (the end of a block), the word
    // after it, read together where they lie whole in memory.
    NodeStart ReadNodeStart();
    void RunStatements();
    void SkipBlock();
    void Evaluate(ScriptValue& value);
    // Evaluate, inlined where most operands are evaluated (operations,
    // assignments, call arguments).
    void EvaluateOperand(ScriptValue& value);
    void EvaluateNode(NodeStart start, ScriptValue& value);
    void EvaluateLiteral(uint16_t code, ScriptValue& value);
    void EvaluateOperation(uint16_t code, ScriptValue& value);
    void EvaluateBinary(uint16_t code, ScriptValue& value);
    void EvaluateIf(bool has_else);
    void EvaluateWhile();
    void EvaluateAssign(ScriptValue& value);
    void EvaluateFunctionCall(uint16_t function_id, uint16_t argument_count, ScriptValue& value);
    void EvaluateMethodCall(bool computed, ScriptValue& value);
    // The values of one call's arguments, and one spare none value after
    // them, which built-ins may read. Calls mostly pass few: those live in
    // place, and only longer lists take the heap.
    class CallArguments {
    public:
        explicit CallArguments(uint16_t count);
        ScriptValue* Values() { return on_heap_.empty() ? in_place_.data() : on_heap_.data(); }

    private:
        std::array<ScriptValue, 3> in_place_;
        std::vector<ScriptValue> on_heap_;
    };
    // Refuses an argument count that the data left cannot hold.
    void CheckArgumentCount(uint16_t count);
    void EvaluateArguments(uint16_t count, CallArguments& arguments);

    // A reference: its index and scope words, and for scope 3 its expression.
    VariableReference ReadVariableReference();
    // The same after its index word (read with the node's kind).
    VariableReference ReadVariableReference(uint16_t index);
    // The rest of a reference after its two words.
    VariableReference CompleteReference(uint16_t index, uint16_t scope);
    // Scope 3: the argument number, from the expression after the two words.
    uint16_t ReadComputedArgumentNumber(uint16_t index);
    // The variable a reference names at this moment, or none. References are
    // resolved only when used, so a statement that replaces the locals while
    // its operands are evaluated cannot leave a stale variable behind.
    ScriptValue* Resolve(const VariableReference& reference);

    // Moves the reader to where the run stands in the bytecode.
    void SyncReader();

    TypedStream& reader_;
    // The bytecode, read straight from memory: the reader's own block, or for
    // a reader over a file a copy of the rest of the file.
    std::vector<uint8_t> copied_bytecode_;
    uint32_t reader_offset_ = 0;  // the reader's position at the first byte of the copy
    MemoryFieldReader fields_;
    LoadedContext* owner_;
    ScriptValue result_;
    std::vector<ScriptValue> arguments_;
    std::vector<ScriptValue> locals_;
    // Set by the two return statements. From then on the run reads and runs
    // nothing more: a block that a return left is not read to its end.
    bool stop_ = false;
    int expression_nesting_ = 0;
    // Nodes in progress in the runs this one nests in, when it started.
    int outer_expression_nesting_ = 0;
    // The run this one nests in, or none.
    ScriptInterpreter* outer_run_ = nullptr;
};

}  // namespace vardo
