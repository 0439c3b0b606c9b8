#pragma once
// Stand-ins for what running scripts reach outside themselves (the function
// table, the actors, the title globals, the loaded contexts and the random
// numbers), and a helper that runs bytecode built with the bytecode builder.
//
//     ScriptFakes fakes;                       // bound while it lives
//     fakes.functions.Define(40, Block{ReturnValue(Float(1))});
//     ScriptValue answer = RunFunction(Block{ReturnValue(CallFunction(40, {}))});

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "engine/runtime/title/loaded_context.h"
#include "engine/runtime/script/script_function.h"
#include "engine/runtime/script/script_interpreter.h"
#include "engine/runtime/script/script_object.h"
#include "engine/runtime/script/script_services.h"
#include "engine/runtime/script/script_value.h"
#include "engine/runtime/io/typed_stream.h"
#include "tests/support/bytecode_builder.h"
#include "tests/support/script_value_printer.h"

namespace vardo::test_support {

// Bytecode and its byte order, kept together so a reader can be built over it.
struct Bytecode {
    std::vector<uint8_t> bytes;
    ByteOrder order = ByteOrder::LittleEndian;

    Bytecode() = default;
    Bytecode(const bytecode::Code& code, ByteOrder byte_order) : bytes(code.Encode(byte_order)), order(byte_order) {}

    DataReader Reader() const { return DataReader(bytes.data(), static_cast<uint32_t>(bytes.size()), OrderCode(order)); }
};

// A function object that runs a C++ callable; records the owner of every call.
class LambdaFunction : public ScriptFunction {
public:
    using Body = std::function<void(LoadedContext*, ScriptValue&, uint16_t, const ScriptValue*)>;
    LambdaFunction(uint16_t id, Body body) : ScriptFunction(0, id), body_(std::move(body)) {}
    void Call(LoadedContext* owner, ScriptValue& result, uint16_t count, const ScriptValue* arguments) override {
        body_(owner, result, count, arguments);
    }

private:
    Body body_;
};

// The function table: entries 1 to size - 1.
class FakeFunctionTable : public FunctionLookup, public FunctionSlots {
public:
    explicit FakeFunctionTable(uint16_t size = 100) : size_(size) {}

    ScriptFunction* FindFunction(uint16_t id) override {
        auto found = entries_.find(id);
        return found != entries_.end() ? found->second.get() : nullptr;
    }
    bool IsFreeSlot(uint16_t id) const override { return id > 0 && id < size_ && entries_.count(id) == 0; }
    void Store(uint16_t id, std::unique_ptr<ScriptFunction> function) override {
        entries_[id] = std::move(function);
    }

    // A script function declared by `context_id`, its body in `order`.
    void Define(uint16_t id, const bytecode::Block& body, ByteOrder order = ByteOrder::LittleEndian,
                uint16_t context_id = 0) {
        const Bytecode record(bytecode::Code::LengthPrefixed(body), order);
        DataReader reader = record.Reader();
        Store(id, std::make_unique<BytecodeFunction>(context_id, id, reader));
    }
    void DefineNative(uint16_t id, LambdaFunction::Body body) {
        Store(id, std::make_unique<LambdaFunction>(id, std::move(body)));
    }
    void Remove(uint16_t id) { entries_.erase(id); }

private:
    uint16_t size_;
    std::map<uint16_t, std::unique_ptr<ScriptFunction>> entries_;
};

// One method call an actor received.
struct MethodCall {
    uint16_t actor_id;
    uint16_t method_id;
    std::vector<ScriptValue> arguments;
};

// An actor that records its method calls and may answer them.
class FakeActor : public ScriptObject {
public:
    FakeActor(uint16_t id, std::vector<MethodCall>& log) : id_(id), log_(log) {}
    void HandleMethod(uint16_t method_id, ScriptValue& result, uint16_t count, const ScriptValue* arguments) override {
        log_.push_back({id_, method_id, std::vector<ScriptValue>(arguments, arguments + count)});
        if (on_method) on_method(method_id, result, count, arguments);
    }
    std::function<void(uint16_t, ScriptValue&, uint16_t, const ScriptValue*)> on_method;

private:
    uint16_t id_;
    std::vector<MethodCall>& log_;
};

class FakeActors : public ActorLookup {
public:
    ScriptObject* GetActor(uint16_t id) override {
        auto found = actors_.find(id);
        return found != actors_.end() ? found->second.get() : nullptr;
    }
    FakeActor& Add(uint16_t id) {
        auto& slot = actors_[id];
        slot = std::make_unique<FakeActor>(id, calls);
        return *slot;
    }
    std::vector<MethodCall> calls;

private:
    std::map<uint16_t, std::unique_ptr<FakeActor>> actors_;
};

// Global slots 1 to size - 1; a slot is empty until it is given a value.
class FakeGlobals : public GlobalValues {
public:
    explicit FakeGlobals(uint16_t size = 10) : size_(size) {}
    ScriptValue* GlobalSlot(uint16_t index) override {
        if (index == 0 || index >= size_) return nullptr;
        auto found = slots_.find(index);
        return found != slots_.end() ? found->second.get() : nullptr;
    }
    ScriptValue& Set(uint16_t index, const ScriptValue& value) {
        auto& slot = slots_[index];
        slot = std::make_unique<ScriptValue>(value);
        return *slot;
    }
    void Clear(uint16_t index) { slots_.erase(index); }

private:
    uint16_t size_;
    std::map<uint16_t, std::unique_ptr<ScriptValue>> slots_;
};

class FakeContexts : public LoadedContextLookup {
public:
    LoadedContext* GetLoadedContext(uint16_t id) override {
        auto found = loaded_.find(id);
        return found != loaded_.end() ? found->second.get() : nullptr;
    }
    LoadedContext& Load(uint16_t id) {
        auto& slot = loaded_[id];
        slot = std::make_unique<LoadedContext>(id);
        return *slot;
    }
    void Unload(uint16_t id) { loaded_.erase(id); }

private:
    std::map<uint16_t, std::unique_ptr<LoadedContext>> loaded_;
};

// The engine's own generator: state = (state * 4096 + 150889) mod 714025.
class SeededRandom : public RandomSource {
public:
    explicit SeededRandom(uint32_t seed = 0) : state_(seed % 714025u) {}
    uint32_t Next() override {
        state_ = (state_ * 4096u + 150889u) % 714025u;
        return state_;
    }
    uint32_t Largest() const override { return 714024u; }

private:
    uint32_t state_;
};

// Every fake, bound as the script services while this lives.
struct ScriptFakes {
    FakeFunctionTable functions;
    FakeActors actors;
    FakeGlobals globals;
    FakeContexts contexts;
    SeededRandom random;
    ScopedScriptServices bound{ScriptServices{&functions, &actors, &globals, &contexts, &random}};
};

// Runs `block` as a script function with the arguments and answers its result.
inline ScriptValue RunFunction(const bytecode::Block& block, const std::vector<ScriptValue>& arguments = {},
                               ByteOrder order = ByteOrder::LittleEndian, LoadedContext* owner = nullptr) {
    const Bytecode code(block, order);
    DataReader reader = code.Reader();
    ScriptInterpreter interpreter(reader, owner);
    return interpreter.Execute(static_cast<uint16_t>(arguments.size()), arguments.data());
}

}  // namespace vardo::test_support
