/*
 * Tracks cursors through their own lifetimes: each counts itself in and out of its device and
 * becomes current on Show. They hold a plain reference, so the device must outlive them.
 */
#include "platform/headless_cursors.h"

namespace vardo::platform {

class HeadlessCursorDevice::RecordedCursor final : public PlatformCursor {
public:
    RecordedCursor(HeadlessCursorDevice& device, CursorShape shape) : PlatformCursor(shape), device_(device) {
        ++device_.live_;
    }
    ~RecordedCursor() override {
        --device_.live_;
        // Destroying a cursor other than the current one leaves the record alone.
        if (device_.current_ == this) device_.current_ = nullptr;
    }
    void Show() override {
        device_.shown_.push_back(Shape());
        device_.current_ = this;
    }

private:
    HeadlessCursorDevice& device_;
};

std::unique_ptr<PlatformCursor> HeadlessCursorDevice::MakeCursor(CursorShape shape) {
    return std::make_unique<RecordedCursor>(*this, shape);
}

std::optional<CursorShape> HeadlessCursorDevice::Current() const {
    if (current_ == nullptr) return std::nullopt;
    return current_->Shape();
}

}  // namespace vardo::platform
