/*
 * Plays ambient items one at a time, driven by events that come back to the scheduler as owner of
 * its timer and items. A tick reaches HandleEvent, which draws a number; on 0 the timer stays
 * stopped and PlayNext starts an item. The item's end event returns to HandleEvent, which tidies
 * up through ItemEnded and starts the timer again. The current item, the place in the round and
 * the tick count carry the state between events.
 */
#include "title/framework/scene/recurrent_scheduler.h"

#include <utility>

#include "title/framework/base/actor_proxy.h"
#include "title/framework/proxies/media_proxies.h"
#include "title/framework/base/title_document.h"

namespace vardo {

RecurrentScheduler::RecurrentScheduler(std::optional<std::string_view> timer_name, EventTarget* owner,
                                       ContextHolder* holder, ChanceGenerator& chance)
    : ContextChild(holder), EventTarget(owner), holder_(holder), chance_(chance) {
    // Not in the holder: the scheduler deletes it, once.
    if (timer_name.has_value()) timer_ = std::make_unique<TimerProxy>(*timer_name, this, nullptr);
}

// Proxies that the holder has already deleted are skipped by their watch. The rest lose their
// owner, or their end events would reach a deleted scheduler.
RecurrentScheduler::~RecurrentScheduler() {
    if (timer_ != nullptr) timer_->Stop();
    for (const std::unique_ptr<Item>& item : items_) {
        if (item->proxy_alive.expired()) continue;
        // Without a holder nothing else would free the items' proxies.
        if (holder_ == nullptr) {
            item->proxy.Delete();
        } else {
            item->proxy.SetOwner(nullptr);
        }
    }
}

int16_t RecurrentScheduler::AddItem(int16_t kind, std::string_view actor_name, bool show, ActorProxy* companion,
                                    bool hide_companion, bool visible_now) {
    MediaParts proxy = MediaParts::Make(kind, actor_name, this, holder_);
    if (!proxy.IsSet()) return 0;
    if (visible_now) proxy.Show();
    // Each record has its own allocation, so current_ stays valid when the list grows or is
    // shuffled.
    auto item = std::make_unique<Item>();
    item->proxy = proxy;
    item->proxy_alive = proxy.link->Watch();
    item->show = show;
    item->companion = companion;
    item->hide_companion = hide_companion;
    items_.push_back(std::move(item));
    return static_cast<int16_t>(items_.size());
}

const MediaParts* RecurrentScheduler::CurrentItem() const { return current_ != nullptr ? &current_->proxy : nullptr; }

// The tick count is kept, so the chance already built up carries over a restart.
void RecurrentScheduler::Restart() {
    if (timer_ == nullptr) return;
    timer_->Stop();
    timer_->Play();
}

void RecurrentScheduler::Stop() {
    if (timer_ != nullptr) timer_->Stop();
    if (current_ != nullptr) StopItem(*current_);
}

void RecurrentScheduler::PlayItem(const Item& item) {
    if (item.hide_companion && item.companion != nullptr) item.companion->Hide();
    if (item.show) item.proxy.Show();
    item.proxy.Play();
}

// Undoes PlayItem in reverse: playing stops, the item is hidden, then the companion comes back.
void RecurrentScheduler::StopItem(const Item& item) {
    item.proxy.Stop();
    if (item.show) item.proxy.Hide();
    if (item.hide_companion && item.companion != nullptr) item.companion->Show();
}

void RecurrentScheduler::ItemEnded(const Item& item) {
    if (item.hide_companion && item.companion != nullptr) item.companion->Show();
    if (item.show) item.proxy.Hide();
    if (item.proxy.IsSprite()) item.proxy.Rewind();
}

// Moves items one by one from a drawn place to a new list. With A, B, C and draws 1, 1, 0 the
// order becomes B, C, A. Without a document each draw is 0 and the order stays.
void RecurrentScheduler::Shuffle() {
    TitleDocument* document = TitleDocument::Current();
    std::vector<std::unique_ptr<Item>> shuffled;
    shuffled.reserve(items_.size());
    while (!items_.empty()) {
        const auto last = static_cast<int32_t>(items_.size()) - 1;
        int32_t k = document != nullptr ? document->RandomInt(0, last) : 0;
        // A draw outside the list is taken as its nearest end.
        if (k < 0) k = 0;
        if (k > last) k = last;
        shuffled.push_back(std::move(items_[static_cast<size_t>(k)]));
        items_.erase(items_.begin() + k);
    }
    items_ = std::move(shuffled);
}

void RecurrentScheduler::PlayNext() {
    if (items_.empty()) return;
    // Index 0 marks the start of a round. With three items the index runs 0, 1, 2 and wraps to 0,
    // so the next call shuffles again.
    if (next_index_ == 0) Shuffle();
    // Set before the item plays, so that its end event can be matched to it. It stays current
    // after its end, until the next item replaces it.
    current_ = items_[static_cast<size_t>(next_index_)].get();
    ++next_index_;
    if (next_index_ >= ItemCount()) next_index_ = 0;
    PlayItem(*current_);
}

bool RecurrentScheduler::HandleEvent(TitleEvent event, const NameRecord* source, const EventArgument& argument) {
    // An item that could not play, or whose place another medium took, is
    // over as its end would be; only a stop is the scheduler's own.
    if (IsMediaEnd(event) && event != TitleEvent::kMediaStopped && current_ != nullptr &&
        current_->proxy.IsSource(source)) {
        ItemEnded(*current_);
        if (timer_ != nullptr) timer_->Play();
        return true;
    }
    if (event == TitleEvent::kTimerTick && timer_ != nullptr && timer_->IsSource(source)) {
        ++ticks_;
        // The tick is counted before the draw: at level 1 the bound is 19 on the first tick and 0
        // on the twentieth, at level 2 it starts at 9.
        const int32_t draw = chance_.UpTo(30 - level_ * 10 - ticks_);
        // Stopped before PlayNext, so that an end event of the new item starts a timer that is at
        // rest.
        timer_->Stop();
        if (draw != 0) {
            timer_->Play();
        } else {
            PlayNext();
            ticks_ = 0;
        }
        return true;
    }
    return EventTarget::HandleEvent(event, source, argument);
}

}  // namespace vardo
