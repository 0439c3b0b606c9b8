#pragma once
// A block of bytes described by its address and size, for the bitmaps, the
// display and the printer. The base does not own the bytes: a view describes
// memory someone else owns (a display's or printer's pixels, an actor's data),
// and the owning kind (a bitmap's pixel buffer) derives from the base and
// frees its bytes itself.

#include <cstddef>
#include <cstdint>

namespace vardo {

class MemoryBlock {
public:
    virtual ~MemoryBlock() = default;

    uint8_t* Data() const { return data_; }
    size_t Size() const { return size_; }
    bool IsEmpty() const { return data_ == nullptr || size_ == 0; }

protected:
    // Empty: no address and size 0.
    MemoryBlock() = default;
    MemoryBlock(void* data, size_t size) { SetBlock(data, size); }
    // Copying is left to the kinds that may be copied: a copy of an owner
    // would free its bytes twice.
    MemoryBlock(const MemoryBlock&) = default;
    MemoryBlock& operator=(const MemoryBlock&) = default;

    // A block without an address has size 0.
    void SetBlock(void* data, size_t size) {
        data_ = static_cast<uint8_t*>(data);
        size_ = data != nullptr ? size : 0;
    }

private:
    uint8_t* data_ = nullptr;
    size_t size_ = 0;
};

// Memory owned by someone else, who keeps it alive while the view is used.
// Copies describe the same bytes.
class MemoryBlockView final : public MemoryBlock {
public:
    MemoryBlockView() = default;
    MemoryBlockView(void* data, size_t size) : MemoryBlock(data, size) {}
    MemoryBlockView(const MemoryBlockView&) = default;
    MemoryBlockView& operator=(const MemoryBlockView&) = default;

    void Set(void* data, size_t size) { SetBlock(data, size); }
};

}  // namespace vardo
