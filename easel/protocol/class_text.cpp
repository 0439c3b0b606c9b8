// The text operations (class 7): the text tool's lists, its font, size and
// style, and text drawn into a canvas. The changes and the drawing act only
// while the text tool is current; the lists, the font name and the size
// answer whichever tool is current.
#include "easel/document/easel_document.h"
#include "easel/manager/easel_manager.h"
#include "easel/protocol/easel_call.h"
#include "easel/protocol/easel_operations.h"
#include "engine/runtime/script/collection.h"

namespace vardo {
namespace {

using Type = ScriptValueType;

// The three bools go out in the order underline, italic, bold, so a style that is italic alone
// answers 0, 1, 0. kListStyles and kGetStyle both answer through here, which keeps their order the
// same.
void AnswerStyle(const EaselCall& call, const TextStyle& style) {
    Collection flags;
    flags.AppendCopy(ScriptValue::OfBool(style.underline ? 1 : 0));
    flags.AppendCopy(ScriptValue::OfBool(style.italic ? 1 : 0));
    flags.AppendCopy(ScriptValue::OfBool(style.bold ? 1 : 0));
    call.Result().SetCollection(&flags);
}

// The text at (x, y) of any canvas: its size argument is a pixel size, as
// the tool draws in.
void DrawText(const EaselCall& call, const EaselManager& manager) {
    // Indexes 0 and 1 hold the class and the operation, so these nine types stand for indexes 2 to
    // 10. The check must come before the reads below, because At does not test its index.
    if (!call.Matches({Type::kAid, Type::kFloat, Type::kFloat, Type::kStr, Type::kStr, Type::kFloat, Type::kBool,
                       Type::kBool, Type::kBool})) {
        return;
    }
    CanvasActor* canvas = call.Canvas(2);
    // The page size is not tested here, unlike in ChangeCanvasArea, so text can go into a canvas
    // of another size than the drawing's.
    MemoryBitmap* bitmap = CanvasBitmapOf(canvas);
    if (bitmap == nullptr) return;
    TextFont font;
    font.name = call.At(6).GetString();
    // The cast holds a size beyond the 16-bit range at its limit, so 40000 becomes 32767 instead
    // of wrapping to a negative size.
    font.size = SaturatingCast<int16_t>(call.At(7).GetFloat());
    font.style = TextStyle{call.Flag(8), call.Flag(9), call.Flag(10)};
    const Rect drawn = manager.DrawText(*bitmap, Point(call.Integer(3), call.Integer(4)),
                                        call.At(5).GetString().View(), font);
    InvalidateCanvasRect(drawn, canvas, true);
}

}  // namespace

// The drawing is tested in the three changing cases rather than once at the top, so that the lists
// and the getters still answer while no drawing is open.
void HandleClassText(const EaselCall& call, int32_t op) {
    EaselManager* manager = CurrentEaselManager();
    if (manager == nullptr) return;
    EaselDocument* document = manager->Document();
    ScriptValue& result = call.Result();
    switch (static_cast<EaselOp>(op)) {
        case EaselOp::kListFonts: {
            Collection names;
            for (const std::string& name : manager->ListFonts()) names.AppendCopy(ScriptValue::OfString(String(name)));
            result.SetCollection(&names);
            return;
        }
        case EaselOp::kSetFont:
            if (document == nullptr) return;
            // ChangeCanvasArea checks the types before it runs the lambda, so argument 3 is known
            // to be there when it is read.
            ChangeCanvasArea(call, *document, {Type::kAid, Type::kStr}, [&](Bitmap& bitmap) {
                return document->SetTextFont(bitmap, call.At(3).GetString());
            });
            return;
        case EaselOp::kGetFont: result.SetString(manager->TextFontName()); return;
        case EaselOp::kListSizes: {
            Collection sizes;
            for (const int16_t size : manager->ListFontSizes()) sizes.AppendCopy(ScriptValue::OfFloat(size));
            result.SetCollection(&sizes);
            return;
        }
        case EaselOp::kSetSize:
            if (document == nullptr) return;
            ChangeCanvasArea(call, *document, {Type::kAid, Type::kFloat}, [&](Bitmap& bitmap) {
                return document->SetTextSize(bitmap, SaturatingCast<int16_t>(call.At(3).GetFloat()));
            });
            return;
        case EaselOp::kGetSize: result.SetFloat(manager->TextFontSize()); return;
        case EaselOp::kListStyles: AnswerStyle(call, manager->ListTextStyles()); return;
        case EaselOp::kSetStyle:
            if (document == nullptr) return;
            // The canvas is argument 2, so the style's flags start at 3.
            ChangeCanvasArea(call, *document, {Type::kAid, Type::kBool, Type::kBool, Type::kBool}, [&](Bitmap& bitmap) {
                return document->SetTextStyle(bitmap, call.Flag(3), call.Flag(4), call.Flag(5));
            });
            return;
        case EaselOp::kGetStyle: AnswerStyle(call, manager->GetTextStyle()); return;
        case EaselOp::kDraw: DrawText(call, *manager); return;
        // Codes of other classes arrive here too, since the dispatcher checks just the overall
        // range; they leave the result untouched.
        default: return;
    }
}

}  // namespace vardo
