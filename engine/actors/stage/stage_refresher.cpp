/*
 * Turns refresh events and direct requests into frames drawn by the mouse router's root stage.
 * Both redraw entry points meet in Redraw, which brackets the drawing with the display's frame
 * calls and skips whichever of display and router is absent. The enabled and pending flags steer
 * idle passes only; direct requests ignore them.
 */
#include "engine/actors/stage/stage_refresher.h"

#include "engine/actors/stage/mouse_router.h"
#include "engine/devices/display/display.h"

namespace vardo {

namespace {

StageRefresher* the_refresher = nullptr;

}  // namespace

StageRefresher::StageRefresher() : Listener(kRefreshEventType) { the_refresher = this; }

StageRefresher::~StageRefresher() {
    // A refresher built later takes over the pointer, so an older one must not clear it.
    if (the_refresher == this) the_refresher = nullptr;
}

StageRefresher* StageRefresher::Instance() { return the_refresher; }

void StageRefresher::HandleEvent(const Event& event) {
    switch (event.Subtype()) {
        case kIdlePass:
            if (enabled_ == 0) return;
            // A pending redraw runs a frame even when no rectangle is dirty.
            if (redraw_pending_ != 0) {
                RedrawDirty();
                redraw_pending_ = 0;
            } else if (HasDirty()) {
                RedrawDirty();
            }
            return;
        case kMovieRedraw:
            if (const auto* resume = dynamic_cast<const IntEvent*>(&event)) Resume(static_cast<uint32_t>(resume->Value()));
            return;
        default: return;
    }
}

void StageRefresher::RedrawDirty() { Redraw(Extent::kDirty); }

void StageRefresher::RedrawAll() { Redraw(Extent::kWhole); }

void StageRefresher::Redraw(Extent extent) {
    Display* display = Display::Instance();
    MouseRouter* router = MouseRouter::Instance();
    if (display != nullptr) display->BeginFrame();
    if (router != nullptr) {
        extent == Extent::kDirty ? router->RedrawDirty() : router->RedrawAll();
        // Emptied only after drawing, because the dirty region clips that drawing.
        router->ClearDirty();
    }
    if (display != nullptr) display->EndFrame();
}

bool StageRefresher::HasDirty() const {
    MouseRouter* router = MouseRouter::Instance();
    return router != nullptr && router->Root().Dirty().Rects().Count() > 0;
}

uint32_t StageRefresher::Suspend() {
    enabled_ = 0;
    redraw_pending_ = 0;
    ++token_;
    // Past 0xFFFFFFFF the counter wraps to 0, which is skipped.
    if (token_ == 0) token_ = 1;
    return token_;
}

void StageRefresher::Resume(uint32_t token) {
    // After suspensions 1 and 2, Resume(1) does nothing and Resume(2) restarts the redraw.
    if (token != token_) return;
    enabled_ = 1;
    redraw_pending_ = 1;
}

RectList StageRefresher::DirtyRects() const {
    MouseRouter* router = MouseRouter::Instance();
    return router != nullptr ? router->Root().Dirty().Rects() : RectList();
}

void StageRefresher::ClearDirty() {
    if (MouseRouter* router = MouseRouter::Instance()) router->ClearDirty();
}

}  // namespace vardo
