#pragma once
// Function id to function object: the engine's built-in functions,
// registered when the title header sizes the table, and the script
// functions that the title's declarations add and that go with their
// context. Scripts and list methods call both by id.
//
// One instance, made by the bring-up after the title dictionary, whose
// declaration handler it is (tag 49); reached through Instance().

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/runtime/title/declaration_handler.h"
#include "engine/runtime/script/script_function.h"
#include "engine/runtime/script/script_services.h"

namespace vardo {

class FunctionTable : public DeclarationHandler, public FunctionLookup, public FunctionSlots {
public:
    // Every 16-bit id fits.
    static constexpr uint32_t kLargestSize = 65536;

    // Size 0; registers with the title dictionary, when one exists.
    FunctionTable();
    // Unregisters and deletes every function object.
    ~FunctionTable() override;
    FunctionTable(const FunctionTable&) = delete;
    FunctionTable& operator=(const FunctionTable&) = delete;

    static FunctionTable* Instance();

    // `size` empty entries (at most kLargestSize; the ids are 1 to size - 1;
    // the functions held before are deleted), then the built-ins.
    void SetSize(uint32_t size);
    uint32_t Size() const { return static_cast<uint32_t>(entries_.size()); }

    // The entry of an id with 0 < id < size that is empty becomes the
    // built-in; nothing otherwise.
    void Register(uint16_t function_id, BuiltinFunction builtin);
    // Registers every built-in there is (FindBuiltin) in the order of
    // kBuiltinRegistrationOrder; those whose id is not below the size are left out.
    void RegisterBuiltins();

    // Runs the function of the id; an empty or unknown id leaves the result
    // as it was.
    void Call(uint16_t function_id, LoadedContext* owner, ScriptValue& result, uint16_t argument_count,
              const ScriptValue* arguments);

    // Deletes the script functions the context declared; built-ins stay.
    void RemoveContextFunctions(uint16_t context_id);

    // Declaration tag 49, a script function: read whole, and kept when its
    // id is free (the first declaration of an id wins). Answers 0 for every
    // tag-49 declaration, kept or not, since it has been read; 1 for other tags.
    int ReadDeclaration(DataReader& reader, uint16_t tag) override;

    // ---- What scripts reach ----
    ScriptFunction* FindFunction(uint16_t function_id) override;
    bool IsFreeSlot(uint16_t function_id) const override;
    void Store(uint16_t function_id, std::unique_ptr<ScriptFunction> function) override;

private:
    struct Entry {
        std::unique_ptr<ScriptFunction> function;
        bool builtin = false;
    };
    std::vector<Entry> entries_;
};

}  // namespace vardo
