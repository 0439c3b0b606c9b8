#pragma once
// The title's application: the layer that the player application's run step
// hands the engine to. Its Init brings the engine up and installs the title's
// hooks; its Run runs the title until it stops and tears the engine down.
//
// One object at a time, reached through Instance(), which the constructor
// sets and the destructor clears. Without one the player runs nothing.

#include "engine/runtime/shell/platform_services.h"

namespace vardo {

class TitleApplication {
public:
    TitleApplication();
    virtual ~TitleApplication();
    TitleApplication(const TitleApplication&) = delete;
    TitleApplication& operator=(const TitleApplication&) = delete;

    static TitleApplication* Instance();

    // True when the title may run; false ends the program normally.
    virtual bool Init(PlatformServices& host) = 0;
    // Runs the title until it stops. Failures are thrown on to the caller.
    virtual void Run() = 0;
};

// Until the title's own application is there: the host drives the engine by
// itself (PlatformServices::RunEngine), with no title layer over it.
class HostDrivenTitle final : public TitleApplication {
public:
    // Fixes the stage size and makes the main window ready; false when it
    // cannot be.
    bool Init(PlatformServices& host) override;
    void Run() override;

private:
    PlatformServices* host_ = nullptr;
};

}  // namespace vardo
