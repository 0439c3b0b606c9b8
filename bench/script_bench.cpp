// The script interpreter on a loop-heavy script: a while loop of arithmetic
// and a list append, walked straight from its bytecode on every run.
// "ops" counts the operation nodes evaluated, per second.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "engine/runtime/script/collection.h"
#include "engine/runtime/script/script_interpreter.h"
#include "engine/runtime/script/script_value.h"
#include "engine/runtime/io/typed_stream.h"
#include "tests/support/bytecode_builder.h"

namespace {

using namespace vardo::bytecode;

constexpr int kPasses = 1000;
// Per pass: the condition (1), sum := sum + i * 2 - 1 (4), the append (1), i := i + 1 (2).
constexpr int kOperationsPerPass = 8;

Block LoopScript() {
    const Var i = Local(1), sum = Local(2), list = Local(3);
    return Block{
        Locals(3),
        Assign(i, Float(0)),
        Assign(sum, Float(0)),
        Assign(list, Value(ValueForm::List({}))),
        While(Less(i, Float(kPasses)), Block{
                                           Assign(sum, Difference(Sum(sum, Product(i, Float(2))), Float(1))),
                                           CallMethod(vardo::kListAppend, list, {i}),
                                           Assign(i, Sum(i, Float(1))),
                                       }),
        ReturnValue(CallMethod(vardo::kListCount, list, {})),
    };
}

void RunLoop(benchmark::State& state, vardo::ByteOrder order) {
    const std::vector<uint8_t> bytes = LoopScript().Encode(order);
    for (auto _ : state) {
        vardo::DataReader reader(bytes.data(), static_cast<uint32_t>(bytes.size()), vardo::OrderCode(order));
        vardo::ScriptInterpreter interpreter(reader, nullptr);
        const vardo::ScriptValue& result = interpreter.Execute(0, nullptr);
        if (result.GetFloat() != kPasses) state.SkipWithError("the script gave a wrong count");
        benchmark::DoNotOptimize(result);
    }
    const double operations = static_cast<double>(state.iterations()) * kPasses * kOperationsPerPass;
    state.counters["ops"] = benchmark::Counter(operations, benchmark::Counter::kIsRate);
    state.SetItemsProcessed(state.iterations() * kPasses);  // loop passes
}

void BM_ScriptLoopLittleEndian(benchmark::State& state) { RunLoop(state, vardo::ByteOrder::LittleEndian); }
void BM_ScriptLoopBigEndian(benchmark::State& state) { RunLoop(state, vardo::ByteOrder::BigEndian); }

BENCHMARK(BM_ScriptLoopLittleEndian);
BENCHMARK(BM_ScriptLoopBigEndian);

}  // namespace

BENCHMARK_MAIN();
