#pragma once
// The script services bound to the engine's own services: functions by id
// from the function table, actors, globals and loaded contexts from the
// title dictionary, random numbers from the engine's generator. The
// bring-up binds them once the function table exists; the table and the
// dictionary unbind themselves when they are destroyed.

#include "engine/runtime/script/script_services.h"

namespace vardo {

class FunctionTable;
class TitleDictionary;

// RandomGenerator as a RandomSource.
RandomSource& EngineRandomSource();

void BindEngineScriptServices(FunctionTable& functions, TitleDictionary& dictionary);

}  // namespace vardo
