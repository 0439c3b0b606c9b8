// The easel's users (class 4): the list, adding, renaming and deleting a
// user with the user's folder, and the check of a new name.
#include "easel/manager/easel_manager.h"
#include "easel/protocol/easel_call.h"
#include "easel/protocol/easel_operations.h"

namespace vardo {

void HandleClassUser(const EaselCall& call, int32_t op) {
    EaselManager* manager = CurrentEaselManager();
    if (manager == nullptr) return;
    EaselCatalogue& catalogue = manager->Catalogue();
    using Type = ScriptValueType;
    const auto name = [&](uint16_t index) { return call.At(index).GetString().View(); };
    switch (static_cast<EaselOp>(op)) {
        case EaselOp::kList: AnswerNames(call, catalogue.ListUsers()); return;
        case EaselOp::kDelete:
            if (call.Matches({Type::kStr})) catalogue.DeleteUser(name(2));
            return;
        case EaselOp::kChange:
            if (call.Matches({Type::kStr, Type::kStr})) catalogue.RenameUser(name(2), name(3));
            return;
        case EaselOp::kAdd:
            if (call.Matches({Type::kStr})) catalogue.AddUser(name(2));
            return;
        case EaselOp::kValidate:
            if (call.Matches({Type::kStr})) call.Result().SetFloat(catalogue.ValidateUserName(name(2)));
            return;
        default: return;
    }
}

}  // namespace vardo
