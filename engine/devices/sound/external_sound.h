#pragma once
// The engine's second sound path, sound mode 2101: an external sound engine
// that plays whole sound files of the data folder's "miles" folder while the
// wave player is paused. This system has no such engine: its factory yields
// nothing, so the first use that needs it writes an assertion to the debug
// output and throws EX_InternalSoundError, which ends the title with its
// message. The layer's bookkeeping is kept, since the mode switch, pause,
// resume, tear-down and main loop call it.
//
// Process-wide state; main thread only.

#include <cstdint>

#include "engine/runtime/core/engine_string.h"

namespace vardo {

// What the layer asks of the external engine's player.
class ExternalSoundPlayer {
public:
    virtual ~ExternalSoundPlayer() = default;
    virtual void Open(const String& path) = 0;
    virtual void Start() = 0;
    virtual void Stop() = 0;
    virtual void DoPeriodicWork() = 0;
    virtual void StopCue(int16_t handle) = 0;
    // 2 while the cue plays.
    virtual int CueState(int16_t handle) = 0;
};

// Creates the external objects; without them writes the assertion text and
// throws EX_InternalSoundError. Answers the player.
ExternalSoundPlayer* XSoundInit();
// Plays a file of the "miles" folder: 0, or 1 when refused (already playing,
// no name). Initialises the layer first when needed.
int XSoundPlay(const String& file_name);
// Stops the file and every cue: 0, or 1 when nothing plays.
int XSoundStop();
// Stops the file, remembering it: 0, or 1 when nothing plays.
int XSoundPause();
// Plays the last file again from its start: 0, or 1 when nothing was
// paused. Initialises the layer first when needed.
int XSoundResume();
// Stops and deletes the external objects.
void XSoundShutdown();
// The cues that finished leave, posting their end events.
void XSoundPollCues();

// For tests: whether an initialisation was tried, and whether it succeeded.
bool XSoundInitAttempted();
bool XSoundIsInitialised();

}  // namespace vardo
