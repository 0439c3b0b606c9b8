#pragma once
// The title's application: the layer that the player application's run step
// hands the engine to, found through Instance(). Its Init fixes the stage,
// brings the engine up, installs the title's hooks and starts the context
// manager on the boot stream; its Run creates the title's document, runs the
// event loop until a script or the window stops it, and tears the engine
// down.
//
// One object at a time: the constructor sets Instance() and the destructor
// clears it. Without one the player runs nothing. The title derives from it
// and supplies its hooks and its document.

#include <cstdint>

#include "engine/runtime/shell/platform_services.h"

namespace vardo {

class TitleApp {
public:
    TitleApp();
    virtual ~TitleApp();
    TitleApp(const TitleApp&) = delete;
    TitleApp& operator=(const TitleApp&) = delete;

    static TitleApp* Instance();

    // True when the title may run. False when the host's window cannot be
    // made ready or the bring-up answers a failure: no hook is installed
    // then, and Run does nothing. A bring-up that throws passes its failure
    // on (what was made stays for the host's tear-down); a failure after it
    // tears the engine down first.
    virtual bool Init(PlatformServices& host);
    // Runs the title until the event loop stops, then tears the engine down
    // once. A failure on the way tears the engine down and is thrown on,
    // unchanged; the host then has nothing left to tear down.
    virtual void Run();

    // What the scene layer tells and asks the title; nothing, false.
    virtual void OnScriptNotice(int32_t value) { (void)value; }
    virtual bool Query4() { return false; }
    // Just before the tear-down of a normal end.
    virtual bool BeforeTearDown() { return true; }
    virtual bool Query6() { return false; }
    // The last step of a successful Init.
    virtual bool AfterInit() { return false; }
    // The first step of Run: the title's document. False when there is none.
    virtual bool CreateDocument() { return false; }

    // Between Init and the end of Run; none otherwise.
    PlatformServices* Host() const { return host_; }

protected:
    // The title's four hooks into the engine: input into the mouse router,
    // script events into the actor-event listener and the context manager,
    // the media clock and the text hook into their engine globals.
    virtual void InstallHooks() = 0;

private:
    void TearDownAfterFailure();

    PlatformServices* host_ = nullptr;
};

}  // namespace vardo
