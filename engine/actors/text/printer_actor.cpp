/*
 * Turns script calls into work on the shared print surface. HandleMethod looks the surface up at
 * each call and, without one, does nothing beyond answering false to the two methods preset below.
 * Printing goes through PrintActor, which wraps an actor for the surface to draw: a single actor
 * may get a page made to its size, while the actors of a collection are drawn one after another
 * before the page is printed.
 */
#include "engine/actors/text/printer_actor.h"

#include <string_view>

#include "engine/actors/stage/actor_drawing.h"
#include "engine/actors/stage/method_arguments.h"
#include "engine/devices/print/print_surface.h"
#include "engine/runtime/script/collection.h"
#include "platform/paths.h"

namespace vardo {

namespace {

// Script methods.
constexpr uint16_t kIsAvailable = 272;
constexpr uint16_t kPrintActors = 273;
constexpr uint16_t kPrintDisplay = 274;
constexpr uint16_t kSetOrientation = 277;
constexpr uint16_t kGetOrientation = 278;
// The setters run from 279 to 282 and the getters from 283 to 286. HandleMethod subtracts the
// first id of a group to get a margin index from 0 to 3, so the ids must stay consecutive and in
// the same order.
constexpr uint16_t kSetLeftMargin = 279;
constexpr uint16_t kSetBottomMargin = 282;
constexpr uint16_t kGetLeftMargin = 283;
constexpr uint16_t kGetBottomMargin = 286;
constexpr uint16_t kBeginDocument = 346;
constexpr uint16_t kEndDocument = 347;

constexpr std::string_view kPortraitWord = "PORTRAIT";
constexpr std::string_view kLandscapeWord = "LANDSCAPE";

}  // namespace

void PrinterActor::PrintActor(uint16_t actor_id, bool page_of_its_own, int print_flag) {
    PrintSurface* surface = PrintSurface::Instance();
    SpatialActor* actor = FindSpatialActor(actor_id);
    if (surface == nullptr || actor == nullptr) return;
    Point shift;
    // With a page already there, the actor is drawn without a shift.
    if (page_of_its_own && surface->GetPageBitmap() == nullptr) {
        const Rect shown = actor->GetBounds();
        surface->EnsurePage(shown.Extent());
        // An actor shown at (40, 60) gets the shift (-40, -60) and lands at the page's origin. If
        // no page could be made, the shift stays zero.
        if (surface->GetPageBitmap() != nullptr) shift = Point(0, 0) - shown.Origin();
    }
    ActorDrawing drawing(*actor);
    surface->DrawActor(drawing, print_flag, shift);
}

void PrinterActor::HandleMethod(uint16_t method_id, ScriptValue& result, uint16_t argument_count,
                                const ScriptValue* arguments) {
    const MethodArguments args(argument_count, arguments);
    PrintSurface* surface = PrintSurface::Instance();
    // Set before the surface is tested, so that scripts get false from these two when there is no
    // surface.
    if (method_id == kIsAvailable || method_id == kBeginDocument) result.SetBool(0);
    if (surface == nullptr) return;
    switch (method_id) {
        case kIsAvailable: result.SetBool(surface->IsPrinterAvailable() ? 1 : 0); return;
        case kPrintActors: {
            const ScriptValue& what = args.At(0);
            if (what.GetType() == ScriptValueType::kAid) {
                PrintActor(what.GetActorId(), true, 1);
            } else if (what.GetType() == ScriptValueType::kColl) {
                const Collection& list = what.GetCollection();
                const auto count = static_cast<uint16_t>(list.Count());
                // The members share one page, which is printed once after the loop.
                for (uint16_t i = 0; i < count; ++i) PrintActor(list.At(i).GetActorId(), false, 0);
                surface->PrintPageBitmap();
            }
            return;
        }
        case kPrintDisplay: surface->PrintDisplay(); return;
        case kSetOrientation: {
            const std::string_view word = args.At(0).GetString().View();
            // Any other word keeps the orientation as it was.
            if (platform::NamesEqualIgnoringCase(word, kPortraitWord)) surface->SetOrientation(PrintSurface::kPortrait);
            if (platform::NamesEqualIgnoringCase(word, kLandscapeWord)) surface->SetOrientation(PrintSurface::kLandscape);
            return;
        }
        case kGetOrientation:
            // Any orientation other than 0 reads as portrait.
            result.SetString(String(surface->Orientation() != 0 ? kPortraitWord : kLandscapeWord));
            return;
        // The surface reports success as 0, which becomes true for the script.
        case kBeginDocument: result.SetBool(surface->BeginDocument() == 0 ? 1 : 0); return;
        case kEndDocument: surface->EndDocument(); return;
        default: break;
    }
    if (method_id >= kSetLeftMargin && method_id <= kSetBottomMargin) {
        if (args.Has(1)) surface->SetMargin(method_id - kSetLeftMargin, args.Number(0));
    } else if (method_id >= kGetLeftMargin && method_id <= kGetBottomMargin) {
        result.SetFloat(surface->Margin(method_id - kGetLeftMargin));
    }
}

}  // namespace vardo
