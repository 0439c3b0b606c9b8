#pragma once
// The built-in script functions with ids 10 to 35, and the catalogue from
// which the function table registers them when it is sized. Each takes
// (result, argument count, arguments) and never throws: wrong argument
// counts or types leave the result none (or neutral where stated). A value
// read as a float goes through ScriptValue::GetFloat, so any other type
// counts as 0.0.
//
//   10 random value        11 time of day         12 display call
//   13 queued display call 14 constant            15 square root
//   16 random excluding    17 engine time         18 set gamma
//   19 default gamma       20 current gamma       23 set volume
//   24 volume              25 language name       28 nothing
//   34 start stopwatch     35 stopwatch
//
// Persistent values (26, 27) and the grid and maze functions (31, 32, 33)
// have their own homes (persistent_values.h, maze_builtins.h); the catalogue
// lists them with the others.

#include <array>
#include <cstdint>

#include "engine/runtime/script/script_function.h"

namespace vardo {

class ScriptValue;

// The order in which the function table registers the built-ins. Ids 21,
// 22, 29 and 30 are not built-ins: they stay free for script functions.
inline constexpr std::array<uint16_t, 22> kBuiltinRegistrationOrder = {
    10, 15, 11, 17, 14, 16, 25, 28, 31, 32, 33, 34, 35, 23, 24, 26, 27, 18, 19, 20, 12, 13};

// The built-in of an id; null for an id that has none.
BuiltinFunction FindBuiltin(uint16_t function_id);

// 10: exactly two floats, bools or times (a's type decides; b is read with
// a's getter): a random value between them, both included.
void BuiltinRandomValue(ScriptValue& result, uint16_t count, const ScriptValue* arguments);
// 11: time, seconds since local midnight.
void BuiltinTimeOfDay(ScriptValue& result, uint16_t count, const ScriptValue* arguments);
// 12: with exactly (float 9999, n): the whole stage redrawn ⌊n⌋ times and the
// seconds it took; otherwise every argument to the display's CallMethod.
void BuiltinDisplayCall(ScriptValue& result, uint16_t count, const ScriptValue* arguments);
// 13: every argument to the display's QueueMethodCall.
void BuiltinQueuedDisplayCall(ScriptValue& result, uint16_t count, const ScriptValue* arguments);
// 14: no argument: ptok 1900; one: float 0.0; more: nothing.
void BuiltinConstant(ScriptValue& result, uint16_t count, const ScriptValue* arguments);
// 15: √a, or 0.0 for a < 0.
void BuiltinSquareRoot(ScriptValue& result, uint16_t count, const ScriptValue* arguments);
// 16: floats a, b and values to leave out: a random whole number between
// ⌊a⌋ and ⌊b⌋ (toward zero, either order) that is none of them.
void BuiltinRandomExcluding(ScriptValue& result, uint16_t count, const ScriptValue* arguments);
// 17: time, the engine clock's present time.
void BuiltinEngineTime(ScriptValue& result, uint16_t count, const ScriptValue* arguments);
// 18: three floats r, g, b, or one list of them; each below 0 becomes 0.
void BuiltinSetGamma(ScriptValue& result, uint16_t count, const ScriptValue* arguments);
// 19 and 20: lists of three floats: the display's default and present gamma.
void BuiltinDefaultGamma(ScriptValue& result, uint16_t count, const ScriptValue* arguments);
void BuiltinCurrentGamma(ScriptValue& result, uint16_t count, const ScriptValue* arguments);
// 23: one volume, or left and right, each 0 to 1: bool 1 when in range and
// taken by the device, else 0.
void BuiltinSetVolume(ScriptValue& result, uint16_t count, const ScriptValue* arguments);
// 24: float, the left volume (LeftVolume).
void BuiltinVolume(ScriptValue& result, uint16_t count, const ScriptValue* arguments);
// 25: str, the language name.
void BuiltinLanguageName(ScriptValue& result, uint16_t count, const ScriptValue* arguments);
// 28: nothing.
void BuiltinNothing(ScriptValue& result, uint16_t count, const ScriptValue* arguments);
// 34: remembers the platform clock's reading.
void BuiltinStartStopwatch(ScriptValue& result, uint16_t count, const ScriptValue* arguments);
// 35: float, the seconds since 34 (0 when it never ran), also printed with
// the arguments' debug texts.
void BuiltinStopwatch(ScriptValue& result, uint16_t count, const ScriptValue* arguments);

// The volumes as built-in 24 reads them: the volume word ÷ 65535; 1.0 when
// it cannot be read or would be 1 or more.
double LeftVolume();
double RightVolume();

// Forgets the stopwatch reading, as at start.
void ResetStopwatch();

}  // namespace vardo
