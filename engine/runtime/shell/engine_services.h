#pragma once
// The engine's services that live outside the runtime's own core: the stream
// file cache, the title dictionary and function table, the stage refresher,
// the display, the printer, the actor classes, the context manager, the
// document actor, the cursor manager, the mouse router, the actor-event
// listener and the sound devices. The bring-up and the tear-down
// (engine/runtime/shell/platform_services.h) make and destroy each of them through
// one operation here, at its place in their fixed orders, and the host reaches
// them through the others while the engine runs.
//
// Every operation does nothing by default, so a service not yet bound is
// simply absent (the external sound layer, which this system does not have,
// answers that it failed). A binding makes the service in its
// Create operation, keeps it, and destroys it in the matching Destroy
// operation. Each Destroy operation is also called when its Create operation
// was never reached (a bring-up that failed half-way): it then does nothing.

#include <cstdint>

#include "engine/runtime/core/engine_string.h"

namespace vardo {

class DeviceChannels;

// The stage refresher's token for one suspension of its automatic redraw;
// 0 stands for none.
using RedrawToken = uint32_t;

class EngineServices {
public:
    EngineServices() = default;
    virtual ~EngineServices() = default;
    EngineServices(const EngineServices&) = delete;
    EngineServices& operator=(const EngineServices&) = delete;

    // --- Bring-up, in the order it calls them ---------------------------------
    // After the stream registry: the stream file cache, which the registry
    // then knows (StreamRegistry::SetStreamCache).
    virtual void CreateStreamFileCache() {}
    // After the boot streams are registered.
    virtual void CreateTitleDictionary() {}
    // The device channels read their declarations (tags 53 and 54) through
    // the title dictionary: add them as one of its declaration handlers.
    virtual void RegisterChannelDeclarations(DeviceChannels& channels) { (void)channels; }
    virtual void CreateFunctionTable() {}
    // Registered as a listener (after the clock).
    virtual void CreateStageRefresher() {}
    virtual void CreateDisplay() {}
    virtual void CreatePrinterDevice() {}
    // Registers every actor class with the title dictionary's actor map.
    virtual void RegisterActorClasses() {}
    virtual void CreateContextManager() {}
    // The document actor, actor 1, handed to the title dictionary as a
    // built-in actor.
    virtual void CreateDocumentActor() {}
    virtual void CreateCursorManager() {}
    // Registered as a listener (after the stage refresher).
    virtual void CreateMouseRouter() {}
    // Registers itself as the listener of actor events.
    virtual void CreateActorEventListener() {}

    // --- Tear-down, in the order it calls them --------------------------------
    // The title dictionary unloads every loaded context, the last first.
    virtual void UnloadAllContexts() {}
    // The stream file cache stops copying and deletes its temporary files.
    virtual void StopStreamFileCache() {}
    virtual void DestroyActorEventListener() {}
    // Unregisters and destroys the mouse router.
    virtual void DestroyMouseRouter() {}
    virtual void DestroyCursorManager() {}
    // Takes the document actor out of the title dictionary and destroys it.
    virtual void DestroyDocumentActor() {}
    virtual void DestroyContextManager() {}
    virtual void DestroyDisplay() {}
    // Unregisters and destroys the stage refresher.
    virtual void DestroyStageRefresher() {}
    virtual void DestroyFunctionTable() {}
    virtual void DestroyPrinterDevice() {}
    virtual void DestroyTitleDictionary() {}
    // Called after the stream registry has gone (which closed every feed):
    // the cache must not reach the registry any more.
    virtual void DestroyStreamFileCache() {}

    // --- While the engine runs -------------------------------------------------
    // The context manager starts on the boot stream (ContextManager::Start).
    virtual void StartContextManager(uint16_t boot_stream_id) { (void)boot_stream_id; }
    // The stage refresher's automatic redraw: Suspend answers the new
    // suspension's token; Resume resumes only when no later suspension
    // happened.
    virtual RedrawToken SuspendRedraw() { return 0; }
    virtual void ResumeRedraw(RedrawToken token) { (void)token; }
    // The cursor manager shows its current cursor again.
    virtual void ApplyCursor() {}
    // The display hands its current palette to the screen again.
    virtual void ResendPalette() {}
    // The display copies its whole frame to the screen (the stage window
    // was uncovered).
    virtual void PresentFrame() {}
    // The palette is kept aside while the program is away, and put back
    // when it returns.
    virtual void DeactivatePalette() {}
    virtual void ReactivatePalette() {}

    // --- Sound devices ------------------------------------------------------
    // The wave player (the engine's own sound output).
    virtual void OpenWaveDevice() {}
    virtual void CloseWaveDevice() {}
    virtual void PauseWavePlayer() {}
    virtual void ResumeWavePlayer() {}
    // The external sound layer, which plays one sound file of the data
    // folder's "miles" folder while the wave player is paused. Each answers
    // whether the layer did what was asked; there is no such layer in this
    // system, so playing, pausing and resuming fail by default (and the
    // title ends with its sound error), while stopping has nothing to stop.
    virtual bool PlayExternalSound(const String& file_name) {
        (void)file_name;
        return false;
    }
    virtual bool StopExternalSound() { return true; }
    virtual bool PauseExternalSound() { return false; }
    virtual bool ResumeExternalSound() { return false; }
};

}  // namespace vardo
