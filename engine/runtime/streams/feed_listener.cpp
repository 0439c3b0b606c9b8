/*
 * Links each listener to at most one list and calls the list's listeners even while they
 * subscribe, unsubscribe or are destroyed during a call. The link runs both ways, the list holding
 * the listener and the listener pointing back, and whichever side is destroyed first clears the
 * other's pointer. Notifications all pass through one template that works on a registered copy of
 * the list.
 */
#include "engine/runtime/streams/feed_listener.h"

#include <algorithm>

namespace vardo {

FeedListener::~FeedListener() {
    if (list_ != nullptr) list_->Unsubscribe(this);
}

FeedListenerList::~FeedListenerList() {
    for (FeedListener* listener : listeners_) listener->list_ = nullptr;
}

bool FeedListenerList::Contains(const FeedListener* listener) const {
    return std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end();
}

void FeedListenerList::Subscribe(FeedListener* listener) {
    if (listener == nullptr) return;
    // Leaving the old list must come before the back pointer changes: the listener's destructor
    // reaches only the list it points to, so the old one would keep a dangling pointer.
    if (listener->list_ != nullptr && listener->list_ != this) listener->list_->Unsubscribe(listener);
    listener->list_ = this;
    if (!Contains(listener)) listeners_.push_back(listener);
}

void FeedListenerList::Unsubscribe(FeedListener* listener) {
    if (listener == nullptr) return;
    std::erase(listeners_, listener);
    for (std::vector<FeedListener*>* snapshot : snapshots_) std::erase(*snapshot, listener);
    // Another list's link stays intact when this list is asked to remove a listener it does not
    // hold.
    if (listener->list_ == this) listener->list_ = nullptr;
}

template <typename Call>
void FeedListenerList::Notify(Call call) {
    std::vector<FeedListener*> snapshot = listeners_;
    snapshots_.push_back(&snapshot);
    // Takes the snapshot off the register on leaving, also when a listener throws, so that
    // Unsubscribe never touches a dead local vector.
    struct Leave {
        std::vector<std::vector<FeedListener*>*>& snapshots;
        std::vector<FeedListener*>* mine;
        ~Leave() { std::erase(snapshots, mine); }
    } leave{snapshots_, &snapshot};

    while (!snapshot.empty()) {
        FeedListener* listener = snapshot.back();
        // Popped before the call, so the loop holds no entry for a listener that destroys itself
        // in it. With A, B, C subscribed, C goes first; if it unsubscribes A, only B follows.
        snapshot.pop_back();
        call(*listener);
    }
}

void FeedListenerList::NotifyOpened(uint16_t stream_id, uint32_t end_position, uint32_t block_size) {
    Notify([&](FeedListener& l) { l.StreamOpened(stream_id, end_position, block_size); });
}

void FeedListenerList::NotifyBlockStarted(uint16_t stream_id, uint32_t block_number) {
    Notify([&](FeedListener& l) { l.BlockStarted(stream_id, block_number); });
}

void FeedListenerList::NotifyEnded(uint16_t stream_id) {
    Notify([&](FeedListener& l) { l.StreamEnded(stream_id); });
}

void FeedListenerList::NotifyClosed(uint16_t stream_id) {
    Notify([&](FeedListener& l) { l.StreamClosed(stream_id); });
}

}  // namespace vardo
