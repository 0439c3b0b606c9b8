// Script bytecode over untrusted bytes, run through the interpreter with the
// test fakes bound: as a function's block, as a length-prefixed function
// record, or as a handler record. Function 40 answers its first argument;
// actor 5 answers methods.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/runtime/core/exceptions.h"
#include "engine/runtime/script/script_function.h"
#include "engine/runtime/script/script_handler.h"
#include "engine/runtime/script/script_interpreter.h"
#include "engine/runtime/io/typed_stream.h"
#include "fuzz/fuzz_input.h"
#include "tests/support/script_fakes.h"

using namespace vardo;

namespace {

// The interpreter bounds each while loop, not loops inside loops: a few nested
// loops (or one inside a function that calls itself) run for hours by design.
// Inputs with more than one while word are left alone.
int WhileWords(const uint8_t* data, size_t size) {
    static constexpr uint8_t kLittle[] = {0x03, 0x00, 0xE0, 0x00};
    static constexpr uint8_t kBig[] = {0x00, 0x03, 0x00, 0xE0};
    int count = 0;
    for (size_t i = 0; i + 4 <= size; ++i) {
        if (std::equal(kLittle, kLittle + 4, data + i) || std::equal(kBig, kBig + 4, data + i)) ++count;
    }
    return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const int while_words = WhileWords(data, size);
    if (while_words > 1) return -1;
    fuzz::FuzzInput input(data, size);
    const uint8_t mode = input.TakeByte();
    const uint16_t order = (mode & 1) != 0 ? 0x4D4D : 0x4949;

    test_support::ScriptFakes fakes;
    fakes.actors.Add(5);
    fakes.globals.Set(1, ScriptValue::OfFloat(1));
    fakes.contexts.Load(5);
    fakes.functions.DefineNative(40, [](LoadedContext*, ScriptValue& result, uint16_t count, const ScriptValue* arguments) {
        if (count > 0) result = arguments[0];
    });
    try {
        switch ((mode >> 1) % 3) {
        case 0: {
            DataReader reader(input.Rest(), input.RestSize(), order);
            ScriptInterpreter(reader, nullptr).Execute(0, nullptr);
            break;
        }
        case 1: {
            DataReader reader(input.Rest(), input.RestSize(), order);
            auto function = std::make_unique<BytecodeFunction>(5, 40, reader);
            if (reader.HasError()) break;
            BytecodeFunction* callable = function.get();
            // Not stored as function 40: a body calling itself several times
            // is bounded in depth only, and a few calls a pass run for hours.
            const ScriptValue arguments[] = {ScriptValue::OfFloat(2), ScriptValue::OfActorId(5)};
            ScriptValue result;
            callable->Call(fakes.contexts.GetLoadedContext(5), result, 2, arguments);
            break;
        }
        default: {
            DataReader reader(input.Rest(), input.RestSize(), order);
            ScriptHandler handler(reader);
            if (reader.HasError()) break;
            handler.Run(fakes.contexts.GetLoadedContext(5));
            break;
        }
        }
    } catch (const EX_Script_BadScript&) {
        // Bad bytecode ends the run by design.
    } catch (const YL_Exception&) {
    }
    return 0;
}
