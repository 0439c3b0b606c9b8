/*
 * Checks the table of numbered script functions and the built-in functions it holds once it has a
 * size. A test calls a function by id with a list of script values, then compares the value that
 * comes back or looks at what a fake display, stage, volume or language source was told. The fakes
 * are installed as the built-in services for the life of the fixture, and some tests nest an empty
 * set to see the behaviour without them. Time is a manual clock that moves when a test or the fake
 * stage advances it. Random draws follow the shared generator, so those tests seed it before they
 * compare results.
 */
#include "engine/runtime/title/function_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "engine/runtime/title/builtin_functions.h"
#include "engine/runtime/title/builtin_services.h"
#include "engine/runtime/events/clock.h"
#include "engine/runtime/script/collection.h"
#include "engine/runtime/title/engine_script_services.h"
#include "engine/runtime/core/random_generator.h"
#include "engine/runtime/title/title_dictionary.h"
#include "platform/clock.h"
#include "tests/support/bytecode_builder.h"
#include "tests/support/field_writer.h"
#include "tests/support/script_fakes.h"
#include "tests/support/title_records.h"

namespace vardo {
namespace {

namespace bc = bytecode;
using test_support::RunFunction;

ScriptValue F(double x) { return ScriptValue::OfFloat(x); }
ScriptValue B(int32_t x) { return ScriptValue::OfBool(x); }
ScriptValue T(double s) { return ScriptValue::OfTime(Time(s)); }
ScriptValue S(const char* text) { return ScriptValue::OfString(text); }
// Keeps the order given, which the gamma tests use as red, green, blue. They also pass lists that
// are too short or too long.
ScriptValue ListOf(std::initializer_list<ScriptValue> values) {
    Collection list;
    for (const ScriptValue& v : values) list.AppendCopy(v);
    return ScriptValue::OfCollection(list);
}

// Keeps immediate and queued calls in separate lists, so a test can tell function 12 from function
// 13 by where the arguments land.
class FakeDisplay : public DisplayControl {
public:
    void CallMethod(uint16_t count, const ScriptValue* values) override { calls.emplace_back(values, values + count); }
    void QueueMethodCall(uint16_t count, const ScriptValue* values) override {
        queued.emplace_back(values, values + count);
    }
    void SetGamma(double r, double g, double b) override {
        // The raw arguments are recorded before zeros are filtered out. After (2, 0, 0) this list
        // holds exactly that, while gamma reads 2, 1, 1.
        set_calls.push_back({r, g, b});
        const double given[3] = {r, g, b};
        for (int i = 0; i < 3; ++i) {
            // A zero leaves its channel as it was, so one colour can be changed alone.
            if (given[i] != 0.0) gamma[i] = given[i];
        }
    }
    void GetGamma(double& r, double& g, double& b) const override {
        r = gamma[0];
        g = gamma[1];
        b = gamma[2];
    }
    void DefaultGamma(double& r, double& g, double& b) const override { r = g = b = 1.0; }

