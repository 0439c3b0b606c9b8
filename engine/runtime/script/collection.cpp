#include "engine/runtime/script/collection.h"

#include <algorithm>
#include <new>
#include <utility>
#include <vector>

#include "engine/runtime/core/numeric.h"
#include "engine/runtime/script/script_function.h"
#include "engine/runtime/script/script_object.h"
#include "engine/runtime/script/script_services.h"

namespace vardo {

namespace {

// An argument, or a none value for one the caller did not pass: methods read
// missing arguments as the getters' neutral values.
const ScriptValue& ArgumentAt(uint16_t argument_count, const ScriptValue* arguments, uint16_t index) {
    static const ScriptValue none;
    return index < argument_count && arguments != nullptr ? arguments[index] : none;
}

// A script's index: the number truncated toward zero, taken as an unsigned
// 16-bit position; a number outside 0..65535 names no element (-1).
int32_t PositionOf(const ScriptValue& index) {
    const int32_t position = SaturatingCast<int32_t>(index.GetFloat());
    return position >= 0 && position <= Collection::kMaxCount ? position : -1;
}

// Arguments for a call out of a list method: `first`, then the extra values,
// then the spare none value every callee may read.
std::vector<ScriptValue> CallArguments(const ScriptValue& first, uint16_t extra_count,
                                       const ScriptValue* extras) {
    std::vector<ScriptValue> call(static_cast<size_t>(extra_count) + 2);
    call[0] = first;
    for (uint16_t i = 0; i < extra_count; ++i) call[i + 1u] = extras[i];
    return call;
}

}  // namespace

Collection::ElementPool::~ElementPool() = default;

ScriptValue* Collection::ElementPool::Make(const ScriptValue& value) {
    if (free_ == nullptr) Grow();
    Slot* const slot = free_;
    free_ = slot->next;
    try {
        return new (slot->value) ScriptValue(value);
    } catch (...) {
        slot->next = free_;
        free_ = slot;
        throw;
    }
}

void Collection::ElementPool::Destroy(ScriptValue* element) {
    element->~ScriptValue();
    Slot* const slot = reinterpret_cast<Slot*>(element);
    slot->next = free_;
    free_ = slot;
}

void Collection::ElementPool::Swap(ElementPool& other) noexcept {
    std::swap(slabs_, other.slabs_);
    std::swap(free_, other.free_);
}

// Slabs of 16 slots, then twice the last, up to 1024.
void Collection::ElementPool::Grow() {
    const size_t count = slabs_.empty() ? 16 : std::min<size_t>(1024, 16u << std::min<size_t>(slabs_.size(), 6));
    slabs_.push_back(std::make_unique<Slot[]>(count));
    Slot* const slab = slabs_.back().get();
    for (size_t i = 0; i < count; ++i) slab[i].next = i + 1 < count ? &slab[i + 1] : free_;
    free_ = slab;
}

Collection::Collection(int32_t capacity) : items_(capacity) {}

Collection::Collection(const Collection& other)
    : std::enable_shared_from_this<Collection>(), items_(other.items_.Count()) {
    for (const ScriptValue* element : other.items_) items_.Append(elements_.Make(*element));
}

Collection& Collection::operator=(const Collection& other) {
    if (this == &other) return *this;
    // Copy first: the other list may live inside one of this list's elements.
    Collection copy(other);
    std::swap(items_, copy.items_);
    elements_.Swap(copy.elements_);
    return *this;
}

Collection::~Collection() { DeleteElements(); }

void Collection::DeleteElements() {
    while (!items_.IsEmpty()) elements_.Destroy(items_.PopBack());
}

bool Collection::AppendCopy(const ScriptValue& value) {
    if (items_.Count() >= kMaxCount) return false;
    ScriptValue* const element = elements_.Make(value);
    try {
        items_.Append(element);
    } catch (...) {
        elements_.Destroy(element);
        throw;
    }
    return true;
}

bool Collection::InsertCopy(int32_t index, const ScriptValue& value) {
    if (items_.Count() >= kMaxCount) return false;
    ScriptValue* const element = elements_.Make(value);
    try {
        items_.InsertAt(index, element);
    } catch (...) {
        elements_.Destroy(element);
        throw;
    }
    return true;
}

ScriptValue Collection::Take(int32_t index) {
    ScriptValue* const element = items_.TakeAt(index);
    ScriptValue value(std::move(*element));
    elements_.Destroy(element);
    return value;
}

ScriptValue& Collection::At(int32_t index) { return *items_[index]; }
const ScriptValue& Collection::At(int32_t index) const { return *items_[index]; }

bool Collection::operator==(const Collection& other) const {
    if (items_.Count() != other.items_.Count()) return false;
    for (int32_t i = 0; i < items_.Count(); ++i) {
        if (*items_[i] != *other.items_[i]) return false;
    }
    return true;
}

void Collection::HandleMethod(uint16_t method_id, ScriptValue& result, uint16_t argument_count,
                              const ScriptValue* arguments, LoadedContext* owner) {
    auto argument = [&](uint16_t index) -> const ScriptValue& {
        return ArgumentAt(argument_count, arguments, index);
    };
    switch (method_id) {
        case kListAppend:
            for (uint16_t i = 0; i < argument_count; ++i) AppendCopy(arguments[i]);
            break;
        case kListCallForEach: CallForEach(argument_count, arguments, owner); break;
        case kListCount: result = ScriptValue::OfFloat(items_.Count()); break;
        case kListTakeFirst:
            if (!items_.IsEmpty()) result = Take(0);
            break;
        case kListTakeLast:
            if (!items_.IsEmpty()) result = Take(items_.Count() - 1);
            break;
        case kListClear: DeleteElements(); break;
        case kListGet: {
            // Compared as a number, so -0.5 names nothing here.
            const double index = argument(0).GetFloat();
            if (index >= 0.0 && index < items_.Count()) result = *items_[SaturatingCast<int32_t>(index)];
            break;
        }
        case kListIsEmpty: result = ScriptValue::OfBool(items_.IsEmpty() ? 1 : 0); break;
        case kListShuffle: Shuffle(); break;
        case kListFind: {
            const ScriptValue& wanted = argument(0);
            int32_t found = -1;
            for (int32_t i = 0; i < items_.Count(); ++i) {
                if (*items_[i] == wanted) found = i;  // the last match wins
            }
            result = ScriptValue::OfFloat(found);
            break;
        }
        case kListSendToActors: SendToActors(argument_count, arguments); break;
        case kListRemoveAt: {
            const int32_t index = PositionOf(argument(0));
            if (index >= 0 && index < items_.Count()) result = Take(index);
            break;
        }
        case kListInsertAt: {
            const int32_t index = PositionOf(argument(1));
            // At the end is not an insertion point: appending is method 247.
            if (index == 0 || (index > 0 && index < items_.Count())) InsertCopy(index, argument(0));
            break;
        }
        case kListSetAt: {
            const int32_t index = PositionOf(argument(1));
            if (index >= 0 && index < items_.Count()) {
                ScriptValue* const old = items_[index];
                items_[index] = elements_.Make(argument(0));
                ScriptValue value(std::move(*old));
                elements_.Destroy(old);
                result = std::move(value);
            }
            break;
        }
        case kListPrepend:
            for (uint16_t i = 0; i < argument_count; ++i) {
                if (!InsertCopy(i, arguments[i])) break;
            }
            break;
        case kListSort: Sort(argument_count, arguments, owner); break;
        default: break;
    }
}

// The function may change this very list, or replace the value that holds it:
// the list keeps itself alive, each element is copied before its call, and the
// count is read again at every step.
void Collection::CallForEach(uint16_t argument_count, const ScriptValue* arguments, LoadedContext* owner) {
    if (argument_count < 1) return;
    const std::shared_ptr<Collection> keep_alive = weak_from_this().lock();
    const uint16_t function_id = arguments[0].GetFileId();
    const std::vector<ScriptValue> extras(arguments + 1, arguments + argument_count);
    const uint16_t extra_count = static_cast<uint16_t>(argument_count - 1);
    for (int32_t i = 0; i < items_.Count(); ++i) {
        std::vector<ScriptValue> call = CallArguments(*items_[i], extra_count, extras.data());
        FunctionLookup* functions = CurrentScriptServices().functions;
        ScriptFunction* function = functions != nullptr ? functions->FindFunction(function_id) : nullptr;
        if (function == nullptr) continue;
        ScriptValue scratch;
        function->Call(owner, scratch, argument_count, call.data());
    }
}

// As for-each: the actor's method may change the list.
void Collection::SendToActors(uint16_t argument_count, const ScriptValue* arguments) {
    if (argument_count < 1) return;
    const std::shared_ptr<Collection> keep_alive = weak_from_this().lock();
    const uint16_t method_id = arguments[0].GetMid();
    std::vector<ScriptValue> extras(arguments + 1, arguments + argument_count);
    extras.emplace_back();  // the spare none value
    const uint16_t extra_count = static_cast<uint16_t>(argument_count - 1);
    for (int32_t i = 0; i < items_.Count(); ++i) {
        const ScriptValue element = *items_[i];
        if (element.GetType() != ScriptValueType::kAid) continue;
        ActorLookup* actors = CurrentScriptServices().actors;
        ScriptObject* actor = actors != nullptr ? actors->GetActor(element.GetActorId()) : nullptr;
        if (actor == nullptr) continue;
        const std::vector<ScriptValue> call = extras;
        ScriptValue scratch;
        actor->HandleMethod(method_id, scratch, extra_count, call.data());
    }
}

void Collection::Shuffle() {
    if (items_.IsEmpty()) return;
    RandomSource* random = CurrentScriptServices().random;
    const uint64_t largest = random != nullptr && random->Largest() > 0 ? random->Largest() : 1;
    PtrArray<ScriptValue> shuffled(items_.Count());
    while (!items_.IsEmpty()) {
        const uint64_t count = static_cast<uint64_t>(items_.Count());
        const uint64_t r = random != nullptr ? random->Next() : 0;
        // 64-bit: count times r overflows 32 bits for long lists.
        uint64_t index = count * r / largest;
        if (index > count - 1) index = count - 1;
        shuffled.Append(items_.TakeAt(static_cast<int32_t>(index)));
    }
    std::swap(items_, shuffled);
}

void Collection::Sort(uint16_t argument_count, const ScriptValue* arguments, LoadedContext* owner) {
    if (items_.Count() <= 1) return;
    if (argument_count == 0) {
        items_.Sort([](const ScriptValue* a, const ScriptValue* b) {
            if (ScriptValue::Compare(kRelationLess, *a, *b)) return -1;
            if (ScriptValue::Compare(kRelationGreater, *a, *b)) return 1;
            return 0;
        });
        return;
    }
    if (argument_count != 1) return;

    // The comparison is a script, which may do anything to this list while the
    // sort runs; the sort therefore works on a copy, which then replaces the
    // list. The comparison lives in this closure, so a comparison function may
    // itself sort another list.
    const std::shared_ptr<Collection> keep_alive = weak_from_this().lock();
    const uint16_t function_id = arguments[0].GetFileId();
    Collection snapshot(*this);
    snapshot.items_.Sort([&](const ScriptValue* a, const ScriptValue* b) {
        FunctionLookup* functions = CurrentScriptServices().functions;
        ScriptFunction* function = functions != nullptr ? functions->FindFunction(function_id) : nullptr;
        if (function == nullptr) return 0;
        const ScriptValue call[3] = {*a, *b, ScriptValue()};
        ScriptValue order;
        function->Call(owner, order, 2, call);
        const int32_t answer = SaturatingCast<int32_t>(order.GetFloat());
        return answer < 0 ? -1 : (answer > 0 ? 1 : 0);
    });
    std::swap(items_, snapshot.items_);
    elements_.Swap(snapshot.elements_);
}

}  // namespace vardo
