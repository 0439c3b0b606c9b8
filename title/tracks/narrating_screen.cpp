/*
 * Plays one spoken hint at a time under the interrupt cover; narrating_ and the current sound clip
 * together mark the hint that PlayNarration, EndNarration and StopNarration work on.
 */
#include "title/tracks/narrating_screen.h"

#include "title/framework/proxies/media_proxies.h"

namespace vardo {

void NarratingScreen::PlayNarration(SoundProxy* clip) {
    if (narrating_ && SoundClip() != nullptr) {
        // The hint under way starts again; the new one is dropped.
        SoundProxy* current = SoundClip();
        current->Stop();
        EnableInterruptCover();
        current->Play();
        return;
    }
    EnableInterruptCover();
    narrating_ = true;
    SetSoundClip(clip);
}

bool NarratingScreen::IsNarrationOf(const NameRecord* source) const {
    return narrating_ && SoundClip() != nullptr && SoundClip()->IsSource(source);
}

void NarratingScreen::EndNarration() {
    DisableInterruptCover();
    narrating_ = false;
    SetSoundClip(nullptr);
}

void NarratingScreen::StopNarration() {
    // The clip stays current, but with the flag off the next PlayNarration takes its new clip.
    narrating_ = false;
    DisableInterruptCover();
    StopClip();
}

}  // namespace vardo