    std::vector<std::vector<ScriptValue>> calls, queued;
    std::vector<std::vector<double>> set_calls;
    double gamma[3] = {1.0, 1.0, 1.0};
};

// Each whole-stage redraw takes 10 ms of the manual clock.
class FakeStage : public StageRedraw {
public:
    explicit FakeStage(platform::ManualClock& clock) : clock_(clock) {}
    void RedrawAll() override {
        ++redraws;
        // The benchmark measures time by this clock, so its result is exact: three redraws give
        // 0.03 seconds.
        clock_.AdvanceMicroseconds(10'000);
    }
    int redraws = 0;

private:
    // Held by reference, so the clock has to outlive the stage.
    platform::ManualClock& clock_;
};

// Zero means success and anything else failure. A refused change returns before the words are
// written, so the old volume stays.
class FakeVolume : public WaveVolume {
public:
    int SetVolume(uint16_t volume) override {
        if (refuse) return 1;
        left = right = volume;
        return 0;
    }
    int SetVolumeLeftRight(uint16_t l, uint16_t r) override {
        if (refuse) return 1;
        left = l;
        right = r;
        return 0;
    }
    int GetVolumeLeft(uint16_t& volume) const override {
        // The word is filled in even when the read is reported as failed, so a caller that ignored
        // the return code would be caught using it.
        volume = left;
        return unreadable ? 1 : 0;
    }
    int GetVolumeRight(uint16_t& volume) const override {
        volume = right;
        return unreadable ? 1 : 0;
    }
    // The two sides start out different and away from both ends of the range, so an unwanted write
    // shows up.
    uint16_t left = 0x8000, right = 0x4000;
    bool refuse = false, unreadable = false;
};

class FakeLanguage : public LanguageNameSource {
public:
    String LanguageName() const override { return "French"; }
};

// The order of the members matters. The clock comes before the stage that refers to it, and the
// four fakes come before the services that hold their addresses. Destruction runs the other way,
// so nothing is left pointing at a dead fake.
class BuiltinTest : public ::testing::Test {
protected:
    BuiltinTest() { table.SetSize(100); }

    // Calls the function of the id with the arguments (and the spare none
    // value after them); the result starts as none.
    ScriptValue Call(uint16_t id, std::vector<ScriptValue> arguments = {}) {
        // Counted before the spare value is added, so the function is told only of the real
        // arguments. With none, the count is 0 and the pointer still leads to one value.
        const uint16_t count = static_cast<uint16_t>(arguments.size());
        arguments.emplace_back();
        ScriptValue result;
        table.Call(id, nullptr, result, count, arguments.data());
        return result;
    }

    // Every value `draws` calls give.
    std::set<double> Draws(uint16_t id, const std::vector<ScriptValue>& arguments, int draws = 400) {
        // A set drops repeats, so comparing it with the expected numbers checks two things at
        // once: each one turns up, and nothing else does. The callers seed the generator first,
        // which makes the outcome the same on each run.
        std::set<double> seen;
        for (int i = 0; i < draws; ++i) {
            const ScriptValue v = Call(id, arguments);
            seen.insert(v.GetType() == ScriptValueType::kBool ? v.GetBool() : v.GetFloat());
        }
        return seen;
    }

    // Predicts the generator's next number from a second generator with the same seed. The shared
    // one must not move here, or the call under test would get a different draw.
    static uint32_t NextOfSeed(uint32_t seed) {
        test_support::SeededRandom copy(seed);
        return copy.Next();
    }

