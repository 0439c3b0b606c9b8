// The tools' operations (class 3): the tool change, the colour, and the
// drawing settings the tools share.
#include "easel/document/easel_document.h"
#include "easel/manager/easel_manager.h"
#include "easel/protocol/easel_call.h"
#include "easel/protocol/easel_operations.h"
#include "easel/surface/easel_settings.h"
#include "easel/surface/textures.h"

namespace vardo {
namespace {

using Type = ScriptValueType;

// The size codes accepted are 0, 1 and 2.
constexpr int32_t kLargestSizeCode = 2;

}  // namespace

// Two kinds of change meet here. The tool and the colour act on the drawing and may repaint, so
// they go through ChangeCanvasArea with a canvas; the other setters store a value without a canvas
// or a drawing.
void HandleClassTool(const EaselCall& call, int32_t op) {
    EaselManager* manager = CurrentEaselManager();
    if (manager == nullptr) return;
    EaselDocument* document = manager->Document();
    EaselSettings& settings = CurrentEaselSettings();
    ScriptValue& result = call.Result();
    switch (static_cast<EaselOp>(op)) {
        case EaselOp::kSet: {
            // Reading before the type check is harmless: a missing argument reads as 0, and
            // ChangeCanvasArea still refuses the call. The range includes kFinishPendingWork
            // itself.
            const int32_t code = call.Integer(3);
            if (document == nullptr || code < 0 || code > EaselManager::kFinishPendingWork) return;
            ChangeCanvasArea(call, *document, {Type::kAid, Type::kFloat},
                             [&](Bitmap& bitmap) { return document->SelectTool(bitmap, code); });
            return;
        }
        case EaselOp::kGet: result.SetFloat(manager->CurrentToolCode()); return;
        case EaselOp::kSetColor:
            if (document == nullptr) return;
            // Colour keeps the low byte of the number, so 257 selects palette entry 1.
            ChangeCanvasArea(call, *document, {Type::kAid, Type::kFloat, Type::kBool}, [&](Bitmap& bitmap) {
                return document->SetColour(bitmap, call.Colour(3), call.Flag(4));
            });
            return;
        case EaselOp::kGetColor: result.SetFloat(settings.current_colour); return;
        case EaselOp::kSetCrazyLine:
            if (call.Matches({Type::kFloat})) manager->SetCrazyLine(call.Integer(2));
            return;
        // The crazy line's code is never read back: this answers the texture.
        case EaselOp::kGetCrazyLine:
        case EaselOp::kGetTexture: result.SetFloat(settings.texture_index); return;
        case EaselOp::kSetTexture: {
            // An index outside 0 to kTextureCount - 1 is ignored and the earlier texture stays, so
            // readers of texture_index need not clamp what is stored here.
            const int32_t index = call.Integer(2);
            if (call.Matches({Type::kFloat}) && index >= 0 && index < kTextureCount) settings.texture_index = index;
            return;
        }
        case EaselOp::kSetSize: {
            // As with the texture, a code out of range is dropped, not clamped: 3 leaves the size
            // as it was.
            const int32_t code = call.Integer(2);
            if (call.Matches({Type::kFloat}) && code >= 0 && code <= kLargestSizeCode) settings.size_code = code;
            return;
        }
        case EaselOp::kGetSize: result.SetFloat(settings.size_code); return;
        case EaselOp::kSetGlitterColor:
            if (call.Matches({Type::kFloat})) settings.glitter_colour = call.Colour(2);
            return;
        default: return;
    }
}

}  // namespace vardo
