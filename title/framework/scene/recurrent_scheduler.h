#pragma once
// Ambient media of a screen: now and then, at random, one of a set of
// sounds, sprite animations or movies plays. A timer actor ticks; at every
// tick a draw decides whether the next item plays, with a chance that grows
// with each tick that passes without one (at level 1 the twentieth tick
// plays one at the latest, at level 2 the tenth, from level 3 every tick);
// the items play in a shuffled order, each once a round; while an item
// plays the timer waits, and it starts again when the item ends (or fails
// to play, or gives its place to another medium; not when it is stopped).
//
// The timer proxy is the scheduler's own (made without a holder and deleted
// with it), and so are the item records; the items' proxies belong to the
// screen's holder (to the scheduler when it has none). A scheduler deleted
// before its items' proxies leaves them without an owner.

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/runtime/core/chance_generator.h"
#include "title/framework/scene/media_parts.h"
#include "title/framework/base/context_holder.h"
#include "title/framework/base/event_target.h"

namespace vardo {

class ActorProxy;
class TimerProxy;

class RecurrentScheduler : public ContextChild, public EventTarget {
public:
    // A timer of the name (none without one); the draws come from the
    // generator given, by default the process's.
    RecurrentScheduler(std::optional<std::string_view> timer_name, EventTarget* owner, ContextHolder* holder,
                       ChanceGenerator& chance = ChanceGenerator::Process());
    ~RecurrentScheduler() override;

    // Kind 19 sound, 20 sprite movie, 21 stream movie: the item's 1-based
    // position. Any other kind adds nothing and answers 0. For 20 and 21 a
    // visible-now flag shows the proxy at once.
    int16_t AddItem(int16_t kind, std::string_view actor_name, bool show, ActorProxy* companion, bool hide_companion,
                    bool visible_now);
    // The timer stopped and played again.
    void Restart();
    // The timer stopped, and the current item.
    void Stop();
    // A higher level plays items sooner.
    void SetLevel(int32_t level) { level_ = level; }
    int32_t Level() const { return level_; }

    // 3 from the current item: it ended, the timer plays again. 31 from the
    // timer: the draw. Anything else goes to the owner.
    bool HandleEvent(TitleEvent event, const NameRecord* source, const EventArgument& argument) override;

    TimerProxy* Timer() const { return timer_.get(); }
    int16_t ItemCount() const { return static_cast<int16_t>(items_.size()); }
    const MediaParts* CurrentItem() const;

private:
    struct Item {
        MediaParts proxy;
        // The proxy may go first: it is newer in the holder.
        std::weak_ptr<const void> proxy_alive;
        bool show = false;
        ActorProxy* companion = nullptr;
        bool hide_companion = false;
    };

    void PlayNext();
    void PlayItem(const Item& item);
    void StopItem(const Item& item);
    void ItemEnded(const Item& item);
    void Shuffle();

    ContextHolder* holder_;
    std::unique_ptr<TimerProxy> timer_;
    int32_t level_ = 1;
    std::vector<std::unique_ptr<Item>> items_;
    Item* current_ = nullptr;
    int16_t next_index_ = 0;
    int32_t ticks_ = 0;
    ChanceGenerator& chance_;
};

}  // namespace vardo
