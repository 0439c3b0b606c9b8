// The ready-made pictures' operations: clip art (class 5) and stamps
// (class 6), which act only while their tool is current, and the ideas of
// each easel class (class 8).
#include "easel/document/easel_document.h"
#include "easel/manager/easel_manager.h"
#include "easel/protocol/easel_call.h"
#include "easel/protocol/easel_operations.h"
#include "engine/runtime/script/collection.h"

namespace vardo {
namespace {

using Type = ScriptValueType;

// Answers a two-item list, width first and then height; clip art and stamps share it, so a script
// reads both sizes the same way.
void AnswerSize(const EaselCall& call, Size size) {
    Collection numbers;
    numbers.AppendCopy(ScriptValue::OfFloat(size.width));
    numbers.AppendCopy(ScriptValue::OfFloat(size.height));
    call.Result().SetCollection(&numbers);
}

// Into any canvas: the canvas, x and y, then the operation's own numbers.
template <typename Draw>
void DrawIntoCanvas(const EaselCall& call, std::initializer_list<ScriptValueType> types, Draw&& draw) {
    // The type list has to cover every index that the draw callback reads, because this is the one
    // check made before the numbers are used. Index 2 is the canvas, 3 and 4 are the point, and
    // the operation's own numbers start at 5.
    if (!call.Matches(types)) return;
    CanvasActor* canvas = call.Canvas(2);
    MemoryBitmap* bitmap = CanvasBitmapOf(canvas);
    if (bitmap == nullptr) return;
    // The draw runs first, as an argument of the refresh, and returns the rectangle it changed in
    // picture coordinates; passing true has that rectangle moved to the canvas's place on the
    // stage.
    InvalidateCanvasRect(draw(*bitmap, Point(call.Integer(3), call.Integer(4))), canvas, true);
}

}  // namespace

void HandleClassClipArt(const EaselCall& call, int32_t op) {
    EaselManager* manager = CurrentEaselManager();
    if (manager == nullptr) return;
    switch (static_cast<EaselOp>(op)) {
        case EaselOp::kInit:
            if (call.Matches({Type::kFloat, Type::kFloat})) manager->SetClipArtCache(call.Integer(2), call.Integer(3));
            return;
        case EaselOp::kTerminate: manager->ReleaseClipArt(); return;
        case EaselOp::kCount: call.Result().SetFloat(manager->ClipArtCount()); return;
        case EaselOp::kSize: AnswerSize(call, manager->ClipArtSize()); return;
        case EaselOp::kSelect: {
            EaselDocument* document = manager->Document();
            if (document == nullptr) return;
            // Selecting clip art needs an open drawing and its canvas, so the canvas takes index 2
            // and the clip art number comes at 3. The callback returns the changed area.
            ChangeCanvasArea(call, *document, {Type::kAid, Type::kFloat}, [&](Bitmap& bitmap) {
                return manager->SelectClipArt(call.Integer(3), *document, bitmap);
            });
            return;
        }
        case EaselOp::kSetCategory:
            if (call.Matches({Type::kFloat})) manager->SetClipArtCategory(call.Integer(2));
            return;
        case EaselOp::kDraw:
            // Five types cover indexes 2 to 6: canvas, x, y, and the two numbers the callback
            // reads at 5 and 6. Reading a further argument there means lengthening this list too.
            DrawIntoCanvas(call, {Type::kAid, Type::kFloat, Type::kFloat, Type::kFloat, Type::kFloat},
                           [&](Bitmap& bitmap, Point point) {
                               return manager->DrawClipArt(call.Integer(5), bitmap, point, call.Integer(6));
                           });
            return;
        default: return;
    }
}

void HandleClassStampArt(const EaselCall& call, int32_t op) {
    EaselManager* manager = CurrentEaselManager();
    if (manager == nullptr) return;
    switch (static_cast<EaselOp>(op)) {
        case EaselOp::kInit: manager->LoadStamps(); return;
        case EaselOp::kTerminate: manager->ReleaseStamps(); return;
        case EaselOp::kCount: call.Result().SetFloat(manager->StampCount()); return;
        case EaselOp::kSize: AnswerSize(call, manager->StampSize()); return;
        case EaselOp::kSelect:
            // Unlike clip art, selecting a stamp touches no canvas and needs no open drawing, so
            // the stamp number sits at index 2.
            if (call.Matches({Type::kFloat})) manager->SelectStamp(call.Integer(2));
            return;
        case EaselOp::kDraw:
            // One number fewer than for clip art: the four types end at index 5, the stamp's
            // number.
            DrawIntoCanvas(call, {Type::kAid, Type::kFloat, Type::kFloat, Type::kFloat},
                           [&](Bitmap& bitmap, Point point) {
                               return manager->DrawStamp(call.Integer(5), bitmap, point);
                           });
            return;
        default: return;
    }
}

void HandleClassIdeas(const EaselCall& call, int32_t op) {
    EaselManager* manager = CurrentEaselManager();
    if (manager == nullptr) return;
    ScriptValue& result = call.Result();
    switch (static_cast<EaselOp>(op)) {
        case EaselOp::kSet:
            if (call.Matches({Type::kFloat, Type::kFloat})) {
                // The second value goes through SaturatingCast to 16 bits instead of Integer,
                // since the manager is handed an unsigned 16-bit index.
                manager->SetIdeaIndex(call.Integer(2), SaturatingCast<uint16_t>(call.At(3).GetFloat()));
            }
            return;
        // The getters answer 0 for arguments that fail the check.
        case EaselOp::kGet:
            result.SetFloat(call.Matches({Type::kFloat}) ? manager->GetIdeaIndex(call.Integer(2)) : 0);
            return;
        case EaselOp::kCount:
            result.SetFloat(call.Matches({Type::kFloat}) ? manager->IdeaCount(call.Integer(2)) : 0);
            return;
        case EaselOp::kDraw:
            // Same argument layout as drawing a stamp, with the idea's number at index 5.
            DrawIntoCanvas(call, {Type::kAid, Type::kFloat, Type::kFloat, Type::kFloat},
                           [&](Bitmap& bitmap, Point point) {
                               return manager->DrawIdea(call.Integer(5), bitmap, point);
                           });
            return;
        default: return;
    }
}

}  // namespace vardo
