#pragma once
// The engine's growable array and its instances.
//
// Elements are held by value in one block of `capacity` slots; every slot is
// constructed when the block is made (value-initialised: records zeroed,
// strings without text) and destroyed when it is freed. Slots at and beyond
// the count keep whatever they last held and are never read.
//
// Growth: a block of capacity 0 grows to 3, a full one doubles (3, 6, 12 ...);
// nothing ever shrinks it. Moving elements copies them (strings share bodies).
//
// Walks use a 1-based cursor: cursor c names the element at index c - 1 and
// is valid when 1 <= c <= count; 0 means none (before the first element or
// past the last). Plain indices are 0-based.
//
// Caller errors (an index out of range, a pop of an empty array, a cursor that
// names nothing) stop a debug build; a release build refuses them: nothing
// changes and a read answers a default-constructed element.

#include <cstdint>
#include <limits>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

#include "engine/runtime/core/engine_string.h"
#include "engine/runtime/core/precondition.h"

namespace vardo {

template <typename T>
class Array {
public:
    static_assert(std::is_default_constructible_v<T> && std::is_copy_assignable_v<T>);
    using value_type = T;

    explicit Array(int32_t capacity = 0) { MakeBlock(capacity); }

    Array(const Array& other) : count_(other.count_) {
        MakeBlock(other.capacity_);
        for (int32_t i = 0; i < count_; ++i) items_[i] = other.items_[i];
    }

    Array& operator=(const Array& other) {
        if (this == &other) return *this;
        count_ = 0;
        Reserve(other.count_);
        for (int32_t i = 0; i < other.count_; ++i) items_[i] = other.items_[i];
        count_ = other.count_;
        return *this;
    }

    Array(Array&& other) noexcept
        : items_(std::move(other.items_)),
          count_(std::exchange(other.count_, 0)),
          capacity_(std::exchange(other.capacity_, 0)) {}

    Array& operator=(Array&& other) noexcept {
        if (this != &other) {
            items_ = std::move(other.items_);
            count_ = std::exchange(other.count_, 0);
            capacity_ = std::exchange(other.capacity_, 0);
        }
        return *this;
    }

    // Frees the block; elements that are pointers are not deleted.
    ~Array() = default;

    int32_t Count() const { return count_; }
    int32_t Capacity() const { return capacity_; }
    bool IsEmpty() const { return count_ == 0; }

    // Forgets every element; the block stays.
    void Clear() { count_ = 0; }

    // Makes room for n elements; 0 asks for 3. Never shrinks.
    void Reserve(int32_t n) {
        if (n == 0) n = 3;
        if (capacity_ >= n) return;
        std::unique_ptr<T[]> block(new T[static_cast<size_t>(n)]());
        for (int32_t i = 0; i < count_; ++i) block[i] = items_[i];
        items_ = std::move(block);
        capacity_ = n;
    }

    // Answers the new count, which is the element's cursor.
    int32_t Append(const T& element) {
        const T copy = element;  // element may live in the block that growing frees
        GrowIfFull();
        items_[count_] = copy;
        return ++count_;
    }

    void PushFront(const T& element) { InsertAt(0, element); }

    // index == count appends; a larger index is a caller error.
    void InsertAt(int32_t index, const T& element) {
        if (!VARDO_PRECONDITION(index >= 0 && index <= count_)) return;
        const T copy = element;
        GrowIfFull();
        if (index < count_) Shift(index, 1);
        items_[index] = copy;
        ++count_;
    }

    // Keeps an ascending array ascending; the new element goes before the
    // elements that compare equal to it. compare(a, b) answers <0, 0 or >0.
    template <typename Compare>
    void InsertSorted(const T& element, Compare compare) {
        int32_t passed = 0;
        while (passed < count_ && !(compare(element, items_[passed]) < 1)) ++passed;
        InsertAt(passed, element);
    }

    // 1-based position of the first equal element, 0 when absent.
    int32_t Find(const T& element) const {
        for (int32_t i = 0; i < count_; ++i) {
            if (items_[i] == element) return i + 1;
        }
        return 0;
    }

    // The 1-based position of the element, appended when it was absent.
    int32_t AddUnique(const T& element) {
        const int32_t found = Find(element);
        return found != 0 ? found : Append(element);
    }

    // Removes the first equal element: 0, or 1 when absent.
    int Remove(const T& element) {
        const int32_t found = Find(element);
        if (found == 0) return 1;
        RemoveAt(found - 1);
        return 0;
    }

