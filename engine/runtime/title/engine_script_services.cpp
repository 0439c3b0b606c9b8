/*
 * Connects scripts to the engine by filling the script services with the function table, the title
 * dictionary in three roles, and an adapter that forwards random draws to RandomGenerator.
 */
#include "engine/runtime/title/engine_script_services.h"

#include "engine/runtime/title/function_table.h"
#include "engine/runtime/core/random_generator.h"
#include "engine/runtime/title/title_dictionary.h"

namespace vardo {

namespace {

class GeneratorSource final : public RandomSource {
public:
    uint32_t Next() override { return RandomGenerator::Next(); }
    uint32_t Largest() const override { return RandomGenerator::Largest(); }
};

}  // namespace

RandomSource& EngineRandomSource() {
    // Created on the first call and kept until the program exits, so its address can be held.
    static GeneratorSource source;
    return source;
}

void BindEngineScriptServices(FunctionTable& functions, TitleDictionary& dictionary) {
    BindScriptServices(ScriptServices{&functions, &dictionary, &dictionary, &dictionary, &EngineRandomSource()});
}

}  // namespace vardo
