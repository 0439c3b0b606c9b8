#pragma once
// What the engine tells the program around it while screens change, and what
// it asks of it: the title's name for the title check and the name of the
// user's language. The context manager, the title dictionary, the document
// actor and the built-in functions call these; the root does nothing and
// answers an empty title name and no language name.
//
// One object, reached through Instance(), which the constructor sets and the
// destructor clears.

#include <cstdint>
#include <string_view>

#include "engine/runtime/core/engine_string.h"

namespace vardo {

class PlatformHooks {
public:
    PlatformHooks();
    virtual ~PlatformHooks();
    PlatformHooks(const PlatformHooks&) = delete;
    PlatformHooks& operator=(const PlatformHooks&) = delete;

    static PlatformHooks* Instance();

    // A screen switch began (the context manager's GoToScreen); with freeze
    // flag 1 the stage stops redrawing by itself until the screen is shown.
    virtual void SwitchBegun(uint16_t screen_id, int32_t freeze_flag);
    // The new screen's context is loaded and the screen entered.
    virtual void ScreenEntered(uint16_t screen_id);
    // The document actor asked for a context to be loaded; freeze flag as above.
    virtual void LoadRequested(uint16_t context_id, int32_t freeze_flag);
    // A context's data are complete.
    virtual void ContextLoaded(uint16_t screen_id);
    // A context load was cancelled.
    virtual void LoadCancelled(uint16_t screen_id);
    // A load request for the context ended without a load of its own (the
    // context was loaded or being loaded, is not declared, was queued already
    // or was taken out of the queue), or its load ended while no screen was
    // current (during a switch): no ContextLoaded or LoadCancelled will
    // answer it.
    virtual void RequestEnded(uint16_t context_id);
    // The old screen's context was unloaded.
    virtual void ContextUnloaded(uint16_t context_id);

    // The title's name that the title record must carry; an empty name
    // accepts any title.
    virtual String TitleName();
    // The name of the user's language ("American", "French", ...); empty for none.
    virtual std::string_view LanguageName();
};

}  // namespace vardo