    platform::ManualClock manual{5'000'000};
    platform::ScopedClock scope{manual};
    FakeDisplay display;
    FakeStage stage{manual};
    FakeVolume volume;
    FakeLanguage language;
    ScopedBuiltinServices services{BuiltinServices{&display, &stage, &volume, &language}};
    FunctionTable table;
};

// ---- The table ----

TEST_F(BuiltinTest, BuiltinsBelowTheSizeAreRegisteredAndTheOthersLeftOut) {
    FunctionTable small;
    small.SetSize(30);
    // The size is an exclusive bound: id 28 is found in a table of 30, id 35 is not.
    for (const uint16_t id : kBuiltinRegistrationOrder) EXPECT_EQ(small.FindFunction(id) != nullptr, id < 30) << id;
    // These ids lie below the size but have no built-in, so a title may claim them. Id 0 is below
    // the size too and still is not free, and 30 is the first id outside.
    for (const uint16_t id : {21, 22, 29}) EXPECT_TRUE(small.IsFreeSlot(id)) << id;
    EXPECT_FALSE(small.IsFreeSlot(0));
    EXPECT_FALSE(small.IsFreeSlot(30));
    // Starts as 7 instead of none, so that any write to the result would show.
    ScriptValue result = F(7);
    small.Call(35, nullptr, result, 0, nullptr);
    small.Call(31, nullptr, result, 0, nullptr);
    small.Call(0, nullptr, result, 0, nullptr);
    EXPECT_EQ(result, F(7)) << "calls of ids without a function do nothing";

    FunctionTable empty;
    empty.SetSize(0);
    EXPECT_EQ(empty.FindFunction(10), nullptr);
}

TEST_F(BuiltinTest, EveryBuiltinIsRegisteredAndOnlyScriptFunctionsLeaveWithTheirContext) {
    for (const uint16_t id : kBuiltinRegistrationOrder) EXPECT_NE(table.FindFunction(id), nullptr) << id;
    EXPECT_EQ(Call(32), F(0)) << "the maze compass index without its arguments";
    EXPECT_EQ(Call(33).GetType(), ScriptValueType::kNone);

    // A native function stored through the declaration side is a built-in
    // too; a script function of context 0 is not.
    table.Store(36, std::make_unique<NativeFunction>(36, [](ScriptValue& r, uint16_t, const ScriptValue*) { r = F(36); }));
    test_support::Bytecode body(bc::Code::LengthPrefixed(bc::Block{bc::ReturnValue(bc::Float(37))}), ByteOrder::LittleEndian);
    DataReader reader = body.Reader();
    table.Store(37, std::make_unique<BytecodeFunction>(0, 37, reader));
    // Context 0 is the telling case. The script function 37 carries it and goes, while the native
    // 36 and the built-in 10 must not be mistaken for functions of that context.
    table.RemoveContextFunctions(0);
    EXPECT_EQ(Call(36), F(36));
    EXPECT_EQ(table.FindFunction(37), nullptr);
    EXPECT_NE(table.FindFunction(10), nullptr);
}

TEST_F(BuiltinTest, TheLargestHeaderSizeDoesNotWrapToAnEmptyTable) {
    TitleDictionary dictionary;
    // The table is not passed to the dictionary, yet the size in the header reaches it. It has to
    // exist before the header is delivered.
    FunctionTable functions;
    FieldWriter header(ByteOrder::LittleEndian);
    BeginTitleHeader(header);
    WriteTitleRecord(header, "", 3, 7, 0);
    // The -1 is read as 65535 and the size comes out one higher, at 65536. Kept in 16 bits that
    // would be 0, an empty table.
    WriteFunctionTableSize(header, -1);  // 65535 ids
    EndRecords(header);
    std::vector<uint8_t> bytes = header.Bytes();
    dictionary.ChunkComplete(bytes.data(), static_cast<uint32_t>(bytes.size()), ChunkInfo{0x4949, 0, 0});
    EXPECT_EQ(functions.Size(), 65536u);
    EXPECT_NE(functions.FindFunction(10), nullptr);
    EXPECT_TRUE(functions.IsFreeSlot(65535));
}

TEST_F(BuiltinTest, ScriptsCallBuiltinsAndTitleFunctionsByNumber) {
    // Declared first and so destroyed last, after the dictionary and the table that are bound
    // below.
    ScopedScriptServices restore{ScriptServices{}};
    TitleDictionary dictionary;
    FunctionTable functions;
    BindEngineScriptServices(functions, dictionary);
    FieldWriter header(ByteOrder::BigEndian);
    BeginTitleHeader(header);
    WriteTitleRecord(header, "", 3, 7, 0);
    WriteFunctionTableSize(header, 40);
    EndRecords(header);
    FieldWriter list(ByteOrder::BigEndian);
    BeginDeclarationList(list);
    // Function 21 adds the square root of 16 to its argument, so 1 gives 5 and 2 gives 6. It shows
    // a title function calling a built-in by number.
    WriteFunctionDeclaration(list, 5, 21,
                             bc::Block{bc::ReturnValue(bc::Sum(bc::Argument(1), bc::CallFunction(15, {bc::Float(16)})))});
    EndRecords(list);
    // The header goes first because the table needs its size before function 21 can be stored.
    for (const FieldWriter* body : {&header, &list}) {
        std::vector<uint8_t> bytes = body->Bytes();
        dictionary.ChunkComplete(bytes.data(), static_cast<uint32_t>(bytes.size()), ChunkInfo{0x4D4D, 0, 0});
    }
    using namespace bc;
    EXPECT_EQ(RunFunction(Block{ReturnValue(CallFunction(15, {Float(9)}))}), F(3));
    EXPECT_EQ(RunFunction(Block{ReturnValue(CallFunction(21, {Float(1)}))}), F(5));
    // Here the id is a value worked out while the script runs, not a number fixed in the call.
    EXPECT_EQ(RunFunction(Block{ReturnValue(CallComputedFunction(Fid(21), {Float(2)}))}), F(6));
    // Context 5 was neither declared nor loaded in this test. Unloading it still removes the
    // functions that carry its number, and calling 21 then gives none.
    dictionary.UnloadContext(5);
    EXPECT_EQ(RunFunction(Block{ReturnValue(CallFunction(21, {Float(1)}))}).GetType(), ScriptValueType::kNone);
}

// ---- Random numbers ----

TEST_F(BuiltinTest, RandomValueCoversTheWholeRangeOfItsType) {
    RandomGenerator::Seed(12345);
    EXPECT_EQ(Draws(10, {F(1), F(3)}), (std::set<double>{1, 2, 3}));
    EXPECT_EQ(Draws(10, {F(3.7), F(1.2)}), (std::set<double>{1, 2, 3})) << "truncated, either order";
    // Truncation goes toward zero, so -2.9 becomes -2. Rounding down would let -3 appear.
    EXPECT_EQ(Draws(10, {F(-2.9), F(-1)}), (std::set<double>{-2, -1}));
    EXPECT_EQ(Draws(10, {B(0), B(1)}), (std::set<double>{0, 1}));
    EXPECT_EQ(Draws(10, {B(1), B(1)}), (std::set<double>{1}));
    EXPECT_EQ(Call(10, {B(0), B(1)}).GetType(), ScriptValueType::kBool);

    bool fractional = false;
    for (int i = 0; i < 50; ++i) {
        // The larger bound comes first on purpose; the result must still lie from 1.5 to 2.5.
        const ScriptValue v = Call(10, {T(2.5), T(1.5)});
        ASSERT_EQ(v.GetType(), ScriptValueType::kTime);
        EXPECT_GE(v.GetTime().seconds, 1.5);
        EXPECT_LE(v.GetTime().seconds, 2.5);
        fractional = fractional || v.GetTime().seconds != std::floor(v.GetTime().seconds);
    }
    EXPECT_TRUE(fractional) << "times are not truncated";

    // Anything but two arguments gives none, and so do two strings or two ptoks.
    for (const auto& arguments : std::vector<std::vector<ScriptValue>>{
             {}, {F(1)}, {F(1), F(2), F(3)}, {S("a"), S("b")}, {ScriptValue::OfPtok(1), ScriptValue::OfPtok(2)}}) {
        EXPECT_EQ(Call(10, arguments).GetType(), ScriptValueType::kNone) << arguments.size();
    }
}

TEST_F(BuiltinTest, RandomValueFollowsTheGenerator) {
    const double m = RandomGenerator::Largest();
    for (const uint32_t seed : {0u, 1u, 714000u}) {
        RandomGenerator::Seed(seed);
        const double r = NextOfSeed(seed);
        // The upper bound is widened by 0.99 before rounding down. For 1 to 3 the sum runs from 1
        // to 3.99, which gives 3 about as large a share as 1 and 2. Without it, 3 would come up
        // only for the very largest draw.
        EXPECT_EQ(Call(10, {F(1), F(3)}), F(std::floor(1 + (3 + 0.99 - 1) * r / m))) << seed;
        // The call above used up a draw, so the generator is seeded again. Times are scaled over
        // the plain span, without the 0.99.
        RandomGenerator::Seed(seed);
        EXPECT_EQ(Call(10, {T(0), T(10)}), T(10 * r / m)) << seed;
    }
}

TEST_F(BuiltinTest, RandomExcludingLeavesOutTheFurtherArguments) {
    RandomGenerator::Seed(777);
    // The first two arguments are the bounds and the rest are left out: 1 to 5 without 2 and 4.
    EXPECT_EQ(Draws(16, {F(1), F(5), F(2), F(4)}), (std::set<double>{1, 3, 5}));
    EXPECT_EQ(Draws(16, {F(1), F(3), F(2.5)}), (std::set<double>{1, 2, 3})) << "2.5 is no candidate";
    // The bounds may come in either order and are truncated, 5.9 to 5. Naming 3 twice removes it
    // once.
    EXPECT_EQ(Draws(16, {F(5.9), F(1), F(3), F(3)}), (std::set<double>{1, 2, 4, 5}));
    // Leaving out 7, which is outside the range, must not cost a candidate.
    EXPECT_EQ(Draws(16, {F(-1), F(1), F(7)}), (std::set<double>{-1, 0, 1}));
    for (const auto& arguments : std::vector<std::vector<ScriptValue>>{
             {F(1), F(2), F(1), F(2)},  // everything left out
             {F(1)},
             {F(1), F(3), S("2")},
             {F(1), B(1)},
             {F(std::numeric_limits<double>::infinity()), F(1)},
             {F(std::nan("")), F(1)}}) {
        EXPECT_EQ(Call(16, arguments).GetType(), ScriptValueType::kNone);
    }

    // Chosen by number among the candidates in order.
    const double m = RandomGenerator::Largest();
    for (const uint32_t seed : {0u, 5u, 99999u, 714024u}) {
        RandomGenerator::Seed(seed);
        const std::vector<double> candidates = {1, 3, 5};
        const double r = NextOfSeed(seed);
        // A draw equal to the largest value would give index 3, one past the end, so it is held at
        // 2.
        const size_t index = std::min<size_t>(static_cast<size_t>(std::floor(3 * r / m)), 2);
        EXPECT_EQ(Call(16, {F(5), F(1), F(2), F(4)}), F(candidates[index])) << seed;
    }
}

TEST_F(BuiltinTest, RandomExcludingCountsAHugeRangeInsteadOfListingIt) {
    RandomGenerator::Seed(4242);
    for (int i = 0; i < 200; ++i) {
        // The range holds 4,000,000,001 whole numbers, too many to put in a list and more than a
        // signed 32-bit count can hold.
        const double v = Call(16, {F(-2e9), F(2e9), F(0), F(1)}).GetFloat();
        EXPECT_GE(v, -2e9);
        EXPECT_LE(v, 2e9);
        EXPECT_EQ(v, std::floor(v));
        EXPECT_NE(v, 0);
        EXPECT_NE(v, 1);
    }
    // Near the top of the range every left-out number before the choice is stepped over.
    RandomGenerator::Seed(714024);  // the next value is the largest-but-one
    // Six of the ten numbers remain: 3 to 7 and 9. Taking the last by position, index 5 moves past
    // 0, 1 and 2 to 8, and past 8 to 9.
    const double v = Call(16, {F(0), F(9), F(0), F(1), F(2), F(8)}).GetFloat();
    EXPECT_TRUE(v == 3 || v == 4 || v == 5 || v == 6 || v == 7 || v == 9) << v;
}

// ---- The other built-ins ----

TEST_F(BuiltinTest, ConstantsSquareRootsAndNothing) {
    // The argument count picks the answer: none gives the ptok 1900, one gives 0.0, two give no
    // value.
    EXPECT_EQ(Call(14), ScriptValue::OfPtok(1900));
    EXPECT_EQ(Call(14, {S("x")}), F(0));
    EXPECT_EQ(Call(14, {F(1), F(2)}).GetType(), ScriptValueType::kNone);
    EXPECT_EQ(Call(15, {F(9)}), F(3));
    // A negative number gives 0, not NaN.
    EXPECT_EQ(Call(15, {F(-4)}), F(0));
    EXPECT_EQ(Call(15, {S("9")}), F(0)) << "a string counts as 0.0";
    EXPECT_EQ(Call(15).GetType(), ScriptValueType::kNone);
    EXPECT_EQ(Call(28, {F(1)}).GetType(), ScriptValueType::kNone);
}

TEST_F(BuiltinTest, ClockReadings) {
    const ScriptValue now = Call(11);
    ASSERT_EQ(now.GetType(), ScriptValueType::kTime);
    // Only the range is checked: a time of day in seconds, below the 86400 of a full day.
    EXPECT_GE(now.GetTime().seconds, 0.0);
    EXPECT_LT(now.GetTime().seconds, 86400.0);

    EXPECT_EQ(Call(17).GetType(), ScriptValueType::kNone) << "no engine clock";
    // Making the clock is enough for function 17 to find it; the same call gave none just before.
    Clock clock;
    manual.AdvanceSeconds(2.0);
    EXPECT_EQ(Call(17), ScriptValue::OfTime(clock.Now()));
    clock.Pause();
    const Time paused = clock.Now();
    manual.AdvanceSeconds(3.0);
    EXPECT_EQ(Call(17), ScriptValue::OfTime(paused)) << "stands still while paused";
}

TEST_F(BuiltinTest, DisplayCallsAndTheRedrawBenchmark) {
    EXPECT_EQ(Call(12, {ScriptValue::OfPtok(300), F(500), F(1)}).GetType(), ScriptValueType::kNone);
    Call(13, {ScriptValue::OfPtok(311), F(2)});
    ASSERT_EQ(display.calls.size(), 1u);
    EXPECT_EQ(display.calls[0], (std::vector<ScriptValue>{ScriptValue::OfPtok(300), F(500), F(1)}));
    ASSERT_EQ(display.queued.size(), 1u);
    EXPECT_EQ(display.queued[0], (std::vector<ScriptValue>{ScriptValue::OfPtok(311), F(2)}));

    // The count 3.8 is cut to 3 redraws of 10 ms each. The result is the elapsed time in seconds.
    const ScriptValue seconds = Call(12, {F(9999), F(3.8)});
    EXPECT_EQ(stage.redraws, 3);
    EXPECT_NEAR(seconds.GetFloat(), 0.03, 1e-9);
    EXPECT_EQ(Call(12, {F(9999), F(0.5)}), F(0)) << "below 1: no redraw";
    EXPECT_EQ(stage.redraws, 3);
    Call(12, {F(9999), F(2), F(1)});  // three arguments: a display call
    // Only 9999 with exactly one further argument runs the benchmark. Both of these calls go to
    // the display, which brings its count to 3.
    Call(12, {F(9998), F(2)});
    EXPECT_EQ(display.calls.size(), 3u);
    EXPECT_EQ(stage.redraws, 3);

    ScopedBuiltinServices nothing{BuiltinServices{}};
    Call(12, {ScriptValue::OfPtok(300)});
    EXPECT_EQ(display.calls.size(), 3u);
}

TEST_F(BuiltinTest, Gamma) {
    // The negative blue arrives as 0, which the display takes as no change, like the green.
    Call(18, {F(2), F(0), F(-1)});
    EXPECT_EQ(display.set_calls.back(), (std::vector<double>{2, 0, 0}));
    EXPECT_EQ(Call(20), ListOf({F(2), F(1), F(1)})) << "only red changed";
    // Channels that the list does not give are filled with 1, not with 0.
    Call(18, {ListOf({F(0.5)})});
    EXPECT_EQ(display.set_calls.back(), (std::vector<double>{0.5, 1, 1}));
    // The fourth element and the argument after the list are ignored.
    Call(18, {ListOf({F(1.5), F(2.5), F(3.5), F(9)}), F(7)});
    EXPECT_EQ(display.set_calls.back(), (std::vector<double>{1.5, 2.5, 3.5}));
    Call(18, {F(4)});  // not a list: an empty one
    EXPECT_EQ(display.set_calls.back(), (std::vector<double>{1, 1, 1}));
    Call(18);
    EXPECT_EQ(display.set_calls.back(), (std::vector<double>{1, 1, 1}));
    Call(18, {F(0.8), F(0.9), F(1.1), F(5)});
    EXPECT_EQ(display.set_calls.back(), (std::vector<double>{0.8, 0.9, 1.1}));
    // The default does not follow the current setting, which is 0.8, 0.9, 1.1 at this point.
    EXPECT_EQ(Call(19), ListOf({F(1), F(1), F(1)}));
    EXPECT_EQ(Call(20), ListOf({F(0.8), F(0.9), F(1.1)}));
}

TEST_F(BuiltinTest, VolumeInWordsOfTheDevice) {
    EXPECT_EQ(Call(23, {F(1.5)}), B(0));
    EXPECT_EQ(volume.left, 0x8000) << "out of range: unchanged";
    // Fractions are scaled by 65535 and truncated: 0.5 gives 32767.5 and so 32767, and 0.25 gives
    // 16383.75 and so 16383.
    EXPECT_EQ(Call(23, {F(0.5), F(0.25)}), B(1));
    EXPECT_EQ(volume.left, 32767);
    EXPECT_EQ(volume.right, 16383);
    EXPECT_EQ(Call(23, {F(1)}), B(1));
    EXPECT_EQ(volume.left, 65535);
    EXPECT_EQ(volume.right, 65535);
    // One bad side refuses the whole call. Three arguments, none at all and NaN are refused as
    // well.
    EXPECT_EQ(Call(23, {F(0.5), F(-0.1)}), B(0));
    EXPECT_EQ(Call(23, {F(0.5), F(0.5), F(0.5)}), B(0));
    EXPECT_EQ(Call(23), B(0));
    EXPECT_EQ(Call(23, {F(std::nan(""))}), B(0));
    volume.refuse = true;
    EXPECT_EQ(Call(23, {F(0.5)}), B(0));

    volume.left = 32767;
    volume.right = 65535;
    // With the two sides set apart, the result matches the left one.
    EXPECT_EQ(Call(24), F(32767 / 65535.0));
    EXPECT_DOUBLE_EQ(LeftVolume(), 32767 / 65535.0);
    EXPECT_EQ(RightVolume(), 1.0) << "1 or more reads as 1.0";
    volume.unreadable = true;
    // A failed read counts as full volume, although the fake still filled in 32767. A missing
    // device reads the same way.
    EXPECT_EQ(Call(24), F(1.0));
    ScopedBuiltinServices nothing{BuiltinServices{}};
    EXPECT_EQ(Call(24), F(1.0));
    EXPECT_EQ(Call(23, {F(0.5)}), B(0));
}

TEST_F(BuiltinTest, LanguageName) {
    EXPECT_EQ(Call(25), S("French"));
    ScopedBuiltinServices nothing{BuiltinServices{}};
    EXPECT_EQ(Call(25).GetType(), ScriptValueType::kNone);
}

TEST_F(BuiltinTest, StopwatchMeasuresAndPrintsWithTheArguments) {
    // The stopwatch is not part of the fixture, so it is reset at both ends to keep this test and
    // others apart.
    ResetStopwatch();
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(Call(35), F(0)) << "never started";
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "0.000000\n");

    Call(34, {S("ignored")});
    manual.AdvanceSeconds(0.25);
    ::testing::internal::CaptureStdout();
    // Reading prints the elapsed seconds, then each argument after its type, and returns the
    // seconds as a float.
    const ScriptValue elapsed = Call(35, {F(1), S("abc")});
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "0.250000 (float) 1.000000 (str) abc\n");
    EXPECT_NEAR(elapsed.GetFloat(), 0.25, 1e-9);
    ResetStopwatch();
}

}  // namespace
}  // namespace vardo
