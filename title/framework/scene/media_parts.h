#pragma once
// A sound, sprite movie or stream movie proxy (or, for a rollover, an image
// proxy) that a button, a group or the ambient scheduler made from a name or
// was handed, seen through its parts: the link that is the source of its
// events, the media part that plays it, and the visual part that shows it
// (none for a sound).

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "title/framework/base/proxy_kind.h"
#include "title/framework/base/title_event.h"

namespace vardo {

class ActorLink;
class ActorProxy;
class ContextChild;
class ContextHolder;
class EventTarget;
class MediaControl;
class SoundProxy;
class SpriteProxy;
struct NameRecord;

// Told when a click media or a narration starts and when it ends, with the
// end's event (ended, interrupted, failed or stopped).
class MediaListener {
public:
    virtual ~MediaListener() = default;
    virtual void OnMediaStarted() = 0;
    virtual void OnMediaEnded(TitleEvent end) = 0;
};

struct MediaParts {
    // A proxy of the kind (19 sound, 20 sprite, 21 movie) made with the
    // owner in the holder; empty for another kind.
    static MediaParts Make(int16_t kind, std::string_view name, EventTarget* owner, ContextHolder* holder);
    // The same for a rollover, whose kinds are 13 image, 20 sprite and 21
    // movie.
    static MediaParts MakeRollover(int16_t kind, std::string_view name, EventTarget* owner, ContextHolder* holder);
    // The parts of a proxy handed in, of the kind given; empty for none.
    static MediaParts Of(ActorLink* proxy, int16_t kind);

    bool IsSet() const { return link != nullptr; }
    bool IsSound() const { return kind == ProxyKind::kSound; }
    bool IsSprite() const { return kind == ProxyKind::kSpriteMovie; }
    bool IsAnimated() const { return kind == ProxyKind::kSpriteMovie || kind == ProxyKind::kStreamMovie; }
    bool IsSource(const NameRecord* source) const;
    // Both parts get the owner.
    void SetOwner(EventTarget* owner) const;
    EventTarget* Owner() const;
    void Play() const;
    void Stop() const;
    bool IsPlaying() const;
    void Show() const;
    void Hide() const;
    // A sound played (stopped); a sprite or movie shown (hidden).
    void PlayOrShow() const;
    void StopOrHide() const;
    // Sprites only.
    void Rewind() const;
    // Deletes the proxy (for one made by its user without a holder).
    void Delete();

    ProxyKind kind = ProxyKind::kSound;
    ActorLink* link = nullptr;
    MediaControl* media = nullptr;   // none for an image
    ActorProxy* visual = nullptr;    // none for a sound
    ContextChild* child = nullptr;   // for deletion
};

// Media lent to a borrower that becomes their owner while it uses them (a
// button's click media and clip, a group's narration): the owner they had
// when they were handed over, given back when the borrower lets them go, so
// that their events never reach a borrower that has gone. Media made after
// the borrower in its holder may go first; they are watched for it.
struct MediaLoan {
    // Notes the media's owner now; an empty loan for no media. Media handed
    // on by a borrower that has them note the owner it had them from, not
    // the borrower, which may go first.
    static MediaLoan Of(const MediaParts& media);
    // The noted owner on both parts, while the media live and the borrower
    // is still their owner (another borrower may have them now); the loan
    // is over.
    void End(const MediaParts& media, const EventTarget* borrower);

    EventTarget* owner = nullptr;
    std::weak_ptr<const void> alive;
};

// Anything that borrows media under a MediaLoan.
class MediaBorrower {
public:
    virtual ~MediaBorrower() = default;
    // The loan under which the borrower has the link; none when it has not
    // borrowed it.
    virtual const MediaLoan* LoanOf(const ActorLink& link) const = 0;
};

}  // namespace vardo
