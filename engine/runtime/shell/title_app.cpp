/*
 * Takes the title from bring-up through its event loop to tear-down. Init stores the host in host_
 * for Run, and both clear it before asking for the tear-down, so one bring-up is not torn down
 * twice.
 */
#include "engine/runtime/shell/title_app.h"

#include "engine/runtime/events/event_loop.h"
#include "engine/runtime/shell/stage_size.h"

namespace vardo {
namespace {

TitleApp* the_title = nullptr;

}  // namespace

TitleApp::TitleApp() { the_title = this; }

TitleApp::~TitleApp() {
    if (the_title == this) the_title = nullptr;
}

TitleApp* TitleApp::Instance() { return the_title; }

bool TitleApp::Init(PlatformServices& host) {
    SetStageSize(kTitleStageSize);
    host_ = &host;
    // Zero means success, and a window that is not ready skips the engine's bring-up.
    if (host.PrepareWindow() != 0 || host.BringUpEngine() != 0) {
        host_ = nullptr;
        return false;
    }
    try {
        InstallHooks();
        host.Services().StartContextManager(PlatformServices::kBootStreamId);
    } catch (...) {
        TearDownAfterFailure();
        throw;
    }
    AfterInit();
    return true;
}

void TitleApp::TearDownAfterFailure() {
    // The engine goes before the failure is reported, and only here: the
    // host finds nothing left to tear down.
    PlatformServices* host = host_;
    // Cleared before the call, so even a tear-down that throws is not tried again through this
    // object.
    host_ = nullptr;
    if (host != nullptr) host->TearDownEngine();
}

void TitleApp::Run() {
    PlatformServices* host = host_;
    if (host == nullptr) return;
    try {
        CreateDocument();
        // Without an event loop, Run goes straight on to the tear-down.
        if (EventLoop* loop = EventLoop::Instance()) loop->Run();
    } catch (...) {
        TearDownAfterFailure();
        throw;
    }
    BeforeTearDown();
    host_ = nullptr;
    host->TearDownEngine();
}

}  // namespace vardo
