#pragma once
// The maze built-ins of scripts. Every maze travels as a maze list of floats
// (see maze.h); paths come back as lists of list indices.
//
//   31 (w, h [, unused])     a new random perfect maze of w by h cells (w and
//                            h truncated to unsigned 16 bits); an empty list
//                            for a size below 1, a maze whose list would not
//                            fit a script list, or fewer than 2 or more than
//                            3 arguments
//   32 (east, south, code)   the compass index (CompassIndex); 0.0 with any
//                            other argument count
//   33 ()                    frees the maze graph; result none
//   33 (maze, table)         builds the maze graph (none when the maze list
//                            is not sound); result none; nothing changes
//                            when either argument is not a list
//   33 (x1, y1, x2, y2)      the graph path between two cells; an empty list
//                            without a graph or for arguments that are not
//                            floats
//   33 (maze, x1, y1, x2, y2) the search path; an empty list when the types
//                            or the maze list do not fit
//   33 with any other count  0.0
//
// Random numbers come from the script services' random source, or from the
// engine's RandomGenerator when none is bound.

#include <cstdint>

namespace vardo {

class FunctionSlots;
class MazeGraph;
class ScriptValue;

void BuiltinGenerateMaze(ScriptValue& result, uint16_t argument_count, const ScriptValue* arguments);
void BuiltinMazeCompassIndex(ScriptValue& result, uint16_t argument_count, const ScriptValue* arguments);
void BuiltinMazePath(ScriptValue& result, uint16_t argument_count, const ScriptValue* arguments);

inline constexpr uint16_t kGenerateMazeFunction = 31;
inline constexpr uint16_t kMazeCompassIndexFunction = 32;
inline constexpr uint16_t kMazePathFunction = 33;

// The maze graph built by 33, none before a build and after 33 frees it.
const MazeGraph* CurrentMazeGraph();

// Registers built-ins 31, 32 and 33 in the function table, each where its id
// is a free slot of the table.
void RegisterMazeBuiltins(FunctionSlots& table);

}  // namespace vardo
