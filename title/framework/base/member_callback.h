#pragma once
// A callback into a title object: buttons own one as their click action,
// and the root document's timers call screens through one. It holds a
// target and up to three of the target's member operations: one without an
// argument, one with a stored 16-bit value and one with a stored pointer.
// Invoke calls each one that is set, in that order, on the target; the
// pointer form only when its pointer is not none; nothing at all without a
// target. Members of the target's base classes may be given: C++ adjusts the
// target to the class that declares them.
//
// The target must outlive the callback, or the callback must not be invoked
// after the target went.

#include <cstdint>

namespace vardo {

class MemberCallback {
public:
    virtual ~MemberCallback() = default;
    virtual void Invoke() = 0;
};

template <class Target, class Pointee = void>
class MemberCallbackOf final : public MemberCallback {
public:
    using Plain = void (Target::*)();
    using WithValue = void (Target::*)(int16_t);
    using WithPointer = void (Target::*)(Pointee*);

    explicit MemberCallbackOf(Target* target, Plain plain = nullptr) : target_(target), plain_(plain) {}

    MemberCallbackOf& SetPlain(Plain member) {
        plain_ = member;
        return *this;
    }
    MemberCallbackOf& SetWithValue(WithValue member, int16_t value) {
        with_value_ = member;
        value_ = value;
        return *this;
    }
    MemberCallbackOf& SetWithPointer(WithPointer member, Pointee* pointer) {
        with_pointer_ = member;
        pointer_ = pointer;
        return *this;
    }

    void Invoke() override {
        if (target_ == nullptr) return;
        if (plain_ != nullptr) (target_->*plain_)();
        if (with_value_ != nullptr) (target_->*with_value_)(value_);
        if (with_pointer_ != nullptr && pointer_ != nullptr) (target_->*with_pointer_)(pointer_);
    }

private:
    Target* target_;
    Plain plain_ = nullptr;
    WithValue with_value_ = nullptr;
    int16_t value_ = 0;
    WithPointer with_pointer_ = nullptr;
    Pointee* pointer_ = nullptr;
};

}  // namespace vardo