    // Overwrites the first element equal to old_element: 0, or 1 when absent.
    int Replace(const T& old_element, const T& new_element) {
        const int32_t found = Find(old_element);
        if (found == 0) return 1;
        items_[found - 1] = new_element;
        return 0;
    }

    // Answers the new count.
    int32_t RemoveAt(int32_t index) {
        if (!VARDO_PRECONDITION(IsValidIndex(index))) return count_;
        Shift(index + 1, -1);
        return --count_;
    }

    T TakeAt(int32_t index) {
        if (!VARDO_PRECONDITION(IsValidIndex(index))) return T();
        T element = items_[index];
        RemoveAt(index);
        return element;
    }

    T PopBack() {
        if (!VARDO_PRECONDITION(count_ > 0)) return T();
        return TakeAt(count_ - 1);
    }

    T PopFront() {
        if (!VARDO_PRECONDITION(count_ > 0)) return T();
        return TakeAt(0);
    }

    // Both leave the caller's cursor at 0, which ends a walk.
    T TakeAtCursor(int32_t& cursor) {
        const int32_t index = cursor - 1;
        cursor = 0;
        if (!VARDO_PRECONDITION(IsValidIndex(index))) return T();
        return TakeAt(index);
    }

    void RemoveAtCursor(int32_t& cursor) {
        const int32_t index = cursor - 1;
        cursor = 0;
        if (!VARDO_PRECONDITION(IsValidIndex(index))) return;
        RemoveAt(index);
    }

    // Where a forward walk starts: 1, or 0 for an empty array.
    int32_t FirstCursor() const { return count_ > 0 ? 1 : 0; }
    // Where a backward walk starts: the last element's cursor, or 0.
    int32_t LastCursor() const { return count_; }
    bool IsValidCursor(int32_t cursor) const { return IsValidIndex(cursor - 1); }

    // A valid cursor advances, becoming 0 past the last element; any other
    // cursor is left as it is.
    void Next(int32_t& cursor) const {
        if (!IsValidCursor(cursor)) return;
        cursor = cursor < count_ ? cursor + 1 : 0;
    }

    // The same backwards: 0 before the first element.
    void Prev(int32_t& cursor) const {
        if (!IsValidCursor(cursor)) return;
        --cursor;
    }

    // Unsigned comparison, so a negative index is never valid.
    bool IsValidIndex(int32_t index) const {
        return static_cast<uint32_t>(index) < static_cast<uint32_t>(count_);
    }

    // Bisection over elements kept ascending by compare(key, element);
    // answers the 1-based position of a match or 0.
    template <typename Key, typename Compare>
    int32_t SearchSorted(const Key& key, Compare compare) const {
        int32_t low = 0;
        int32_t high = count_ - 1;
        while (low <= high) {
            const int32_t middle = low + (high - low) / 2;
            const auto order = compare(key, items_[middle]);
            if (order == 0) return middle + 1;
            if (order < 0) {
                high = middle - 1;
            } else {
                low = middle + 1;
            }
        }
        return 0;
    }

    // Moves the elements from index `from` to the end by a signed distance:
    // a positive one opens a gap, a negative one closes one. The count does
    // not change; the moved elements must stay inside the block.
    void Shift(int32_t from, int32_t distance) {
        const int64_t target_begin = int64_t{from} + distance;
        const int64_t target_end = int64_t{count_} + distance;
        if (!VARDO_PRECONDITION(from >= 0 && from <= count_ && target_begin >= 0 && target_end <= capacity_)) return;
        if (distance > 0) {
            for (int32_t i = count_ - 1; i >= from; --i) items_[i + distance] = items_[i];
        } else if (distance < 0) {
            for (int32_t i = from; i < count_; ++i) items_[i + distance] = items_[i];
        }
    }

    // 0-based access. Out of range is a caller error; a release build answers
    // a scratch element that is reset on every such access and read by nobody.
    T& operator[](int32_t index) { return IsValidIndexChecked(index) ? items_[index] : Scratch(); }
    const T& operator[](int32_t index) const { return IsValidIndexChecked(index) ? items_[index] : Scratch(); }
    T& AtCursor(int32_t cursor) { return (*this)[cursor - 1]; }
    const T& AtCursor(int32_t cursor) const { return (*this)[cursor - 1]; }

    T* begin() { return items_.get(); }
    T* end() { return items_.get() + count_; }
    const T* begin() const { return items_.get(); }
    const T* end() const { return items_.get() + count_; }

protected:
    T* Items() { return items_.get(); }

private:
    void MakeBlock(int32_t capacity) {
        capacity_ = capacity > 0 ? capacity : 0;
        if (capacity_ > 0) items_.reset(new T[static_cast<size_t>(capacity_)]());
    }

