#pragma once
// A first-in-first-out list whose nodes come from blocks allocated a few at a
// time and recycled through a free stack. The queue of the event loop and of
// every state machine: a post costs a node allocation only when the free stack
// is empty, and blocks are returned only when the list goes away.
//
// The list owns its values in the C++ sense: clearing it or removing a value
// destroys or hands over the value, so a list of std::unique_ptr owns what the
// pointers point to, while a list of plain values or raw pointers frees nothing
// beyond the value itself.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace vardo {

template <typename T>
class PooledList {
public:
    static constexpr int32_t kDefaultBlockSize = 5;

    class Node {
    public:
        Node* Previous() const { return previous_; }
        Node* Next() const { return next_; }
        T& Payload() { return payload_; }
        const T& Payload() const { return payload_; }
        bool InUse() const { return in_use_ != 0; }

        // Unlinks the node in its own fields only and drops its payload.
        void Clear() {
            previous_ = nullptr;
            next_ = nullptr;
            in_use_ = 0;
            payload_ = T{};
        }
        void SetPayload(T value) {
            in_use_ = 1;
            payload_ = std::move(value);
        }
        // Joins this node before n (n may be none).
        void SetNext(Node* n) {
            next_ = n;
            if (n != nullptr) n->previous_ = this;
        }
        // Joins this node after p (p may be none).
        void SetPrevious(Node* p) {
            previous_ = p;
            if (p != nullptr) p->next_ = this;
        }

    private:
        Node* previous_ = nullptr;
        Node* next_ = nullptr;
        int32_t in_use_ = 0;
        T payload_{};
    };

    explicit PooledList(int32_t block_size = kDefaultBlockSize)
        : block_size_(block_size > 0 ? block_size : kDefaultBlockSize) {}
    ~PooledList() { Clear(); }

    PooledList(const PooledList&) = delete;
    PooledList& operator=(const PooledList&) = delete;

    void Append(T value) {
        Node* node = TakeFreeNode();
        node->SetPayload(std::move(value));
        node->SetPrevious(tail_);
        tail_ = node;
        if (head_ == nullptr) head_ = node;
    }

    // Moves the oldest value into out. Answers 1 when the list was empty
    // (out untouched) and 0 otherwise.
    int RemoveHead(T& out) {
        if (head_ == nullptr) return 1;
        Node* node = head_;
        head_ = node->Next();
        if (head_ != nullptr) {
            head_->SetPrevious(nullptr);
        } else {
            tail_ = nullptr;
        }
        out = std::move(node->Payload());
        ReleaseNode(node);
        return 0;
    }

    // Every node back to the free stack; the head and tail become empty.
    void Clear() {
        Node* node = head_;
        head_ = tail_ = nullptr;
        while (node != nullptr) {
            Node* next = node->Next();
            ReleaseNode(node);
            node = next;
        }
    }

    // Copies the other list's values, in order, in place of this list's.
    void Assign(const PooledList& other) {
        if (&other == this) return;
        Clear();
        for (const Node* n = other.First(); n != nullptr; n = n->Next()) Append(n->Payload());
    }

    // Moves the other list's values, in order, in place of this list's and
    // leaves the other list empty (an assignment followed by a clear of the
    // other, for values that cannot be copied).
    void TakeAll(PooledList& other) {
        if (&other == this) return;
        Clear();
        T value{};
        while (other.RemoveHead(value) == 0) Append(std::move(value));
    }

    bool IsEmpty() const { return head_ == nullptr; }

    // Cursor walk: First, then node->Next() until none.
    Node* First() { return head_; }
    const Node* First() const { return head_; }

    // Blocks allocated so far; they are kept until the list is destroyed.
    size_t BlockCount() const { return blocks_.size(); }

private:
    Node* TakeFreeNode() {
        if (free_nodes_.empty()) {
            auto block = std::make_unique<Node[]>(static_cast<size_t>(block_size_));
            for (int32_t i = block_size_ - 1; i >= 0; --i) free_nodes_.push_back(&block[i]);
            blocks_.push_back(std::move(block));
        }
        Node* node = free_nodes_.back();
        free_nodes_.pop_back();
        return node;
    }

    void ReleaseNode(Node* node) {
        node->Clear();
        free_nodes_.push_back(node);
    }

    Node* head_ = nullptr;
    Node* tail_ = nullptr;
    std::vector<Node*> free_nodes_;
    std::vector<std::unique_ptr<Node[]>> blocks_;
    int32_t block_size_;
};

}  // namespace vardo
