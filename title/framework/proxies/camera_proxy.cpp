/*
 * Steers a camera actor by script calls and turns its media events into camera callbacks. Callers
 * give times in milliseconds, which are converted to seconds before they are sent. Moves return
 * nothing; progress comes back later through HandleEvent, or can be asked for with IsMoving.
 */
#include "title/framework/proxies/camera_proxy.h"

#include "title/framework/base/method_ids.h"
#include "title/framework/base/script_call.h"

namespace vardo {
namespace {

namespace ids = method_ids;

// The double factor keeps fractions: 250 gives 0.25, where integer division by 1000 would give 0.
double Seconds(int32_t milliseconds) { return milliseconds * 0.001; }
ScriptValue TimeValue(int32_t milliseconds) { return ScriptValue::OfTime(Time(Seconds(milliseconds))); }

}  // namespace

CameraProxy::CameraProxy(std::string_view name, EventTarget* owner, ContextHolder* holder)
    : ContextChild(holder), ActorProxy(name, owner) {}

// The media numbers are reused for motion: a step means the camera moved, an end that it is done,
// an interruption that it was blocked. What the callback does not take goes on to ActorProxy.
bool CameraProxy::HandleEvent(TitleEvent event, const NameRecord* source, const EventArgument& argument) {
    bool taken = false;
    switch (event) {
        case TitleEvent::kMediaStep: taken = OnCameraMoved(); break;
        case TitleEvent::kMediaEnded: taken = OnCameraDone(); break;
        case TitleEvent::kMediaInterrupted: taken = OnCameraBlocked(); break;
        default: break;
    }
    return taken || ActorProxy::HandleEvent(event, source, argument);
}

void CameraProxy::MoveAtVelocity(int32_t dx, int32_t dy, int32_t period_ms) {
    Send(ids::kCameraMoveAtVelocity, {NumberValue(dx), NumberValue(dy), TimeValue(period_ms)});
}

// Shares its method id with MoveInSteps, so the arguments must differ: here three, the last a
// plain number of seconds and not a time value. A duration of 1500 is sent as 1.5.
void CameraProxy::MoveOverTime(int32_t x, int32_t y, int32_t duration_ms) {
    Send(ids::kCameraMoveTo, {NumberValue(x), NumberValue(y), NumberValue(Seconds(duration_ms))});
}

// Four arguments: the third is a step count and the fourth a time value, so 10 steps with a period
// of 50 send 10 and 0.05 seconds.
void CameraProxy::MoveInSteps(int32_t x, int32_t y, int32_t steps, int32_t period_ms) {
    Send(ids::kCameraMoveTo, {NumberValue(x), NumberValue(y), NumberValue(steps), TimeValue(period_ms)});
}

void CameraProxy::StopMotion() { Send(ids::kCameraStopMotion); }
bool CameraProxy::IsMoving() { return AskBool(ids::kCameraIsMoving); }
void CameraProxy::CentreViewOn(int32_t x, int32_t y) {
    Send(ids::kCameraCentreOn, {NumberValue(x), NumberValue(y)});
}
void CameraProxy::JumpTo(int32_t x, int32_t y) { Send(ids::kCameraJumpTo, {NumberValue(x), NumberValue(y)}); }
void CameraProxy::MoveViewBy(int32_t dx, int32_t dy) {
    Send(ids::kCameraMoveBy, {NumberValue(dx), NumberValue(dy)});
}

void CameraProxy::Resize(int32_t width, int32_t height) {
    Send(ids::kCameraResize, {NumberValue(width), NumberValue(height)});
}

int32_t CameraProxy::GetViewX() { return AskInteger(ids::kCameraGetViewX); }
int32_t CameraProxy::GetViewY() { return AskInteger(ids::kCameraGetViewY); }
bool CameraProxy::IsAttached() { return AskBool(ids::kCameraIsAttached); }
void CameraProxy::Attach() { Send(ids::kCameraAttach); }
void CameraProxy::Detach() { Send(ids::kCameraDetach); }

// The default callbacks answer false, so a camera without overrides passes these events on to
// ActorProxy.
bool CameraProxy::OnCameraMoved() { return false; }
bool CameraProxy::OnCameraDone() { return false; }
bool CameraProxy::OnCameraBlocked() { return false; }

}  // namespace vardo
