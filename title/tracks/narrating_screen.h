#pragma once
// A track screen that speaks hints under the interrupt cover: while a hint
// plays the screen waits for it; a hint asked for while one plays starts
// that one again, and the new one is dropped.

#include "title/framework/screens/screen_base.h"

namespace vardo {

class NarratingScreen : public ScreenBase {
public:
    using ScreenBase::ScreenBase;

    void PlayNarration(SoundProxy* clip);
    bool IsNarrating() const { return narrating_; }

protected:
    // Whether the source is the hint under way.
    bool IsNarrationOf(const NameRecord* source) const;
    // The hint is over: the cover off and no clip current.
    void EndNarration();
    // The hint is cut short: the cover off and the clip stopped, which
    // stays current.
    void StopNarration();

private:
    bool narrating_ = false;
};

}  // namespace vardo
