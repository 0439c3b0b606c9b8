// The script interpreter on a loop-heavy script: a while loop of arithmetic
// and a list append, walked straight from its bytecode on every run, in both
// byte orders, beside the same loop in Lua 5.4 (compiled once, run through
// its C API) as the baseline. "ops" counts the operation nodes evaluated, per
// second; at the end the passes of the loop per second are printed for each,
// with the interpreter's ratio to Lua (higher is better).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

#include "bench/ratio_reporter.h"
#include "engine/runtime/io/typed_stream.h"
#include "engine/runtime/script/collection.h"
#include "engine/runtime/script/script_interpreter.h"
#include "engine/runtime/script/script_value.h"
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

// The same loop in Lua. The interpreter's while runs its body once more than
// its condition allows at most (1001 passes), which this loop never reaches,
// so both run exactly kPasses passes.
const std::string kLuaLoop = "local i, sum, t = 0, 0, {}\n"
                             "while i < " + std::to_string(kPasses) + " do\n"
                             "  sum = sum + i * 2 - 1\n"
                             "  t[#t + 1] = i\n"
                             "  i = i + 1\n"
                             "end\n"
                             "return #t\n";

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

void BM_LuaLoop(benchmark::State& state) {
    lua_State* lua = luaL_newstate();
    luaL_openlibs(lua);
    if (luaL_loadstring(lua, kLuaLoop.c_str()) != LUA_OK) {
        state.SkipWithError(lua_tostring(lua, -1));
        lua_close(lua);
        return;
    }
    for (auto _ : state) {
        lua_pushvalue(lua, -1);  // the compiled chunk stays for the next run
        if (lua_pcall(lua, 0, 1, 0) != LUA_OK) {
            state.SkipWithError(lua_tostring(lua, -1));
            break;
        }
        if (lua_tointeger(lua, -1) != kPasses) state.SkipWithError("the Lua loop gave a wrong count");
        lua_pop(lua, 1);
    }
    lua_close(lua);
    state.SetItemsProcessed(state.iterations() * kPasses);
}

BENCHMARK(BM_ScriptLoopLittleEndian);
BENCHMARK(BM_ScriptLoopBigEndian);
BENCHMARK(BM_LuaLoop);

// Loop passes per second from CPU time, which other work on the machine
// disturbs less than the wall clock.
double PassesPerSecond(const vardo::bench::RatioReporter::Timing& timing) {
    return timing.cpu_seconds > 0.0 ? kPasses / timing.cpu_seconds : 0.0;
}

}  // namespace

int main(int argc, char** argv) {
    // Our runs and Lua's are interleaved and repeated, and each keeps its
    // fastest repetition, so that other work on the machine sways the ratio
    // little. Flags on the command line come later and override these.
    std::vector<char*> arguments{argv[0]};
    std::string repetitions = "--benchmark_repetitions=5";
    std::string interleaving = "--benchmark_enable_random_interleaving=true";
    arguments.push_back(repetitions.data());
    arguments.push_back(interleaving.data());
    arguments.insert(arguments.end(), argv + 1, argv + argc);
    int count = static_cast<int>(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    if (benchmark::ReportUnrecognizedArguments(count, arguments.data())) return 1;
    vardo::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const auto* lua = reporter.Find("BM_LuaLoop");
    if (lua == nullptr || PassesPerSecond(*lua) <= 0.0) return 0;
    const double lua_rate = PassesPerSecond(*lua);
    std::printf("Lua 5.4:                 %7.3f million passes/s\n", lua_rate / 1e6);
    for (const char* name : {"BM_ScriptLoopLittleEndian", "BM_ScriptLoopBigEndian"}) {
        const auto* ours = reporter.Find(name);
        if (ours == nullptr) continue;
        const double rate = PassesPerSecond(*ours);
        std::printf("%-24s %7.3f million passes/s, ratio to Lua %.3f\n", name + 3, rate / 1e6, rate / lua_rate);
    }
    for (const auto& [name, figure] : {std::pair{"BM_ScriptLoopLittleEndian", "script loop (little-endian) / Lua 5.4"},
                                       std::pair{"BM_ScriptLoopBigEndian", "script loop (big-endian) / Lua 5.4"}}) {
        const auto* ours = reporter.Find(name);
        vardo::bench::PrintGoal(figure, ours != nullptr ? PassesPerSecond(*ours) / lua_rate : 0.0,
                                vardo::bench::Goal::kAtLeast, 0.25);
    }
    return 0;
}
