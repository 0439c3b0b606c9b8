#pragma once
// Followers of a stream feed's progress: the context manager, the media
// actors and the data-rate meter. Each feed has one FeedListenerList; its
// listeners are told, from the most recently subscribed to the first, when
// the stream opens, when each block starts, when the end of the stream data
// is reached and when the stream closes.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vardo {

class FeedListenerList;

class FeedListener {
public:
    FeedListener() = default;
    // Unsubscribes from its list.
    virtual ~FeedListener();
    FeedListener(const FeedListener&) = delete;
    FeedListener& operator=(const FeedListener&) = delete;

    // `end_position` is where the stream data ends, from the stream's first byte.
    virtual void StreamOpened(uint16_t stream_id, uint32_t end_position, uint32_t block_size) = 0;
    // `block_number` is the stream position divided by the block size.
    virtual void BlockStarted(uint16_t stream_id, uint32_t block_number) = 0;
    // The end of the stream data was reached.
    virtual void StreamEnded(uint16_t stream_id) = 0;
    virtual void StreamClosed(uint16_t stream_id) = 0;

    // The list this listener is subscribed to, or null.
    FeedListenerList* SubscribedList() const { return list_; }

private:
    friend class FeedListenerList;
    FeedListenerList* list_ = nullptr;
};

class FeedListenerList {
public:
    FeedListenerList() = default;
    // Its listeners forget it.
    ~FeedListenerList();
    FeedListenerList(const FeedListenerList&) = delete;
    FeedListenerList& operator=(const FeedListenerList&) = delete;

    // Appends the listener unless it is already here. A listener follows one
    // list at a time: it leaves the list it was on.
    void Subscribe(FeedListener* listener);
    // Removes it, also from a notification in progress, so it is not called.
    void Unsubscribe(FeedListener* listener);

    // Each notification calls the listeners subscribed when it began, the
    // most recent first; one subscribed meanwhile waits for the next
    // notification, one unsubscribed meanwhile is not called.
    void NotifyOpened(uint16_t stream_id, uint32_t end_position, uint32_t block_size);
    void NotifyBlockStarted(uint16_t stream_id, uint32_t block_number);
    void NotifyEnded(uint16_t stream_id);
    void NotifyClosed(uint16_t stream_id);

    size_t Count() const { return listeners_.size(); }
    bool Contains(const FeedListener* listener) const;

private:
    template <typename Call>
    void Notify(Call call);

    std::vector<FeedListener*> listeners_;
    // The snapshots of the notifications in progress (more than one only if
    // a listener's call leads to another notification of this list).
    std::vector<std::vector<FeedListener*>*> snapshots_;
};

}  // namespace vardo
