/*
 * Routes a script call to the handler of its class, once the arguments are wrapped in an EaselCall
 * and both codes are in range. The init operation must come before the tool, text and user
 * operations, whose handlers return at once without a manager. The lookup of a canvas that fits
 * the drawing is here as well, shared by the handlers' canvas templates.
 */
#include "easel/protocol/easel_dispatch.h"

#include "easel/document/easel_document.h"
#include "easel/manager/easel_manager.h"
#include "easel/protocol/easel_call.h"
#include "easel/protocol/easel_operations.h"

namespace vardo {

DrawingCanvas DrawingCanvasOf(const EaselCall& call, uint16_t index, const EaselDocument& document) {
    CanvasActor* canvas = call.Canvas(index);
    MemoryBitmap* bitmap = CanvasBitmapOf(canvas);
    // The tools keep to the target's size, which must be the images'.
    if (bitmap == nullptr || Size(bitmap->Width(), bitmap->Height()) != document.PageSize()) return {};
    return {canvas, bitmap};
}

void HandleClassGlobal(const EaselCall&, int32_t op) {
    switch (static_cast<EaselOp>(op)) {
        case EaselOp::kInit: CreateEaselManager(); return;
        case EaselOp::kTerminate: DestroyEaselManager(); return;
        default: return;
    }
}

void EaselDispatch(ScriptValue& result, uint16_t argument_count, const ScriptValue* arguments) {
    if (argument_count < 2) return;
    const EaselCall call(result, argument_count, arguments);
    const int32_t op_class = call.Integer(0);
    const int32_t op = call.Integer(1);
    // A code that is missing its number reads as 0, below both ranges, and stops here. Whether the
    // operation belongs to the class is left to the handler.
    if (op_class < kFirstOpClass || op_class > kLastOpClass || op < kFirstEaselOp || op > kLastEaselOp) return;
    // The range check admits exactly the enumerators, so no default is needed.
    switch (static_cast<OpClass>(op_class)) {
        case OpClass::kGlobal: HandleClassGlobal(call, op); return;
        case OpClass::kEasel: HandleClassEasel(call, op); return;
        case OpClass::kTool: HandleClassTool(call, op); return;
        case OpClass::kUser: HandleClassUser(call, op); return;
        case OpClass::kClipArt: HandleClassClipArt(call, op); return;
        case OpClass::kStampArt: HandleClassStampArt(call, op); return;
        case OpClass::kText: HandleClassText(call, op); return;
        case OpClass::kIdeas: HandleClassIdeas(call, op); return;
    }
}

}  // namespace vardo
