// The drawing's operations on disk (class 2): saving and opening drawing
// files, a user's saved drawings, the quick-start drawings, and the easel
// codes their files store. A drawing that does not open, or is refused,
// opens nothing and leaves the canvas as it was.
#include <string>
#include <vector>

#include "easel/document/easel_document.h"
#include "easel/drawing_file/drawing_file.h"
#include "easel/manager/easel_manager.h"
#include "easel/protocol/easel_call.h"
#include "easel/protocol/easel_operations.h"
#include "engine/runtime/script/collection.h"

namespace vardo {
namespace {

using Type = ScriptValueType;

// The view owns no characters, so whatever receives it must copy the text it wants to keep beyond
// the call.
std::string_view Text(const EaselCall& call, uint16_t index) { return call.At(index).GetString().View(); }

// A drawing from disk opened on the canvas (the third argument) at its
// picture's size, then shown there as a new drawing is; only while no
// drawing is open.
template <typename Open>
void OpenOnCanvas(const EaselCall& call, EaselManager& manager, std::initializer_list<ScriptValueType> types,
                  Open&& open) {
    // Each opener shares the layout of index 2 to 4, canvas and two colours, which is read here;
    // its own arguments start at 5 and are read by the open callback. The list passed in must
    // therefore cover both parts.
    if (!call.Matches(types) || manager.Document() != nullptr) return;
    CanvasActor* canvas = call.Canvas(2);
    MemoryBitmap* bitmap = CanvasBitmapOf(canvas);
    if (bitmap == nullptr) return;
    // The callback may return true only when it has left a drawing open in the manager, because
    // the next line uses the document without a null check.
    if (!open(call.Colour(3), call.Colour(4), Size(bitmap->Width(), bitmap->Height()))) return;
    manager.Document()->Refresh(*bitmap);
    RefreshWholeCanvas(*canvas);
}

}  // namespace

// No names gives an empty list, not a missing result, so a script can tell a user without drawings
// from a call whose arguments failed the check.
void AnswerNames(const EaselCall& call, const std::vector<std::string>& names) {
    Collection list;
    for (const std::string& name : names) list.AppendCopy(ScriptValue::OfString(String(std::string_view(name))));
    call.Result().SetCollection(&list);
}

// Returns whether the operation belongs to this group, not whether it succeeded. A call with wrong
// arguments or no open drawing still returns true, which stops HandleClassEasel from trying it
// elsewhere; false passes it on to the print and document operations.
bool HandleEaselFileOperation(const EaselCall& call, EaselManager& manager, EaselOp op) {
    EaselCatalogue& catalogue = manager.Catalogue();
    const auto user_and_art = {Type::kStr, Type::kStr};
    switch (op) {
        case EaselOp::kListSaved:
            if (call.Matches({Type::kStr})) AnswerNames(call, catalogue.ListSavedArt(Text(call, 2)));
            return true;
        case EaselOp::kListQuick:
            if (call.Matches({Type::kFloat})) AnswerNames(call, catalogue.ListQuickStart(call.Integer(2)));
            return true;
        case EaselOp::kOpen:
            OpenOnCanvas(call, manager, {Type::kAid, Type::kFloat, Type::kFloat, Type::kStr},
                         [&](uint8_t background, uint8_t foreground, Size size) {
                             return manager.OpenDocumentFile(background, foreground, size, Text(call, 5));
                         });
            return true;
        case EaselOp::kSave:
            // This group runs before the caller's check for an open drawing, so saving has to test
            // for one itself.
            if (manager.Document() != nullptr && call.Matches({Type::kStr})) {
                SaveDrawingFile(*manager.Document(), Text(call, 2));
            }
            return true;
        case EaselOp::kDelete:
            // False whatever happens.
            call.Result().SetBool(0);
            if (call.Matches(user_and_art)) catalogue.DeleteUserArt(Text(call, 2), Text(call, 3));
            return true;
        case EaselOp::kOpenUser:
            // The user is at index 5 and the drawing's name at 6, after the canvas and colours;
            // saving, deleting and asking for the code use 2 and 3, as they name no canvas.
            OpenOnCanvas(call, manager, {Type::kAid, Type::kFloat, Type::kFloat, Type::kStr, Type::kStr},
                         [&](uint8_t background, uint8_t foreground, Size size) {
                             return manager.OpenUserArt(background, foreground, size, Text(call, 5), Text(call, 6));
                         });
            return true;
        case EaselOp::kSaveUser:
            if (manager.Document() != nullptr && call.Matches(user_and_art)) {
                manager.SaveUserArt(Text(call, 2), Text(call, 3));
            }
            return true;
        case EaselOp::kOpenQuick:
            // A quick-start drawing is named by a number and a text, so index 5 is a float here
            // where a user's drawing has a string.
            OpenOnCanvas(call, manager, {Type::kAid, Type::kFloat, Type::kFloat, Type::kFloat, Type::kStr},
                         [&](uint8_t background, uint8_t foreground, Size size) {
                             return manager.OpenQuickStart(background, foreground, size, call.Integer(5),
                                                           Text(call, 6));
                         });
            return true;
        case EaselOp::kEaselOfFile:
            // Asking for a stored easel code opens nothing and needs no canvas, so it works
            // whether or not a drawing is open. Arguments that fail the check leave the result
            // untouched.
            if (call.Matches({Type::kStr})) call.Result().SetFloat(EaselOfFile(Text(call, 2)));
            return true;
        case EaselOp::kEaselOfUser:
            if (call.Matches(user_and_art)) {
                call.Result().SetFloat(catalogue.EaselOfUserArt(Text(call, 2), Text(call, 3)));
            }
            return true;
        case EaselOp::kEaselOfQuick:
            if (call.Matches({Type::kFloat, Type::kStr})) {
                call.Result().SetFloat(catalogue.EaselOfQuickStart(call.Integer(2), Text(call, 3)));
            }
            return true;
        default: return false;
    }
}

}  // namespace vardo
