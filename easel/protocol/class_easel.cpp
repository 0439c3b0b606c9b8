// The drawing's operations (class 2): its life on a canvas, the mouse and
// keys, clearing, refreshing and undo, the selection's copy, paste and
// scaling, faces, the banner's text, and the view. Those on disk are in
// class_easel_files.cpp.
#include "easel/document/easel_codes.h"
#include "easel/document/easel_document.h"
#include "easel/manager/easel_manager.h"
#include "easel/protocol/easel_call.h"
#include "easel/protocol/easel_operations.h"
#include "engine/runtime/script/collection.h"

namespace vardo {
namespace {

using Type = ScriptValueType;

// These stand in for the arguments at index 6 and 7 when a call to open a drawing leaves them out.
constexpr int32_t kDefaultFaceCount = 1;
constexpr Ruling kDefaultRuling = Ruling::kNone;

// A new drawing of the canvas's picture size, shown on the whole canvas.
void OpenDrawing(const EaselCall& call, EaselManager& manager) {
    // The list covers the required arguments at index 2 to 5: canvas, two colours and easel code.
    // The face count and ruling after them are optional, so each is tested with Has before it is
    // read, and a call with only the first four still opens a drawing.
    if (!call.Matches({Type::kAid, Type::kFloat, Type::kFloat, Type::kFloat})) return;
    CanvasActor* canvas = call.Canvas(2);
    MemoryBitmap* bitmap = CanvasBitmapOf(canvas);
    // Both conditions come before anything is created: the new drawing takes its size from the
    // picture, and an open drawing is never replaced here, so a script has to terminate the old
    // one first.
    if (bitmap == nullptr || manager.Document() != nullptr) return;
    const int32_t easel_code = call.Integer(5);
    const int32_t faces = call.Has(6) ? call.Integer(6) : kDefaultFaceCount;
    const Ruling ruling = call.Has(7) ? static_cast<Ruling>(call.Integer(7)) : kDefaultRuling;
    // The script gives only the easel code; the class is derived from it here, so the two that
    // reach the document agree.
    manager.OpenNewDocument(call.Colour(3), call.Colour(4), Size(bitmap->Width(), bitmap->Height()),
                            EaselClassOf(easel_code), easel_code, faces, ruling);
    // Only valid after OpenNewDocument, since the check above made sure that no document was open
    // until then.
    manager.Document()->Refresh(*bitmap);
    RefreshWholeCanvas(*canvas);
}

// A mouse event at (x, y) of the canvas.
Rect SendMouseEvent(EaselDocument& document, EaselOp op, Bitmap& target, Point point) {
    switch (op) {
        case EaselOp::kMouseDown: return document.MouseDown(target, point);
        case EaselOp::kMouseUp: return document.MouseUp(target, point);
        case EaselOp::kMouseMoved: return document.MouseMoved(target, point);
        case EaselOp::kMouseEntered: return document.MouseEntered(target, point);
        // The default stands for the mouse leaving. HandleClassEasel passes only the five mouse
        // operations; a new one needs its own case here, or it would be treated as an exit.
        default: return document.MouseExited(target, point);
    }
}

// Works on up to three canvases: the drawing's at index 2, the clipboard's at 3 and a source at 4.
// The first two must have pictures, while a missing source is passed on as null.
void Copy(const EaselCall& call, EaselManager& manager, EaselDocument& document) {
    if (!call.Matches({Type::kAid, Type::kAid})) return;
    const DrawingCanvas target = DrawingCanvasOf(call, 2, document);
    CanvasActor* clipboard = call.Canvas(3);
    MemoryBitmap* clipboard_bitmap = CanvasBitmapOf(clipboard);
    if (!target || clipboard_bitmap == nullptr) return;
    // The source is any canvas, whatever the argument's type says.
    const Bitmap* source = CanvasBitmapOf(call.Canvas(4));
    const Rect changed = manager.CopySelection(document, *target.bitmap, *clipboard_bitmap, source);
    // The two canvases are refreshed differently: CopySelection returns one rectangle, which is
    // applied to the drawing's canvas, so the clipboard's canvas is redrawn whole.
    InvalidateCanvasRect(changed, target.canvas, true);
    RefreshWholeCanvas(*clipboard);
}

void SetBannerAttributes(const EaselCall& call, EaselDocument& document) {
    if (!call.Matches({Type::kStr, Type::kFloat, Type::kBool, Type::kBool, Type::kBool, Type::kFloat})) return;
    // Scripts send underline, italic and bold at index 4, 5 and 6, but the document takes them in
    // the opposite order, so the flags are read from 6 down to 4. Changing either order alone
    // would swap bold with underline.
    document.SetBannerAttribs(call.At(2).GetString(), SaturatingCast<int16_t>(call.At(3).GetFloat()),
                              /*bold=*/call.Flag(6), /*italic=*/call.Flag(5), /*underline=*/call.Flag(4),
                              call.Integer(7));
}

// The list follows the order in which SetBannerAttributes reads its arguments, font name, size,
// underline, italic, bold, colour, so item 1 of the answer corresponds to argument index 2 and
// item 6 to index 7. Keep both orders in step.
void AnswerBannerAttributes(const EaselCall& call, const EaselDocument& document) {
    const BannerAttributes& banner = document.GetBannerAttribs();
    Collection list;
    list.AppendCopy(ScriptValue::OfString(banner.font_name));
    list.AppendCopy(ScriptValue::OfFloat(banner.font_size));
    list.AppendCopy(ScriptValue::OfBool(banner.underline ? 1 : 0));
    list.AppendCopy(ScriptValue::OfBool(banner.italic ? 1 : 0));
    list.AppendCopy(ScriptValue::OfBool(banner.bold ? 1 : 0));
    list.AppendCopy(ScriptValue::OfFloat(banner.colour));
    call.Result().SetCollection(&list);
}

void AnswerOrigin(const EaselCall& call, const EaselDocument& document) {
    Collection origin;
    origin.AppendCopy(ScriptValue::OfFloat(document.Origin().x));
    origin.AppendCopy(ScriptValue::OfFloat(document.Origin().y));
    call.Result().SetCollection(&origin);
}

// Zoom in, zoom out or the origin, at (x, y); answers the zoom.
template <typename Act>
void ChangeView(const EaselCall& call, EaselDocument& document, Act&& act) {
    // The answer is set inside the callback because the zoom is known only once the act has run on
    // the picture. If the callback does not run, no zoom is answered here.
    ChangeWholeCanvas(call, document, {Type::kAid, Type::kFloat, Type::kFloat}, [&](Bitmap& bitmap) {
        call.Result().SetFloat(act(Point(call.Integer(3), call.Integer(4)), bitmap));
    });
}

}  // namespace

// Dispatches in a fixed order: opening first, then the disk and print operations, and last those
// that need an open drawing. The first groups come before the document check because a drawing can
// only be opened from disk while none is open.
void HandleClassEasel(const EaselCall& call, int32_t op_code) {
    EaselManager* manager = CurrentEaselManager();
    if (manager == nullptr) return;
    const auto op = static_cast<EaselOp>(op_code);
    if (op == EaselOp::kInit) {
        OpenDrawing(call, *manager);
        return;
    }
    // True means that the operation belonged to that group, even if it did nothing, so the search
    // ends there.
    if (HandleEaselFileOperation(call, *manager, op)) return;
    if (HandleEaselPrintOperation(call, *manager, op)) return;
    EaselDocument* open = manager->Document();
    // From here on a drawing is required; without one, even the getters leave the result
    // untouched.
    if (open == nullptr) return;
    EaselDocument& document = *open;
    // Named lists keep their backing arrays alive for the whole function, so the cases below can
    // share them.
    const auto canvas_only = {Type::kAid};
    const auto canvas_and_number = {Type::kAid, Type::kFloat};
    switch (op) {
        // The document reference names the drawing being deleted, so nothing may use it after this
        // call.
        case EaselOp::kTerminate: manager->DeleteDocument(); return;
        case EaselOp::kMouseDown:
        case EaselOp::kMouseUp:
        case EaselOp::kMouseMoved:
        case EaselOp::kMouseEntered:
        case EaselOp::kMouseExited:
            ChangeCanvasArea(call, document, {Type::kAid, Type::kFloat, Type::kFloat}, [&](Bitmap& bitmap) {
                return SendMouseEvent(document, op, bitmap, Point(call.Integer(3), call.Integer(4)));
            });
            return;
        case EaselOp::kClear:
            // Callbacks for ChangeWholeCanvas return nothing, while those for ChangeCanvasArea
            // return the rectangle they changed. An operation that can alter the entire picture,
            // such as clear, refresh or undo, belongs with the first.
            ChangeWholeCanvas(call, document, canvas_only, [&](Bitmap& b) { document.Clear(b); });
            return;
        case EaselOp::kUpdate:
            ChangeWholeCanvas(call, document, canvas_only, [&](Bitmap& b) { document.Refresh(b); });
            return;
        case EaselOp::kUndo:
            ChangeWholeCanvas(call, document, canvas_only, [&](Bitmap& b) { document.Undo(b); });
            return;
        case EaselOp::kCopy: Copy(call, *manager, document); return;
        // Copy, paste, scale, flip and mirror go through the manager, with the document passed
        // along; the other edits here call the document directly.
        case EaselOp::kPaste:
            ChangeCanvasArea(call, document, canvas_only,
                             [&](Bitmap& b) { return manager->PasteSelection(document, b); });
            return;
        case EaselOp::kScale:
            ChangeCanvasArea(call, document, canvas_and_number,
                             [&](Bitmap& b) { return manager->ScaleSelection(document, b, call.Integer(3)); });
            return;
        case EaselOp::kFlip:
            ChangeCanvasArea(call, document, canvas_only,
                             [&](Bitmap& b) { return manager->FlipSelection(document, b); });
            return;
        case EaselOp::kMirror:
            ChangeCanvasArea(call, document, canvas_only,
                             [&](Bitmap& b) { return manager->MirrorSelection(document, b); });
            return;
        case EaselOp::kSetFace:
            ChangeWholeCanvas(call, document, canvas_and_number,
                              [&](Bitmap& b) { document.SetFace(call.Integer(3), b); });
            return;
        case EaselOp::kGetFace: call.Result().SetFloat(document.GetFace()); return;
        case EaselOp::kKeyPress:
            // The key is the number at index 3, after the canvas.
            ChangeCanvasArea(call, document, canvas_and_number,
                             [&](Bitmap& b) { return document.KeyPress(b, call.Integer(3)); });
            return;
        case EaselOp::kGetBannerText: call.Result().SetString(document.BannerText()); return;
        case EaselOp::kSetBannerText:
            if (call.Matches({Type::kStr})) document.SetBannerText(call.At(2).GetString());
            return;
        case EaselOp::kGetBannerAttribs: AnswerBannerAttributes(call, document); return;
        case EaselOp::kSetBannerAttribs: SetBannerAttributes(call, document); return;
        case EaselOp::kZoomIn:
            ChangeView(call, document, [&](Point p, Bitmap& b) { return document.ZoomIn(p, b); });
            return;
        case EaselOp::kZoomOut:
            ChangeView(call, document, [&](Point p, Bitmap& b) { return document.ZoomOut(p, b); });
            return;
        case EaselOp::kSetOrigin:
            ChangeView(call, document, [&](Point p, Bitmap& b) { return document.SetOrigin(p, b); });
            return;
        case EaselOp::kZoomReset:
            // Takes no point and answers no zoom, so it bypasses ChangeView; a script that wants
            // the zoom afterwards asks with kGetZoom.
            ChangeWholeCanvas(call, document, canvas_only, [&](Bitmap& b) { document.ZoomReset(b); });
            return;
        case EaselOp::kGetOrigin: AnswerOrigin(call, document); return;
        case EaselOp::kGetZoom: call.Result().SetFloat(document.Zoom()); return;
        default: return;
    }
}

}  // namespace vardo
