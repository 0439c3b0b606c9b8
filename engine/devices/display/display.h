#pragma once
// The compositor through which everything reaches the screen. It holds the
// two palettes (the target palette the title sets and the current palette
// on the device, before gamma), the gamma correction, the parameters of the
// next screen transition and the script method calls that wait for the end
// of the frame. It reads the display's declaration tags, answers the script
// methods 300 to 328 (palette methods here, transitions through
// RunTransition) and frames every stage redraw between BeginFrame and
// EndFrame.
//
// The device half (the frame buffer, the screen operations, the palette
// entry points) is the concrete display's (engine/devices/display/dib_display.h).
// One display exists, reached through Instance(), which the constructor sets
// and the destructor clears.

#include <cstdint>
#include <vector>

#include "engine/devices/display/device_region.h"
#include "engine/devices/pictures/draw_context.h"
#include "engine/devices/display/gamma_table.h"
#include "engine/devices/display/palette.h"
#include "engine/runtime/core/geometry.h"
#include "engine/runtime/script/script_value.h"
#include "engine/runtime/title/builtin_services.h"
#include "engine/runtime/title/declaration_handler.h"

namespace vardo {

class Bitmap;
class DisplayStage;

// A script method call: the method id as a ptok, then its arguments.
using MethodCall = std::vector<ScriptValue>;

class Display : public DeclarationHandler, public DisplayControl {
public:
    // Declaration tags.
    static constexpr uint16_t kRedrawDirtyTag = 1400;
    static constexpr uint16_t kRedrawAllTag = 1401;
    static constexpr uint16_t kRunMethodTag = 1402;
    static constexpr uint16_t kMaximumFadeTimeTag = 1403;
    static constexpr uint16_t kTargetPaletteTag = 1450;

    // Script methods: 300..310 palette methods, 311..328 transitions.
    static constexpr uint16_t kFirstPaletteMethod = 300;
    static constexpr uint16_t kLastPaletteMethod = 310;
    static constexpr uint16_t kFirstTransitionMethod = 311;
    static constexpr uint16_t kLastTransitionMethod = 328;

    static constexpr double kDefaultMaximumFadeTime = 5.0;
    static constexpr double kDefaultDuration = 0.5;
    static constexpr uint8_t kDefaultTransitionColour = 254;
    static constexpr Point kDefaultTransitionCentre{320, 240};

    struct Transition {
        int32_t id = 0;  // 0: none set
        double duration = 0.0;
        uint8_t colour = 0;
        int32_t mode = 0;  // 0 plain, 1 from the colour, 2 into the colour
        Point centre;
    };

    // Both palettes black, gamma 1.0, nothing queued, maximum fade time 5 s;
    // registered with the title dictionary when there is one.
    Display();
    ~Display() override;
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    static Display* Instance();
    // Whether the concrete display exists and has made its frame buffer (the
    // palette manager then has it copy the frame after setting entries).
    static bool DeviceReady();

    // The root stage and its refresher; none until the stage side binds one.
    void SetStage(DisplayStage* stage) { stage_ = stage; }
    DisplayStage* Stage() const { return stage_; }

    // ---- Declarations: 0 when the tag is taken, 1 otherwise. ----
    int ReadDeclaration(DataReader& reader, uint16_t tag) override;

    // ---- Script method calls ----
    // Runs a call at once. Ids outside 300..328 do nothing.
    void CallMethod(uint16_t count, const ScriptValue* values) override;
    // Keeps a copy of the call for the end of the frame, in place of the
    // call of its kind (palette or transition) kept before.
    void QueueMethodCall(uint16_t count, const ScriptValue* values) override;
    // The queued palette call, then the queued transition call.
    void RunQueuedCalls();
    const MethodCall& QueuedPaletteCall() const { return queued_palette_; }
    const MethodCall& QueuedTransitionCall() const { return queued_transition_; }

    // ---- Frames ----
    // The frame buffer, or none (the concrete display's).
    virtual Bitmap* FrameBitmap() = 0;
    // The drawing context every actor draws into while the stage is redrawn.
    DrawContext& Context() { return context_; }
    // Binds the drawing context to the frame buffer.
    virtual void BeginFrame();
    // Unbinds it, then runs the queued calls: the palette call, then the
    // transition call.
    virtual void EndFrame();

    // ---- Gamma ----
    void SetGamma(double red, double green, double blue) override;
    void GetGamma(double& red, double& green, double& blue) const override;
    void DefaultGamma(double& red, double& green, double& blue) const override;
    // The current palette through the gamma table to the device, entries 1..254.
    void ReapplyPalette();

