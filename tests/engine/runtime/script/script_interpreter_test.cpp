/*
 * Exercises the bytecode interpreter by building small scripts, running them in one or both byte
 * orders, and comparing the result with what they left in globals, actors and lists. Most scripts
 * go through RunFunction, which counts as a function run; tests that need an uncounted outer run
 * drive a ScriptInterpreter directly with RunBlock, as a handler does. Function nesting, runs in
 * progress and expression nesting are static counts shared by nested runs, so tests that strain
 * them check that they return to 0. Side effects are seen through a ScriptFakes object, which has
 * to exist before the script runs.
 */
#include "engine/runtime/script/script_interpreter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/runtime/script/collection.h"
#include "engine/runtime/core/exceptions.h"
#include "engine/runtime/script/script_handler.h"
#include "tests/support/bytecode_builder.h"
#include "tests/support/script_fakes.h"
#include "tests/support/temp_root.h"

namespace vardo {
namespace {

using namespace bytecode;
using test_support::Bytecode;
using test_support::RunFunction;
using test_support::ScriptFakes;

constexpr ByteOrder kII = ByteOrder::LittleEndian;
constexpr ByteOrder kMM = ByteOrder::BigEndian;
constexpr ByteOrder kBothOrders[] = {kII, kMM};

ScriptValue F(double x) { return ScriptValue::OfFloat(x); }
ScriptValue B(int32_t x) { return ScriptValue::OfBool(x); }
ScriptValue S(const char* text) {
    ScriptValue v;
    v.SetString(text);
    return v;
}
// Elements are appended in order, and a none is kept as an element and not dropped, which the
// literal test relies on.
ScriptValue ListValue(std::initializer_list<ScriptValue> elements) {
    Collection list;
    for (const ScriptValue& e : elements) list.AppendCopy(e);
    return ScriptValue::OfCollection(list);
}

const char* Name(ByteOrder order) { return order == kII ? "II" : "MM"; }

// A statement that adds 1 to global `index`.
Expr CountIn(int index) { return Assign(Global(index), Sum(Global(index), Float(1))); }

// Expressions nested `depth` deep: `depth - 1` minus signs around a literal.
Expr Nested(int depth) {
    // The literal is the first level, so the loop starts at 1: a depth of 3 gives two minus signs
    // around the 1.
    Expr e = Float(1);
    for (int i = 1; i < depth; ++i) e = Minus(e);
    return e;
}

// Each literal is returned straight from a script, so decoding is checked without an operator in
// between. The number in a label is the literal's code.
TEST(ScriptInterpreterTest, Literals) {
    struct Case {
        const char* label;
        Expr literal;
        ScriptValue expected;
    };
    // A bool literal turns a nonzero byte into 1, so 2 compares equal to true. Code 153 reads an
    // integer but yields a float, with the sign kept.
    const Case cases[] = {
        {"151 byte 2 is true", Bool(2), B(1)},
        {"151 byte 0", Bool(0), B(0)},
        {"152", Float(-2.5), F(-2.5)},
        {"153 bits of -1", Integer(-1), F(-1)},
        {"153", Integer(70000), F(70000)},
        {"154", Str("abc"), S("abc")},
        {"154 empty is present", Str(""), S("")},
        {"155", Ptok(300), ScriptValue::OfPtok(300)},
        {"156", Aid(65535), ScriptValue::OfActorId(65535)},
        {"157", Seconds(1.5), ScriptValue::OfTime(Time(1.5))},
        {"158", Value(ValueForm::List({ValueForm::Float(1), ValueForm::None()})), ListValue({F(1), ScriptValue()})},
        {"159", Fid(40), ScriptValue::OfFileId(40)},
        {"160", Mid(247), ScriptValue::OfMid(247)},
    };
    for (ByteOrder order : kBothOrders) {
        for (const Case& c : cases) {
            EXPECT_EQ(RunFunction(Block{ReturnValue(c.literal)}, {}, order), c.expected) << c.label << " " << Name(order);
        }
    }
    // An empty text has to stay distinct from no text, which HasText tells.
    const ScriptValue empty = RunFunction(Block{ReturnValue(Str(""))});
    EXPECT_TRUE(empty.GetString().HasText());
}

// Checks which variable references name something. Reading or assigning one that names nothing is
// no error: it gives none and the run goes on.
TEST(ScriptInterpreterTest, VariablesByScope) {
    ScriptFakes fakes;  // globals 1..9
    fakes.globals.Set(2, F(20));
    const std::vector<ScriptValue> arguments = {F(10), F(11), F(12)};
    struct Case {
        const char* label;
        Var variable;
        ScriptValue expected;  // after assigning 7 to it; none when it names nothing
    };
    // ArgumentAt adds the expression's value to its first number: 3 + (-1) is argument 2, while 1
    // + (-1) is 0 and names nothing. A first number of 0 is turned down even though 0 + 2 would be
    // in range. The 1e300 case needs a range check, as the value fits no integer. Assigning to
    // global 3 does not fill the empty slot.
    const Case cases[] = {
        {"local 2", Local(2), F(7)},
        {"local 3 beyond the two declared", Local(3), ScriptValue()},
        {"local 0", Local(0), ScriptValue()},
        {"argument 3", Argument(3), F(7)},
        {"argument 4 beyond the count", Argument(4), ScriptValue()},
        {"argument at -1 + 3", ArgumentAt(3, Float(-1)), F(7)},
        {"argument at 0.9 + 1 (truncated)", ArgumentAt(1, Float(0.9)), F(7)},
        {"argument at -1 + 1 is number 0", ArgumentAt(1, Float(-1)), ScriptValue()},
        {"argument at index 0", ArgumentAt(0, Float(2)), ScriptValue()},
        {"argument at 1e300", ArgumentAt(1, Float(1e300)), ScriptValue()},
        {"global 2", Global(2), F(7)},
        {"global 3, an empty slot", Global(3), ScriptValue()},
        {"global 10, beyond the table", Global(10), ScriptValue()},
        {"scope 5", Var(1, 5), ScriptValue()},
    };
    for (const Case& c : cases) {
        // An earlier case may have left 7 in global 2, which would hide an assignment that failed.
        fakes.globals.Set(2, F(20));
        // The assignment's node value is the value assigned, or none.
        const Block script{Locals(2), ReturnValue(Assign(c.variable, Float(7)))};
        EXPECT_EQ(RunFunction(script, arguments), c.expected) << c.label << " (assign)";
        // The first script looks at the value of the assignment itself; this one reads the
        // variable again, to show that the 7 was really stored or that nothing was.
        const Block read{Locals(2), Assign(c.variable, Float(7)), ReturnValue(c.variable)};
        EXPECT_EQ(RunFunction(read, arguments), c.expected) << c.label << " (read back)";
    }
    // One of the cases assigned 7 to argument 1, but that change stayed within its own run.
    EXPECT_EQ(RunFunction(Block{ReturnValue(Argument(1))}, arguments), F(10));
    // A local that is declared but not assigned holds none.
    EXPECT_EQ(RunFunction(Block{Locals(1), ReturnValue(Local(1))}).GetType(), ScriptValueType::kNone);
}

TEST(ScriptInterpreterTest, OperatorsMapOntoValueOperations) {
    struct Case {
        Expr expression;
        ScriptValue expected;
    };
    // The operands also cover mixed types: a time less a time stays a time, a time divided by a
    // time is a plain number (10 / 4 = 2.5), And with a float operand gives 0, and a text plus a
    // number gives none instead of an error.
    const Case cases[] = {
        {Or(Bool(1), Bool(0)), B(1)},
        {Xor(Bool(1), Bool(1)), B(0)},
        {And(Bool(1), Float(1)), B(0)},
        {Equal(Float(0), Bool(1)), B(1)},
        {NotEqual(Float(1), Float(2)), B(1)},
        {Less(Ptok(3), Ptok(5)), B(1)},
        {Greater(Ptok(5), Ptok(3)), B(0)},
        {LessEqual(Float(2), Float(2)), B(1)},
        {GreaterEqual(Float(1), Float(2)), B(0)},
        {Sum(Str("ab"), Str("c")), S("abc")},
        {Difference(Seconds(3), Seconds(1)), ScriptValue::OfTime(Time(2))},
        {Product(Float(3), Seconds(2)), ScriptValue::OfTime(Time(6))},
        {Quotient(Seconds(10), Seconds(4)), F(2.5)},
        {Remainder(Float(7), Float(4)), F(3)},
        {Minus(Float(2)), F(-2)},
        {Sum(Str("a"), Float(1)), ScriptValue()},
        {Nothing(), ScriptValue()},
    };
    for (ByteOrder order : kBothOrders) {
        for (const Case& c : cases) {
            EXPECT_EQ(RunFunction(Block{ReturnValue(c.expression)}, {}, order), c.expected)
                << Hex(c.expression.Encode(kII)) << " " << Name(order);
        }
    }
}

// 203, 219, 220, 225 and 226 lay out their operands each in its own way.
TEST(ScriptInterpreterTest, OperandLayoutsOfAssignAndCalls) {
    for (ByteOrder order : kBothOrders) {
        // New fakes for each byte order start the list of actor calls empty, so the sizes checked
        // below hold in both passes.
        ScriptFakes fakes;
        std::vector<ScriptValue> received;
        // The result is 100 times the argument count, so the returned number alone shows how many
        // arguments arrived: 200 for two.
        fakes.functions.DefineNative(40, [&](LoadedContext*, ScriptValue& result, uint16_t n, const ScriptValue* args) {
            received.assign(args, args + n);
            result = F(n * 100.0);
        });
        fakes.actors.Add(5).on_method = [](uint16_t, ScriptValue& result, uint16_t, const ScriptValue*) {
            result = S("answer");
        };

        // 203: the bare reference, then the value; the node's value is the value.
        EXPECT_EQ(RunFunction(Block{Locals(1), ReturnValue(Assign(Local(1), Float(4)))}, {}, order), F(4));

        // 219: function id, N, the arguments.
        EXPECT_EQ(RunFunction(Block{ReturnValue(CallFunction(40, {Float(1), Str("x")}))}, {}, order), F(200));
        // The order and types of the arguments are checked apart from the count, because operands
        // read in the wrong places could still give the right number.
        EXPECT_EQ(received, (std::vector<ScriptValue>{F(1), S("x")})) << Name(order);
        EXPECT_EQ(RunFunction(Block{ReturnValue(CallFunction(41, {Float(1)}))}, {}, order).GetType(),
                  ScriptValueType::kNone)
            << "an id that names no function gives none";

        // 225: N, the function expression, the arguments.
        EXPECT_EQ(RunFunction(Block{ReturnValue(CallComputedFunction(Fid(40), {Float(3)}))}, {}, order), F(100));
        // The function was found by the value of an expression, yet its arguments arrive just as
        // in a direct call.
        EXPECT_EQ(received, (std::vector<ScriptValue>{F(3)}));
        EXPECT_EQ(RunFunction(Block{ReturnValue(CallComputedFunction(Float(40), {}))}, {}, order).GetType(),
                  ScriptValueType::kNone)
            << "a function expression that is not a fid names function 0";

        // 220: method id, N, the target, the arguments.
        EXPECT_EQ(RunFunction(Block{ReturnValue(CallMethod(300, Aid(5), {Float(1), Float(2)}))}, {}, order),
                  S("answer"));
        ASSERT_EQ(fakes.actors.calls.size(), 1u);
        EXPECT_EQ(fakes.actors.calls[0].method_id, 300);
        EXPECT_EQ(fakes.actors.calls[0].arguments, (std::vector<ScriptValue>{F(1), F(2)}));

        // 226: N, the target, the method expression, the arguments.
        const Block computed{Locals(1), Assign(Local(1), Value(ValueForm::List({}))),
                             CallComputedMethod(Local(1), Mid(247), {Float(1), Float(2)}),
                             CallComputedMethod(Aid(5), Mid(301), {Str("y")}), ReturnValue(Local(1))};
        // Method 247 on a list held by a local appends both arguments and changes the local
        // itself.
        EXPECT_EQ(RunFunction(computed, {}, order), ListValue({F(1), F(2)})) << Name(order);
        // The method on the list involves no actor, so the two computed calls add just one entry.
        ASSERT_EQ(fakes.actors.calls.size(), 2u);
        EXPECT_EQ(fakes.actors.calls[1].method_id, 301);
        EXPECT_EQ(fakes.actors.calls[1].arguments, (std::vector<ScriptValue>{S("y")}));
    }
}

// A method's target decides where its effect goes: a variable is changed in place, a call's result
// is used as a temporary, and an actor id leads to the actor.
TEST(ScriptInterpreterTest, MethodTargets) {
    ScriptFakes fakes;
    fakes.actors.Add(5);
    fakes.functions.Define(40, Block{ReturnValue(Value(ValueForm::List({ValueForm::Float(1)})))});
    fakes.globals.Set(1, ListValue({}));

    // A method on a variable that holds a list changes the variable.
    EXPECT_EQ(RunFunction(Block{Locals(1), Assign(Local(1), Value(ValueForm::List({}))),
                                CallMethod(kListAppend, Local(1), {Float(1), Str("a")}), ReturnValue(Local(1))}),
              ListValue({F(1), S("a")}));
    RunFunction(Block{CallMethod(kListAppend, Global(1), {Float(9)})});
    // A list in a global is changed in place, just like one in a local.
    EXPECT_EQ(*fakes.globals.GlobalSlot(1), ListValue({F(9)}));

    // The value of a call as the target: the method works on a copy.
    EXPECT_EQ(RunFunction(Block{ReturnValue(CallMethod(kListCount, CallFunction(40, {}), {}))}), F(1));
    // A variable holding an actor id.
    RunFunction(Block{Locals(1), Assign(Local(1), Aid(5)), CallMethod(302, Local(1), {})});
    // The id is taken from the variable's value, so a variable can stand for an actor as well as
    // for a list.
    ASSERT_EQ(fakes.actors.calls.size(), 1u);
    EXPECT_EQ(fakes.actors.calls[0].method_id, 302);

    // Targets that call nothing: aid 0, an absent actor, a none target, a
    // variable that names nothing, a float.
    fakes.actors.Add(0);
    // Actor 0 exists in the fakes at this point, so a call on aid 0 is turned down for the id
    // itself and not because the actor is absent.
    fakes.actors.calls.clear();
    // The scripts built from these declare no locals, so local 3 names nothing, and global 4 is an
    // empty slot. In the last entry the target is fine and the float is the method expression.
    const Expr nothing_targets[] = {
        CallMethod(300, Aid(0), {}),
        CallMethod(300, Aid(6), {}),
        CallMethod(kListAppend, Nothing(), {Float(1)}),
        CallMethod(kListAppend, Local(3), {Float(1)}),
        CallMethod(kListAppend, Global(4), {Float(1)}),
        CallComputedMethod(Aid(5), Float(300), {}),  // not a mid: method 0
    };
    for (const Expr& call : nothing_targets) {
        // None is also what the call with method 0 gives, as actor 5 has no callback here, so the
        // result does not tell which call got through. The recorded calls do.
        EXPECT_EQ(RunFunction(Block{ReturnValue(call)}).GetType(), ScriptValueType::kNone) << Hex(call.Encode(kII));
    }
    ASSERT_EQ(fakes.actors.calls.size(), 1u) << "only the computed call with method 0 reached actor 5";
    EXPECT_EQ(fakes.actors.calls[0].method_id, 0);
}

// Scripts that the list's own method runs replace the variable holding the list,
// or the locals, while the method is in progress.
TEST(ScriptInterpreterTest, ListsOutliveTheirVariablesDuringMethods) {
    ScriptFakes fakes;
    fakes.globals.Set(1, ListValue({F(1), F(2), F(3)}));
    int calls = 0;
    // The first call already overwrites the variable that holds the list being walked, so the
    // method has to keep the list alive by itself.
    fakes.functions.DefineNative(40, [&](LoadedContext*, ScriptValue&, uint16_t, const ScriptValue*) {
        ++calls;
        *fakes.globals.GlobalSlot(1) = F(0);  // as an assignment in a script would
    });
    RunFunction(Block{CallMethod(kListCallForEach, Global(1), {Fid(40)})});
    EXPECT_EQ(calls, 3) << "the walk goes on over the list it started with";
    EXPECT_EQ(*fakes.globals.GlobalSlot(1), F(0));

    // This comparison function replaces the list with 0 while the sort is using it, then answers 1
    // whatever the elements are.
    fakes.functions.Define(41, Block{Assign(Global(1), Float(0)), ReturnValue(Float(1))});
    fakes.globals.Set(1, ListValue({F(3), F(1), F(2)}));
    RunFunction(Block{CallMethod(kListSort, Global(1), {Fid(41)})});
    // The sort does not write its list back over what the comparison assigned, so the 0 stays.
    EXPECT_EQ(*fakes.globals.GlobalSlot(1), F(0));

    // An argument replaces the locals, the target among them.
    EXPECT_EQ(RunFunction(Block{Locals(1), Assign(Local(1), Value(ValueForm::List({}))),
                                CallMethod(kListAppend, Local(1), {Locals(1)}), ReturnValue(Local(1))})
                  .GetType(),
              ScriptValueType::kNone);
}

TEST(ScriptInterpreterTest, IfAndIfElseByCondition) {
    ScriptFakes fakes;
    struct Case {
        const char* label;
        Expr condition;
        // Expected values of globals 1 and 2, which count the passes through the two blocks.
        int then_runs, else_runs;  // for if / else
        int if_runs;               // for the plain if
    };
    // A condition has three outcomes: bool 1 takes the then block, another bool takes the else
    // block, and a value that is no bool takes neither. A value literal keeps the 2, whereas the
    // plain bool literal would have made it 1.
    const Case cases[] = {
        {"bool 1", Bool(1), 1, 0, 1},
        {"bool 0", Bool(0), 0, 1, 0},
        {"bool 2 (not true)", Value(ValueForm::Bool(2)), 0, 1, 0},
        {"float 1 (not a bool)", Float(1), 0, 0, 0},
        {"none", Nothing(), 0, 0, 0},
    };
    for (ByteOrder order : kBothOrders) {
        for (const Case& c : cases) {
            // The counters start from 0 for each case, because CountIn adds to what is there.
            for (int i = 1; i <= 4; ++i) fakes.globals.Set(i, F(0));
            RunFunction(Block{IfElse(c.condition, Block{CountIn(1)}, Block{CountIn(2)}), CountIn(3),
                              If(c.condition, Block{CountIn(4)})},
                        {}, order);
            EXPECT_EQ(*fakes.globals.GlobalSlot(1), F(c.then_runs)) << c.label << " " << Name(order);
            EXPECT_EQ(*fakes.globals.GlobalSlot(2), F(c.else_runs)) << c.label;
            // Global 3 is counted right after the if / else, so a skip length used wrongly would
            // miss it or run into the wrong bytes. That matters most for a float or none, where
            // both blocks are skipped.
            EXPECT_EQ(*fakes.globals.GlobalSlot(3), F(1)) << c.label << ": goes on after the else block";
            EXPECT_EQ(*fakes.globals.GlobalSlot(4), F(c.if_runs)) << c.label;
        }
    }
}

// A loop that does not end by itself is cut off quietly: no exception, and the statements after it
// still run.
TEST(ScriptInterpreterTest, WhileRunsAtMost1001Passes) {
    ScriptFakes fakes;
    for (ByteOrder order : kBothOrders) {
        fakes.globals.Set(1, F(0));
        fakes.globals.Set(2, F(0));
        RunFunction(Block{While(Bool(1), Block{CountIn(1)}), CountIn(2)}, {}, order);
        // The condition stays true, so the count is the cap itself: 1001 passes, not 1000.
        EXPECT_EQ(*fakes.globals.GlobalSlot(1), F(1001)) << Name(order);
        EXPECT_EQ(*fakes.globals.GlobalSlot(2), F(1)) << "the run goes on after the loop";
    }

    // The loop counts from 0 and stops when 5 is no longer less than 5, after five passes and far
    // below the cap.
    const Var i = Local(1);
    EXPECT_EQ(RunFunction(Block{Locals(1), Assign(i, Float(0)), While(Less(i, Float(5)), Block{Assign(i, Sum(i, Float(1)))}),
                                ReturnValue(i)}),
              F(5));
    // A condition that is not a bool ends the loop at once.
    EXPECT_EQ(RunFunction(Block{Locals(1), Assign(i, Float(0)), While(Float(1), Block{Assign(i, Float(9))}),
                                ReturnValue(i)}),
              F(0));
}

TEST(ScriptInterpreterTest, ReturnEndsTheWholeRun) {
    ScriptFakes fakes;
    int conditions = 0;
    // A native function as the condition makes its evaluations countable, which a literal would
    // not.
    fakes.functions.DefineNative(40, [&](LoadedContext*, ScriptValue& result, uint16_t, const ScriptValue*) {
        ++conditions;
        result = B(1);
    });
    fakes.globals.Set(1, F(0));
    const ScriptValue result = RunFunction(Block{
        While(CallFunction(40, {}), Block{CountIn(1), If(Bool(1), Block{ReturnValue(Str("out")), CountIn(1)}), CountIn(1)}),
        CountIn(1),
    });
    EXPECT_EQ(result, S("out"));
    EXPECT_EQ(conditions, 1) << "the condition is not evaluated again";
    // Only the first CountIn in the loop body runs. The return inside the if also skips the rest
    // of the if, of the loop body and of the outer block.
    EXPECT_EQ(*fakes.globals.GlobalSlot(1), F(1));

    // A bare return gives none, and the return after it is not reached.
    EXPECT_EQ(RunFunction(Block{Return(), ReturnValue(Float(1))}).GetType(), ScriptValueType::kNone);
    // Nothing after a return is read, so what follows it need not even be bytecode.
    EXPECT_EQ(RunFunction(Block{ReturnValue(Float(2)), Expr(Code::Text("junk"))}.WithoutEndWord()), F(2));
}

// Function runs may nest 30 deep. A call beyond that gives none without an error, and handler runs
// do not use up the allowance.
TEST(ScriptInterpreterTest, ThirtyNestedFunctionRunsAndNoMore) {
    ScriptFakes fakes;
    fakes.actors.Add(5);
    fakes.globals.Set(1, F(0));            // runs of function 40
    fakes.globals.Set(2, S("untouched"));  // what function 41 gave at the deepest run
    fakes.globals.Set(3, F(0));            // runs of the handler
    // A function with a plain result: if it ran, global 2 would become 5, and if it were refused,
    // none.
    fakes.functions.Define(41, Block{ReturnValue(Float(5))});
    // A handler run from the deepest function still runs: handlers are not counted.
    const Bytecode handler_record(HandlerRecord(1, ValueForm::None(), Block{CountIn(3)}), kII);
    DataReader handler_reader = handler_record.Reader();
    ScriptHandler handler(handler_reader);
    fakes.actors.Add(5).on_method = [&](uint16_t, ScriptValue&, uint16_t, const ScriptValue*) { handler.Run(nullptr); };

    // Each run counts itself first, so global 1 equals the depth. At 30 it tries one more function
    // and a handler, then calls itself again, which is refused and ends the recursion.
    fakes.functions.Define(40, Block{
                                   CountIn(1),
                                   If(Equal(Global(1), Float(30)),
                                      Block{Assign(Global(2), CallFunction(41, {})), CallMethod(1, Aid(5), {})}),
                                   CallFunction(40, {}),
                               });
    // RunFunction's own run takes one of the 30 places. Global 1 stops at 29, the branch for 30 is
    // not taken, and globals 2 and 3 stay as they were for the second half.
    RunFunction(Block{CallFunction(40, {})});
    EXPECT_EQ(*fakes.globals.GlobalSlot(1), F(29)) << "the outer run and 29 runs of 40";
    EXPECT_EQ(ScriptInterpreter::FunctionNesting(), 0);

    fakes.globals.Set(1, F(0));
    const Bytecode top(Block{CallFunction(40, {})}, kII);
    DataReader reader = top.Reader();
    // Running the block directly leaves all 30 places to function 40, so its deepest run does
    // reach the branch for 30.
    ScriptInterpreter(reader, nullptr).RunBlock();  // a handler's run: not counted
    EXPECT_EQ(*fakes.globals.GlobalSlot(1), F(30));
    // None has replaced the text, which shows that the assignment was carried out and that the
    // refused call supplied its value.
    EXPECT_EQ(*fakes.globals.GlobalSlot(2), ScriptValue()) << "the 31st run gives none at once";
    // The handler did its work at a depth where function 41 could not start.
    EXPECT_EQ(*fakes.globals.GlobalSlot(3), F(1));
    EXPECT_EQ(ScriptInterpreter::FunctionNesting(), 0);
    EXPECT_EQ(ScriptInterpreter::RunsInProgress(), 0);
}

TEST(ScriptInterpreterTest, ExpressionNestingLimit) {
    // The return statement is one node and the expression 255, which makes exactly 256. The 254
    // minus signs cancel out, so the result is 1.
    EXPECT_EQ(RunFunction(Block{ReturnValue(Nested(255))}), F(1)) << "256 nodes deep with the statement";
    // One more node makes 257, and passing this limit is an exception, unlike the nesting of
    // function runs, which just gives none.
    EXPECT_THROW(RunFunction(Block{ReturnValue(Nested(256))}), EX_Script_BadScript);
    // Blocks inside ifs nest as well.
    Block deep{ReturnValue(Float(3))};
    // Each pass wraps the block in one more if, and 300 of them exceed the 256 allowed without a
    // deep expression.
    for (int i = 0; i < 300; ++i) deep = Block{If(Bool(1), deep)};
    EXPECT_THROW(RunFunction(deep), EX_Script_BadScript);
}

// Runs nest inside runs, each up to its own node limit; together they stay
// within a budget that bounds the stack: a run that would not have its whole
// limit within the budget does nothing.
TEST(ScriptInterpreterTest, NestedRunsShareOneNodeBudget) {
    ScriptFakes fakes;
    // The 252 nodes are the return, 250 minus signs and the call, hence the kPerRun - 2 in the
    // loops below. It stays under the limit of a single run, so what stops the chain is the total.
    constexpr int kPerRun = 252;  // each run below nests its next run 252 nodes deep
    // The highest number of nodes in progress at which a new run still has its whole own limit
    // left within the total.
    constexpr int kStartsBelow = ScriptInterpreter::kMaxTotalExpressionNesting - ScriptInterpreter::kMaxExpressionNesting;

    Expr deep_call = CallFunction(40, {});
    for (int i = 0; i < kPerRun - 2; ++i) deep_call = Minus(deep_call);
    // The run is counted before the deep call, so global 2 holds the number of runs that started,
    // the refused one left out.
    fakes.functions.Define(40, Block{CountIn(2), ReturnValue(deep_call)});
    fakes.globals.Set(2, F(0));
    // The outer run calls 40 two nodes deep; its m-th run starts with
    // 2 + 252 (m - 1) nodes in progress.
    EXPECT_EQ(RunFunction(Block{ReturnValue(CallFunction(40, {}))}).GetType(), ScriptValueType::kNone);
    // Run m starts if 2 + 252 (m - 1) is at most kStartsBelow. Solved for m and rounded down, that
    // gives this quotient plus 1. The result above is none because the refused call gives none and
    // a minus sign keeps it so.
    EXPECT_EQ(*fakes.globals.GlobalSlot(2), F((kStartsBelow - 2) / kPerRun + 1));

    // The same depth again, but now the next run is started through an actor's method, so handler
    // runs draw on the same total.
    Expr deep_method = CallMethod(1, Aid(5), {});
    for (int i = 0; i < kPerRun - 2; ++i) deep_method = Minus(deep_method);
    const Bytecode record(HandlerRecord(1, ValueForm::None(), Block{CountIn(1), ReturnValue(deep_method)}), kII);
    DataReader record_reader = record.Reader();
    ScriptHandler handler(record_reader);
    // Each level first runs a chain of function 40 down to the budget's end. Its nodes have to be
    // given back before the handler goes on, or the count of handler runs would come out lower.
    fakes.actors.Add(5).on_method = [&](uint16_t, ScriptValue&, uint16_t, const ScriptValue*) {
        RunFunction(Block{ReturnValue(CallFunction(40, {}))});
        handler.Run(nullptr);
    };
    fakes.globals.Set(1, F(0));
    handler.Run(nullptr);
    // The j-th nested handler run starts with 252 j nodes in progress.
    EXPECT_EQ(*fakes.globals.GlobalSlot(1), F(kStartsBelow / kPerRun + 1));
    // Refused starts must not leave nodes counted, as the total is shared by later runs.
    EXPECT_EQ(ScriptInterpreter::TotalExpressionNesting(), 0);
    EXPECT_EQ(ScriptHandler::NestedRuns(), 0);
}

// Malformed code has to end in EX_Script_BadScript and not in a wrong result, whichever part of a
// node is damaged.
TEST(ScriptInterpreterTest, MalformedBytecodeThrows) {
    // The value is a proper node kind and just the tag in front of it is wrong, so the error can
    // come from the tag check alone.
    const Expr word_with_wrong_tag(Code::Concat({Code::Tagged(4, Code::Uint16(kOperationNode)), Code::Word(kOpNothing)}));
    struct Case {
        const char* label;
        Code script;
    };
    // Codes 150 and 161 lie just outside the literals, 199 and 227 just outside the operations. In
    // the skip length cases the condition is chosen so that the block is passed over, since its
    // length is used only then. The target cases use nodes that are valid as expressions but not
    // as a method's target.
    const Case cases[] = {
        {"node kind 104", Block{Node(104, Code())}},
        {"node kind 100", Block{Node(100, Code())}},
        {"literal code 150", Block{Literal(150, Code())}},
        {"literal code 161", Block{Literal(161, Code::Word(0))}},
        {"operation code 199", Block{Operation(199, {})}},
        {"operation code 227", Block{Operation(227, {})}},
        {"target literal 152", Block{CallMethod(247, Float(1), {})}},
        {"target operation 213", Block{CallMethod(247, Sum(Float(1), Float(2)), {})}},
        {"target operation 203", Block{CallComputedMethod(Assign(Local(1), Aid(5)), Mid(1), {})}},
        {"target kind 104", Block{CallMethod(247, Node(104, Code()), {})}},
        {"skip length negative", Block{If(Bool(0), Block{Nothing()}.WithLength(-8)), Nothing()}},
        {"skip length past the end", Block{If(Bool(0), Block{Nothing()}.WithLengthOffBy(1000))}},
        {"else skip length negative", Block{IfElse(Bool(1), Block{}, Block{}.WithLength(-1))}},
        {"while body skip past the end", Block{While(Bool(0), Block{}.WithLengthOffBy(64))}},
        {"a word with the wrong tag", Block{word_with_wrong_tag}},
        {"a block without its end word", Block{Nothing()}.WithoutEndWord()},
        {"data cut inside a literal", Code::Truncate(Block{ReturnValue(Float(1))}, 30)},
        {"no block length", Code::Word(0)},
        {"a text longer than the data", Block{ReturnValue(StrWithLength("ab", 200))}},
        {"fewer arguments than the count", Block{Operation(kOpCallFunction, {Code::Word(40), Code::Word(3), Float(1)})}},
        {"argument count 65535", Block{Operation(kOpCallFunction, {Code::Word(40), Code::Word(0xFFFF)})}},
        {"a damaged value literal", Block{Value(ValueForm::StrWithLength("ab", 9))}},
        {"a scope-3 reference without its expression", Block{Var(1, kComputedArgumentScope)}},
    };
    ScriptFakes fakes;
    // The lengths and codes are read in both orders, so a check that holds in one order only would
    // be noticed.
    for (ByteOrder order : kBothOrders) {
        for (const Case& c : cases) {
            const Bytecode code(c.script, order);
            // A failed run leaves its reader somewhere in the middle, so each case gets a new one.
            DataReader reader = code.Reader();
            ScriptInterpreter interpreter(reader, nullptr);
            EXPECT_THROW(interpreter.Execute(0, nullptr), EX_Script_BadScript) << c.label << " " << Name(order);
            // The exception leaves Execute early, and the counts still have to be undone, or later
            // cases would start with fewer runs to spare.
            EXPECT_EQ(ScriptInterpreter::FunctionNesting(), 0) << c.label;
            EXPECT_EQ(ScriptInterpreter::RunsInProgress(), 0) << c.label;
        }
    }
}

// The exception starts in function 41 and passes through function 40, a handler, an actor's method
// and the outer run. Each of these has raised a count that must come down on the way out.
TEST(ScriptInterpreterTest, CountsAreRestoredWhenAnInnerRunThrows) {
    ScriptFakes fakes;
    // Operation code 227 does not exist, so this body throws as soon as it is run.
    fakes.functions.Define(41, Block{Operation(227, {})});
    fakes.functions.Define(40, Block{CallFunction(41, {})});
    fakes.actors.Add(5).on_method = [&](uint16_t, ScriptValue&, uint16_t, const ScriptValue*) {
        // The record is a local of the callback and outlives the handler made from it, even when
        // the run throws.
        const Bytecode record(HandlerRecord(1, ValueForm::None(), Block{CallFunction(40, {})}), kII);
        DataReader reader = record.Reader();
        ScriptHandler(reader).Run(nullptr);
    };
    EXPECT_THROW(RunFunction(Block{CallMethod(1, Aid(5), {})}), EX_Script_BadScript);
    EXPECT_EQ(ScriptInterpreter::FunctionNesting(), 0);
    EXPECT_EQ(ScriptInterpreter::RunsInProgress(), 0);
    EXPECT_EQ(ScriptHandler::NestedRuns(), 0);
}

// Bytecode is read wherever the reader stands, from memory or from a file,
// in both orders, and a run leaves the reader after what it read (here all
// but the block's end word, which the return leaves unread).
TEST(ScriptInterpreterTest, ReadsFromTheReadersPlaceInMemoryOrAFile) {
    ScriptFakes fakes;
    test_support::TempRoot root;
    const Block script{Locals(1), Assign(Local(1), Value(ValueForm::List({ValueForm::Str("a")}))),
                       CallMethod(kListAppend, Local(1), {Str("b")}), ReturnValue(CallMethod(kListCount, Local(1), {}))};
    for (ByteOrder order : kBothOrders) {
        SCOPED_TRACE(Name(order));
        // The leading bytes make a run that starts at the stream's beginning, instead of where the
        // reader stands, go wrong.
        std::vector<uint8_t> bytes = {0xEE, 0xEE, 0xEE};  // something before the block
        const std::vector<uint8_t> block = script.Encode(order);
        bytes.insert(bytes.end(), block.begin(), block.end());
        bytes.push_back(0xEE);  // and after it
        // The block starts at 3, and its closing word takes 4 bytes that are not read after a
        // return.
        const uint32_t after_the_return = static_cast<uint32_t>(3 + block.size() - 4);

        DataReader in_memory(bytes.data(), static_cast<uint32_t>(bytes.size()), OrderCode(order));
        in_memory.Stream().Seek(3);
        // The list starts with one text and gets a second one, so the count returned is 2.
        EXPECT_EQ(ScriptInterpreter(in_memory, nullptr).Execute(0, nullptr), F(2));
        EXPECT_EQ(in_memory.Stream().Position(), after_the_return);

        // The file below drive_c in the temporary root is the one opened as C:\script.bin. It is
        // written again for each order, so both readers see the same bytes.
        root.Write("drive_c/script.bin", std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        DataReader in_file(String("C:\\script.bin"), OrderCode(order));
        in_file.Stream().Seek(3);
        EXPECT_EQ(ScriptInterpreter(in_file, nullptr).Execute(0, nullptr), F(2));
        // The position is compared for the file as well, since reading from a file could otherwise
        // leave the reader ahead of what the run used.
        EXPECT_EQ(in_file.Stream().Position(), after_the_return);
    }
}

// A run that does not start (at the nesting limit) reads nothing: the reader
// stays where it stood, over memory as over a file.
TEST(ScriptInterpreterTest, ARunRefusedAtTheNestingLimitLeavesTheReaderInPlace) {
    ScriptFakes fakes;
    test_support::TempRoot root;
    // A start at 3 instead of 0 lets the test tell a reader that stayed in place from one that was
    // set back to the beginning.
    std::vector<uint8_t> bytes = {0xEE, 0xEE, 0xEE};  // something before the block
    const std::vector<uint8_t> block = Block{ReturnValue(Float(7))}.Encode(kII);
    bytes.insert(bytes.end(), block.begin(), block.end());
    root.Write("drive_c/script.bin", std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));

    std::vector<uint32_t> positions;
    fakes.functions.DefineNative(42, [&](LoadedContext*, ScriptValue&, uint16_t, const ScriptValue*) {
        // A native function does not count as a run itself, so at this point the 30 places are
        // taken by function 40 alone and the next interpreter run must be refused.
        EXPECT_EQ(ScriptInterpreter::FunctionNesting(), ScriptInterpreter::kMaxFunctionNesting);
        DataReader in_memory(bytes.data(), static_cast<uint32_t>(bytes.size()), OrderCode(kII));
        DataReader in_file(String("C:\\script.bin"), OrderCode(kII));
        for (DataReader* reader : {&in_memory, &in_file}) {
            reader->Stream().Seek(3);
            // The block would return 7 if it ran, so a none shows that the run was refused.
            EXPECT_EQ(ScriptInterpreter(*reader, nullptr).Execute(0, nullptr), ScriptValue());
            positions.push_back(reader->Stream().Position());
        }
    });
    fakes.globals.Set(1, F(0));
    // The two branches keep the runs from going on after the deepest one: function 40 calls either
    // itself or 42, so 42 is called once on the way down and not again on the way back.
    fakes.functions.Define(40, Block{CountIn(1), IfElse(Equal(Global(1), Float(30)), Block{CallFunction(42, {})},
                                                        Block{CallFunction(40, {})})});
    const Bytecode top(Block{CallFunction(40, {})}, kII);
    DataReader reader = top.Reader();
    // With RunFunction the outer run would take a place itself, global 1 would stop at 29, and
    // function 42 would not be called.
    ScriptInterpreter(reader, nullptr).RunBlock();  // a handler's run: not counted
    // One position for memory and one for the file. Two entries also confirm that function 42 ran
    // exactly once.
    EXPECT_EQ(positions, (std::vector<uint32_t>{3, 3}));
}

TEST(ScriptInterpreterTest, OwnerContextReachesFunctionsAndListMethods) {
    ScriptFakes fakes;
    LoadedContext owner(3);
    std::vector<LoadedContext*> owners;
    fakes.functions.DefineNative(40, [&](LoadedContext* o, ScriptValue&, uint16_t, const ScriptValue*) {
        owners.push_back(o);
    });
    // The owner has to arrive by two routes: the direct call, and the call that the list's method
    // makes for its single element.
    RunFunction(Block{Locals(1), Assign(Local(1), Value(ValueForm::List({ValueForm::Float(1)}))),
                      CallFunction(40, {}), CallMethod(kListCallForEach, Local(1), {Fid(40)})},
                {}, kII, &owner);
    // Two entries, one for each route, both holding the context given to RunFunction.
    EXPECT_EQ(owners, (std::vector<LoadedContext*>{&owner, &owner}));
}

}  // namespace
}  // namespace vardo
