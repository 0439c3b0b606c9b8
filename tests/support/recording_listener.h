#pragma once
// A listener that keeps a copy of every event it is handed, and can be told
// to do something with each one (post, stop the loop, throw).

#include <functional>
#include <memory>
#include <vector>

#include "engine/runtime/events/events.h"

namespace vardo::test_support {

class RecordingListener : public Listener {
public:
    explicit RecordingListener(uint32_t mask) : Listener(mask) {}

    void HandleEvent(const Event& event) override {
        received.push_back(event.Clone());
        if (on_event) on_event(event);
    }

    // The subtypes received so far, in order.
    std::vector<uint32_t> Subtypes() const {
        std::vector<uint32_t> out;
        for (const auto& e : received) out.push_back(e->Subtype());
        return out;
    }

    std::vector<std::unique_ptr<Event>> received;
    std::function<void(const Event&)> on_event;
};

}  // namespace vardo::test_support
