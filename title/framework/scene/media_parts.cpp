/*
 * Splits one media proxy into typed views of the same object, so that callers can play, show and
 * delete it without knowing its class. Make and MakeRollover create the proxy and Of takes an
 * existing one; for a kind they know, the parts come from PartsOf. The operations then act on the
 * parts that are set and skip the others. MediaLoan::Of has to run before the borrower calls
 * SetOwner, since it reads the owner at that moment for End to give back.
 */
#include "title/framework/scene/media_parts.h"

#include "title/framework/base/actor_proxy.h"
#include "title/framework/base/context_holder.h"
#include "title/framework/proxies/visual_proxies.h"
#include "title/framework/proxies/media_control.h"
#include "title/framework/proxies/media_proxies.h"

namespace vardo {
namespace {

// The base class tests run at compile time, because the assignment to media or visual would not
// compile for a proxy class without that base. Such a part stays null.
template <typename Proxy>
MediaParts PartsOf(Proxy* proxy, ProxyKind kind) {
    MediaParts parts;
    // Empty parts keep the default kind, so IsSound() is true for them too; IsSet() tells them
    // from a real sound.
    if (proxy == nullptr) return parts;
    parts.kind = kind;
    parts.link = proxy;
    parts.child = proxy;
    if constexpr (std::is_base_of_v<MediaControl, Proxy>) parts.media = proxy;
    if constexpr (std::is_base_of_v<ActorProxy, Proxy>) parts.visual = proxy;
    return parts;
}

}  // namespace

MediaParts MediaParts::Make(int16_t kind, std::string_view name, EventTarget* owner, ContextHolder* holder) {
    switch (static_cast<ProxyKind>(kind)) {
        case ProxyKind::kSound: return PartsOf(new SoundProxy(name, owner, holder), ProxyKind::kSound);
        case ProxyKind::kSpriteMovie:
            return PartsOf(new SpriteProxy(name, owner, holder), ProxyKind::kSpriteMovie);
        case ProxyKind::kStreamMovie:
            return PartsOf(new MovieProxy(name, owner, holder), ProxyKind::kStreamMovie);
        default: return {};
    }
}

MediaParts MediaParts::MakeRollover(int16_t kind, std::string_view name, EventTarget* owner, ContextHolder* holder) {
    switch (static_cast<ProxyKind>(kind)) {
        case ProxyKind::kImage: return PartsOf(new ImageProxy(name, owner, holder), ProxyKind::kImage);
        case ProxyKind::kSpriteMovie:
        case ProxyKind::kStreamMovie: return Make(kind, name, owner, holder);
        default: return {};
    }
}

// The cast checks the kind against the real class: a movie proxy handed in as kind 20 gives empty
// parts, as a null proxy does.
MediaParts MediaParts::Of(ActorLink* proxy, int16_t kind) {
    switch (static_cast<ProxyKind>(kind)) {
        case ProxyKind::kSound: return PartsOf(dynamic_cast<SoundProxy*>(proxy), ProxyKind::kSound);
        case ProxyKind::kSpriteMovie: return PartsOf(dynamic_cast<SpriteProxy*>(proxy), ProxyKind::kSpriteMovie);
        case ProxyKind::kStreamMovie: return PartsOf(dynamic_cast<MovieProxy*>(proxy), ProxyKind::kStreamMovie);
        case ProxyKind::kImage: return PartsOf(dynamic_cast<ImageProxy*>(proxy), ProxyKind::kImage);
        default: return {};
    }
}

bool MediaParts::IsSource(const NameRecord* source) const { return link != nullptr && link->IsSource(source); }

void MediaParts::SetOwner(EventTarget* owner) const {
    if (link != nullptr) link->SetOwner(owner);
    if (media != nullptr) media->SetOwner(owner);
}

EventTarget* MediaParts::Owner() const { return link != nullptr ? link->Owner() : nullptr; }

void MediaParts::Play() const {
    if (media != nullptr) media->Play();
}

void MediaParts::Stop() const {
    if (media != nullptr) media->Stop();
}

bool MediaParts::IsPlaying() const { return media != nullptr && media->IsPlaying(); }

void MediaParts::Show() const {
    if (visual != nullptr) visual->Show();
}

void MediaParts::Hide() const {
    if (visual != nullptr) visual->Hide();
}

void MediaParts::PlayOrShow() const {
    if (IsSound()) {
        Play();
    } else {
        Show();
    }
}

void MediaParts::StopOrHide() const {
    if (IsSound()) {
        Stop();
    } else {
        Hide();
    }
}

void MediaParts::Rewind() const {
    if (auto* sprite = dynamic_cast<SpriteProxy*>(link)) sprite->Rewind();
}

// The reset clears this copy's pointers; other copies of the same parts still hold the old ones.
void MediaParts::Delete() {
    delete child;
    *this = MediaParts();
}

MediaLoan MediaLoan::Of(const MediaParts& media) {
    if (!media.IsSet()) return {};
    EventTarget* owner = media.Owner();
    // If a screen lends to A and A hands the media on to B, the owner now is A, but B's loan notes
    // the screen.
    if (const auto* borrower = dynamic_cast<const MediaBorrower*>(owner)) {
        if (const MediaLoan* loan = borrower->LoanOf(*media.link)) owner = loan->owner;
    }
    return MediaLoan{owner, media.link->Watch()};
}

void MediaLoan::End(const MediaParts& media, const EventTarget* borrower) {
    // The watch is tested first, because the pointers in media may dangle once the proxy is gone,
    // and Owner() would follow them.
    if (!alive.expired() && media.IsSet() && media.Owner() == borrower) media.SetOwner(owner);
    *this = MediaLoan();
}

}  // namespace vardo
