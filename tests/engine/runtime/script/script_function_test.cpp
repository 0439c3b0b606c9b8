/*
 * Builds script functions and handlers from generated bytecode, runs them, and checks both what
 * was read and what the run did. Declarations go through a DataReader into a function table,
 * handler records into a ScriptHandler, and scripts started by RunFunction or Run then reach the
 * table, globals and actors of the ScriptFakes object in scope. RunFunction is not handed those
 * fakes, so they have to be set up before the call and stay alive during it. Native functions and
 * actor callbacks serve as probes that record the arguments and owner context of a call. Several
 * tests end by checking that the static nesting counts are back at 0, since they are shared by
 * later runs.
 */
#include "engine/runtime/script/script_function.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/runtime/script/collection.h"
#include "engine/runtime/script/script_handler.h"
#include "engine/runtime/script/script_interpreter.h"
#include "tests/support/bytecode_builder.h"
#include "tests/support/script_fakes.h"

namespace vardo {
namespace {

using namespace bytecode;
using test_support::Bytecode;
using test_support::RunFunction;
using test_support::ScriptFakes;

constexpr ByteOrder kII = ByteOrder::LittleEndian;
constexpr ByteOrder kMM = ByteOrder::BigEndian;

ScriptValue F(double x) { return ScriptValue::OfFloat(x); }
ScriptValue S(const char* text) {
    ScriptValue v;
    v.SetString(text);
    return v;
}

// Reads declarations as the title dictionary does: a tag word, its content,
// until the tag 0. Tag 17 stands for a declaration another handler takes: one
// word, which is recorded.
struct DeclarationRun {
    // 0 where the function was put in the table, 1 where it was refused.
    std::vector<int> answers;  // of the function table, per tag-49 declaration
    std::vector<int> others;   // the words of the tag-17 declarations
    bool error = false;
    // True when the closing 0 was the last thing read, so that a reader out of step shows up even
    // if it raised no error.
    bool at_end = false;
};

// The closing 0 is added here, so callers pass just the declarations. An unknown tag also ends the
// loop, but leaves at least the closing 0 unread and so shows as at_end being false.
DeclarationRun ReadDeclarations(const Code& declarations, ByteOrder order, FunctionSlots& slots) {
    const Bytecode data(Code::Concat({declarations, Code::Word(0)}), order);
    DataReader reader = data.Reader();
    DeclarationRun run;
    for (;;) {
        int16_t tag = 0;
        reader.ReadInt16(tag);
        if (reader.HasError() || tag == 0) break;
        if (tag == kScriptFunctionDeclarationTag) {
            // The call has to consume the ids and body even when it refuses the function, because
            // the next pass takes whatever follows as a tag.
            run.answers.push_back(ReadFunctionDeclaration(reader, static_cast<uint16_t>(tag), slots));
        } else if (tag == 17) {
            int16_t word = 0;
            reader.ReadInt16(word);
            run.others.push_back(word);
        } else {
            break;
        }
    }
    run.error = reader.HasError();
    run.at_end = reader.Stream().Remaining() == 0;
    return run;
}

Code OtherDeclaration(int word) { return Code::Concat({Code::Word(17), Code::Word(word)}); }

TEST(ScriptFunctionTest, DeclarationsFirstWinsAndRefusalsStayInStep) {
    for (ByteOrder order : {kII, kMM}) {
        ScriptFakes fakes;  // a table of size 100
        fakes.functions.DefineNative(10, [](LoadedContext*, ScriptValue& r, uint16_t, const ScriptValue*) { r = F(10); });
        const Block first{ReturnValue(Str("first"))};
        // A body that would read as declarations were it left unread.
        const Code decoy = Code::Concat({OtherDeclaration(666), Code::Word(0)});
        // If a refused decoy were not skipped, its 17 and 666 would land in others and its 0 would
        // end the loop before the later declarations were reached.
        const DeclarationRun run = ReadDeclarations(
            Code::Concat({
                FunctionDeclaration(3, 40, first),
                FunctionDeclaration(3, 40, decoy),  // the id is in use
                OtherDeclaration(1),
                FunctionDeclaration(3, 10, decoy),  // a built-in's id
                FunctionDeclaration(3, 0, decoy),
                FunctionDeclaration(3, 100, decoy),  // not below the size
                FunctionDeclaration(3, -1, decoy),   // 65535
                FunctionDeclaration(4, 99, Block{ReturnValue(Argument(1))}),
                OtherDeclaration(2),
            }),
            order, fakes.functions);
        // Only the first declaration of 40 and that of 99, the highest id below the size of 100,
        // are accepted. The five between them fail on a duplicate, a built-in's id, 0, 100 and
        // 65535.
        EXPECT_EQ(run.answers, (std::vector<int>{0, 1, 1, 1, 1, 1, 0}));
        EXPECT_EQ(run.others, (std::vector<int>{1, 2})) << "the refused bodies were read past, not as declarations";
        EXPECT_FALSE(run.error);
        EXPECT_TRUE(run.at_end);

        // The text shows that the second declaration of 40 did not replace the first, and the next
        // call that the built-in 10 is still in place.
        EXPECT_EQ(RunFunction(Block{ReturnValue(CallFunction(40, {}))}), S("first"));
        EXPECT_EQ(RunFunction(Block{ReturnValue(CallFunction(10, {}))}), F(10));
        EXPECT_EQ(RunFunction(Block{ReturnValue(CallFunction(99, {Float(5)}))}), F(5));
        // The lookups below dereference the result, so a missing function has to stop the test
        // here.
        ASSERT_NE(fakes.functions.FindFunction(40), nullptr);
        ASSERT_NE(fakes.functions.FindFunction(99), nullptr);
        EXPECT_EQ(fakes.functions.FindFunction(40)->ContextId(), 3);
        EXPECT_EQ(fakes.functions.FindFunction(99)->ContextId(), 4);
        // The table hands out a base pointer. The cast is unchecked and relies on 40 having come
        // from a declaration and not from DefineNative.
        auto* declared = static_cast<BytecodeFunction*>(fakes.functions.FindFunction(40));
        // The function keeps the byte order of the stream it was declared in, because its body is
        // decoded later, perhaps for a caller in the other order.
        EXPECT_EQ(declared->OrderCode(), OrderCode(order));
        EXPECT_EQ(declared->Body().length, static_cast<int32_t>(Code(first).ByteSize()));
    }
}

// Unlike a plain refusal, which leaves the reader usable, damage must also raise the reader's
// error flag: the start of the next declaration can no longer be found.
TEST(ScriptFunctionTest, DamagedDeclarationsAreRefused) {
    struct Case {
        const char* label;
        Code declaration;  // after the tag word
    };
    const Block body{Return()};
    // The last argument of FunctionRecord replaces the true body length. Id 0 would be refused
    // anyway, but its body still cannot be skipped, so the error has to show there too. A word
    // takes 4 bytes, so a cut at 5 leaves one byte of the second id.
    const Case cases[] = {
        {"negative length", FunctionRecord(3, 40, body, -1)},
        {"length past the data", FunctionRecord(3, 40, body, 4000)},
        {"refused id with a length past the data", FunctionRecord(3, 0, body, 4000)},
        {"cut inside the ids", Code::Truncate(FunctionRecord(3, 40, body), 5)},
        {"length with the wrong tag", Code::Concat({Code::Word(3), Code::Word(40), Code::Word(2)})},
    };
    // New fakes for each case keep the check for function 40 independent of the cases before it.
    for (const Case& c : cases) {
        ScriptFakes fakes;
        const Bytecode data(c.declaration, kII);
        DataReader reader = data.Reader();
        EXPECT_EQ(ReadFunctionDeclaration(reader, kScriptFunctionDeclarationTag, fakes.functions), 1) << c.label;
        EXPECT_TRUE(reader.HasError()) << c.label;
        EXPECT_EQ(fakes.functions.FindFunction(40), nullptr) << c.label;
    }

    // Another tag is not read at all.
    ScriptFakes fakes;
    const Bytecode data(FunctionRecord(3, 40, body), kII);
    DataReader reader = data.Reader();
    // The answer is 1, as for a refusal, but the position stays 0 and no error is set, so the
    // content is still there for another reader.
    EXPECT_EQ(ReadFunctionDeclaration(reader, 48, fakes.functions), 1);
    EXPECT_EQ(reader.Stream().Position(), 0u);
    EXPECT_FALSE(reader.HasError());
}

// A function runs for its own context while that is loaded, else for its caller's.
TEST(ScriptFunctionTest, OwnerContextOfAScriptFunction) {
    ScriptFakes fakes;
    std::vector<LoadedContext*> owners;
    // Function 41 is called from inside function 40, so the owner it receives is the one that 40
    // runs for.
    fakes.functions.DefineNative(41, [&](LoadedContext* owner, ScriptValue&, uint16_t, const ScriptValue*) {
        owners.push_back(owner);
    });
    fakes.functions.Define(40, Block{CallFunction(41, {})}, kII, /*context_id=*/3);
    LoadedContext& own = fakes.contexts.Load(3);
    LoadedContext caller(8);

    RunFunction(Block{CallFunction(40, {})}, {}, kII, &caller);
    // With context 3 gone, the same function falls back to the caller's context in the second run.
    fakes.contexts.Unload(3);
    RunFunction(Block{CallFunction(40, {})}, {}, kII, &caller);
    ASSERT_EQ(owners.size(), 2u);
    EXPECT_EQ(owners[0], &own);
    EXPECT_EQ(owners[1], &caller);
}

TEST(ScriptFunctionTest, CallPassesArgumentsAndTakesTheResult) {
    ScriptFakes fakes;
    // The body is big-endian and is called directly, with no calling script whose order could be
    // used by mistake.
    fakes.functions.Define(40, Block{ReturnValue(Sum(Argument(1), Argument(2)))}, kMM);
    ScriptValue result = S("before");
    const ScriptValue arguments[] = {F(2), F(3), ScriptValue()};
    // The count of 2 and not the array's size decides how many arguments the function has, so the
    // third element is left out.
    fakes.functions.FindFunction(40)->Call(nullptr, result, 2, arguments);
    EXPECT_EQ(result, F(5));
    // Without arguments both operands are none and so is their sum, which must overwrite the 5
    // left by the call before.
    fakes.functions.FindFunction(40)->Call(nullptr, result, 0, nullptr);
    EXPECT_EQ(result, ScriptValue()) << "the result takes the run's result, none included";

    // A native function without a callback is a valid object: calling it does nothing and leaves
    // the result as it was.
    NativeFunction empty(12, nullptr);
    result = F(1);
    empty.Call(nullptr, result, 0, arguments);
    EXPECT_EQ(result, F(1));
    EXPECT_EQ(empty.ContextId(), 0);
    EXPECT_EQ(empty.FunctionId(), 12);
}

// The function's own run removes it from the table.
TEST(ScriptFunctionTest, AFunctionRemovedWhileItRunsFinishesItsRun) {
    ScriptFakes fakes;
    fakes.functions.DefineNative(41, [&](LoadedContext*, ScriptValue&, uint16_t, const ScriptValue*) {
        fakes.functions.Remove(40);
    });
    // After 41 has removed function 40, the rest of this body is still to be read, so the running
    // call must keep the bytecode alive without help from the table.
    fakes.functions.Define(40, Block{CallFunction(41, {}), ReturnValue(Str("done"))});
    EXPECT_EQ(RunFunction(Block{ReturnValue(CallFunction(40, {}))}), S("done"));
    // The second call no longer finds the id and gives none.
    EXPECT_EQ(RunFunction(Block{ReturnValue(CallFunction(40, {}))}), ScriptValue());
}

// Recorded on a big-endian stream, run from a script of a little-endian one.
TEST(ScriptHandlerTest, HandlerFromABigEndianStream) {
    ScriptFakes fakes;
    fakes.globals.Set(1, F(0));
    // The body mixes numbers, text, ids, a time and a nested list, so a value decoded in the
    // caller's order instead of the handler's would change the result.
    const Block body{
        Locals(1),
        Assign(Local(1), Sum(Float(1.5), Integer(-3))),
        CallMethod(300, Aid(5), {Local(1), Str("mm"), Ptok(0x1234), Seconds(0.25)}),
        Assign(Global(1), Value(ValueForm::List({ValueForm::Mid(0x0102)}))),
    };
    const Bytecode record(HandlerRecord(6, ValueForm::Float(2), body), kMM);
    DataReader record_reader = record.Reader();
    // The constructor reads the whole record, argument and body included, which is why nothing
    // remains in the stream afterwards.
    ScriptHandler handler(record_reader);
    ASSERT_FALSE(record_reader.HasError());
    EXPECT_EQ(record_reader.Stream().Remaining(), 0u);
    EXPECT_EQ(handler.EventId(), 6);
    EXPECT_EQ(handler.ArgumentValue(), F(2));
    EXPECT_EQ(handler.OrderCode(), OrderCode(kMM));
    EXPECT_EQ(handler.Bytecode().length, static_cast<int32_t>(Code(body).ByteSize()));

    // Actor 7 starts the big-endian handler in the middle of a little-endian run, so both orders
    // are in use at the same time.
    fakes.actors.Add(7).on_method = [&](uint16_t, ScriptValue&, uint16_t, const ScriptValue*) { handler.Run(nullptr); };
    fakes.actors.Add(5);
    RunFunction(Block{CallMethod(1, Aid(7), {})}, {}, kII);

    // The first call is the one to actor 7 that started the handler; the second is the handler's
    // own call to actor 5.
    ASSERT_EQ(fakes.actors.calls.size(), 2u);
    const test_support::MethodCall& call = fakes.actors.calls[1];
    EXPECT_EQ(call.actor_id, 5);
    EXPECT_EQ(call.method_id, 300);
    // The first argument is 1.5 + (-3) = -1.5, taken from the local the handler assigned.
    EXPECT_EQ(call.arguments, (std::vector<ScriptValue>{F(-1.5), S("mm"), ScriptValue::OfPtok(0x1234),
                                                        ScriptValue::OfTime(Time(0.25))}));
    Collection expected;
    expected.AppendCopy(ScriptValue::OfMid(0x0102));
    EXPECT_EQ(*fakes.globals.GlobalSlot(1), ScriptValue::OfCollection(expected));
}

TEST(ScriptHandlerTest, DamagedRecordsSetTheErrorFlag) {
    const Block body{Return()};
    // The first two records carry a false body length, the third has a one-letter text that claims
    // 40, and the last stops after 3 bytes.
    const Code cases[] = {
        HandlerRecord(6, ValueForm::None(), body, -2),
        HandlerRecord(6, ValueForm::None(), body, 500),
        HandlerRecord(6, ValueForm::StrWithLength("a", 40), body),
        Code::Truncate(HandlerRecord(6, ValueForm::None(), body), 3),
    };
    for (const Code& c : cases) {
        const Bytecode record(c, kII);
        DataReader reader = record.Reader();
        // Damage raises no exception here. It is reported through the reader, and the handler is
        // left with an empty body.
        ScriptHandler handler(reader);
        EXPECT_TRUE(reader.HasError()) << Hex(record.bytes);
        EXPECT_EQ(handler.Bytecode().length, 0);
    }
}

// A handler whose script makes an actor run the same handler at once.
TEST(ScriptHandlerTest, HandlerRunsStartedFromScriptsNest64Deep) {
    ScriptFakes fakes;
    fakes.globals.Set(1, F(0));
    const Bytecode record(HandlerRecord(1, ValueForm::None(),
                                        Block{Assign(Global(1), Sum(Global(1), Float(1))), CallMethod(1, Aid(5), {})}),
                          kII);
    DataReader reader = record.Reader();
    ScriptHandler handler(reader);
    // The callback holds the handler by reference, so the handler has to outlive the runs it
    // starts.
    fakes.actors.Add(5).on_method = [&](uint16_t, ScriptValue&, uint16_t, const ScriptValue*) { handler.Run(nullptr); };

    handler.Run(nullptr);
    // Each run adds 1 before it calls the actor. The top run starts outside any script and is not
    // counted as nested, so the total is 1 + 64 = 65 before a start is turned down.
    EXPECT_EQ(*fakes.globals.GlobalSlot(1), F(1 + ScriptHandler::kMaxNestedRuns)) << "the top run and 64 nested";
    EXPECT_EQ(ScriptHandler::NestedRuns(), 0);

    // Started from inside a script function, the first handler run is nested already.
    fakes.globals.Set(1, F(0));
    RunFunction(Block{CallMethod(1, Aid(5), {})});
    // Here the outer run is a function's, which adds nothing to global 1, and the handler runs
    // inside it stop at 64.
    EXPECT_EQ(*fakes.globals.GlobalSlot(1), F(ScriptHandler::kMaxNestedRuns));
}

TEST(ScriptHandlerTest, RunGoesToTheOwnerContext) {
    ScriptFakes fakes;
    std::vector<LoadedContext*> owners;
    fakes.functions.DefineNative(41, [&](LoadedContext* owner, ScriptValue&, uint16_t, const ScriptValue*) {
        owners.push_back(owner);
    });
    const Bytecode record(HandlerRecord(1, ValueForm::None(), Block{CallFunction(41, {})}), kII);
    DataReader reader = record.Reader();
    ScriptHandler handler(reader);
    LoadedContext actor_context(12);
    // The context given to Run is passed on unchanged to the native function the script calls.
    handler.Run(&actor_context);
    EXPECT_EQ(owners, (std::vector<LoadedContext*>{&actor_context}));
    EXPECT_EQ(ScriptInterpreter::FunctionNesting(), 0);
}

}  // namespace
}  // namespace vardo
