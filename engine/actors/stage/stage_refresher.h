#pragma once
// The listener that brings the screen up to date with the stage: on every
// idle pass (a refresh event of subtype 2) it redraws what the root stage
// has marked dirty. Declaration tags 1400 and 1401 and title code ask for a
// redraw at once; screen switches and the stream movie suspend the automatic
// redraw and resume it with the suspension's token (a refresh event of
// subtype 3 carrying it resumes it too, with one redraw pending). One
// refresher exists, reached through Instance().
//
// It is also the stage as the display sees it (the dirty region and the
// redraws the display's tags ask for) and the whole-stage redraw the
// display built-in's benchmark form runs.

#include <cstdint>

#include "engine/devices/display/display_stage.h"
#include "engine/runtime/events/events.h"
#include "engine/runtime/title/builtin_services.h"

namespace vardo {

class StageRefresher final : public Listener, public DisplayStage, public StageRedraw {
public:
    StageRefresher();
    ~StageRefresher() override;

    static StageRefresher* Instance();

    void HandleEvent(const Event& event) override;

    // A frame: the display's BeginFrame, the root stage drawn clipped to its
    // dirty region (or whole), the dirty region emptied, EndFrame.
    void RedrawDirty() override;
    void RedrawAll() override;
    // Whether the root stage's dirty region holds a rectangle.
    bool HasDirty() const;

    // Stops the automatic redraw; the token of this suspension (never 0).
    uint32_t Suspend();
    // Resumes, with a redraw pending, only for the latest suspension's token.
    void Resume(uint32_t token);

    bool IsEnabled() const { return enabled_ != 0; }
    bool IsRedrawPending() const { return redraw_pending_ != 0; }
    uint32_t Token() const { return token_; }

    // The display's side.
    RectList DirtyRects() const override;
    void ClearDirty() override;

private:
    enum class Extent { kDirty, kWhole };
    void Redraw(Extent extent);

    int32_t enabled_ = 1;
    int32_t redraw_pending_ = 0;
    uint32_t token_ = 0;
};

}  // namespace vardo