    void GrowIfFull() {
        if (count_ < capacity_) return;
        if (capacity_ > std::numeric_limits<int32_t>::max() / 2) throw std::bad_alloc();
        Reserve(2 * capacity_);
    }

    bool IsValidIndexChecked(int32_t index) const { return VARDO_PRECONDITION(IsValidIndex(index)); }

    static T& Scratch() {
        static T slot;
        slot = T();
        return slot;
    }

    std::unique_ptr<T[]> items_;
    int32_t count_ = 0;
    int32_t capacity_ = 0;
};

// 32-bit values or pointers, compared by identity. The array does not own
// what its pointers point to unless its owner says so.
template <typename T>
class DynArray : public Array<T> {
    static_assert(std::is_pointer_v<T> || ((std::is_integral_v<T> || std::is_enum_v<T>) && sizeof(T) == 4),
                  "DynArray holds 32-bit values or pointers");

public:
    using Array<T>::Array;

    // Turns a 0-based index into the cursor of the element after it:
    // index + 1 while that names an element, else 0.
    int32_t NextIndex(int32_t index) const { return this->IsValidIndex(index) ? index + 1 : 0; }
};

// Pointers to T, for owners that sort their lists or insert in order.
template <typename T>
class PtrArray : public DynArray<T*> {
public:
    using DynArray<T*>::DynArray;

    // Sorts in place by compare(a, b) (<0, 0, >0); equal elements keep no
    // particular order. Whatever the comparison answers, even inconsistently,
    // the sort stays inside the array, ends, and keeps every element.
    template <typename Compare>
    void Sort(Compare compare) {
        if (this->Count() > 1) QuickSort(this->Items(), 0, this->Count() - 1, compare);
    }

private:
    // Three-way partition around the middle element. The pivot's own slot is
    // never compared, so each pass fixes at least one element in place and
    // both remaining parts are strictly smaller. Recursing into the smaller
    // part bounds the depth by log2(count).
    template <typename Compare>
    static void QuickSort(T** items, int32_t low, int32_t high, Compare& compare) {
        while (low < high) {
            std::swap(items[low], items[low + (high - low) / 2]);
            T* const pivot = items[low];
            int32_t less_end = low;  // [low, less_end) answered less than the pivot
            int32_t next = low + 1;  // [less_end, next) sit with the pivot
            int32_t greater_begin = high;  // (greater_begin, high] answered greater
            while (next <= greater_begin) {
                const auto order = compare(items[next], pivot);
                if (order < 0) {
                    std::swap(items[less_end++], items[next++]);
                } else if (order > 0) {
                    std::swap(items[next], items[greater_begin--]);
                } else {
                    ++next;
                }
            }
            // Now [low, less_end) less, [less_end, greater_begin] with the pivot, the rest greater.
            if (less_end - low < high - greater_begin) {
                QuickSort(items, low, less_end - 1, compare);
                low = greater_begin + 1;
            } else {
                QuickSort(items, greater_begin + 1, high, compare);
                high = less_end - 1;
            }
        }
    }
};

using ShortArray = Array<int16_t>;

// Strings are stored and moved by sharing their bodies; equality is the
// string's own (exact bytes, a missing text equals only a missing text).
using StringArray = Array<String>;

// Two words, zeroed when constructed; e.g. {handler, handler number}.
template <typename First, typename Second>
struct Pair {
    First first{};
    Second second{};
    bool operator==(const Pair&) const = default;
};

template <typename First = uint32_t, typename Second = uint32_t>
using PairArray = Array<Pair<First, Second>>;

// Two 16-bit values, zeroed; e.g. {screen id, context id}.
using ShortPair = Pair<int16_t, int16_t>;
using ShortPairArray = Array<ShortPair>;

// Three 16-bit values: a version {major, minor, patch}, a sprite-movie
// segment {segment id, first cel, last cel}.
struct ShortTriple {
    int16_t first = 0;
    int16_t second = 0;
    int16_t third = 0;
    bool operator==(const ShortTriple&) const = default;
};

using ShortTripleArray = Array<ShortTriple>;

// One received block of a media stream. The pointers do not own the bytes:
// the media playback that received the block does.
struct MediaBlockRecord {
    uint16_t block_number = 0;
    int32_t stream_position = 0;  // of the block's chunk
    const uint8_t* data = nullptr;  // as received
    const uint8_t* expanded = nullptr;  // its expanded copy, none until expanded
    bool operator==(const MediaBlockRecord&) const = default;
};

using MediaBlockArray = Array<MediaBlockRecord>;

}  // namespace vardo
