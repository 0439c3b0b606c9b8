/*
 * Checks the script list by calling its methods through the numbered entry point, then comparing
 * both the list left behind and the value handed back. Small helpers build values and lists, and
 * one packs the arguments and makes the call. Methods that call out, such as walks, sends, sorts
 * and shuffles, are given no table or random source as an argument: a test sets these up in a
 * local object that must exist before the call. Several callbacks change the list under test while
 * the method is still running on it.
 */
#include "engine/runtime/script/collection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/bytecode_builder.h"
#include "tests/support/script_fakes.h"

namespace vardo {
namespace {

using test_support::ScriptFakes;

ScriptValue F(double x) { return ScriptValue::OfFloat(x); }
ScriptValue B(int32_t x) { return ScriptValue::OfBool(x); }
ScriptValue S(const char* text) {
    ScriptValue v;
    v.SetString(text);
    return v;
}

// Elements go in by copy and in order, so the same values can be reused to build several lists.
// The answer of AppendCopy is dropped here, which is fine for lists far below the size limit.
Collection ListOf(std::initializer_list<ScriptValue> elements) {
    Collection list;
    for (const ScriptValue& e : elements) list.AppendCopy(e);
    return list;
}

std::string Text(const Collection& list) { return ScriptValueDebugText(ScriptValue::OfCollection(list)); }

// Calls a method as the interpreter does: the arguments, then one spare none value.
ScriptValue Call(Collection& list, uint16_t method, std::vector<ScriptValue> arguments = {},
                 LoadedContext* owner = nullptr) {
    // Counted before the spare value is added, so the method is told only about the real
    // arguments. The data pointer is taken later, after the vector has stopped growing, because
    // growth can move its storage.
    const uint16_t count = static_cast<uint16_t>(arguments.size());
    arguments.emplace_back();
    ScriptValue result;
    list.HandleMethod(method, result, count, arguments.data(), owner);
    return result;
}

TEST(CollectionTest, MethodsWithoutCallsOut) {
    const ScriptValue a = S("a"), b = S("b"), c = S("c"), v = S("v"), none;
    struct Case {
        // Shown on failure, since the cases share one loop and the line number alone would not
        // tell them apart.
        const char* label;
        Collection before;
        uint16_t method;
        std::vector<ScriptValue> arguments;
        Collection after;
        ScriptValue result;
    };
    // Index rules differ between methods. Get refuses -0.5 outright, while remove truncates it to
    // 0 and takes the first element. Insert refuses an index equal to the count, yet accepts 0 on
    // an empty list. The 65536 case would remove element 0 if the index were cut to 16 bits before
    // the range check. Find compares types, so a bool 1 is not a float 1, but the default sort
    // places that same bool between -1 and 2.
    const Case cases[] = {
        {"append", ListOf({a}), kListAppend, {b, c}, ListOf({a, b, c}), none},
        {"count empty", ListOf({}), kListCount, {}, ListOf({}), F(0)},
        {"count", ListOf({a, b}), kListCount, {}, ListOf({a, b}), F(2)},
        {"take first", ListOf({a, b, c}), kListTakeFirst, {}, ListOf({b, c}), a},
        {"take first of empty", ListOf({}), kListTakeFirst, {}, ListOf({}), none},
        {"take last", ListOf({a, b, c}), kListTakeLast, {}, ListOf({a, b}), c},
        {"clear", ListOf({a, b}), kListClear, {}, ListOf({}), none},
        {"get 1.9", ListOf({a, b, c}), kListGet, {F(1.9)}, ListOf({a, b, c}), b},
        {"get at the count", ListOf({a, b, c}), kListGet, {F(3)}, ListOf({a, b, c}), none},
        {"get -0.5", ListOf({a, b, c}), kListGet, {F(-0.5)}, ListOf({a, b, c}), none},
        {"is empty", ListOf({}), kListIsEmpty, {}, ListOf({}), B(1)},
        {"is not empty", ListOf({a}), kListIsEmpty, {}, ListOf({a}), B(0)},
        {"find answers the last match", ListOf({F(1), F(2), F(1)}), kListFind, {F(1)}, ListOf({F(1), F(2), F(1)}),
         F(2)},
        {"find needs the same type", ListOf({B(1)}), kListFind, {F(1)}, ListOf({B(1)}), F(-1)},
        {"find in empty", ListOf({}), kListFind, {a}, ListOf({}), F(-1)},
        {"remove at -0.5", ListOf({a, b, c}), kListRemoveAt, {F(-0.5)}, ListOf({b, c}), a},
        {"remove at -1", ListOf({a, b, c}), kListRemoveAt, {F(-1)}, ListOf({a, b, c}), none},
        {"remove at the count", ListOf({a, b, c}), kListRemoveAt, {F(3)}, ListOf({a, b, c}), none},
        {"remove at 65536", ListOf({a, b, c}), kListRemoveAt, {F(65536)}, ListOf({a, b, c}), none},
        {"remove at 1e300", ListOf({a, b, c}), kListRemoveAt, {F(1e300)}, ListOf({a, b, c}), none},
        {"insert at 0 of empty", ListOf({}), kListInsertAt, {v, F(0)}, ListOf({v}), none},
        {"insert at 0", ListOf({a, b}), kListInsertAt, {v, F(0)}, ListOf({v, a, b}), none},
        {"insert at 1", ListOf({a, b}), kListInsertAt, {v, F(1)}, ListOf({a, v, b}), none},
        {"insert at the count", ListOf({a, b}), kListInsertAt, {v, F(2)}, ListOf({a, b}), none},
        {"set at 1", ListOf({a, b}), kListSetAt, {v, F(1)}, ListOf({a, v}), b},
        {"set at the count", ListOf({a, b}), kListSetAt, {v, F(2)}, ListOf({a, b}), none},
        {"prepend keeps the order", ListOf({a}), kListPrepend, {b, c}, ListOf({b, c, a}), none},
        {"sort", ListOf({F(3), F(1), F(2)}), kListSort, {}, ListOf({F(1), F(2), F(3)}), none},
        {"sort mixed types as floats", ListOf({F(2), B(1), F(-1)}), kListSort, {}, ListOf({F(-1), B(1), F(2)}),
         none},
        {"sort with two arguments", ListOf({F(3), F(1)}), kListSort, {F(1), F(2)}, ListOf({F(3), F(1)}), none},
        {"262 does nothing", ListOf({a}), 262, {b}, ListOf({a}), none},
        {"an unknown id does nothing", ListOf({a}), 300, {b}, ListOf({a}), none},
    };
    for (const Case& c : cases) {
        // The table is const and the method changes its list, so the call works on a copy.
        Collection list = c.before;
        const ScriptValue result = Call(list, c.method, c.arguments);
        EXPECT_EQ(list, c.after) << c.label << ": " << Text(list);
        // Checked for methods without an answer too: result starts as none and has to stay none.
        EXPECT_EQ(result, c.result) << c.label << ": " << ScriptValueDebugText(result);
    }
}

// Elements come and go across many slabs of the list's storage: removals
// from the middle, refills into the freed places, replacements, a copy kept
// while the original is cleared and refilled. Every value stays whole.
TEST(CollectionTest, ElementsStayWholeWhileTheListGrowsShrinksAndIsCopied) {
    Collection list;
    // A plain model of the list: each change below is made to both, and the model supplies the
    // expected values.
    std::vector<std::string> expected;
    for (int i = 0; i < 300; ++i) {
        list.AppendCopy(S(std::to_string(i).c_str()));
        expected.push_back(std::to_string(i));
    }
    // Removes indexes 290, 287 and so on down to 2, which is 97 elements and leaves 203. Going
    // downward means a removal never shifts the positions still to be visited.
    for (int i = 290; i >= 0; i -= 3) {
        EXPECT_EQ(Call(list, kListRemoveAt, {F(i)}), S(expected[static_cast<size_t>(i)].c_str()));
        expected.erase(expected.begin() + i);
    }
    for (int i = 0; i < 120; ++i) {
        const std::string text = "again " + std::to_string(i);
        // Insert needs an index below the count. The last one goes to 238 while the list holds 322
        // elements, so none of the 120 inserts is refused and the list ends with 323.
        Call(list, kListInsertAt, {S(text.c_str()), F(i * 2)});
        expected.insert(expected.begin() + i * 2, text);
    }
    // Set hands back the element it replaces, so the model may only be updated after this
    // comparison.
    EXPECT_EQ(Call(list, kListSetAt, {S("set"), F(5)}), S(expected[5].c_str()));
    expected[5] = "set";

    Collection copy;
    // Assigns to an existing list rather than constructing from it, so the assignment operator is
    // what gets tested.
    copy = list;
    Call(list, kListClear);
    // New floats go into the original after the clear. If the copy still shared storage with it,
    // some of the copied strings would now be gone or read as floats.
    for (int i = 0; i < 40; ++i) list.AppendCopy(F(i));
    ASSERT_EQ(copy.Count(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(copy.At(static_cast<int32_t>(i)), S(expected[i].c_str())) << i;
    ASSERT_EQ(list.Count(), 40);
    for (int i = 0; i < 40; ++i) EXPECT_EQ(list.At(i), F(i));
}

TEST(CollectionTest, AListHoldsAtMost65535Elements) {
    Collection list;
    // Filling with none values makes an unwanted float easy to spot in the checks below.
    for (int i = 0; i < Collection::kMaxCount; ++i) ASSERT_TRUE(list.AppendCopy(ScriptValue()));
    EXPECT_FALSE(list.AppendCopy(F(1)));
    // The three methods that add elements must respect the limit just as AppendCopy does. They
    // report nothing, so the proof is an unchanged count and a none value still at index 0, where
    // prepend and insert would have put the float.
    Call(list, kListAppend, {F(1)});
    Call(list, kListPrepend, {F(1)});
    Call(list, kListInsertAt, {F(1), F(0)});
    EXPECT_EQ(list.Count(), 65535);
    EXPECT_EQ(list.At(0).GetType(), ScriptValueType::kNone);
}

TEST(CollectionTest, CallForEachPassesElementExtrasAndOwner) {
    ScriptFakes fakes;
    LoadedContext owner(7);
    std::vector<std::vector<ScriptValue>> calls;
    std::vector<LoadedContext*> owners;
    fakes.functions.DefineNative(40, [&](LoadedContext* o, ScriptValue& result, uint16_t n, const ScriptValue* args) {
        // Copies the arguments out, so the checks after the walk do not depend on the argument
        // array still existing.
        calls.emplace_back(args, args + n);
        owners.push_back(o);
        EXPECT_EQ(args[n].GetType(), ScriptValueType::kNone) << "a spare none value follows the arguments";
        // A value is answered on purpose, to show that the walk does not pass it on as its own
        // result.
        result = F(99);
    });
    Collection list = ListOf({S("a"), S("b")});
    // The first argument names the function and the rest are extras. The function therefore sees
    // two arguments per call, the element and then 5.
    const ScriptValue result = Call(list, kListCallForEach, {ScriptValue::OfFileId(40), F(5)}, &owner);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0], (std::vector<ScriptValue>{S("a"), F(5)}));
    EXPECT_EQ(calls[1], (std::vector<ScriptValue>{S("b"), F(5)}));
    EXPECT_EQ(owners, (std::vector<LoadedContext*>{&owner, &owner}));
    EXPECT_EQ(result.GetType(), ScriptValueType::kNone) << "results are discarded";

    calls.clear();
    // No function at all, a number nobody defined, and a float in place of a function id: each
    // must end quietly without reaching function 40.
    Call(list, kListCallForEach, {});
    Call(list, kListCallForEach, {ScriptValue::OfFileId(41)});
    Call(list, kListCallForEach, {F(40)});  // not a fid: function 0
    EXPECT_TRUE(calls.empty());
}

// The called function changes the very list being walked.
TEST(CollectionTest, CallForEachFollowsChangesToTheList) {
    ScriptFakes fakes;
    Collection list = ListOf({F(1), F(2), F(3)});
    int calls = 0;
    fakes.functions.DefineNative(40, [&](LoadedContext*, ScriptValue&, uint16_t, const ScriptValue* args) {
        ++calls;
        EXPECT_EQ(args[0], F(1)) << "the element is a copy taken before the call";
        Call(list, kListClear);
        // Read again after the clear: the argument has to outlive the element it was copied from.
        EXPECT_EQ(args[0], F(1));
    });
    Call(list, kListCallForEach, {ScriptValue::OfFileId(40)});
    EXPECT_EQ(calls, 1);

    // The callbacks hold a reference to this variable, so it is refilled rather than replaced by a
    // second list.
    list = ListOf({F(1), F(2)});
    std::vector<double> seen;
    fakes.functions.Remove(40);
    fakes.functions.DefineNative(40, [&](LoadedContext*, ScriptValue&, uint16_t, const ScriptValue* args) {
        seen.push_back(args[0].GetFloat());
        // Appends on the first call only, since the walk also visits elements added on the way and
        // would otherwise never end. Seeing 3 shows that the count is read anew at each step.
        if (seen.size() == 1) Call(list, kListAppend, {F(3)});
    });
    Call(list, kListCallForEach, {ScriptValue::OfFileId(40)});
    EXPECT_EQ(seen, (std::vector<double>{1, 2, 3}));
}

TEST(CollectionTest, SendToActorsCallsEveryActorIdElement) {
    ScriptFakes fakes;
    fakes.actors.Add(5);
    fakes.actors.Add(6);
    // Only two of the four elements lead to a call. The float 6 is skipped although an actor has
    // that number, and actor 9 does not exist.
    Collection list = ListOf({ScriptValue::OfActorId(5), F(6), ScriptValue::OfActorId(9), ScriptValue::OfActorId(6)});
    Call(list, kListSendToActors, {ScriptValue::OfMid(300), F(1), F(2)});
    ASSERT_EQ(fakes.actors.calls.size(), 2u);
    EXPECT_EQ(fakes.actors.calls[0].actor_id, 5);
    EXPECT_EQ(fakes.actors.calls[1].actor_id, 6);
    EXPECT_EQ(fakes.actors.calls[1].method_id, 300);
    // The actor gets just the extras. Unlike the function walk, the element itself is not passed
    // along.
    EXPECT_EQ(fakes.actors.calls[1].arguments, (std::vector<ScriptValue>{F(1), F(2)}));

    fakes.actors.calls.clear();
    Call(list, kListSendToActors, {});
    EXPECT_TRUE(fakes.actors.calls.empty());

    // An actor that empties the list ends the walk.
    fakes.actors.Add(5).on_method = [&](uint16_t, ScriptValue&, uint16_t, const ScriptValue*) {
        // Actor 5 comes first and clears the list, so actor 6 is never reached and one call is
        // recorded.
        Call(list, kListClear);
    };
    Call(list, kListSendToActors, {ScriptValue::OfMid(300)});
    EXPECT_EQ(fakes.actors.calls.size(), 1u);
}

TEST(CollectionTest, SortByAScriptFunction) {
    using namespace bytecode;
    ScriptFakes fakes;
    // The comparison b - a sorts in descending order.
    fakes.functions.Define(40, Block{ReturnValue(Difference(Argument(2), Argument(1)))});
    Collection list = ListOf({F(3), F(1), F(2), F(5), F(4)});
    Call(list, kListSort, {ScriptValue::OfFileId(40)});
    EXPECT_EQ(list, ListOf({F(5), F(4), F(3), F(2), F(1)}));

    // A comparison that itself sorts another list.
    fakes.functions.DefineNative(41, [&](LoadedContext* owner, ScriptValue& result, uint16_t n, const ScriptValue* args) {
        // Already in descending order, so the nested sort must leave it as it is. The outer sort
        // is still running at this point, so the two may not share working state.
        Collection inner = ListOf({F(2), F(1)});
        Call(inner, kListSort, {ScriptValue::OfFileId(40)});
        EXPECT_EQ(inner, ListOf({F(2), F(1)}));
        // Passes on the outer arguments after the nested sort, which must not have disturbed them.
        fakes.functions.FindFunction(40)->Call(owner, result, n, args);
    });
    list = ListOf({F(1), F(3), F(2)});
    Call(list, kListSort, {ScriptValue::OfFileId(41)});
    EXPECT_EQ(list, ListOf({F(3), F(2), F(1)}));
}

TEST(CollectionTest, SortStaysSoundWhateverTheComparisonDoes) {
    ScriptFakes fakes;
    Collection list;
    for (int i = 0; i < 200; ++i) list.AppendCopy(F(i % 17));
    // A copy made before sorting, as the list itself is about to be reordered.
    const Collection original = list;

    // Answers at random: inconsistent, yet the sort ends and keeps every element.
    fakes.functions.DefineNative(40, [&](LoadedContext*, ScriptValue& result, uint16_t, const ScriptValue*) {
        // Gives -1, 0 or 1. The cast to double comes before the subtraction, because 0 - 1 in
        // unsigned arithmetic would wrap to a huge number.
        result = F(static_cast<double>(fakes.random.Next() % 3) - 1.0);
    });
    Call(list, kListSort, {ScriptValue::OfFileId(40)});
    std::vector<double> before, after;
    for (int i = 0; i < original.Count(); ++i) before.push_back(original.At(i).GetFloat());
    for (int i = 0; i < list.Count(); ++i) after.push_back(list.At(i).GetFloat());
    // The order is unpredictable here, so both sides are sorted first. Equal results then mean
    // that no element was lost or doubled.
    std::sort(before.begin(), before.end());
    std::sort(after.begin(), after.end());
    EXPECT_EQ(before, after);

    // Empties the list while it is being sorted: the sorted elements replace it.
    fakes.functions.Remove(40);
    fakes.functions.DefineNative(40, [&](LoadedContext*, ScriptValue& result, uint16_t, const ScriptValue* args) {
        Call(list, kListClear);
        // Reads the arguments after the list was cleared, so they have to be copies independent of
        // it.
        result = F(args[0].GetFloat() - args[1].GetFloat());
    });
    list = ListOf({F(3), F(1), F(2)});
    Call(list, kListSort, {ScriptValue::OfFileId(40)});
    EXPECT_EQ(list, ListOf({F(1), F(2), F(3)}));
}

// The comparison's answer counts as truncated toward zero: (a - b) * 0.5
// calls neighbours equal, exactly as the truncated answers do.
TEST(CollectionTest, SortTruncatesTheComparisonsAnswer) {
    ScriptFakes fakes;
    fakes.functions.DefineNative(40, [](LoadedContext*, ScriptValue& result, uint16_t, const ScriptValue* args) {
        result = F((args[0].GetFloat() - args[1].GetFloat()) * 0.5);
    });
    fakes.functions.DefineNative(41, [](LoadedContext*, ScriptValue& result, uint16_t, const ScriptValue* args) {
        result = F(std::trunc((args[0].GetFloat() - args[1].GetFloat()) * 0.5));
    });
    Collection halves, truncated;
    // With halves cut off, 1 equals 2 and 2 equals 3, yet 3 - 1 gives 1 and sorts after. Such an
    // answer is no consistent order, so the result depends on which pairs get compared. The test
    // therefore compares two runs on the same input instead of expecting a sorted list.
    for (const int value : {5, 2, 9, 4, 1, 8, 3, 6, 0, 7, 4, 5, 1, 3}) {
        halves.AppendCopy(F(value));
        truncated.AppendCopy(F(value));
    }
    Call(halves, kListSort, {ScriptValue::OfFileId(40)});
    Call(truncated, kListSort, {ScriptValue::OfFileId(41)});
    EXPECT_EQ(Text(halves), Text(truncated));
}

// A random source answering one number all the time.
class FixedRandom : public RandomSource {
public:
    explicit FixedRandom(uint32_t r) : r_(r) {}
    // With r constant, a pick depends only on how many elements are left.
    uint32_t Next() override { return r_; }
    uint32_t Largest() const override { return 714024; }

private:
    uint32_t r_;
};

TEST(CollectionTest, ShuffleKeepsTheElements) {
    ScriptFakes fakes;
    Collection list;
    for (int i = 0; i < 50; ++i) list.AppendCopy(F(i));
    Call(list, kListShuffle);
    ASSERT_EQ(list.Count(), 50);
    std::vector<double> values;
    for (int i = 0; i < list.Count(); ++i) values.push_back(list.At(i).GetFloat());
    // Guards against a shuffle that does nothing, which would pass the checks below.
    EXPECT_FALSE(std::is_sorted(values.begin(), values.end()));
    std::sort(values.begin(), values.end());
    for (int i = 0; i < 50; ++i) EXPECT_EQ(values[i], i);

    Collection empty;
    Call(empty, kListShuffle);
    EXPECT_TRUE(empty.IsEmpty());
}

// With r at its largest every pick is the last element, so the list comes out
// reversed; count times r passes 32 bits for long lists.
TEST(CollectionTest, ShuffleIndexIsComputedIn64Bits) {
    FixedRandom largest(714024);
    ScopedScriptServices bound(ScriptServices{nullptr, nullptr, nullptr, nullptr, &largest});
    Collection list;
    // 7000 * 714024 is 4998168000, above the 32-bit limit of 4294967295; 6015 is the largest count
    // whose product still fits. The quotient here is 7000, one past the end, so the pick must also
    // be held to index 6999.
    for (int i = 0; i < 7000; ++i) list.AppendCopy(F(i));
    Call(list, kListShuffle);
    for (int i = 0; i < 7000; ++i) ASSERT_EQ(list.At(i).GetFloat(), 6999 - i) << "at " << i;

    FixedRandom zero(0);
    ScopedScriptServices bound_zero(ScriptServices{nullptr, nullptr, nullptr, nullptr, &zero});
    Collection small = ListOf({F(1), F(2), F(3)});
    Call(small, kListShuffle);
    // Index 0 is picked each time. The order survives only if the remaining elements keep theirs:
    // moving the last one into the gap would give 1, 3, 2.
    EXPECT_EQ(small, ListOf({F(1), F(2), F(3)}));
}

// Each pick is element floor(count * r / m) of what is left: with r = m / 2,
// [0, 1, 2, 3] gives 2 (of 4), 1 (of 3), 3 (of 2), then 0.
TEST(CollectionTest, ShufflePicksCountTimesROverM) {
    // Half of 714024, so the indexes are 2, then floor(1.5) = 1, then 1, then floor(0.5) = 0.
    FixedRandom half(357012);
    ScopedScriptServices bound(ScriptServices{nullptr, nullptr, nullptr, nullptr, &half});
    Collection list = ListOf({F(0), F(1), F(2), F(3)});
    Call(list, kListShuffle);
    EXPECT_EQ(list, ListOf({F(2), F(1), F(3), F(0)}));
}

TEST(CollectionTest, CopyAndAssignAreDeep) {
    Collection inner = ListOf({F(1)});
    Collection outer = ListOf({ScriptValue::OfCollection(inner)});
    Collection copy = outer;
    // Changes the nested list inside the copy; the original's nested list must keep its single
    // element.
    copy.At(0).MutableCollection()->AppendCopy(F(2));
    EXPECT_EQ(outer.At(0).GetCollection().Count(), 1);
    EXPECT_NE(copy, outer);
    // Assigning a list from inside itself.
    outer = outer.At(0).GetCollection();
    EXPECT_EQ(outer, ListOf({F(1)}));
}

}  // namespace
}  // namespace vardo