    // ---- Device operations (the concrete display) ----
    // The whole frame to the screen, or the blank colour while blanked.
    virtual void Present() = 0;
    // Shows the screen now: one step of a blocking fade or transition.
    virtual void PresentStep() = 0;
    virtual void FillRegion(const DeviceRegion& region, uint8_t colour) = 0;
    virtual void FillRect(const Rect& rect, uint8_t colour) = 0;
    // Moves what the rectangle of the screen shows by (dx, dy), cut to it.
    virtual void ScrollScreen(const Rect& rect, int32_t dx, int32_t dy) = 0;
    // The frame buffer's area at the source's position, of the target's
    // size, to the target rectangle of the screen, inside the clip when given.
    virtual void BlitToScreen(const Rect& source, const Rect& target, const DeviceRegion* clip) = 0;
    virtual void RunTransition() = 0;
    virtual PaletteBytes ReadDevicePalette() = 0;
    // 0 on success.
    virtual int AnimateDeviceEntries(const PaletteBytes& rgb, int first, int count) = 0;
    virtual void SetDeviceEntries(const PaletteBytes& rgb, int first, int count) = 0;

    // ---- Transition parameters ----
    void SetTransitionId(int32_t id) { transition_.id = id; }
    void SetTransitionDuration(double seconds) { transition_.duration = seconds; }
    void SetTransitionMode(int32_t mode) { transition_.mode = mode; }
    void SetTransitionColour(uint8_t colour) { transition_.colour = colour; }
    void SetTransitionCentre(Point centre) { transition_.centre = centre; }
    void ResetTransition() { transition_ = Transition{}; }
    const Transition& TransitionParameters() const { return transition_; }

    // While blanked, every presentation paints the blank colour instead of
    // the frame (set by transitions into a colour).
    bool IsBlanked() const { return blanked_; }
    uint8_t BlankColour() const { return blank_colour_; }
    void SetBlanked(bool blanked, uint8_t colour) {
        blanked_ = blanked;
        blank_colour_ = colour;
    }

    // ---- Palettes and the palette methods ----
    const PaletteBytes& TargetPalette() const { return target_; }
    const PaletteBytes& CurrentPalette() const { return current_; }
    double MaximumFadeTime() const { return maximum_fade_time_; }
    const GammaTable& Gamma() const { return gamma_; }

    // Every operation clamps its range first (ClampPaletteRange).
    // Fades the range from what the device shows toward the destination
    // (through gamma) over the duration, at most the maximum fade time, and
    // ends on the destination exactly.
    void FadeTo(double duration, const PaletteBytes& destination, uint16_t first, uint16_t count);
    // The range of the palette becomes the current palette's and goes to the
    // device, set or animated.
    int SetNow(const PaletteBytes& palette, uint16_t first, uint16_t count);
    int SetAnimated(const PaletteBytes& palette, uint16_t first, uint16_t count);
    // The range moved from `from` toward `toward` by the fraction (k/1024,
    // at most 1), animated.
    int Blend(double fraction, const PaletteBytes& from, const PaletteBytes& toward, uint16_t first, uint16_t count);
    int FillNow(platform::DeviceColour colour, uint16_t first, uint16_t count);
    // Every entry of the range takes the colour of one entry.
    int FillFromEntry(uint8_t index, uint16_t first, uint16_t count);
    // Each entry's colour moves `shift` places up the range, wrapping inside it.
    int RotateRange(uint16_t first, uint16_t count, int32_t shift);

    // Seconds on the system services' time base (the platform clock when
    // there are none).
    static double Now();

protected:
    // Set by the concrete display once it has tried to make its frame buffer.
    static void SetDeviceReady(bool ready);

private:
    // The palette methods 300..310; arguments after the method id.
    void RunPaletteMethod(uint16_t id, uint16_t count, const ScriptValue* arguments);
    // Sets up the transition parameters of a call of 311..328 and runs it.
    void RunTransitionCall(uint16_t id, uint16_t count, const ScriptValue* arguments);
    void DiscardQueuedPaletteCall() { queued_palette_.clear(); }
    void DiscardQueuedTransitionCall();

    DisplayStage* stage_ = nullptr;
    DrawContext context_;
    Transition transition_;
    bool blanked_ = false;
    uint8_t blank_colour_ = 0;
    PaletteBytes target_{};
    PaletteBytes current_{};
    GammaTable gamma_;
    MethodCall queued_palette_;
    MethodCall queued_transition_;
    double maximum_fade_time_ = kDefaultMaximumFadeTime;
};

}  // namespace vardo
