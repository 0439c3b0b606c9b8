#pragma once
// The easel's one entry, in the form of a script built-in: argument 1 is
// the operation's class (OpClass), argument 2 the operation (EaselOp), the
// rest the operation's own. Numbers become integers by truncation toward
// zero. Results travel in the result value.
//
// Nothing here reports an error: a short call, an unknown class or
// operation, no manager, arguments of the wrong types, an id that is no
// canvas or a canvas without a picture, and a drawing that is missing (or
// there when the operation wants none) leave the easel and the result as
// they were. The drawing is of its canvas's picture size, and renders only
// into canvases of that size: any other canvas given to an operation that
// renders the drawing leaves it alone.

#include <cstdint>

#include "engine/runtime/script/script_value.h"

namespace vardo {

void EaselDispatch(ScriptValue& result, uint16_t argument_count, const ScriptValue* arguments);

}  // namespace vardo
