#pragma once
// One call of the easel's entry as its class handlers read it.

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

#include "easel/protocol/argument_check.h"
#include "easel/protocol/canvas_lookup.h"
#include "engine/runtime/core/numeric.h"
#include "engine/runtime/script/script_value.h"

namespace vardo {

class EaselDocument;
class EaselManager;
enum class EaselOp : int32_t;

class EaselCall {
public:
    EaselCall(ScriptValue& result, uint16_t count, const ScriptValue* arguments)
        : result_(result), count_(count), arguments_(arguments) {}

    ScriptValue& Result() const { return result_; }
    uint16_t Count() const { return count_; }
    bool Has(uint16_t index) const { return index < count_; }
    const ScriptValue& At(uint16_t index) const { return arguments_[index]; }

    // The operation's own arguments, from the third, against their types.
    bool Matches(std::initializer_list<ScriptValueType> types) const {
        return EaselArgsMatch(count_, arguments_, std::span<const ScriptValueType>(types.begin(), types.size()));
    }
    // The argument as a number truncated toward zero; 0 when it is missing
    // or no number.
    int32_t Integer(uint16_t index) const {
        return Has(index) ? SaturatingCast<int32_t>(arguments_[index].GetFloat()) : 0;
    }
    // The low byte: a palette entry.
    uint8_t Colour(uint16_t index) const { return static_cast<uint8_t>(Integer(index)); }
    // Any bool other than 0 is on.
    bool Flag(uint16_t index) const { return Has(index) && arguments_[index].GetBool() != 0; }
    // The canvas the argument names; none when it names none.
    CanvasActor* Canvas(uint16_t index) const {
        return Has(index) ? FindCanvasActor(arguments_[index].GetActorId()) : nullptr;
    }

private:
    ScriptValue& result_;
    uint16_t count_;
    const ScriptValue* arguments_;
};

// A canvas the drawing shows on: its picture has the drawing's page size.
struct DrawingCanvas {
    CanvasActor* canvas = nullptr;
    MemoryBitmap* bitmap = nullptr;
    explicit operator bool() const { return bitmap != nullptr; }
};
// The canvas of the argument when the drawing renders into it; an empty
// one otherwise.
DrawingCanvas DrawingCanvasOf(const EaselCall& call, uint16_t index, const EaselDocument& document);

// An operation on the drawing's canvas (the third argument), checked
// against the types: `act` takes the canvas's picture and answers the area
// it changed there, which is refreshed.
template <typename Act>
void ChangeCanvasArea(const EaselCall& call, const EaselDocument& document,
                      std::initializer_list<ScriptValueType> types, Act&& act) {
    if (!call.Matches(types)) return;
    const DrawingCanvas target = DrawingCanvasOf(call, 2, document);
    if (!target) return;
    InvalidateCanvasRect(act(*target.bitmap), target.canvas, true);
}

// The same for an operation that repaints the whole canvas.
template <typename Act>
void ChangeWholeCanvas(const EaselCall& call, const EaselDocument& document,
                       std::initializer_list<ScriptValueType> types, Act&& act) {
    if (!call.Matches(types)) return;
    const DrawingCanvas target = DrawingCanvasOf(call, 2, document);
    if (!target) return;
    act(*target.bitmap);
    RefreshWholeCanvas(*target.canvas);
}

// The names as the call's result: a collection of strings.
void AnswerNames(const EaselCall& call, const std::vector<std::string>& names);

void HandleClassGlobal(const EaselCall& call, int32_t op);
void HandleClassEasel(const EaselCall& call, int32_t op);
// The drawing's operations on disk; false for any other operation.
bool HandleEaselFileOperation(const EaselCall& call, EaselManager& manager, EaselOp op);
// The drawing's printing operations; false for any other operation.
bool HandleEaselPrintOperation(const EaselCall& call, EaselManager& manager, EaselOp op);
void HandleClassTool(const EaselCall& call, int32_t op);
void HandleClassUser(const EaselCall& call, int32_t op);
void HandleClassText(const EaselCall& call, int32_t op);
void HandleClassClipArt(const EaselCall& call, int32_t op);
void HandleClassStampArt(const EaselCall& call, int32_t op);
void HandleClassIdeas(const EaselCall& call, int32_t op);

}  // namespace vardo
