/*
 * Keeps function objects in a vector indexed by id, where built-ins and script functions share the
 * slots and the first to fill a slot keeps it. A new table has no entries, so SetSize must run
 * before anything can be stored; it registers the built-ins, and declarations read afterwards fill
 * the slots still free.
 */
#include "engine/runtime/title/function_table.h"

#include <algorithm>

#include "engine/runtime/title/builtin_functions.h"
#include "engine/runtime/title/title_dictionary.h"
#include "engine/runtime/io/typed_stream.h"

namespace vardo {

namespace {
FunctionTable* the_table = nullptr;
}

FunctionTable::FunctionTable() {
    the_table = this;
    if (TitleDictionary* dictionary = TitleDictionary::Instance()) dictionary->AddDeclarationHandler(this);
}

FunctionTable::~FunctionTable() {
    if (TitleDictionary* dictionary = TitleDictionary::Instance()) dictionary->RemoveDeclarationHandler(this);
    ScriptServices services = CurrentScriptServices();
    // Unbinds only while the services still point at this table; the other services are bound
    // again as they were.
    if (services.functions == this) {
        services.functions = nullptr;
        BindScriptServices(services);
    }
    if (the_table == this) the_table = nullptr;
}

FunctionTable* FunctionTable::Instance() { return the_table; }

void FunctionTable::SetSize(uint32_t size) {
    std::vector<Entry> fresh(std::min(size, kLargestSize));
    // The new entries are in place before the old functions are destroyed, so a lookup made during
    // their destruction finds the new table and not one half cleared.
    entries_.swap(fresh);
    fresh.clear();  // the functions held before
    RegisterBuiltins();
}

void FunctionTable::Register(uint16_t function_id, BuiltinFunction builtin) {
    // Id 0 is refused, so a table of size 10 takes the ids 1 to 9.
    if (function_id == 0 || function_id >= entries_.size() || builtin == nullptr) return;
    Entry& entry = entries_[function_id];
    if (entry.function != nullptr) return;
    entry.function = std::make_unique<NativeFunction>(function_id, builtin);
    entry.builtin = true;
}

void FunctionTable::RegisterBuiltins() {
    for (const uint16_t id : kBuiltinRegistrationOrder) Register(id, FindBuiltin(id));
}

void FunctionTable::Call(uint16_t function_id, LoadedContext* owner, ScriptValue& result, uint16_t argument_count,
                         const ScriptValue* arguments) {
    if (ScriptFunction* function = FindFunction(function_id)) function->Call(owner, result, argument_count, arguments);
}

void FunctionTable::RemoveContextFunctions(uint16_t context_id) {
    for (Entry& entry : entries_) {
        // The flag is tested before the context id, so a built-in stays whatever its ContextId
        // answers.
        if (entry.function != nullptr && !entry.builtin && entry.function->ContextId() == context_id) {
            entry.function.reset();
        }
    }
}

int FunctionTable::ReadDeclaration(DataReader& reader, uint16_t tag) {
    if (tag != kScriptFunctionDeclarationTag) return 1;
    // A refused declaration has been read to its end all the same, so the
    // declarations after it are read as usual.
    ReadFunctionDeclaration(reader, tag, *this);
    return 0;
}

ScriptFunction* FunctionTable::FindFunction(uint16_t function_id) {
    if (function_id == 0 || function_id >= entries_.size()) return nullptr;
    return entries_[function_id].function.get();
}

bool FunctionTable::IsFreeSlot(uint16_t function_id) const {
    return function_id > 0 && function_id < entries_.size() && entries_[function_id].function == nullptr;
}

void FunctionTable::Store(uint16_t function_id, std::unique_ptr<ScriptFunction> function) {
    // With an occupied or out-of-range id the table stays as it was, and the function passed in is
    // destroyed with the parameter.
    if (!IsFreeSlot(function_id)) return;
    // A native function stored this way is a built-in all the same: it
    // belongs to no context.
    entries_[function_id].builtin = dynamic_cast<const NativeFunction*>(function.get()) != nullptr;
    // The move comes after the cast above, which would otherwise see a null pointer and leave the
    // flag false.
    entries_[function_id].function = std::move(function);
}

}  // namespace vardo
