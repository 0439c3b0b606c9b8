#pragma once
// The title code's list of object pointers: a 16-bit count, its own cursor,
// and an owns-items flag with which the list deletes its items when it is
// cleared or destroyed. The capacity starts at 10 and doubles up to 20480
// items; an append beyond that is refused, and the caller keeps the item.
// Users walk the list through the cursor and the count.

#include <cstdint>
#include <vector>

namespace vardo {

template <typename Item>
class ShortPtrList {
public:
    static constexpr int16_t kInitialCapacity = 10;
    static constexpr int16_t kLargestCapacity = 20480;

    ShortPtrList() : items_(kInitialCapacity, nullptr) {}
    // Deletes the items when it owns them.
    ~ShortPtrList() { ClearOwned(); }
    ShortPtrList(const ShortPtrList&) = delete;
    ShortPtrList& operator=(const ShortPtrList&) = delete;

    bool OwnsItems() const { return owns_items_; }
    void SetOwnsItems(bool owns) { owns_items_ = owns; }

    // The item goes last and the cursor onto it; answers the new count. A
    // full list (kLargestCapacity items) answers 0 and changes nothing.
    int16_t Append(Item* item) {
        if (count_ >= Capacity()) {
            if (Capacity() > kLargestCapacity / 2) return 0;
            items_.resize(items_.size() * 2, nullptr);
        }
        items_[count_] = item;
        cursor_ = count_;
        return ++count_;
    }

    // The item goes before the position (at the count: last); the cursor is
    // left alone. A position below 0 or above the count, or a full list,
    // changes nothing and answers false.
    bool Insert(Item* item, int16_t position) {
        if (position < 0 || position > count_) return false;
        if (position == count_) {
            const int16_t cursor = cursor_;
            const bool appended = Append(item) != 0;
            cursor_ = cursor;
            return appended;
        }
        if (count_ >= Capacity()) {
            if (Capacity() > kLargestCapacity / 2) return false;
            items_.resize(items_.size() * 2, nullptr);
        }
        for (int16_t i = count_; i > position; --i) items_[i] = items_[i - 1];
        items_[position] = item;
        ++count_;
        return true;
    }

    int16_t Count() const { return count_; }
    int16_t Capacity() const { return static_cast<int16_t>(items_.size()); }
    int16_t Cursor() const { return cursor_; }
    void SetCursor(int16_t position) { cursor_ = position; }
    // 0 when the list is not empty, else -1.
    void ResetCursor() { cursor_ = count_ > 0 ? 0 : -1; }
    // The item at the cursor; none when the cursor is outside 0..count - 1.
    Item* Current() const { return ItemAt(cursor_); }
    Item* ItemAt(int16_t position) const { return position >= 0 && position < count_ ? items_[position] : nullptr; }

    // Deletes every item when the list owns them (empty slots skipped) and
    // empties the slots; then count 0 and cursor -1. The capacity stays.
    void ClearOwned() {
        for (Item*& item : items_) {
            if (owns_items_) delete item;
            item = nullptr;
        }
        count_ = 0;
        cursor_ = -1;
    }

private:
    std::vector<Item*> items_;
    int16_t count_ = 0;
    int16_t cursor_ = -1;
    bool owns_items_ = false;
};

}  // namespace vardo
