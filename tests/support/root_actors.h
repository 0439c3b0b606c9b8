#pragma once
// The shared actors of the title's boot context that the root document and
// every screen's base bind by name, declared on a title test host: the four
// covers, the after-display timer, the three transition sprites with their
// pictures, the root palette, the return and help sprites and hotspots with
// their rollover sprites, and the two drag hotspots.

#include <cstdint>
#include <string_view>

#include "tests/support/title_test_host.h"
#include "title/framework/screens/root_document.h"
#include "title/framework/screens/screen_base.h"

namespace vardo::test_support {

inline constexpr uint16_t kRootContextId = 20;
inline constexpr std::string_view kRootContextName = "cxt_8x00_root";

// Declares the boot context (loaded) and its root actors.
inline void DeclareRootActors(TitleTestHost& host) {
    host.DeclareContext(kRootContextId, kRootContextName);
    for (const char* name : {RootDocument::kKeyboardCoverName, RootDocument::kInterruptCoverName,
                             RootDocument::kScreenCoverName, RootDocument::kKeyCoverName,
                             RootDocument::kAfterDisplayTimerName, RootDocument::kRootPaletteName}) {
        host.AddActor(name, kRootContextId);
    }
    for (const char* name : {ScreenBase::kReturnSpriteName, ScreenBase::kHelpSpriteName, "hsp_8x00_return",
                             "hsp_8x00_help", "mov_8x00_Help_Return", "mov_8x00_Help_Help", ScreenBase::kDragCatchName,
                             ScreenBase::kDragItemName}) {
        host.AddActor(name, kRootContextId);
    }
    for (const RootDocument::TransitionNames& transition : RootDocument::kTransitionNames) {
        host.AddActor(transition.sprite, kRootContextId);
        host.AddActor(transition.picture, kRootContextId);
    }
}

}  // namespace vardo::test_support
