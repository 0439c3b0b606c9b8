// The drawing's printing operations (class 2): the pages it prints, a page
// composed, shown on a canvas and printed, the banner's page count, and the
// page thrown away.
#include "easel/document/easel_document.h"
#include "easel/manager/easel_manager.h"
#include "easel/printing/drawing_print.h"
#include "easel/protocol/easel_call.h"
#include "easel/protocol/easel_operations.h"

namespace vardo {

bool HandleEaselPrintOperation(const EaselCall& call, EaselManager& manager, EaselOp op) {
    using Type = ScriptValueType;
    switch (op) {
        case EaselOp::kNumPrintedPages:
        case EaselOp::kComposePrintPage:
        case EaselOp::kPreviewPrintPage:
        case EaselOp::kPrintPage:
        case EaselOp::kSetBannerPageCount:
        case EaselOp::kGetBannerPageCount: break;
        case EaselOp::kDeletePrintBuffer: DeletePrintBuffer(); return true;
        default: return false;
    }
    EaselDocument* document = manager.Document();
    if (document == nullptr) return true;
    switch (op) {
        case EaselOp::kNumPrintedPages:
        case EaselOp::kGetBannerPageCount: call.Result().SetFloat(NumPrintedPages(*document)); return true;
        case EaselOp::kComposePrintPage:
            if (call.Matches({Type::kFloat})) ComposePrintPage(*document, call.Integer(2));
            return true;
        case EaselOp::kPreviewPrintPage: {
            // Any canvas: a preview is smaller than the drawing.
            if (!call.Matches({Type::kAid})) return true;
            CanvasActor* canvas = call.Canvas(2);
            MemoryBitmap* bitmap = CanvasBitmapOf(canvas);
            if (bitmap == nullptr) return true;
            PreviewPrintPage(*document, *bitmap);
            RefreshWholeCanvas(*canvas);
            return true;
        }
        case EaselOp::kPrintPage: PrintPage(*document); return true;
        case EaselOp::kSetBannerPageCount:
            if (call.Matches({Type::kFloat})) document->SetBannerPageCount(call.Integer(2));
            return true;
        default: return true;
    }
}

}  // namespace vardo
