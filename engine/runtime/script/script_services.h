#pragma once
// What running scripts reach outside themselves: functions by id, actors by
// id, title globals by index, loaded contexts by id, and random numbers.
// Each is a small interface that the engine service owning it implements
// (the function table; the title dictionary for actors, globals and
// contexts; the random generator). The bring-up binds them once; tests bind
// fakes with ScopedScriptServices. A service left unbound answers "none".

#include <cstdint>

namespace vardo {

class LoadedContext;
class ScriptFunction;
class ScriptObject;
class ScriptValue;

// The function table's lookup: the function object of an id, or none (id 0,
// an id outside the table, an empty entry).
class FunctionLookup {
public:
    virtual ~FunctionLookup() = default;
    virtual ScriptFunction* FindFunction(uint16_t function_id) = 0;
};

// Actors by id; none for id 0, an id outside the table or an empty entry.
// Method calls go to the actor's ScriptObject::HandleMethod.
class ActorLookup {
public:
    virtual ~ActorLookup() = default;
    virtual ScriptObject* GetActor(uint16_t actor_id) = 0;
};

// The title's global variables: the slot of a global number, which scripts
// read and assign, or none for 0, a number not below the table's size, or an
// empty slot.
class GlobalValues {
public:
    virtual ~GlobalValues() = default;
    virtual ScriptValue* GlobalSlot(uint16_t index) = 0;
};

// Loaded contexts by id; none when that context is not loaded.
class LoadedContextLookup {
public:
    virtual ~LoadedContextLookup() = default;
    virtual LoadedContext* GetLoadedContext(uint16_t context_id) = 0;
};

// The engine's random numbers: Next answers 0 to Largest, both included.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual uint32_t Next() = 0;
    virtual uint32_t Largest() const = 0;
};

struct ScriptServices {
    FunctionLookup* functions = nullptr;
    ActorLookup* actors = nullptr;
    GlobalValues* globals = nullptr;
    LoadedContextLookup* contexts = nullptr;
    RandomSource* random = nullptr;
};

// The services scripts use now. Nothing is bound until the bring-up binds it.
const ScriptServices& CurrentScriptServices();
// The caller keeps the services alive while they are bound.
void BindScriptServices(const ScriptServices& services);

// Binds services for the lifetime of a scope and puts the previous ones back.
class ScopedScriptServices {
public:
    explicit ScopedScriptServices(const ScriptServices& services);
    ~ScopedScriptServices();
    ScopedScriptServices(const ScopedScriptServices&) = delete;
    ScopedScriptServices& operator=(const ScopedScriptServices&) = delete;

private:
    ScriptServices previous_;
};

}  // namespace vardo
