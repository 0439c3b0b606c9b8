/*
 * Lets the host run the engine with no title layer: Init leaves the host in host_, and Run uses it
 * up.
 */
#include "engine/runtime/shell/title_application.h"

#include "engine/runtime/shell/stage_size.h"

namespace vardo {
namespace {

TitleApplication* the_title = nullptr;

}  // namespace

TitleApplication::TitleApplication() { the_title = this; }

TitleApplication::~TitleApplication() {
    if (the_title == this) the_title = nullptr;
}

TitleApplication* TitleApplication::Instance() { return the_title; }

bool HostDrivenTitle::Init(PlatformServices& host) {
    SetStageSize(kTitleStageSize);
    host_ = &host;
    return host.PrepareWindow() == 0;
}

void HostDrivenTitle::Run() {
    if (host_ == nullptr) return;
    PlatformServices& host = *host_;
    // Cleared first, so a second Run without another Init does nothing, even after RunEngine
    // throws.
    host_ = nullptr;
    host.RunEngine();
}

}  // namespace vardo
