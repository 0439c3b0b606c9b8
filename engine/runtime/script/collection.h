#pragma once
// The script list: the payload of a list value. Scripts change lists through
// numbered methods (HandleMethod), called like actor methods on a variable
// that holds a list. Positions seen by scripts are 0-based; a list holds at
// most 65535 elements, since scripts count them in 16 bits.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/runtime/core/array.h"
#include "engine/runtime/script/script_value.h"

namespace vardo {

class LoadedContext;

// The method ids of lists.
enum CollectionMethod : uint16_t {
    kListAppend = 247,
    kListCallForEach = 248,
    kListCount = 249,
    kListTakeFirst = 250,
    kListTakeLast = 251,
    kListClear = 252,
    kListGet = 253,
    kListIsEmpty = 254,
    kListShuffle = 255,
    kListFind = 256,
    kListSendToActors = 257,
    kListRemoveAt = 258,
    kListInsertAt = 259,
    kListSetAt = 260,
    kListPrepend = 261,
    kListSort = 266,
};

// Shared ownership is only ever taken by a list method that runs scripts (of
// itself, through weak_from_this), so that a script replacing the value that
// holds the list cannot pull the list out from under the method.
class Collection : public std::enable_shared_from_this<Collection> {
public:
    static constexpr int32_t kMaxCount = 65535;

    explicit Collection(int32_t capacity = 0);
    Collection(const Collection& other);
    // Deletes the own elements, then appends a copy of each of the other's.
    Collection& operator=(const Collection& other);
    ~Collection();

    // Appends a copy; false (nothing appended) when the list is full.
    bool AppendCopy(const ScriptValue& value);
    // The element at a 0-based index; the caller keeps index < Count().
    ScriptValue& At(int32_t index);
    const ScriptValue& At(int32_t index) const;
    uint16_t Count() const { return static_cast<uint16_t>(items_.Count()); }
    bool IsEmpty() const { return items_.IsEmpty(); }

    // Same count, and elements equal (same type, ScriptValue::operator==) at
    // every index.
    bool operator==(const Collection& other) const;
    bool operator!=(const Collection& other) const { return !(*this == other); }

    // Runs list method `method_id` (CollectionMethod). `result` is the
    // caller's fresh value; a method without a result leaves it untouched.
    // `owner` is the running script's context, passed to the functions that
    // methods 248 and 266 call. Any other method id does nothing.
    void HandleMethod(uint16_t method_id, ScriptValue& result, uint16_t argument_count,
                      const ScriptValue* arguments, LoadedContext* owner);

private:
    // Where a list's elements live: slots taken and given back one at a time,
    // in slabs kept until the list goes, so a list that grows and empties
    // again (the common loop) costs no call into the heap per element.
    class ElementPool {
    public:
        ElementPool() = default;
        ElementPool(const ElementPool&) = delete;
        ElementPool& operator=(const ElementPool&) = delete;
        ~ElementPool();  // every element made has been destroyed by then

        ScriptValue* Make(const ScriptValue& value);
        void Destroy(ScriptValue* element);
        void Swap(ElementPool& other) noexcept;

    private:
        union Slot {
            Slot* next;
            alignas(ScriptValue) unsigned char value[sizeof(ScriptValue)];
        };
        void Grow();

        std::vector<std::unique_ptr<Slot[]>> slabs_;
        Slot* free_ = nullptr;
    };

    void DeleteElements();
    bool InsertCopy(int32_t index, const ScriptValue& value);
    // Removes the element at a valid index and hands its value over.
    ScriptValue Take(int32_t index);

    void CallForEach(uint16_t argument_count, const ScriptValue* arguments, LoadedContext* owner);
    void SendToActors(uint16_t argument_count, const ScriptValue* arguments);
    void Shuffle();
    void Sort(uint16_t argument_count, const ScriptValue* arguments, LoadedContext* owner);

    // Owned elements, made in the pool.
    ElementPool elements_;
    PtrArray<ScriptValue> items_;
};

}  // namespace vardo
